#include "frmSubCuenta.h"

#include "Entrel.h"
#include "GarantiasFixture.h"
#include "Globals.h"
#include "TecleaCampo.h"
#include "TextosCortados.h"
#include "WhenModal.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

// velna-sim's deposits of importer 30701234568 (sim/data/depositos.txt), as the list shows
// them; means 02 has no MPA row here, so its abbreviation is empty.
const QString D45 = QStringLiteral(
    "14/02/2024|24|DOL|Depósito bancario|000012345|20.000,00|15.230,75|01");
const QString D46 = QStringLiteral(
    "02/03/2024|24|PES|Depósito bancario|000012346|2.500.000,00|980.000,00|01");
const QString D47 = QStringLiteral("05/03/2024|24|PES||000012347|100,00|0,50|02");
const QString D49 = QStringLiteral("20/03/2024|24|DOL||000012349|800,00|0,00|02");

const QString TituloError = QStringLiteral("Sistema Informático VELNA - Error|");

class frmSubCuentaTest : public GarantiasFixture
{
protected:
    void SetUp() override
    {
        GarantiasFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_form = std::make_unique<frmSubCuenta>();
    }
    void TearDown() override
    {
        m_form.reset();
        GarantiasFixture::TearDown();
    }

    // Opened as the main window's menu does (the importer typed, the office free) or as the
    // budgets do (importer and office fixed); `act` runs while it is shown, then "&Salir".
    void abre(const std::function<void()> &act, bool desdeMenu = true,
              const QString &tipo = QString())
    {
        WhenModal w([&](QWidget *) {
            act();
            if (m_form->isVisible())
                QTest::keyClick(m_form.get(), Qt::Key_Escape);
        });
        m_form->InitForm(desdeMenu ? QStringLiteral("MENU") : QStringLiteral("OTRO"), tipo,
                         nullptr, desdeMenu);
    }

    void consulta()
    {
        m_form->cmdCons->setFocus();
        QTest::keyClick(m_form->cmdCons, Qt::Key_Space);
    }

    void importadorYFechas()
    {
        tecleaCampo(m_form->adcImport, QStringLiteral("30701234568"));
        tecleaCampo(m_form->adcDde, QStringLiteral("01/01/2024"));
    }

    QString celda0()
    {
        const SimServer::Grid pedido = m_sim.server().lastRequest(QStringLiteral("sd_ccm"));
        return pedido.isEmpty() ? QString() : pedido[0].value(0);
    }

    std::unique_ptr<frmSubCuenta> m_form;
};
ZEL_DB_TEST_SUITE(frmSubCuentaTest);

// From the menu: the importer is typed and found in the register, the query names office,
// type, importer, declarant, the two dates and the balance flag; without a type the total is
// not summed, with one it is the sum of the listed balances.
TEST_P(frmSubCuentaTest, MenuQueryListsTheImportersDeposits)
{
    abre([&] {
        EXPECT_EQ(m_form->lblCuitDesp->text(), u"20314567898");
        EXPECT_EQ(m_form->lblDescDesp->text(), u"Despachante de Prueba");
        EXPECT_EQ(m_form->AdcAduReg->typeUse(), Entrel::UseOptional);
        importadorYFechas();
        EXPECT_EQ(m_form->lblNomImp->text(), u"Importadora Ficticia del Sur S.A.");
        consulta();
        EXPECT_TRUE(cajas().isEmpty());
        EXPECT_EQ(m_sim.server().lastRequest(QStringLiteral("sd_ccm")),
                  (SimServer::Grid{{"", "", "30701234568", "20314567898", "01/01/2024",
                                    "15/03/2026", ""}}));
        EXPECT_EQ(filas(m_form->lstResp), (QStringList{D45, D46, D47, D49}));
        EXPECT_EQ(m_form->lblTotal->text(), QString(22, u'*'));
        EXPECT_TRUE(m_form->lstResp->isEnabled());

        const struct
        {
            const char *tipo, *saldo, *total;
            QStringList filas;
        } casos[] = {
            {"PES", "", "980.000,50", {D46, D47}},
            {"DOL", "", "15.230,75", {D45, D49}},
            {"DOL", "S", "15.230,75", {D45}},
            {"", "S", "**********************", {D45, D46, D47}},
        };
        for (const auto &c : casos) {
            SCOPED_TRACE(std::string(c.tipo) + "/" + c.saldo);
            tecleaCampo(m_form->adcTipCta, QString::fromLatin1(c.tipo));
            tecleaCampo(m_form->adcSalPen, QString::fromLatin1(c.saldo));
            EXPECT_EQ(m_form->lstResp->topLevelItemCount(), 0) << "a changed filter clears";
            consulta();
            EXPECT_EQ(filas(m_form->lstResp), c.filas);
            EXPECT_EQ(m_form->lblTotal->text(), QString::fromLatin1(c.total));
        }
    });
}

