/*
 * Checks that a column gives back the values put into it, whatever form it holds them in and
 * however its cells are changed, dropped or copied. Each test feeds the same operations to a
 * RecordsetColumn and to a plain list of values, then compares the two as lists of strings. Those
 * strings spell out type, scale, sign and null strings, so a value that is merely similar does not
 * pass.
 */
#include "RecordsetColumn.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// A value with everything that tells it apart: its type, a decimal's places, a double's sign.
QString exactly(const Value &v)
{
    // The type number leads the string, so the whole number 5 and the text "5" differ, and so do a
    // null and a value that was never assigned.
    const QString type = QString::number(int(v.type())) + u':';
    switch (v.type()) {
    case Value::Type::Empty:
    case Value::Type::Null:
        return type;
    case Value::Type::Decimal:
        // The scale is written on its own, so 1.50 and 1.5 stay apart whatever digits the text
        // form shows.
        return type + v.toDecimal().toDotString() + u'/' + QString::number(v.toDecimal().scale());
    case Value::Type::Double:
        // Seventeen significant digits tell any two different doubles apart. The sign bit is added
        // separately because -0.0 equals 0.0 in a numeric comparison.
        return type + QString::number(v.toDouble(), 'g', 17) +
               (std::signbit(v.toDouble()) ? u'-' : u'+');
    case Value::Type::Date:
        // The time spec is part of the string, so a local date that came back as UTC is noticed.
        return type + v.toDateTime().toString(Qt::ISODateWithMs) + u'/' +
               QString::number(int(v.toDateTime().timeSpec()));
    case Value::Type::Text:
        // A null string and an empty one are told apart.
        return type +
               (v.toText().isNull() ? QStringLiteral("(null string)") : u'"' + v.toText() + u'"');
    default:
        return type + v.toText();
    }
}

QStringList exactly(const QList<Value> &values)
{
    QStringList out;
    for (const Value &v : values)
        out.append(exactly(v));
    return out;
}

QStringList cells(const RecordsetColumn &column)
{
    // Reads through at(), cell by cell, so the comparison sees what a caller of the column would
    // see and not how the cells are held.
    QStringList out;
    for (int i = 0; i < column.size(); ++i)
        out.append(exactly(column.at(i)));
    return out;
}

Value val(const char *text)
{
    // The parse result is dereferenced without a test, so the text must be a valid decimal written
    // with a dot.
    return Value(*Decimal::parseDot(QString::fromLatin1(text)));
}

struct ColumnCase
{
    const char *name;
    QList<Value> values;
};

const QList<ColumnCase> &columnCases()
{
    // Several cases mix types, or start with a null, so that the column cannot settle on one form
    // from its first cell. 12345678901234567890123.45 has 25 digits, more than a 64-bit mantissa
    // can hold, and sits between two short decimals that must survive beside it. The list is built
    // once, as the test below walks it inside itself.
    static const QList<ColumnCase> cases = {
        {"whole numbers after a null", {Value::null(), 1, qint64(-5), Value::null(),
                                        std::numeric_limits<qint64>::max()}},
        {"doubles", {0.1, -0.0, 1e300, Value::null()}},
        {"decimals keep their places", {val("1.50"), val("-0.001"), val("123456789012345678"),
                                        Value::null(), val("0.0000000000000000000000000001")}},
        {"a wide decimal among short ones", {val("1.5"), val("12345678901234567890123.45"),
                                             val("2")}},
        {"dates", {QDateTime(QDate(2024, 3, 15), QTime(10, 30, 0, 250)), QDate(1899, 12, 30),
                   QDate(100, 1, 1), Value::null()}},
        {"texts", {QStringLiteral(""), QStringLiteral("Añejo 'x'"), Value::null(),
                   QStringLiteral("Añejo 'x'")}},
        {"a text among whole numbers", {1, QStringLiteral("abc"), Value::null(), 2}},
        {"a double among decimals", {val("1.25"), 1.25, val("3")}},
        {"never assigned and yes or no", {Value(), true, Value::null(), false}},
        {"only nulls", {Value::null(), Value::null()}},
    };
    return cases;
}

