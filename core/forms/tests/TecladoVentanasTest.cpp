// The keys every window of the program answers the same way: an Alt chord never types, and
// Ctrl with Tab or the page keys turns the pages of a tab widget.
#include "AltSinTexto.h"
#include "Entrel.h"
#include "ModalWatch.h"
#include "SolapasTeclado.h"
#include "TecleaCampo.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

void asienta()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// A window with one field of each kind the program uses, each holding something, a button
// whose letter Alt answers and one switched off whose letter nobody answers.
struct Campos
{
    QDialog ventana;
    Entrel *entrel = new Entrel;
    QLineEdit *linea = new QLineEdit(QStringLiteral("07"));
    QPlainTextEdit *texto = new QPlainTextEdit(QStringLiteral("07"));
    QTextEdit *rico = new QTextEdit(QStringLiteral("07"));
    QSpinBox *numero = new QSpinBox;
    QComboBox *editable = new QComboBox;
    QComboBox *lista = new QComboBox;
    QTreeWidget *arbol = new QTreeWidget;
    QPushButton *guardar = new QPushButton(QStringLiteral("&Guardar"));
    QPushButton *eliminar = new QPushButton(QStringLiteral("&Eliminar"));
    int guardados = 0;

    Campos()
    {
        auto *todo = new QVBoxLayout(&ventana);
        entrel->setText(QStringLiteral("07"));
        numero->setValue(7);
        editable->setEditable(true);
        editable->setEditText(QStringLiteral("07"));
        lista->addItems({QStringLiteral("Alfa"), QStringLiteral("Mu"), QStringLiteral("5")});
        arbol->setHeaderLabels({QStringLiteral("Código")});
        for (const char *fila : {"alfa", "mu", "5"})
            arbol->addTopLevelItem(new QTreeWidgetItem({QString::fromLatin1(fila)}));
        arbol->setCurrentItem(arbol->topLevelItem(0));
        eliminar->setEnabled(false);
        for (QWidget *w : std::initializer_list<QWidget *>{
                 entrel, linea, texto, rico, numero, editable, lista, arbol, guardar, eliminar})
            todo->addWidget(w);
        QObject::connect(guardar, &QPushButton::clicked, &ventana, [this] { ++guardados; });
        ventana.show();
        EXPECT_TRUE(ModalSafety::activate(&ventana));
    }

    // What a key could have changed in each field.
    QStringList estado() const
    {
        return {entrel->text(),
                linea->text(),
                texto->toPlainText(),
                rico->toPlainText(),
                QString::number(numero->value()),
                editable->currentText(),
                lista->currentText(),
                arbol->currentItem()->text(0)};
    }
};

// Alt and a letter or digit no control answers, in every kind of field: nothing is typed,
// nothing is chosen. Alt with the letter of a button still presses it.
TEST(TecladoVentanasTest, AnAltChordIsNeverText)
{
    instalaAltSinTexto();
    instalaAltSinTexto(); // a second call adds nothing
    Campos c;
    const QStringList antes = c.estado();
    const struct
    {
        const char *nombre;
        Qt::Key tecla;
        Qt::KeyboardModifiers mods;
    } acordes[] = {
        {"Alt+M, a letter no control has", Qt::Key_M, Qt::AltModifier},
        {"Alt+E, the letter of a button switched off", Qt::Key_E, Qt::AltModifier},
        {"Alt+5", Qt::Key_5, Qt::AltModifier},
        {"Alt+Shift+M", Qt::Key_M, Qt::AltModifier | Qt::ShiftModifier},
    };
    QWidget *const campos[] = {c.entrel->lineEdit(), c.linea, c.texto, c.rico, c.numero,
                               c.editable,           c.lista, c.arbol};
    for (QWidget *campo : campos) {
        for (const auto &a : acordes) {
            SCOPED_TRACE(std::string(campo->metaObject()->className()) + ", " + a.nombre);
            campo->setFocus(Qt::TabFocusReason);
            asienta();
            QTest::keyClick(QApplication::focusWidget(), a.tecla, a.mods);
            asienta();
            EXPECT_EQ(c.estado(), antes);
        }
    }
    EXPECT_EQ(c.guardados, 0);

    c.linea->setFocus(Qt::TabFocusReason);
    asienta();
    QTest::keyClick(c.linea, Qt::Key_G, Qt::AltModifier);
    QTest::qWait(300);
    asienta();
    EXPECT_EQ(c.guardados, 1) << "Alt and a button's letter press it";
    EXPECT_EQ(c.linea->text(), QStringLiteral("07"));
}

