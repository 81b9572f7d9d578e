#include "UtilFncWindows.h"

#include "AnchoSegunFuente.h"
#include "Entrel.h"
#include "FormOrder.h"
#include "Twips.h"
#include "UtilFncText.h"

#include <QFontMetricsF>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTreeView>
#include <QTreeWidget>

namespace UtilFnc {

namespace {

// The size a window was given: its fixed size once it has one, else the size the program set or
// Qt gave it. Never a size the window system reports in passing (a late report of the size its
// native window had a moment before), which fixes nothing.
QSize tamanoDado(const QWidget *ventana)
{
    return ventana->minimumSize() == ventana->maximumSize() ? ventana->minimumSize()
                                                            : ventana->size();
}

class FijaAlMostrar : public QObject
{
public:
    explicit FijaAlMostrar(QWidget *ventana) : QObject(ventana)
    {
        setObjectName(QStringLiteral("tamanoFijo"));
        ventana->installEventFilter(this);
    }

    static FijaAlMostrar *de(QWidget *ventana)
    {
        return ventana->findChild<FijaAlMostrar *>(QStringLiteral("tamanoFijo"),
                                                   Qt::FindDirectChildrenOnly);
    }

    // The size it shows at: the size it was given, or what its layout needs with its lists
    // measured where that is more. Decided before it is placed, as it is centred or shows.
    void decide()
    {
        auto *ventana = static_cast<QWidget *>(parent());
        AnchoSegunFuente::midePendientes(ventana);
        fija(ventana, necesita(ventana));
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != parent())
            return QObject::eventFilter(watched, event);
        auto *ventana = static_cast<QWidget *>(watched);
        // Shown, the window keeps its size; a list or a text that grows afterwards takes the
        // window with it.
        if (event->type() == QEvent::Show) {
            decide();
        } else if (event->type() == QEvent::LayoutRequest && ventana->isVisible() &&
                   ventana->layout()) {
            ventana->layout()->activate();
            fija(ventana, necesita(ventana));
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static QSize necesita(const QWidget *ventana)
    {
        QSize tamano = tamanoDado(ventana);
        if (const QLayout *disposicion = ventana->layout())
            tamano = tamano.expandedTo(disposicion->totalMinimumSize());
        return tamano;
    }

    static void fija(QWidget *ventana, const QSize &tamano)
    {
        if (ventana->minimumSize() != tamano || ventana->maximumSize() != tamano)
            ventana->setFixedSize(tamano);
    }
};

// The size of a window whose size is decided before it shows: the size its layout needs with
// its lists measured, or more where it was given more.
class TamanoAlMostrar : public QObject
{
public:
    explicit TamanoAlMostrar(QWidget *ventana) : QObject(ventana)
    {
        setObjectName(QStringLiteral("tamanoDefinitivo"));
        ventana->installEventFilter(this);
    }

    static TamanoAlMostrar *de(QWidget *ventana)
    {
        return ventana->findChild<TamanoAlMostrar *>(QStringLiteral("tamanoDefinitivo"),
                                                     Qt::FindDirectChildrenOnly);
    }

