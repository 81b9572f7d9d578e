/*
 * Exercises the fatal error window from its own buttons up to the complete end of the program. The
 * first test drives frmError directly, the second opens it through QtDialogs::errorWindow, and the
 * last reaches it through Catalogo::TrataErrorFatal. That last path runs in a fixed order: window,
 * log file, unloading of the windows, exit. Unloading relies on installWindowUnloader having been
 * called first, and ClosingWindow reports which windows received their close event.
 */
#include "frmError.h"
#include "CatalogoMensajes.h"
#include "ExitHook.h"
#include "QtDialogs.h"
#include "TestEnvironment.h"
#include "Twips.h"
#include "UtilFncLog.h"
#include "ZelError.h"
#include "WhenModal.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace {


// Writes its name to a list owned by the test when it gets a close event. The list must outlive
// the window, so the tests declare it first.
class ClosingWindow : public QWidget
{
public:
    QStringList *log;
    QString name;
    ClosingWindow(QStringList *l, QString n) : log(l), name(std::move(n)) {}

protected:
    void closeEvent(QCloseEvent *e) override
    {
        *log << name;
        QWidget::closeEvent(e);
    }
};

class frmErrorTest : public ZelTest
{
protected:
    void TearDown() override
    {
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        // The unloader is shared by the whole process; clearing it keeps one test's setting out of
        // the next.
        UtilFnc::setWindowUnloader(nullptr);
        ZelTest::TearDown();
    }
};

TEST_F(frmErrorTest, DetailsToggleByTheirButton)
{
    frmError window;
    window.fill(QStringLiteral("d"), QStringLiteral("detalle"), QStringLiteral("t"));
    window.show();
    auto *cmdDet = window.findChild<QPushButton *>(QStringLiteral("cmdDet"));
    auto *txtDetails = window.findChild<QPlainTextEdit *>(QStringLiteral("txtDetails"));
    ASSERT_TRUE(cmdDet && txtDetails);
    EXPECT_EQ(cmdDet->text(), u"&Detalles >>");
    EXPECT_FALSE(txtDetails->isVisible());
    // The form's heights are constants in twips, so they are converted before being compared with
    // the pixel height of the widget.
    EXPECT_EQ(window.height(), Twips::toPixels(frmError::ShortHeight));

    // One row per click, with the state expected after it. The third click repeats the first,
    // which shows that closing the details leaves them able to open again at the same height.
    const struct
    {
        const char *caption;
        bool details;
        int height;
    } clicks[] = {
        {"&Detalles <<", true, frmError::TallHeight},
        {"&Detalles >>", false, frmError::ShortHeight},
        {"&Detalles <<", true, frmError::TallHeight},
    };
    for (const auto &c : clicks) {
        cmdDet->click();
        EXPECT_EQ(cmdDet->text(), QString::fromUtf8(c.caption));
        EXPECT_EQ(txtDetails->isVisible(), c.details);
        EXPECT_EQ(window.height(), Twips::toPixels(c.height));
        // The uncovered box lies inside the window.
        if (c.details) {
            EXPECT_LE(txtDetails->geometry().bottom(), window.height());
        }
    }
}

TEST_F(frmErrorTest, TheProgramsErrorWindowIsModalOverItsParentAndClosesWithCerrar)
{
    QWidget parent;
    parent.show();
    // Set on purpose: the lambda then checks that the window has removed it, so the user does not
    // meet a wait cursor over the button to press.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool seen = false;
    const WhenModal modal([&](QWidget *w) {
        seen = true;
        EXPECT_EQ(w->objectName(), u"frmError");
        EXPECT_EQ(w->parentWidget(), &parent);
        EXPECT_EQ(w->windowTitle(), u"Error Fatal de Acceso a Datos");
        EXPECT_EQ(w->findChild<QLabel *>(QStringLiteral("lblDescrip"))->text(),
                  u"Se ha producido el siguiente error:\nD[S]");
        EXPECT_EQ(w->findChild<QLabel *>(QStringLiteral("Label1"))->text(),
                  u"La aplicación se cerrará.");
        EXPECT_EQ(w->findChild<QPlainTextEdit *>(QStringLiteral("txtDetails"))->toPlainText(),
                  u"línea 1\nlínea 2");
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        auto *cmdOk = w->findChild<QPushButton *>(QStringLiteral("cmdOk"));
        EXPECT_EQ(cmdOk->text(), u"&Cerrar");
        // Being the default button, it also answers to Enter.
        EXPECT_TRUE(cmdOk->isDefault());
        cmdOk->click();
    });
    QtDialogs dialogs;
    dialogs.errorWindow(&parent, {QStringLiteral("D[S]"), QStringLiteral("línea 1\nlínea 2"),
                                  QStringLiteral("Error Fatal de Acceso a Datos")});
    EXPECT_TRUE(seen);
    // The window must not stay modal after errorWindow returns, or the parent would remain
    // blocked.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(frmErrorTest, UnloadingClosesEveryWindowShownOrHidden)
{
    QStringList closed;
    ClosingWindow shown(&closed, QStringLiteral("shown"));
    // Never shown, yet it must get its close event like the visible one.
    ClosingWindow hidden(&closed, QStringLiteral("hidden"));
    shown.show();
    installWindowUnloader();
    UtilFnc::DescargaForms();
    // The order in which the windows are closed is no part of the contract, so the names are
    // sorted before the comparison.
    closed.sort();
    EXPECT_EQ(closed, (QStringList{QStringLiteral("hidden"), QStringLiteral("shown")}));
    EXPECT_FALSE(shown.isVisible());
}

// The whole road of a fatal failure in the program: the error window over the main window,
// closed by the user, the log, every window unloaded, the end.
TEST_F(frmErrorTest, FatalFailureEndToEnd)
{
    Dialogs::install(std::make_shared<QtDialogs>());
    installWindowUnloader();
    // Turns the end of the process into an ExitHook::Ended exception that carries the exit code,
    // so the test survives it. The earlier hook is kept and put back once the exception has been
    // caught.
    const auto previousExit = ExitHook::install(ExitHook::throwing());
    QStringList closed;
    ClosingWindow main(&closed, QStringLiteral("FMain"));
    main.show();

    // Starts as true so that the later EXPECT_FALSE fails if the window never came up and the
    // lambda never ran.
    bool logBeforeClose = true;
    const WhenModal modal([&](QWidget *w) {
        EXPECT_EQ(w->parentWidget(), &main);
        // Sampled while the window is still open. Together with the check after the catch, it
        // proves that the log is written after the user closes the window: absent here, present at
        // the end.
        logBeforeClose = QFile::exists(UtilFnc::LogFilePath());
        w->findChild<QPushButton *>(QStringLiteral("cmdOk"))->click();
    });
    int exitCode = 0;
    try {
        Catalogo::TrataErrorFatal(ZelError(91, QStringLiteral("Variable de objeto"),
                                           QStringLiteral("Zel - ZelInfo.GetZelTipo")),
                                  QStringLiteral("GetZelTipo"), &main, {QString()});
    } catch (const ExitHook::Ended &e) {
        exitCode = e.exitCode;
    }
    ExitHook::install(previousExit);
    // Starting from 0, the value 1 can only come from the caught exception, so this also proves
    // that the end was reached.
    EXPECT_EQ(exitCode, 1);
    EXPECT_FALSE(logBeforeClose);
    EXPECT_TRUE(QFile::exists(UtilFnc::LogFilePath()));
    EXPECT_TRUE(closed.contains(u"FMain"));
}

} // namespace
