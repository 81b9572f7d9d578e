#include "Recordset.h"

#include "CDataBase.h"
#include "RecordsetFilter.h"
#include "ZelError.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {

ZelError noCurrentRecord()
{
    return ZelError(3021,
                    QStringLiteral("BOF o EOF es True, o el registro actual se eliminó. La "
                                   "operación solicitada requiere un registro actual."),
                    QStringLiteral("Zel"));
}

ZelError notFound(const QString &name)
{
    return ZelError(3265,
                    QStringLiteral("No se encontró el elemento en la colección que corresponde "
                                   "al nombre o al ordinal solicitado: %1")
                        .arg(name),
                    QStringLiteral("Zel"));
}

ZelError closedRecordset()
{
    return ZelError(3704, QStringLiteral("No se permite la operación si el objeto está cerrado."),
                    QStringLiteral("Zel"));
}

} // namespace

// --- Field -----------------------------------------------------------------------------------

Value Field::value() const
{
    return m_rs->value(m_index);
}

const QString &Field::name() const
{
    return m_rs->fieldInfo(m_index).name;
}

int Field::type() const
{
    return m_rs->fieldInfo(m_index).type;
}

int Field::definedSize() const
{
    return m_rs->fieldInfo(m_index).definedSize;
}

// --- life ------------------------------------------------------------------------------------

Recordset::Recordset() = default;
Recordset::Recordset(Recordset &&) noexcept = default;
Recordset &Recordset::operator=(Recordset &&) noexcept = default;
Recordset::~Recordset() = default;

void Recordset::appendField(const QString &name, int type, int definedSize)
{
    m_index.insert(name.toLower(), int(m_fields.size()));
    m_fields.append(FieldInfo{name, type, definedSize});
    for (Row &row : m_rows) {
        row.values.append(Value());
        if (!row.original.isEmpty())
            row.original.append(Value());
    }
}

void Recordset::open()
{
    m_open = true;
    rebuildView();
}

void Recordset::close()
{
    m_open = false;
    m_rows.clear();
    m_view.clear();
    m_pos = -1;
    m_editRow = -1;
    m_editSnapshot.reset();
}

const FieldInfo &Recordset::fieldInfo(int index) const
{
    Q_ASSERT(index >= 0 && index < m_fields.size());
    return m_fields[index];
}

int Recordset::fieldIndex(const QString &name) const
{
    return m_index.value(name.toLower(), -1);
}

Field Recordset::field(const QString &name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw notFound(name);
    return Field(this, i);
}

Field Recordset::field(int index) const
{
    if (index < 0 || index >= m_fields.size())
        throw notFound(QString::number(index));
    return Field(this, index);
}

// --- current row -----------------------------------------------------------------------------

void Recordset::requireCurrent(const char *) const
{
    if (!m_open)
        throw closedRecordset();
    if (m_onDeleted || m_pos < 0 || m_pos >= m_view.size())
        throw noCurrentRecord();
}

const Recordset::Row &Recordset::currentRow() const
{
    requireCurrent("read");
    return m_rows[m_view[m_pos]];
}

Recordset::Row &Recordset::currentRow()
{
    requireCurrent("write");
    return m_rows[m_view[m_pos]];
}

Value Recordset::value(const QString &name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw notFound(name);
    return value(i);
}

Value Recordset::value(int index) const
{
    if (index < 0 || index >= m_fields.size())
        throw notFound(QString::number(index));
    return currentRow().values[index];
}

void Recordset::setValue(const QString &name, const Value &value)
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw notFound(name);
    setValue(i, value);
}

void Recordset::setValue(int index, const Value &value)
{
    if (index < 0 || index >= m_fields.size())
        throw notFound(QString::number(index));
    requireCurrent("write");
    beginEdit();
    Row &row = m_rows[m_view[m_pos]];
    row.values[index] = value;
    if (row.status == Status::Unmodified)
        row.status = Status::Modified;
}

void Recordset::beginEdit()
{
    const int row = m_view[m_pos];
    if (m_editRow == row)
        return;
    endEdit();
    m_editRow = row;
    m_editSnapshot = m_rows[row];
}

void Recordset::endEdit()
{
    m_editRow = -1;
    m_editSnapshot.reset();
}

// --- navigation ------------------------------------------------------------------------------

