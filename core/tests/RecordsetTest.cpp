/*
 * Checks the in-memory record set: moving, filtering, finding, bookmarks, pending changes and the
 * file it is saved to. Most of the navigation tests start from the same five stored documents,
 * change them, and read the codes back in order. Changes stay pending until updateBatch() makes
 * them the stored state or a cancel returns to it. The file tests save and reopen sets, feed the
 * reader damaged text, and compare the bytes and the results with Qt's own JSON writer and reader.
 */
#include "LecturaRecordset.h"
#include "Recordset.h"
#include "ZelError.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <limits>

#include <gtest/gtest.h>

namespace {

// Five documents: code, amount, date; one without an amount.
Recordset documents()
{
    Recordset rs;
    rs.appendField(QStringLiteral("CDOC"), AdType::VarChar, 10);
    rs.appendField(QStringLiteral("MDOC"), AdType::Numeric);
    rs.appendField(QStringLiteral("DDOC"), AdType::DBTimeStamp);
    rs.open();
    // The rows are chosen for the filters: 10.50 and 10.5 are equal as numbers but not as texts,
    // FAC and fac2 differ in case, one code holds a quote and one amount is null.
    const struct
    {
        const char *code;
        const char *amount;
        QDate date;
    } rows[] = {{"FAC", "10.50", {2024, 1, 10}}, {"fac2", "200", {2024, 2, 1}},
                {"REM", nullptr, {2024, 3, 5}},  {"O'X", "-3", {2023, 12, 31}},
                {"CRT", "10.5", {2024, 3, 6}}};
    for (const auto &r : rows) {
        rs.addNew();
        rs.setValue(QStringLiteral("CDOC"), QString::fromUtf8(r.code));
        rs.setValue(QStringLiteral("MDOC"),
                    r.amount ? Value(*Decimal::parseDot(QString::fromUtf8(r.amount))) : Value::null());
        rs.setValue(QStringLiteral("DDOC"), r.date);
    }
    rs.updateBatch(); // no connection: the rows become the fetched state
    rs.moveFirst();
    return rs;
}

QStringList codes(Recordset &rs)
{
    // Walks the rows the current filter shows and leaves the set past its last row, so a caller
    // that needs a current row must move again.
    QStringList out;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        out.append(rs.value(QStringLiteral("cdoc")).toText());
    return out;
}

TEST(Recordset, EmptyRecordsetIsAtBothEnds)
{
    Recordset rs;
    rs.appendField(QStringLiteral("A"), AdType::Integer);
    rs.open();
    EXPECT_TRUE(rs.eof());
    EXPECT_TRUE(rs.bof());
    EXPECT_EQ(rs.recordCount(), 0);
    // With no rows the set is already at its end, and moving on from there is an error, as is
    // reading a field without a current row.
    EXPECT_THROW(rs.moveNext(), ZelError);
    EXPECT_THROW((void)rs.value(0), ZelError);
}

TEST(Recordset, NavigationAndFieldsByNameInAnyCase)
{
    Recordset rs = documents();
    EXPECT_EQ(rs.recordCount(), 5);
    EXPECT_FALSE(rs.bof());
    EXPECT_EQ(rs.value(QStringLiteral("CdOc")).toText(), u"FAC");
    EXPECT_EQ(rs.field(QStringLiteral("mdoc")).type(), AdType::Numeric);
    rs.moveLast();
    EXPECT_EQ(rs.value(0).toText(), u"CRT");
    // The first step past the last row is allowed and sets eof; the second throws. Coming back
    // from there, one movePrevious() lands on row 5 and the next on row 4, so absolutePosition()
    // counts from 1.
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    EXPECT_THROW(rs.moveNext(), ZelError);
    rs.movePrevious();
    rs.movePrevious();
    EXPECT_EQ(rs.absolutePosition(), 4);
    try {
        (void)rs.value(QStringLiteral("NOPE"));
        FAIL();
    } catch (const ZelError &e) {
        EXPECT_EQ(e.number(), 3265);
    }
}

TEST(Recordset, FilterCriteria)
{
    // A null amount matches "= NULL" alone: the range from 0 to 100 leaves REM out. #05/03/2024#
    // is read with the day first, so the documents of 5 and 6 March match; an ISO date works too.
    // Both * and % are wildcards, and a doubled quote stands for one.
    const struct
    {
        const char *criteria;
        QStringList expected;
    } cases[] = {
        {"CDOC = 'fac'", {"FAC"}},                            // text ignores case
        {"CDOC LIKE 'FAC*'", {"FAC", "fac2"}},
        {"CDOC LIKE '%R%'", {"REM", "CRT"}},
        {"MDOC = 10.5", {"FAC", "CRT"}},                      // decimal, not text
        {"MDOC > 0 AND MDOC < 100", {"FAC", "CRT"}},
        {"MDOC = NULL", {"REM"}},
        {"MDOC <> NULL AND MDOC <= -3", {"O'X"}},
        {"CDOC = 'O''X'", {"O'X"}},
        {"DDOC >= #05/03/2024#", {"REM", "CRT"}},
        {"DDOC < #2024-01-01#", {"O'X"}},
        {"(CDOC = 'REM' OR CDOC = 'CRT') AND MDOC = NULL", {"REM"}},
        {"NOT CDOC LIKE 'F*'", {"REM", "O'X", "CRT"}},
        {"CDOC = 'none'", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.criteria);
        // A fresh set for each criterion, so one filter does not influence the next.
        Recordset rs = documents();
        rs.setFilter(QString::fromUtf8(c.criteria));
        // The count is that of the filtered rows, not of the stored ones.
        EXPECT_EQ(rs.recordCount(), c.expected.size());
        EXPECT_EQ(codes(rs), c.expected);
    }
}

TEST(Recordset, FilterRefusesWhatItCannotRead)
{
    Recordset rs = documents();
    // In order: an unknown field, no value, an open quote, no operator, an open bracket and no
    // field name.
    for (const char *bad : {"NOPE = 1", "CDOC = ", "CDOC = 'x", "CDOC 'x'", "(CDOC = 'x'", "= 1"}) {
        try {
            rs.setFilter(QString::fromUtf8(bad));
            ADD_FAILURE() << bad;
        } catch (const ZelError &e) {
            EXPECT_EQ(e.number(), 3001) << bad;
        }
    }
    // After all the refusals, clearing the filter must still show the five rows.
    rs.setFilter(QString());
    EXPECT_EQ(rs.recordCount(), 5);
}

TEST(Recordset, FindMovesForwardAndBackwardAndStopsAtTheEnds)
{
    Recordset rs = documents();
    // The search begins with the current row itself, so FAC is found without moving.
    rs.find(QStringLiteral("MDOC = 10.5"));
    EXPECT_EQ(rs.value(0).toText(), u"FAC");
    // Skipping one row starts the search at the second document; without that, FAC would match
    // again. The next match is CRT.
    rs.find(QStringLiteral("MDOC = 10.5"), 1);
    EXPECT_EQ(rs.value(0).toText(), u"CRT");
    rs.find(QStringLiteral("CDOC = 'fac2'"), 0, Recordset::Direction::Backward);
    EXPECT_EQ(rs.value(0).toText(), u"fac2");
    // A forward search that finds nothing ends at eof and a backward one at bof, so a caller
    // learns of the failure from the position, not from an error.
    rs.find(QStringLiteral("CDOC = 'none'"));
    EXPECT_TRUE(rs.eof());
    rs.moveLast();
    rs.find(QStringLiteral("CDOC = 'none'"), 0, Recordset::Direction::Backward);
    EXPECT_TRUE(rs.bof());
}

TEST(Recordset, BookmarksSurviveFilters)
{
    Recordset rs = documents();
    rs.find(QStringLiteral("CDOC = 'REM'"));
    const auto mark = rs.bookmark();
    rs.moveFirst();
    rs.setBookmark(mark);
    EXPECT_EQ(rs.value(0).toText(), u"REM");
    // REM has no amount, so this filter hides it. A bookmark to a hidden row is refused rather
    // than moved to a neighbour.
    rs.setFilter(QStringLiteral("MDOC <> NULL"));
    EXPECT_THROW(rs.setBookmark(mark), ZelError); // filtered away
}

TEST(Recordset, BookmarksNameTheirRowAcrossUpdateBatch)
{
    Recordset rs = documents();
    rs.find(QStringLiteral("CDOC = 'REM'"));
    // Taken while REM is the third row; once fac2 is deleted and written it is the second, so the
    // bookmark must name the row and not its position.
    const auto rem = rs.bookmark();
    rs.moveFirst();
    rs.moveNext();
    const auto fac2 = rs.bookmark();
    rs.deleteCurrent();
    rs.updateBatch(); // drops the deleted row: the rows after it move up
    rs.moveFirst();
    rs.setBookmark(rem);
    EXPECT_EQ(rs.value(0).toText(), u"REM");
    rs.moveFirst();
    rs.find(QStringLiteral("CDOC = 'CRT'"), 0, Recordset::Direction::Backward, rem);
    EXPECT_TRUE(rs.bof()); // searched back from REM, not from the row now in its old place
    // The bookmark of a row that updateBatch() dropped stays invalid, even though another row now
    // stands in that place.
    EXPECT_THROW(rs.setBookmark(fac2), ZelError);

    rs.addNew();
    rs.setValue(0, QStringLiteral("NEW"));
    const auto added = rs.bookmark();
    // Cancelling a new row removes it altogether, and its bookmark goes with it.
    rs.cancelUpdate();
    EXPECT_THROW(rs.setBookmark(added), ZelError);
}

TEST(Recordset, AddNewAndCancelUpdate)
{
    // Cancelling does two different things: an added row disappears, and a changed row gets its
    // stored values back. In both cases nothing stays pending.
    Recordset rs = documents();
    rs.addNew();
    rs.setValue(0, QStringLiteral("NEW"));
    EXPECT_EQ(rs.recordCount(), 6);
    rs.cancelUpdate();
    EXPECT_EQ(rs.recordCount(), 5);
    EXPECT_FALSE(rs.hasPendingChanges());

    rs.moveFirst();
    rs.setValue(0, QStringLiteral("CHANGED"));
    rs.cancelUpdate();
    EXPECT_EQ(rs.value(0).toText(), u"FAC");
    EXPECT_FALSE(rs.hasPendingChanges());
}

// A row appended as accepted is stored at once (nothing pending, a later cancelBatch keeps it),
// joins the view where the filter lets it, and leaves the current row where it was.
TEST(Recordset, AppendAcceptedStoresTheRowWithoutMovingTheCurrentOne)
{
    // One value for each of the three fields of documents(), in their order; the amount and the
    // date are null.
    const auto fila = [](const char *code) {
        return QList<Value>{QString::fromLatin1(code), Value::null(), Value::null()};
    };
    Recordset rs = documents();
    rs.moveFirst();
    rs.moveNext();
    rs.appendAccepted(fila("ACC1"));
    EXPECT_EQ(rs.value(0).toText(), u"fac2") << "the current row stays";
    EXPECT_FALSE(rs.hasPendingChanges());
    // Undoes pending rows only, so ACC1 must still be there afterwards.
    rs.cancelBatch();
    EXPECT_EQ(codes(rs), (QStringList{"FAC", "fac2", "REM", "O'X", "CRT", "ACC1"}));

    // The filter makes REM the current row. ACC2 does not match and stays out of the view, ACC3
    // joins it, and REM stays current through both appends. Without the filter there are 5 + 3 = 8
    // rows.
    rs.setFilter(QStringLiteral("CDOC = 'REM' OR CDOC = 'ACC3'"));
    rs.appendAccepted(fila("ACC2"));
    rs.appendAccepted(fila("ACC3"));
    EXPECT_EQ(rs.value(0).toText(), u"REM");
    EXPECT_EQ(codes(rs), (QStringList{"REM", "ACC3"}));
    rs.setFilter(QString());
    EXPECT_EQ(rs.recordCount(), 8);

    // Past the last row, the position stays past the last row.
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
    }
    rs.appendAccepted(fila("ACC4"));
    EXPECT_TRUE(rs.eof());
    // A list of the wrong length is a mistake of the caller, so it raises std::logic_error and not
    // the ZelError of the data errors.
    EXPECT_THROW(rs.appendAccepted({Value(QStringLiteral("X"))}), std::logic_error)
        << "one value a field";
}

