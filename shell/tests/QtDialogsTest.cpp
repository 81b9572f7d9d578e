#include "QtDialogs.h"
#include "WhenModal.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// At start-up nothing of the program has the focus yet, and a refused second copy has no
// window at all: a box of theirs must not open under the window in front.
TEST(QtDialogsTest, ABoxOfNoWindowWhileNoneHasTheFocusComesOnTopWithIt)
{
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    bool seen = false;
    whenModal([&](QWidget *w) {
        seen = true;
        EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        EXPECT_EQ(w->windowTitle(), u"ZUR");
        qobject_cast<QMessageBox *>(w)->button(QMessageBox::Ok)->click();
    });
    const Dialogs::Answer answer = QtDialogs().message(
        nullptr, {QStringLiteral("Hay una instancia de la aplicación activa"),
                  QStringLiteral("ZUR"), Dialogs::Icon::Critical});
    EXPECT_TRUE(seen);
    EXPECT_EQ(answer, Dialogs::Answer::Ok);
}

// Once a window of the program has the focus, a box stays an ordinary one.
TEST(QtDialogsTest, ABoxWhileTheProgramHasTheFocusStaysOrdinary)
{
    QWidget main;
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    bool seen = false;
    whenModal([&](QWidget *w) {
        seen = true;
        EXPECT_FALSE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        qobject_cast<QMessageBox *>(w)->button(QMessageBox::Ok)->click();
    });
    QtDialogs().message(nullptr, {QStringLiteral("texto"), QStringLiteral("ZUR")});
    EXPECT_TRUE(seen);
}

} // namespace
