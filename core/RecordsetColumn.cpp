#include "RecordsetColumn.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

// A packed text is at most this long; a longer one is held whole.
constexpr qsizetype MaxPacked = 4096;
constexpr qsizetype PackBlock = 1 << 16;
constexpr quint16 WideFlag = 0x8000;
// The table keeps alive the strings it remembers: the long ones only up to a budget.
constexpr qsizetype ShortSeen = 256;
constexpr qsizetype LongSeenBudget = 1 << 20; // characters
constexpr std::size_t MaxSeen = 4096;

bool oneByteEach(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() > 0xFF)
            return false;
    }
    return true;
}

} // namespace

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
        return Value(intAt(row));
    case Kind::Double:
        return Value(std::bit_cast<double>(m_words[row]));
    case Kind::Decimal:
        return Value(Decimal::fromMantissa(m_words[row], m_scales[row]));
    case Kind::Date:
        return Value(QDateTime::fromMSecsSinceEpoch(m_words[row], Qt::UTC));
    case Kind::Text:
        return Value(textAt(quint64(m_words[row])));
    default:
        return Value::null();
    }
}

RecordsetChunks<qint64> &RecordsetColumn::widenInts()
{
    if (!m_wideInts) {
        for (int i = 0; i < m_ints.size(); ++i)
            m_words.append(m_ints[i]);
        m_ints = {};
        m_wideInts = true;
    }
    return m_words;
}

// --- texts -----------------------------------------------------------------------------------

quint64 RecordsetColumn::textWord(const QString &text)
{
    if (text.isNull())
        return NullText;
    const qsizetype n = text.size();
    Seen *seen = nullptr;
    if (n > 0 && n <= MaxPacked) {
        // The table grows with the column, and starts afresh when it does.
        const std::size_t want = std::min(MaxSeen, std::bit_ceil(std::size_t(m_size / 16) + 8));
        if (m_seen.size() < want) {
            m_seen.assign(want, Seen{});
            m_longSeen = 0;
        }
        const quint64 where = quint64(quintptr(text.constData()));
        seen = &m_seen[std::size_t((where * 0x9E3779B97F4A7C15ULL) >> 40) & (m_seen.size() - 1)];
        if (seen->text.constData() == text.constData() && seen->text.size() == n) {
            if ((seen->word & 3) != WholeText)
                seen->word = wholeWord(text);
            return seen->word;
        }
    }
    quint64 word;
    if (n <= 7 && oneByteEach(text)) {
        word = InlineText | quint64(n) << 2;
        for (qsizetype i = 0; i < n; ++i)
            word |= quint64(text[i].unicode()) << (8 * (i + 1));
    } else if (n > MaxPacked) {
        word = wholeWord(text);
    } else {
        word = packedWord(text);
    }
    if (seen) {
        const auto longChars = [](const Seen &e) {
            return e.text.size() > ShortSeen ? e.text.size() : 0;
        };
        const qsizetype longer = m_longSeen - longChars(*seen) + (n > ShortSeen ? n : 0);
        if (longer <= LongSeenBudget) {
            *seen = Seen{text, word};
            m_longSeen = longer;
        }
    }
    return word;
}

quint64 RecordsetColumn::wholeWord(const QString &text)
{
    m_whole.append(text);
    m_textBytes += qsizetype(sizeof(QString)) + 2 * text.size();
    return WholeText | quint64(m_whole.size() - 1) << 2;
}

quint64 RecordsetColumn::packedWord(const QString &text)
{
    const qsizetype n = text.size();
    const bool wide = !oneByteEach(text);
    const qsizetype bytes = 2 + (wide ? 2 : 1) * n;
    if (m_packs.isEmpty() || m_packs.last().size() + bytes > PackBlock) {
        if (!m_packs.isEmpty())
            m_packs.last().squeeze();
        m_packs.append(QByteArray());
        if (m_packs.size() > 1)
            m_packs.last().reserve(PackBlock); // the first grows as a small array does
    }
    QByteArray &pack = m_packs.last();
    const qsizetype offset = pack.size();
    const quint16 head = quint16(n) | (wide ? WideFlag : 0);
    pack.resize(offset + bytes);
    char *p = pack.data() + offset;
    p[0] = char(head & 0xFF);
    p[1] = char(head >> 8);
    if (wide) {
        std::memcpy(p + 2, text.utf16(), std::size_t(2 * n));
    } else {
        for (qsizetype i = 0; i < n; ++i)
            p[2 + i] = char(text[i].unicode());
    }
    m_textBytes += bytes;
    return PackedText | quint64(offset) << 2 | quint64(m_packs.size() - 1) << 18;
}

