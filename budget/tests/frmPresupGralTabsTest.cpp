#include "frmPresupGral.h"

#include "BPrgnMotivos.h"
#include "CatalogoIdentificadores.h"
#include "Entrel.h"
#include "Globals.h"
#include "Recordset.h"
#include "ScriptedDialogs.h"
#include "SimFixture.h"
#include "TecleaCampo.h"
#include "TextoLegible.h"
#include "UtilFnc.h"
#include "ValidaFixture.h"
#include "WhenModal.h"
#include "frmConGtias.h"
#include "frmDetGar.h"
#include "frmSubCuenta.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <ostream>

namespace {

const QString TituloError = QStringLiteral("Sistema Informático VELNA - Error|");

// The general budget's tabs on a pending settlement of importer 30701234568 (mode 1) paid and
// guaranteed with velna-sim's deposits and guarantees (sim/data/depositos.txt, garantias.txt),
// by the declarant 20314567898 at office 001.
class frmPresupGralTabsTest : public ValidaFixture
{
protected:
    void SetUp() override
    {
        ValidaFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        mensajes({231, 401, 2001, 2041, 2100, 2306, 4020, 4021, 4022, 4024, 4025, 4027, 4028,
                  4029, 4030, 4042, 4044, 4045, 4046, 4047, 4048, 4049, 4052, 58, 5021, 7014,
                  7018, 7021, 7022, 7023, 7024, 7027, 9106, 15, 30});
        ptr("TIPCMA", 1, "DOL", "Dólar estadounidense");
        ptr("TIPCMA", 2, "PES", "Moneda local");
        ptr("DEVLIQ", 1, "PES");
        ptr("DEVLOC", 1, "PES", "Moneda local");
        ptr("DEVDOL", 1, "DOL");
        ptr("POSDOL", 1, "S");
        ptr("ADUCEN", 0, "000", "Aduana Central");
        ptr("TIPGAR", 4, "EFE");
        ptr("TIPGAR", 12, "GOP");
        ptr("CLAGAR", 1, "I");
        ptr("CLAGAR", 2, "G");
        ptr("ETAGAR", 1, "VIG");
        ptr("ETAGAR", 2, "AFE");
        ptr("ETAGAR", 3, "CAN");
        ptr("MOTGAR", 1, "01");
        ptr("MOTGAR", 3, "03");
        ptr("MOTGAR", 10, "10");
        ptr("LIQMAN", 0, "LIQM");
        ptr("CERTIF", 1, "1");
        ptr("CERTIF", 4, "4");
        for (const char *mga : {"01", "03", "10"})
            exec(QStringLiteral("INSERT INTO MGA (CMGA, DMGAEFF, DMGAFIN, LMGAABR) VALUES "
                                "(?, '1995-01-01 00:00:00', '3000-12-31 00:00:00', ?)"),
                 {QString::fromLatin1(mga), QStringLiteral("Motivo ") + QString::fromLatin1(mga)});
        exec(QStringLiteral("INSERT INTO MPA (CMPA, DMPAEFF, DMPAFIN, LMPAABR) VALUES "
                            "('01', '1995-01-01 00:00:00', '3000-12-31 00:00:00', 'Depósito'), "
                            "('02', '1995-01-01 00:00:00', '3000-12-31 00:00:00', 'Transf.'), "
                            "('03', '1995-01-01 00:00:00', '2000-12-31 00:00:00', 'Cheque')"));
        Constantes::gMainHost = QStringLiteral("NODOT");
        m_sim.routeServices(db(), Constantes::gMainHost);
        Inicio::gCuit = QStringLiteral("20314567898");
        Constantes::gAduana = QStringLiteral("001");
        Constantes::gIddtActual = QStringLiteral("26001IC04000001@");
        Constantes::gImpExp = QStringLiteral("I");

        f = &frmPresupGral::Carga();
        f->gModo = 1;
        f->gCuitImpExp = QStringLiteral("30701234568");
        f->gTipcmaDol = QStringLiteral("DOL");
        f->gOkCI = true;
    }

    void TearDown() override
    {
        frmPresupGral::Descarga();
        ValidaFixture::TearDown();
    }

