/*
 * Holds a table in memory by column, with a cursor, a filter, pending changes and a JSON file
 * form. Stored values stay in m_columns; a changed or added row has a full copy in m_edits, and
 * m_state packs its status with whether it is stored. m_view lists the visible rows in order and
 * m_pos is a place in that list, so a read goes from view to row, then to the edit or the column.
 * Changes stay pending until updateBatch folds them into the columns or cancelBatch undoes them.
 * save() writes original and current values, and openFile() restores both.
 */
#include "Recordset.h"

#include "ArchivoAcotado.h"
#include "CDataBase.h"
#include "RecordsetFilter.h"
#include "ZelError.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <stdexcept>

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
    // A Field holds no value of its own: it reads the row that is current at the time of the call,
    // so the same Field gives another value after a move.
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

// Adds a column, also to a set that already has rows. A second field with the same name takes over
// the look-up by name, while the first can still be reached by its index.
void Recordset::appendField(const QString &name, int type, int definedSize)
{
    // Kept in lower and upper case: most look-ups name a column in one of them.
    m_index.insert(name.toLower(), int(m_fields.size()));
    m_index.insert(name.toUpper(), int(m_fields.size()));
    m_fields.append(FieldInfo{name, type, definedSize});
    RecordsetColumn column;
    // Rows already present get an Empty cell, here and in their edits below, so that every column
    // and every edit keeps one value for each row or field.
    for (int i = 0; i < rowCount(); ++i)
        column.append(Value());
    m_columns.append(std::move(column));
    m_edits.forEach([](int, Edit &edit) { edit.values.append(Value()); });
}

void Recordset::open()
{
    m_open = true;
    rebuildView();
}