// From a budget the office is the central one and the importer the budget's; Enter on a row,
// or a double click, shows the deposit and chooses it; leaving with the row still selected
// returns it, leaving without a selected row returns nothing.
TEST_P(frmSubCuentaTest, EnterOrDoubleClickChoosesTheDepositForTheBudget)
{
    m_form->gpCuitImp = QStringLiteral("30701234568");
    m_form->gpDescImp = QStringLiteral("Importadora Ficticia del Sur S.A.");
    abre(
        [&] {
            EXPECT_EQ(m_form->AdcAduReg->text(), u"000");
            EXPECT_EQ(m_form->AdcAduReg->typeUse(), Entrel::UseShown);
            EXPECT_EQ(m_form->adcImport->typeUse(), Entrel::UseShown);
            EXPECT_EQ(m_form->lblNomImp->text(), u"Importadora Ficticia del Sur S.A.");
            tecleaCampo(m_form->adcDde, QStringLiteral("01/01/2024"));
            consulta();
            EXPECT_EQ(celda0(), u"000");
            ASSERT_EQ(filas(m_form->lstResp), (QStringList{D45, D46, D47, D49}));
            // At the window's own size every date, amount and header shows whole.
            const QStringList cortados = TextosCortados::de(m_form.get());
            EXPECT_TRUE(cortados.isEmpty()) << cortados.join(u'\n').toStdString();
            enterEnFila(m_form->lstResp, 1);
            EXPECT_TRUE(m_form->isVisible()) << "Enter is the row's, not the window's";
            const auto vistas = m_dialogs->messages();
            ASSERT_EQ(vistas.size(), 1);
            EXPECT_EQ(vistas[0].title, u"Subcuenta seleccionada");
            EXPECT_EQ(vistas[0].text, QStringLiteral("Año: 24\r\nSub Cta.: Moneda local\r\n"
                                                     "Medio Dep.: Depósito bancario\r\n"
                                                     "Nº Dep.: 000012346\r\n"
                                                     "Saldo pend. afect.: 980.000,00"));
            m_dialogs->clear();
        },
        false);
    EXPECT_EQ(m_form->gpYear, u"24");
    EXPECT_EQ(m_form->gpSubCta, u"PES");
    EXPECT_EQ(m_form->gpMedioDep, u"01");
    EXPECT_EQ(m_form->gpNroDep, u"000012346");
    EXPECT_EQ(m_form->gpSaldo, Decimal(980000));

    // A second opening: the choice made and then the row unselected returns nothing.
    m_form = std::make_unique<frmSubCuenta>();
    m_form->gpCuitImp = QStringLiteral("30701234568");
    abre(
        [&] {
            tecleaCampo(m_form->adcDde, QStringLiteral("01/01/2024"));
            consulta();
            dobleClic(m_form->lstResp, 0);
            EXPECT_EQ(m_form->gpNroDep, u"000012345");
            m_form->lstResp->clearSelection();
        },
        false);
    EXPECT_TRUE(m_form->gpYear.isEmpty());
    EXPECT_TRUE(m_form->gpSubCta.isEmpty());
    EXPECT_TRUE(m_form->gpMedioDep.isEmpty());
    EXPECT_TRUE(m_form->gpNroDep.isEmpty());
    EXPECT_EQ(m_form->gpSaldo, Decimal(0));
}

// "&Consultar" without an importer names message 5202 in text and title before any field
// is validated; a range without deposits answers the status row alone: 5200, list disabled.
TEST_P(frmSubCuentaTest, QueryRefusedWithoutImporterAndEmptyReply)
{
    abre([&] {
        consulta();
        EXPECT_EQ(cajas(), QStringList{mensaje(5202) + u'|' + mensaje(5202)});
        EXPECT_TRUE(m_sim.server().lastRequest(QStringLiteral("sd_ccm")).isEmpty());

        tecleaCampo(m_form->adcImport, QStringLiteral("30701234568"));
        consulta();
        EXPECT_EQ(cajas(), QStringList{TituloError + mensaje(5200)});
        EXPECT_FALSE(m_form->lstResp->isEnabled());
        EXPECT_EQ(m_form->lstResp->topLevelItemCount(), 0);
    });
}