    // The form as the opening leaves it for a settlement of these totals.
    void abre(const Decimal &aGarantizar, const Decimal &aPagarLocal, const Decimal &aPagarDolar)
    {
        f->gTotGar = aGarantizar;
        f->gTotPagLoc = aPagarLocal;
        f->gTotPagDol = aPagarDolar;
        f->SetIngresoSubCta();
        f->SetIngresoGar();
        f->LaTotGar->setText(aGarantizar.format(2));
        f->LaSaldoPes->setText(aPagarLocal.format(2));
        f->LaTotSubCta->setText(aPagarDolar.format(2));
        for (int s : {frmPresupGral::SolapaBeneficios, frmPresupGral::SolapaSubCta,
                      frmPresupGral::SolapaGarantia})
            f->TPGral->setTabEnabled(s, true);
        f->BCancel->setEnabled(true);
        f->show();
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    }

    void solapa(int s)
    {
        f->TPGral->setCurrentIndex(s);
        QCoreApplication::processEvents();
    }

    static void pulsa(QPushButton *boton)
    {
        boton->setFocus();
        QTest::keyClick(boton, Qt::Key_Space);
        QCoreApplication::processEvents();
    }

    QStringList cajas()
    {
        QStringList t;
        for (const Dialogs::MessageBox &b : m_dialogs->messages())
            t << b.title + u'|' + b.text;
        m_dialogs->clear();
        return t;
    }

    static QStringList filas(const QTreeWidget *lista)
    {
        QStringList filas;
        for (int i = 0; i < lista->topLevelItemCount(); ++i) {
            QStringList celdas;
            for (int c = 0; c < lista->columnCount(); ++c)
                celdas << lista->topLevelItem(i)->text(c);
            filas << celdas.join(u'|');
        }
        return filas;
    }

    static void dobleClic(QTreeWidget *lista, int fila)
    {
        QTreeWidgetItem *item = lista->topLevelItem(fila);
        const QPoint p = lista->visualItemRect(item).center();
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, p);
        QCoreApplication::processEvents();
    }

    // The motive memory as "code covered" per row.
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

    void lineaGarantia(const char *numero, const char *motivo, const char *monto)
    {
        tecleaCampo(f->AcCLGPGAR, QString::fromLatin1(numero));
        tecleaCampo(f->AcCLGPMGA, QString::fromLatin1(motivo));
        tecleaCampo(f->AcMLGPIMPGAR, QString::fromLatin1(monto));
        pulsa(f->BInsGar);
    }

    SimFixture m_sim;
    frmPresupGral *f = nullptr;
};
ZEL_DB_TEST_SUITE(frmPresupGralTabsTest);

