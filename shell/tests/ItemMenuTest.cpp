#include "DbTest.h"
#include "Entrel.h"
#include "FItem.h"
#include "FMain.h"
#include "Globals.h"
#include "MainMenu.h"
#include "MenuTestSupport.h"
#include "ShellTest.h"
#include "WhenModal.h"
#include "ZelInfo.h"
#include "frmConPosAra.h"
#include "frmConTerOrg.h"
#include "frmDecOfic.h"
#include "Telecarga.h"

#include <QAction>
#include <QDate>
#include <QFile>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <optional>

namespace {

using MenuStates::Estado;

const QString DeclaracionConItems = QStringLiteral("05001IC04000001K");

// The main window signed in, with an open declaration holding two stored items.
class ItemMenuTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_scope.emplace();
        FMain &w = FMain::Carga();
        Constantes::gSi = QStringLiteral("S");
        Constantes::gNo = QStringLiteral("N");
        Constantes::gValido = QStringLiteral("V");
        Constantes::gInvalido = QStringLiteral("X");
        Constantes::gAduana = QStringLiteral("001");
        db().Execute(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT, LPTRNAT) VALUES "
                                    "('STADDT', 2, 'X', 'No validado')"));
        db().Execute(QStringLiteral("INSERT INTO STA (ISTA, DSTAEFF, DSTAFIN) VALUES "
                                    "('IC04', ?, ?)"),
                     {Value(QDate(2000, 1, 1)), Value(QDate(3999, 1, 1))});
        db().Execute(QStringLiteral("INSERT INTO DDT (IDDT, IDDTEXT, CDDTZELID) VALUES (?, ?, ?)"),
                     {DeclaracionConItems, DeclaracionConItems, ZelInfo::GetZelId()});
        for (const auto &[nart, nartext] : {std::pair{"0001", "0001"}, std::pair{"0002", "0002"}})
            db().Execute(QStringLiteral("INSERT INTO ART (IDDT, NART, NARTEXT, CARTETA, "
                                        "CARTSTUDEV) VALUES (?, ?, ?, 'X', 'X')"),
                         {DeclaracionConItems, QString::fromLatin1(nart), QString::fromLatin1(nartext)});
        Constantes::gIddtActual = DeclaracionConItems;
        Constantes::gIstaActual = QStringLiteral("IC04");
        Constantes::gPacOri = QStringLiteral("S");
        entraEstado(Estado::Declaracion);
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }

    void TearDown() override
    {
        delete FItem::Cargada();
        delete FMain::instance();
        m_scope.reset();
        DbTest::TearDown();
    }

    std::optional<ShellScope> m_scope;
};
ZEL_DB_TEST_SUITE(ItemMenuTest);

// F7, F8 and F9 open the item form over the main window in its three modes; Escape closes
// it, and the next key opens a fresh one.
TEST_P(ItemMenuTest, KeysOpenTheItemFormInItsThreeModes)
{
    FMain &w = FMain::Carga();
    const struct
    {
        Qt::Key tecla;
        const char *caption;
        const char *nartext;
        int use;
    } cases[] = {
        {Qt::Key_F7, "Item - Ingresar", "0003", Entrel::UseShown},
        {Qt::Key_F8, "Item - Modificar", "", Entrel::UseMandatory},
        {Qt::Key_F9, "Item - Suprimir", "", Entrel::UseMandatory},
    };
    for (const auto &c : cases) {
        // The main window takes the keys again once the form has gone.
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        bool visto = false;
        const WhenModal modal([&](QWidget *modal) {
            auto *form = qobject_cast<FItem *>(modal);
            ASSERT_TRUE(form) << c.caption;
            visto = true;
            EXPECT_EQ(form->windowTitle(), QLatin1String(c.caption));
            EXPECT_EQ(form->parentWidget(), &w);
            EXPECT_EQ(form->AcNartext->text(), QLatin1String(c.nartext)) << c.caption;
            EXPECT_EQ(form->AcNartext->typeUse(), c.use) << c.caption;
            QTest::keyClick(form, Qt::Key_Escape);
        });
        QTest::keyClick(&w, c.tecla);
        EXPECT_TRUE(visto) << c.caption;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(FItem::Cargada(), nullptr) << c.caption;
    }
    EXPECT_TRUE(m_dialogs->shown().isEmpty());
}