// Whatever goes into a column comes back with its type, places and sign, however the column
// holds it; changing cells and dropping rows keeps the others as they were.
TEST(RecordsetColumn, EveryValueComesBackAsItWentIn)
{
    for (const ColumnCase &c : columnCases()) {
        SCOPED_TRACE(c.name);
        RecordsetColumn column;
        for (const Value &v : c.values)
            column.append(v);
        EXPECT_EQ(cells(column), exactly(c.values));

        // Every cell set to another case's values, in reverse, over the same rows.
        for (const ColumnCase &other : columnCases()) {
            SCOPED_TRACE(other.name);
            // Each round changes a fresh copy, so the replacements of one case do not pile up on
            // those of the case before.
            RecordsetColumn changed = column;
            QList<Value> expected = c.values;
            for (int i = 0; i < expected.size(); ++i) {
                // Walks the other case from its last value to its first and starts over when it
                // runs out: with 3 values and 5 rows the indexes are 2, 1, 0, 2, 1.
                const Value &v = other.values[other.values.size() - 1 - i % other.values.size()];
                changed.set(i, v);
                expected[i] = v;
            }
            EXPECT_EQ(cells(changed), exactly(expected));
        }

        QList<bool> keep(c.values.size());
        QList<Value> kept;
        for (int i = 0; i < keep.size(); ++i) {
            // Odd rows stay and even ones go, so the first row is dropped in each case: of five
            // rows, rows 1 and 3 remain and become 0 and 1.
            keep[i] = i % 2 == 1;
            if (keep[i])
                kept.append(c.values[i]);
        }
        column.keepRows(keep);
        EXPECT_EQ(cells(column), exactly(kept));
    }
}

// A fetch's own ways in give what the general one gives, over more rows than one block holds.
TEST(RecordsetColumn, TypedAppendsOverManyBlocks)
{
    constexpr int Rows = 3000;
    RecordsetColumn ints, doubles, decimals, dates, texts;
    QList<Value> expectInts, expectDoubles, expectDecimals, expectDates, expectTexts;
    // The date column takes milliseconds since the epoch, counted from midnight UTC, yet its cells
    // must equal values made from a plain QDate.
    const qint64 day = QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
    for (int i = 0; i < Rows; ++i) {
        // Rows 3, 10, 17 and so on are null in all five columns, which puts nulls at many
        // different places in the storage.
        if (i % 7 == 3) {
            for (RecordsetColumn *c : {&ints, &doubles, &decimals, &dates, &texts})
                c->appendNull();
            for (QList<Value> *e : {&expectInts, &expectDoubles, &expectDecimals, &expectDates,
                                    &expectTexts})
                e->append(Value::null());
            continue;
        }
        ints.appendInt(i);
        expectInts.append(qint64(i));
        // Quarters are exact in binary, so no rounding can blur the comparison.
        doubles.appendDouble(i / 4.0);
        expectDoubles.append(i / 4.0);
        // The scale runs through 0, 1 and 2, so neighbouring cells differ in their places: row 5
        // is mantissa 35 with scale 2, that is 0.35.
        const Decimal amount = Decimal::fromMantissa(i * 7, i % 3);
        decimals.appendDecimal(amount);
        expectDecimals.append(amount);
        // The row is widened before the product, because 2999 days in milliseconds do not fit in
        // 32 bits.
        dates.appendDateMSecs(day + qint64(i) * 86400000);
        expectDates.append(QDate(2024, 1, 1).addDays(i));
        // Ten different codes repeat over the 3000 rows, so many cells carry equal texts held in
        // separately built strings.
        const QString code = QStringLiteral("C%1").arg(i % 10);
        texts.appendText(code);
        expectTexts.append(code);
    }
    EXPECT_EQ(cells(ints), exactly(expectInts));
    EXPECT_EQ(cells(doubles), exactly(expectDoubles));
    EXPECT_EQ(cells(decimals), exactly(expectDecimals));
    EXPECT_EQ(cells(dates), exactly(expectDates));
    EXPECT_EQ(cells(texts), exactly(expectTexts));
    // The nulls in between must not have pushed the column out of its typed form.
    EXPECT_EQ(ints.kind(), RecordsetColumn::Kind::Int);
    EXPECT_EQ(texts.kind(), RecordsetColumn::Kind::Text);

    // A value of another type late in the column keeps everything before it.
    ints.appendText(QStringLiteral("tarde"));
    expectInts.append(QStringLiteral("tarde"));
    EXPECT_EQ(cells(ints), exactly(expectInts));
}