// Every check of a guarantee line refuses with its message and leaves the list, the balance
// and the motive memory as they were; a line that passes reserves its amount under its motive
// and lowers the balance; the two lines that cover the whole balance enable Ok.
TEST_P(frmPresupGralTabsTest, GuaranteeLinesAreCheckedAgainstTheCentralSystemAndTheMotives)
{
    BPrgn::AcumulaMotivoGarantia(QStringLiteral("03"), Decimal(3000));
    abre(Decimal(5000), Decimal(), Decimal());
    solapa(frmPresupGral::SolapaGarantia);
    const struct
    {
        const char *numero, *motivo, *monto;
        QString caja;
    } rechazos[] = {
        {"24008G000001", "03", "100", TituloError + mensaje(9106)},
        {"24001G999999", "03", "100", mensaje(58) + u'|' + mensaje(4042)},
        {"24001G000004", "03", "100", TituloError + mensaje(4044)},
        {"24001G000005", "03", "100", TituloError + mensaje(4045)},
        {"24001G000007", "03", "100", TituloError + mensaje(4049)},
        {"24001G000002", "03", "100", TituloError + mensaje(4046)},
        {"24001G000001", "03", "5000,01", TituloError + mensaje(4047)},
        {"24001G000003", "10", "5000,01", TituloError + mensaje(4048)},
        {"24001G000006", "03", "100", TituloError + mensaje(7021)},
        {"24001G000001", "03", "3000,10", TituloError + mensaje(7023)},
        {"24001G000002", "01", "100", TituloError + mensaje(7024)},
    };
    for (const auto &r : rechazos) {
        SCOPED_TRACE(std::string(r.numero) + " " + r.monto);
        lineaGarantia(r.numero, r.motivo, r.monto);
        EXPECT_EQ(cajas(), QStringList{r.caja});
        EXPECT_EQ(f->LVGar->topLevelItemCount(), 0);
        EXPECT_EQ(f->LaTotGar->text(), u"5.000,00");
        EXPECT_EQ(memoria(), QStringList{QStringLiteral("03 0")});
        EXPECT_EQ(f->AcCLGPGAR->text(), QString::fromLatin1(r.numero)) << "the fields stay";
    }

    // What the motive still covers, cut after its first decimal, is enough.
    lineaGarantia("24001G000001", "03", "3000,09");
    EXPECT_TRUE(cajas().isEmpty());
    EXPECT_EQ(filas(f->LVGar), QStringList{QStringLiteral("24001G000001|03|3.000,09|3000,09")});
    // The motive column is centred, its caption with it.
    EXPECT_EQ(f->LVGar->topLevelItem(0)->textAlignment(1) & Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);
    EXPECT_EQ(f->LVGar->headerItem()->textAlignment(1) & Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);
    EXPECT_EQ(f->LaTotGar->text(), u"1.999,91");
    EXPECT_EQ(memoria(), QStringList{QStringLiteral("03 3000.09")});
    EXPECT_TRUE(f->AcCLGPGAR->text().isEmpty()) << "back to insert mode";
    EXPECT_FALSE(f->BOk->isEnabled());

    lineaGarantia("24001G000001", "03", "1");
    EXPECT_EQ(cajas(), QStringList{TituloError + mensaje(4030)});

    // A guarantee under the motive without memory, in force or affected, needs no row.
    lineaGarantia("24001G000003", "10", "1999,91");
    EXPECT_TRUE(cajas().isEmpty());
    EXPECT_EQ(f->LaTotGar->text(), u"0,00");
    EXPECT_TRUE(f->BOk->isEnabled());
    EXPECT_EQ(memoria(), QStringList{QStringLiteral("03 3000.09")});
}

// Removing a line gives its amount back to the balance and the motive; taking one back for
// editing does the same, locks number and motive and leaves only the amount to change.
TEST_P(frmPresupGralTabsTest, RemovingOrTakingBackALineGivesItsAmountBack)
{
    BPrgn::AcumulaMotivoGarantia(QStringLiteral("03"), Decimal(5000));
    abre(Decimal(5000), Decimal(), Decimal());
    solapa(frmPresupGral::SolapaGarantia);
    lineaGarantia("24001G000001", "03", "4000");
    lineaGarantia("24001G000003", "10", "1000");
    ASSERT_EQ(f->LVGar->topLevelItemCount(), 2) << cajas().join(u'\n').toStdString();
    ASSERT_TRUE(f->BOk->isEnabled());

    // Remove the motive-10 line.
    QTest::mouseClick(f->LVGar->viewport(), Qt::LeftButton, {},
                      f->LVGar->visualItemRect(f->LVGar->topLevelItem(1)).center());
    pulsa(f->BBorGar);
    EXPECT_EQ(f->LaTotGar->text(), u"1.000,00");
    EXPECT_FALSE(f->BOk->isEnabled());
    EXPECT_TRUE(f->BBorGar->isEnabled());

    // Take the other back: the fields hold it, the memory and balance have it back.
    dobleClic(f->LVGar, 0);
    EXPECT_TRUE(cajas().isEmpty());
    EXPECT_EQ(f->LVGar->topLevelItemCount(), 0);
    EXPECT_FALSE(f->BBorGar->isEnabled());
    EXPECT_EQ(f->AcCLGPGAR->text(), u"24001G000001");
    EXPECT_EQ(f->AcCLGPGAR->typeUse(), Entrel::UseShown);
    EXPECT_EQ(f->AcCLGPMGA->typeUse(), Entrel::UseShown);
    EXPECT_EQ(f->AcMLGPIMPGAR->text(), u"4.000,00");
    EXPECT_EQ(f->LaTotGar->text(), u"5.000,00");
    EXPECT_EQ(memoria(), QStringList{QStringLiteral("03 0")});

    tecleaCampo(f->AcMLGPIMPGAR, QStringLiteral("2500"));
    pulsa(f->BInsGar);
    EXPECT_TRUE(cajas().isEmpty());
    EXPECT_EQ(filas(f->LVGar), QStringList{QStringLiteral("24001G000001|03|2.500,00|2500")});
    EXPECT_EQ(f->LaTotGar->text(), u"2.500,00");
    EXPECT_EQ(memoria(), QStringList{QStringLiteral("03 2500")});
    EXPECT_EQ(f->AcCLGPGAR->typeUse(), Entrel::UseOptional) << "insert mode again";

    // Cancelling the budget leaves no reservation behind.
    pulsa(f->BCancel);
    EXPECT_TRUE(memoria().isEmpty());
}