// Each date is refused as it is typed: after the operation date (5206, 5207), or out of
// order with the other (5204 on the from-date, 5205 on the to-date).
TEST_P(frmSubCuentaTest, DatesAreCheckedAgainstEachOtherAndTheOperationDate)
{
    abre([&] {
        const struct
        {
            Entrel *campo;
            const char *fecha;
            int mensaje;
        } casos[] = {
            {m_form->adcDde, "16/03/2026", 5206},
            {m_form->adcHta, "16/03/2026", 5207},
            {m_form->adcHta, "01/01/2024", 5205},
            {m_form->adcDde, "01/01/2024", 0},
            {m_form->adcHta, "31/01/2024", 0},
            {m_form->adcDde, "01/02/2024", 5204},
        };
        for (const auto &c : casos) {
            SCOPED_TRACE(std::string(c.campo->objectName().toStdString()) + " " + c.fecha);
            tecleaCampo(c.campo, QString::fromLatin1(c.fecha));
            EXPECT_EQ(cajas(), c.mensaje ? QStringList{TituloError + mensaje(c.mensaje)}
                                         : QStringList());
            EXPECT_EQ(c.campo->isTextOk(), c.mensaje == 0);
        }
    });
}

// An importer the register lacks is refused with message 422 in text and title; a sub-account
// type that is no TIPCMA code with 2020; an office other than the central or the signed-in
// one with 2020 too.
TEST_P(frmSubCuentaTest, CodesAndImporterAreChecked)
{
    abre([&] {
        tecleaCampo(m_form->adcImport, QStringLiteral("30755555556"));
        EXPECT_TRUE(cajas().isEmpty());
        EXPECT_EQ(m_form->lblNomImp->text(), u"Importadora Reciente S.A.");
        tecleaCampo(m_form->adcImport, QStringLiteral("30766666661"));
        EXPECT_TRUE(cajas().isEmpty());
        tecleaCampo(m_form->adcImport, QStringLiteral("33693450239"));
        EXPECT_EQ(cajas(), QStringList{mensaje(422) + u'|' + mensaje(422)});
        EXPECT_FALSE(m_form->adcImport->isTextOk());

        tecleaCampo(m_form->AdcAduReg, QStringLiteral("001"));
        EXPECT_TRUE(cajas().isEmpty()) << "the signed-in office";
        tecleaCampo(m_form->AdcAduReg, QStringLiteral("000"));
        EXPECT_TRUE(cajas().isEmpty()) << "the central office";
        tecleaCampo(m_form->adcTipCta, QStringLiteral("XXX"));
        EXPECT_FALSE(m_form->adcTipCta->isTextOk());
        EXPECT_FALSE(cajas().isEmpty());
    });
}

// Sorting: the crediting date's header does nothing, any other sorts and reverses.
TEST_P(frmSubCuentaTest, HeaderClicksSortButTheFirstColumn)
{
    abre([&] {
        importadorYFechas();
        consulta();
        QHeaderView *cabecera = m_form->lstResp->header();
        const auto clic = [&](int columna) {
            // Apart enough not to make a double click.
            QTest::qWait(QApplication::doubleClickInterval() + 50);
            QTest::mouseClick(cabecera->viewport(), Qt::LeftButton, {},
                              QPoint(cabecera->sectionViewportPosition(columna) + 5,
                                     cabecera->height() / 2));
        };
        clic(0);
        EXPECT_EQ(filas(m_form->lstResp), (QStringList{D45, D46, D47, D49}));
        clic(4);
        EXPECT_EQ(filas(m_form->lstResp), (QStringList{D49, D47, D46, D45}));
        clic(4);
        EXPECT_EQ(filas(m_form->lstResp), (QStringList{D45, D46, D47, D49}));
        clic(2);
        EXPECT_EQ(filas(m_form->lstResp), (QStringList{D46, D47, D45, D49}))
            << "one order for the list: the next column sorts the other way";
        clic(0);
        EXPECT_EQ(filas(m_form->lstResp), (QStringList{D46, D47, D45, D49}))
            << "a sorted list stays as it was too";
    });
}

} // namespace
