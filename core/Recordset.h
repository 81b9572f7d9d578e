#pragma once

#include "RecordsetColumn.h"
#include "Value.h"

#include <QHash>
#include <QList>
#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class CDataBase;
class RecordsetFilter;

// Column types as ADO numbers them: callers compare and pass these numbers.
namespace AdType {
enum : int {
    SmallInt = 2,
    Integer = 3,
    Single = 4,
    Double = 5,
    Currency = 6,
    Date = 7,
    BSTR = 8,
    Boolean = 11,
    Decimal = 14,
    TinyInt = 16,
    BigInt = 20,
    Char = 129,
    WChar = 130,
    Numeric = 131,
    DBDate = 133,
    DBTime = 134,
    DBTimeStamp = 135,
    VarChar = 200,
    LongVarChar = 201,
    VarWChar = 202,
    LongVarWChar = 203,
};
}

struct FieldInfo
{
    QString name;
    int type = AdType::VarChar;
    int definedSize = 0; // characters for texts; 0 when unknown or unlimited
};

class Recordset;

// One field of the current row, as the program reads it: rs.field("CDDTETA").value().
class Field
{
public:
    Field(const Recordset *rs, int index) : m_rs(rs), m_index(index) {}
    Value value() const;
    const QString &name() const;
    int type() const;
    int definedSize() const;
    operator Value() const { return value(); }

private:
    const Recordset *m_rs;
    int m_index;
};

// A client-side record set, fetched whole, with the ADO behaviour the program relies on:
// navigation, filter, find, bookmarks, pending changes written back by updateBatch() in one
// transaction, saving to a file. A fabricated record set (fields appended, then open()) has no
// connection: its updateBatch() accepts the pending changes in memory.
class Recordset
{
public:
    enum class Status { Unmodified, New, Modified, Deleted };
    enum FilterGroup { FilterNone = 0, FilterPendingRecords = 1, FilterAffectedRecords = 2,
                       FilterFetchedRecords = 3 };
    enum class Direction { Forward, Backward };
    using Bookmark = int;

    Recordset();
    Recordset(const Recordset &) = delete;
    Recordset &operator=(const Recordset &) = delete;
    Recordset(Recordset &&) noexcept;
    Recordset &operator=(Recordset &&) noexcept;
    ~Recordset();

    // Fabrication: append fields, then open().
    void appendField(const QString &name, int type, int definedSize = 0);
    void open();
    bool isOpen() const { return m_open; }
    void close();

    // Fields.
    int fieldCount() const { return int(m_fields.size()); }
    const FieldInfo &fieldInfo(int index) const;
    int fieldIndex(const QString &name) const; // -1 when missing; any letter case
    Field field(const QString &name) const;
    Field field(int index) const;
    Value value(const QString &name) const;
    Value value(int index) const;
    void setValue(const QString &name, const Value &value);
    void setValue(int index, const Value &value);

    // Navigation over the rows visible under the filter.
    bool eof() const;
    bool bof() const;
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    int recordCount() const;
    int absolutePosition() const; // 1-based; 0 at BOF or EOF

    // Filter: ADO criteria ("CTPT = 'TABON' AND APTR > 1", LIKE with * or %, NULL, #dates#),
    // or a filter group. Setting a filter moves to the first visible row.
    void setFilter(const QString &criteria);
    void setFilter(FilterGroup group);
    QString filter() const { return m_filterText; }

    // Searches from the current row (or from `start`) for a row meeting the criteria; stops
    // on it, or at EOF (forward) / BOF (backward) when none does.
    void find(const QString &criteria, int skipRecords = 0, Direction direction = Direction::Forward);
    void find(const QString &criteria, int skipRecords, Direction direction, Bookmark start);

    Bookmark bookmark() const;
    void setBookmark(Bookmark bookmark);

    // Changes.
    void addNew();
    void update(); // ends the edit of the current row; the change stays pending
    void deleteCurrent();
    void cancelUpdate();
    void cancelBatch();
    void updateBatch();
    // A row appended to a fabricated record set as if added and accepted at once: a large fill
    // keeps no pending copy of each row. The current row does not move.
    void appendAccepted(const QList<Value> &values);
    Status status() const;
    bool hasPendingChanges() const;

    // Saving: a file of our own format (JSON), reopened disconnected with its pending changes.
    // A file larger than ArchivoAcotado::MaxConjunto is refused before it is read, and a record
    // set whose file would be larger is refused before anything is written.
    void save(const QString &path) const;
    static Recordset openFile(const QString &path);

private:
    friend class CDataBase;
    friend class Field;
    friend class RecordsetFilter;

    // A row's state byte: its status, and whether it is stored (its values as read, or as last
    // written, are in the columns; a row added since has only its values).
    enum : quint8 { StatusBits = 3, StoredBit = 4 };

