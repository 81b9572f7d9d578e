#include "TamanoNativo.h"

#include "TestEnvironment.h"

#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

// A dialog as the program builds them: laid out, never sized by hand, wider than Qt's least.
struct DialogoDePrueba
{
    explicit DialogoDePrueba(QWidget *dueno) : dialogo(dueno)
    {
        auto *todo = new QVBoxLayout(&dialogo);
        auto *campo = new QLineEdit(&dialogo);
        campo->setMinimumSize(420, 260);
        todo->addWidget(campo);
    }
    QDialog dialogo;
};

// The size its native window has as the dialog places itself over its owner, the first time
// it moves while it shows.
class AlColocarse : public QObject
{
public:
    explicit AlColocarse(QDialog *dialogo) : m_dialogo(dialogo)
    {
        dialogo->installEventFilter(this);
    }

    std::optional<QSize> nativa;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_dialogo && event->type() == QEvent::Move && m_dialogo->isVisible() &&
            !nativa && m_dialogo->windowHandle())
            nativa = m_dialogo->windowHandle()->size();
        return false;
    }

private:
    QDialog *m_dialogo;
};

struct DialogoNativo
{
    const char *nombre;
    bool conDueno;
    // What happens to the dialog before the showing checked.
    std::function<void(QDialog &)> antes;
};

void PrintTo(const DialogoNativo &caso, std::ostream *os)
{
    *os << caso.nombre;
}

class TamanoNativoTest : public ZelTest, public ::testing::WithParamInterface<DialogoNativo>
{};

// However its native window was made, the dialog places itself at the size it shows at: the
// window system hears of no other size.
TEST_P(TamanoNativoTest, ADialogIsPlacedAtTheSizeItShowsAt)
{
    instalaTamanoNativo();
    instalaTamanoNativo(); // a second call adds nothing
    QMainWindow dueno;
    dueno.resize(1200, 800);
    dueno.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dueno));
    DialogoDePrueba d(GetParam().conDueno ? &dueno : nullptr);
    GetParam().antes(d.dialogo);

    AlColocarse alColocarse(&d.dialogo);
    d.dialogo.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d.dialogo));
    ASSERT_TRUE(alColocarse.nativa) << "the dialog never placed itself";
    EXPECT_EQ(*alColocarse.nativa, d.dialogo.size())
        << "placed while its native window was " << alColocarse.nativa->width() << "x"
        << alColocarse.nativa->height() << ", the dialog " << d.dialogo.width() << "x"
        << d.dialogo.height();
    EXPECT_GE(d.dialogo.width(), 420);
    EXPECT_EQ(d.dialogo.windowHandle()->size(), d.dialogo.size());
}

INSTANTIATE_TEST_SUITE_P(
    Dialogos, TamanoNativoTest,
    ::testing::Values(
        // Its native window is made at Qt's least for a window with an owner (100x30).
        DialogoNativo{"NeverSizedWithAnOwner", true, [](QDialog &) {}},
        // Without an owner, at Qt's default (640x480), larger than it needs.
        DialogoNativo{"NeverSizedWithoutAnOwner", false, [](QDialog &) {}},
        // Shown before, its native window kept the size it had then.
        DialogoNativo{"ResizedWhileHidden", true,
             [](QDialog &d) {
                 d.show();
                 ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
                 d.hide();
                 d.resize(d.size() + QSize(150, 90));
             }}),
    [](const ::testing::TestParamInfo<DialogoNativo> &info) {
        return std::string(info.param.nombre);
    });

} // namespace
