#pragma once

// The keys a broker presses, for the walks that drive the real windows: buttons by their
// access letter or Space, rows by the arrows and Enter, pages by Ctrl+Tab; no mouse.
#include "FMain.h"
#include "MainMenu.h"
#include "WhenModal.h"

#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

// Runs `act` on the first modal window of type T that comes up while the scope lives; other
// modal windows (the one already open beneath it) are left alone. A window that never came
// up fails the test.
template <typename T> class CuandoAbra
{
public:
    explicit CuandoAbra(std::function<void(T &)> act)
        : m_watch([act = std::move(act)](T &w) {
              const QPointer<T> ventana(&w);
              act(w);
              // Whatever the steps left open (a failed step) is closed, so that the run goes on.
              if (ventana && ventana->isVisible())
                  QMetaObject::invokeMethod(ventana, "reject", Qt::QueuedConnection);
          })
    {
    }

private:
    WhenModalOf<T> m_watch;
};

inline void espera()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// The widget the keyboard types into now: the focused one, or the active window.
inline QWidget *teclado()
{
    if (QWidget *f = QApplication::focusWidget())
        return f;
    return QApplication::activeWindow();
}

// A shortcut reaches only the active window. Under a window manager a window that a busy
// window or a box has just left becomes active again a moment later: the broker waits for it.
inline void esperaActiva(QWidget *ventana)
{
    if (!ventana->isActiveWindow())
        (void)QTest::qWaitForWindowActive(ventana, 30000);
}

// Tab from where the focus is until it reaches `destino` (or a widget inside it), as a broker
// walks a window; a widget out of the tab order, or a focus lost on the way, fails the step.
inline void llegaConTab(QWidget *destino)
{
    ASSERT_TRUE(destino);
    const auto llego = [destino] {
        QWidget *f = QApplication::focusWidget();
        return f && (f == destino || destino->isAncestorOf(f));
    };
    for (int i = 0; i < 60 && !llego(); ++i) {
        QWidget *aqui = teclado();
        ASSERT_TRUE(aqui) << "no window has the focus on the way to "
                          << destino->objectName().toStdString();
        QTest::keyClick(aqui, Qt::Key_Tab);
        espera();
    }
    ASSERT_TRUE(llego()) << "Tab never reaches " << destino->objectName().toStdString()
                         << "; the focus is on "
                         << (QApplication::focusWidget()
                                 ? QApplication::focusWidget()->objectName().toStdString()
                                 : std::string("nothing"));
}

// A button pressed as a broker presses it: Space where it has the focus, Alt and the caption's
// underlined letter where the caption has one, otherwise Tab to it and Space. The press clicks once
// the button has shown itself pressed.
inline void pulsa(QPushButton *boton)
{
    ASSERT_TRUE(boton);
    ASSERT_TRUE(boton->isEnabled()) << boton->objectName().toStdString() << " is disabled";
    ASSERT_TRUE(boton->isVisible()) << boton->objectName().toStdString() << " is hidden";
    // The press may close the window and delete the button.
    const QPointer<QPushButton> vivo(boton);
    const QKeySequence acceso = QKeySequence::mnemonic(boton->text());
    if (boton->hasFocus()) {
        QTest::keyClick(boton, Qt::Key_Space);
    } else if (!acceso.isEmpty()) {
        esperaActiva(boton->window());
        QWidget *aqui = teclado();
        ASSERT_TRUE(aqui);
        QTest::keySequence(aqui, acceso);
    } else {
        llegaConTab(boton);
        if (::testing::Test::HasFatalFailure())
            return;
        QTest::keyClick(boton, Qt::Key_Space);
    }
    for (int i = 0; i < 200 && vivo && vivo->isDown(); ++i)
        QTest::qWait(5);
    espera();
}

// The same, for a button whose access letter the step names: the caption must still have it.
inline void pulsaAcceso(QPushButton *boton, Qt::Key letra)
{
    ASSERT_TRUE(boton);
    ASSERT_EQ(QKeySequence::mnemonic(boton->text()), QKeySequence(Qt::AltModifier | letra))
        << boton->objectName().toStdString() << ": " << boton->text().toStdString();
    pulsa(boton);
}

// A check box turned as a broker turns it: its caption's letter, or Tab to it and Space.
inline void marca(QCheckBox *caja)
{
    ASSERT_TRUE(caja);
    ASSERT_TRUE(caja->isEnabled()) << caja->objectName().toStdString() << " is disabled";
    const QKeySequence acceso = QKeySequence::mnemonic(caja->text());
    if (!acceso.isEmpty()) {
        esperaActiva(caja->window());
        QTest::keySequence(teclado(), acceso);
    } else {
        llegaConTab(caja);
        if (::testing::Test::HasFatalFailure())
            return;
        QTest::keyClick(caja, Qt::Key_Space);
    }
    espera();
}

// A row of a list taken as a broker takes it: Tab to the list, the arrows to the row, Enter.
inline void tomaFila(QTreeWidget *lista, QTreeWidgetItem *fila)
{
    ASSERT_TRUE(lista);
    ASSERT_TRUE(fila);
    llegaConTab(lista);
    if (::testing::Test::HasFatalFailure())
        return;
    QTest::keyClick(lista, Qt::Key_Home);
    for (int i = 0; i < lista->topLevelItemCount() && lista->currentItem() != fila; ++i)
        QTest::keyClick(lista, Qt::Key_Down);
    ASSERT_EQ(lista->currentItem(), fila) << "the arrows never reach the row";
    QTest::keyClick(lista, Qt::Key_Return);
    espera();
}