// A row added after a delete, under a filter, or with the set unfiltered again lands where
// the rows of the set say, and becomes the current row.
TEST(Recordset, AddedRowsJoinTheViewUnderEveryFilterState)
{
    Recordset rs = documents();
    rs.addNew();
    rs.setValue(0, QStringLiteral("A1"));
    EXPECT_EQ(rs.value(0).toText(), u"A1");
    // Deleting the first row before the next append makes the visible rows fewer than the held
    // ones, so the new row's place cannot be taken from the visible count.
    rs.moveFirst();
    rs.deleteCurrent();
    rs.addNew();
    rs.setValue(0, QStringLiteral("A2"));
    EXPECT_EQ(codes(rs), (QStringList{"fac2", "REM", "O'X", "CRT", "A1", "A2"}));

    // Z3 fails this filter but must be current while it is filled in. With the filter gone it
    // appears after A2, in the order in which the rows were added.
    rs.setFilter(QStringLiteral("CDOC LIKE 'A*'"));
    rs.addNew();
    rs.setValue(0, QStringLiteral("Z3"));
    EXPECT_EQ(rs.value(0).toText(), u"Z3") << "the new row is current even outside the filter";
    rs.setFilter(QString());
    rs.addNew();
    rs.setValue(0, QStringLiteral("A4"));
    EXPECT_EQ(codes(rs), (QStringList{"fac2", "REM", "O'X", "CRT", "A1", "A2", "Z3", "A4"}));
    // Takes back the four added rows and brings the deleted FAC back to its first place.
    rs.cancelBatch();
    EXPECT_EQ(codes(rs), (QStringList{"FAC", "fac2", "REM", "O'X", "CRT"}));
}

