// The post-shipment budget window on permit 23001EC01000701Z of velna-sim, loaded through the
// post-shipment form (Ctrl+P): the difference left by the items' new liquidation is paid from
// the exporter's deposits with the keyboard, stored by OK and dropped by Cancel.
#include "fPresupPost.h"

#include "BPrgnMotivos.h"
#include "Entrel.h"
#include "FMain.h"
#include "FPostCar.h"
#include "Globals.h"
#include "IngresoPost.h"
#include "MenuStates.h"
#include "Recordset.h"
#include "Recorrido.h"
#include "Reimpresion.h"
#include "ScriptedDialogs.h"
#include "SimFixture.h"
#include "TecleaCampo.h"
#include "TextoLegible.h"
#include "UtilFnc.h"
#include "ValidaFixture.h"
#include "ValidaPost.h"
#include "Vorn.h"
#include "WhenModal.h"
#include "ZelInfo.h"
#include "frmSubCuenta.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <functional>

namespace {

const QString Permiso = QStringLiteral("23001EC01000701Z");
const QString Iddt = QStringLiteral("23001EC01900701@");
// The deposit that paid the permit's settlement: year, central office, type, means, number.
const QString DepositoPermiso = QStringLiteral("23000DOL01000070103");
const QString Declarante = QStringLiteral("20314567898");
// What the permit's settlement paid of the export duty 020: a new 020 owes only what exceeds it.
const Decimal Pagado020(50);
const QString TituloError = QStringLiteral("Sistema Informático VELNA - Error");

class Instalacion : public ZelInfo::Control
{
public:
    QString IdInstalacion() override { return QStringLiteral("ZEL-1"); }
    QString TipoUsuario() override { return QString(); }
};

// Each amount caption as the window writes it, and as it reads it back.
TEST(fPresupPostFmtTest, BalanceCaptionsAfterFillingAndAfterRecomputation)
{
    const struct
    {
        const char *monto, *trasLlenar, *trasRecalcular;
    } casos[] = {
        {"0.5", ",50", "0,50"},
        {"0", ",00", "0,00"},
        {"1234.5", "1.234,50", "1.234,50"},
        {"-0.25", "-,25", "-0,25"},
        {"1425000", "1.425.000,00", "1.425.000,00"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.monto);
        const Decimal monto = *Decimal::parseDot(QString::fromLatin1(c.monto));
        EXPECT_EQ(fPresupPostFmt::SinCero(monto), QString::fromUtf8(c.trasLlenar));
        EXPECT_EQ(monto.format(2), QString::fromUtf8(c.trasRecalcular));
        EXPECT_EQ(fPresupPostFmt::Lee(QString::fromUtf8(c.trasLlenar)), monto);
        EXPECT_EQ(fPresupPostFmt::Lee(QString::fromUtf8(c.trasRecalcular)), monto);
    }
    EXPECT_TRUE(fPresupPostFmt::Lee(QString()).isZero());
    EXPECT_TRUE(fPresupPostFmt::Lee(QStringLiteral("0")).isZero()) << "the caption an insert leaves";
}

// The guarantee query proposes the smaller of the balance and the guarantee's available total.
TEST(fPresupPostFmtTest, GuaranteeQueryProposesTheSmallerAmount)
{
    const struct
    {
        int pendiente, disponible, propuesto;
    } casos[] = {{500, 300, 300}, {300, 500, 300}, {300, 300, 300}, {0, 300, 0}};
    for (const auto &c : casos)
        EXPECT_EQ(fPresupPost::PropuestaGarantia(Decimal(c.pendiente), Decimal(c.disponible)),
                  Decimal(c.propuesto))
            << c.pendiente << " " << c.disponible;
}

class fPresupPostTest : public ValidaFixture
{
protected:
    void SetUp() override
    {
        ValidaFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        db().setOperDate(QStringLiteral("15/07/2023"));
        ZelInfo::setControl(&m_instalacion);
        mensajes({58, 402, 520, 1001, 1068, 2100, 2306, 4020, 4021, 4022, 4024, 4025, 4027,
                  4028, 4029, 4030, 4042, 4044, 4045, 4046, 4047, 4048, 4049, 4052, 5021, 7014,
                  7018, 7021, 7022, 7023, 7024, 7027, 9002, 9035, 9079, 9106, 9151});
        ptr("TIPCMA", 1, "DOL", "Dólar estadounidense");
        ptr("TIPCMA", 2, "PES", "Moneda local");
        ptr("DEVLIQ", 1, "PES");
        ptr("DEVLOC", 1, "PES", "Moneda local");
        ptr("DEVDOL", 1, "DOL");
        ptr("POSDOL", 1, "S");
        ptr("ADUCEN", 0, "000", "Aduana Central");
        ptr("TIPTAX", 0, "P", "A pagar");
        ptr("TIPTAX", 1, "G", "A garantizar");
        ptr("CODTAX", 1, "020", "Derecho de exportación");
        ptr("CODTAX", 2, "030", "Tasa de estadística");
        ptr("TIPGAR", 4, "EFE");
        ptr("TIPGAR", 12, "GOP");
        ptr("CLAGAR", 1, "I");
        ptr("CLAGAR", 2, "G");
        ptr("ETAGAR", 1, "VIG");
        ptr("ETAGAR", 2, "AFE");
        ptr("MOTGAR", 3, "03", "Documentación faltante");
        ptr("MOTGAR", 10, "10");
        exec(QStringLiteral("INSERT INTO MGA (CMGA, DMGAEFF, DMGAFIN, LMGAABR) VALUES "
                            "('03', '1995-01-01 00:00:00', '3000-12-31 00:00:00', 'Motivo 03')"));
        exec(QStringLiteral("INSERT INTO MPA (CMPA, DMPAEFF, DMPAFIN, LMPAABR) VALUES "
                            "('01', '1995-01-01 00:00:00', '3000-12-31 00:00:00', 'Depósito')"));
        Constantes::gValido = QStringLiteral("V");
        Constantes::gInvalido = QStringLiteral("I");
        Constantes::gMainHost = QStringLiteral("NODOF");
        m_sim.routeServices(db(), Constantes::gMainHost);
        Constantes::gAduana = QStringLiteral("001");
        Inicio::gCuit = Declarante;
        Inicio::gDescAgente = QStringLiteral("Despachante de Prueba");
        QFile::remove(BPrgn::ArchivoMotivosGarantia());

        ASSERT_TRUE(ingresaPost(m_vorn, db(), tempPath(QStringLiteral("orlek.ini")), Declarante));
        m_dialogs->clear();
    }

