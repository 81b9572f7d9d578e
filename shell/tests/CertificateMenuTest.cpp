#include "DbTest.h"
#include "Entrel.h"
#include "FConCtc.h"
#include "FMain.h"
#include "MainMenu.h"
#include "ShellTest.h"
#include "WhenModal.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QTest>
#include <QTreeWidget>

#include <optional>

namespace {

class CertificateMenuTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_scope.emplace();
        FMain &w = FMain::Carga();
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }

    void TearDown() override
    {
        delete FMain::instance();
        m_scope.reset();
        DbTest::TearDown();
    }

    std::optional<ShellScope> m_scope;
};
ZEL_DB_TEST_SUITE(CertificateMenuTest);

// "&Consulta Certificado de tipificacion" opens the certificate query empty over the main
// window; Esc leaves it. The menu stays hidden and disabled in every state, so the test
// enables the entry itself.
TEST_P(CertificateMenuTest, QueryFromTheMenu)
{
    FMain &w = FMain::Carga();
    QAction *accion = MainMenu::Accion(*w.menuBar(), QStringLiteral("MnuConCtc"));
    ASSERT_TRUE(accion);
    EXPECT_FALSE(accion->isEnabled());
    accion->setEnabled(true);
    bool vista = false;
    {
        const WhenModal consulta([&](QWidget *modal) {
            auto *q = qobject_cast<FConCtc *>(modal);
            ASSERT_TRUE(q);
            vista = true;
            EXPECT_EQ(q->parentWidget(), &w);
            for (Entrel *campo : {q->AcIctc, q->AcCuit, q->AcEstado})
                EXPECT_TRUE(campo->text().isEmpty()) << campo->objectName().toStdString();
            EXPECT_TRUE(q->LaDescCuit->text().isEmpty());
            EXPECT_EQ(q->LVIns->topLevelItemCount(), 0);
            QTest::keyClick(q, Qt::Key_Escape);
        });
        accion->trigger();
    }
    EXPECT_TRUE(vista);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