// Drops the rows but keeps the fields, so the set can be filled and opened again with the same
// structure.
void Recordset::close()
{
    m_open = false;
    for (RecordsetColumn &column : m_columns)
        column = RecordsetColumn();
    m_state.clear();
    m_edits.clear();
    // The id counter is not reset, so a bookmark from before the close matches no later row. After
    // 3 rows and a close, the next row is at position 0 with id 3, and ids must be listed; a set
    // that had no row can still use positions as ids.
    m_idsByPosition = m_nextRowId == 0;
    m_ids.clear();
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

// Gives -1 for an unknown name; the callers turn that into error 3265.
int Recordset::fieldIndex(const QString &name) const
{
    // Most look-ups name the column as it is kept: no lower-case copy for those.
    const auto it = m_index.constFind(name);
    if (it != m_index.cend())
        return *it;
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

// --- rows ------------------------------------------------------------------------------------

Value Recordset::cell(int row, int column) const
{
    // An edit holds the whole row, so it answers for untouched columns too. For an added row it is
    // the one source of values, as its column cells are null fillers.
    if (const Edit *edit = editOf(row))
        return edit->values.at(column);
    return m_columns[column].at(row);
}

QList<Value> Recordset::rowValues(int row) const
{
    if (const Edit *edit = editOf(row))
        return edit->values;
    return originalValues(row);
}

QList<Value> Recordset::originalValues(int row) const
{
    // An added row that was not written yet has no original values and gives an empty list; save()
    // writes that as an empty "o", which openFile() reads back as an added row.
    QList<Value> values;
    if (!rowStored(row))
        return values;
    values.reserve(m_columns.size());
    for (const RecordsetColumn &column : m_columns)
        values.append(column.at(row));
    return values;
}

Recordset::Edit &Recordset::setEdit(int row, Edit edit)
{
    return m_edits.set(row, std::make_unique<Edit>(std::move(edit)));
}

// The high bits of the row pick a block and the low bits a slot in it; a block is created at the
// first edit that falls in it, so long stretches of unedited rows cost little. Each edit is held
// by pointer: the returned reference survives the growth of m_blocks and ends when that row's edit
// is replaced or dropped.
Recordset::Edit &Recordset::EditTable::set(int row, std::unique_ptr<Edit> edit)
{
    const std::size_t b = std::size_t(row) >> Bits;
    if (b >= m_blocks.size())
        m_blocks.resize(b + 1);
    if (!m_blocks[b])
        m_blocks[b] = std::make_unique<Block>();
    std::unique_ptr<Edit> &at = (*m_blocks[b])[row & Mask];
    at = std::move(edit);
    return *at;
}

// Hands the edit over to the caller and leaves the slot empty; null when the row has none.
std::unique_ptr<Recordset::Edit> Recordset::EditTable::take(int row)
{
    const std::size_t b = std::size_t(row) >> Bits;
    if (b >= m_blocks.size() || !m_blocks[b])
        return nullptr;
    return std::move((*m_blocks[b])[row & Mask]);
}

// A row at the end: stored with its original values, or (original null) added with `values`.
void Recordset::appendRow(const QList<Value> *original, const QList<Value> *values, Status status)
{
    const int row = rowCount();
    if (original) {
        for (int c = 0; c < m_columns.size(); ++c)
            m_columns[c].append(original->at(c));
    } else {
        // The row is added to the columns as well, so that a row index means the same in
        // m_columns, m_state and m_edits. updateBatch later overwrites these nulls with the real
        // values.
        for (RecordsetColumn &column : m_columns)
            column.appendNull();
    }
    if (values)
        setEdit(row, Edit{*values});
    m_state.append(quint8(quint8(status) | (original ? StoredBit : 0)));
    // While each id equals its row's position, no list of ids is kept. Once rows have been removed
    // the two differ: if row 1 of 3 goes, the ids are {0, 2}, and the next row sits at position 2
    // with id 3.
    if (m_idsByPosition && m_nextRowId == row) {
        ++m_nextRowId;
    } else {
        if (m_idsByPosition) {
            m_ids.resize(row);
            for (int i = 0; i < row; ++i)
                m_ids[i] = i;
            m_idsByPosition = false;
        }
        m_ids.append(m_nextRowId++);
    }
}

// Removes the rows marked false and closes the gaps. m_view and m_pos still hold the old row
// indexes afterwards, so the callers rebuild the view right after it.
void Recordset::keepRows(const QList<bool> &keep)
{
    if (!keep.contains(false))
        return;
    // The ids are written out before anything moves, since a position stops telling the id once a
    // row before it is gone.
    if (m_idsByPosition) {
        m_ids.resize(rowCount());
        for (int i = 0; i < rowCount(); ++i)
            m_ids[i] = i;
        m_idsByPosition = false;
    }
    for (RecordsetColumn &column : m_columns)
        column.keepRows(keep);
    // In place: a large set does not hold its rows' states and ids twice.
    EditTable edits;
    int kept = 0;
    for (int i = 0; i < keep.size(); ++i) {
        if (!keep[i])
            continue;
        // The slot being filled is at or before the one being read, so nothing unread is
        // overwritten. With keep {true, false, true}, row 2 moves to slot 1 with its edit, state
        // and id.
        if (std::unique_ptr<Edit> edit = m_edits.take(i))
            edits.set(kept, std::move(edit));
        m_state[kept] = m_state[i];
        m_ids[kept] = m_ids[i];
        ++kept;
    }
    m_edits = std::move(edits);
    m_state.resize(kept);
    m_state.squeeze();
    m_ids.resize(kept);
    m_ids.squeeze();
}

// --- current row -----------------------------------------------------------------------------

void Recordset::requireCurrent(const char *) const
{
    // A closed set is reported before a missing row. m_onDeleted is tested apart from the range
    // because, after a delete, m_pos may already name the following row, which must not be read as
    // if it were the deleted one.
    if (!m_open)
        throw closedRecordset();
    if (m_onDeleted || m_pos < 0 || m_pos >= m_view.size())
        throw noCurrentRecord();
}

// Turns the position in the view into the row index that the columns, edits and states use.
int Recordset::currentRow() const
{
    requireCurrent("read");
    return m_view[m_pos];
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
    return cell(currentRow(), index);
}

void Recordset::setValue(const QString &name, const Value &value)
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw notFound(name);
    setValue(i, value);
}

// Changes the current row in memory, and writes nothing to the database until updateBatch.
void Recordset::setValue(int index, const Value &value)
{
    if (index < 0 || index >= m_fields.size())
        throw notFound(QString::number(index));
    requireCurrent("write");
    // Comes before any change, so that the snapshot holds the row as cancelUpdate must give it
    // back.
    beginEdit();
    const int row = m_view[m_pos];
    Edit *edit = m_edits.get(row);
    // The first change to a stored row copies all its values into an edit; the columns keep the
    // originals, which cancelBatch falls back on and save() writes as "o".
    if (!edit)
        edit = &setEdit(row, Edit{originalValues(row), 0});
    edit->values[index] = value;
    // updateBatch copies just the touched columns of a stored row, so a change that is not marked
    // here would be lost there.
    edit->touch(index);
    // An added row stays New however often it is changed, since it still has to be inserted rather
    // than updated.
    if (rowStatus(row) == Status::Unmodified)
        setRowStatus(row, Status::Modified);
}

// Opens an edit on the current row. Further changes to the same row keep the first snapshot, so
// cancelUpdate undoes them all together; a change to another row accepts the earlier edit first. A
// row just made by addNew is already under edit without a snapshot and stays so.
void Recordset::beginEdit()
{
    const int row = m_view[m_pos];
    if (m_editRow == row)
        return;
    endEdit();
    m_editRow = row;
    EditSnapshot snapshot;
    // With no edit so far the snapshot's edit stays unset, which tells cancelUpdate to drop the
    // edit instead of restoring one.
    if (const Edit *edit = editOf(row))
        snapshot.edit = *edit;
    snapshot.state = m_state[row];
    m_editSnapshot = std::move(snapshot);
}

// Accepts the edit: the values are already in place, and just the way back is forgotten. Every
// move, filter, find, update or delete goes through here, so cancelUpdate has nothing to undo
// after any of them.
void Recordset::endEdit()
{
    m_editRow = -1;
    m_editSnapshot.reset();
}

// --- navigation ------------------------------------------------------------------------------

bool Recordset::rowVisible(int rowIndex) const
{
    // A deleted row is hidden under every filter, even the one for pending rows, though it stays
    // in storage until the batch is written or cancelled.
    const Status status = rowStatus(rowIndex);
    if (status == Status::Deleted)
        return false;
    // Both groups select the same rows, those added or modified. The criteria filter is not
    // consulted for them; setting one kind of filter clears the other.
    switch (m_filterGroup) {
    case FilterPendingRecords:
    case FilterAffectedRecords:
        return status != Status::Unmodified;
    default:
        break;
    }
    return !m_filter || m_filter->matches(*this, rowIndex);
}

int Recordset::viewIndexOf(Bookmark bookmark) const
{
    // Rows are only ever added at the end, with the next id, and keep their order: the view's
    // ids grow along it.
    int low = 0;
    // Finds the first id that is not below the bookmark. With view ids {0, 3, 4} and bookmark 3,
    // mid 1 lowers high to 1, mid 0 raises low to 1, and view position 1 matches. A row that is
    // hidden or gone gives -1.
    int high = m_view.size();
    while (low < high) {
        const int mid = low + (high - low) / 2;
        if (rowId(m_view[mid]) < bookmark)
            low = mid + 1;
        else
            high = mid;
    }
    return low < m_view.size() && rowId(m_view[low]) == bookmark ? low : -1;
}

// Walks all the rows and leaves the position on the first visible one, or at -1 when there is
// none.
void Recordset::rebuildView()
{
    m_view.clear();
    for (int i = 0; i < rowCount(); ++i) {
        if (rowVisible(i))
            m_view.append(i);
    }
    m_pos = m_view.isEmpty() ? -1 : 0;
    m_onDeleted = false;
}

// Keeps keepRow in view and current even if the filter does not match it, so a row being added or
// just saved does not vanish under the user of the set. If that row is deleted, the position stays
// at -1.
void Recordset::rebuildView(int keepRow)
{
    m_view.clear();
    m_pos = -1;
    for (int i = 0; i < rowCount(); ++i) {
        if (i == keepRow && rowStatus(i) != Status::Deleted) {
            m_pos = int(m_view.size());
            m_view.append(i);
        } else if (rowVisible(i)) {
            m_view.append(i);
        }
    }
    m_onDeleted = false;
}

// m_pos runs from -1 (before the first row) to the view's size (after the last). An empty view is
// at both ends at once, whatever m_pos holds.
bool Recordset::eof() const
{
    return m_view.isEmpty() || m_pos >= m_view.size();
}

bool Recordset::bof() const
{
    return m_view.isEmpty() || m_pos < 0;
}

// On an empty view it leaves the position at -1 and raises no error, unlike a further moveNext at
// the end.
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
    // Stepping off the last row onto EOF is allowed; the error comes when the position is already
    // there.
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
        // After a delete at position 2, the following row holds 2 and the previous one 1, so one
        // step back is right. After a delete at 0 this lands on -1, BOF, without an error.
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

// Counts from 1 within the filtered view, with 0 for no position: at either end or with no visible
// rows.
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
    // Blank criteria remove the filter and show every row that is not deleted.
    if (criteria.trimmed().isEmpty()) {
        m_filter.reset();
        m_filterText.clear();
    } else {
        // Parsed before anything is replaced: criteria that fail to parse throw and leave the old
        // filter, its text and the view as they were, though the open edit has been accepted by
        // then.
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

// Searches the visible rows from the bookmark, or from the current position when start is
// negative. A search that finds nothing does not throw: it leaves the position at EOF going
// forward and at BOF going backward, which is how a caller learns of it.
void Recordset::find(const QString &criteria, int skipRecords, Direction direction, Bookmark start)
{
    if (!m_open)
        throw closedRecordset();
    endEdit();
    // Parsed first, so bad criteria leave the position where it was.
    const auto condition = RecordsetFilter::parse(criteria, *this);
    int from = m_pos;
    if (start >= 0) {
        from = viewIndexOf(start);
        if (from < 0)
            throw noCurrentRecord();
    }
    const int size = int(m_view.size());
    if (direction == Direction::Forward) {
        // From BOF a forward search begins at the first row, and from EOF a backward one begins at
        // the last; the skip is counted from there.
        if (from < 0)
            from = 0;
        // After a delete the position already names the next row, so one skip is already done:
        // skipping 1 becomes 0 and that next row is tested. A search from a bookmark has its own
        // starting row and needs no such correction.
        if (m_onDeleted && start < 0)
            skipRecords = qMax(0, skipRecords - 1);
        for (int i = from + skipRecords; i < size; ++i) {
            if (condition->matches(*this, m_view[i])) {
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
            if (condition->matches(*this, m_view[i])) {
                m_pos = i;
                m_onDeleted = false;
                return;
            }
        }
        m_pos = -1;
    }
    m_onDeleted = false;
}

// The bookmark is the row's id, not its position, so it still finds the row after a new filter or
// the removal of other rows.
Recordset::Bookmark Recordset::bookmark() const
{
    requireCurrent("bookmark");
    return rowId(m_view[m_pos]);
}

void Recordset::setBookmark(Bookmark bookmark)
{
    if (!m_open)
        throw closedRecordset();
    endEdit();
    // A row gone since (deleted and written, cancelled) is no row at all.
    const int at = viewIndexOf(bookmark);
    // A row hidden by the present filter fails here in the same way as one that is gone, and the
    // position does not change.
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
    // The row starts with one Empty value for each field.
    const QList<Value> values(m_fields.size());
    appendRow(nullptr, &values, Status::New);
    const int added = rowCount() - 1;
    if (!m_filter && m_filterGroup == FilterNone && m_view.size() == added) {
        // Every earlier row is in view: the new one goes at the end, without walking them all
        // again (a record set filled row by row stays linear).
        m_view.append(added);
        m_pos = int(m_view.size()) - 1;
        m_onDeleted = false;
    } else {
        // With a filter on, or a deleted row out of view, the view is built again with the new row
        // in it even if the filter would hide it, so that its values can be set.
        rebuildView(added);
    }
    m_editRow = added; // no snapshot: cancelling the edit drops the row
}

void Recordset::update()
{
    // Closes the edit of the current row and sends nothing to the database; that is left to
    // updateBatch.
    if (!m_open)
        throw closedRecordset();
    endEdit();
}

// Marks the row and takes it out of the view, but keeps its storage: updateBatch needs it to write
// the deletion and cancelBatch to bring it back. Until the next move no row is current, even
// though m_pos stays in place.
void Recordset::deleteCurrent()
{
    requireCurrent("delete");
    endEdit();
    const int pos = m_pos;
    setRowStatus(m_view[pos], Status::Deleted);
    m_view.removeAt(pos);
    m_pos = pos;
    m_onDeleted = true;
}

// Undoes the edit in course, back to the last point where it was accepted; without one it does
// nothing. Earlier accepted changes to the same row remain, since the snapshot includes them.
void Recordset::cancelUpdate()
{
    if (!m_open)
        throw closedRecordset();
    if (m_editRow < 0)
        return;
    const int row = m_editRow;
    if (m_editSnapshot) {
        if (m_editSnapshot->edit)
            setEdit(row, *m_editSnapshot->edit);
        else
            dropEdit(row);
        // The status goes back with the values: a row first changed in this edit is Unmodified
        // again and will not be written.
        m_state[row] = m_editSnapshot->state;
        endEdit();
        return;
    }
    // A row added and not yet ended: it goes away, as if never added.
    endEdit();
    // The row leaves storage altogether instead of being marked deleted, so no later batch sees
    // it. The view is then rebuilt and the position goes to the last visible row.
    QList<bool> keep(rowCount(), true);
    keep[row] = false;
    keepRows(keep);
    rebuildView();
    moveLast();
}

// Undoes everything since the last write: added rows are removed, and changed or deleted ones show
// their stored values again. The position goes to the first visible row.
void Recordset::cancelBatch()
{
    if (!m_open)
        throw closedRecordset();
    endEdit();
    QList<bool> keep(rowCount(), true);
    for (int i = 0; i < rowCount(); ++i) {
        if (rowStatus(i) == Status::Unmodified)
            continue;
        // This also covers a row that was added and then deleted: it has no stored values to
        // return to.
        if (!rowStored(i)) {
            keep[i] = false; // added since the last write
            continue;
        }
        // Dropping the edit is enough to restore the values, because the columns still hold the
        // originals.
        dropEdit(i);
        setRowStatus(i, Status::Unmodified);
    }
    keepRows(keep);
    rebuildView();
}

void Recordset::updateBatch()
{
    if (!m_open)
        throw closedRecordset();
    endEdit();
    // With nothing pending, the view and the position stay untouched.
    if (!hasPendingChanges())
        return;
    // Noted as a row index before rows are removed; it stays at -1 at either end or on a deleted
    // row.
    const int current = (m_pos >= 0 && m_pos < m_view.size() && !m_onDeleted) ? m_view[m_pos] : -1;
    // Comes before any change here: if the write throws, the edits and statuses are still pending
    // and the batch can be tried again or cancelled. A set without a database simply accepts its
    // changes in memory.
    if (m_db)
        m_db->writeBatch(*this);
    // What is left becomes what is stored.
    QList<bool> keep(rowCount(), true);
    for (int i = 0; i < rowCount(); ++i)
        keep[i] = rowStatus(i) != Status::Deleted;
    m_edits.forEach([&](int row, const Edit &edit) {
        if (!keep[row])
            return;
        const bool stored = rowStored(row);
        for (int c = 0; c < m_columns.size(); ++c) {
            // A stored row takes just the columns that were set, as the others already hold the
            // right value. An added row has nulls in its columns, so all its values are copied.
            if (!stored || edit.isTouched(c))
                m_columns[c].set(row, edit.values.at(c));
        }
    });
    // The edits go once they are folded in; from here on the columns alone hold the values and
    // every remaining row counts as stored.
    m_edits.clear();
    for (quint8 &state : m_state)
        state = StoredBit | quint8(Status::Unmodified);
    int newCurrent = -1;
    // The kept rows ahead of the current one give its new index: with keep {true, false, true,
    // true} and current row 3, two rows remain before it, so it becomes row 2.
    if (current >= 0)
        newCurrent = int(std::count(keep.cbegin(), keep.cbegin() + current, true));
    keepRows(keep);
    // The current row stays in view even if its new values no longer match the filter; without
    // one, the position goes to the first visible row.
    if (newCurrent >= 0)
        rebuildView(newCurrent);
    else
        rebuildView();
}

// Adds a row as already stored and unmodified, so updateBatch has nothing to write for it. It does
// not become the current row, unlike one from addNew.
void Recordset::appendAccepted(const QList<Value> &values)
{
    if (!m_open)
        throw closedRecordset();
    // A programming error rather than a user's: a set tied to a database would show a row as
    // stored that was not written there, and a wrong number of values would leave the columns
    // uneven.
    if (m_db || values.size() != m_fields.size())
        throw std::logic_error("appendAccepted: a fabricated record set and one value a field");
    endEdit();
    const int added = rowCount();
    appendRow(&values, nullptr, Status::Unmodified);
    if (!m_filter && m_filterGroup == FilterNone && m_view.size() == added) {
        // Every earlier row is in view: the view grows at the end, and a position at EOF
        // stays at EOF.
        const bool alFinal = m_pos == m_view.size();
        // The end was compared before this append, as the view's size changes here. A view that
        // opened empty has its position at -1, not at 0, so it stays before the new row.
        m_view.append(added);
        if (alFinal)
            m_pos = int(m_view.size());
    } else {
        // With a filter or hidden rows the whole view is rebuilt around the current row; without a
        // current row the position goes to the first visible one.
        const int actual = (m_pos >= 0 && m_pos < m_view.size() && !m_onDeleted) ? m_view[m_pos] : -1;
        if (actual >= 0)
            rebuildView(actual);
        else
            rebuildView();
    }
}

Recordset::Status Recordset::status() const
{
    return rowStatus(currentRow());
}

// Added, modified and deleted rows all count, whether or not the filter shows them.
bool Recordset::hasPendingChanges() const
{
    for (const quint8 state : m_state) {
        if ((state & StatusBits) != quint8(Status::Unmodified))
            return true;
    }
    return false;
}

// --- files -----------------------------------------------------------------------------------

namespace {

// Text and Null use JSON's own forms and the other types a tagged array, so that decode() gets the
// exact type back: the integer 5 becomes ["I","5"], distinct from the text "5". Integers travel as
// text so that a reader holding numbers as doubles cannot round them.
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

// One value as save() writes it; nothing for anything else.
std::optional<Value> decode(const QJsonValue &j)
{
    if (j.isNull())
        return Value::null();
    if (j.isString())
        return Value(j.toString());
    // A cell that is not an array, such as a bare number, gives an empty array here; its tag is
    // then empty and its size is not 2, so it ends as no value.
    const QJsonArray a = j.toArray();
    const QString tag = a.at(0).toString();
    if (tag == u"E" && a.size() == 1)
        return Value();
    if (a.size() != 2)
        return std::nullopt;
    if (tag == u"B" && a.at(1).isBool())
        return Value(a.at(1).toBool());
    if (tag == u"I" && a.at(1).isString()) {
        // The text must be a whole number that fits 64 bits; otherwise the checks run on, no other
        // tag matches, and nothing is returned.
        bool ok = false;
        const qint64 n = a.at(1).toString().toLongLong(&ok);
        if (ok)
            return Value(n);
    }
    if (tag == u"F" && a.at(1).isDouble() && std::isfinite(a.at(1).toDouble()))
        return Value(a.at(1).toDouble());
    if (tag == u"D" && a.at(1).isString()) {
        if (const auto d = Decimal::parseDot(a.at(1).toString()))
            return Value(*d);
    }
    if (tag == u"T" && a.at(1).isString()) {
        const QDateTime d =
            QDateTime::fromString(a.at(1).toString(), QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
        if (d.isValid())
            return Value(d);
    }
    return std::nullopt;
}

// The cell's JSON text for an error message. QJsonDocument takes an array or an object at the top,
// so the cell is wrapped in an array and the two brackets are cut off again.
QString cellText(const QJsonValue &cell)
{
    if (cell.isString())
        return u'"' + cell.toString() + u'"';
    const QByteArray json = QJsonDocument(QJsonArray{cell}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(json.mid(1, json.size() - 2));
}

bool knownFieldType(int type)
{
    switch (type) {
    case AdType::SmallInt: case AdType::Integer: case AdType::Single: case AdType::Double:
    case AdType::Currency: case AdType::Date: case AdType::BSTR: case AdType::Boolean:
    case AdType::Decimal: case AdType::TinyInt: case AdType::BigInt: case AdType::Char:
    case AdType::WChar: case AdType::Numeric: case AdType::DBDate: case AdType::DBTime:
    case AdType::DBTimeStamp: case AdType::VarChar: case AdType::LongVarChar:
    case AdType::VarWChar: case AdType::LongVarWChar:
        return true;
    default:
        return false;
    }
}

// Whether a value can stand in a field of the type: it converts as the program will read it.
// The backup and the batch log come back through here, so a damaged value must not slip in
// as 0, False or a date far out of range.
bool fitsField(const Value &v, int type)
{
    // Null and Empty stand in a field of any type.
    if (v.isNull() || v.isEmpty())
        return true;
    try {
        switch (type) {
        case AdType::SmallInt: case AdType::Integer: case AdType::TinyInt: case AdType::BigInt: {
            if (v.type() == Value::Type::Date)
                return false;
            // Text with a fraction is refused: "12.5" differs from its truncated 12, while "12"
            // passes. Text that is no number makes the conversion throw, which the catch below
            // turns into false.
            if (v.type() == Value::Type::Text && v.toDecimal() != v.toDecimal().truncated())
                return false;
            (void)v.toInt(); // error 6 beyond 64 bits
            return true;
        }
        case AdType::Boolean:
            (void)v.toBool();
            // The conversion runs first because it may throw; a date is refused even if it
            // converts.
            return v.type() != Value::Type::Date;
        case AdType::Single: case AdType::Double: case AdType::Currency: case AdType::Decimal:
        case AdType::Numeric:
            // A binary number keeps its whole range, which is wider than a decimal amount's.
            if (v.type() == Value::Type::Double)
                return true;
            (void)v.toDecimal();
            return v.type() != Value::Type::Date;
        case AdType::Date: case AdType::DBDate: case AdType::DBTime: case AdType::DBTimeStamp:
            (void)v.toDateTime();
            return true;
        default:
            return true; // a text field takes any value as its text
        }
    } catch (const ZelError &) {
        return false;
    }
}

// These letters are the file's status codes: PlainReader::statusCode and openFile() read them
// back, so a change here must be made in both.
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

namespace {

// The file is the JSON text that Qt's compact writer gives for the record set, keys in its
// sorted order. Building that document first cost more than reading the rows and zipping them
// in a backup, so the text is written straight; a value whose text is not plain (a binary
// number, a control character, a lone surrogate) is still written by Qt's writer.
void appendByWriter(QByteArray &out, const QJsonValue &value)
{
    const QByteArray json = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    // Cuts the brackets of the wrapping array: [["F",1.5]] becomes ["F",1.5].
    out.append(json.constData() + 1, json.size() - 2);
}

// Writes a quoted JSON string. One pass finds out whether the text is pure ASCII, and the first
// control character hands the whole text to Qt's writer; nothing has been added to out by then, so
// no half-written string is left.
void appendText(QByteArray &out, const QString &text)
{
    bool ascii = true;
    for (const QChar c : text) {
        if (c.unicode() < 0x20) {
            appendByWriter(out, text);
            return;
        }
        ascii = ascii && c.unicode() < 0x80;
    }
    // Pure ASCII cannot contain a surrogate, so the check for broken pairs is made for other text
    // alone.
    if (!ascii && !text.isValidUtf16()) {
        appendByWriter(out, text);
        return;
    }
    out += '"';
    // Works byte by byte even on UTF-8: the bytes of a multi-byte character are all 0x80 or above,
    // so none is mistaken for a quote or a backslash.
    const auto escape = [&out](char c) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    };
    if (ascii) {
        for (const QChar c : text)
            escape(char(c.unicode()));
    } else {
        for (const char c : text.toUtf8())
            escape(c);
    }
    out += '"';
}

// The tag is written without escaping and must be a single letter, because PlainReader::cell looks
// for it at the third byte, as in ["I","5"].
void appendTagged(QByteArray &out, const char *tag, const QString &text)
{
    out += "[\"";
    out += tag;
    out += "\",";
    appendText(out, text);
    out += ']';
}

// Must give the same text as encode() passed through Qt's compact writer. PlainReader compares
// these forms byte for byte, so even an added blank would send every file to the slower JSON
// reader.
void appendValue(QByteArray &out, const Value &v)
{
    switch (v.type()) {
    case Value::Type::Empty:
        out += "[\"E\"]";
        return;
    case Value::Type::Null:
        out += "null";
        return;
    case Value::Type::Bool:
        out += v.toBool() ? "[\"B\",true]" : "[\"B\",false]";
        return;
    case Value::Type::Int:
        appendTagged(out, "I", QString::number(v.toInt()));
        return;
    case Value::Type::Double:
        appendByWriter(out, encode(v));
        return;
    case Value::Type::Decimal:
        appendTagged(out, "D", v.toDecimal().toDotString());
        return;
    case Value::Type::Text:
        appendText(out, v.toText());
        return;
    case Value::Type::Date:
        appendTagged(out, "T", v.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")));
        return;
    }
    appendByWriter(out, encode(v));
}

void appendValues(QByteArray &out, const QList<Value> &values)
{
    out += '[';
    for (qsizetype k = 0; k < values.size(); ++k) {
        if (k > 0)
            out += ',';
        appendValue(out, values[k]);
    }
    out += ']';
}

} // namespace

// Writes all the rows, those hidden by a filter and those deleted included, so that pending
// changes survive the round trip. The set must be open.
void Recordset::save(const QString &path) const
{
    if (!m_open)
        throw closedRecordset();
    // The literals here and in PlainReader::read form one format and have to change together, key
    // order and punctuation included.
    QByteArray json = "{\"fields\":[";
    for (qsizetype i = 0; i < m_fields.size(); ++i) {
        const FieldInfo &f = m_fields[i];
        json += i > 0 ? ",{\"name\":" : "{\"name\":";
        appendText(json, f.name);
        json += ",\"size\":" + QByteArray::number(f.definedSize) +
                ",\"type\":" + QByteArray::number(f.type) + '}';
    }
    json += "],\"rows\":[";
    // A file that the reader would refuse is not written: a table of a backup past the limit
    // would be backed up and never restored.
    const qint64 tope = ArchivoAcotado::Vigente(ArchivoAcotado::MaxConjunto);
    const auto cabe = [&] {
        if (json.size() > tope)
            ArchivoAcotado::VerificaEscritura(path, json.size(), ArchivoAcotado::MaxConjunto,
                                              QStringLiteral("Zel"));
    };
    // The size is checked before each row, so a set over the limit is noticed after at most one
    // row too many instead of when the whole text has been built.
    for (int i = 0; i < rowCount(); ++i) {
        cabe();
        json += i > 0 ? ",{\"o\":" : "{\"o\":";
        // A changed row carries both versions, as in {"o":["A"],"s":"M","v":["B"]}; an added one
        // has "o":[].
        appendValues(json, originalValues(i));
        json += ",\"s\":\"";
        json += statusName(rowStatus(i));
        json += "\",\"v\":";
        appendValues(json, rowValues(i));
        json += '}';
    }
    json += "],\"zelRecordset\":1}";
    // The JSON reader drops a byte-order mark that opens a text, so the mark travels escaped.
    json.replace("\xEF\xBB\xBF", "\\ufeff");
    cabe();
    // QSaveFile writes to a temporary file and replaces the target at commit(), so an existing
    // file stays whole if any step before that fails.
    QSaveFile file(path);
    // A write that stops part way (a full disk, a file size limit) returns what it wrote, not
    // a failure; the explicit flush: a buffered write that fails only when commit() flushes it
    // would otherwise be committed cut short.
    if (!file.open(QIODevice::WriteOnly) || file.write(json) != json.size() || !file.flush() ||
        !file.commit())
        throw ZelError(3004, QStringLiteral("No se puede escribir el archivo '%1'.").arg(path),
                       QStringLiteral("Zel"));
}

namespace {

// Reads the file as save() writes it (compact, keys in their sorted order, the cells a stored
// table gives) in one pass, without building the JSON document first: the document cost more
// than the rest of a restore. Whatever it does not expect (another layout, a binary number, a
// lone surrogate, a value that does not fit its field) makes it give up, and the file goes
// through the JSON reader, which has the last word on what a file holds or why it is refused.
class PlainReader
{
public:
    // The reader keeps pointers into the text and owns nothing: the buffer must outlive it.
    explicit PlainReader(QByteArrayView text) : m_p(text.begin()), m_end(text.end()) {}

    template <class OnField, class OnRow>
    bool read(OnField onField, OnRow onRow)
    {
        // The callbacks run while the text is still being read, so on false the caller may already
        // have fields and rows from it and has to throw them away.
        if (!literal("{\"fields\":["))
            return false;
        do {
            QString name;
            int size = 0;
            int type = 0;
            if (!literal("{\"name\":") || !string(name) || !literal(",\"size\":") || !integer(size) ||
                !literal(",\"type\":") || !integer(type) || !literal("}") || name.isEmpty() ||
                !knownFieldType(type))
                return false;
            onField(name, type, size);
            // Kept in field order; cells() uses this list to know how many cells a row has and
            // which type each must fit.
            m_types.append(type);
        } while (literal(","));
        if (!literal("],\"rows\":["))
            return false;
        if (!literal("]")) {
            QList<Value> original, values;
            do {
                if (!literal("{\"o\":"))
                    return false;
                // The raw bytes of the original cells are remembered, to be compared with those of
                // the current values.
                const char *const originalStart = m_p;
                if (!cells(original, true))
                    return false;
                const QByteArrayView originalText(originalStart, m_p);
                Recordset::Status status;
                if (!literal(",\"s\":\"") || !statusCode(status) || !literal("\",\"v\":"))
                    return false;
                // A stored row unchanged reads its values as its original ones: the same text.
                const bool asStored = !original.isEmpty() && status == Recordset::Status::Unmodified;
                if (asStored) {
                    // The length is checked first so that the comparison stays within the text. An
                    // unmodified row whose two versions differ is left to the JSON reader.
                    if (m_end - m_p < originalText.size() ||
                        QByteArrayView(m_p, originalText.size()) != originalText)
                        return false;
                    m_p += originalText.size();
                } else if (!cells(values, false)) {
                    return false;
                }
                if (!literal("}"))
                    return false;
                // A null original means an added row and null values a row as stored, which is
                // what appendRow expects. Both lists are reused for the next row, so the callback
                // has to copy what it keeps.
                onRow(original.isEmpty() ? nullptr : &original, asStored ? nullptr : &values,
                      status);
            } while (literal(","));
            if (!literal("]"))
                return false;
        }
        // Nothing may follow the closing brace: even a final line break sends the file to the JSON
        // reader.
        return literal(",\"zelRecordset\":1}") && m_p == m_end;
    }

private:
    bool literal(const char *text)
    {
        // The position moves just on a full match, so after a failure another form can be tried at
        // the same place, as cell() does.
        const qsizetype n = qsizetype(std::strlen(text));
        if (m_end - m_p < n || std::memcmp(m_p, text, size_t(n)) != 0)
            return false;
        m_p += n;
        return true;
    }

    // A small whole number written plainly, as the writer gives sizes and types.
    bool integer(int &out)
    {
        const bool negative = literal("-");
        const char *const start = m_p;
        qint64 n = 0;
        // At most nine digits are taken, which fits an int; in a longer number the digit that
        // follows makes the check below fail. Leading zeros, fractions and exponents are refused
        // too.
        while (m_p < m_end && *m_p >= '0' && *m_p <= '9' && m_p - start < 9)
            n = n * 10 + (*m_p++ - '0');
        if (m_p == start || (*start == '0' && m_p - start > 1) ||
            (m_p < m_end && ((*m_p >= '0' && *m_p <= '9') || *m_p == '.' || *m_p == 'e' ||
                             *m_p == 'E')))
            return false;
        out = int(negative ? -n : n);
        return true;
    }

    bool statusCode(Recordset::Status &status)
    {
        if (m_p == m_end)
            return false;
        switch (*m_p++) {
        case 'U':
            status = Recordset::Status::Unmodified;
            return true;
        case 'N':
            status = Recordset::Status::New;
            return true;
        case 'M':
            status = Recordset::Status::Modified;
            return true;
        case 'D':
            status = Recordset::Status::Deleted;
            return true;
        }
        return false;
    }

    // Raw bytes of a string: valid UTF-8, as the JSON reader demands.
    static bool appendUtf8(QString &out, const char *from, const char *to)
    {
        // Pure ASCII is copied straight, without the cost of a decoder.
        bool ascii = true;
        for (const char *c = from; c < to && ascii; ++c)
            ascii = uchar(*c) < 0x80;
        if (ascii) {
            out.append(QLatin1StringView(from, to));
            return true;
        }
        // Stateless makes a sequence cut off at the end count as an error instead of waiting for
        // more bytes.
        QStringDecoder decoder(QStringDecoder::Utf8,
                               QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        out.append(decoder.decode(QByteArrayView(from, to)));
        return !decoder.hasError();
    }

    static int hexDigit(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    // Copies raw bytes in stretches and handles each escape between them. On false, out may hold
    // part of the text and the position may have moved, so the caller has to give up.
    bool string(QString &out)
    {
        out.clear();
        if (!literal("\""))
            return false;
        // Start of the bytes seen but not yet copied.
        const char *run = m_p;
        while (m_p < m_end && *m_p != '"') {
            const uchar c = uchar(*m_p);
            if (c < 0x20)
                return false;
            // The writer escapes a byte-order mark; a bare one is left to the JSON reader.
            if (c == 0xEF && m_end - m_p >= 3 && uchar(m_p[1]) == 0xBB && uchar(m_p[2]) == 0xBF)
                return false;
            if (c != '\\') {
                ++m_p;
                continue;
            }
            // The bytes before the backslash go out first, to keep the order; an escape needs at
            // least one more byte after it.
            if (!appendUtf8(out, run, m_p) || m_end - m_p < 2)
                return false;
            const char e = m_p[1];
            m_p += 2;
            switch (e) {
            case '"': case '\\': case '/':
                out.append(QLatin1Char(e));
                break;
            case 'b':
                out.append(u'\b');
                break;
            case 'f':
                out.append(u'\f');
                break;
            case 'n':
                out.append(u'\n');
                break;
            case 'r':
                out.append(u'\r');
                break;
            case 't':
                out.append(u'\t');
                break;
            case 'u': {
                if (m_end - m_p < 4)
                    return false;
                int code = 0;
                for (int k = 0; k < 4; ++k) {
                    const int d = hexDigit(m_p[k]);
                    if (d < 0)
                        return false;
                    // Each digit shifts the earlier ones up by four bits: "001f" gives 1 * 16 + 15
                    // = 31.
                    code = code * 16 + d;
                }
                // Even a proper pair of escaped surrogates is left to the JSON reader; save()
                // writes such characters as plain UTF-8.
                if (QChar::isSurrogate(char32_t(code)))
                    return false;
                out.append(QChar(char16_t(code)));
                m_p += 4;
                break;
            }
            default:
                return false;
            }
            // The next stretch begins after the escape.
            run = m_p;
        }
        // The loop stops at the closing quote or at the end of the text; in the second case the
        // string was not closed.
        if (m_p == m_end || !appendUtf8(out, run, m_p))
            return false;
        ++m_p;
        return true;
    }

    // One cell as decode() reads it, for the cells save() writes of a stored table.
    bool cell(Value &out)
    {
        if (m_p == m_end)
            return false;
        if (*m_p == 'n') {
            out = Value::null();
            return literal("null");
        }
        if (*m_p == '"') {
            if (!string(m_text))
                return false;
            out = Value(m_text);
            return true;
        }
        if (literal("[\"E\"]")) {
            out = Value();
            return true;
        }
        if (literal("[\"B\",true]")) {
            out = Value(true);
            return true;
        }
        if (literal("[\"B\",false]")) {
            out = Value(false);
            return true;
        }
        // The common start of the other tagged cells is five bytes, [" then the tag then ", and
        // after it comes a string. A binary number passes this test and fails at string(), since
        // its value has no quote.
        if (m_end - m_p < 5 || std::memcmp(m_p, "[\"", 2) != 0 || std::memcmp(m_p + 3, "\",", 2) != 0)
            return false;
        const char tag = m_p[2];
        m_p += 5;
        if (!string(m_text) || !literal("]"))
            return false;
        switch (tag) {
        case 'I': {
            bool ok = false;
            const qint64 n = m_text.toLongLong(&ok);
            out = Value(n);
            return ok;
        }
        case 'D': {
            const std::optional<Decimal> d = Decimal::parseDot(m_text);
            if (d)
                out = Value(*d);
            return d.has_value();
        }
        case 'T': {
            // A table's dates repeat: each text is read once.
            auto it = m_dates.constFind(m_text);
            if (it == m_dates.constEnd())
                it = m_dates.insert(m_text, QDateTime::fromString(
                                                m_text, QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")));
            out = Value(*it);
            return it->isValid();
        }
        }
        return false; // a binary number, or a tag of no one's
    }

    // A row's cells: one a field that fits it, or (for the original values) none at all.
    bool cells(QList<Value> &out, bool mayBeEmpty)
    {
        out.clear();
        if (!literal("["))
            return false;
        if (literal("]"))
            return mayBeEmpty;
        out.reserve(m_types.size());
        Value v;
        do {
            // The count is tested first, so that the index into m_types stays in range when a row
            // has too many cells; too few are caught after the loop.
            if (out.size() == m_types.size() || !cell(v) || !fitsField(v, m_types[out.size()]))
                return false;
            out.append(v);
        } while (literal(","));
        return literal("]") && out.size() == m_types.size();
    }

    // The next byte to read.
    const char *m_p;
    const char *const m_end;
    QList<int> m_types;
    // A buffer shared by the cells, so that each does not allocate its own text.
    QString m_text;
    QHash<QString, QDateTime> m_dates;
};

} // namespace

Recordset Recordset::openFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ZelError(3002, QStringLiteral("No se puede abrir el archivo '%1'.").arg(path),
                       QStringLiteral("Zel"));
    const auto noEsConjunto = [&path] {
        return ZelError(3709,
                        QStringLiteral("El archivo '%1' no es un conjunto de registros.").arg(path),
                        QStringLiteral("Zel"));
    };
    // A file larger than any table is refused unread; so is one that does not open as a JSON
    // object (after a byte-order mark and blanks), which is no record set whatever follows.
    ArchivoAcotado::Verifica(path, ArchivoAcotado::MaxConjunto, QStringLiteral("Zel"));
    {
        // peek() leaves the file position alone, so the full read below still gets these bytes.
        const QByteArray inicio = file.peek(64);
        qsizetype i = inicio.startsWith("\xEF\xBB\xBF") ? 3 : 0;
        // strchr also finds the zero that ends its list, so a zero byte has to be excluded or it
        // would pass as a blank. If all 64 bytes are blank, the decision is left to the JSON
        // reader.
        while (i < inicio.size() && std::strchr(" \t\r\n", inicio[i]) && inicio[i] != '\0')
            ++i;
        if (i < inicio.size() && inicio[i] != '{')
            throw noEsConjunto();
    }
    // Read, never mapped: a mapped file cut short by another program ends the process at the
    // first page past its new end, where a read tells it.
    const QByteArray text =
        ArchivoAcotado::Lee(file, ArchivoAcotado::MaxConjunto, QStringLiteral("Zel"));
    {
        // Lives in its own block: when the plain reader gives up half way, the rows it had added
        // go with it, and the JSON reader starts from an empty set.
        Recordset rs;
        PlainReader plain(text);
        if (plain.read([&rs](const QString &name, int type,
                             int size) { rs.appendField(name, type, size); },
                       [&rs](const QList<Value> *original, const QList<Value> *values,
                             Status status) { rs.appendRow(original, values, status); })) {
            // Opened once the rows are in, so the view is built a single time with the position on
            // the first visible row.
            rs.open();
            return rs;
        }
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    const QJsonObject root = doc.object();
    // Text that is not JSON and JSON without the mark get the same error; the faults found below
    // say what is damaged and where.
    if (error.error != QJsonParseError::NoError || root.value(QStringLiteral("zelRecordset")).toInt() != 1)
        throw noEsConjunto();
    auto damaged = [&](const QString &what) {
        return ZelError(3709,
                        QStringLiteral("El archivo del conjunto de registros '%1' está dañado: %2.")
                            .arg(path, what),
                        QStringLiteral("Zel"));
    };
    const QJsonValue fieldList = root.value(QStringLiteral("fields"));
    const QJsonValue rowList = root.value(QStringLiteral("rows"));
    if (!fieldList.isArray() || fieldList.toArray().isEmpty())
        throw damaged(QStringLiteral("falta la lista de campos"));
    if (!rowList.isArray())
        throw damaged(QStringLiteral("falta la lista de filas"));
    Recordset rs;
    for (const QJsonValue &f : fieldList.toArray()) {
        if (!f.isObject())
            throw damaged(QStringLiteral("un campo no tiene nombre ni tipo"));
        const QJsonObject o = f.toObject();
        const QString name = o.value(QStringLiteral("name")).toString();
        // A missing or non-numeric type reads as -1 rather than 0, so that it is not taken for a
        // real type code.
        const int type = o.value(QStringLiteral("type")).toInt(-1);
        if (name.isEmpty() || !knownFieldType(type))
            throw damaged(QStringLiteral("el campo «%1» no tiene un tipo conocido").arg(name));
        rs.appendField(name, type, o.value(QStringLiteral("size")).toInt());
    }
    int rowNumber = 0;
    for (const QJsonValue &r : rowList.toArray()) {
        ++rowNumber;
        const QJsonObject o = r.toObject();
        if (!r.isObject() || !o.value(QStringLiteral("v")).isArray() ||
            !o.value(QStringLiteral("o")).isArray())
            throw damaged(QStringLiteral("la fila %1 no está completa").arg(rowNumber));
        QList<Value> values, original;
        auto read = [&](const QJsonArray &cells, QList<Value> &into) {
            // Every row must have exactly one cell for each field, or the columns would not line
            // up.
            if (cells.size() != rs.m_fields.size())
                throw damaged(QStringLiteral("la fila %1 tiene %2 valores para %3 campos")
                                  .arg(rowNumber)
                                  .arg(cells.size())
                                  .arg(rs.m_fields.size()));
            for (qsizetype k = 0; k < cells.size(); ++k) {
                const FieldInfo &field = rs.m_fields[k];
                const std::optional<Value> v = decode(cells[k]);
                if (!v || !fitsField(*v, field.type))
                    throw damaged(QStringLiteral("el valor %1 del campo %2 en la fila %3 no es "
                                                 "del tipo del campo")
                                      .arg(cellText(cells[k]))
                                      .arg(field.name)
                                      .arg(rowNumber));
                into.append(*v);
            }
        };
        const QJsonArray valueCells = o.value(QStringLiteral("v")).toArray();
        read(valueCells, values);
        const QJsonArray originalCells = o.value(QStringLiteral("o")).toArray();
        // An empty list means the row was not stored yet; the current values have no such
        // exception and are read in full above.
        if (!originalCells.isEmpty())
            read(originalCells, original);
        const QString s = o.value(QStringLiteral("s")).toString();
        // Checked before the mapping below, so that Unmodified there stands for "U" and not for an
        // unknown letter.
        if (s != u"U" && s != u"N" && s != u"M" && s != u"D")
            throw damaged(QStringLiteral("la fila %1 no tiene un estado conocido").arg(rowNumber));
        const Status status = s == u"N"   ? Status::New
                              : s == u"M" ? Status::Modified
                              : s == u"D" ? Status::Deleted
                                          : Status::Unmodified;
        // A row as stored keeps only its stored values, unless it reads otherwise.
        const bool asStored = !original.isEmpty() && status == Status::Unmodified &&
                              valueCells == originalCells;
        rs.appendRow(original.isEmpty() ? nullptr : &original, asStored ? nullptr : &values,
                     status);
    }
    rs.open();
    return rs;
}