// "Co&nsultar" opens the guarantee query on the settlement's importer; the guarantee seen
// last fills number and motive and the smaller of its available total and the balance.
TEST_P(frmPresupGralTabsTest, GuaranteeQueryProposesTheChosenGuarantee)
{
    abre(Decimal(5000), Decimal(), Decimal());
    solapa(frmPresupGral::SolapaGarantia);
    {
        WhenModal consulta([&](QWidget *w) {
            auto *c = qobject_cast<frmConGtias *>(w);
            ASSERT_TRUE(c);
            EXPECT_EQ(c->adcCUIT->text(), u"30701234568");
            EXPECT_EQ(c->adcCUIT->typeUse(), Entrel::UseShown);
            tecleaCampo(c->adcDisp, QStringLiteral("S"));
            pulsa(c->cmdCons);
            const auto fila = c->lstDec->findItems(QStringLiteral("24001G000001"), Qt::MatchExactly);
            ASSERT_EQ(fila.size(), 1);
            WhenModal detalle([&](QWidget *d) { QTest::keyClick(d, Qt::Key_Escape); });
            dobleClic(c->lstDec, c->lstDec->indexOfTopLevelItem(fila[0]));
            QTest::keyClick(c, Qt::Key_Escape);
        });
        pulsa(f->BConsGar);
    }
    EXPECT_EQ(f->AcCLGPGAR->text(), u"24001G000001");
    EXPECT_EQ(f->AcCLGPMGA->text(), u"03");
    EXPECT_EQ(f->AcMLGPIMPGAR->text(), u"4.000,00");
    EXPECT_EQ(f->LVGar->topLevelItemCount(), 0) << "the user still inserts the line";
}