TEST(Recordset, DeletingInALoopVisitsEveryRow)
{
    Recordset rs = documents();
    int deleted = 0;
    while (!rs.eof()) {
        // The null test must come first: the amount is converted only when there is one. The rows
        // that go are 10.50, 200, the null and 10.5; -3 stays.
        if (rs.value(QStringLiteral("MDOC")).isNull() || rs.value(QStringLiteral("MDOC")).toDecimal() > Decimal(5)) {
            rs.deleteCurrent();
            ++deleted;
        }
        // moveNext() is called after a delete as well. It must reach the row that followed the
        // deleted one, or the loop would skip a document and count fewer than four.
        rs.moveNext();
    }
    EXPECT_EQ(deleted, 4);
    EXPECT_EQ(codes(rs), QStringList{"O'X"});
    rs.cancelBatch();
    EXPECT_EQ(rs.recordCount(), 5);
}

// Thousands of rows: deleting and changing some, adding others, writing and cancelling keep
// every other row's values and bookmarks where they were.
TEST(Recordset, ManyRowsKeepTheirValuesAcrossDeletesAddsAndCancels)
{
    constexpr int Rows = 2500;
    Recordset rs;
    rs.appendField(QStringLiteral("N"), AdType::Integer);
    rs.appendField(QStringLiteral("T"), AdType::VarChar, 10);
    rs.open();
    for (int i = 0; i < Rows; ++i) {
        rs.addNew();
        rs.setValue(0, i);
        // Every fifth text is null; the others repeat t0, t1 and t2.
        rs.setValue(1, i % 5 == 0 ? Value::null() : Value(QStringLiteral("t%1").arg(i % 3)));
    }
    rs.updateBatch();
    rs.moveFirst();
    // 2002 is divisible by neither 3 nor 5 and leaves 2 when divided by 4, so the loop below
    // neither deletes nor changes the row. Its bookmark must survive the rows dropped before it.
    rs.find(QStringLiteral("N = 2002"));
    const auto mark = rs.bookmark();

    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const qint64 n = rs.value(0).toInt();
        // Multiples of 3 are deleted, 834 of the 2500. Of the rest, those that leave 1 when
        // divided by 4 get a new text: 5 had a null and becomes c5, while 10 keeps its null.
        if (n % 3 == 0)
            rs.deleteCurrent();
        else if (n % 4 == 1)
            rs.setValue(1, QStringLiteral("c%1").arg(n));
    }
    rs.addNew();
    rs.setValue(0, Rows);
    // Works the rows out from the numbers alone, without asking the record set. The changed text
    // is tested before the null, because a changed row may have started as a null.
    const auto expected = [&](bool changed) {
        QStringList out;
        for (int n = 0; n < Rows; ++n) {
            if (n % 3 == 0)
                continue;
            out.append(QString::number(n) + u'=' +
                       (changed && n % 4 == 1 ? QStringLiteral("c%1").arg(n)
                        : n % 5 == 0          ? QStringLiteral("null")
                                              : QStringLiteral("t%1").arg(n % 3)));
        }
        return out;
    };
    const auto rows = [&] {
        QStringList out;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            // The row added with N = 2500 is left out here, which is why the count further down
            // adds one.
            if (rs.value(0).toInt() < Rows)
                out.append(rs.value(0).toText() + u'=' +
                           (rs.value(1).isNull() ? QStringLiteral("null") : rs.value(1).toText()));
        }
        return out;
    };
    EXPECT_EQ(rows(), expected(true));
    rs.updateBatch();
    EXPECT_EQ(rows(), expected(true));
    EXPECT_EQ(rs.recordCount(), int(expected(true).size()) + 1);
    rs.setBookmark(mark);
    EXPECT_EQ(rs.value(0).toInt(), 2002);

    // Overwrites the text of every row and cancels. The cancel must return to the state of the
    // last updateBatch(), with the c texts, and not to the texts first loaded.
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        rs.setValue(1, Value::null());
    rs.cancelBatch();
    EXPECT_EQ(rows(), expected(true));
    rs.moveLast();
    EXPECT_EQ(rs.value(0).toInt(), Rows);
}

