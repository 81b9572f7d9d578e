/*
 * Turns the result of a help-list query into rows of plain text, shows such rows or a calendar in
 * a popup next to an anchor widget, and reports the user's pick through the signal chosen. The
 * list popup takes the rows over, a table model reads them through a pointer, and a proxy sorts
 * them for the view without moving them. Row numbers passed to chosen therefore count the unsorted
 * rows. Query failures surface as ZelError, while Escape and F4 close either popup with no signal.
 */
#include "EntrelList.h"

#include "Twips.h"
#include "ZelError.h"

#include <QAbstractTableModel>
#include <QCalendarWidget>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Used where the request gives no width for a column; 1440 twips make an inch, so this is slightly
// more than one. Long contents still widen the column.
constexpr int DefaultColumnTwips = 1500;
constexpr int VisibleRows = 12;

// An empty text is not a number here, so blank cells compare as text and withoutLeadingZeros gets
// at least one character.
bool allDigits(const QString &s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (!c.isDigit())
            return false;
    return true;
}

// The last character is kept even when it is a zero: "007" gives "7" and "000" gives "0". The
// result is a view into the argument, so that string must outlive it.
QStringView withoutLeadingZeros(const QString &s)
{
    qsizetype i = 0;
    while (i < s.size() - 1 && s.at(i) == u'0')
        ++i;
    return QStringView(s).mid(i);
}

} // namespace

// Reads the rows through a pointer it does not own: they must stay alive and unchanged for as long
// as they are set. With a null pointer the table is empty.
class EntrelListModel : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setRows(const EntrelRows *rows)
    {
        // The reset makes the proxy and the view drop the indexes they hold on the former rows.
        beginResetModel();
        m_rows = rows;
        endResetModel();
    }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        // The tree view asks for the children of each row too; answering 0 for a valid parent
        // keeps the table flat.
        return parent.isValid() || !m_rows ? 0 : int(m_rows->rows.size());
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() || !m_rows ? 0 : m_rows->columnCount();
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole || !m_rows)
            return {};
        const QStringList &row = m_rows->rows.at(index.row());
        // Rows may be shorter than the widest one, which sets the column count; their absent cells
        // show blank.
        return index.column() < row.size() ? row.at(index.column()) : QString();
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || !m_rows)
            return {};
        // A request may describe fewer columns than the rows have; the rest fall back to the
        // query's field names, then to an empty title.
        const EntrelColumn *column =
            section < m_rows->columns.size() ? &m_rows->columns.at(section) : nullptr;
        if (role == Qt::DisplayRole) {
            if (column && !column->header.isEmpty())
                return column->header;
            return section < m_rows->fieldNames.size() ? m_rows->fieldNames.at(section) : QString();
        }
        if (role == Qt::ToolTipRole && column)
            return column->description.isEmpty() ? column->header : column->description;
        return {};
    }

private:
    const EntrelRows *m_rows = nullptr;
};

namespace {

// Codes made of digits sort by number ("9" before "10"); other texts ignore letter case.
class ListSortModel : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override
    {
        const QString a = left.data().toString();
        const QString b = right.data().toString();
        if (allDigits(a) && allDigits(b)) {
            // Without leading zeros the longer number is the larger, and equal lengths compare
            // digit by digit: "0042" against "7" becomes "42" against "7", so 7 comes first.
            // Nothing is converted to an integer, so long codes cannot overflow.
            const QStringView x = withoutLeadingZeros(a);
            const QStringView y = withoutLeadingZeros(b);
            if (x.size() != y.size())
                return x.size() < y.size();
            return x < y;
        }
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    }
};

} // namespace

// Takes the larger of the number of field names and the longest row, so rows without field names
// still get columns. The figure is stored: rows added later count only after another call.
void EntrelRows::countColumns()
{
    int n = int(fieldNames.size());
    for (const QStringList &row : rows)
        n = qMax(n, int(row.size()));
    m_columnCount = n;
}