// A deposit line is checked against the central system before it is listed; a local line
// for the whole local balance takes the whole dollar balance, and both balances close.
TEST_P(frmPresupGralTabsTest, DepositLinesPayTheBalanceInBothCurrencies)
{
    abre(Decimal(), Decimal(1000), Decimal(50));
    solapa(frmPresupGral::SolapaSubCta);
    EXPECT_EQ(f->adcYear->text(), u"26");
    const auto linea = [&](const char *anio, const char *cuenta, const char *medio,
                           const char *numero, const char *monto) {
        tecleaCampo(f->adcYear, QString::fromLatin1(anio));
        tecleaCampo(f->AcSubCta, QString::fromLatin1(cuenta));
        tecleaCampo(f->adcMedio, QString::fromLatin1(medio));
        tecleaCampo(f->adcNro, QString::fromLatin1(numero));
        tecleaCampo(f->adcImporte, QString::fromLatin1(monto));
        pulsa(f->BInsSubCta);
    };
    const struct
    {
        const char *anio, *cuenta, *medio, *numero, *monto;
        int mensaje;
    } rechazos[] = {
        {"24", "PES", "01", "000012346", "1000,01", 4028},
        {"24", "DOL", "01", "000012345", "50,01", 4028},
        {"24", "PES", "01", "000099999", "100", 7014},
        {"23", "DOL", "01", "000099001", "0,5", 4025},
        {"24", "PES", "01", "000012350", "100", 4024},
        {"24", "PES", "02", "000012347", "1", 4027},
    };
    for (const auto &r : rechazos) {
        SCOPED_TRACE(std::string(r.numero) + " " + r.monto);
        linea(r.anio, r.cuenta, r.medio, r.numero, r.monto);
        EXPECT_EQ(cajas(), QStringList{TituloError + mensaje(r.mensaje)});
        EXPECT_EQ(f->LvSubCta->topLevelItemCount(), 0);
        EXPECT_EQ(f->LaSaldoPes->text(), u"1.000,00");
    }
    EXPECT_EQ(m_sim.server().lastRequest(QStringLiteral("sd_cma")),
              (SimServer::Grid{{"24000PES02000012347", "30701234568", "20314567898"}}))
        << "the deposit named by year, central office, type, means and number";

    // 100 of the local balance: its dollars at the quote (950 a dollar).
    linea("24", "PES", "01", "000012346", "100");
    EXPECT_TRUE(cajas().isEmpty());
    EXPECT_EQ(filas(f->LvSubCta),
              QStringList{QStringLiteral("24|PES|01|000012346|100,00|0,11")});
    EXPECT_EQ(f->LaSaldoPes->text(), u"900,00");
    EXPECT_EQ(f->LaTotSubCta->text(), u"49,89");
    EXPECT_FALSE(f->BInsSubCta->isEnabled());
    linea("24", "PES", "01", "000012346", "5");
    EXPECT_EQ(cajas(), QStringList{TituloError + mensaje(4029)});

    // The rest of the local balance closes both.
    linea("24", "PES", "02", "000012347", "0,5");
    EXPECT_TRUE(cajas().isEmpty());
    ASSERT_EQ(f->LvSubCta->topLevelItemCount(), 2);
    dobleClic(f->LvSubCta, 1);
    EXPECT_EQ(f->adcImporte->text(), u"0,50");
    EXPECT_EQ(f->adcNro->typeUse(), Entrel::UseShown);
    EXPECT_EQ(f->LaSaldoPes->text(), u"900,00");
    tecleaCampo(f->adcImporte, QStringLiteral("0,5"));
    pulsa(f->BInsSubCta);
    dobleClic(f->LvSubCta, 1);
    QTest::mouseClick(f->LvSubCta->viewport(), Qt::LeftButton, {},
                      f->LvSubCta->visualItemRect(f->LvSubCta->topLevelItem(0)).center());
    pulsa(f->BBorSubCta);
    EXPECT_EQ(f->LaSaldoPes->text(), u"1.000,00");
    EXPECT_EQ(f->LaTotSubCta->text(), u"50,00");
    f->SetIngresoSubCta();
    linea("24", "PES", "01", "000012346", "1000");
    EXPECT_TRUE(cajas().isEmpty());
    EXPECT_EQ(f->LaSaldoPes->text(), u"0,00");
    EXPECT_EQ(f->LaTotSubCta->text(), u"0,00");
    EXPECT_TRUE(f->BOk->isEnabled());
}

// A number typed before the type, a type that is no sub-account type and a means no longer
// valid are refused as they are typed.
TEST_P(frmPresupGralTabsTest, DepositFieldsAreCheckedAsTyped)
{
    abre(Decimal(), Decimal(1000), Decimal(50));
    solapa(frmPresupGral::SolapaSubCta);
    tecleaCampo(f->adcNro, QStringLiteral("1"));
    EXPECT_EQ(cajas(), QStringList{TituloError + mensaje(7018)});
    EXPECT_TRUE(f->adcNro->text().isEmpty());
    tecleaCampo(f->AcSubCta, QStringLiteral("XXX"));
    EXPECT_FALSE(cajas().isEmpty());
    EXPECT_FALSE(f->AcSubCta->isTextOk());
    tecleaCampo(f->AcSubCta, QStringLiteral("PES"));
    tecleaCampo(f->adcMedio, QStringLiteral("03"));
    EXPECT_EQ(cajas(), QStringList{TituloError + mensaje(4021)});
    tecleaCampo(f->adcImporte, QStringLiteral("0"));
    EXPECT_EQ(cajas(), QStringList{TituloError + mensaje(5021)});

    // A quote typed in a code is a character of the code, never of the query.
    tecleaCampo(f->adcMedio, QStringLiteral("0' OR '1'='1"));
    EXPECT_EQ(cajas(), QStringList{TituloError + mensaje(4021)});
    solapa(frmPresupGral::SolapaGarantia);
    EXPECT_EQ(cajas(), QStringList{TituloError + mensaje(4021)})
        << "leaving the tab validates its fields again";
    tecleaCampo(f->AcCLGPMGA, QStringLiteral("0' OR '1'='1"));
    EXPECT_EQ(cajas(), QStringList{TituloError + mensaje(2306)});
    EXPECT_FALSE(f->AcCLGPMGA->isTextOk());
    tecleaCampo(f->AcCLGPMGA, QStringLiteral("03"));
    EXPECT_TRUE(cajas().isEmpty());
}