TEST(Recordset, PendingFilterShowsChangedRows)
{
    Recordset rs = documents();
    rs.moveFirst();
    rs.moveNext();
    // One changed and one added row make up the pending view, in the order of the set. After the
    // cancel the same filter has nothing to show.
    rs.setValue(1, Value(Decimal(7)));
    rs.addNew();
    rs.setValue(0, QStringLiteral("ADD"));
    rs.setFilter(Recordset::FilterPendingRecords);
    EXPECT_EQ(codes(rs), (QStringList{"fac2", "ADD"}));
    rs.cancelBatch();
    rs.setFilter(Recordset::FilterPendingRecords);
    EXPECT_EQ(rs.recordCount(), 0);
}

TEST(Recordset, SavedFileReopensWithValuesAndPendingChanges)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rs.TMP"));
    Recordset rs = documents();
    rs.moveFirst();
    // Left pending on purpose: the file must carry the new value, the stored one and the status.
    rs.setValue(0, QStringLiteral("FAC-1"));
    rs.save(path);

    Recordset back = Recordset::openFile(path);
    EXPECT_EQ(back.recordCount(), 5);
    EXPECT_EQ(back.fieldInfo(0).definedSize, 10);
    EXPECT_EQ(back.value(0).toText(), u"FAC-1");
    // The amount went in as 10.50 and reads as the text 10.5 after the round trip.
    EXPECT_EQ(back.value(1).toDecimal().toDotString(), u"10.5");
    EXPECT_EQ(back.status(), Recordset::Status::Modified);
    back.find(QStringLiteral("CDOC = 'REM'"));
    EXPECT_TRUE(back.value(1).isNull());
    EXPECT_EQ(back.value(2).toDateTime().date(), QDate(2024, 3, 5));
    // The reopened set can still undo the change, so the stored FAC must have been in the file
    // beside FAC-1.
    back.cancelBatch();
    EXPECT_EQ(back.value(0).toText(), u"FAC");

    QFile broken(dir.filePath(QStringLiteral("broken.TMP")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // Valid JSON with a matching marker, but the field has no type and the row has two values for
    // one field.
    broken.write("{\"zelRecordset\":1,\"fields\":[{\"name\":\"A\"}],\"rows\":[{\"v\":[1,2]}]}");
    broken.close();
    EXPECT_THROW(Recordset::openFile(broken.fileName()), ZelError);
    // A file that does not exist raises the same kind of error as a damaged one.
    EXPECT_THROW(Recordset::openFile(dir.filePath(QStringLiteral("missing"))), ZelError);
}

// A large set filled as the import fills its work set (rows appended as accepted, the same
// strings in many rows, short, long and wide texts, numbers past four bytes), then changed,
// cut and changed again, reads back from its file with its values and pending changes, and
// its bookmarks still name their rows.
TEST(Recordset, ALargeFilledSetChangedAndSavedReadsBackTheSame)
{
    constexpr int Rows = 3000;
    const QString tabla = QStringLiteral("SBT");
    const QString largo(5000, u'L');
    const QString ancho = QStringLiteral("Descripci\u00F3n \u20AC \u65E5\u672C");
    Recordset rs;
    rs.appendField(QStringLiteral("TABLA"), AdType::VarChar, 3);
    rs.appendField(QStringLiteral("VALOR"), AdType::VarChar, 0);
    rs.appendField(QStringLiteral("LINEA"), AdType::VarChar, 10);
    rs.appendField(QStringLiteral("BLOQUE"), AdType::Integer);
    rs.open();
    // The remainder by 6 picks the kind of text: a padded number, a longer code, a wide text, an
    // empty one, a null or a null string. Rows 2, 602, 1202, 1802 and 2402 get the 5000 characters
    // instead of the wide text.
    const auto valor = [&](int i) -> Value {
        switch (i % 6) {
        case 0:
            return QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
        case 1:
            return QStringLiteral("7790000%1").arg(i);
        case 2:
            return i % 600 == 2 ? largo : ancho;
        case 3:
            return QStringLiteral("");
        case 4:
            return Value::null();
        default:
            return QString();
        }
    };
    // LINEA holds the row number plus one, which lets the loops below recover i after rows have
    // gone. The last row but one holds 2 to the 40th, too large for four bytes, late in a column
    // of small numbers.
    for (int i = 0; i < Rows; ++i)
        rs.appendAccepted({tabla, valor(i), QString::number(i + 1),
                           i == Rows - 2 ? Value(qint64(1) << 40) : Value(i / 10)});
    rs.moveFirst();
    rs.find(QStringLiteral("LINEA = '2500'"));
    const auto mark = rs.bookmark();

    // Changes written, rows dropped, then changes left pending.
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const int i = int(rs.value(2).toText().toInt()) - 1;
        // The multiples of 7 are changed first, so a multiple of 91 is changed and not deleted.
        // The bookmarked row, i = 2499 = 7 * 357, is one of the changed rows and survives.
        if (i % 7 == 0)
            rs.setValue(1, QStringLiteral("cambiado %1").arg(i));
        else if (i % 13 == 0)
            rs.deleteCurrent();
    }
    rs.updateBatch();
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const int i = int(rs.value(2).toText().toInt()) - 1;
        // Even multiples of 5 get a plain text and odd ones the wide text. These stay pending, on
        // top of changes already written.
        if (i % 5 == 0)
            rs.setValue(1, i % 2 ? Value(ancho) : Value(QStringLiteral("pendiente")));
    }
    rs.moveLast();
    rs.deleteCurrent();
    // TABLA and LINEA are filled in and the other two fields stay unassigned, so the file also
    // holds a new row that is incomplete.
    rs.addNew();
    rs.setValue(0, tabla);
    rs.setValue(2, QStringLiteral("nueva"));

    // The status leads each line, so a value that came back with its pending mark lost is noticed
    // as well.
    const auto filas = [](Recordset &r) {
        QStringList out;
        for (r.moveFirst(); !r.eof(); r.moveNext()) {
            QString fila = QString::number(int(r.status()));
            for (int c = 0; c < r.fieldCount(); ++c) {
                const Value v = r.value(c);
                fila += u'|' + (v.isNull() ? QStringLiteral("null") : v.toText());
            }
            out.append(fila);
        }
        return out;
    };
    const QStringList antes = filas(rs);
    // 231 multiples of 13 less the 33 that are also multiples of 7 leave 198 deleted rows; both
    // counts include 0, which cancels out in the formula. With one more deleted and one added,
    // 3000 - 198 - 1 + 1 = 2802. It is an ASSERT because the later comparisons mean little if the
    // set is not the intended one.
    ASSERT_EQ(antes.size(), Rows - (Rows / 13 - Rows / 91) - 1 + 1);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rs.TMP"));
    rs.save(path);
    Recordset back = Recordset::openFile(path);
    EXPECT_EQ(filas(back), antes);
    rs.setBookmark(mark);
    EXPECT_EQ(rs.value(2).toText(), u"2500");

    // Writing the pending changes on both sides must lead to the same rows, so the file has to
    // carry enough to finish the work after reopening.
    back.updateBatch();
    rs.updateBatch();
    EXPECT_EQ(filas(back), filas(rs));
}

