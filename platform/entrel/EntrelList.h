#pragma once

#include "Value.h"

#include <QFrame>
#include <QList>
#include <QSqlDatabase>
#include <QStringList>
#include <QVector>

class QCalendarWidget;
class QDate;
class QSortFilterProxyModel;
class QTreeView;
class EntrelListModel;

// One column record of a help list, as the form describes it on a list request.
struct EntrelColumn
{
    QString header;      // caption of the column
    int width = -1;      // twips; 0 hides the column, -1 (not given) takes a default width
    int extra = 0;       // kept for the form; the list does not use it
    QString description; // longer caption, shown as the header's tool tip
};

// What a list request hands back: a query text with the values to bind (in the order of its
// "?" placeholders), or nothing when the form fills the list itself with AddItem; the code
// and description columns of the result; the column records, indexed by result column.
struct EntrelListRequest
{
    QString sql;
    QList<Value> params;
    qint16 codeColumn = 1;
    qint16 descColumn = 0;
    QList<EntrelColumn> columns;
};

// The rows of a help list, as texts, with what the list shows of them.
struct EntrelRows
{
    QStringList fieldNames; // result column names; empty for rows added by the form
    QVector<QStringList> rows;
    QList<EntrelColumn> columns;
    int codeColumn = 1;
    int descColumn = 0;

    // Counts the columns once the rows are in: the widest of the names and the rows.
    void countColumns();
    int columnCount() const { return m_columnCount; }
    // The row whose code equals the text (blanks around either ignored, any letter case);
    // -1 when none does.
    int findCode(const QString &code) const;
    QString code(int row) const;
    QString description(int row) const;

private:
    int m_columnCount = 0;
};

namespace EntrelQuery {
// Runs the form's query with its bound values on the list connection and reads every row
// as text (numbers with "," decimals, dates dd/mm/yyyy, null as the empty text). Raises a
// ZelError when the connection is closed or the query fails.
EntrelRows run(const QSqlDatabase &connection, const QString &sql, const QList<Value> &params);
} // namespace EntrelQuery

// The drop-down help list: a sortable list of the rows under the field. Enter or a double
// click takes the current row; Escape or F4 closes the list without a choice.
class EntrelPopup : public QFrame
{
    Q_OBJECT
public:
    explicit EntrelPopup(QWidget *owner);

    // Shows the rows below the anchor widget. nColumns > 0 shows only the first nColumns
    // columns; sortColumn > 0 sorts by that 1-based column at opening (else the rows keep the
    // query's order). The row whose code is (or begins with) currentCode is made current.
    void open(EntrelRows rows, int nColumns, int sortColumn, const QString &currentCode,
              QWidget *anchor);
    const EntrelRows &rows() const { return m_rows; }
    QTreeView *view() const { return m_view; }

Q_SIGNALS:
    void chosen(int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void choose(const QModelIndex &index);
    // What a shown column needs to show its header and its widest value whole.
    int neededWidth(int column) const;

    EntrelRows m_rows;
    EntrelListModel *m_model;
    QSortFilterProxyModel *m_proxy;
    QTreeView *m_view;
};

// The date picker of a date field (list kind 3): Enter or a click takes the date, Escape
// closes it.
class EntrelCalendar : public QFrame
{
    Q_OBJECT
public:
    explicit EntrelCalendar(QWidget *owner);
    void open(const QDate &current, QWidget *anchor);
    QCalendarWidget *calendar() const { return m_calendar; }

Q_SIGNALS:
    void chosen(const QDate &date);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QCalendarWidget *m_calendar;
};