// Without an open declaration the item commands stay off.
TEST_P(ItemMenuTest, WithoutADeclarationTheKeysDoNothing)
{
    FMain &w = FMain::Carga();
    entraEstado(Estado::Conexion);
    for (const char *nombre : {"MnuIngItem", "MnuModItem", "MnuSupItem"})
        EXPECT_FALSE(MainMenu::Accion(*w.menuBar(), QString::fromLatin1(nombre))->isEnabled())
            << nombre;
    QTest::keyClick(&w, Qt::Key_F7);
    EXPECT_EQ(FItem::Cargada(), nullptr);
}

// "&Nomenclador" opens the nomenclature query over the main window, with the operation date
// open to change; leaving it at once leaves no work file behind.
TEST_P(ItemMenuTest, NomenclatureQueryFromTheMenu)
{
    FMain &w = FMain::Carga();
    Telecarga::gPathTemp = tempPath(QStringLiteral("work/"));
    QAction *accion = MainMenu::Accion(*w.menuBar(), QStringLiteral("MnuNomenclador"));
    ASSERT_TRUE(accion->isEnabled());
    const WhenModal consulta([&](QWidget *modal) {
        auto *q = qobject_cast<frmConPosAra *>(modal);
        ASSERT_TRUE(q);
        EXPECT_EQ(q->parentWidget(), &w);
        EXPECT_EQ(q->adcFecha->typeUse(), Entrel::UseMandatory);
        EXPECT_EQ(q->adcFecha->text(), db().OperDate());
        QTest::mouseClick(q->cmdCancel, Qt::LeftButton);
    });
    accion->trigger();
    EXPECT_FALSE(QFile::exists(tempPath(QStringLiteral("work/CPOSAR.TMP"))));
}

// The handler of "Intervención previa" (an entry no menu state enables) opens the prior
// interventions query over the main window, empty and open to any declaration.
TEST_P(ItemMenuTest, PriorInterventionsQueryFromItsHandler)
{
    FMain &w = FMain::Carga();
    QAction *accion = MainMenu::Accion(*w.menuBar(), QStringLiteral("mnuIntPrev"));
    EXPECT_FALSE(accion->isEnabled());
    bool visto = false;
    {
        const WhenModal consulta([&](QWidget *modal) {
            auto *q = qobject_cast<frmConTerOrg *>(modal);
            ASSERT_TRUE(q);
            visto = true;
            EXPECT_EQ(q->parentWidget(), &w);
            EXPECT_NE(q->AcIddtext->typeUse(), Entrel::UseShown);
            EXPECT_TRUE(q->AcIddtext->text().isEmpty());
            EXPECT_TRUE(q->BOk->isEnabled());
            QTest::keyClick(q, Qt::Key_Escape);
        });
        w.mnuIntPrev_Click();
    }
    EXPECT_TRUE(visto);
}

// "&Declaraciones Oficializadas" opens the officialized declarations query over the main
// window with both dates open to change; leaving it at once chooses nothing, leaves no work
// file and unloads the form.
TEST_P(ItemMenuTest, OfficializedDeclarationsQueryFromTheMenu)
{
    FMain &w = FMain::Carga();
    Telecarga::gPathTemp = tempPath(QStringLiteral("work/"));
    QAction *accion = MainMenu::Accion(*w.menuBar(), QStringLiteral("MnuDecOfic"));
    ASSERT_TRUE(accion->isEnabled());
    bool visto = false;
    {
        const WhenModal consulta([&](QWidget *modal) {
            auto *q = qobject_cast<frmDecOfic *>(modal);
            ASSERT_TRUE(q);
            visto = true;
            EXPECT_EQ(q->parentWidget(), &w);
            EXPECT_EQ(q->adcDde->text(), db().OperDate());
            EXPECT_EQ(q->adcHta->typeUse(), Entrel::UseMandatory);
            QTest::keyClick(q, Qt::Key_S, Qt::AltModifier);
        });
        accion->trigger();
    }
    EXPECT_TRUE(visto);
    EXPECT_EQ(frmDecOfic::instance(), nullptr);
    EXPECT_FALSE(QFile::exists(tempPath(QStringLiteral("work/CDDT.TMP"))));
}

} // namespace
