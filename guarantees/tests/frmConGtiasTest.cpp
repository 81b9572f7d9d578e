#include "frmConGtias.h"

#include "ConsGar.h"
#include "Entrel.h"
#include "GarantiasFixture.h"
#include "Globals.h"
#include "TecleaCampo.h"
#include "TextosCortados.h"
#include "WhenModal.h"
#include "frmDetGar.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>

namespace {

// velna-sim's guarantees of the declarant at office 001 (sim/data/garantias.txt), as the list
// shows them: number, importer, creation date, currency.
const QString G1 = QStringLiteral("24001G000001|30701234568|10/01/2024|Dólar estadounidense");
const QString G2 = QStringLiteral("24001G000002|30701234568|15/01/2024|Dólar estadounidense");
const QString G3 = QStringLiteral("24001G000003|30701234568|01/02/2024|Dólar estadounidense");
const QString G4 = QStringLiteral("24001G000004|30712345094|01/02/2024|Dólar estadounidense");
const QString G6 = QStringLiteral("24001G000006|30701234568|01/03/2024|Dólar estadounidense");
const QString G7 = QStringLiteral("24001G000007|30701234568|05/03/2024|Moneda local");
const QString G9 = QStringLiteral("24001G000009|30701234568|10/03/2024|Dólar estadounidense");
const QString G10 = QStringLiteral("24001G000010|30701234568|12/03/2024|Dólar estadounidense");

QString celda(const SimServer::Grid &pedido, int columna)
{
    return pedido.isEmpty() || pedido[0].size() <= columna ? QString() : pedido[0][columna];
}

class frmConGtiasTest : public GarantiasFixture
{
protected:
    void SetUp() override
    {
        GarantiasFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_form = std::make_unique<frmConGtias>();
    }
    void TearDown() override
    {
        m_form.reset();
        GarantiasFixture::TearDown();
    }

    // The window as a caller opens it; `act` runs while it is shown, then "&Salir".
    void abre(const std::function<void()> &act, const QString &estado = QString(),
              const QString &tipo = QString())
    {
        WhenModal w([&](QWidget *) {
            act();
            if (m_form->isVisible())
                QTest::keyClick(m_form.get(), Qt::Key_Escape);
        });
        m_form->InitForm(estado, tipo);
    }

    void consulta()
    {
        m_form->cmdCons->setFocus();
        QTest::keyClick(m_form->cmdCons, Qt::Key_Space);
    }