// Returns the first match when codes repeat, and -1 when none matches or there is no code column.
// A blank argument matches a row whose code is blank, so callers must rule that out if they don't
// want it.
int EntrelRows::findCode(const QString &code) const
{
    const QString wanted = code.trimmed();
    if (codeColumn < 0)
        return -1;
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList &row = rows.at(i);
        if (codeColumn < row.size() &&
            QString::compare(row.at(codeColumn).trimmed(), wanted, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// The row must exist, but a code column outside it just gives an empty text.
QString EntrelRows::code(int row) const
{
    const QStringList &r = rows.at(row);
    return codeColumn >= 0 && codeColumn < r.size() ? r.at(codeColumn).trimmed() : QString();
}

QString EntrelRows::description(int row) const
{
    const QStringList &r = rows.at(row);
    return descColumn >= 0 && descColumn < r.size() ? r.at(descColumn) : QString();
}

EntrelRows EntrelQuery::run(const QSqlDatabase &connection, const QString &sql,
                            const QList<Value> &params)
{
    const QString source = QStringLiteral("Entrel.ListRequest");
    if (!connection.isValid() || !connection.isOpen())
        throw ZelError(ZelError::UnexpectedNumber,
                       QStringLiteral("La lista no tiene una conexión abierta"), source);
    QSqlQuery query(connection);
    // Rows are read once from first to last, so the driver need not keep them for going back. This
    // has to be set before the query runs.
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw ZelError(ZelError::UnexpectedNumber, query.lastError().text(), source);
    // Values go to the placeholders by position, so params must follow their order in the SQL.
    for (const Value &v : params)
        query.addBindValue(v.toQVariant());
    if (!query.exec())
        throw ZelError(ZelError::UnexpectedNumber, query.lastError().text(), source);

    EntrelRows out;
    const QSqlRecord record = query.record();
    const int columns = record.count();
    for (int c = 0; c < columns; ++c)
        out.fieldNames << record.fieldName(c);
    while (query.next()) {
        QStringList row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c) {
            const QVariant v = query.value(c);
            // A null becomes an empty cell and text stays as the database gave it, blanks
            // included; other types get their text from Value.
            if (v.isNull())
                row << QString();
            else if (v.typeId() == QMetaType::QString)
                row << v.toString();
            else
                row << Value::fromQVariant(v).toText();
        }
        out.rows.push_back(std::move(row));
    }
    // next() returns false both at the end and on a failure, so without this check a broken read
    // would pass for a shorter list.
    if (query.lastError().isValid())
        throw ZelError(ZelError::UnexpectedNumber, query.lastError().text(), source);
    out.countColumns();
    return out;
}

namespace {

// Places a popup below the anchor, or above it when the screen ends first.
void placeBelow(QWidget *popup, QWidget *anchor)
{
    // The popup must already have its final size, since both its height and width decide the
    // place. With an anchor at y 700, 24 high, a popup 300 high and a screen area ending at 899,
    // 724 + 300 passes the end, so the popup goes to 700 - 300 = 400.
    QPoint at = anchor->mapToGlobal(QPoint(0, anchor->height()));
    if (QScreen *screen = anchor->screen()) {
        const QRect area = screen->availableGeometry();
        if (at.y() + popup->height() > area.bottom())
            at.setY(anchor->mapToGlobal(QPoint(0, 0)).y() - popup->height());
        // Shifts the popup left when it would cross the right edge. The inner qMax keeps the
        // bounds in order for a popup wider than the screen, which then starts at the left edge.
        at.setX(qBound(area.left(), at.x(), qMax(area.left(), area.right() - popup->width())));
    }
    popup->move(at);
}

} // namespace

EntrelPopup::EntrelPopup(QWidget *owner) : QFrame(owner, Qt::Popup)
{
    setObjectName(QStringLiteral("EntrelList"));
    setFrameStyle(QFrame::Box | QFrame::Plain);
    m_model = new EntrelListModel(this);
    m_proxy = new ListSortModel(this);
    m_proxy->setSourceModel(m_model);
    m_view = new QTreeView(this);
    m_view->setObjectName(QStringLiteral("EntrelListView"));
    m_view->setRootIsDecorated(false);
    // Lets the height of the first row stand for all rows, which open() relies on when it computes
    // the popup's height.
    m_view->setUniformRowHeights(true);
    m_view->setAlternatingRowColors(true);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setAllColumnsShowFocus(true);
    m_view->header()->setStretchLastSection(false);
    m_view->header()->setSectionsMovable(false);
    m_view->setModel(m_proxy);
    // Keys reach the view, which has the focus, so Enter, Escape and F4 have to be caught there
    // before it handles them.
    m_view->installEventFilter(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    connect(m_view, &QTreeView::doubleClicked, this, &EntrelPopup::choose);
}

void EntrelPopup::open(EntrelRows rows, int nColumns, int sortColumn, const QString &currentCode,
                       QWidget *anchor)
{
    // Sorting is off while rows and columns change, so the sort left from the last opening is not
    // applied to the new list by the view.
    m_view->setSortingEnabled(false);
    // The model points at m_rows, so it is detached before they are replaced and attached again
    // afterwards.
    m_model->setRows(nullptr);
    m_rows = std::move(rows);
    m_model->setRows(&m_rows);

    const int columns = m_rows.columnCount();
    int width = 0;
    for (int c = 0; c < columns; ++c) {
        // -1 stands for a column without a description, which gets the default width; a width of 0
        // hides the column.
        const int twips = c < m_rows.columns.size() ? m_rows.columns.at(c).width : -1;
        const bool hidden = twips == 0 || (nColumns > 0 && c >= nColumns);
        m_view->setColumnHidden(c, hidden);
        if (!hidden) {
            // The requested width is a minimum: a column grows when its title or a value needs
            // more.
            const int px =
                qMax(Twips::toPixels(twips < 0 ? DefaultColumnTwips : twips), neededWidth(c));
            m_view->setColumnWidth(c, px);
            width += px;
        }
    }
    // Without a sort column the rows keep the order the query gave them.
    m_view->header()->setSortIndicator(
        sortColumn > 0 && sortColumn <= columns ? sortColumn - 1 : -1, Qt::AscendingOrder);
    // Turning sorting on sorts at once by the indicator just set. A sortColumn of 2 means section
    // 1; 0 or a number past the last column gives -1, which leaves the source order.
    m_view->setSortingEnabled(true);

    int current = -1;
    if (!currentCode.trimmed().isEmpty()) {
        current = m_rows.findCode(currentCode);
        // With no exact match, the first row in source order whose code starts with the typed text
        // is taken: "12" finds "120" but not "0112".
        const QString prefix = currentCode.trimmed();
        for (int i = 0; current < 0 && i < m_rows.rows.size(); ++i)
            if (m_rows.code(i).startsWith(prefix, Qt::CaseInsensitive))
                current = i;
    }
    // The row found counts source rows, so it is mapped to its sorted place. An empty list gives
    // an invalid index and nothing becomes current.
    QModelIndex index = m_proxy->mapFromSource(m_model->index(qMax(current, 0), 0));
    if (index.isValid()) {
        m_view->setCurrentIndex(index);
        m_view->scrollTo(index, QAbstractItemView::PositionAtCenter);
    }

    // Every column fits across, so the list never scrolls sideways; it scrolls down only when
    // it holds more rows than it shows.
    const bool scrolls = m_rows.rows.size() > VisibleRows;
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->ensurePolished();
    const int hinted = m_view->sizeHintForRow(0);
    // An empty list has no row to measure, so the height comes from the font.
    const int rowHeight = hinted > 0 ? hinted : m_view->fontMetrics().height() + 4;
    // An empty list still gets the height of one row; 5 rows show 5 and 40 show 12.
    const int shownRows = qBound(1, int(m_rows.rows.size()), VisibleRows);
    const int frame = 2 * frameWidth() + 2 * m_view->frameWidth();
    const int scroll = scrolls ? m_view->verticalScrollBar()->sizeHint().width() : 0;
    resize(qMax(anchor->width(), width + scroll + frame),
           m_view->header()->sizeHint().height() + shownRows * rowHeight + frame);
    // Comes after the resize, because the position depends on the popup's size.
    placeBelow(this, anchor);
    show();
    m_view->setFocus(Qt::PopupFocusReason);
}

// Gives the pixels the column needs for the wider of its title and its longest value. It reads
// m_rows and the model, so both must hold the new list first.
int EntrelPopup::neededWidth(int column) const
{
    QStyle *style = m_view->style();
    const QHeaderView *header = m_view->header();
    // A header's text with its margins and the sort arrow beside it.
    const int headerRoom = 2 * style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) +
                           style->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header) +
                           style->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, header);
    const QString title = m_model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    int needed = QFontMetrics(header->font()).horizontalAdvance(title) + headerRoom;

    // The widest value. Values are measured longest first, and only while one so long could
    // still be wider than the widest found: a long list costs a few measures, not one a row.
    const QFontMetrics fm(m_view->font());
    QList<const QString *> values;
    values.reserve(m_rows.rows.size());
    for (const QStringList &row : m_rows.rows)
        if (column < row.size() && !row.at(column).isEmpty())
            values.append(&row.at(column));
    std::sort(values.begin(), values.end(),
              [](const QString *x, const QString *y) { return x->size() > y->size(); });
    int widest = 0;
    for (const QString *value : std::as_const(values)) {
        // With a widest value of 80 pixels and a font whose widest character takes 10, a value of
        // 8 characters cannot exceed 80, nor can the shorter ones after it.
        if (qsizetype(value->size()) * fm.maxWidth() <= widest)
            break;
        widest = qMax(widest, fm.horizontalAdvance(*value));
    }
    const int cellRoom =
        2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_view) + 1) +
        fm.averageCharWidth();
    return qMax(needed, widest + cellRoom);
}

