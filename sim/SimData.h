#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>

// The simulator's data: plain text files in its data folder, one table each. A table file has
// comment lines ("#"), blank lines, a first line naming the columns and then one line per row,
// cells separated by "|" (blanks around a cell are not part of it).
class SimTable
{
public:
    class Row
    {
    public:
        Row(const SimTable *table, int index) : m_table(table), m_index(index) {}
        // The cell of a column; raises for a column the table does not have.
        QString operator[](const QString &column) const;

    private:
        const SimTable *m_table;
        int m_index;
    };

    // Reads a table file; raises SimDataError when it cannot be read or a row does not fit.
    static SimTable load(const QString &path);
    // Reads a table file without keeping it, for a table served whole: `header` gets the
    // column names, then `row` each row's cells, as views valid during the call. Raises as load.
    static void scan(const QString &path,
                     const std::function<void(const QList<QStringView> &cells)> &header,
                     const std::function<void(const QList<QStringView> &cells)> &row);

    int size() const { return int(m_rows.size()); }
    Row row(int index) const { return Row(this, index); }
    const QStringList &columns() const { return m_columns; }
    // The rows whose cell in `column` equals `value` (exactly).
    QList<Row> where(const QString &column, const QString &value) const;
    // Adds a row in memory, cells in column order; raises when they do not fit the columns.
    void append(const QStringList &cells);

private:
    QString m_name;
    QStringList m_columns;
    QHash<QString, int> m_index;
    QList<QStringList> m_rows;
};

class SimDataError : public std::runtime_error
{
public:
    explicit SimDataError(const QString &what) : std::runtime_error(what.toStdString()) {}
};

// The tables of one data folder, read on first use.
class SimData
{
public:
    explicit SimData(QString folder) : m_folder(std::move(folder)) {}

    const SimTable &table(const QString &file);
    // What the simulator learns while it runs (a registration): a row added to the table in
    // memory, the file left as shipped.
    void appendRow(const QString &file, const QStringList &cells);
    // A name | value table read as settings.
    QString setting(const QString &file, const QString &name);
    const QString &folder() const { return m_folder; }

    // The operation date the simulator answers: setting "fecha_operacion" of sistema.txt, a
    // date dd/mm/yyyy or "hoy" for today.
    QDate operationDate();

private:
    QString m_folder;
    std::map<QString, SimTable> m_tables;
};

// Helpers shared by the handlers.
namespace SimText {
// A date dd/mm/yyyy or ddmmyyyy; invalid when it is neither.
QDate parseDate(const QString &text);
// True when the date lies in [from, to), either bound being optional (empty).
bool validAt(const QString &from, const QString &to, const QDate &date);
// Eleven digits whose last is the check digit of the first ten.
bool isCuit(const QString &text);
// A tariff position without its check letter (the full form of 15 characters, or the
// simulator's 16).
QString position(const QString &text);
} // namespace SimText