    std::unique_ptr<frmConGtias> m_form;
};
ZEL_DB_TEST_SUITE(frmConGtiasTest);

// The query names the dates, the declarant, "Disponible:" and the office, and no importer;
// the reply is listed sorted on the number (the first sort descends), counted, and kept in the
// work file until the window is left.
TEST_P(frmConGtiasTest, QueryListsTheDeclarantsGuaranteesUntilTheWindowIsLeft)
{
    abre([&] {
        EXPECT_EQ(m_form->adcDde->text(), u"15/03/2026");
        EXPECT_EQ(m_form->adcHta->text(), u"15/03/2026");
        EXPECT_EQ(m_form->lblNombre->text(), u"Despachante de Prueba");
        EXPECT_FALSE(m_form->lstDec->isEnabled());
        tecleaCampo(m_form->adcDisp, QStringLiteral("S"));
        consulta();
        EXPECT_TRUE(cajas().isEmpty());
        EXPECT_EQ(m_sim.server().lastRequest(QStringLiteral("sd_consgar")),
                  (SimServer::Grid{{"15/03/2026", "15/03/2026", "", "20314567898", "S", "001"}}));
        EXPECT_EQ(filas(m_form->lstDec), (QStringList{G10, G9, G7, G4, G3, G2, G1}));
        EXPECT_EQ(m_form->lblNumero->text(), u"7");
        EXPECT_TRUE(m_form->lstDec->isEnabled());
        EXPECT_TRUE(QFile::exists(ConsGar::ArchivoCGar()));

        // "N" lists the guarantees with nothing available too; each query sorts the other
        // way round.
        tecleaCampo(m_form->adcDisp, QStringLiteral("N"));
        EXPECT_EQ(m_form->lstDec->topLevelItemCount(), 0) << "a new choice empties the list";
        consulta();
        EXPECT_EQ(filas(m_form->lstDec), (QStringList{G1, G2, G3, G4, G6, G7, G9, G10}));
        consulta();
        EXPECT_EQ(filas(m_form->lstDec), (QStringList{G10, G9, G7, G6, G4, G3, G2, G1}));
    });
    EXPECT_FALSE(QFile::exists(ConsGar::ArchivoCGar()));
    EXPECT_TRUE(m_form->gpCGAR_IGAR.isEmpty()) << "no detail was opened";
}

// Every column of the list whole once a query has filled it: the numbers, the importers' names
// and the amounts, with no part of a column behind a sideways scroll bar.
TEST_P(frmConGtiasTest, ListsEveryColumnWhole)
{
    abre([&] {
        tecleaCampo(m_form->adcDisp, QStringLiteral("N"));
        consulta();
        ASSERT_EQ(m_form->lstDec->topLevelItemCount(), 8);
        EXPECT_EQ(TextosCortados::de(m_form.get()), QStringList());
        EXPECT_FALSE(m_form->lstDec->horizontalScrollBar()->isVisible());
    });
}

// The cash-guarantee form's filters keep only the rows of that state and type, in the list
// and in the work file; when none is left, message 9099 and a count of 0.
TEST_P(frmConGtiasTest, StateAndTypeFiltersKeepOnlyMatchingRows)
{
    const struct
    {
        const char *estado, *tipo;
        QStringList filas;
    } casos[] = {
        {"VIG", "EFE", {G10, G9, G7, G4, G2, G1}},
        {"", "POL", {G3}},
        {"AFE", "", {G6, G3}},
        {"AFE", "POL", {G3}},
        {"CAN", "EFE", {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.estado) + "/" + c.tipo);
        m_form = std::make_unique<frmConGtias>();
        abre(
            [&] {
                tecleaCampo(m_form->adcDisp, QStringLiteral("N"));
                consulta();
                EXPECT_EQ(filas(m_form->lstDec), c.filas);
                EXPECT_EQ(m_form->lblNumero->text(), QString::number(c.filas.size()));
                EXPECT_EQ(cajas(), c.filas.isEmpty()
                                       ? QStringList{QStringLiteral(
                                             "Sistema Informático VELNA - Error|") +
                                                     mensaje(9099)}
                                       : QStringList());
                for (const QString &fila : {G1, G2, G3, G4, G6, G7, G9, G10}) {
                    const QString numero = fila.section(u'|', 0, 0);
                    EXPECT_EQ(ConsGar::LeeGarantia(numero).has_value(), c.filas.contains(fila))
                        << numero.toStdString();
                }
            },
            QString::fromLatin1(c.estado), QString::fromLatin1(c.tipo));
    }
}

// The detail shows every cell of the chosen guarantee, codes beside their descriptions and
// amounts in the program's form; leaving it hands number, motive and available total to the
// query; the guarantee last viewed is the one returned.
TEST_P(frmConGtiasTest, DetailShowsTheGuaranteeAndReturnsTheLastOneViewed)
{
    abre([&] {
        tecleaCampo(m_form->adcDisp, QStringLiteral("S"));
        consulta();
        ASSERT_EQ(m_form->lstDec->topLevelItemCount(), 7);
        std::map<QString, QString> visto;
        const auto verDetalle = [&](int fila, bool conEnter) {
            WhenModal w([&](QWidget *ventana) {
                auto *d = qobject_cast<frmDetGar *>(ventana);
                ASSERT_TRUE(d);
                for (QLabel *caja : d->findChildren<QLabel *>())
                    visto[caja->objectName()] = caja->text();
                QTest::keyClick(d, Qt::Key_Escape);
            });
            if (conEnter)
                enterEnFila(m_form->lstDec, fila);
            else
                dobleClic(m_form->lstDec, fila);
        };
        verDetalle(6, true); // 24001G000001, by Enter on its row
        EXPECT_EQ(visto["lblGtia"], u"24001G000001");
        EXPECT_EQ(visto["lblImp"], u"30701234568");
        EXPECT_EQ(visto["lblCodClase"] + u'|' + visto["lblClase"], u"I|Individual");
        EXPECT_EQ(visto["lblCodTipo"] + u'|' + visto["lblTipo"], u"EFE|Efectivo");
        EXPECT_EQ(visto["lblCodMot"] + u'|' + visto["lblMot"], u"03|Documentación faltante");
        EXPECT_EQ(visto["lblCodGara"] + u'|' + visto["lblGara"], u"0401|Banco Ficticio del Plata");
        EXPECT_EQ(visto["lblNro"], u"00012001");
        EXPECT_EQ(visto["lblCodClMon"] + u'|' + visto["lblClMon"], u"DOL|Dólar estadounidense");
        EXPECT_EQ(visto["lblImporte"], u"5.000,00");
        EXPECT_EQ(visto["lblTotA"], u"1.000,00");
        EXPECT_EQ(visto["lblTotD"], u"4.000,00");
        EXPECT_EQ(visto["lblFEst"], u"10/01/2024");
        EXPECT_EQ(visto["lblCodEstado"] + u'|' + visto["lblEstado"], u"VIG|Vigente");
        EXPECT_EQ(visto["lblCodBloq"] + u'|' + visto["lblBloq"], u"N|No");
        EXPECT_EQ(visto["lblFBloq"], u"");
        EXPECT_EQ(m_form->gpCGAR_IGAR, u"24001G000001");
        EXPECT_EQ(m_form->gpCGAR_CGARMOT, u"03");
        EXPECT_EQ(m_form->gpCGAR_TOTALD, u"4.000,00");

        // A type without a PTR row shows its code and no description.
        verDetalle(4, false); // 24001G000003, of type POL, by a double click
        EXPECT_EQ(visto["lblCodTipo"] + u'|' + visto["lblTipo"], u"POL|");
        EXPECT_EQ(visto["lblImporte"], u"12.000,00");
        EXPECT_EQ(m_form->gpCGAR_IGAR, u"24001G000003");
        EXPECT_EQ(m_form->gpCGAR_CGARMOT, u"10");
        EXPECT_EQ(m_form->gpCGAR_TOTALD, u"10.000,00");
    });
    EXPECT_EQ(m_form->gpCGAR_IGAR, u"24001G000003");
}

// The budgets fix the importer: neither it nor "Fecha Hasta:" can be changed, and the query
// names it.
TEST_P(frmConGtiasTest, AFixedImporterNarrowsTheQuery)
{
    m_form->gpCuitImp = QStringLiteral("30712345094");
    m_form->adcCUIT->setText(QStringLiteral("30712345094"));
    m_form->lblNomImp->setText(QStringLiteral("Comercial Ejemplo S.R.L."));
    abre([&] {
        EXPECT_EQ(m_form->adcCUIT->typeUse(), Entrel::UseShown);
        EXPECT_EQ(m_form->adcHta->typeUse(), Entrel::UseShown);
        EXPECT_EQ(m_form->adcDde->typeUse(), Entrel::UseMandatory);
        EXPECT_EQ(m_form->lblNomImp->text(), u"Comercial Ejemplo S.R.L.");
        tecleaCampo(m_form->adcDisp, QStringLiteral("S"));
        consulta();
        EXPECT_EQ(celda(m_sim.server().lastRequest(QStringLiteral("sd_consgar")), 2),
                  u"30712345094");
        EXPECT_EQ(filas(m_form->lstDec), QStringList{G4});
    });
}

// Dates after the operation date are refused as they are typed; a range that ends before it
// starts is refused at the query, which then sends nothing.
TEST_P(frmConGtiasTest, DatesAreCheckedAsTypedAndAtTheQuery)
{
    abre([&] {
        tecleaCampo(m_form->adcDde, QStringLiteral("16/03/2026"));
        EXPECT_EQ(cajas(), QStringList{QStringLiteral("Sistema Informático VELNA - Error|") +
                                       mensaje(5206)});
        tecleaCampo(m_form->adcDde, QStringLiteral("01/01/2024"));
        tecleaCampo(m_form->adcHta, QStringLiteral("16/03/2026"));
        EXPECT_EQ(cajas(), QStringList{QStringLiteral("Sistema Informático VELNA - Error|") +
                                       mensaje(1065)});
        tecleaCampo(m_form->adcHta, QStringLiteral("31/12/2023"));
        tecleaCampo(m_form->adcDisp, QStringLiteral("N"));
        EXPECT_TRUE(cajas().isEmpty());
        consulta();
        EXPECT_EQ(cajas(), QStringList{QStringLiteral("Sistema Informático VELNA - Error|") +
                                       mensaje(8001)});
        EXPECT_TRUE(m_sim.server().lastRequest(QStringLiteral("sd_consgar")).isEmpty());
        EXPECT_TRUE(m_form->adcDde->isAncestorOf(QApplication::focusWidget()));

        // A range that holds only the cancelled guarantee's creation lists it.
        tecleaCampo(m_form->adcHta, QStringLiteral("31/01/2024"));
        tecleaCampo(m_form->adcDde, QStringLiteral("01/01/2023"));
        consulta();
        EXPECT_EQ(filas(m_form->lstDec).size(), 3) << "G1, G2 and the cancelled G8";
    });
}

// The importer typed is looked up in the register: its name and its tenth field, which the
// query then sends; one the register lacks is refused with 422 and queries nothing.
TEST_P(frmConGtiasTest, TypedImporterIsCheckedInTheRegister)
{
    abre([&] {
        tecleaCampo(m_form->adcCUIT, QStringLiteral("30701234568"));
        EXPECT_EQ(m_form->lblNomImp->text(), u"Importadora Ficticia del Sur S.A.");
        EXPECT_EQ(m_form->gpCiprgoper, u"N");
        tecleaCampo(m_form->adcDisp, QStringLiteral("S"));
        consulta();
        const SimServer::Grid pedido = m_sim.server().lastRequest(QStringLiteral("sd_consgar"));
        EXPECT_EQ(celda(pedido, 2), u"30701234568");
        EXPECT_EQ(celda(pedido, 6), u"N");
        EXPECT_EQ(filas(m_form->lstDec), (QStringList{G10, G9, G7, G3, G2, G1}));

        tecleaCampo(m_form->adcCUIT, QStringLiteral("20314567890"));
        EXPECT_FALSE(cajas().isEmpty());
        EXPECT_FALSE(m_form->adcCUIT->isTextOk());
        EXPECT_EQ(m_form->lstDec->topLevelItemCount(), 0);
        EXPECT_TRUE(m_form->adcCUIT->isAncestorOf(QApplication::focusWidget()));
    });
}

// A query the central system does not answer shows the service's box, lists nothing and
// writes no work file.
TEST_P(frmConGtiasTest, FailedQueryListsNothing)
{
    abre([&] {
        tecleaCampo(m_form->adcDisp, QStringLiteral("S"));
        m_sim.stop();
        consulta();
        EXPECT_FALSE(cajas().isEmpty());
        EXPECT_EQ(m_form->lstDec->topLevelItemCount(), 0);
        EXPECT_FALSE(QFile::exists(ConsGar::ArchivoCGar()));
    });
}

} // namespace
