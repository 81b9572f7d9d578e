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
    template<typename Keep>
    void keepIf(Keep keep)
    {
        RecordsetChunks kept;
        for (int i = 0; i < m_size; ++i) {
            if (keep(i))
                kept.append(std::move((*this)[i]));
        }
        *this = std::move(kept);
    }

private:
    std::vector<std::vector<T>> m_blocks;
    int m_size = 0;
};

// One field of a record set's stored rows, held by its type: whole numbers, doubles, short
// decimals and dates in 8 bytes a cell, texts as shared strings, nulls in a bit vector. The
// kind follows the first value that is not null; a value of another type (a text in a numeric
// column of the embedded database, a wide decimal, a never-assigned value) turns the column
// into plain values, so every value comes back exactly as it went in.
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
            m_words.append(v);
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
            m_texts.append(v);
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

    Kind m_kind = Kind::Unset;
    int m_size = 0;
    QList<quint64> m_nulls;           // one bit a row
    RecordsetChunks<qint64> m_words;  // Int, Double (its bits), Decimal (its mantissa),
                                      // Date (ms since 1970 UTC)
    RecordsetChunks<quint8> m_scales; // Decimal
    RecordsetChunks<QString> m_texts; // Text
    RecordsetChunks<Value> m_values;  // Any
};