// The page `pagina` of a tab control brought to the front with Ctrl+Tab, as the broker does
// before typing there.
inline void pasaASolapa(QTabWidget *solapas, int pagina)
{
    ASSERT_TRUE(solapas);
    ASSERT_TRUE(solapas->isTabEnabled(pagina));
    for (int i = 0; i < solapas->count() && solapas->currentIndex() != pagina; ++i) {
        QWidget *aqui = teclado();
        ASSERT_TRUE(aqui);
        QTest::keyClick(aqui, Qt::Key_Tab, Qt::ControlModifier);
        espera();
    }
    ASSERT_EQ(solapas->currentIndex(), pagina) << "Ctrl+Tab never reaches the page";
}

// The page `pagina` brought to the front by the access letter of its caption, Alt and `letra`.
inline void solapaPorAcceso(QTabWidget *solapas, int pagina, Qt::Key letra)
{
    ASSERT_TRUE(solapas);
    ASSERT_EQ(QKeySequence::mnemonic(solapas->tabText(pagina)),
              QKeySequence(Qt::AltModifier | letra))
        << solapas->tabText(pagina).toStdString();
    esperaActiva(solapas->window());
    QWidget *aqui = teclado();
    ASSERT_TRUE(aqui);
    QTest::keySequence(aqui, QKeySequence(Qt::AltModifier | letra));
    espera();
    ASSERT_EQ(solapas->currentIndex(), pagina)
        << "Alt+letter never reaches " << solapas->tabText(pagina).toStdString();
}

// A menu command given as a broker gives it: its shortcut where it has one, otherwise Alt
// and the menu's letter, then each item's letter (or the arrows and Enter) down to it.
inline void ordenDelMenu(const char *nombre)
{
    QAction *destino = MainMenu::Accion(*FMain::Carga().menuBar(), QString::fromLatin1(nombre));
    ASSERT_TRUE(destino) << nombre;
    ASSERT_TRUE(destino->isEnabled()) << nombre << " is disabled";
    FMain &w = FMain::Carga();
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    if (!destino->shortcut().isEmpty()) {
        QTest::keySequence(&w, destino->shortcut());
        espera();
        return;
    }
    QList<QAction *> camino;
    const std::function<bool(const QList<QAction *> &)> busca =
        [&](const QList<QAction *> &acciones) {
            for (QAction *a : acciones) {
                camino.append(a);
                if (a == destino || (a->menu() && busca(a->menu()->actions())))
                    return true;
                camino.removeLast();
            }
            return false;
        };
    ASSERT_TRUE(busca(w.menuBar()->actions())) << nombre << " is in no menu";
    const QKeySequence menu = QKeySequence::mnemonic(camino.first()->text());
    ASSERT_FALSE(menu.isEmpty()) << camino.first()->text().toStdString() << " has no letter";
    // "&Consultas" and "&Certificado" share Alt+C, which goes to each in turn: a broker
    // presses it again when the other menu lit up.
    for (int vez = 0; vez < 3; ++vez) {
        w.activateWindow();
        QApplication::setActiveWindow(&w);
        QTest::keySequence(&w, menu);
        for (int i = 0; i < 50 && !QApplication::activePopupWidget(); ++i)
            QTest::qWait(10);
        QWidget *abierto = QApplication::activePopupWidget();
        if (abierto == camino.first()->menu())
            break;
        if (abierto)
            QTest::keyClick(abierto, Qt::Key_Escape);
        QTest::keyClick(w.menuBar(), Qt::Key_Escape);
        espera();
    }
    for (int paso = 1; paso < camino.size(); ++paso) {
        auto *abierto = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_TRUE(abierto) << "no menu open on the way to " << nombre;
        QAction *item = camino[paso];
        const QKeySequence letra = QKeySequence::mnemonic(item->text());
        int iguales = 0;
        for (QAction *otro : abierto->actions())
            if (otro->isVisible() && !letra.isEmpty() &&
                QKeySequence::mnemonic(otro->text()) == letra)
                ++iguales;
        if (iguales == 1) {
            QTest::keyClick(abierto, letra[0].key());
        } else {
            for (int i = 0; i < abierto->actions().size() && abierto->activeAction() != item; ++i)
                QTest::keyClick(abierto, Qt::Key_Down);
            ASSERT_EQ(abierto->activeAction(), item) << "the arrows never reach " << nombre;
            QTest::keyClick(abierto, Qt::Key_Return);
        }
        espera();
    }
}

template <typename T> T *hijo(QWidget *w, const char *nombre)
{
    return w->findChild<T *>(QString::fromLatin1(nombre));
}

// The text of each page of a PDF, as poppler reads it back.
inline QStringList paginasPdf(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext " << pdf.toStdString();
        return {};
    }
    QStringList hojas = QString::fromUtf8(p.readAllStandardOutput()).split(u'\f');
    if (!hojas.isEmpty() && hojas.last().trimmed().isEmpty())
        hojas.removeLast();
    return hojas;
}