    void TearDown() override
    {
        FPostCar::Descarga();
        Reimpresion::setComponente(nullptr);
        delete FMain::instance();
        m_vorn.reset();
        ZelInfo::setControl(nullptr);
        Constantes::gIddtActual.clear();
        QFile::remove(BPrgn::ArchivoMotivosGarantia());
        ValidaFixture::TearDown();
    }

    // A line of the items' new liquidation: concept, amount, obligation and guarantee motive.
    struct LineaLiq
    {
        QString tax;
        Decimal monto;
        QString typ = QStringLiteral("P");
        QString mot = QStringLiteral("NULO");
    };

    // The permit (m_permiso) loaded through Ctrl+P and its number typed; the items' new
    // liquidation (a line per item) set against the permit's, as the post-shipment budget run
    // does; then the budget window opened over the post-shipment form, `act` run on it, and
    // Escape when `act` left it open. Answers gOkLPost.
    bool presupuesto(const QList<LineaLiq> &nuevaLiq, const std::function<void(fPresupPost &)> &act,
                     const std::function<void(FPostCar &)> &antes = {})
    {
        bool ok = false, abierto = false;
        WhenModal post([&](QWidget *w) {
          try {
            auto *pc = qobject_cast<FPostCar *>(w);
            ASSERT_TRUE(pc);
            pc->AcIddtext->SetFocus();
            QLineEdit *edit = pc->AcIddtext->lineEdit();
            edit->selectAll();
            QTest::keyClicks(edit, m_permiso);
            QTest::keyClick(edit, Qt::Key_Return);
            for (int i = 0; i < 3; ++i)
                QCoreApplication::processEvents();
            ASSERT_EQ(pc->gIddt, m_iddt) << cajas().join(u'\n').toStdString();
            m_dialogs->clear();
            int nart = 0;
            for (const LineaLiq &l : nuevaLiq)
                exec(QStringLiteral("INSERT INTO LQA (ILIQ, NART, CLQATAX, CLQATYP, MLQA, "
                                    "CLQAMOTGAR) VALUES (?, ?, ?, ?, ?, ?)"),
                     {m_iddt, QStringLiteral("%1").arg(++nart, 4, 10, QLatin1Char('0')), l.tax,
                      l.typ, l.monto, l.mot});
            if (antes)
                antes(*pc);
            QString iddt = m_iddt;
            pc->VPost->setConexion(&db());
            pc->VPost->Presupuesto2(iddt, db().OperDate());
            fPresupPost f(pc);
            {
                WhenModal ventana([&](QWidget *v) {
                    abierto = true;
                    auto *p = qobject_cast<fPresupPost *>(v);
                    ASSERT_TRUE(p) << v->metaObject()->className();
                    act(*p);
                    if (p->isVisible())
                        QTest::keyClick(p, Qt::Key_Escape);
                });
                try {
                    f.InitPostPrgn(pc, m_permiso, m_iddt, QStringLiteral("E"));
                } catch (const std::exception &e) {
                    ADD_FAILURE() << "the window raised: " << e.what();
                    abierto = true;
                }
            }
            ok = f.gOkLPost;
            // Leaving the post-shipment form drops the permit's local copy: what the window
            // stored is read before.
            m_lpp = lpp();
            m_estado = estadoPresupuesto();
            QTest::keyClick(pc, Qt::Key_Escape);
          } catch (const std::exception &e) {
            ADD_FAILURE() << "raised: " << e.what();
            abierto = true;
            QTest::keyClick(w, Qt::Key_Escape);
          }
        });
        FMain *w = FMain::instance();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        QTest::keyClick(w, Qt::Key_P, Qt::ControlModifier);
        EXPECT_TRUE(abierto);
        return ok;
    }

    QStringList cajas()
    {
        QStringList t;
        for (const Dialogs::MessageBox &b : m_dialogs->messages())
            t << b.title + u'|' + b.text;
        m_dialogs->clear();
        return t;
    }

    static QStringList filas(const QTreeWidget *lista, int columnas = -1)
    {
        QStringList out;
        for (int i = 0; i < lista->topLevelItemCount(); ++i) {
            QStringList celdas;
            const int n = columnas < 0 ? lista->columnCount() : columnas;
            for (int c = 0; c < n; ++c)
                celdas << lista->topLevelItem(i)->text(c);
            out << celdas.join(u'|');
        }
        return out;
    }

    static void pulsa(QPushButton *boton)
    {
        boton->setFocus();
        QTest::keyClick(boton, Qt::Key_Space);
        QCoreApplication::processEvents();
    }

    static void linea(fPresupPost &f, const char *anio, const char *cuenta, const char *medio,
                      const char *numero, const char *monto)
    {
        tecleaCampo(f.adcYear, QString::fromLatin1(anio));
        tecleaCampo(f.AcSubCta, QString::fromLatin1(cuenta));
        tecleaCampo(f.adcMedio, QString::fromLatin1(medio));
        tecleaCampo(f.adcNro, QString::fromLatin1(numero));
        tecleaCampo(f.adcImporte, QString::fromLatin1(monto));
        pulsa(f.BInsSubCta);
    }