// A column and the values it should give, changed together.
struct TextColumn
{
    // Both members must change together, so the steps go through the methods below. A step that
    // touched one of them directly would make the final comparison meaningless.
    RecordsetColumn column;
    QList<Value> expected;

    void append(const Value &v)
    {
        column.append(v);
        expected.append(v);
    }
    void appendText(const QString &t)
    {
        column.appendText(t);
        expected.append(t);
    }
    void set(int row, const Value &v)
    {
        column.set(row, v);
        expected[row] = v;
    }
    void keep(const std::function<bool(int)> &which)
    {
        // The mask needs one entry for each present row. The kept values are gathered from the old
        // list first, and that list is replaced after the column has dropped the same rows.
        QList<bool> keep(expected.size());
        QList<Value> kept;
        for (int i = 0; i < keep.size(); ++i) {
            keep[i] = which(i);
            if (keep[i])
                kept.append(expected[i]);
        }
        column.keepRows(keep);
        expected = kept;
    }
};

struct TextCase
{
    const char *name;
    // Receives the pair by reference and may read its expected list, for example to learn how many
    // rows are left after a drop.
    std::function<void(TextColumn &)> steps;
};

// A text comes back as it went in whichever way the column holds it (in its word, whole,
// packed one or two bytes a character), through changes, dropped rows and copies.
TEST(RecordsetColumn, TextsComeBackHoweverTheyAreHeld)
{
    // The first text has characters above 0xFF and needs two bytes for each; the second stops at
    // 0xFF, the last that fits in one byte.
    const QString wide = QStringLiteral("Precio en \u20AC del art\u00EDculo \u65E5\u672C");
    const QString latin = QStringLiteral("A\u00F1ejo \u00BFs\u00ED? \u00FF");
    const TextCase cases[] = {
        {"a null string, an empty one and a null",
         [](TextColumn &c) {
             // A null string, an empty string and a null value are three different cells. The two
             // calls to set() then swap the first two kinds, so each must also be able to replace
             // the other.
             c.appendText(QString());
             c.appendText(QStringLiteral(""));
             c.append(Value::null());
             c.appendText(QString());
             c.set(1, QString());
             c.set(0, QStringLiteral(""));
         }},
        {"seven characters and eight, one byte and two each",
         [&](TextColumn &c) {
             for (const QString &t : {QStringLiteral("1234567"), QStringLiteral("12345678"),
                                      QStringLiteral("a"), QStringLiteral("\u00F1and\u00FA"),
                                      QStringLiteral("\u20ACuro")})
                 c.appendText(t);
             c.appendText(latin);
             c.appendText(wide);
             // 0xFF is the last character that fits in one byte and 0x100 the first that does not;
             // both texts have seven characters, so width is the one difference.
             c.appendText(QString(7, QChar(0xFF)));
             c.appendText(QString(7, QChar(0x100)));
         }},
        {"the longest packed text and longer ones",
         [](TextColumn &c) {
             // 4096 characters is the limit being tested and 4097 is just past it. The later
             // changes put a long text over a long one and a short one over the longest.
             c.appendText(QString(4096, u'x'));
             c.appendText(QString(4097, u'y'));
             c.appendText(QString(4096, QChar(0x20AC)));
             c.appendText(QString(100000, u'z'));
             c.appendText(QStringLiteral("after"));
             c.set(1, QString(5000, u'w'));
             c.set(3, QStringLiteral("short"));
         }},
        {"one string many times among others, then some of its cells changed",
         [&](TextColumn &c) {
             // Copies of a QString share their characters, so every third row passes in the very
             // same buffer while the rows between bring new ones.
             const QString same = QStringLiteral("Marca de la casa 0001");
             for (int i = 0; i < 3000; ++i)
                 c.appendText(i % 3 == 0 ? same : QStringLiteral("Otra %1 de muchas").arg(i));
             // Even rows become null and odd ones take the two-byte text: 0 is null, 7 is wide, 14
             // is null.
             for (int i = 0; i < 3000; i += 7)
                 c.set(i, i % 2 ? Value(wide) : Value::null());
             c.appendText(same);
         }},
        {"long strings, each in many cells, past what the column remembers of them",
         [&](TextColumn &c) {
             QList<QString> largos;
             for (int k = 0; k < 400; ++k)
                 largos.append(QString(3000 + k, QChar(k % 2 ? u'a' : 0x20AC)));
             // 7 and 400 have no common factor, so any 400 appends in a row use each string once,
             // and 4000 appends use each ten times with 399 others in between.
             for (int i = 0; i < 4000; ++i)
                 c.appendText(largos[(i * 7) % largos.size()]);
             for (int i = 0; i < 4000; i += 9)
                 c.set(i, largos[i % 13]);
         }},
        {"a string changed in place after it went in",
         [](TextColumn &c) {
             QString t = QStringLiteral("abcdefghij");
             c.appendText(t);
             // If nothing else shares the characters, this writes into the same buffer. An address
             // seen before is therefore no proof of an equal text, and the column must not reuse
             // the old one for it.
             t[0] = u'X';
             c.appendText(t);
             t.append(u'!');
             c.appendText(t);
             c.appendText(t);
             // Two strings over the same characters, of two lengths.
             static const char16_t raw[] = u"caracteres prestados";
             c.appendText(QString::fromRawData(reinterpret_cast<const QChar *>(raw), 20));
             c.appendText(QString::fromRawData(reinterpret_cast<const QChar *>(raw), 10));
             c.appendText(QString::fromRawData(reinterpret_cast<const QChar *>(raw), 20));
         }},
        {"cells changed after others were packed behind them",
         [&](TextColumn &c) {
             for (int i = 0; i < 50; ++i)
                 c.appendText(QStringLiteral("texto largo %1").arg(i));
             // The new text is longer than the one it replaces, so it cannot simply be written
             // over it; the neighbours packed behind it must stay intact.
             c.set(0, QStringLiteral("el primero, cambiado"));
             c.set(25, wide);
             c.set(49, QStringLiteral("x"));
             for (int i = 0; i < 50; ++i)
                 c.appendText(QStringLiteral("y después %1").arg(i));
             // Row 60 belongs to the second batch, appended after the changes above. Row 0 then
             // changes a second time.
             c.set(60, QString());
             c.set(0, QStringLiteral("otra vez"));
         }},
        {"every cell changed over and over: the dead texts are let go",
         [&](TextColumn &c) {
             for (int i = 0; i < 2000; ++i)
                 c.appendText(QStringLiteral("inicial %1").arg(i));
             // Forty rounds over 2000 cells replace 80000 texts, with a two-byte one in every
             // eleventh cell. What is compared is the values left after the last round, not the
             // memory used.
             for (int round = 0; round < 40; ++round) {
                 for (int i = 0; i < 2000; ++i)
                     c.set(i, QStringLiteral("vuelta %1 celda %2%3").arg(round).arg(i).arg(
                                  i % 11 == 0 ? wide : QString()));
             }
         }},
        {"rows dropped, then more appended and changed",
         [&](TextColumn &c) {
             const QString same = QStringLiteral("compartido por varias");
             for (int i = 0; i < 5000; ++i)
                 c.appendText(i % 4 ? QStringLiteral("fila %1 de cinco mil").arg(i) : same);
             // Keeps rows 1, 4, 7 and so on, 1667 of the 5000; the append makes 1668. The second
             // drop counts in these new positions and leaves 667, with the appended text last and
             // "primera" gone.
             c.keep([](int i) { return i % 3 == 1; });
             c.appendText(same);
             c.set(0, QStringLiteral("primera"));
             c.keep([](int i) { return i > 1000; });
             for (int i = 0; i < c.expected.size(); i += 5)
                 c.set(i, QStringLiteral("nueva %1").arg(i));
         }},
        {"a text among them turns the column to plain values",
         [&](TextColumn &c) {
             c.appendText(QStringLiteral("1234567"));
             c.appendText(wide);
             c.appendText(QString(5000, u'q'));
             // The column now holds a text of seven characters, a two-byte one and a long one; all
             // three must survive the change of form that this number forces.
             c.append(qint64(5));
             c.set(0, QStringLiteral("vuelve"));
         }},
    };
    for (const TextCase &c : cases) {
        SCOPED_TRACE(c.name);
        TextColumn t;
        c.steps(t);
        EXPECT_EQ(cells(t.column), exactly(t.expected));

        // A copy changed leaves the column as it was, and the other way round.
        RecordsetColumn copy = t.column;
        // Taken before the changes below, since t.set() alters the expected list as well as the
        // column.
        const QList<Value> before = t.expected;
        for (int i = 0; i < t.expected.size(); i += 3)
            t.set(i, QStringLiteral("cambio %1 en la columna").arg(i));
        EXPECT_EQ(cells(copy), exactly(before));
        EXPECT_EQ(cells(t.column), exactly(t.expected));
        // Giving back spare memory must not alter a cell.
        t.column.squeeze();
        EXPECT_EQ(cells(t.column), exactly(t.expected));
    }
}