// Takes an index of the sorted view and emits the row's number in the unsorted rows. The popup is
// hidden first, so handlers run with the list closed. Enter with no current row does nothing and
// leaves the list open.
void EntrelPopup::choose(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    const int row = m_proxy->mapToSource(index).row();
    hide();
    Q_EMIT chosen(row);
}

bool EntrelPopup::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            choose(m_view->currentIndex());
            return true;
        case Qt::Key_Escape:
        case Qt::Key_F4:
            hide();
            return true;
        default:
            break;
        }
    }
    return QFrame::eventFilter(watched, event);
}

EntrelCalendar::EntrelCalendar(QWidget *owner) : QFrame(owner, Qt::Popup)
{
    setObjectName(QStringLiteral("EntrelCalendar"));
    setFrameStyle(QFrame::Box | QFrame::Plain);
    m_calendar = new QCalendarWidget(this);
    m_calendar->setGridVisible(true);
    m_calendar->installEventFilter(this);
    // The calendar is built from inner widgets and a key goes to the one with the focus, so each
    // of them needs the filter for Escape and F4 to work.
    for (QWidget *child : m_calendar->findChildren<QWidget *>())
        child->installEventFilter(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_calendar);
    connect(m_calendar, &QCalendarWidget::activated, this, [this](const QDate &date) {
        hide();
        Q_EMIT chosen(date);
    });
    connect(m_calendar, &QCalendarWidget::clicked, this, [this](const QDate &date) {
        hide();
        Q_EMIT chosen(date);
    });
}

void EntrelCalendar::open(const QDate &current, QWidget *anchor)
{
    // An empty or unreadable date in the field arrives as an invalid one; the calendar then starts
    // at today.
    m_calendar->setSelectedDate(current.isValid() ? current : QDate::currentDate());
    // Settles the size before placeBelow uses it.
    adjustSize();
    placeBelow(this, anchor);
    show();
    m_calendar->setFocus(Qt::PopupFocusReason);
}

bool EntrelCalendar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Escape || key == Qt::Key_F4) {
            hide();
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}
