#include "RecordsetColumn.h"

#include <algorithm>
#include <bit>

RecordsetColumn::Kind RecordsetColumn::kindOf(const Value &v)
{
    switch (v.type()) {
    case Value::Type::Int:
        return Kind::Int;
    case Value::Type::Double:
        return Kind::Double;
    case Value::Type::Decimal: {
        std::int64_t mantissa = 0;
        int scale = 0;
        return v.toDecimal().toMantissa(mantissa, scale) ? Kind::Decimal : Kind::Any;
    }
    case Value::Type::Date:
        return v.toDateTime().isValid() ? Kind::Date : Kind::Any;
    case Value::Type::Text:
        return Kind::Text;
    default:
        return Kind::Any; // never assigned, booleans
    }
}

Value RecordsetColumn::at(int row) const
{
    if (m_kind == Kind::Any)
        return m_values[row];
    if (isNull(row))
        return Value::null();
    switch (m_kind) {
    case Kind::Int:
        return Value(m_words[row]);
    case Kind::Double:
        return Value(std::bit_cast<double>(m_words[row]));
    case Kind::Decimal:
        return Value(Decimal::fromMantissa(m_words[row], m_scales[row]));
    case Kind::Date:
        return Value(QDateTime::fromMSecsSinceEpoch(m_words[row], Qt::UTC));
    case Kind::Text:
        return Value(m_texts[row]);
    default:
        return Value::null();
    }
}

// The cell of a null in a typed column: nothing to read, a place to keep the rows aligned.
void RecordsetColumn::pushPlaceholder()
{
    switch (m_kind) {
    case Kind::Int:
    case Kind::Double:
    case Kind::Date:
        m_words.append(0);
        break;
    case Kind::Decimal:
        m_words.append(0);
        m_scales.append(0);
        break;
    case Kind::Text:
        m_texts.append(QString());
        break;
    default:
        break;
    }
}

bool RecordsetColumn::adopt(Kind kind)
{
    if (m_kind != Kind::Unset)
        return false;
    m_kind = kind;
    for (int i = 0; i < m_size; ++i)
        pushPlaceholder();
    return true;
}

void RecordsetColumn::becomeAny()
{
    if (m_kind == Kind::Any)
        return;
    RecordsetChunks<Value> values;
    for (int i = 0; i < m_size; ++i)
        values.append(at(i));
    m_kind = Kind::Any;
    m_values = std::move(values);
    m_nulls = {};
    m_words = {};
    m_scales = {};
    m_texts = {};
}

bool RecordsetColumn::store(int row, const Value &v)
{
    switch (m_kind) {
    case Kind::Int:
        m_words[row] = v.toInt();
        return true;
    case Kind::Double:
        m_words[row] = std::bit_cast<qint64>(v.toDouble());
        return true;
    case Kind::Decimal: {
        std::int64_t mantissa = 0;
        int scale = 0;
        v.toDecimal().toMantissa(mantissa, scale);
        m_words[row] = mantissa;
        m_scales[row] = quint8(scale);
        return true;
    }
    case Kind::Date:
        m_words[row] = v.toDateTime().toMSecsSinceEpoch();
        return true;
    case Kind::Text:
        m_texts[row] = v.toText();
        return true;
    default:
        return false;
    }
}

void RecordsetColumn::append(const Value &v)
{
    if (m_kind == Kind::Any) {
        m_values.append(v);
        ++m_size;
        return;
    }
    if (v.isNull()) {
        appendNull();
        return;
    }
    const Kind kind = kindOf(v);
    if (kind != m_kind && !(kind != Kind::Any && adopt(kind))) {
        becomeAny();
        m_values.append(v);
        ++m_size;
        return;
    }
    pushBit(false);
    pushPlaceholder();
    store(m_size - 1, v);
}

void RecordsetColumn::appendNull()
{
    if (m_kind == Kind::Any) {
        m_values.append(Value::null());
        ++m_size;
        return;
    }
    pushBit(true);
    pushPlaceholder();
}

void RecordsetColumn::appendDouble(double v)
{
    if (m_kind == Kind::Double || adopt(Kind::Double)) {
        pushBit(false);
        m_words.append(std::bit_cast<qint64>(v));
    } else {
        append(Value(v));
    }
}

void RecordsetColumn::appendDecimal(const Decimal &v)
{
    std::int64_t mantissa = 0;
    int scale = 0;
    if (v.toMantissa(mantissa, scale) && (m_kind == Kind::Decimal || adopt(Kind::Decimal))) {
        pushBit(false);
        m_words.append(mantissa);
        m_scales.append(quint8(scale));
    } else {
        append(Value(v));
    }
}

void RecordsetColumn::appendDateMSecs(qint64 msecsSinceEpoch)
{
    if (m_kind == Kind::Date || adopt(Kind::Date)) {
        pushBit(false);
        m_words.append(msecsSinceEpoch);
    } else {
        append(Value(QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch, Qt::UTC)));
    }
}

void RecordsetColumn::set(int row, const Value &v)
{
    if (m_kind == Kind::Any) {
        m_values[row] = v;
        return;
    }
    if (v.isNull()) {
        setBit(row, true);
        return;
    }
    const Kind kind = kindOf(v);
    if (kind != m_kind && !(kind != Kind::Any && adopt(kind))) {
        becomeAny();
        m_values[row] = v;
        return;
    }
    setBit(row, false);
    store(row, v);
}

void RecordsetColumn::keepRows(const QList<bool> &keep)
{
    Q_ASSERT(keep.size() == m_size);
    if (m_kind != Kind::Any) {
        QList<quint64> nulls;
        int kept = 0;
        for (int i = 0; i < m_size; ++i) {
            if (!keep[i])
                continue;
            if ((kept & 63) == 0)
                nulls.append(0);
            if (isNull(i))
                nulls[kept >> 6] |= quint64(1) << (kept & 63);
            ++kept;
        }
        m_nulls = std::move(nulls);
    }
    const auto kept = [&keep](int row) { return keep[row]; };
    m_words.keepIf(kept);
    m_scales.keepIf(kept);
    m_texts.keepIf(kept);
    m_values.keepIf(kept);
    m_size = int(std::count(keep.cbegin(), keep.cend(), true));
}

void RecordsetColumn::squeeze()
{
    m_nulls.squeeze();
    m_words.squeeze();
    m_scales.squeeze();
    m_texts.squeeze();
    m_values.squeeze();
}
