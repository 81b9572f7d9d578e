#include "FocoDeVentanas.h"

#include "AnilloVisible.h"
#include "Entrel.h"
#include "ModalWatch.h"
#include "SolapasTeclado.h"

#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QFocusFrame>
#include <QImage>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// What the window does as it opens settles first (the focus is given after it), as it does
// before the broker's first key.
void asentado()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// A field, an empty list and a button, reached with Tab: the ring stands around the list and
// the button while each holds the focus, drawn in the window's text colour on the pixels just
// outside it, and is gone on the field.
TEST(FocoDeVentanasTest, TheFocusedListOrButtonIsRingedAndTheFieldIsNot)
{
    QDialog ventana;
    auto *campo = new QLineEdit(&ventana);
    auto *lista = new QTreeWidget(&ventana);
    auto *boton = new QPushButton(QStringLiteral("Insertar"), &ventana);
    auto *todo = new QVBoxLayout(&ventana);
    for (QWidget *w : {static_cast<QWidget *>(campo), static_cast<QWidget *>(lista),
                       static_cast<QWidget *>(boton)})
        todo->addWidget(w);
    ventana.show();
    ASSERT_TRUE(ModalSafety::activate(&ventana));
    asentado();
    ASSERT_EQ(QApplication::focusWidget(), campo);

    const struct
    {
        QWidget *enfocado;
        bool marcado;
    } pasos[] = {{lista, true}, {boton, true}, {campo, false}};
    for (const auto &p : pasos) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        asentado();
        ASSERT_EQ(QApplication::focusWidget(), p.enfocado) << p.enfocado->metaObject()->className();
        QFocusFrame *marco = marcoDeFoco(&ventana);
        ASSERT_TRUE(marco);
        EXPECT_EQ(marco->isVisible(), p.marcado) << p.enfocado->metaObject()->className();
        if (!p.marcado)
            continue;
        EXPECT_EQ(marco->widget(), p.enfocado);
        const QImage imagen = ventana.grab().toImage();
        const QRect r = p.enfocado->geometry();
        const QColor texto = ventana.palette().color(QPalette::WindowText);
        for (const QPoint fuera :
             {QPoint(r.center().x(), r.top() - 1), QPoint(r.left() - 1, r.center().y()),
              QPoint(r.right() + 1, r.center().y())})
            EXPECT_EQ(QColor(imagen.pixel(fuera * imagen.devicePixelRatio())), texto)
                << p.enfocado->metaObject()->className() << " at " << fuera.x() << "," << fuera.y();
    }
}

// Qt's own boxes place their focus and mark their default button themselves: no ring is
// drawn into their tight button rows, where it would show on one side only.
TEST(FocoDeVentanasTest, QtsOwnBoxesKeepTheirWays)
{
    QProgressDialog caja(QStringLiteral("Copiando"), QStringLiteral("Cancelar"), 0, 0);
    caja.show();
    ASSERT_TRUE(ModalSafety::activate(&caja));
    asentado();
    ASSERT_TRUE(qobject_cast<QPushButton *>(QApplication::focusWidget()));
    EXPECT_EQ(marcoDeFoco(&caja), nullptr);
}

// Runs `haz` each time the window becomes active, before the window's own handling of it.
class AlActivarse : public QObject
{
public:
    AlActivarse(QWidget *ventana, std::function<void()> haz) : m_haz(std::move(haz))
    {
        ventana->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::WindowActivate)
            m_haz();
        return false;
    }

private:
    std::function<void()> m_haz;
};

