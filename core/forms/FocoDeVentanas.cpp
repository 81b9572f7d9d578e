#include "FocoDeVentanas.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QFocusFrame>
#include <QHash>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStyle>
#include <QTabBar>
#include <QTextEdit>
#include <QTimer>

namespace {

// The program's own windows. Popups, menus and tooltips keep Qt's ways, and so do Qt's own
// boxes and choosers: they place their focus themselves and mark their default button, and a
// ring drawn inside their tight button rows would show only one side.
bool esVentana(const QWidget *w)
{
    if (!w || !w->isWindow() || !qobject_cast<const QDialog *>(w))
        return false;
    for (const char *deQt : {"QMessageBox", "QInputDialog", "QFileDialog", "QProgressDialog",
                             "QErrorMessage", "QColorDialog", "QFontDialog", "QAbstractPrintDialog",
                             "QPageSetupDialog", "QPrintPreviewDialog"})
        if (w->inherits(deQt))
            return false;
    return true;
}

// A control that takes what is typed and shows its own cursor.
bool escribe(const QWidget *w)
{
    if (const auto *l = qobject_cast<const QLineEdit *>(w))
        return !l->isReadOnly();
    if (const auto *s = qobject_cast<const QAbstractSpinBox *>(w))
        return !s->isReadOnly();
    if (const auto *t = qobject_cast<const QPlainTextEdit *>(w))
        return !t->isReadOnly();
    if (const auto *t = qobject_cast<const QTextEdit *>(w))
        return !t->isReadOnly();
    return false;
}

// A control the style marks faintly or not at all: a list, a button, a strip, a box, a text
// only shown, which has no cursor, and a print preview. The ring goes round it.
bool seRodea(const QWidget *w)
{
    if (escribe(w))
        return false;
    return qobject_cast<const QAbstractItemView *>(w) ||
           qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QTabBar *>(w) ||
           qobject_cast<const QComboBox *>(w) || qobject_cast<const QLineEdit *>(w) ||
           qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QPlainTextEdit *>(w) ||
           qobject_cast<const QTextEdit *>(w) ||
           (w->parentWidget() && w->parentWidget()->inherits("QPrintPreviewWidget"));
}

// A control of `ventana` that the keyboard reaches and that a key typed there is not lost on.
bool recibe(const QWidget *w, const QWidget *ventana)
{
    return w && w != ventana && w->window() == ventana && !w->focusProxy() &&
           (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisible() &&
           !qobject_cast<const QTabBar *>(w);
}

// What Qt gives the focus to when a window that gave it to nothing becomes active: the first
// control Tab reaches, a list or a strip as soon as a field.
QWidget *primeroDeQt(QWidget *ventana)
{
    qsizetype tope = ventana->findChildren<QWidget *>().size() + 1;
    for (QWidget *w = ventana->nextInFocusChain(); w && w != ventana && tope-- > 0;
         w = w->nextInFocusChain())
        if (w->window() == ventana && !w->focusProxy() && (w->focusPolicy() & Qt::TabFocus) &&
            w->isEnabled() && w->isVisible())
            return w;
    return nullptr;
}

// Its first field in the tab order; a list or a button when it has no field.
QWidget *primerCampo(QWidget *ventana)
{
    QWidget *otro = nullptr;
    qsizetype tope = ventana->findChildren<QWidget *>().size() + 1;
    for (QWidget *w = ventana->nextInFocusChain(); w && w != ventana && tope-- > 0;
         w = w->nextInFocusChain()) {
        if (!recibe(w, ventana))
            continue;
        if (escribe(w) || qobject_cast<const QComboBox *>(w))
            return w;
        if (!otro)
            otro = w;
    }
    return otro;
}

// How far the ring reaches out of the control it rounds, and how thick it is drawn inside.
int grosorDelAnillo(const QWidget *w)
{
    return std::max(1, w->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w));
}

// The ring drawn around `w` would be cut off by what holds it: a list that is itself a page of
// a tab control, or that fills its frame, leaves no room around it.
bool sinLugarAlrededor(const QWidget *w)
{
    const int m = grosorDelAnillo(w);
    QRect anillo = w->rect().adjusted(-m, -m, m, m);
    for (const QWidget *p = w; !p->isWindow() && p->parentWidget(); p = p->parentWidget()) {
        anillo.translate(p->pos());
        if (!p->parentWidget()->rect().contains(anillo))
            return true;
    }
    return false;
}

// The part of `w` that what holds it leaves in sight, in its own coordinates.
QRect loQueSeVe(const QWidget *w)
{
    QRect r = w->rect();
    QPoint desde;
    for (const QWidget *p = w; !p->isWindow() && p->parentWidget(); p = p->parentWidget()) {
        desde += p->pos();
        r &= p->parentWidget()->rect().translated(-desde);
    }
    return r;
}

// The ring drawn inside the edge of a control that has no room around it, over what it shows.
class AnilloInterior : public QWidget
{
public:
    explicit AnilloInterior(QWidget *rodeado) : QWidget(rodeado)
    {
        setObjectName(QStringLiteral("anilloInterior"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        rodeado->installEventFilter(this);
        ajusta();
        show();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parent() && event->type() == QEvent::Resize)
            ajusta();
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter pintor(this);
        pintor.fillRect(rect(), palette().color(QPalette::WindowText));
    }

private:
    void ajusta()
    {
        // Within what is seen of the control: a part that what holds it cuts off is not shown.
        const QRect todo = loQueSeVe(parentWidget());
        const int m = grosorDelAnillo(parentWidget());
        setGeometry(todo);
        setMask(QRegion(todo).subtracted(QRegion(todo.adjusted(m, m, -m, -m))));
        raise();
    }
};

class FocoDeVentanas : public QObject
{
public:
    FocoDeVentanas() : QObject(qApp)
    {
        connect(qApp, &QApplication::focusChanged, this,
                [this](QWidget *, QWidget *ahora) { sigue(ahora); });
        qApp->installEventFilter(this);
    }