// "Co&nsultar" opens the sub-account query with the importer and the central office fixed;
// the deposit chosen fills the fields and proposes the smaller of its balance and what is still
// to pay in its currency: the local balance for a peso deposit, the dollar one for a dollar
// deposit (velna-sim's 000012346 has 980.000,00 left, 000012345 15.230,75). A deposit with
// nothing left (000012349) proposes 0, which its check refuses, and leaves the fields to be
// checked again.
TEST_P(frmPresupGralTabsTest, SubAccountQueryProposesTheChosenDeposit)
{
    const struct
    {
        const char *caso;
        const char *numero;
        const char *cuenta;
        int local, dolar;
        const char *importe;
        bool validado;
    } casos[] = {
        {"a peso deposit beyond the local balance", "000012346", "PES", 1000, 50, "1.000,00",
         true},
        {"a dollar deposit beyond the dollar balance", "000012345", "DOL", 1000, 50, "50,00", true},
        {"a dollar deposit short of the dollar balance", "000012345", "DOL", 1000, 20000,
         "15.230,75", true},
        {"a deposit with nothing left", "000012349", "DOL", 1000, 50, "0,00", false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        abre(Decimal(), Decimal(c.local), Decimal(c.dolar));
        solapa(frmPresupGral::SolapaSubCta);
        {
            WhenModal consulta([&](QWidget *w) {
                auto *q = qobject_cast<frmSubCuenta *>(w);
                ASSERT_TRUE(q);
                EXPECT_EQ(q->adcImport->text(), u"30701234568");
                EXPECT_EQ(q->AdcAduReg->text(), u"000");
                tecleaCampo(q->adcDde, QStringLiteral("01/01/2024"));
                pulsa(q->cmdCons);
                ASSERT_EQ(q->lstResp->topLevelItemCount(), 4);
                int fila = -1;
                for (int i = 0; i < q->lstResp->topLevelItemCount() && fila < 0; ++i)
                    for (int col = 0; col < q->lstResp->columnCount(); ++col)
                        if (q->lstResp->topLevelItem(i)->text(col) == QLatin1String(c.numero))
                            fila = i;
                ASSERT_GE(fila, 0) << c.numero << " is not listed";
                dobleClic(q->lstResp, fila);
                QTest::keyClick(q, Qt::Key_Escape);
            });
            pulsa(f->BConsSubCta);
        }
        // The query tells the deposit chosen in its own box first.
        QStringList vistas = cajas();
        ASSERT_FALSE(vistas.isEmpty());
        EXPECT_TRUE(vistas.takeFirst().startsWith(u"Subcuenta seleccionada|"));
        EXPECT_EQ(vistas, c.validado ? QStringList() : QStringList{TituloError + mensaje(5021)});
        for (const Entrel *campo : {f->adcYear, f->AcSubCta, f->adcMedio, f->adcNro})
            EXPECT_EQ(campo->isTextOk(), c.validado) << campo->objectName().toStdString();
        EXPECT_EQ(f->adcYear->text(), u"24");
        EXPECT_EQ(f->AcSubCta->text(), QLatin1String(c.cuenta));
        EXPECT_EQ(f->adcMedio->text(), c.validado ? u"01" : u"02");
        EXPECT_EQ(f->adcNro->text(), QLatin1String(c.numero));
        EXPECT_EQ(f->adcImporte->text(), QLatin1String(c.importe));
        if (QLatin1String(c.cuenta) == u"PES") {
            EXPECT_EQ(f->lblSaldo->text(), u"50,00")
                << "the whole local balance is the whole dollar one";
        }
    }
}

// The certificate number of ten digits, with or without dashes, is shown in its display
// form; kind, year, serial and check digit are checked.
TEST_P(frmPresupGralTabsTest, InspectionCertificateNumbersAreChecked)
{
    abre(Decimal(), Decimal(), Decimal());
    f->TPGral->setTabEnabled(frmPresupGral::SolapaCertInsp, true);
    solapa(frmPresupGral::SolapaCertInsp);
    const struct
    {
        const char *tecleado, *mostrado;
        int mensaje;
    } casos[] = {
        {"1970000018", "1-97-000001-8", 0},
        {"1-97-000001-8", "1-97-000001-8", 0},
        {"1970000017", "", 2041},
        {"1960000019", "", 231},
        {"4970000011", "", 231},
        {"1970000000", "", 231},
        {"197000001", "", 231},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tecleado);
        tecleaCampo(f->adcNroCertInsp, QString::fromLatin1(c.tecleado));
        EXPECT_EQ(cajas(), c.mensaje ? QStringList{TituloError + mensaje(c.mensaje)}
                                     : QStringList());
        if (c.mensaje == 0) {
            EXPECT_EQ(f->adcNroCertInsp->text(), QString::fromLatin1(c.mostrado));
        }
    }
    tecleaCampo(f->adcNroCertInsp, QStringLiteral("1970000018"));
    pulsa(f->cmdInsCertInsp);
    EXPECT_EQ(filas(f->LstCertInsp), QStringList{QStringLiteral("1-97-000001-8|0")});
    tecleaCampo(f->adcNroCertInsp, QStringLiteral("1970000018"));
    pulsa(f->cmdInsCertInsp);
    EXPECT_EQ(cajas(), QStringList{TituloError + mensaje(2001)});
    EXPECT_EQ(f->LstCertInsp->topLevelItemCount(), 1);
}

