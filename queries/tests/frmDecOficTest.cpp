#include "frmDecOfic.h"
#include "DbTest.h"
#include "Entrel.h"
#include "FMain.h"
#include "Globals.h"
#include "ScriptedDialogs.h"
#include "WhenModal.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <functional>

namespace {

// The picker of officialized declarations as a form opens it: InitForm, the user leaves with
// "&Salir" (or Escape), the opener reads gDeclaracion.
class FrmDecOficTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        db().setOperDate(QStringLiteral("15/03/2005"));
        Constantes::gDescDesp = QStringLiteral("DESPACHANTE DE PRUEBA");
        FMain::Carga().show();
    }

    void TearDown() override
    {
        frmDecOfic::Descarga();
        delete FMain::instance();
        DbTest::TearDown();
    }

    // Opens the picker and runs `act` on it; returns what the opener reads.
    static QString abre(const std::function<void(frmDecOfic &)> &act)
    {
        frmDecOfic &p = frmDecOfic::Carga();
        const WhenModal modal([&](QWidget *w) {
            EXPECT_EQ(w, &p);
            act(p);
            if (p.isVisible())
                p.cmdExit->click();
        });
        p.InitForm();
        return p.gDeclaracion;
    }

    static void filas(frmDecOfic &p, std::initializer_list<const char *> numeros)
    {
        for (const char *n : numeros)
            new QTreeWidgetItem(p.lstDec, QStringList{QString::fromLatin1(n)});
    }
};
ZEL_DB_TEST_SUITE(FrmDecOficTest);

TEST_P(FrmDecOficTest, OpensWithTheOperationDateAndNothingChosen)
{
    const QString elegida = abre([](frmDecOfic &p) {
        EXPECT_EQ(p.windowTitle(), QStringLiteral("Consulta de las declaraciones"));
        EXPECT_EQ(p.parentWidget(), FMain::instance());
        EXPECT_EQ(p.adcDde->text(), QStringLiteral("15/03/2005"));
        EXPECT_EQ(p.adcHta->text(), QStringLiteral("15/03/2005"));
        EXPECT_EQ(p.adcDde->typeUse(), Entrel::UseMandatory);
        EXPECT_EQ(p.adcHta->typeUse(), Entrel::UseMandatory);
        EXPECT_EQ(p.lblNombre->text(), QStringLiteral("DESPACHANTE DE PRUEBA"));
        EXPECT_TRUE(p.lblNumero->text().isEmpty());
        EXPECT_EQ(p.cmdExit->text(), QStringLiteral("&Salir"));
        EXPECT_EQ(p.lstDec->headerItem()->text(0), QStringLiteral("Declaración"));
    });
    EXPECT_TRUE(elegida.isEmpty()) << "an empty list gives no declaration";
}

TEST_P(FrmDecOficTest, TheOpenerGetsThePickedOrElseTheSelectedRow)
{
    const struct
    {
        const char *why;
        std::function<void(frmDecOfic &)> act;
        const char *esperada;
    } casos[] = {
        {"the selected row when none was picked",
         [](frmDecOfic &p) {
             filas(p, {"05001IC04000001K", "05001IC04000002L"});
             p.lstDec->setCurrentItem(p.lstDec->topLevelItem(1));
         },
         "05001IC04000002L"},
        {"Enter picks a row; a later selection does not change the pick",
         [](frmDecOfic &p) {
             filas(p, {"05001IC04000001K", "05001IC04000002L"});
             QTreeWidget *lista = p.lstDec;
             lista->setEnabled(true);
             lista->setFocus();
             lista->setCurrentItem(lista->topLevelItem(0));
             QTest::keyClick(lista, Qt::Key_Return);
             EXPECT_TRUE(p.isVisible()) << "picking does not leave the form";
             lista->setCurrentItem(lista->topLevelItem(1));
         },
         "05001IC04000001K"},
        {"Escape leaves as Salir does",
         [](frmDecOfic &p) {
             filas(p, {"05001IC04000003M"});
             p.lstDec->setCurrentItem(p.lstDec->topLevelItem(0));
             QTest::keyClick(&p, Qt::Key_Escape);
         },
         "05001IC04000003M"},
    };
    for (const auto &c : casos) {
        EXPECT_EQ(abre(c.act), QString::fromLatin1(c.esperada)) << c.why;
        frmDecOfic::Descarga();
    }
}

TEST_P(FrmDecOficTest, EachOpeningStartsAfreshButKeepsAFixedEndDate)
{
    frmDecOfic &p = frmDecOfic::Carga();
    p.adcHta->setTypeUse(Entrel::UseShown);
    abre([](frmDecOfic &f) {
        EXPECT_EQ(f.adcHta->typeUse(), Entrel::UseShown) << "the opener fixed the end date";
        filas(f, {"05001IC04000001K"});
        f.lstDec->setCurrentItem(f.lstDec->topLevelItem(0));
        f.adcDde->setText(QStringLiteral("01/01/2005"));
    });
    ASSERT_EQ(p.gDeclaracion, QStringLiteral("05001IC04000001K"));
    abre([](frmDecOfic &f) {
        EXPECT_TRUE(f.gDeclaracion.isEmpty());
        EXPECT_EQ(f.adcDde->text(), QStringLiteral("15/03/2005"));
        EXPECT_FALSE(f.lstDec->isEnabled());
    });
}

} // namespace
