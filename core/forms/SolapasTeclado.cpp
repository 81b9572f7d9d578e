#include "SolapasTeclado.h"

#include <QApplication>
#include <QEvent>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

SolapasTeclado::SolapasTeclado(QTabWidget *solapas)
    : QObject(solapas), m_solapas(solapas), m_barra(solapas->tabBar())
{
    const struct
    {
        QKeySequence tecla;
        int paso;
    } teclas[] = {{QKeySequence(Qt::CTRL | Qt::Key_Tab), 1},
                  {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), -1},
                  {QKeySequence(Qt::CTRL | Qt::Key_Backtab), -1}};
    for (const auto &t : teclas) {
        auto *atajo = new QShortcut(t.tecla, solapas->window(), nullptr, nullptr,
                                    Qt::WindowShortcut);
        const int paso = t.paso;
        connect(atajo, &QShortcut::activated, this, [this, paso] { pasa(paso); });
    }
    // The bar takes Alt and a caption's letter itself; the focus follows once it has turned.
    m_barra->installEventFilter(this);
}

bool SolapasTeclado::eventFilter(QObject *watched, QEvent *event)
{
    // The bar is known from the start: while the tab widget is destroyed the bar still sends
    // its last events here, and the tab widget is no longer one to ask.
    if (watched == m_barra && event->type() == QEvent::Shortcut)
        QTimer::singleShot(0, this, [this] { entraEnPagina(); });
    return QObject::eventFilter(watched, event);
}

void SolapasTeclado::pasa(int paso)
{
    const int paginas = m_solapas->count();
    for (int i = 1; i < paginas; ++i) {
        const int pagina = ((m_solapas->currentIndex() + paso * i) % paginas + paginas) % paginas;
        if (m_solapas->isTabEnabled(pagina) && m_solapas->isTabVisible(pagina)) {
            m_solapas->setCurrentIndex(pagina);
            entraEnPagina();
            return;
        }
    }
}

void SolapasTeclado::entraEnPagina()
{
    QWidget *pagina = m_solapas->currentWidget();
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