// The tabs are reached from the keyboard wherever the focus is: Alt and the caption's letter,
// or Ctrl+Tab over the enabled tabs (the inspection certificate's is not); the focus goes on
// to the tab's first field.
TEST_P(frmPresupGralTabsTest, TabsAreReachedByKey)
{
    abre(Decimal(100), Decimal(100), Decimal(0));
    const struct
    {
        const char *caso;
        QKeyCombination tecla;
        int solapa;
        Entrel *frmPresupGral::*campo;
    } casos[] = {
        {"Alt+S", Qt::ALT | Qt::Key_S, frmPresupGral::SolapaSubCta, &frmPresupGral::adcYear},
        {"Alt+G", Qt::ALT | Qt::Key_G, frmPresupGral::SolapaGarantia, &frmPresupGral::AcCLGPGAR},
        {"Ctrl+Tab past the last", Qt::CTRL | Qt::Key_Tab, frmPresupGral::SolapaBeneficios,
         nullptr},
        {"Ctrl+Tab over a disabled tab", Qt::CTRL | Qt::Key_Tab, frmPresupGral::SolapaSubCta,
         &frmPresupGral::adcYear},
        {"Ctrl+Shift+Tab", Qt::CTRL | Qt::SHIFT | Qt::Key_Tab, frmPresupGral::SolapaBeneficios,
         nullptr},
        {"Ctrl+PageUp round the first", Qt::CTRL | Qt::Key_PageUp, frmPresupGral::SolapaGarantia,
         &frmPresupGral::AcCLGPGAR},
        {"Ctrl+PageDown past the last", Qt::CTRL | Qt::Key_PageDown,
         frmPresupGral::SolapaBeneficios, nullptr},
        {"Ctrl+PageDown over a disabled tab", Qt::CTRL | Qt::Key_PageDown,
         frmPresupGral::SolapaSubCta, &frmPresupGral::adcYear},
        {"Ctrl+Shift+Tab as X sends it", Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab,
         frmPresupGral::SolapaBeneficios, nullptr},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        f->BCancel->setFocus();
        QTest::keyClick(QApplication::focusWidget(), c.tecla.key(), c.tecla.keyboardModifiers());
        QCoreApplication::processEvents();
        EXPECT_EQ(f->TPGral->currentIndex(), c.solapa);
        if (c.campo) {
            QWidget *foco = QApplication::focusWidget();
            EXPECT_TRUE((f->*c.campo)->isAncestorOf(foco))
                << "the focus is on the tab's first field, not "
                << (foco ? foco->objectName().toStdString() : "none");
        }
    }
    // The captions read as before, the letter underlined.
    EXPECT_EQ(f->TPGral->tabText(frmPresupGral::SolapaSubCta), u"&Subcuenta");
    EXPECT_EQ(f->TPGral->tabText(frmPresupGral::SolapaGarantia), u"&Garantía");
}

} // namespace