    void decide()
    {
        auto *ventana = static_cast<QWidget *>(parent());
        AnchoSegunFuente::midePendientes(ventana);
        QSize tamano = ventana->testAttribute(Qt::WA_Resized) ? ventana->size()
                                                               : ventana->sizeHint();
        if (const QLayout *disposicion = ventana->layout())
            tamano = tamano.expandedTo(disposicion->totalMinimumSize());
        tamano = tamano.expandedTo(ventana->minimumSize());
        if (ventana->minimumSize() != tamano || ventana->maximumSize() != tamano)
            ventana->setFixedSize(tamano);
        // From now on its layout arranges what it holds within that size and asks the window
        // for nothing.
        if (QLayout *disposicion = ventana->layout())
            disposicion->setSizeConstraint(QLayout::SetNoConstraint);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Before the dialog places itself over its owner, which it does as it shows.
        if (watched == parent() && event->type() == QEvent::Show)
            decide();
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void TamanoFijo(QWidget *window)
{
    new FijaAlMostrar(window);
}

void TamanoDefinitivo(QWidget *window, std::initializer_list<QWidget *> ocultos)
{
    for (QWidget *oculto : ocultos) {
        QSizePolicy politica = oculto->sizePolicy();
        politica.setRetainSizeWhenHidden(true);
        oculto->setSizePolicy(politica);
    }
    new TamanoAlMostrar(window);
}

void CentraForm(QWidget *window)
{
    const QScreen *screen = window->screen();
    if (!screen)
        return;
    // A form laid out by code has no size before it is first shown: centred at that size, its
    // corner stood in the middle of the screen and the form ran off it.
    if (!window->isVisible() && !window->testAttribute(Qt::WA_Resized))
        window->adjustSize();
    // Lists that widen once their rows are measured would widen it after it was centred.
    AnchoSegunFuente::midePendientes(window);
    if (TamanoAlMostrar *tamano = TamanoAlMostrar::de(window))
        tamano->decide();
    if (FijaAlMostrar *fijo = FijaAlMostrar::de(window))
        fijo->decide();
    // The room panels leave; a form taller or wider than it keeps its title bar and its left
    // edge in sight.
    const QRect area = screen->availableGeometry();
    const QRect frame = window->frameGeometry();
    window->move(qMax(area.x(), area.x() + (area.width() - frame.width()) / 2),
                 qMax(area.y(), area.y() + (area.height() - frame.height()) / 2));
}

void LimpiaForm(QWidget *window)
{
    for (QWidget *control : FormOrder::controls(window)) {
        if (auto *field = qobject_cast<Entrel *>(control)) {
            field->setIsTextOk(false);
            field->setText(QString());
            field->setTypeUse(Entrel::UseOptional);
        } else if (auto *label = qobject_cast<QLabel *>(control)) {
            if (label->objectName().endsWith(QStringLiteral("DESC"), Qt::CaseInsensitive))
                label->clear();
        } else if (auto *tree = qobject_cast<QTreeWidget *>(control)) {
            tree->clear();
        } else if (auto *list = qobject_cast<QListWidget *>(control)) {
            list->clear();
        } else if (auto *table = qobject_cast<QTableWidget *>(control)) {
            table->setRowCount(0);
        } else if (auto *view = qobject_cast<QAbstractItemView *>(control)) {
            if (auto *model = qobject_cast<QStandardItemModel *>(view->model()))
                model->removeRows(0, model->rowCount());
        }
    }
}

void ReseteaControles(QWidget *window)
{
    for (QWidget *control : FormOrder::controls(window)) {
        if (auto *field = qobject_cast<Entrel *>(control)) {
            field->setIsTextOk(false);
            field->setTypeUse(Entrel::UseNotApplicable);
        }
    }
}

void FocoAlPrimerCampo(QWidget *shown)
{
    QWidget *window = shown->window();
    for (QWidget *control : FormOrder::controls(window)) {
        if (!shown->isAncestorOf(control))
            continue;
        QWidget *recibe = control;
        if (auto *campo = qobject_cast<Entrel *>(control))
            recibe = campo->lineEdit();
        auto *edit = qobject_cast<QLineEdit *>(recibe);
        if (!edit || edit->isReadOnly() || !edit->isEnabled() || !edit->isVisibleTo(window) ||
            !(edit->focusPolicy() & Qt::TabFocus))
            continue;
        // As Tab brings a broker there: what the field holds is selected, the key replaces it.
        // A field that had the focus already (the move was made by an access key from it) gets
        // no focus-in to select it.
        recibe->setFocus(Qt::TabFocusReason);
        edit->selectAll();
        return;
    }
}

void OrdenaListView(QTreeView *listView, qint16 column)
{
    // The list's order as this helper last set it: a click on the header of a sorted list has
    // flipped the header's indicator (and sorted by it) before the window hears of the click,
    // so the indicator read then would undo every second click.
    static constexpr char SortOrder[] = "SortOrder";
    QHeaderView *header = listView->header();
    const QVariant kept = listView->property(SortOrder);
    // A list never sorted counts as ascending, so its first sort is descending.
    const bool wasAscending =
        kept.isValid() ? kept.toInt() == Qt::AscendingOrder
                       : !listView->isSortingEnabled() ||
                             header->sortIndicatorOrder() == Qt::AscendingOrder;
    const Qt::SortOrder order = wasAscending ? Qt::DescendingOrder : Qt::AscendingOrder;
    listView->setProperty(SortOrder, int(order));
    header->setSortIndicator(column - 1, order);
    listView->setSortingEnabled(true);
    listView->sortByColumn(column - 1, order);
}

namespace {

const QString LineEnd = QStringLiteral("\r\n");
const QString Ellipsis = QStringLiteral("...");

using UtilFnc::TrimBlancos;

// 1-based, as the wrapping rules count: Left, Mid and InStr.
QString left(const QString &s, qsizetype n)
{
    return s.left(qMax<qsizetype>(0, n));
}

QString midFrom(const QString &s, qsizetype position)
{
    return s.mid(position - 1);
}

qsizetype blankAfter(const QString &s, qsizetype position)
{
    return s.indexOf(u' ', position) + 1; // search from position + 1 (1-based); 0 when none
}

class Fitter
{
public:
    Fitter(const QFont &font, qint32 width) : m_metrics(font), m_width(width) {}

    bool exceeds(const QString &text) const
    {
        return m_metrics.horizontalAdvance(text) * Twips::PerPixel > m_width;
    }

    // The longest prefix of a word that fits; at least one character, so that cutting a
    // word too wide for any line always moves on.
    qsizetype fittingPrefix(const QString &word) const
    {
        qsizetype n = 1;
        while (n < word.size() && !exceeds(word.left(n + 1)))
            ++n;
        return n;
    }

private:
    QFontMetricsF m_metrics;
    qint32 m_width;
};

// The line that ends the room: less its last two characters, then "...".
QString cutLine(const QString &line)
{
    return left(line, line.size() - 2) + Ellipsis + LineEnd;
}

} // namespace

QString AjustaTexto(QWidget *window, const QString &text, qint32 width, qint32 lines)
{
    if (lines < 1 || width <= 0)
        return QString();
    const Fitter fit(window->font(), width);
    QString s = TrimBlancos(text);

    if (lines == 1) {
        for (qsizetype n = 1; n <= s.size(); ++n)
            if (fit.exceeds(left(s, n)))
                return left(s, n - 3) + Ellipsis;
        return s;
    }

    QString result;
    qint32 line = 1;
    qsizetype mark = 1; // the blank that ends the words accepted on this line; 1 for none
    while (line <= lines) {
        const qsizetype blank = blankAfter(s, mark);
        if (blank > 0) {
            if (!fit.exceeds(TrimBlancos(left(s, blank)))) {
                mark = blank;
                continue;
            }
            QString current;
            qsizetype rest;
            if (mark == 1) {
                // The first word of the line alone is too wide: it is cut where it reaches
                // the width and goes on on the next line.
                const qsizetype n = fit.fittingPrefix(left(s, blank - 1));
                current = left(s, n);
                rest = n + 1;
            } else {
                current = TrimBlancos(left(s, mark));
                rest = mark;
            }
            ++line;
            if (line > lines) {
                result += cutLine(current);
                break;
            }
            result += current + LineEnd;
            s = TrimBlancos(midFrom(s, rest));
            mark = 1;
            continue;
        }

        const QString current = mark == 1 ? QString() : TrimBlancos(left(s, mark));
        const QString last = mark == 1 ? s : TrimBlancos(midFrom(s, mark));
        const QString joined = current.isEmpty() ? last : current + u' ' + last;
        if (!fit.exceeds(joined)) {
            result += joined + LineEnd;
            break;
        }
        if (current.isEmpty()) {
            // One word left, too wide for a line: cut it as above.
            const qsizetype n = fit.fittingPrefix(last);
            if (line == lines) {
                result += cutLine(left(last, n));
                break;
            }
            result += left(last, n) + LineEnd;
            s = last.mid(n);
            ++line;
            continue;
        }
        if (line == lines) {
            result += current + Ellipsis + LineEnd;
            break;
        }
        // The accepted words make this line; the last word starts the next one.
        result += current + LineEnd;
        s = last;
        mark = 1;
        ++line;
    }
    return result;
}

} // namespace UtilFnc
