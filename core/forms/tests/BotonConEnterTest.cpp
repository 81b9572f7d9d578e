/*
 * Checks which button Enter presses once instalaBotonConEnter has run. Each case builds a Ventana,
 * puts the focus on one of its widgets, sends one key there and compares the texts of the buttons
 * clicked. The focused button must win over the window's default, while a field leaves Enter to
 * the default, if there is one.
 */
#include "BotonConEnter.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A window as the program builds them: a field and three buttons that are not auto-default, the
// first of them the window's default when the case says so.
struct Ventana
{
    // Declared before the widgets because members are built in this order and each takes it as
    // parent.
    QDialog dialogo;
    QLineEdit *campo = new QLineEdit(&dialogo);
    QPushButton *aceptar = new QPushButton(QStringLiteral("&Aceptar"), &dialogo);
    QPushButton *otro = new QPushButton(QStringLiteral("&Otro"), &dialogo);
    QPushButton *cancelar = new QPushButton(QStringLiteral("&Cancelar"), &dialogo);
    QStringList pulsados;

    explicit Ventana(bool conDefault)
    {
        auto *todo = new QVBoxLayout(&dialogo);
        todo->addWidget(campo);
        for (QPushButton *b : {aceptar, otro, cancelar}) {
            todo->addWidget(b);
            // Qt itself clicks a focused auto-default button on Enter, which would hide whether
            // the installed handling works.
            b->setAutoDefault(false);
            QObject::connect(b, &QPushButton::clicked, &dialogo,
                             [this, b] { pulsados << b->text(); });
        }
        // With false the window has no default at all: QDialog picks one as it shows only among
        // auto-default buttons.
        aceptar->setDefault(conDefault);
        dialogo.show();
        dialogo.activateWindow();
    }
};

struct Caso
{
    const char *nombre;
    bool conDefault;
    int foco; // 0 the field, 1 Aceptar, 2 Otro, 3 Cancelar
    Qt::Key tecla;
    Qt::KeyboardModifiers modificadores;
    QStringList pulsados;
};

class BotonConEnterTest : public ::testing::TestWithParam<Caso>
{
};

TEST_P(BotonConEnterTest, EnterPressesTheButtonThatHasTheFocus)
{
    instalaBotonConEnter();
    instalaBotonConEnter(); // a second call adds no second press
    const Caso &c = GetParam();
    Ventana v(c.conDefault);
    // Same order as the numbers of Caso::foco.
    QWidget *const foco[] = {v.campo, v.aceptar, v.otro, v.cancelar};
    foco[c.foco]->setFocus();
    QTest::keyClick(foco[c.foco], c.tecla, c.modificadores);
    // The whole list is compared, so a button pressed twice fails too.
    EXPECT_EQ(v.pulsados, c.pulsados);
}

const QStringList nada;
// The case name becomes part of the test name, so it must be unique and hold no blanks or
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Casos, BotonConEnterTest,
    ::testing::Values(
        Caso{"CancelarBesideADefault", true, 3, Qt::Key_Return, Qt::NoModifier, {"&Cancelar"}},
        Caso{"KeypadEnterOnOtro", true, 2, Qt::Key_Enter, Qt::KeypadModifier, {"&Otro"}},
        Caso{"OtroWithoutDefault", false, 2, Qt::Key_Return, Qt::NoModifier, {"&Otro"}},
        Caso{"TheDefaultItself", true, 1, Qt::Key_Return, Qt::NoModifier, {"&Aceptar"}},
        Caso{"FieldPressesTheDefault", true, 0, Qt::Key_Return, Qt::NoModifier, {"&Aceptar"}},
        Caso{"FieldWithoutDefaultPressesNone", false, 0, Qt::Key_Return, Qt::NoModifier, nada},
        Caso{"ControlEnterIsNotEnter", false, 3, Qt::Key_Return, Qt::ControlModifier, nada}),
    [](const ::testing::TestParamInfo<Caso> &i) { return std::string(i.param.nombre); });

} // namespace
