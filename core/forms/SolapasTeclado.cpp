#include "SolapasTeclado.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

namespace {

void entraEnPagina(QTabWidget *solapas)
{
    QWidget *pagina = solapas->currentWidget();
    QWidget *foco = QApplication::focusWidget();
    if (!pagina || pagina->isAncestorOf(foco))
        return;
    // A field that hands its focus on (a data-entry field to its text box) is reached through
    // the widget it hands it to, which is enabled only when the field is open.
    const auto recibe = [pagina](QWidget *w) {
        return pagina->isAncestorOf(w) && !w->focusProxy() && (w->focusPolicy() & Qt::TabFocus) &&
               w->isEnabled() && w->isVisible();
    };
    // The first of the page that Tab reaches from where the focus is; the page's own order of
    // creation when the focus is elsewhere.
    QWidget *desde = foco && foco->window() == pagina->window() ? foco : nullptr;
    for (QWidget *w = desde ? desde->nextInFocusChain() : nullptr; w && w != desde;
         w = w->nextInFocusChain()) {
        if (recibe(w)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    for (QWidget *w : pagina->findChildren<QWidget *>()) {
        if (recibe(w)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

// The step a key asks for: 1 to the next page, -1 to the previous one, 0 for any other key.
int pasoDe(const QKeyEvent &tecla)
{
    const Qt::KeyboardModifiers mods = tecla.modifiers() & ~Qt::KeypadModifier;
    if (!(mods & Qt::ControlModifier) || (mods & (Qt::AltModifier | Qt::MetaModifier)))
        return 0;
    const bool shift = mods & Qt::ShiftModifier;
    switch (tecla.key()) {
    case Qt::Key_Tab:
        return shift ? -1 : 1;
    case Qt::Key_Backtab:
        return -1;
    case Qt::Key_PageDown:
        return shift ? 0 : 1;
    case Qt::Key_PageUp:
        return shift ? 0 : -1;
    default:
        return 0;
    }
}

bool conPaginas(const QTabWidget *solapas)
{
    return solapas->isVisible() && solapas->isEnabled() && solapas->count() > 1;
}

// The tab widget the focus is in, the innermost one; else the window's first one shown.
QTabWidget *solapasDe(QWidget *w)
{
    for (QWidget *p = w; p; p = p->isWindow() ? nullptr : p->parentWidget())
        if (auto *solapas = qobject_cast<QTabWidget *>(p); solapas && conPaginas(solapas))
            return solapas;
    for (QTabWidget *solapas : w->window()->findChildren<QTabWidget *>())
        if (conPaginas(solapas) && solapas->window() == w->window())
            return solapas;
    return nullptr;
}

class SolapasConTeclas : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        const int paso = pasoDe(*static_cast<QKeyEvent *>(event));
        if (paso == 0)
            return false;
        QTabWidget *solapas = solapasDe(static_cast<QWidget *>(watched));
        if (!solapas)
            return false;
        SolapasTeclado::pasa(solapas, paso);
        return true;
    }
};

} // namespace

SolapasTeclado::SolapasTeclado(QTabWidget *solapas)
    : QObject(solapas), m_solapas(solapas), m_barra(solapas->tabBar())
{
    // The bar takes Alt and a caption's letter itself; the focus follows once it has turned.
    m_barra->installEventFilter(this);
}

bool SolapasTeclado::eventFilter(QObject *watched, QEvent *event)
{
    // The bar is known from the start: while the tab widget is destroyed the bar still sends
    // its last events here, and the tab widget is no longer one to ask.
    if (watched == m_barra && event->type() == QEvent::Shortcut)
        QTimer::singleShot(0, this, [this] { entraEnPagina(m_solapas); });
    return QObject::eventFilter(watched, event);
}

void SolapasTeclado::pasa(QTabWidget *solapas, int paso)
{
    const int paginas = solapas->count();
    for (int i = 1; i < paginas; ++i) {
        const int pagina = ((solapas->currentIndex() + paso * i) % paginas + paginas) % paginas;
        if (solapas->isTabEnabled(pagina) && solapas->isTabVisible(pagina)) {
            solapas->setCurrentIndex(pagina);
            entraEnPagina(solapas);
            return;
        }
    }
}

void instalaSolapasTeclado()
{
    static QPointer<SolapasConTeclas> filtro;
    if (filtro)
        return;
    filtro = new SolapasConTeclas(qApp);
    qApp->installEventFilter(filtro);
}