// In an open menu, Alt held with an entry's letter chooses the entry, as it does with the
// letter alone.
TEST(TecladoVentanasTest, AltHeldInAMenuChoosesTheEntry)
{
    instalaAltSinTexto();
    Campos c;
    QMenu menu(&c.ventana);
    int elegidas = 0;
    QObject::connect(menu.addAction(QStringLiteral("&Ingresar")), &QAction::triggered, &menu,
                     [&elegidas] { ++elegidas; });
    menu.popup(c.ventana.mapToGlobal(QPoint(0, 0)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    altConLetra(Qt::Key_I);
    asienta();
    EXPECT_EQ(elegidas, 1);
    EXPECT_FALSE(menu.isVisible());
}

// The same in a menu opened from a menu bar by its letter, with the keys as a desktop sends them:
// Alt going down does not close the menu before the letter comes, and the bar's letters give way
// to the menu's, also where the bar has a menu of the same letter; Alt pressed and let go alone
// still closes the menu, choosing nothing.
TEST(TecladoVentanasTest, AltHeldInAMenuOpenedFromTheBarChoosesItsEntry)
{
    instalaAltSinTexto();
    QMainWindow ventana;
    QStringList elegidas;
    const auto menu = [&](const char *titulo, const char *entrada) {
        QMenu *m = ventana.menuBar()->addMenu(QString::fromUtf8(titulo));
        const QString nombre = QString::fromUtf8(entrada);
        QObject::connect(m->addAction(nombre), &QAction::triggered, &ventana,
                         [&elegidas, nombre] { elegidas << nombre; });
        return m;
    };
    menu("&Acciones", "&Salir");
    QMenu *destinacion = menu("&Destinación", "Presupuesto &General");
    QMenu *consultas = menu("&Consultas", "&Declaraciones Oficializadas");
    ventana.show();
    ASSERT_TRUE(ModalSafety::activate(&ventana));
    const struct
    {
        const char *caso;
        Qt::Key letraMenu;
        QMenu *abierto;
        std::optional<Qt::Key> letra; // none: Alt alone
        QStringList elegidas;
    } casos[] = {
        {"a letter no menu of the bar has", Qt::Key_D, destinacion, Qt::Key_G,
         {QStringLiteral("Presupuesto &General")}},
        {"the letter of another menu of the bar", Qt::Key_C, consultas, Qt::Key_D,
         {QStringLiteral("&Declaraciones Oficializadas")}},
        {"Alt alone", Qt::Key_D, destinacion, std::nullopt, {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        elegidas.clear();
        ventana.menuBar()->setFocus();
        altConLetra(c.letraMenu);
        ASSERT_EQ(QApplication::activePopupWidget(), c.abierto);
        altConLetra(c.letra);
        EXPECT_EQ(elegidas, c.elegidas);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        while (QWidget *abierto = QApplication::activePopupWidget())
            QTest::keyClick(abierto, Qt::Key_Escape);
        QTest::keyClick(ventana.menuBar(), Qt::Key_Escape);
        asienta();
    }
}

// AltGr types the characters some layouts put on it, whether the platform gives it as the
// group switch or as Ctrl+Alt; a key alone types as ever.
TEST(TecladoVentanasTest, AltGrAndPlainKeysType)
{
    instalaAltSinTexto();
    Campos c;
    const struct
    {
        const char *nombre;
        Qt::Key tecla;
        QString texto;
        Qt::KeyboardModifiers mods;
    } teclas[] = {
        {"AltGr as the group switch", Qt::Key_Q, QStringLiteral("@"), Qt::GroupSwitchModifier},
        {"AltGr as Ctrl+Alt", Qt::Key_Q, QStringLiteral("@"),
         Qt::ControlModifier | Qt::AltModifier},
        {"a letter alone", Qt::Key_M, QStringLiteral("m"), Qt::NoModifier},
    };
    for (const auto &t : teclas) {
        SCOPED_TRACE(t.nombre);
        for (QLineEdit *campo : {c.entrel->lineEdit(), c.linea}) {
            campo->setFocus(Qt::TabFocusReason);
            asienta();
            campo->selectAll();
            QTest::sendKeyEvent(QTest::Click, campo, t.tecla, t.texto, t.mods);
            asienta();
            EXPECT_EQ(campo->text(), t.texto);
        }
    }
}

// Pages Uno, Dos, Tres (switched off) and Cuatro, each with a field; Uno holds a tab widget of
// its own; a field outside both.
struct Solapas
{
    QDialog ventana;
    QLineEdit *fuera = new QLineEdit;
    QTabWidget *solapas = new QTabWidget;
    QTabWidget *internas = new QTabWidget;
    QList<QLineEdit *> enPagina;
    QList<QLineEdit *> enInterna;

    Solapas()
    {
        // The inner pages first, so that Tab reaches them after the field of page Uno.
        for (const char *nombre : {"Interna1", "Interna2"}) {
            auto *campo = new QLineEdit;
            campo->setObjectName(QString::fromLatin1(nombre));
            enInterna << campo;
            internas->addTab(campo, QString::fromLatin1(nombre));
        }
        auto *todo = new QVBoxLayout(&ventana);
        todo->addWidget(fuera);
        todo->addWidget(solapas);
        for (const char *nombre : {"Uno", "Dos", "Tres", "Cuatro"}) {
            auto *pagina = new QWidget;
            auto *caja = new QVBoxLayout(pagina);
            auto *campo = new QLineEdit;
            campo->setObjectName(QString::fromLatin1(nombre));
            caja->addWidget(campo);
            enPagina << campo;
            if (enPagina.size() == 1)
                caja->addWidget(internas);
            solapas->addTab(pagina, QString::fromLatin1(nombre));
        }
        solapas->setTabEnabled(2, false);
        ventana.show();
        EXPECT_TRUE(ModalSafety::activate(&ventana));
    }
};

// Ctrl+Tab and Ctrl+PageDown to the next page, Ctrl+Shift+Tab and Ctrl+PageUp to the previous
// one, round the ends and past a page switched off; the tab widget the focus is in turns (the
// window's first when the focus is outside every one), and the focus goes on into the page.
TEST(TecladoVentanasTest, CtrlWithTabOrThePageKeysTurnsThePages)
{
    instalaSolapasTeclado();
    instalaSolapasTeclado(); // a second call adds nothing
    enum Donde { Fuera, Pagina0, Pagina3, Interna0 };
    const struct
    {
        const char *nombre;
        Donde desde;
        Qt::Key tecla;
        Qt::KeyboardModifiers mods;
        int pagina;  // of the outer tab widget afterwards
        int interna; // of the inner one
        const char *foco;
    } casos[] = {
        {"Ctrl+Tab", Pagina0, Qt::Key_Tab, Qt::ControlModifier, 1, 0, "Dos"},
        {"Ctrl+PageDown", Pagina0, Qt::Key_PageDown, Qt::ControlModifier, 1, 0, "Dos"},
        {"Ctrl+Shift+Tab, round the start past a page off", Pagina0, Qt::Key_Tab,
         Qt::ControlModifier | Qt::ShiftModifier, 3, 0, "Cuatro"},
        {"Ctrl+Shift+Tab as X gives it", Pagina0, Qt::Key_Backtab,
         Qt::ControlModifier | Qt::ShiftModifier, 3, 0, "Cuatro"},
        {"Ctrl+PageUp", Pagina0, Qt::Key_PageUp, Qt::ControlModifier, 3, 0, "Cuatro"},
        {"Ctrl+Tab round the end", Pagina3, Qt::Key_Tab, Qt::ControlModifier, 0, 0, "Uno"},
        {"Ctrl+PageUp past a page off", Pagina3, Qt::Key_PageUp, Qt::ControlModifier, 1, 0, "Dos"},
        {"from outside, the window's tab widget", Fuera, Qt::Key_PageDown, Qt::ControlModifier, 1,
         0, "Dos"},
        {"inside the inner tab widget, the inner one", Interna0, Qt::Key_Tab, Qt::ControlModifier,
         0, 1, "Interna2"},
        {"Ctrl+Shift+PageDown is no turn", Pagina0, Qt::Key_PageDown,
         Qt::ControlModifier | Qt::ShiftModifier, 0, 0, "Uno"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        Solapas s;
        QWidget *inicio = s.fuera;
        if (c.desde == Pagina3) {
            s.solapas->setCurrentIndex(3);
            inicio = s.enPagina[3];
        } else if (c.desde == Pagina0) {
            inicio = s.enPagina[0];
        } else if (c.desde == Interna0) {
            inicio = s.enInterna[0];
        }
        inicio->setFocus(Qt::TabFocusReason);
        asienta();
        QTest::keyClick(QApplication::focusWidget(), c.tecla, c.mods);
        asienta();
        EXPECT_EQ(s.solapas->currentIndex(), c.pagina);
        EXPECT_EQ(s.internas->currentIndex(), c.interna);
        ASSERT_TRUE(QApplication::focusWidget());
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(c.foco));
    }
}

} // namespace