    QStringList lpp()
    {
        Recordset rs;
        QStringList out;
        if (db().GetRs(QStringLiteral("SELECT CLPPEXE, CLPPTIPCTA, CLPPMDPAGO, CLPPBOL, "
                                      "MLPPIMPPAG, MLPPIMPCON FROM LPP WHERE IDDT = ? "
                                      "ORDER BY CLPPBOL"),
                       {m_iddt}, rs))
            for (; !rs.eof(); rs.moveNext())
                out << QStringLiteral("%1 %2 %3 %4 %5 %6")
                           .arg(UtilFnc::LeeCampoTexto(rs.value(0)), UtilFnc::LeeCampoTexto(rs.value(1)),
                                UtilFnc::LeeCampoTexto(rs.value(2)), UtilFnc::LeeCampoTexto(rs.value(3)),
                                UtilFnc::LeeCampoDecimal(rs.value(4)).toDotString(),
                                UtilFnc::LeeCampoDecimal(rs.value(5)).toDotString());
        return out;
    }

    QString estadoPresupuesto()
    {
        Recordset rs;
        db().GetRs(QStringLiteral("SELECT CDDTSTUSGG FROM DDT WHERE IDDT = ?"), {m_iddt}, rs);
        return UtilFnc::LeeCampoTexto(rs.value(0));
    }

    QStringList memoria()
    {
        QStringList out;
        if (!QFile::exists(BPrgn::ArchivoMotivosGarantia()))
            return out;
        Recordset rs = Recordset::openFile(BPrgn::ArchivoMotivosGarantia());
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            out << UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("CODIGO"))) + u' ' +
                       UtilFnc::LeeCampoDecimal(rs.value(QStringLiteral("VALOR_AFECT")))
                           .toDotString();
        return out;
    }

    QString m_permiso = Permiso, m_iddt = Iddt;
    QStringList m_lpp;
    QString m_estado;
    SimFixture m_sim;
    Instalacion m_instalacion;
    std::optional<Vorn> m_vorn;
};
ZEL_DB_TEST_SUITE(fPresupPostTest);