bool Recordset::rowVisible(int rowIndex) const
{
    const Row &row = m_rows[rowIndex];
    if (row.status == Status::Deleted)
        return false;
    switch (m_filterGroup) {
    case FilterPendingRecords:
    case FilterAffectedRecords:
        return row.status != Status::Unmodified;
    default:
        break;
    }
    return !m_filter || m_filter->matches(row.values);
}

void Recordset::rebuildView()
{
    m_view.clear();
    for (int i = 0; i < m_rows.size(); ++i) {
        if (rowVisible(i))
            m_view.append(i);
    }
    m_pos = m_view.isEmpty() ? -1 : 0;
    m_onDeleted = false;
}

void Recordset::rebuildView(int keepRow)
{
    m_view.clear();
    m_pos = -1;
    for (int i = 0; i < m_rows.size(); ++i) {
        if (i == keepRow && m_rows[i].status != Status::Deleted) {
            m_pos = int(m_view.size());
            m_view.append(i);
        } else if (rowVisible(i)) {
            m_view.append(i);
        }
    }
    m_onDeleted = false;
}

bool Recordset::eof() const
{
    return m_view.isEmpty() || m_pos >= m_view.size();
}

bool Recordset::bof() const
{
    return m_view.isEmpty() || m_pos < 0;
}

void Recordset::moveFirst()
{
    if (!m_open)
        throw closedRecordset();
    endEdit();
    m_onDeleted = false;
    m_pos = m_view.isEmpty() ? -1 : 0;
}

void Recordset::moveLast()
{
    if (!m_open)
        throw closedRecordset();
    endEdit();
    m_onDeleted = false;
    m_pos = m_view.isEmpty() ? -1 : int(m_view.size()) - 1;
}

void Recordset::moveNext()
{
    if (!m_open)
        throw closedRecordset();
    endEdit();
    if (m_onDeleted) {
        // The deleted row has left the view: the position already names the next row.
        m_onDeleted = false;
        return;
    }
    if (eof())
        throw noCurrentRecord();
    ++m_pos;
}

void Recordset::movePrevious()
{
    if (!m_open)
        throw closedRecordset();
    endEdit();
    if (m_onDeleted) {
        m_onDeleted = false;
        --m_pos;
        return;
    }
    if (bof())
        throw noCurrentRecord();
    --m_pos;
}

int Recordset::recordCount() const
{
    if (!m_open)
        throw closedRecordset();
    return int(m_view.size());
}

int Recordset::absolutePosition() const
{
    return bof() || eof() ? 0 : m_pos + 1;
}

// --- filter and find -------------------------------------------------------------------------

void Recordset::setFilter(const QString &criteria)
{
    if (!m_open)
        throw closedRecordset();
    endEdit();
    if (criteria.trimmed().isEmpty()) {
        m_filter.reset();
        m_filterText.clear();
    } else {
        m_filter = RecordsetFilter::parse(criteria, *this);
        m_filterText = criteria;
    }
    m_filterGroup = FilterNone;
    rebuildView();
}

void Recordset::setFilter(FilterGroup group)
{
    if (!m_open)
        throw closedRecordset();
    endEdit();
    m_filter.reset();
    m_filterText.clear();
    m_filterGroup = group;
    rebuildView();
}

void Recordset::find(const QString &criteria, int skipRecords, Direction direction)
{
    find(criteria, skipRecords, direction, -1);
}

void Recordset::find(const QString &criteria, int skipRecords, Direction direction, Bookmark start)
{
    if (!m_open)
        throw closedRecordset();
    endEdit();
    const auto condition = RecordsetFilter::parse(criteria, *this);
    int from = m_pos;
    if (start >= 0) {
        from = int(m_view.indexOf(start));
        if (from < 0)
            throw noCurrentRecord();
    }
    const int size = int(m_view.size());
    if (direction == Direction::Forward) {
        if (from < 0)
            from = 0;
        if (m_onDeleted && start < 0)
            skipRecords = qMax(0, skipRecords - 1);
        for (int i = from + skipRecords; i < size; ++i) {
            if (condition->matches(m_rows[m_view[i]].values)) {
                m_pos = i;
                m_onDeleted = false;
                return;
            }
        }
        m_pos = size;
    } else {
        if (from >= size)
            from = size - 1;
        for (int i = from - skipRecords; i >= 0; --i) {
            if (condition->matches(m_rows[m_view[i]].values)) {
                m_pos = i;
                m_onDeleted = false;
                return;
            }
        }
        m_pos = -1;
    }
    m_onDeleted = false;
}