// The backup and the batch log come back through the file reader: a value that does not fit
// its field is refused with the field and the row, never read as 0, False or a wild date.
TEST(Recordset, SavedFileWithValuesThatDoNotFitTheirFieldsIsRefused)
{
    QTemporaryDir dir;
    const QByteArray fields =
        R"({"zelRecordset":1,"fields":[{"name":"NART","type":3},{"name":"BOK","type":11},)"
        R"({"name":"DFEC","type":135},{"name":"MIMP","type":131}],"rows":[)";
    // A sound first row for the four fields. The row under test follows it, so the error has to
    // name row 2 and cannot pass by reporting the first row.
    const QByteArray good = R"({"s":"U","v":[["I","1"],["B",true],null,["D","1.5"]],"o":[]})";
    // Replaces the same file for each case and returns its name; Truncate keeps a longer earlier
    // text from leaving its tail behind.
    auto file = [&](const QByteArray &second) {
        QFile f(dir.filePath(QStringLiteral("rs.TMP")));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(fields + good + ',' + second + "]}");
        f.close();
        return f.fileName();
    };
    const struct
    {
        const char *name;
        QByteArray row;
        const char *field; // nullptr: the file is sound
    } cases[] = {
        {"a whole number beyond 64 bits", R"(["I","99999999999999999999"],null,null,null)", "NART"},
        {"a word in a whole-number field", R"("doce",null,null,null)", "NART"},
        {"a fraction in a whole-number field", R"("1,5",null,null,null)", "NART"},
        {"a word in a yes/no field", R"(null,"si",null,null)", "BOK"},
        {"a yes/no value that is no boolean", R"(null,["B","si"],null,null)", "BOK"},
        {"a number far outside the dates", R"(null,null,["D","-12000000000000000000"],null)",
         "DFEC"},
        {"a word in an amount", R"(null,null,null,"mucho")", "MIMP"},
        {"an unknown tag", R"(null,null,null,["X","1"])", "MIMP"},
        {"texts that read as their fields' values", R"("12","Verdadero","15/03/2024","1.234,5")",
         nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = file(R"({"s":"M","v":[)" + c.row + R"(],"o":[]})");
        // Plain texts are accepted when they convert to the field's type: "12" gives 12 and
        // "Verdadero" gives true.
        if (!c.field) {
            Recordset rs = Recordset::openFile(path);
            rs.moveLast();
            EXPECT_EQ(rs.value(0).toInt(), 12);
            EXPECT_TRUE(rs.value(1).toBool());
            continue;
        }
        try {
            // Must throw; reaching the next line means that the bad value was taken.
            Recordset::openFile(path);
            ADD_FAILURE() << "accepted";
        } catch (const ZelError &e) {
            EXPECT_EQ(e.number(), 3709);
            // The message must hold the field and the row together, as in "campo NART en la fila
            // 2".
            EXPECT_TRUE(e.description().contains(QStringLiteral("campo %1 en la fila 2")
                                                     .arg(QLatin1String(c.field))))
                << e.description().toStdString();
        }
    }

    QFile unknown(dir.filePath(QStringLiteral("type.TMP")));
    ASSERT_TRUE(unknown.open(QIODevice::WriteOnly));
    // There are no rows here, so the refusal has to come from the field list itself, and it must
    // name the field.
    unknown.write(R"({"zelRecordset":1,"fields":[{"name":"RARO","type":999}],"rows":[]})");
    unknown.close();
    try {
        Recordset::openFile(unknown.fileName());
        ADD_FAILURE() << "an unknown field type was accepted";
    } catch (const ZelError &e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("RARO")));
    }
}