    QFocusFrame *marco(const QWidget *ventana) const { return m_marcos.value(ventana); }

    void conPanel(QWidget *panel)
    {
        m_paneles.removeIf([](const QPointer<QWidget> &p) { return p.isNull(); });
        if (!m_paneles.contains(panel))
            m_paneles.append(panel);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type tipo = event->type();
        if ((tipo == QEvent::Show || tipo == QEvent::ShowToParent ||
             tipo == QEvent::WindowActivate) &&
            watched->isWidgetType()) {
            auto *ventana = static_cast<QWidget *>(watched);
            if (esVentana(ventana)) {
                if (tipo == QEvent::Show)
                    abierta(ventana);
                else if (tipo == QEvent::ShowToParent)
                    mostrada(ventana);
                else if (m_pendientes.contains(ventana))
                    QTimer::singleShot(0, this, [this, v = QPointer(ventana)] { entra(v); });
            }
        } else if (tipo == QEvent::FocusIn && watched->isWidgetType() && !m_pendientes.isEmpty()) {
            // The window gives the focus itself as it becomes active; Qt's own choice, made
            // when the window gave it nowhere, comes as the activation's.
            auto *w = static_cast<QWidget *>(watched);
            const Qt::FocusReason motivo = static_cast<QFocusEvent *>(event)->reason();
            QWidget *ventana = w->window();
            if (w != ventana && motivo != Qt::ActiveWindowFocusReason &&
                motivo != Qt::PopupFocusReason && m_pendientes.contains(ventana))
                m_alAbrir[ventana] = w;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void abierta(QWidget *ventana)
    {
        // The control the window gave the focus before it showed; none when it left it to Qt,
        // which takes the first in the tab order, a list or a strip as soon as a field.
        m_alAbrir[ventana] = ventana->focusWidget();
        m_pendientes.removeIf([](const QPointer<QWidget> &v) { return v.isNull(); });
        if (!m_pendientes.contains(ventana))
            m_pendientes.append(ventana);
        // Active already (no window manager between), or once it becomes active; either way
        // after what the window does itself as it opens.
        QTimer::singleShot(0, this, [this, v = QPointer(ventana)] {
            if (v && v->isActiveWindow())
                entra(v);
        });
    }

    // Its show handler has run: the control it gave the focus as it showed is its choice too.
    // (A window already active has had Qt's choice made for it: that one is no window's.)
    void mostrada(QWidget *ventana)
    {
        if (!m_pendientes.contains(ventana) || ventana->isActiveWindow())
            return;
        if (QWidget *foco = ventana->focusWidget(); foco && foco != ventana)
            m_alAbrir[ventana] = foco;
    }

    // The first key's place, once the window is up and active.
    void entra(QWidget *ventana)
    {
        m_pendientes.removeIf([](const QPointer<QWidget> &v) { return v.isNull(); });
        if (!ventana || !m_pendientes.removeOne(ventana) || !ventana->isVisible())
            return;
        // What the window chose itself stands, before it showed, as it showed or as it became
        // active, or since, a field it reaches only by the mouse too.
        QWidget *foco = ventana->focusWidget();
        const QPointer<QWidget> alAbrir = m_alAbrir.take(ventana);
        const bool elegido = foco && (alAbrir || foco != primeroDeQt(ventana)) &&
                             foco != ventana && foco->window() == ventana && foco->isVisible() &&
                             foco->isEnabled() && foco->focusPolicy() != Qt::NoFocus &&
                             !qobject_cast<QTabBar *>(foco);
        if (!elegido) {
            if (QWidget *primero = primerCampo(ventana)) {
                primero->setFocus(Qt::TabFocusReason);
                foco = primero;
            }
        }
        if (auto *l = qobject_cast<QLineEdit *>(foco); l && escribe(l) && !l->text().isEmpty())
            l->selectAll();
        else if (auto *s = qobject_cast<QAbstractSpinBox *>(foco); s && escribe(s))
            s->selectAll();
        sigue(QApplication::focusWidget());
    }

    // Inside a panel of a window that is no dialog, which rings its controls as a dialog does.
    bool enPanel(const QWidget *w) const
    {
        for (const QPointer<QWidget> &p : m_paneles)
            if (p && p->isAncestorOf(w))
                return true;
        return false;
    }

    void sigue(QWidget *ahora)
    {
        // A focus that went nowhere, or to a popup, leaves the ring where it was, as the focus
        // comes back there.
        if (!ahora)
            return;
        QWidget *ventana = ahora->window();
        const bool propia = esVentana(ventana);
        if (!propia && !m_marcos.contains(ventana) && !enPanel(ahora))
            return;
        // A text field shows its cursor; what is neither (a page of the browser) is left as
        // it draws itself.
        QFocusFrame *marco = m_marcos.value(ventana);
        if (!seRodea(ahora) || (!propia && !enPanel(ahora))) {
            if (marco)
                marco->setWidget(nullptr);
            delete m_interiores.value(ventana);
            return;
        }
        if (!marco) {
            if (!m_marcos.contains(ventana))
                connect(ventana, &QObject::destroyed, this,
                        [this, ventana] {
                            m_marcos.remove(ventana);
                            m_interiores.remove(ventana);
                        });
            marco = new QFocusFrame(ventana);
            marco->setObjectName(QStringLiteral("marcoDeFoco"));
            m_marcos.insert(ventana, marco);
        }
        marco->setWidget(ahora);
        // Where the ring around would be cut off, it is drawn inside the control's edge.
        QPointer<QWidget> &interior = m_interiores[ventana];
        if (interior && interior->parentWidget() != ahora)
            delete interior;
        if (sinLugarAlrededor(ahora)) {
            if (!interior)
                interior = new AnilloInterior(ahora);
        } else {
            delete interior;
        }
    }

    QList<QPointer<QWidget>> m_pendientes;
    QList<QPointer<QWidget>> m_paneles;
    QHash<const QWidget *, QPointer<QWidget>> m_interiores;
    QHash<const QWidget *, QPointer<QWidget>> m_alAbrir;
    QHash<const QWidget *, QPointer<QFocusFrame>> m_marcos;
};

QPointer<FocoDeVentanas> instalado;

} // namespace

void instalaFocoDeVentanas()
{
    if (!instalado)
        instalado = new FocoDeVentanas;
}

void anilloEnPanel(QWidget *panel)
{
    instalaFocoDeVentanas();
    instalado->conPanel(panel);
}

QFocusFrame *marcoDeFoco(const QWidget *ventana)
{
    return instalado ? instalado->marco(ventana) : nullptr;
}