Recordset::Bookmark Recordset::bookmark() const
{
    requireCurrent("bookmark");
    return m_view[m_pos];
}

void Recordset::setBookmark(Bookmark bookmark)
{
    if (!m_open)
        throw closedRecordset();
    endEdit();
    const int at = int(m_view.indexOf(bookmark));
    if (at < 0)
        throw noCurrentRecord();
    m_pos = at;
    m_onDeleted = false;
}

// --- changes ---------------------------------------------------------------------------------

void Recordset::addNew()
{
    if (!m_open)
        throw closedRecordset();
    endEdit();
    Row row;
    row.values = QList<Value>(m_fields.size());
    row.status = Status::New;
    m_rows.append(std::move(row));
    const int added = int(m_rows.size()) - 1;
    rebuildView(added);
    m_editRow = added; // no snapshot: cancelling the edit drops the row
}

void Recordset::update()
{
    if (!m_open)
        throw closedRecordset();
    endEdit();
}

void Recordset::deleteCurrent()
{
    requireCurrent("delete");
    endEdit();
    const int pos = m_pos;
    m_rows[m_view[pos]].status = Status::Deleted;
    m_view.removeAt(pos);
    m_pos = pos;
    m_onDeleted = true;
}

void Recordset::cancelUpdate()
{
    if (!m_open)
        throw closedRecordset();
    if (m_editRow < 0)
        return;
    const int row = m_editRow;
    if (m_editSnapshot) {
        m_rows[row] = *m_editSnapshot;
        endEdit();
        return;
    }
    // A row added and not yet ended: it goes away, as if never added.
    endEdit();
    m_rows.removeAt(row);
    rebuildView();
    moveLast();
}

void Recordset::cancelBatch()
{
    if (!m_open)
        throw closedRecordset();
    endEdit();
    QList<Row> kept;
    for (Row &row : m_rows) {
        if (row.original.isEmpty() && row.status != Status::Unmodified)
            continue; // added since the last write
        if (row.status != Status::Unmodified) {
            row.values = row.original;
            row.status = Status::Unmodified;
        }
        kept.append(std::move(row));
    }
    m_rows = std::move(kept);
    rebuildView();
}

void Recordset::updateBatch()
{
    if (!m_open)
        throw closedRecordset();
    endEdit();
    if (!hasPendingChanges())
        return;
    const int current = (m_pos >= 0 && m_pos < m_view.size() && !m_onDeleted) ? m_view[m_pos] : -1;
    if (m_db)
        m_db->writeBatch(*this);
    QList<Row> kept;
    int newCurrent = -1;
    for (int i = 0; i < m_rows.size(); ++i) {
        Row &row = m_rows[i];
        if (row.status == Status::Deleted)
            continue;
        row.status = Status::Unmodified;
        row.original = row.values;
        if (i == current)
            newCurrent = int(kept.size());
        kept.append(std::move(row));
    }
    m_rows = std::move(kept);
    if (newCurrent >= 0)
        rebuildView(newCurrent);
    else
        rebuildView();
}

Recordset::Status Recordset::status() const
{
    return currentRow().status;
}

bool Recordset::hasPendingChanges() const
{
    for (const Row &row : m_rows) {
        if (row.status != Status::Unmodified)
            return true;
    }
    return false;
}

// --- files -----------------------------------------------------------------------------------