    int rowCount() const { return int(m_state.size()); }
    Status rowStatus(int row) const { return Status(m_state[row] & StatusBits); }
    void setRowStatus(int row, Status status)
    {
        m_state[row] = quint8((m_state[row] & ~StatusBits) | quint8(status));
    }
    bool rowStored(int row) const { return m_state[row] & StoredBit; }
    Value cell(int row, int column) const;
    QList<Value> rowValues(int row) const;
    QList<Value> originalValues(int row) const; // empty for rows never stored
    // A row's values where they are not the stored ones, and which fields were set since.
    struct Edit
    {
        QList<Value> values;
        quint64 touched = ~quint64(0); // a bit a field; the last stands for every field past it
        bool isTouched(int field) const { return (touched >> (field < 63 ? field : 63)) & 1; }
        void touch(int field) { touched |= quint64(1) << (field < 63 ? field : 63); }
    };
    // The edits by row, in blocks of rows allocated where a row has one: a few thousand
    // changed rows of a set of millions take a few blocks, not a pointer for every row.
    class EditTable
    {
    public:
        const Edit *get(int row) const
        {
            const std::size_t b = std::size_t(row) >> Bits;
            return b < m_blocks.size() && m_blocks[b] ? (*m_blocks[b])[row & Mask].get() : nullptr;
        }
        Edit *get(int row)
        {
            return const_cast<Edit *>(std::as_const(*this).get(row));
        }
        Edit &set(int row, std::unique_ptr<Edit> edit);
        std::unique_ptr<Edit> take(int row);
        void clear() { std::vector<std::unique_ptr<Block>>().swap(m_blocks); }
        // Every edit, in row order.
        template<typename F>
        void forEach(F f) const
        {
            for (std::size_t b = 0; b < m_blocks.size(); ++b) {
                if (!m_blocks[b])
                    continue;
                for (int i = 0; i <= Mask; ++i) {
                    if (const Edit *edit = (*m_blocks[b])[i].get())
                        f(int(b << Bits) + i, *edit);
                }
            }
        }
        template<typename F>
        void forEach(F f)
        {
            for (std::size_t b = 0; b < m_blocks.size(); ++b) {
                if (!m_blocks[b])
                    continue;
                for (int i = 0; i <= Mask; ++i) {
                    if (Edit *edit = (*m_blocks[b])[i].get())
                        f(int(b << Bits) + i, *edit);
                }
            }
        }

    private:
        static constexpr int Bits = 10;
        static constexpr int Mask = (1 << Bits) - 1;
        using Block = std::array<std::unique_ptr<Edit>, std::size_t(1) << Bits>;
        std::vector<std::unique_ptr<Block>> m_blocks;
    };
    const Edit *editOf(int row) const { return m_edits.get(row); }
    Edit &setEdit(int row, Edit edit);
    void dropEdit(int row) { m_edits.take(row); }
    int rowId(int row) const { return m_idsByPosition ? row : m_ids[row]; }
    void appendRow(const QList<Value> *original, const QList<Value> *values, Status status);
    void keepRows(const QList<bool> &keep);

    void requireCurrent(const char *operation) const;
    int currentRow() const;
    void rebuildView();
    void rebuildView(int keepRow);
    int viewIndexOf(Bookmark bookmark) const;
    void beginEdit();
    void endEdit();
    bool rowVisible(int rowIndex) const;

    QList<FieldInfo> m_fields;
    QHash<QString, int> m_index; // lower-case name -> position
    // The rows column by column as stored; what differs from that (changed rows, rows added
    // since) stays beside them, so that a record set read and not changed stays compact.
    QList<RecordsetColumn> m_columns;
    QList<quint8> m_state;               // one a row
    EditTable m_edits;
    // What a bookmark names, kept while rows come and go: the position, until a row leaves.
    bool m_idsByPosition = true;
    QList<int> m_ids;
    int m_nextRowId = 0;

    // The rows visible under the filter, in order. While they are every row from the first
    // (no filter, nothing deleted since the last write) it keeps only their count.
    class RowView
    {
    public:
        int size() const { return m_all ? m_count : int(m_rows.size()); }
        bool isEmpty() const { return size() == 0; }
        int operator[](int i) const { return m_all ? i : m_rows[i]; }
        void clear()
        {
            m_all = true;
            m_count = 0;
            m_rows = QList<int>();
        }
        void append(int row)
        {
            if (m_all && row == m_count) {
                ++m_count;
                return;
            }
            listAll();
            m_rows.append(row);
        }
        void removeAt(int i)
        {
            if (m_all && i == m_count - 1) {
                --m_count;
                return;
            }
            listAll();
            m_rows.removeAt(i);
        }

    private:
        void listAll()
        {
            if (!m_all)
                return;
            m_rows.resize(m_count);
            for (int i = 0; i < m_count; ++i)
                m_rows[i] = i;
            m_all = false;
        }
        bool m_all = true;
        int m_count = 0;
        QList<int> m_rows;
    };
    RowView m_view;
    int m_pos = -1;    // index into m_view; -1 BOF, m_view.size() EOF
    bool m_open = false;
    bool m_onDeleted = false;

    // The edit in progress on the current row (undone by cancelUpdate).
    struct EditSnapshot
    {
        std::optional<Edit> edit;
        quint8 state = 0;
    };
    int m_editRow = -1;
    std::optional<EditSnapshot> m_editSnapshot;

    QString m_filterText;
    FilterGroup m_filterGroup = FilterNone;
    std::shared_ptr<RecordsetFilter> m_filter;

    // Where updateBatch() writes: the one base table of the query, on this database.
    CDataBase *m_db = nullptr;
    QString m_baseTable;
};