// Whole numbers take four bytes a cell until one does not fit; the column then holds all of
// them in eight, and every value stays.
TEST(RecordsetColumn, WholeNumbersWidenWhenOneDoesNotFit)
{
    // The first whole number past four bytes, 2147483648.
    const qint64 big = qint64(std::numeric_limits<qint32>::max()) + 1;
    const struct
    {
        const char *name;
        QList<Value> values;
        int setRow;
        Value setTo;
    } cases[] = {
        {"the limits of four bytes", {std::numeric_limits<qint32>::max(),
                                      std::numeric_limits<qint32>::min(), Value::null(), 0},
         3, qint64(-1)},
        {"a wide value appended", {1, Value::null(), big, -big}, 0, qint64(7)},
        {"a wide value set over a narrow one", {1, 2, Value::null(), 3}, 1,
         std::numeric_limits<qint64>::min()},
        {"a wide value set in a null cell", {1, Value::null(), 3}, 1, big},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RecordsetColumn column;
        QList<Value> expected;
        for (const Value &v : c.values) {
            // appendInt() has no way to say null, so nulls take their own call. The expected value
            // is rebuilt from toInt() to match what the column was given.
            if (v.isNull())
                column.appendNull();
            else
                column.appendInt(v.toInt());
            expected.append(v.isNull() ? v : Value(v.toInt()));
        }
        EXPECT_EQ(cells(column), exactly(expected));
        column.set(c.setRow, c.setTo);
        expected[c.setRow] = c.setTo;
        EXPECT_EQ(cells(column), exactly(expected));
        // A small number after the widening must go in at the new width, and dropping row 0 must
        // move cells of that width. The kind stays Int with either width.
        column.appendInt(-3);
        expected.append(qint64(-3));
        QList<bool> keep(expected.size(), true);
        keep[0] = false;
        column.keepRows(keep);
        expected.removeFirst();
        EXPECT_EQ(cells(column), exactly(expected));
        EXPECT_EQ(column.kind(), RecordsetColumn::Kind::Int);
    }
}

} // namespace