// What a window shows as it opens, and where the first key typed goes: a tab strip first in the
// tab order, a data-entry field holding a value, a plain field, that field chosen by the window
// before it shows, a button the window chose, a field out of use before the first one in use.
TEST(FocoDeVentanasTest, TheFirstKeyLandsInTheFirstFieldAndReplacesItsValue)
{
    enum class Primero { Solapas, Ninguno, Campo, Boton, Apagado };
    const struct
    {
        const char *caso;
        Primero antes;
        const char *valor;
        const char *tecleado;
        const char *queda;
    } casos[] = {
        {"a tab strip first in the tab order, a field holding 1", Primero::Solapas, "1", "2", "2"},
        {"no focus given, an empty field", Primero::Ninguno, "", "7", "7"},
        {"no focus given, a field holding a code", Primero::Ninguno, "ARBUE", "F", "F"},
        {"the window gave the focus to its field holding 1", Primero::Campo, "1", "2", "2"},
        {"the window gave the focus to its button", Primero::Boton, "1", " ", "1"},
        {"a field out of use first in the tab order, no focus given", Primero::Apagado, "1", "2",
         "2"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        QDialog ventana;
        auto *todo = new QVBoxLayout(&ventana);
        Entrel *apagado = nullptr;
        if (c.antes == Primero::Apagado) {
            apagado = new Entrel;
            apagado->setText(QStringLiteral("9"));
            apagado->setEnabled(false);
            todo->addWidget(apagado);
        }
        auto *solapas = new QTabWidget;
        auto *pagina = new QWidget;
        auto *enPagina = new QVBoxLayout(pagina);
        auto *campo = new Entrel;
        campo->setTypeUse(Entrel::UseOptional);
        campo->setText(QString::fromLatin1(c.valor));
        enPagina->addWidget(campo);
        auto *lista = new QTreeWidget;
        enPagina->addWidget(lista);
        solapas->addTab(pagina, QStringLiteral("&Datos"));
        solapas->addTab(new QWidget, QStringLiteral("&Otros"));
        auto *boton = new QPushButton(QStringLiteral("Aceptar"));
        bool pulsado = false;
        QObject::connect(boton, &QPushButton::clicked, [&pulsado] { pulsado = true; });
        todo->addWidget(solapas);
        todo->addWidget(boton);
        if (c.antes == Primero::Solapas)
            solapas->tabBar()->setFocus();
        else if (c.antes == Primero::Campo)
            campo->SetFocus();
        else if (c.antes == Primero::Boton)
            boton->setFocus();
        // The window fills its fields as it becomes active, as a form's activation does: after
        // Qt has put the focus back on the field it gave it to.
        const AlActivarse llena(&ventana, [&] {
            if (c.antes == Primero::Campo)
                campo->setText(QString::fromLatin1(c.valor));
        });
        ventana.show();
        ASSERT_TRUE(ModalSafety::activate(&ventana));
        asentado();

        QWidget *foco = QApplication::focusWidget();
        ASSERT_TRUE(foco);
        QTest::keyClicks(foco, QString::fromLatin1(c.tecleado));
        asentado();
        EXPECT_EQ(campo->text(), QString::fromLatin1(c.queda));
        if (apagado) {
            EXPECT_EQ(apagado->text(), u"9") << "a field out of use takes no key";
        }
        if (c.antes == Primero::Boton) {
            EXPECT_EQ(foco, boton);
            EXPECT_TRUE(pulsado);
            QFocusFrame *marco = marcoDeFoco(&ventana);
            ASSERT_TRUE(marco);
            EXPECT_TRUE(marco->isVisible());
            EXPECT_EQ(marco->widget(), boton);
        } else {
            EXPECT_EQ(foco, campo->lineEdit());
        }
    }
}

// The same for a number in a spin box, as Qt's own print dialog has (its copies): the first key
// replaces the value it opens with, whether the window gave it the focus or its place in the tab
// order did, rather than being appended to it.
TEST(FocoDeVentanasTest, TheFirstKeyReplacesTheValueOfASpinBox)
{
    for (const bool dado : {true, false}) {
        SCOPED_TRACE(dado ? "the window gave it the focus" : "first in the tab order");
        QDialog ventana;
        auto *todo = new QVBoxLayout(&ventana);
        auto *copias = new QSpinBox;
        copias->setRange(1, 999);
        copias->setValue(1);
        todo->addWidget(copias);
        todo->addWidget(new QPushButton(QStringLiteral("Aceptar")));
        if (dado)
            copias->setFocus();
        ventana.show();
        ASSERT_TRUE(ModalSafety::activate(&ventana));
        asentado();
        ASSERT_EQ(QApplication::focusWidget(), copias);
        QTest::keyClicks(copias, QStringLiteral("2"));
        asentado();
        EXPECT_EQ(copias->value(), 2);
    }
}

// A window with its pages on the keyboard closes while the focus is on its tab strip, on a
// page's field or on a list: what watches the strip and the focus lets go of them as the window
// goes (the sanitizer build checks that nothing reaches a tab widget already half destroyed).
TEST(FocoDeVentanasTest, ATabbedWindowClosesCleanly)
{
    for (int foco = 0; foco < 3; ++foco) {
        SCOPED_TRACE(foco);
        auto ventana = std::make_unique<QDialog>();
        auto *todo = new QVBoxLayout(ventana.get());
        auto *solapas = new QTabWidget;
        auto *pagina = new QWidget;
        auto *enPagina = new QVBoxLayout(pagina);
        auto *campo = new Entrel;
        campo->setTypeUse(Entrel::UseOptional);
        auto *lista = new QTreeWidget;
        enPagina->addWidget(campo);
        enPagina->addWidget(lista);
        solapas->addTab(pagina, QStringLiteral("&Datos"));
        solapas->addTab(new QWidget, QStringLiteral("&Otros"));
        todo->addWidget(solapas);
        new SolapasTeclado(solapas);
        ventana->show();
        ASSERT_TRUE(ModalSafety::activate(ventana.get()));
        asentado();
        QWidget *const enfocados[] = {solapas->tabBar(), campo->lineEdit(), lista};
        enfocados[foco]->setFocus(Qt::TabFocusReason);
        asentado();
        ventana.reset();
        asentado();
    }
}

// A window that gives the focus itself as it shows (its show handler) or as it becomes active.
class VentanaQueElige : public QDialog
{
public:
    enum class Cuando { AlMostrarse, AlActivarse };
    VentanaQueElige(Cuando cuando) : m_cuando(cuando) {}
    QWidget *elegido = nullptr;

protected:
    void showEvent(QShowEvent *event) override
    {
        QDialog::showEvent(event);
        if (m_cuando == Cuando::AlMostrarse)
            elegido->setFocus();
    }
    void changeEvent(QEvent *event) override
    {
        QDialog::changeEvent(event);
        if (m_cuando == Cuando::AlActivarse && event->type() == QEvent::ActivationChange &&
            isActiveWindow() && !m_hecho) {
            m_hecho = true;
            elegido->setFocus();
        }
    }

private:
    Cuando m_cuando;
    bool m_hecho = false;
};

// What the window chose as it showed or became active stands, a list or a button first in the
// tab order with a field after it too: the first key goes there, not to the field.
TEST(FocoDeVentanasTest, WhatTheWindowFocusesAsItShowsOrBecomesActiveStands)
{
    enum class Que { SegundoCampo, Lista, Boton };
    using Cuando = VentanaQueElige::Cuando;
    const struct
    {
        const char *caso;
        Que que;
        Cuando cuando;
    } casos[] = {
        {"its second field, as it shows", Que::SegundoCampo, Cuando::AlMostrarse},
        {"its list, first in the tab order, as it shows", Que::Lista, Cuando::AlMostrarse},
        {"its button, first in the tab order, as it shows", Que::Boton, Cuando::AlMostrarse},
        {"its list, first in the tab order, as it becomes active", Que::Lista,
         Cuando::AlActivarse},
        {"its button, first in the tab order, as it becomes active", Que::Boton,
         Cuando::AlActivarse},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        VentanaQueElige ventana(c.cuando);
        auto *todo = new QVBoxLayout(&ventana);
        auto *lista = new QTreeWidget;
        new QTreeWidgetItem(lista, {QStringLiteral("0001")});
        auto *boton = new QPushButton(QStringLiteral("Aceptar"));
        auto *campo = new QLineEdit;
        auto *segundo = new QLineEdit;
        bool pulsado = false;
        QObject::connect(boton, &QPushButton::clicked, [&pulsado] { pulsado = true; });
        // The control chosen first in the tab order, the fields after it; the second field after
        // the first.
        QList<QWidget *> orden{campo, segundo, lista, boton};
        if (c.que == Que::Lista)
            orden = {lista, campo, segundo, boton};
        else if (c.que == Que::Boton)
            orden = {boton, campo, segundo, lista};
        for (QWidget *w : orden)
            todo->addWidget(w);
        ventana.elegido = c.que == Que::SegundoCampo ? static_cast<QWidget *>(segundo)
                          : c.que == Que::Lista      ? static_cast<QWidget *>(lista)
                                                     : boton;
        ventana.show();
        ASSERT_TRUE(ModalSafety::activate(&ventana));
        asentado();

        QWidget *foco = QApplication::focusWidget();
        if (foco != ventana.elegido) {
            ADD_FAILURE() << "the focus is on "
                          << (foco ? foco->metaObject()->className() : "nothing");
            continue;
        }
        const QString tecla = c.que == Que::Boton ? QStringLiteral(" ") : QStringLiteral("7");
        QTest::keyClicks(foco, tecla);
        asentado();
        EXPECT_EQ(campo->text(), QString());
        EXPECT_EQ(segundo->text(), c.que == Que::SegundoCampo ? QStringLiteral("7") : QString());
        EXPECT_EQ(pulsado, c.que == Que::Boton);
        if (c.que != Que::SegundoCampo) {
            QFocusFrame *marco = marcoDeFoco(&ventana);
            ASSERT_TRUE(marco);
            EXPECT_EQ(marco->widget(), ventana.elegido);
            EXPECT_EQ(AnilloVisible::ladosSinAnillo(ventana.elegido), QStringList());
        }
    }
}

// A list with no room around it, a page of a tab control or the whole of its frame, shows its
// ring all round: drawn outside it, what holds it would cut it off. One with room around it
// shows it too.
TEST(FocoDeVentanasTest, AListWithNoRoomAroundItShowsItsRing)
{
    enum class Donde { Pagina, LlenaSuMarco, ConLugar };
    const struct
    {
        const char *caso;
        Donde donde;
    } casos[] = {
        {"a page of a tab control", Donde::Pagina},
        {"the whole of its frame", Donde::LlenaSuMarco},
        {"room around it", Donde::ConLugar},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        QDialog ventana;
        auto *todo = new QVBoxLayout(&ventana);
        auto *campo = new QLineEdit;
        todo->addWidget(campo);
        auto *lista = new QTreeWidget;
        lista->setHeaderLabels({QStringLiteral("Ítem"), QStringLiteral("Posición")});
        new QTreeWidgetItem(lista, {QStringLiteral("0001"), QStringLiteral("4501.10.00.000A")});
        if (c.donde == Donde::Pagina) {
            auto *solapas = new QTabWidget;
            solapas->addTab(lista, QStringLiteral("Items"));
            solapas->addTab(new QWidget, QStringLiteral("Documentos"));
            todo->addWidget(solapas);
        } else if (c.donde == Donde::LlenaSuMarco) {
            auto *marco = new QFrame;
            auto *dentro = new QVBoxLayout(marco);
            dentro->setContentsMargins(0, 0, 0, 0);
            dentro->addWidget(lista);
            todo->addWidget(marco);
        } else {
            todo->addWidget(lista);
        }
        ventana.show();
        ASSERT_TRUE(ModalSafety::activate(&ventana));
        asentado();
        ASSERT_EQ(QApplication::focusWidget(), campo);
        QTest::keyClick(campo, Qt::Key_Tab);
        asentado();
        if (c.donde == Donde::Pagina && QApplication::focusWidget() != lista) {
            // The tab strip comes first; the list follows it.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            asentado();
        }
        ASSERT_EQ(QApplication::focusWidget(), lista);
        EXPECT_EQ(AnilloVisible::ladosSinAnillo(lista), QStringList());
        // Back on the field, no ring is left on the list.
        QTest::keyClick(lista, Qt::Key_Tab, Qt::ShiftModifier);
        asentado();
        if (QApplication::focusWidget() != campo)
            campo->setFocus(Qt::BacktabFocusReason);
        asentado();
        EXPECT_EQ(AnilloVisible::ladosSinAnillo(lista).size(), 4);
    }
}

} // namespace
