#pragma once

#include "Value.h"

#include <QList>
#include <QString>

#include <vector>

// A list in blocks of a thousand-odd cells: growing it never moves what it holds, and a large
// fetch neither copies its columns over and over nor holds twice their size on the way.
template<typename T>
class RecordsetChunks
{
public:
    static constexpr int Bits = 10;
    static constexpr int Block = 1 << Bits;

    int size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    const T &operator[](int i) const { return m_blocks[i >> Bits][i & (Block - 1)]; }
    T &operator[](int i) { return m_blocks[i >> Bits][i & (Block - 1)]; }
    void append(T v)
    {
        if (m_blocks.empty() || int(m_blocks.back().size()) == Block) {
            m_blocks.emplace_back();
            if (m_blocks.size() > 1)
                m_blocks.back().reserve(Block); // the first grows as a small list does
        }
        m_blocks.back().push_back(std::move(v));
        ++m_size;
    }
    void squeeze()
    {
        if (!m_blocks.empty())
            m_blocks.back().shrink_to_fit();
    }
    // Keeps the cells for which keep(i) holds, in order, in place: dropping rows never holds
    // the list twice.
    template<typename Keep>
    void keepIf(Keep keep)
    {
        int kept = 0;
        for (int i = 0; i < m_size; ++i) {
            if (!keep(i))
                continue;
            if (kept != i)
                (*this)[kept] = std::move((*this)[i]);
            ++kept;
        }
        truncate(kept);
    }
    void truncate(int size)
    {
        if (size >= m_size)
            return;
        const std::size_t blocks = std::size_t((size + Block - 1) >> Bits);
        m_blocks.resize(blocks);
        if (blocks > 0)
            m_blocks.back().resize(std::size_t(size - int(blocks - 1) * Block));
        m_size = size;
        squeeze();
    }

private:
    std::vector<std::vector<T>> m_blocks;
    int m_size = 0;
};

// One field of a record set's stored rows, held by its type: whole numbers in 4 bytes a cell
// while they fit (8 after), doubles, short decimals and dates in 8, texts in an 8-byte word
// each (below), nulls in a bit vector. The kind follows the first value that is not null; a
// value of another type (a text in a numeric column of the embedded database, a wide decimal,
// a never-assigned value) turns the column into plain values, so every value comes back
// exactly as it went in.
//
// A text's word holds the text itself when it is short and one byte a character (a code, a
// number, a line number), names a text the column holds whole when the same string comes
// again (the fetch and the import share repeated texts) or is long, and otherwise points into
// blocks where the column's texts stand one after another, one byte a character where they
// can. A large import keeps millions of small texts: a string object a cell took ten times
// their size.
class RecordsetColumn
{
public:
    enum class Kind : quint8 { Unset, Int, Double, Decimal, Date, Text, Any };

    int size() const { return m_size; }
    Kind kind() const { return m_kind; }
    bool isNull(int row) const { return m_kind != Kind::Any && (m_nulls[row >> 6] >> (row & 63)) & 1; }
    Value at(int row) const;

    void append(const Value &v);
    void appendNull();
    // The fetch's own ways in: no Value built for the common cells.
    void appendInt(qint64 v)
    {
        if (m_kind == Kind::Int || adopt(Kind::Int)) {
            pushBit(false);
            pushInt(v);
        } else {
            append(Value(v));
        }
    }
    void appendDouble(double v);
    void appendDecimal(const Decimal &v);
    void appendDateMSecs(qint64 msecsSinceEpoch);
    void appendText(const QString &v)
    {
        if (m_kind == Kind::Text || adopt(Kind::Text)) {
            pushBit(false);
            m_words.append(qint64(textWord(v)));
        } else {
            append(Value(v));
        }
    }

    void set(int row, const Value &v);
    // Keeps the rows whose flag is set, in order.
    void keepRows(const QList<bool> &keep);
    void squeeze();

private:
    bool adopt(Kind kind); // the first typed value of a column that had only nulls
    void pushBit(bool null)
    {
        if ((m_size & 63) == 0)
            m_nulls.append(0);
        if (null)
            m_nulls[m_size >> 6] |= quint64(1) << (m_size & 63);
        ++m_size;
    }
    void setBit(int row, bool null)
    {
        const quint64 bit = quint64(1) << (row & 63);
        m_nulls[row >> 6] = null ? (m_nulls[row >> 6] | bit) : (m_nulls[row >> 6] & ~bit);
    }
    static Kind kindOf(const Value &v);
    bool store(int row, const Value &v); // false when the value does not fit the kind
    void pushPlaceholder();
    void becomeAny();

    // Whole numbers: 4 bytes a cell until one does not fit.
    void pushInt(qint64 v)
    {
        if (!m_wideInts && v == qint32(v))
            m_ints.append(qint32(v));
        else
            widenInts().append(v);
    }
    qint64 intAt(int row) const { return m_wideInts ? m_words[row] : m_ints[row]; }
    RecordsetChunks<qint64> &widenInts();

    // Texts. A word's two low bits tell what it holds: 0 the null string (the word is 0), 1 a
    // text held whole (its index above them), 2 up to seven one-byte characters (their count
    // in the next three bits, themselves in the upper seven bytes), 3 a packed text (its block
    // above 18 bits, its offset within the block in the 16 between).
    enum : quint64 { NullText = 0, WholeText = 1, InlineText = 2, PackedText = 3 };
    quint64 textWord(const QString &text);
    QString textAt(quint64 word) const;
    quint64 wholeWord(const QString &text);
    quint64 packedWord(const QString &text);
    qsizetype textBytes(quint64 word) const; // what the word's text takes beside the word
    void dropText(quint64 word);             // its cell no longer names it
    void compactTexts();

    Kind m_kind = Kind::Unset;
    bool m_wideInts = false;
    int m_size = 0;
    QList<quint64> m_nulls;           // one bit a row
    RecordsetChunks<qint64> m_words;  // Int once wide, Double (its bits), Decimal (its
                                      // mantissa), Date (ms since 1970 UTC), Text (its word)
    RecordsetChunks<qint32> m_ints;   // Int while every value fits
    RecordsetChunks<quint8> m_scales; // Decimal
    RecordsetChunks<Value> m_values;  // Any
    QList<QString> m_whole;           // texts held whole
    QList<QByteArray> m_packs;        // packed texts: a 2-byte head (length, wide flag), then
                                      // one byte a character, or two when any is wider
    // The strings last seen, by where their characters stand: a string that comes again is
    // held whole once and named by every cell that has it.
    struct Seen
    {
        QString text;
        quint64 word = 0;
    };
    std::vector<Seen> m_seen;
    qsizetype m_longSeen = 0;  // characters of the long strings it keeps alive
    qsizetype m_textBytes = 0; // bytes of whole and packed texts
    qsizetype m_deadBytes = 0; // of them, those no cell names any more
};