// A file that parses but lacks a part of what save() writes is damaged: read as an empty or
// partial record set, a restore would empty the table and report success.
TEST(Recordset, AFileMissingAPartIsRefusedSayingWhich)
{
    QTemporaryDir dir;
    const QByteArray field = R"({"name":"NART","type":3})";
    // The cases go from the outside in: the field list, a field, the row list, a row, and the
    // parts of a row. The last one has a sound first row, so the message must count to 2.
    const struct
    {
        const char *name;
        QByteArray text;
        const char *what;
    } cases[] = {
        {"only the marker", R"({"zelRecordset":1})", "falta la lista de campos"},
        {"no fields", R"({"zelRecordset":1,"fields":[],"rows":[]})", "falta la lista de campos"},
        {"fields that are no list", R"({"zelRecordset":1,"fields":{},"rows":[]})",
         "falta la lista de campos"},
        {"a field that is no object", R"({"zelRecordset":1,"fields":["NART"],"rows":[]})",
         "un campo no tiene nombre ni tipo"},
        {"no rows", R"({"zelRecordset":1,"fields":[)" + field + "]}", "falta la lista de filas"},
        {"rows that are no list", R"({"zelRecordset":1,"fields":[)" + field + R"(],"rows":{}})",
         "falta la lista de filas"},
        {"a row that is no object", R"({"zelRecordset":1,"fields":[)" + field + R"(],"rows":[1]})",
         "la fila 1 no está completa"},
        {"a row without its values",
         R"({"zelRecordset":1,"fields":[)" + field + R"(],"rows":[{"s":"U","o":[]}]})",
         "la fila 1 no está completa"},
        {"a row whose stored values are no list",
         R"({"zelRecordset":1,"fields":[)" + field +
             R"(],"rows":[{"s":"U","v":[["I","1"]],"o":[]},{"s":"U","v":[["I","2"]],"o":7}]})",
         "la fila 2 no está completa"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile f(dir.filePath(QStringLiteral("rs.TMP")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.text);
        f.close();
        try {
            Recordset::openFile(f.fileName());
            ADD_FAILURE() << "accepted";
        } catch (const ZelError &e) {
            EXPECT_EQ(e.number(), 3709);
            // The number is the same for each kind of damage, so the text is what proves that the
            // right part was found missing.
            EXPECT_TRUE(e.description().contains(QString::fromUtf8(c.what)))
                << e.description().toStdString();
        }
    }
}

// Whatever a record set holds comes back from its file as it was: binary numbers of the whole
// double range in number fields, and texts with every character, a leading byte-order mark too.
TEST(Recordset, EveryValueSavedReadsBackTheSame)
{
    // Values from the smallest subnormal to the largest double. They also go into the Numeric
    // field, where turning them into a decimal on the way could lose or refuse them.
    const double doubles[] = {1e-61,
                              -1e-300,
                              std::numeric_limits<double>::denorm_min(),
                              1e38,
                              -3.5e38,
                              std::numeric_limits<double>::max(),
                              0.1};
    // Text decoders commonly strip a leading byte-order mark, so the texts have one alone, one in
    // front, two in front and one in the middle. The last text adds outer spaces, an invisible
    // character and one outside the 16-bit range.
    const QString texts[] = {QStringLiteral("\uFEFF"), QStringLiteral("\uFEFFFAC-1"),
                             QStringLiteral("\uFEFF\uFEFFx"), QStringLiteral("a\uFEFFb"),
                             QStringLiteral(" ñ€\u200B\U0001F600 ")};
    Recordset rs;
    rs.appendField(QStringLiteral("FDBL"), AdType::Double);
    rs.appendField(QStringLiteral("FNUM"), AdType::Numeric);
    rs.appendField(QStringLiteral("LTXT"), AdType::VarWChar, 50);
    rs.open();
    for (const double d : doubles) {
        rs.addNew();
        rs.setValue(0, Value(d));
        rs.setValue(1, Value(d));
        rs.setValue(2, QStringLiteral("d"));
    }
    for (const QString &t : texts) {
        rs.addNew();
        rs.setValue(0, Value(1.5));
        rs.setValue(1, Value(1.5));
        rs.setValue(2, t);
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rs.TMP"));
    rs.save(path);

    Recordset back = Recordset::openFile(path);
    // An ASSERT, because the loops below step through the rows by these counts and would run past
    // the end of a shorter set.
    ASSERT_EQ(back.recordCount(), int(std::size(doubles) + std::size(texts)));
    back.moveFirst();
    for (const double d : doubles) {
        SCOPED_TRACE(d);
        EXPECT_EQ(back.value(0).type(), Value::Type::Double);
        // Compared for exact equality: the text in the file must have enough digits to give the
        // same double again.
        EXPECT_EQ(back.value(0).toDouble(), d);
        EXPECT_EQ(back.value(1).toDouble(), d);
        back.moveNext();
    }
    for (const QString &t : texts) {
        EXPECT_EQ(back.value(2).toText(), t) << t.toStdString();
        back.moveNext();
    }
}

// The file as Qt's JSON writer gives it for one field and rows of a status, their values and
// their stored values: the format that backups and batch logs written before hold, and that
// the batch log's in-place rows follow.
struct FilaEsperada
{
    // The status letter as the file has it: U for a stored row and N for a new one in the test
    // below.
    const char *status;
    QList<Value> values, original;
};

QByteArray byJsonWriter(const FieldInfo &field, const QList<FilaEsperada> &filas)
{
    // Gives each value its form in the file: a text stands bare, a null is JSON null, and the rest
    // are arrays with a letter tag. Whole numbers and decimals travel as text, because a JSON
    // number read as a double cannot hold all their digits.
    auto encode = [](const Value &v) -> QJsonValue {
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
            return QJsonArray{QStringLiteral("T"), v.toDateTime().toString(
                                                      QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"))};
        }
        return QJsonValue();
    };
    const QJsonArray fields{QJsonObject{{QStringLiteral("name"), field.name},
                                        {QStringLiteral("type"), field.type},
                                        {QStringLiteral("size"), field.definedSize}}};
    QJsonArray rows;
    for (const FilaEsperada &f : filas) {
        QJsonArray values, original;
        for (const Value &v : f.values)
            values.append(encode(v));
        for (const Value &v : f.original)
            original.append(encode(v));
        rows.append(QJsonObject{{QStringLiteral("s"), QString::fromLatin1(f.status)},
                                {QStringLiteral("v"), values},
                                {QStringLiteral("o"), original}});
    }
    // QJsonObject writes its keys in sorted order, so the file has fields, rows, zelRecordset, and
    // o, s, v within a row. The bytes are compared, so save() must follow that order and the
    // compact form without spaces.
    QByteArray json = QJsonDocument(QJsonObject{{QStringLiteral("zelRecordset"), 1},
                                                {QStringLiteral("fields"), fields},
                                                {QStringLiteral("rows"), rows}})
                          .toJson(QJsonDocument::Compact);
    // The writer leaves a byte-order mark as its three raw bytes, while the file has it as an
    // escape, so the expected text is adjusted.
    json.replace("\xEF\xBB\xBF", "\\ufeff");
    return json;
}

// Every kind of value and text, rows stored, added, changed and deleted: the file holds
// exactly the bytes the JSON writer gives.
TEST(Recordset, SavedFileIsTheJsonWritersText)
{
    // Covers each type and the texts that are hard to write: quotes, backslashes, control
    // characters, a NUL, byte-order marks and surrogates without a partner. The last text looks
    // like the end of a file and must stay an ordinary string.
    const QList<Value> values = {
        Value(),
        Value::null(),
        Value(true),
        Value(false),
        Value(qint64(-9223372036854775807LL)),
        Value(0.1),
        Value(-1e-300),
        Value(1e21),
        Value(3.0),
        Value(*Decimal::parseDot(QStringLiteral("-1234.5600"))),
        Value(QDateTime(QDate(1899, 12, 30), QTime(0, 0))),
        Value(QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58, 7))),
        Value(QString()),
        Value(QStringLiteral("FAC-1")),
        Value(QStringLiteral("comillas \" y barra \\ y / ")),
        Value(QStringLiteral("línea\nnueva\r\ttab\b\f\x01\x1F fin")),
        Value(QString(QChar(0)) + QStringLiteral("nul")),
        Value(QStringLiteral("\uFEFFmarca y a\uFEFFb")),
        Value(QStringLiteral("ñ€\u200B\U0001F600\x7F")),
        Value(QStringLiteral("suelto ") + QChar(0xD800) + QStringLiteral(" y ") + QChar(0xDC00)),
        Value(QStringLiteral("],\"zelRecordset\":1}")),
    };
    // The field name needs escaping too, and the size is negative, so both must pass through the
    // writer unharmed.
    const FieldInfo field{QStringLiteral("Valor \"raro\" ñ"), AdType::VarWChar, -1};
    Recordset rs;
    rs.appendField(field.name, field.type, field.definedSize);
    rs.open();
    QList<FilaEsperada> filas;
    for (const Value &v : values) {
        rs.addNew();
        rs.setValue(0, v);
        // After updateBatch() a row's values and its stored values are the same, so v is expected
        // twice.
        filas.append({"U", {v}, {v}});
    }
    rs.updateBatch();
    rs.addNew();
    rs.setValue(0, QStringLiteral("nueva"));
    // A new row has no stored values yet, hence the empty list.
    filas.append({"N", {Value(QStringLiteral("nueva"))}, {}});

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rs.TMP"));
    rs.save(path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    const QByteArray expected = byJsonWriter(field, filas);
    EXPECT_EQ(written, expected) << written.toStdString() << "\n" << expected.toStdString();
    EXPECT_EQ(Recordset::openFile(path).recordCount(), int(values.size()) + 1);
}

// Reading a file must give what the JSON reader makes of it, however the file is written: the
// file as it stands against the same document with a space after its first brace, which only
// the JSON reader takes.
TEST(Recordset, AFileReadsAsTheJsonReaderReadsIt)
{
    Recordset rs;
    rs.appendField(QStringLiteral("LTXT"), AdType::VarWChar, 40);
    rs.appendField(QStringLiteral("NART"), AdType::Integer);
    rs.appendField(QStringLiteral("MFOB"), AdType::Numeric);
    rs.appendField(QStringLiteral("DFEC"), AdType::DBTimeStamp);
    rs.appendField(QStringLiteral("BOK"), AdType::Boolean);
    rs.open();
    // One row for each difficulty: plain values, a negative number and an early date, control
    // characters with nulls, a NUL with unassigned cells, and a null string with zeros.
    const QList<QList<Value>> filas = {
        {QStringLiteral("FAC-1"), Value(qint64(1)), Value(*Decimal::parseDot(QStringLiteral("1234.56"))),
         Value(QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58, 7))), Value(true)},
        {QStringLiteral("comillas \" y barra \\ y / "), Value(qint64(-9223372036854775807LL)),
         Value(*Decimal::parseDot(QStringLiteral("-0.0010"))),
         Value(QDateTime(QDate(1899, 12, 30), QTime(0, 0))), Value(false)},
        {QStringLiteral("línea\nnueva\r\ttab\b\f\x01\x1F fin"), Value::null(), Value::null(),
         Value::null(), Value::null()},
        {QString(QChar(0)) + QStringLiteral("nul \uFEFFmarca ñ€\u200B\U0001F600\x7F"), Value(),
         Value(), Value(), Value()},
        {QString(), Value(qint64(0)), Value(*Decimal::parseDot(QStringLiteral("0"))),
         Value(QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58, 7))), Value(true)},
    };
    // Stored first, so that the change and the delete below have an accepted state behind them and
    // the file gets rows of several statuses.
    for (const QList<Value> &fila : filas) {
        rs.addNew();
        for (int i = 0; i < fila.size(); ++i)
            rs.setValue(i, fila[i]);
    }
    rs.updateBatch();
    // A row changed, one deleted and one added beside the stored ones.
    rs.moveFirst();
    rs.setValue(0, QStringLiteral("FAC-2"));
    rs.setValue(2, Value(*Decimal::parseDot(QStringLiteral("99.9"))));
    rs.update();
    rs.moveNext();
    rs.deleteCurrent();
    rs.addNew();
    rs.setValue(0, QStringLiteral("nueva"));
    rs.update();

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rs.TMP"));
    rs.save(path);
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // Read into memory now, because the cases below overwrite the same path.
    const QByteArray guardado = saved.readAll();
    saved.close();
    // The file save() writes reads back as the record set was.
    const QString devuelto = LecturaRecordset(path);
    // Shows that the reading holds the real content. Without it, two equally empty answers would
    // pass the comparisons below.
    EXPECT_TRUE(devuelto.contains(QStringLiteral("FAC-2"))) << devuelto.toStdString();
    EXPECT_TRUE(devuelto.contains(QStringLiteral("\uFEFFmarca"))) << devuelto.toStdString();

    // Starts with the marker, and its row puts s before o. It is used for the one case whose keys
    // are not in sorted order.
    const QByteArray campo = R"({"zelRecordset":1,"fields":[{"name":"LTXT","size":9,"type":202},)"
                             R"({"name":"NART","size":0,"type":3}],"rows":[)";
    // Wraps rows in a document with the key order and spacing that save() uses, so that the row
    // text is what varies between cases.
    auto archivo = [&](const QByteArray &filasTexto) {
        return R"({"fields":[{"name":"LTXT","size":9,"type":202},{"name":"NART","size":0,"type":3}],)"
               R"("rows":[)" + filasTexto + R"(],"zelRecordset":1})";
    };
    // Some texts are sound and some are damaged. The table does not say which, since what counts
    // is that both ways of reading agree. One literal is split after \xBF because the letter a
    // would otherwise be taken as another hex digit.
    const struct
    {
        const char *name;
        QByteArray text;
    } cases[] = {
        {"what save() writes", guardado},
        {"a binary number", archivo(R"({"o":[],"s":"N","v":["a",["F",1.5]]})")},
        {"escapes the writer does not use",
         archivo(R"({"o":["\u0041\/\u00f1",["I","1"]],"s":"M","v":["\u00F1\u20ac",["E"]]})")},
        {"an unchanged row written twice otherwise",
         archivo(R"({"o":["\u0041\/",["I","1"]],"s":"U","v":["A/",["I","1"]]})")},
        {"an escaped surrogate pair", archivo(R"({"o":[],"s":"N","v":["\ud83d\ude00",null]})")},
        {"a lone surrogate", archivo(R"({"o":[],"s":"N","v":["\udc00",null]})")},
        {"a bare byte-order mark", archivo("{\"o\":[],\"s\":\"N\",\"v\":[\"\xEF\xBB\xBF" "a\",null]}")},
        {"bytes that are no UTF-8", archivo("{\"o\":[],\"s\":\"N\",\"v\":[\"\xC3\x28\",null]}")},
        {"an overlong UTF-8 slash", archivo("{\"o\":[],\"s\":\"N\",\"v\":[\"\xC0\xAF\",null]}")},
        {"a bare control character", archivo("{\"o\":[],\"s\":\"N\",\"v\":[\"a\tb\",null]}")},
        {"whole numbers as texts", archivo(R"({"o":[],"s":"N","v":["a",["I"," 12"]]},)"
                                           R"({"o":[],"s":"N","v":["a",["I","+7"]]},)"
                                           R"({"o":[],"s":"N","v":["a",["I","1e3"]]})")},
        {"a number where a whole number goes", archivo(R"({"o":[],"s":"N","v":["a",["D","1.5"]]})")},
        {"a word where a whole number goes", archivo(R"({"o":[],"s":"N","v":["a","doce"]})")},
        {"a cell too many", archivo(R"({"o":[],"s":"N","v":["a",null,null]})")},
        {"a cell too few", archivo(R"({"o":["a"],"s":"U","v":["a"]})")},
        {"no stored values for an unchanged row", archivo(R"({"o":[],"s":"U","v":["a",null]})")},
        {"stored values that differ from an unchanged row's",
         archivo(R"({"o":["a",null],"s":"U","v":["b",null]})")},
        {"an unknown status", archivo(R"({"o":[],"s":"X","v":["a",null]})")},
        {"an unknown tag", archivo(R"({"o":[],"s":"N","v":["a",["X","1"]]})")},
        {"a tagged value without its text", archivo(R"({"o":[],"s":"N","v":["a",["I",1]]})")},
        {"a date that is none", archivo(R"({"o":[],"s":"N","v":[["T","2024-02-30T00:00:00.000"],null]})")},
        {"no rows", archivo("")},
        {"sizes written otherwise",
         R"({"fields":[{"name":"LTXT","size":-0,"type":202},{"name":"NART","size":0.0,"type":3}],)"
         R"("rows":[],"zelRecordset":1})"},
        {"a size written with a leading zero",
         R"({"fields":[{"name":"LTXT","size":09,"type":202}],"rows":[],"zelRecordset":1})"},
        {"a huge size",
         R"({"fields":[{"name":"LTXT","size":99999999999,"type":202}],"rows":[],"zelRecordset":1})"},
        {"an unknown field type",
         R"({"fields":[{"name":"LTXT","size":0,"type":999}],"rows":[],"zelRecordset":1})"},
        {"a field without a name",
         R"({"fields":[{"name":"","size":0,"type":202}],"rows":[],"zelRecordset":1})"},
        {"another marker", R"({"fields":[{"name":"A","size":0,"type":202}],"rows":[],"zelRecordset":2})"},
        {"the keys in another order", campo + R"({"s":"N","v":["a",null],"o":[]}]})"},
        {"text after the document", archivo(R"({"o":[],"s":"N","v":["a",null]})") + " "},
        {"a document cut short", archivo(R"({"o":[],"s":"N","v":["a",null]})").chopped(2)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // JSON allows a space there, so the twin is the same document; {"fields" becomes {
        // "fields".
        QByteArray twin = c.text;
        twin.insert(1, ' ');
        // Both texts go through the same path, one after the other. No error is caught here, so
        // the comparison relies on LecturaRecordset returning a text for a refused file as well.
        auto lee = [&](const QByteArray &text) {
            QFile f(path);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(text);
            f.close();
            return LecturaRecordset(path);
        };
        EXPECT_EQ(lee(c.text).toStdString(), lee(twin).toStdString());
    }
}

} // namespace
