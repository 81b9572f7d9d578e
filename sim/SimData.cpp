/*
 * Reads "|"-separated text tables into memory and hands out their cells by column name. SimData
 * loads a table on its first use and keeps it in a map, so later lookups and added rows work on
 * that one copy and the file is not read again. A missing file, column, setting or cell raises
 * SimDataError rather than giving an empty value. The text helpers at the end interpret cell and
 * request texts: dates, validity ranges, CUIT numbers and tariff positions.
 */
#include "SimData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringTokenizer>

QString SimTable::Row::operator[](const QString &column) const
{
    // Goes through the name index, so column order in the file does not matter to callers; the
    // match is exact and case-sensitive.
    const auto it = m_table->m_index.constFind(column);
    if (it == m_table->m_index.constEnd())
        throw SimDataError(QStringLiteral("%1: no hay columna %2").arg(m_table->m_name, column));
    return m_table->m_rows.at(m_index).value(*it);
}

void SimTable::scan(const QString &path,
                    const std::function<void(const QList<QStringView> &cells)> &header,
                    const std::function<void(const QList<QStringView> &cells)> &row)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw SimDataError(QStringLiteral("no se pudo leer %1").arg(path));
    const QString name = QFileInfo(path).fileName();
    // Line by line, cut in place: a downloaded table has thousands of lines, and a buffer of the
    // whole file costs more in fresh memory than its lines do.
    QList<QStringView> cells;
    qsizetype columns = 0;
    int lineNumber = 0;
    while (!file.atEnd()) {
        ++lineNumber;
        // This string owns the characters the views in cells point to, so they die at the end of
        // the iteration; a callback that wants to keep a cell must copy it.
        const QString text = QString::fromUtf8(file.readLine());
        const QStringView line = QStringView(text).trimmed();
        // Trimming comes first, so an indented "#" also starts a comment, and a data row whose
        // first cell begins with "#" is skipped.
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        cells.clear();
        for (const QStringView cell : QStringTokenizer(line, u'|'))
            cells.append(cell.trimmed());
        // Zero means the header is still to come. A non-empty line yields at least one cell, so
        // the count is positive from then on.
        if (columns == 0) {
            columns = cells.size();
            header(cells);
            continue;
        }
        // Empty cells count, also at the end: "a|b|" has three cells and does not fit a two-column
        // table.
        if (cells.size() != columns)
            throw SimDataError(QStringLiteral("%1, línea %2: %3 celdas donde hay %4 columnas")
                                   .arg(name)
                                   .arg(lineNumber)
                                   .arg(cells.size())
                                   .arg(columns));
        row(cells);
    }
    if (columns == 0)
        throw SimDataError(QStringLiteral("%1 no nombra sus columnas").arg(name));
}

SimTable SimTable::load(const QString &path)
{
    SimTable table;
    table.m_name = QFileInfo(path).fileName();
    auto strings = [](const QList<QStringView> &cells) {
        QStringList out;
        out.reserve(cells.size());
        for (const QStringView cell : cells)
            out.append(cell.toString());
        return out;
    };
    // The header callback runs before any row, so the index is complete by then; a repeated column
    // name resolves to its last position.
    scan(
        path,
        [&](const QList<QStringView> &cells) {
            table.m_columns = strings(cells);
            for (int i = 0; i < table.m_columns.size(); ++i)
                table.m_index.insert(table.m_columns.at(i), i);
        },
        [&](const QList<QStringView> &cells) { table.m_rows.append(strings(cells)); });
    return table;
}

// Walks the whole table and returns matches in file order. The rows hold a pointer to this table
// and an index, not the cells, so they must not outlive it.
QList<SimTable::Row> SimTable::where(const QString &column, const QString &value) const
{
    const auto it = m_index.constFind(column);
    if (it == m_index.constEnd())
        throw SimDataError(QStringLiteral("%1: no hay columna %2").arg(m_name, column));
    QList<Row> out;
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).value(*it) == value)
            out.append(Row(this, i));
    }
    return out;
}

void SimTable::append(const QStringList &cells)
{
    if (cells.size() != m_columns.size())
        throw SimDataError(QStringLiteral("%1: la fila no tiene %2 celdas")
                               .arg(m_name)
                               .arg(m_columns.size()));
    m_rows.append(cells);
}

void SimData::appendRow(const QString &file, const QStringList &cells)
{
    // Loads the file if needed, so that the find below succeeds and the new row follows those of
    // the file.
    table(file);
    m_tables.find(file)->second.append(cells);
}

const SimTable &SimData::table(const QString &file)
{
    auto it = m_tables.find(file);
    // When the load raises, nothing is stored and the next call tries the file again. Entries of a
    // std::map stay in place, so references returned earlier remain valid as more tables are
    // added.
    if (it == m_tables.end())
        it = m_tables.emplace(file, SimTable::load(QDir(m_folder).filePath(file))).first;
    return it->second;
}

QString SimData::setting(const QString &file, const QString &name)
{
    const QList<SimTable::Row> rows = table(file).where(QStringLiteral("nombre"), name);
    if (rows.isEmpty())
        throw SimDataError(QStringLiteral("%1 no tiene %2").arg(file, name));
    // With a repeated name the first row wins.
    return rows.first()[QStringLiteral("valor")];
}

QDate SimData::operationDate()
{
    const QString value = setting(QStringLiteral("sistema.txt"), QStringLiteral("fecha_operacion"));
    // Evaluated on each call, so a simulator left running moves on to the next day.
    if (value.compare(QStringLiteral("hoy"), Qt::CaseInsensitive) == 0)
        return QDate::currentDate();
    const QDate date = SimText::parseDate(value);
    if (!date.isValid())
        throw SimDataError(QStringLiteral("sistema.txt: fecha_operacion no es una fecha"));
    return date;
}

namespace SimText {

QDate parseDate(const QString &text)
{
    const QString t = text.trimmed();
    QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    // The compact form is tried only at exactly eight characters: "05032024" gives 5 March 2024.
    if (!d.isValid() && t.size() == 8)
        d = QDate::fromString(t, QStringLiteral("ddMMyyyy"));
    return d;
}

bool validAt(const QString &from, const QString &to, const QDate &date)
{
    const QDate f = parseDate(from);
    const QDate t = parseDate(to);
    // A bound that does not parse counts as absent. From 01/01/2024 to 01/02/2024, 31 January is
    // inside and 1 February is not.
    return (!f.isValid() || f <= date) && (!t.isValid() || date < t);
}

bool isCuit(const QString &text)
{
    if (text.size() != 11)
        return false;
    static const int weights[10] = {5, 4, 3, 2, 7, 6, 5, 4, 3, 2};
    int sum = 0;
    for (int i = 0; i < 11; ++i) {
        if (!text.at(i).isDigit())
            return false;
        if (i < 10)
            sum += text.at(i).digitValue() * weights[i];
    }
    const int remainder = sum % 11;
    // For 2012345678 the weighted sum is 148, the remainder 5 and the check digit 6, so
    // 20123456786 passes.
    const int check = remainder < 2 ? remainder : 11 - remainder;
    return check == text.at(10).digitValue();
}

QString position(const QString &text)
{
    QString p = text.trimmed().toUpper();
    // The full form NNNN.NN.NN.NNNL ends in its check letter, as does the longer form the
    // invented positions of the data take.
    if ((p.size() == 15 || p.size() == 16) && p.back().isLetter())
        p.chop(1);
    return p;
}

} // namespace SimText