// 1.425.000 pesos to pay (1.500 dollars at velna-sim's 950): every refused line leaves list and
// balances alone; a peso deposit and a dollar one, typed and inserted with the keyboard, bring
// both balances to zero; OK stores the two payment lines. The permit paid 50 of the export duty
// 020, so the new 1.000.050 leaves 1.000.000 to pay and nothing of the duty comes back in
// favour; its guarantee of 031 (10), which the new liquidation no longer has, is released.
TEST_P(fPresupPostTest, TheDifferenceIsPaidFromTwoDepositsAndStored)
{
    const bool ok = presupuesto({{QStringLiteral("020"), Pagado020 + Decimal(1000000)},
                                 {QStringLiteral("030"), Decimal(425000)}},
                                [&](fPresupPost &f) {
        EXPECT_EQ(f.windowTitle(), u"Post Embarque - Presupuesto General");
        EXPECT_EQ(f.LaIddtextDesc->text(), Permiso);
        EXPECT_EQ(filas(f.LvLiqGen, 2),
                  (QStringList{u"Derecho de exportación|1.000.050,00"_qs,
                               u"Tasa de estadística|425.000,00"_qs, u".|"_qs,
                               u"TOTAL de la nueva liquidación |1.425.050,00"_qs,
                               u"Saldos a pagar por diferencia en la liquidación|"_qs,
                               u"Derecho de exportación|1.000.000,00"_qs,
                               u"Tasa de estadística|425.000,00"_qs, u".|"_qs,
                               u"TOTAL a Pagar|1.425.000,00"_qs}));
        const QTreeWidgetItem *total = f.LvLiqGen->topLevelItem(8);
        // In sight as the window opens, not below the fold of the list.
        const QRect enLista = f.LvLiqGen->visualItemRect(total);
        EXPECT_TRUE(f.LvLiqGen->viewport()->rect().contains(enLista))
            << "the total at " << enLista.y() << "-" << enLista.bottom() << " in a list "
            << f.LvLiqGen->viewport()->height() << " high";
        EXPECT_TRUE(f.isVisible() && f.screen()->availableGeometry().contains(f.frameGeometry()));
        EXPECT_TRUE(total->font(1).bold());
        EXPECT_EQ(total->foreground(1).color(), QColor(192, 0, 0));
        // No refund, only the permit's header benefit; a concept without a description shows
        // its code.
        EXPECT_EQ(filas(f.LvBen, 2),
                  (QStringList{u"Beneficios / Reintegros|"_qs, u"050|12,50"_qs, u".|"_qs,
                               u"TOTAL a Favor|12,50"_qs}));
        EXPECT_TRUE(f.TPGral->isTabEnabled(fPresupPost::SolapaSubCta));
        EXPECT_FALSE(f.TPGral->isTabEnabled(fPresupPost::SolapaGarantia));
        EXPECT_FALSE(f.BOk->isEnabled());
        EXPECT_EQ(f.LaSaldoPes->text(), u"1.425.000,00");
        EXPECT_EQ(f.LaTotSubCta->text(), u"1.500,00");
        EXPECT_EQ(f.LaTotGar->text(), u"0,00");
        EXPECT_TRUE(cajas().isEmpty());

        QTest::keyClick(f.TPGral->tabBar(), Qt::Key_Right);
        ASSERT_EQ(f.TPGral->currentIndex(), int(fPresupPost::SolapaSubCta));
        const struct
        {
            const char *anio, *cuenta, *medio, *numero, *monto;
            int mensaje;
        } rechazos[] = {
            {"24", "PES", "01", "000070101", "1425000,01", 4028}, // above the peso balance
            {"24", "DOL", "01", "000070102", "1500,01", 4028},    // above the dollar balance
            {"24", "PES", "01", "000070101", "300000,01", 4027},  // above the deposit's
            {"23", "DOL", "01", "000099001", "0,50", 4025},       // another declarant's
            {"24", "PES", "01", "000012350", "100", 4024},        // another importer's
        };
        for (const auto &r : rechazos) {
            SCOPED_TRACE(std::string(r.numero) + " " + r.monto);
            linea(f, r.anio, r.cuenta, r.medio, r.numero, r.monto);
            EXPECT_EQ(cajas(), QStringList{TituloError + u'|' + mensaje(r.mensaje)});
            EXPECT_EQ(f.LvSubCta->topLevelItemCount(), 0);
            EXPECT_EQ(f.LaSaldoPes->text(), u"1.425.000,00");
            EXPECT_EQ(f.LaTotSubCta->text(), u"1.500,00");
        }

        linea(f, "24", "PES", "01", "000070101", "285000");
        EXPECT_TRUE(cajas().isEmpty());
        EXPECT_EQ(filas(f.LvSubCta),
                  QStringList{u"24|PES|01|000070101|285.000,00|300,00"_qs});
        EXPECT_EQ(f.LaSaldoPes->text(), u"1.140.000,00");
        EXPECT_EQ(f.LaTotSubCta->text(), u"1.200,00");
        EXPECT_FALSE(f.BOk->isEnabled());

        linea(f, "24", "PES", "01", "000070101", "1");
        EXPECT_EQ(cajas(), QStringList{TituloError + u'|' + mensaje(4029)}) << "same deposit";
        for (Entrel *c : {f.adcYear, f.AcSubCta, f.adcMedio, f.adcNro, f.adcImporte})
            c->setText(QString());

        // The line taken back from the keyboard: Tab leaves it current but not selected, Enter
        // takes it into the fields as a double click does; inserted again it pays as before.
        f.LvSubCta->setFocus();
        f.LvSubCta->clearSelection();
        f.LvSubCta->selectionModel()->setCurrentIndex(f.LvSubCta->model()->index(0, 0),
                                                      QItemSelectionModel::NoUpdate);
        QTest::keyClick(f.LvSubCta, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(f.LvSubCta->topLevelItemCount(), 0);
        EXPECT_EQ(f.AcSubCta->text(), u"PES");
        EXPECT_EQ(f.adcNro->text(), u"000070101");
        EXPECT_EQ(f.LaSaldoPes->text(), u"1.425.000,00");
        pulsa(f.BInsSubCta);
        EXPECT_TRUE(cajas().isEmpty()) << cajas().join(u'|').toStdString();
        EXPECT_EQ(filas(f.LvSubCta),
                  QStringList{u"24|PES|01|000070101|285.000,00|300,00"_qs});

        linea(f, "24", "DOL", "01", "000070102", "1200");
        EXPECT_TRUE(cajas().isEmpty());
        EXPECT_EQ(f.LvSubCta->topLevelItemCount(), 2);
        EXPECT_TRUE(fPresupPostFmt::Lee(f.LaSaldoPes->text()).isZero()) << f.LaSaldoPes->text().toStdString();
        EXPECT_TRUE(fPresupPostFmt::Lee(f.LaTotSubCta->text()).isZero());
        ASSERT_TRUE(f.BOk->isEnabled());
        pulsa(f.BOk);
        EXPECT_FALSE(f.isVisible());
        EXPECT_TRUE(cajas().isEmpty());
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(m_lpp, (QStringList{u"24 PES 01 000070101 285000 300"_qs,
                                  u"24 DOL 01 000070102 1200 1200"_qs}));
}

// "Co&nsultar" hands the deposit chosen in the sub-account query back with the smaller of its
// balance and what is pending in its currency; one insert then pays the whole budget.
TEST_P(fPresupPostTest, TheDepositQueryProposesWhatIsPending)
{
    const bool ok =
        presupuesto({{QStringLiteral("020"), Pagado020 + Decimal(950000)}}, [&](fPresupPost &f) {
        QTest::keyClick(f.TPGral->tabBar(), Qt::Key_Right);
        EXPECT_EQ(f.LaTotSubCta->text(), u"1.000,00");
        {
            WhenModal consulta([&](QWidget *w) {
                auto *c = qobject_cast<frmSubCuenta *>(w);
                ASSERT_TRUE(c) << w->metaObject()->className();
                EXPECT_EQ(c->adcImport->text(), u"30709998885");
                tecleaCampo(c->adcDde, QStringLiteral("01/01/2023"));
                pulsa(c->cmdCons);
                int fila = -1;
                for (int i = 0; i < c->lstResp->topLevelItemCount(); ++i)
                    for (int col = 0; col < c->lstResp->columnCount(); ++col)
                        if (c->lstResp->topLevelItem(i)->text(col) == u"000070102")
                            fila = i;
                ASSERT_GE(fila, 0) << cajas().join(u'\n').toStdString();
                QTreeWidgetItem *item = c->lstResp->topLevelItem(fila);
                const QPoint p = c->lstResp->visualItemRect(item).center();
                QTest::mouseClick(c->lstResp->viewport(), Qt::LeftButton, {}, p);
                QTest::mouseDClick(c->lstResp->viewport(), Qt::LeftButton, {}, p);
                QCoreApplication::processEvents();
                if (c->isVisible())
                    QTest::keyClick(c, Qt::Key_Escape);
            });
            pulsa(f.BConsSubCta);
        }
        // The query's own note of the deposit chosen, and nothing else.
        const QStringList trasConsulta = cajas();
        ASSERT_EQ(trasConsulta.size(), 1) << trasConsulta.join(u'\n').toStdString();
        EXPECT_TRUE(trasConsulta[0].startsWith(u"Subcuenta seleccionada|"));
        EXPECT_EQ(f.adcYear->text(), u"24");
        EXPECT_EQ(f.AcSubCta->text(), u"DOL");
        EXPECT_EQ(f.adcMedio->text(), u"01");
        EXPECT_EQ(f.adcNro->text(), u"000070102");
        EXPECT_EQ(f.adcImporte->text(), u"1.000,00") << "1.500 left in the deposit, 1.000 pending";
        EXPECT_EQ(f.lblSaldo->text(), u"1.000,00");
        EXPECT_TRUE(f.adcImporte->hasFocus() || f.adcImporte->lineEdit()->hasFocus());
        pulsa(f.BInsSubCta);
        EXPECT_TRUE(cajas().isEmpty());
        ASSERT_TRUE(f.BOk->isEnabled());
        pulsa(f.BOk);
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(m_lpp, QStringList{u"24 DOL 01 000070102 1000 1000"_qs});
}

// A deposit number typed before its year, type or means is refused with 7018, emptied, and the
// focus goes to the first of them still empty; with all three it stays. An amount of 0 while
// pesos are pending is refused with 5021.
TEST_P(fPresupPostTest, DepositFieldsComeInOrderAndAnAmountOfZeroIsRefused)
{
    const bool ok =
        presupuesto({{QStringLiteral("020"), Pagado020 + Decimal(950000)}}, [&](fPresupPost &f) {
        QTest::keyClick(f.TPGral->tabBar(), Qt::Key_Right);
        ASSERT_EQ(f.TPGral->currentIndex(), int(fPresupPost::SolapaSubCta));
        EXPECT_EQ(f.adcYear->text(), db().OperDate().right(2)) << "the operation date's year";
        const struct
        {
            const char *anio, *cuenta, *medio;
            Entrel *vacio; // nullptr: the number stays
        } casos[] = {
            {"", "", "", f.adcYear},
            {"24", "", "", f.AcSubCta},
            {"24", "PES", "", f.adcMedio},
            {"24", "PES", "01", nullptr},
        };
        for (const auto &c : casos) {
            SCOPED_TRACE(std::string(c.anio) + "/" + c.cuenta + "/" + c.medio);
            tecleaCampo(f.adcYear, QString::fromLatin1(c.anio));
            tecleaCampo(f.AcSubCta, QString::fromLatin1(c.cuenta));
            tecleaCampo(f.adcMedio, QString::fromLatin1(c.medio));
            cajas();
            f.adcNro->SetFocus();
            QCoreApplication::processEvents();
            QTest::keyClick(f.adcNro->lineEdit(), Qt::Key_7);
            QCoreApplication::processEvents();
            if (c.vacio) {
                EXPECT_EQ(cajas(), QStringList{TituloError + u'|' + mensaje(7018)});
                EXPECT_TRUE(f.adcNro->text().isEmpty());
                EXPECT_TRUE(c.vacio->lineEdit()->hasFocus())
                    << QApplication::focusWidget()->objectName().toStdString();
            } else {
                EXPECT_TRUE(cajas().isEmpty());
                EXPECT_EQ(f.adcNro->text(), u"7");
            }
        }
        const QString saldo = f.lblSaldo->text();
        tecleaCampo(f.adcImporte, QStringLiteral("0"));
        EXPECT_EQ(cajas(), QStringList{TituloError + u'|' + mensaje(5021)});
        EXPECT_FALSE(f.adcImporte->isTextOk());
        EXPECT_EQ(f.lblSaldo->text(), saldo);
        tecleaCampo(f.adcImporte, QStringLiteral("950"));
        EXPECT_TRUE(cajas().isEmpty());
        EXPECT_EQ(f.lblSaldo->text(), u"1,00") << "950 pesos at 950 a dollar";
    });
    EXPECT_FALSE(ok);
}

// Ctrl with Tab or the page keys turns the budget's pages back and forth.
TEST_P(fPresupPostTest, ThePagesTurnFromTheKeyboard)
{
    const bool ok =
        presupuesto({{QStringLiteral("020"), Pagado020 + Decimal(950000)}}, [&](fPresupPost &f) {
        EXPECT_EQ(Recorrido::pasosDeSolapas(f.TPGral, [&f] { f.TPGral->tabBar()->setFocus(); }),
                  QStringList());
    });
    EXPECT_FALSE(ok);
}

// A guaranteed concept is listed with the differences but neither paid nor given back: what it
// grew stays out of "TOTAL a Pagar" and of the balances the deposits pay, and what it shrank
// is released, not in favour. velna-sim settles in dollars, at 950 pesos a dollar.
// - 23001EC01000702R paid the export duty 020 and 011 on item 0001 (8471.30.12.000, 14 % and
//   3 % of its CIF) and 020 on item 0002 (chapter 45, 5 % of its FOB), and guaranteed 031 (10 %
//   of item 0002's freight); freight 50 and insurance 10 follow the items' FOB. Item 0001
//   shipped 21 of its 20 units at 25: more duty to pay, and item 0002's share of the freight,
//   so its guarantee, shrinks.
// - 23001EC01000701Z paid 020, 5 % of FOB 1.000, and guaranteed 10 % of freight 100; corrected to
//   FOB 1.200 and freight 120, the guarantee of 031 grows from 10 to 12.
// Paying exactly the total from one dollar deposit leaves nothing pending and OK stores it.
TEST_P(fPresupPostTest, AGuaranteedConceptIsNeitherPaidNorGivenBack)
{
    exec(QStringLiteral("UPDATE PTR SET CPTRNAT = 'DOL' WHERE CTPT = 'DEVLIQ'"));
    const Decimal cotizacion(950);
    const auto pct = [](const Decimal &base, int tasa) {
        return (base * Decimal(tasa) / Decimal(100)).rounded(2);
    };
    const auto parte = [](const Decimal &monto, const Decimal &fob, const Decimal &total) {
        return (monto * fob / total).rounded(2);
    };
    // Item 0001's 020 and 011, item 0002's 020 and 031.
    struct Liq
    {
        Decimal d020a, d011a, d020b, g031b;
        Decimal d020() const { return d020a + d020b; }
    };
    const auto liq702 = [&](const Decimal &cantidad1) {
        const Decimal fob1 = Decimal(25) * cantidad1, fob2(400), total = fob1 + fob2;
        const Decimal flete(50), seguro(10);
        const Decimal cif1 = fob1 + parte(flete, fob1, total) + parte(seguro, fob1, total);
        return Liq{pct(cif1, 14), pct(cif1, 3), pct(fob2, 5), pct(parte(flete, fob2, total), 10)};
    };
    const Liq antes702 = liq702(Decimal(20)), ahora702 = liq702(Decimal(21));
    ASSERT_EQ(antes702.d020().toDotString(2), u"94.67") << "the permit's 020 as velna-sim holds it";
    ASSERT_EQ(antes702.d011a.toDotString(2), u"16.00");
    ASSERT_EQ(antes702.g031b.toDotString(2), u"2.22");
    ASSERT_EQ(ahora702.g031b.toDotString(2), u"2.16");
    const Decimal pagar702 =
        (ahora702.d020() - antes702.d020()) + (ahora702.d011a - antes702.d011a);
    ASSERT_EQ(pagar702.toDotString(2), u"4.37") << "the tester's figure by hand";
    const Decimal pagar701 = pct(Decimal(1200), 5) - pct(Decimal(1000), 5);

    const struct
    {
        const char *caso;
        QString permiso, iddt;
        QList<LineaLiq> nueva;
        Decimal aPagar;
        QStringList diferencias, favor;
    } casos[] = {
        {"702R, the guarantee shrinks",
         QStringLiteral("23001EC01000702R"),
         QStringLiteral("23001EC01900702@"),
         {{QStringLiteral("020"), ahora702.d020a},
          {QStringLiteral("011"), ahora702.d011a},
          {QStringLiteral("020"), ahora702.d020b},
          {QStringLiteral("031"), ahora702.g031b, QStringLiteral("G"), QStringLiteral("03")}},
         pagar702,
         {u"011|"_qs + (ahora702.d011a - antes702.d011a).format(2) + u"|P"_qs,
          u"Derecho de exportación|"_qs + (ahora702.d020() - antes702.d020()).format(2) +
              u"|P"_qs},
         {}},
        {"701Z, the guarantee grows",
         Permiso,
         Iddt,
         {{QStringLiteral("020"), pct(Decimal(1200), 5)},
          {QStringLiteral("031"), pct(Decimal(120), 10), QStringLiteral("G"),
           QStringLiteral("03")}},
         pagar701,
         {u"Derecho de exportación|"_qs + pagar701.format(2) + u"|P"_qs,
          u"031|"_qs + (pct(Decimal(120), 10) - pct(Decimal(100), 10)).format(2) + u"|G"_qs},
         {u"Beneficios / Reintegros||"_qs, u"050|12,50|"_qs, u".||"_qs,
          u"TOTAL a Favor|12,50|"_qs}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        m_permiso = c.permiso;
        m_iddt = c.iddt;
        const QByteArray monto = c.aPagar.format(2).toLatin1();
        const bool ok = presupuesto(c.nueva, [&](fPresupPost &f) {
            const QStringList liq = filas(f.LvLiqGen, 3);
            const qsizetype desde =
                liq.indexOf(u"Saldos a pagar por diferencia en la liquidación||"_qs);
            ASSERT_GE(desde, 0) << liq.join(u'\n').toStdString();
            const QStringList diferencias =
                c.diferencias +
                QStringList{u".||"_qs, u"TOTAL a Pagar|"_qs + c.aPagar.format(2) + u'|'};
            EXPECT_EQ(liq.mid(desde + 1), diferencias);
            EXPECT_EQ(filas(f.LvBen), c.favor);
            EXPECT_EQ(f.LaTotSubCta->text(), fPresupPostFmt::SinCero(c.aPagar));
            EXPECT_EQ(f.LaSaldoPes->text(), fPresupPostFmt::SinCero(c.aPagar * cotizacion));
            QTest::keyClick(f.TPGral->tabBar(), Qt::Key_Right);
            linea(f, "24", "DOL", "01", "000070102", monto.constData());
            EXPECT_TRUE(cajas().isEmpty());
            ASSERT_TRUE(f.BOk->isEnabled())
                << f.LaTotSubCta->text().toStdString() << " " << f.LaSaldoPes->text().toStdString();
            pulsa(f.BOk);
        });
        EXPECT_TRUE(ok);
        EXPECT_EQ(m_lpp, QStringList{u"24 DOL 01 000070102 "_qs + c.aPagar.toDotString() + u' ' +
                                     c.aPagar.toDotString()});
    }
}

// A store that fails half way keeps nothing of it and leaves the window open without
// acceptance; the second OK then stores each line once.
TEST_P(fPresupPostTest, ASecondOkAfterAFailedStoreLeavesNoDuplicate)
{
    const bool ok =
        presupuesto({{QStringLiteral("020"), Pagado020 + Decimal(1425000)}}, [&](fPresupPost &f) {
        QTest::keyClick(f.TPGral->tabBar(), Qt::Key_Right);
        linea(f, "24", "DOL", "01", "000070102", "1500");
        ASSERT_TRUE(f.BOk->isEnabled()) << cajas().join(u'\n').toStdString();
        // The guarantee lines' table gone: the payment lines are written, the guarantee
        // lines are not.
        exec(QStringLiteral("ALTER TABLE LGP RENAME TO LGP_FUERA"));
        pulsa(f.BOk);
        const QStringList error = cajas();
        ASSERT_EQ(error.size(), 1);
        EXPECT_TRUE(error[0].startsWith(QStringLiteral("ZUR - Error|Error: "))) << error[0].toStdString();
        EXPECT_TRUE(f.isVisible());
        EXPECT_FALSE(f.gOkLPost);
        EXPECT_TRUE(lpp().isEmpty()) << "nothing of the failed store stays";
        exec(QStringLiteral("ALTER TABLE LGP_FUERA RENAME TO LGP"));
        pulsa(f.BOk);
        EXPECT_TRUE(cajas().isEmpty());
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(m_lpp, QStringList{u"24 DOL 01 000070102 1500 1500"_qs});
}

// Cancel marks the budget invalid; the payment lines stored by an earlier budget went when the
// window filled. With nothing to pay, OK is there at once and stores nothing.
TEST_P(fPresupPostTest, CancelMarksTheBudgetInvalidAndNothingToPayIsAcceptedAtOnce)
{
    const std::function<void(FPostCar &)> lineaAnterior = [&](FPostCar &) {
        exec(QStringLiteral("UPDATE DDT SET CDDTSTUSGG = 'V' WHERE IDDT = ?"), {Iddt});
        exec(QStringLiteral("INSERT INTO LPP (IDDT, CLPPEXE, CLPPTIPCTA, CLPPMDPAGO, CLPPBOL, "
                            "MLPPIMPPAG, MLPPIMPCON) VALUES (?, '24', 'DOL', '01', '1', 5, 5)"),
             {Iddt});
    };
    const auto liquidacionAnterior = [&](FPostCar &pc) {
        // The permit charged 030 as well, which the new liquidation no longer has; its
        // guarantee of 031 stays as it was, under the same motive.
        exec(QStringLiteral("INSERT INTO LIT (ILIQ, CLITTAX, CLITTYP, MLIT, MLITSAL, CLITMOT) "
                            "VALUES (?, '030', 'P', 500, 500, '')"),
             {Iddt});
        exec(QStringLiteral("INSERT INTO LQA (ILIQ, NART, CLQATAX, CLQATYP, MLQA, CLQAMOTGAR) "
                            "VALUES (?, '0002', '031', 'G', 10, '03')"),
             {Iddt});
        lineaAnterior(pc);
    };
    const QList<LineaLiq> nueva{{QStringLiteral("020"), Pagado020 + Decimal(950)}};
    EXPECT_FALSE(presupuesto(nueva, [&](fPresupPost &f) {
        EXPECT_TRUE(lpp().isEmpty());
        // Every line of the new liquidation, guarantees first, the total only of those to pay.
        EXPECT_EQ(filas(f.LvLiqGen, 3),
                  (QStringList{u"031|10,00|G"_qs, u"Derecho de exportación|1.000,00|P"_qs,
                               u".||"_qs, u"TOTAL de la nueva liquidación |1.000,00|"_qs,
                               u"Saldos a pagar por diferencia en la liquidación||"_qs,
                               u"Derecho de exportación|950,00|P"_qs, u".||"_qs,
                               u"TOTAL a Pagar|950,00|"_qs}));
        EXPECT_EQ(f.LvLiqGen->topLevelItem(0)->text(3), u"Documentación faltante");
        // The refund first (the permit's 030; its 020 paid 50 of the new 1.000 and the
        // guarantee is unchanged), to the deposit the permit paid with (velna-sim's payment line
        // of the permit, which the window's filling then deleted), each block with its own total.
        EXPECT_EQ(filas(f.LvBen),
                  (QStringList{u"Tasa de estadística|500,00|"_qs + DepositoPermiso, u".||"_qs,
                               u"TOTAL a Favor|500,00|"_qs, u"Beneficios / Reintegros||"_qs,
                               u"050|12,50|"_qs, u".||"_qs, u"TOTAL a Favor|12,50|"_qs}));
        EXPECT_EQ(f.LaSaldoPes->text(), u"950,00");
        EXPECT_EQ(f.LaTotSubCta->text(), u"1,00") << "950 pesos at 950 a dollar";
        QTest::keyClick(&f, Qt::Key_Escape);
        EXPECT_FALSE(f.isVisible());
    }, liquidacionAnterior));
    EXPECT_EQ(m_estado, u"I");
    EXPECT_TRUE(m_lpp.isEmpty());

    // Nothing left to pay: the new liquidation charges nothing.
    EXPECT_TRUE(presupuesto({}, [&](fPresupPost &f) {
        EXPECT_TRUE(filas(f.LvLiqGen).isEmpty());
        EXPECT_FALSE(f.TPGral->isTabEnabled(fPresupPost::SolapaSubCta));
        ASSERT_TRUE(f.BOk->isEnabled());
        pulsa(f.BOk);
    }, lineaAnterior));
    EXPECT_TRUE(m_lpp.isEmpty());
    EXPECT_EQ(m_estado, u"V") << "the post-shipment form, not this window, sets the valid code";
}

// Without the quote of the settlement currency (velna-sim answers ZZZ with 0) the lists are
// shown but neither the payment tab nor OK: only Cancel leads out.
TEST_P(fPresupPostTest, WithoutTheQuoteOnlyCancelLeadsOut)
{
    exec(QStringLiteral("UPDATE PTR SET CPTRNAT = 'ZZZ' WHERE CTPT = 'DEVLIQ'"));
    const QList<LineaLiq> nueva{{QStringLiteral("020"), Pagado020 + Decimal(950)}};
    EXPECT_FALSE(presupuesto(nueva, [&](fPresupPost &f) {
        EXPECT_FALSE(cajas().isEmpty()) << "the quote's own message";
        EXPECT_EQ(filas(f.LvLiqGen, 2).last(), u"TOTAL a Pagar|950,00");
        EXPECT_FALSE(f.TPGral->isTabEnabled(fPresupPost::SolapaSubCta));
        EXPECT_FALSE(f.BOk->isEnabled());
        EXPECT_TRUE(f.LaSaldoPes->text().isEmpty());
        EXPECT_TRUE(f.LaTotSubCta->text().isEmpty());
        QTest::keyClick(&f, Qt::Key_Escape);
    }));
    EXPECT_EQ(m_estado, u"I");
}

// A Cancel whose update fails says so; the window still closes without acceptance.
TEST_P(fPresupPostTest, ACancelThatCannotMarkTheBudgetSaysSo)
{
    EXPECT_FALSE(presupuesto({}, [&](fPresupPost &f) {
        exec(QStringLiteral("ALTER TABLE DDT RENAME TO DDT_FUERA"));
        QTest::keyClick(&f, Qt::Key_Escape);
        exec(QStringLiteral("ALTER TABLE DDT_FUERA RENAME TO DDT"));
        const QStringList error = cajas();
        ASSERT_EQ(error.size(), 1);
        EXPECT_TRUE(error[0].startsWith(QStringLiteral("ZUR - Error|Error: "))) << error[0].toStdString();
        EXPECT_FALSE(f.isVisible());
    }));
}

// The guarantee tab stays disabled in this window; its handlers still check a line against
// velna-sim's sd_gar and the motive memory, and Cancel gives the memory back as it was.
TEST_P(fPresupPostTest, GuaranteeLinesAgainstTheMotiveRemainderAndCancel)
{
    BPrgn::AcumulaMotivoGarantia(QStringLiteral("03"), *Decimal::parseDot(QStringLiteral("100.05")));
    presupuesto({}, [&](fPresupPost &f) {
        EXPECT_FALSE(f.TPGral->isTabEnabled(fPresupPost::SolapaGarantia));
        EXPECT_EQ(f.LaTotGar->text(), u"0,00");
        f.LaTotGar->setText(QStringLiteral("500,00"));
        const struct
        {
            const char *numero, *monto;
            QString caja;
        } casos[] = {
            {"24008G000001", "10", TituloError + u'|' + mensaje(9106)},
            {"24001G000001", "100,10", TituloError + u'|' + mensaje(7023)},
            {"24001G000001", "100,09", QString()},
            {"24001G000001", "1", TituloError + u'|' + mensaje(4030)},
        };
        for (const auto &c : casos) {
            SCOPED_TRACE(std::string(c.numero) + " " + c.monto);
            f.AcCLGPGAR->setText(QString::fromLatin1(c.numero));
            f.AcCLGPMGA->setText(QStringLiteral("03"));
            f.AcMLGPIMPGAR->setText(QString::fromLatin1(c.monto));
            f.BInsGar_Click();
            EXPECT_EQ(cajas(), c.caja.isEmpty() ? QStringList() : QStringList{c.caja});
        }
        EXPECT_EQ(filas(f.LVGar), QStringList{u"24001G000001|03|100,09|100,09"_qs});
        EXPECT_EQ(f.LaTotGar->text(), u"399,91");
        EXPECT_EQ(memoria(), QStringList{u"03 100.09"_qs});
        EXPECT_FALSE(f.BOk->isEnabled());

        // A double click while a whole line is in the fields does nothing; with part of one,
        // the line is taken back: number and motive locked, the amount to change, everything
        // given back.
        f.LVGar->setCurrentItem(f.LVGar->topLevelItem(0));
        f.LVGar_DblClick();
        EXPECT_EQ(f.LVGar->topLevelItemCount(), 1);
        f.AcMLGPIMPGAR->setText(QString());
        f.LVGar_DblClick();
        EXPECT_EQ(f.LVGar->topLevelItemCount(), 0);
        EXPECT_EQ(f.AcCLGPGAR->text(), u"24001G000001");
        EXPECT_EQ(f.AcCLGPGAR->typeUse(), Entrel::UseShown);
        EXPECT_EQ(f.AcMLGPIMPGAR->text(), u"100,09");
        EXPECT_EQ(f.LaTotGar->text(), u"500,00");
        EXPECT_EQ(memoria(), QStringList{u"03 0"_qs});
        EXPECT_FALSE(f.BBorGar->isEnabled());
        f.AcMLGPIMPGAR->setText(QStringLiteral("60"));
        f.BInsGar_Click();
        EXPECT_TRUE(cajas().isEmpty());
        EXPECT_EQ(filas(f.LVGar), QStringList{u"24001G000001|03|60,00|60"_qs});
        EXPECT_EQ(memoria(), QStringList{u"03 60"_qs});

        // Removed: its amount back to the balance and the motive, the button off with the list
        // empty.
        f.LVGar->setCurrentItem(f.LVGar->topLevelItem(0));
        f.BBorGar_Click();
        EXPECT_EQ(f.LVGar->topLevelItemCount(), 0);
        EXPECT_EQ(f.LaTotGar->text(), u"500,00");
        EXPECT_EQ(memoria(), QStringList{u"03 0"_qs});
        EXPECT_FALSE(f.BBorGar->isEnabled());

        f.AcCLGPGAR->setText(QStringLiteral("24001G000001"));
        f.AcCLGPMGA->setText(QStringLiteral("03"));
        f.AcMLGPIMPGAR->setText(QStringLiteral("40"));
        f.BInsGar_Click();
        EXPECT_EQ(memoria(), QStringList{u"03 40"_qs});
        QTest::keyClick(&f, Qt::Key_Escape);
    }, [&](FPostCar &pc) {
        // The guarantees velna-sim ships are of importer 30701234568.
        pc.gNddtimmioe = QStringLiteral("30701234568");
    });
    EXPECT_EQ(memoria(), QStringList{u"03 0"_qs}) << "the reservation went with the cancel";
}

} // namespace