QString RecordsetColumn::textAt(quint64 word) const
{
    switch (word & 3) {
    case WholeText:
        return m_whole[qsizetype(word >> 2)];
    case InlineText: {
        const qsizetype n = qsizetype(word >> 2) & 7;
        QString text(n, Qt::Uninitialized);
        QChar *out = text.data();
        for (qsizetype i = 0; i < n; ++i)
            out[i] = QChar(char16_t(quint8(word >> (8 * (i + 1)))));
        return text;
    }
    case PackedText: {
        const char *p = m_packs[qsizetype(word >> 18)].constData() + ((word >> 2) & 0xFFFF);
        const quint16 head = quint16(quint8(p[0]) | quint8(p[1]) << 8);
        const qsizetype n = head & ~WideFlag;
        if (!(head & WideFlag))
            return QString::fromLatin1(p + 2, n);
        QString text(n, Qt::Uninitialized);
        std::memcpy(text.data(), p + 2, std::size_t(2 * n));
        return text;
    }
    default:
        return QString();
    }
}

qsizetype RecordsetColumn::textBytes(quint64 word) const
{
    switch (word & 3) {
    case WholeText:
        return qsizetype(sizeof(QString)) + 2 * m_whole[qsizetype(word >> 2)].size();
    case PackedText: {
        const char *p = m_packs[qsizetype(word >> 18)].constData() + ((word >> 2) & 0xFFFF);
        const quint16 head = quint16(quint8(p[0]) | quint8(p[1]) << 8);
        return 2 + ((head & WideFlag) ? 2 : 1) * qsizetype(head & ~WideFlag);
    }
    default:
        return 0;
    }
}

// A text held whole may still be named by other cells: the count is an upper bound, and the
// compaction that it calls for finds what is really left.
void RecordsetColumn::dropText(quint64 word)
{
    m_deadBytes += textBytes(word);
}

void RecordsetColumn::compactTexts()
{
    // Only once most of the bytes are dead, and past a floor that grows with the column: a
    // compaction walks every cell.
    if (m_deadBytes * 2 <= m_textBytes || m_deadBytes <= PackBlock + m_size)
        return;
    RecordsetColumn old;
    std::swap(old.m_whole, m_whole);
    std::swap(old.m_packs, m_packs);
    m_seen.clear();
    m_longSeen = 0;
    m_textBytes = 0;
    m_deadBytes = 0;
    QList<quint64> moved(old.m_whole.size(), NullText);
    for (int row = 0; row < m_size; ++row) {
        const quint64 word = quint64(m_words[row]);
        switch (word & 3) {
        case WholeText: {
            quint64 &to = moved[qsizetype(word >> 2)];
            if (to == NullText)
                to = wholeWord(old.m_whole[qsizetype(word >> 2)]);
            m_words[row] = qint64(to);
            break;
        }
        case PackedText:
            m_words[row] = qint64(packedWord(old.textAt(word)));
            break;
        default:
            break;
        }
    }
}

// The cell of a null in a typed column: nothing to read, a place to keep the rows aligned.
void RecordsetColumn::pushPlaceholder()
{
    switch (m_kind) {
    case Kind::Int:
        pushInt(0);
        break;
    case Kind::Double:
    case Kind::Date:
    case Kind::Text:
        m_words.append(0);
        break;
    case Kind::Decimal:
        m_words.append(0);
        m_scales.append(0);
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
    m_ints = {};
    m_wideInts = false;
    m_scales = {};
    m_whole = {};
    m_packs = {};
    std::vector<Seen>().swap(m_seen);
    m_longSeen = 0;
    m_textBytes = 0;
    m_deadBytes = 0;
}

bool RecordsetColumn::store(int row, const Value &v)
{
    switch (m_kind) {
    case Kind::Int: {
        const qint64 n = v.toInt();
        if (!m_wideInts && n == qint32(n))
            m_ints[row] = qint32(n);
        else
            widenInts()[row] = n;
        return true;
    }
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
    case Kind::Text: {
        const quint64 before = quint64(m_words[row]);
        m_words[row] = qint64(textWord(v.toText()));
        dropText(before);
        compactTexts();
        return true;
    }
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
        if (m_kind == Kind::Text) {
            dropText(quint64(m_words[row]));
            m_words[row] = NullText;
            compactTexts();
        }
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
    if (m_kind == Kind::Text) {
        for (int i = 0; i < m_size; ++i) {
            if (!keep[i])
                dropText(quint64(m_words[i]));
        }
    }
    const auto kept = [&keep](int row) { return keep[row]; };
    m_words.keepIf(kept);
    m_ints.keepIf(kept);
    m_scales.keepIf(kept);
    m_values.keepIf(kept);
    m_size = int(std::count(keep.cbegin(), keep.cend(), true));
    if (m_kind == Kind::Text)
        compactTexts();
}

void RecordsetColumn::squeeze()
{
    m_nulls.squeeze();
    m_words.squeeze();
    m_ints.squeeze();
    m_scales.squeeze();
    m_values.squeeze();
    m_whole.squeeze();
    if (!m_packs.isEmpty())
        m_packs.last().squeeze();
}
