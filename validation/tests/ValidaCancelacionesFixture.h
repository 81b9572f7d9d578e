#pragma once

// The item, its subregimes and velna-sim that the cancellation rules run on, on the item form
// and in the total validation run.
#include "BatchFncValidaCancelaciones.h"
#include "CAraCall.h"
#include "CCtc.h"
#include "Entrel.h"
#include "FItemCamposFixture.h"
#include "FItemFilas.h"
#include "SimFixture.h"

#include <QDate>
#include <QTreeWidget>

#include <tuple>


inline const QString LineaIc04 = QStringLiteral("24001IC04000101S");
inline const QString LineaItr1 = QStringLiteral("23001ITR1000050W");
inline const QString LineaIt14 = QStringLiteral("23001IT14000077B");

// A row of lstCancel as the form holds it.
struct FilaCancelacion
{
    QString declaracion = LineaIc04;
    QString cantidad = QStringLiteral("10,000000");
    QString etiqueta = QStringLiteral("S"); // verified
    QString factor = QStringLiteral("50,00");
    QString item = QStringLiteral("1");
    QString subitem = QStringLiteral("1");
    QString dbk = QStringLiteral("N");
    QString expte = QStringLiteral(" ");
    QString orden = QStringLiteral(" ");
    QString qeti;
    QString qiim;
    QString ordenCtc;
};

// The item (IC04, position 8471.30.12.000B, 10 of unit "07") whose own subregime is
// suspensive (ESN option 3) with suspension transit (ESN 1), so that the rules run. Lines
// of IC04 cancel nothing suspensive and name no agency; ITR1 is an entry with agency ORG1 and a
// suspensive one (ESN 1 and 2); IT14 an entry with agency ORG2. velna-sim lets IC04 cancel IC04
// and ITR1, not IT14.
class ValidaCancelacionesTest : public FItemCamposFixture
{
public:
    // The cases' set-ups reach these.
    using DbTest::db;
    using FItemCamposFixture::form;
    using FItemFixture::ptr;

    void SetUp() override
    {
        FItemCamposFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        declaracionEnSim(m_sim);
        for (const auto &[ctpt, aptr, cptrnat] :
             {std::tuple{"ETADDT", 6, "PRES"}, std::tuple{"ESN", 1, "SU"},
              std::tuple{"ESN", 2, "DI"}, std::tuple{"PROCDDT", 1, "P1"},
              std::tuple{"ELECAN", 1, "E1"}, std::tuple{"ELECAN", 2, "E2"},
              std::tuple{"QITEMC", 2, "Q2"}})
            ptr(ctpt, aptr, cptrnat);
        db().Execute(QStringLiteral("UPDATE STA SET CSTASUSTRS = 'SU', CSTASUSPEN = 'DB', "
                                    "CSTASAL = 'N', CSTAREGZF = 'N' WHERE ISTA = 'IC04'"));
        const struct
        {
            const char *ista;
            const char *org;
            const char *suspen;
        } otros[] = {{"ITR1", "ORG1", "DI"}, {"IT14", "ORG2", nullptr}};
        for (const auto &o : otros)
            db().Execute(QStringLiteral("INSERT INTO STA (ISTA, DSTAEFF, DSTAFIN, CSTAENT, "
                                        "CSTAORG, CSTASUSTRS, CSTASUSPEN, CSTASAL) "
                                        "VALUES (?, ?, ?, 'S', ?, 'SU', ?, 'N')"),
                         {QString::fromLatin1(o.ista), Value(QDate(2000, 1, 1)),
                          Value(QDate(3999, 1, 1)), QString::fromLatin1(o.org),
                          o.suspen ? Value(QString::fromLatin1(o.suspen)) : Value::null()});
        mensajes({6005, 6006, 157, 158, 159, 160, 161, 165, 16, 1067, 2051, 2052, 2055, 2064,
                  2112});
        FItem &f = form();
        f.AcIespnce->setText(QStringLiteral("8471.30.12.000B"));
        f.AcCartuntdcl->setText(QStringLiteral("07"));
        f.AcQartuntdcl->setValue(Value(Decimal(10)));
        f.gAraCall->Nart = QStringLiteral("0001");
    }

    void exec(const QString &sql) { db().Execute(sql); }

    QTreeWidgetItem *agrega(const FilaCancelacion &l)
    {
        QStringList c(21);
        c[0] = l.declaracion;
        c[1] = l.item;
        c[2] = l.subitem;
        c[3] = QStringLiteral("8471.30.12.000B");
        c[4] = l.cantidad;
        c[5] = l.expte;
        c[6] = l.orden;
        c[7] = l.factor;
        c[10] = l.dbk;
        c[18] = l.qeti;
        c[19] = l.qiim;
        c[20] = l.ordenCtc;
        auto *fila = new QTreeWidgetItem(c);
        FItemFilas::ponEtiqueta(fila, l.etiqueta);
        form().lstCancel->addTopLevelItem(fila);
        return fila;
    }

    bool valida(const QString &cstaDbk = QStringLiteral("N"),
                const QString &tipo = QStringLiteral("G"))
    {
        m_dialogs->clear();
        return BatchFnc::ValidaCancelaciones(form(), QStringLiteral("15/05/2025"),
                                             QStringLiteral("8471.30.12.000B"),
                                             QStringLiteral("07"), Decimal(10), false, cstaDbk,
                                             m_ctc, tipo);
    }

    // The item's certificate for position 8471.30.12 and unit 07, one input line of order 1
    // whose bounds for the declared quantity are 5 to 8.
    void certificado()
    {
        m_ctc.ICTC = QStringLiteral("CTC00000000001");
        m_ctc.PosNCM = QStringLiteral("8471.30.12");
        m_ctc.UniMed = QStringLiteral("07");
        // Bounds 5 to 8 for the line of order 1.
        m_ctc.Insumos().Add(1, QString(), QString(), Decimal(5), 60, 0)->CalculaCantMin(
            Decimal(1), Decimal(1));
    }

    QStringList textos() const
    {
        QStringList t;
        for (const Dialogs::MessageBox &box : m_dialogs->messages())
            t.append(box.text);
        return t;
    }

    static QString caption() { return FItem::Default().windowTitle(); }

    SimFixture m_sim;
    CCtc m_ctc;
};