namespace {

QJsonValue encode(const Value &v)
{
    switch (v.type()) {
    case Value::Type::Empty:
        return QJsonArray{QStringLiteral("E")};
    case Value::Type::Null:
        return QJsonValue(QJsonValue::Null);
    case Value::Type::Bool:
        return QJsonArray{QStringLiteral("B"), v.toBool()};
    case Value::Type::Int:
        return QJsonArray{QStringLiteral("I"), QString::number(v.toInt())};
    case Value::Type::Double:
        return QJsonArray{QStringLiteral("F"), v.toDouble()};
    case Value::Type::Decimal:
        return QJsonArray{QStringLiteral("D"), v.toDecimal().toDotString()};
    case Value::Type::Text:
        return v.toText();
    case Value::Type::Date:
        return QJsonArray{QStringLiteral("T"),
                          v.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"))};
    }
    return QJsonValue();
}

Value decode(const QJsonValue &j)
{
    if (j.isNull())
        return Value::null();
    if (j.isString())
        return Value(j.toString());
    const QJsonArray a = j.toArray();
    const QString tag = a.at(0).toString();
    if (tag == u"E")
        return Value();
    if (tag == u"B")
        return Value(a.at(1).toBool());
    if (tag == u"I")
        return Value(qint64(a.at(1).toString().toLongLong()));
    if (tag == u"F")
        return Value(a.at(1).toDouble());
    if (tag == u"D") {
        const auto d = Decimal::parseDot(a.at(1).toString());
        if (d)
            return Value(*d);
    }
    if (tag == u"T") {
        const QDateTime d =
            QDateTime::fromString(a.at(1).toString(), QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
        if (d.isValid())
            return Value(d);
    }
    throw ZelError(3709, QStringLiteral("El archivo del conjunto de registros está dañado."),
                   QStringLiteral("Zel"));
}

const char *statusName(Recordset::Status s)
{
    switch (s) {
    case Recordset::Status::Unmodified:
        return "U";
    case Recordset::Status::New:
        return "N";
    case Recordset::Status::Modified:
        return "M";
    case Recordset::Status::Deleted:
        return "D";
    }
    return "U";
}

} // namespace

void Recordset::save(const QString &path) const
{
    if (!m_open)
        throw closedRecordset();
    QJsonArray fields;
    for (const FieldInfo &f : m_fields)
        fields.append(QJsonObject{{QStringLiteral("name"), f.name},
                                  {QStringLiteral("type"), f.type},
                                  {QStringLiteral("size"), f.definedSize}});
    QJsonArray rows;
    for (const Row &row : m_rows) {
        QJsonArray values;
        for (const Value &v : row.values)
            values.append(encode(v));
        QJsonArray original;
        for (const Value &v : row.original)
            original.append(encode(v));
        rows.append(QJsonObject{{QStringLiteral("s"), QString::fromLatin1(statusName(row.status))},
                                {QStringLiteral("v"), values},
                                {QStringLiteral("o"), original}});
    }
    const QJsonObject doc{{QStringLiteral("zelRecordset"), 1},
                          {QStringLiteral("fields"), fields},
                          {QStringLiteral("rows"), rows}};
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(QJsonDocument(doc).toJson(QJsonDocument::Compact)) < 0 || !file.commit())
        throw ZelError(3004, QStringLiteral("No se puede escribir el archivo '%1'.").arg(path),
                       QStringLiteral("Zel"));
}

Recordset Recordset::openFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ZelError(3002, QStringLiteral("No se puede abrir el archivo '%1'.").arg(path),
                       QStringLiteral("Zel"));
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    const QJsonObject root = doc.object();
    if (error.error != QJsonParseError::NoError || root.value(QStringLiteral("zelRecordset")).toInt() != 1)
        throw ZelError(3709,
                       QStringLiteral("El archivo '%1' no es un conjunto de registros.").arg(path),
                       QStringLiteral("Zel"));
    Recordset rs;
    for (const QJsonValue &f : root.value(QStringLiteral("fields")).toArray()) {
        const QJsonObject o = f.toObject();
        rs.appendField(o.value(QStringLiteral("name")).toString(),
                       o.value(QStringLiteral("type")).toInt(), o.value(QStringLiteral("size")).toInt());
    }
    for (const QJsonValue &r : root.value(QStringLiteral("rows")).toArray()) {
        const QJsonObject o = r.toObject();
        Row row;
        for (const QJsonValue &v : o.value(QStringLiteral("v")).toArray())
            row.values.append(decode(v));
        for (const QJsonValue &v : o.value(QStringLiteral("o")).toArray())
            row.original.append(decode(v));
        if (row.values.size() != rs.m_fields.size() ||
            (!row.original.isEmpty() && row.original.size() != rs.m_fields.size()))
            throw ZelError(3709, QStringLiteral("El archivo del conjunto de registros está dañado."),
                           QStringLiteral("Zel"));
        const QString s = o.value(QStringLiteral("s")).toString();
        row.status = s == u"N" ? Status::New
                     : s == u"M" ? Status::Modified
                     : s == u"D" ? Status::Deleted
                                 : Status::Unmodified;
        rs.m_rows.append(std::move(row));
    }
    rs.open();
    return rs;
}
