// The record-set file writer (backups, batch logs): a record set of any fields and values,
// made from the input, saves to a file that opens again with the same fields and the same
// value in every cell.
#include "Decimal.h"
#include "FuzzSupport.h"
#include "Recordset.h"
#include "ZelError.h"

#include <QDateTime>
#include <QTemporaryDir>

#include <cstring>

namespace {

// Turns the input bytes into a small table, saves it, reopens it and compares the two. A byte
// reader is consumed front to back, first for the field count, then a type and size for each
// field, then the cells row by row, so the order of reads decides what an input means. The cells
// are drawn to suit the type their field reports. The comparison is made against what the record
// set held just before saving, not against the bytes drawn.
const int Tipos[] = {AdType::VarChar, AdType::Integer,  AdType::BigInt, AdType::Double,
                     AdType::Decimal, AdType::DBTimeStamp, AdType::Boolean, AdType::SmallInt,
                     AdType::Numeric, AdType::BSTR};

// Takes bytes from the front of the input; zeros once it runs out.
class Lectura
{
public:
    Lectura(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}
    bool vacia() const { return m_size == 0; }
    // A value cut short by the end of the input keeps zeros in its missing bytes: with 01 02 left,
    // a qint32 reads as 513 on a little-endian machine.
    template <typename T> T toma()
    {
        T v{};
        const size_t n = qMin(sizeof v, m_size);
        std::memcpy(&v, m_data, n);
        m_data += n;
        m_size -= n;
        return v;
    }
    QString texto()
    {
        // qMin takes references, so m_size is compared after the length byte has been taken. With
        // the single byte 5 left, n is min(5, 0) = 0 and nothing is read past the end.
        const size_t n = qMin(size_t(toma<uint8_t>() % 64), m_size);
        const QString t =
            QString::fromUtf8(reinterpret_cast<const char *>(m_data), qsizetype(n));
        m_data += n;
        m_size -= n;
        return t;
    }

private:
    const uint8_t *m_data;
    size_t m_size;
};

Value valorPara(int tipo, Lectura &in)
{
    // Once the input has run out this byte is 0, so the remaining cells of a row become Null.
    if (in.toma<uint8_t>() % 8 == 0)
        return Value::null();
    switch (tipo) {
    case AdType::Integer:
        return Value(qint64(in.toma<qint32>()));
    case AdType::SmallInt:
        return Value(qint64(in.toma<qint16>()));
    case AdType::BigInt:
        return Value(in.toma<qint64>());
    case AdType::Double: {
        const double d = in.toma<double>();
        // NaN is not equal even to itself, so it would fail the comparison after a faultless round
        // trip.
        return std::isfinite(d) ? Value(d) : Value(0.0);
    }
    case AdType::Decimal:
    case AdType::Numeric:
        return Value(Decimal::fromMantissa(in.toma<qint64>(), in.toma<uint8_t>() % 29));
    case AdType::DBTimeStamp: {
        // Any moment of the years the program's dates can hold, to the millisecond.
        const qint64 desde =
            QDateTime(QDate(100, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
        const qint64 hasta =
            QDateTime(QDate(9999, 12, 31), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
        // The remainder stays below the span, so the latest moment is one millisecond before
        // 31/12/9999 begins.
        const quint64 n = in.toma<quint64>() % quint64(hasta - desde);
        return Value(QDateTime::fromMSecsSinceEpoch(desde + qint64(n), Qt::UTC));
    }
    case AdType::Boolean:
        return Value(in.toma<uint8_t>() % 2 == 1);
    default:
        // VarChar and BSTR both end here.
        return Value(in.texto());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::ensureApplication();
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rs.TMP"));
    Lectura in(data, size);
    // One to six fields. An empty input gives a single VarChar of size 0 and no rows.
    const int campos = 1 + in.toma<uint8_t>() % 6;
    Recordset rs;
    for (int i = 0; i < campos; ++i) {
        // The byte picks by position, so reordering or extending Tipos changes what an existing
        // corpus file builds.
        const int tipo = Tipos[in.toma<uint8_t>() % std::size(Tipos)];
        rs.appendField(QStringLiteral("C%1").arg(i), tipo, in.toma<uint8_t>());
    }
    rs.open();
    // Each cell takes at least its Null byte, so the input shrinks with every row; a row already
    // begun is completed from zeros.
    for (int fila = 0; fila < 50 && !in.vacia(); ++fila) {
        rs.addNew();
        for (int i = 0; i < campos; ++i) {
            const Value v = valorPara(rs.fieldInfo(i).type, in);
            try {
                rs.setValue(i, v);
            } catch (const ZelError &) {
                // a value the field refuses stays out, as it would from the program
            }
        }
        rs.update();
    }
    // Read back from rs because a refused value never reached its cell.
    QList<QList<Value>> antes;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        QList<Value> fila;
        for (int i = 0; i < campos; ++i)
            fila.append(rs.value(i));
        antes.append(fila);
    }

    rs.save(path);
    Recordset back;
    try {
        back = Recordset::openFile(path);
    } catch (const ZelError &) {
        Fuzz::broken("a saved record set does not open again");
    }
    Fuzz::require(back.fieldCount() == campos, "the fields survive saving");
    for (int i = 0; i < campos; ++i)
        Fuzz::require(back.fieldInfo(i).name == rs.fieldInfo(i).name &&
                          back.fieldInfo(i).type == rs.fieldInfo(i).type &&
                          back.fieldInfo(i).definedSize == rs.fieldInfo(i).definedSize,
                      "each field keeps its name, type and size");
    qsizetype r = 0;
    for (back.moveFirst(); !back.eof(); back.moveNext(), ++r) {
        Fuzz::require(r < antes.size(), "no row appears on saving");
        for (int i = 0; i < campos; ++i) {
            const Value v = back.value(i);
            // The type is checked too, so a cell that comes back equal but as another type still
            // fails.
            Fuzz::require(v == antes[r][i] && v.type() == antes[r][i].type(),
                          "every value reads back as it was saved");
            if (v.type() == Value::Type::Text)
                Fuzz::require(v.toText() == antes[r][i].toText(), "texts read back exactly");
        }
    }
    // The loop catches extra rows; only this count catches missing ones.
    Fuzz::require(r == antes.size(), "no row is lost on saving");
    return 0;
}
