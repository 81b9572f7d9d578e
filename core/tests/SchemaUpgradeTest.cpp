#include "CDataBase.h"
#include "DbTest.h"
#include "Globals.h"
#include "MigrationFiles.h"
#include "PgServer.h"
#include "Registry.h"
#include "SchemaUpgrade.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <latch>
#include <map>
#include <thread>

namespace {

// An older schema filled with rows in every table, then upgraded.
class SchemaUpgradeTest : public SchemaUpgradeFixture
{
protected:
    // The fill numbered n gives every column a value of its own, so that a table filled again
    // at a later version does not meet an earlier row's key. A whole number has fewer digits
    // than the fixed-width texts some became, which zero-fill it; a decimal stays whole and
    // below 100: the narrowest decimal column has two whole digits.
    static Value sampleOf(int type, int n)
    {
        switch (type) {
        case AdType::SmallInt:
        case AdType::Integer:
        case AdType::TinyInt:
        case AdType::BigInt:
            return Value(100 + n);
        case AdType::Single:
        case AdType::Double:
            return Value(1.5 + n);
        case AdType::Currency:
        case AdType::Decimal:
        case AdType::Numeric:
            return Value(Decimal(1 + n));
        case AdType::Date:
        case AdType::DBDate:
        case AdType::DBTime:
        case AdType::DBTimeStamp:
            return Value(QDateTime(QDate(2024, 3, 15).addDays(n), QTime(10, 30)));
        case AdType::Boolean:
            return Value(true);
        default:
            return Value(QStringLiteral("ZQ%1").arg(n));
        }
    }

    static bool sameColumns(const QList<FieldInfo> &a, const QList<FieldInfo> &b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                          [](const FieldInfo &x, const FieldInfo &y) {
                              return x.name.compare(y.name, Qt::CaseInsensitive) == 0 &&
                                     x.type == y.type;
                          });
    }

    // A row with a value in every column (fill number n) in every table of the database (now,
    // a snapshot of it, which then holds the new rows too) whose columns are not those it had
    // when last filled (filled, the snapshot then): with the rows already there, every table
    // then holds a row filled at the database's version.
    static void fill(CDataBase &db, int n, SchemaSnapshot &now, const SchemaSnapshot &filled = {})
    {
        for (const auto &[table, columns] : now.columns) {
            const auto earlier = filled.columns.find(table);
            if (earlier != filled.columns.end() && sameColumns(earlier->second, columns))
                continue;
            QStringList names;
            QStringList marks;
            QList<Value> values;
            for (const FieldInfo &c : columns) {
                names.append(c.name);
                marks.append(QStringLiteral("?"));
                values.append(sampleOf(c.type, n));
            }
            try {
                db.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(table, names.join(u','), marks.join(u',')),
                           values);
            } catch (const ZelError &e) {
                ADD_FAILURE() << "cannot fill " << table.toStdString() << ": " << e.what();
            }
            now.rows[table] = rowsOf(db, table, columns);
        }
    }
};

INSTANTIATE_TEST_SUITE_P(Backends, SchemaUpgradeTest,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto &info) { return backendName(info).toStdString(); });

// One database taken through the migrations one at a time, filled at every version: each
// migration keeps every row the database held before it, those filled at the version just
// before and those of every earlier version (which lack the later columns). Each migration
// runs once, on one database: the test grows with their number, not with its square.
TEST_P(SchemaUpgradeTest, EachMigrationKeepsEveryRowOfADatabaseFilledBeforeIt)
{
    useNewDatabase();
    useMigrations({});
    SchemaSnapshot before;
    for (qsizetype applied = 1; applied <= m_files.size(); ++applied) {
        const QString &file = m_files[applied - 1];
        SCOPED_TRACE("through " + file.toStdString());
        addMigration(file);
        auto db = open();
        ASSERT_TRUE(db);
        ASSERT_EQ(db->schemaVersion(), migrationVersion(file));
        SchemaSnapshot now = SchemaSnapshot::of(*db);
        before.expectKeptIn(*db, now.columns);
        if (applied < m_files.size())
            fill(*db, static_cast<int>(applied), now, before);
        before = std::move(now);
    }
}

// A database made and filled at the oldest version, opened by this program: it ends at the
// newest version with all it held, every migration applied in one upgrade.
TEST_P(SchemaUpgradeTest, AFilledDatabaseOfTheOldestVersionReachesTheNewest)
{
    useNewDatabase();
    useMigrations(m_files.first(1));
    SchemaSnapshot before;
    {
        auto older = open();
        ASSERT_TRUE(older);
        ASSERT_EQ(older->schemaVersion(), migrationVersion(m_files.first()));
        before = SchemaSnapshot::of(*older);
        fill(*older, 0, before);
    }
    ASSERT_FALSE(before.rows.empty());
    CDataBase::setMigrationFolder(QString());
    auto db = open();
    ASSERT_TRUE(db);
    EXPECT_EQ(db->schemaVersion(), migrationVersion(m_files.last()));
    before.expectKeptIn(*db);
}

// The numbers kept as fixed-width digit texts: a database filled while they were whole numbers
// holds each zero-filled to its width after the upgrade (a wider one whole, a null null), and
// from then on they compare as the texts they are.
TEST_P(SchemaUpgradeTest, WholeNumbersBecomeTheirZeroFilledTexts)
{
    const qsizetype conversion =
        std::find_if(m_files.begin(), m_files.end(),
                     [](const QString &f) { return f.endsWith(u"-fixed-width-number-texts.sql"); }) -
        m_files.begin();
    ASSERT_LT(conversion, m_files.size());
    useNewDatabase();
    useMigrations(m_files.first(conversion));
    const struct
    {
        const char *table;
        const char *key;
        const char *column;
        QList<std::pair<QString, Value>> values; // key, value before
        QList<std::pair<QString, QString>> after; // key, text after ("<null>")
    } columns[] = {
        {"ART", "NART", "NARTEXT",
         {{"0001", Value(1)}, {"0002", Value(12)}, {"0003", Value(9999)}, {"0004", Value(12345)},
          {"0005", Value::null()}},
         {{"0001", "0001"}, {"0002", "0012"}, {"0003", "9999"}, {"0004", "12345"},
          {"0005", "<null>"}}},
        {"DDT", "IDDT", "NDDTSEQ",
         {{"99888IC04000001W", Value(1)}, {"99888IC04123456W", Value(123456)},
          {"99888IC04000000W", Value(1234567)}, {"99888IC04000009W", Value::null()}},
         {{"99888IC04000001W", "000001"}, {"99888IC04123456W", "123456"},
          {"99888IC04000000W", "1234567"}, {"99888IC04000009W", "<null>"}}},
        {"LIQ", "ILIQ", "NLIQSEQ",
         {{"24001IC04000101S", Value(101)}, {"24001IC04000102S", Value::null()}},
         {{"24001IC04000101S", "000101"}, {"24001IC04000102S", "<null>"}}},
    };
    {
        auto older = open();
        ASSERT_TRUE(older);
        for (const auto &c : columns) {
            for (const auto &[key, value] : c.values) {
                const QString sql = QString::fromLatin1(c.table) == u"ART"
                                        ? QStringLiteral("INSERT INTO ART (IDDT, NART, NARTEXT) "
                                                         "VALUES ('99888IC04000001W', ?, ?)")
                                        : QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)")
                                              .arg(QString::fromLatin1(c.table),
                                                   QString::fromLatin1(c.key),
                                                   QString::fromLatin1(c.column));
                older->Execute(sql, {key, value});
            }
        }
    }
    CDataBase::setMigrationFolder(QString());
    auto db = open();
    ASSERT_TRUE(db);
    for (const auto &c : columns) {
        SCOPED_TRACE(c.column);
        QList<std::pair<QString, QString>> after;
        Recordset rs;
        db->GetRs(QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %1")
                      .arg(QString::fromLatin1(c.key), QString::fromLatin1(c.column),
                           QString::fromLatin1(c.table)),
                  {}, rs);
        for (; !rs.eof(); rs.moveNext())
            after.append({rs.value(0).toText(),
                          rs.value(1).isNull() ? QStringLiteral("<null>") : rs.value(1).toText()});
        auto expected = c.after;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(after, expected);
    }
    // Texts now: "12" names no item "0012", and the highest number is the last in text order.
    Recordset rs;
    db->GetRs(QStringLiteral("SELECT COUNT(*) FROM ART WHERE NARTEXT = '12'"), {}, rs);
    EXPECT_EQ(rs.value(0).toInt(), 0);
    db->GetRs(QStringLiteral("SELECT NART FROM ART WHERE NARTEXT = '0012'"), {}, rs);
    EXPECT_EQ(rs.value(0).toText(), u"0002");
    db->Execute(QStringLiteral("INSERT INTO ART (IDDT, NART, NARTEXT) VALUES "
                               "('99888IC04000001W', '0006', '0007')"));
    db->GetRs(QStringLiteral("SELECT NARTEXT FROM ART WHERE NARTEXT = '0007'"), {}, rs);
    EXPECT_EQ(rs.value(0).toText(), u"0007");
}

// An export document's value was kept as an amount: each stored value becomes the text the
// window showed for it (no trailing decimal zeros, "," as decimal separator), a text the
// embedded database kept as it came stays so, the rows keep their numbers and order, and from
// then on a value is stored as typed.
TEST_P(SchemaUpgradeTest, ExportDocumentValuesBecomeTheTextsTheyShowed)
{
    const qsizetype conversion =
        std::find_if(m_files.begin(), m_files.end(),
                     [](const QString &f) { return f.endsWith(u"-export-document-value-text.sql"); }) -
        m_files.begin();
    ASSERT_LT(conversion, m_files.size());
    useNewDatabase();
    useMigrations(m_files.first(conversion));
    QList<std::pair<Value, QString>> casos{
        {Value(Decimal(12345)), QStringLiteral("12345")},
        {Value(*Decimal::parseDot(QStringLiteral("1234.5"))), QStringLiteral("1234,5")},
        {Value(*Decimal::parseDot(QStringLiteral("980.40"))), QStringLiteral("980,4")},
        {Value(*Decimal::parseDot(QStringLiteral("-3.25"))), QStringLiteral("-3,25")},
        {Value(*Decimal::parseDot(QStringLiteral("0.07"))), QStringLiteral("0,07")},
        {Value(Decimal(100)), QStringLiteral("100")},
        {Value(Decimal()), QStringLiteral("0")},
        {Value::null(), QStringLiteral("<null>")},
    };
    // Only the embedded database took a text that is no number into the amount column.
    if (GetParam() == Backend::Sqlite)
        casos.append({Value(QStringLiteral("A-1.50")), QStringLiteral("A-1.50")});
    {
        auto older = open();
        ASSERT_TRUE(older);
        for (qsizetype i = 0; i < casos.size(); ++i)
            older->Execute(QStringLiteral("INSERT INTO CCM (IDDT, NART, CCCM, MCCM, DESARROLLO, "
                                          "CCCMNART) VALUES ('25001EC01000001@', ?, 'FAC', ?, 1, "
                                          "'1')"),
                           {QStringLiteral("%1").arg(i + 1, 4, 10, QLatin1Char('0')),
                            casos[i].first});
    }
    CDataBase::setMigrationFolder(QString());
    auto db = open();
    ASSERT_TRUE(db);
    db->Execute(QStringLiteral("INSERT INTO CCM (IDDT, NART, CCCM, MCCM, DESARROLLO, CCCMNART) "
                               "VALUES ('25001EC01000001@', '0099', 'FAC', ?, 1, '1')"),
                {QStringLiteral("0012345")});
    Recordset rs;
    db->GetRs(QStringLiteral("SELECT NART, MCCM FROM CCM ORDER BY NCCMID"), {}, rs);
    QStringList despues;
    for (; !rs.eof(); rs.moveNext())
        despues << rs.value(0).toText() + u'|' +
                       (rs.value(1).isNull() ? QStringLiteral("<null>") : rs.value(1).toText());
    QStringList esperado;
    for (qsizetype i = 0; i < casos.size(); ++i)
        esperado << QStringLiteral("%1|%2").arg(i + 1, 4, 10, QLatin1Char('0')).arg(casos[i].second);
    esperado << QStringLiteral("0099|0012345");
    EXPECT_EQ(despues, esperado);
}

// The decimal columns that took their full places: every value the older, narrower column
// held (its largest, with every place it kept, either sign) reads the same after the upgrade,
// and from then on a value with the new places is kept whole.
TEST_P(SchemaUpgradeTest, WidenedDecimalColumnsKeepTheirValues)
{
    const qsizetype ensanche =
        std::find_if(m_files.begin(), m_files.end(),
                     [](const QString &f) { return f.endsWith(u"-decimal-places-as-typed.sql"); }) -
        m_files.begin();
    ASSERT_LT(ensanche, m_files.size());
    const struct
    {
        const char *tabla, *columna;
        int precision, escala;  // before
        const char *nuevo;      // a value that only the column it is now takes whole
    } columnas[] = {
        {"DCN", "QDCNAPU", 18, 3, "1.234567"},     {"TDB", "QTDB", 18, 3, "1.234567"},
        {"GRP", "QDCNAPU", 18, 6, "1234567890123.5"},
        {"ART", "QARTDE", 18, 2, "1.2345"},        {"ART", "QARTKGRNET", 18, 3, "1.2345"},
        {"ART", "MARTUNITAR", 18, 6, "1234567890123.5"},
        {"ART_MOD", "QARTDE", 18, 2, "1.2345"},    {"ART_MOD", "QARTKGRNET", 18, 3, "1.2345"},
        {"ART_MOD", "MARTUNITAR", 18, 6, "1234567890123.5"},
        {"SBT", "QSBTVALST", 18, 2, "3.2501"},     {"SBT_MOD", "QSBTVALST", 18, 2, "3.2501"},
        {"BNC", "MBNCBAS", 18, 2, "1.23456789"},   {"BNC", "MBNCCOEFIC", 18, 6, "0.12345678"},
    };
    // What a number with places keeps in the embedded database: 15 significant digits.
    const int digitos = GetParam() == Backend::Sqlite ? 15 : 99;
    // Sorted, as plain texts one after another.
    const auto textos = [](QList<Decimal> numeros) {
        std::sort(numeros.begin(), numeros.end());
        QStringList out;
        for (const Decimal &n : numeros)
            out.append(n.toDotString());
        return out.join(u' ').toStdString();
    };
    const auto nueves = [](int enteros, int decimales) {
        return *Decimal::parseDot(QString(enteros, u'9') + u'.' + QString(decimales, u'9'));
    };
    const auto valores = [&](CDataBase &db, const char *tabla, const char *columna) {
        QList<Decimal> numeros;
        Recordset rs;
        db.GetRs(QStringLiteral("SELECT %1 FROM %2 WHERE %1 IS NOT NULL")
                     .arg(QString::fromLatin1(columna), QString::fromLatin1(tabla)),
                 {}, rs);
        for (; !rs.eof(); rs.moveNext())
            numeros.append(rs.value(0).toDecimal());
        return textos(numeros);
    };
    int fila = 0;
    const auto agrega = [&fila](CDataBase &db, const char *tabla, const char *columna,
                                const Decimal &valor) {
        insertRowWith(db, db.CatalogoColumnas(), QString::fromLatin1(tabla),
                      QString::fromLatin1(columna), Value(valor), ++fila);
    };

    useNewDatabase();
    useMigrations(m_files.first(ensanche));
    std::map<std::string, std::string> antes;
    {
        auto older = open();
        ASSERT_TRUE(older);
        for (const auto &c : columnas) {
            const std::string nombre = std::string(c.tabla) + "." + c.columna;
            SCOPED_TRACE(nombre);
            const int enteros = std::min(c.precision - c.escala, digitos - c.escala);
            QList<Decimal> puestos{nueves(enteros, c.escala), -nueves(enteros, c.escala),
                                   nueves(0, c.escala)};
            for (const Decimal &v : std::as_const(puestos))
                agrega(*older, c.tabla, c.columna, v);
            antes[nombre] = valores(*older, c.tabla, c.columna);
            EXPECT_EQ(antes[nombre], textos(puestos));
        }
    }
    CDataBase::setMigrationFolder(QString());
    auto db = open();
    ASSERT_TRUE(db);
    for (const auto &c : columnas) {
        const std::string nombre = std::string(c.tabla) + "." + c.columna;
        EXPECT_EQ(valores(*db, c.tabla, c.columna), antes[nombre]) << nombre;
    }
    for (const auto &c : columnas) {
        SCOPED_TRACE(std::string(c.tabla) + "." + c.columna);
        const Decimal nuevo = *Decimal::parseDot(QString::fromLatin1(c.nuevo));
        db->Execute(QStringLiteral("DELETE FROM ") + QString::fromLatin1(c.tabla));
        agrega(*db, c.tabla, c.columna, nuevo);
        EXPECT_EQ(valores(*db, c.tabla, c.columna), textos({nuevo}));
    }
}

// The embedded database held an export document's value with places as a binary floating
// point number, of 15 significant digits, and the conversion into a text wrote one of 10^15
// and more, or below 10^-4, in exponent form: such a text becomes the plain number the floating
// point number held; the server kept every value as typed, and its texts stay as they were.
TEST_P(SchemaUpgradeTest, ExportDocumentValuesInExponentFormBecomePlainNumbers)
{
    const qsizetype conversion =
        std::find_if(m_files.begin(), m_files.end(),
                     [](const QString &f) { return f.endsWith(u"-export-document-value-text.sql"); }) -
        m_files.begin();
    ASSERT_LT(conversion, m_files.size());
    const qsizetype exponentes =
        std::find_if(m_files.begin(), m_files.end(),
                     [](const QString &f) {
                         return f.endsWith(u"-export-document-value-without-exponent.sql");
                     }) -
        m_files.begin();
    ASSERT_LT(exponentes, m_files.size());
    const bool embebido = GetParam() == Backend::Sqlite;
    const struct
    {
        const char *antes;
        // After the upgrade: the embedded database's 15 significant digits written out; the
        // server's value at the column's 2 places.
        const char *embebido, *servidor;
    } casos[] = {
        {"1234567890123456.78", "1234567890123460", "1234567890123456,78"},
        {"-1234567890123456.78", "-1234567890123460", "-1234567890123456,78"},
        {"1000000000000000.5", "1000000000000000", "1000000000000000,5"},
        // Short of 10^15, or a whole number, the digits the double lost are lost without an
        // exponent.
        {"123456789012345.67", "123456789012346", "123456789012345,67"},
        {"9007199254740991.5", "9007199254740992", "9007199254740991,5"},
        {"0.00001234", "0,00001234", "0"},
        {"-0.000012", "-0,000012", "0"},
        {"12345.5", "12345,5", "12345,5"},
    };
    useNewDatabase();
    useMigrations(m_files.first(conversion));
    {
        auto older = open();
        ASSERT_TRUE(older);
        int nart = 0;
        for (const auto &c : casos)
            older->Execute(QStringLiteral("INSERT INTO CCM (IDDT, NART, CCCM, MCCM, DESARROLLO, "
                                          "CCCMNART) VALUES ('25001EC01000001@', ?, 'FAC', ?, 1, "
                                          "'1')"),
                           {QStringLiteral("%1").arg(++nart, 4, 10, QLatin1Char('0')),
                            Value(*Decimal::parseDot(QString::fromLatin1(c.antes)))});
    }
    // Texts typed into the text column before this upgrade: no number in that form.
    const QStringList tecleados{QStringLiteral("1,5E+15"), QStringLiteral("A1,5e+15"),
                                QStringLiteral("1,5e+1x"), QStringLiteral("1,2,3e+15"),
                                QStringLiteral("e+15"), QStringLiteral("0012345")};
    {
        useMigrations(m_files.first(exponentes));
        auto db = open();
        ASSERT_TRUE(db);
        int nart = 50;
        for (const QString &t : tecleados)
            db->Execute(QStringLiteral("INSERT INTO CCM (IDDT, NART, CCCM, MCCM, DESARROLLO, "
                                       "CCCMNART) VALUES ('25001EC01000001@', ?, 'FAC', ?, 1, '1')"),
                        {QStringLiteral("%1").arg(++nart, 4, 10, QLatin1Char('0')), t});
    }
    CDataBase::setMigrationFolder(QString());
    auto db = open();
    ASSERT_TRUE(db);
    Recordset rs;
    db->GetRs(QStringLiteral("SELECT MCCM FROM CCM ORDER BY NART"), {}, rs);
    QStringList despues;
    for (; !rs.eof(); rs.moveNext())
        despues << rs.value(0).toText();
    QStringList esperado;
    for (const auto &c : casos)
        esperado << QString::fromLatin1(embebido ? c.embebido : c.servidor);
    esperado << tecleados;
    EXPECT_EQ(despues.join(u" | ").toStdString(), esperado.join(u" | ").toStdString());
}

// One concept guaranteed under two motives: the general settlement keeps a line for each. A line
// stored without a motive before the upgrade reads as the empty one, as the settlement writes it.
TEST_P(SchemaUpgradeTest, TheGeneralSettlementKeepsOneLinePerGuaranteeMotive)
{
    const qsizetype motivos =
        std::find_if(m_files.begin(), m_files.end(),
                     [](const QString &f) {
                         return f.endsWith(u"-settlement-line-guarantee-motive-key.sql");
                     }) -
        m_files.begin();
    ASSERT_LT(motivos, m_files.size());
    useNewDatabase();
    useMigrations(m_files.first(motivos));
    {
        auto older = open();
        ASSERT_TRUE(older);
        older->Execute(QStringLiteral("INSERT INTO LIT (ILIQ, CLITTAX, CLITTYP, MLIT, CLITMOT) "
                                      "VALUES ('L1', '010', 'P', 5, NULL), "
                                      "('L1', '010', 'G', 7, '01')"));
    }
    CDataBase::setMigrationFolder(QString());
    auto db = open();
    ASSERT_TRUE(db);
    db->Execute(QStringLiteral("INSERT INTO LIT (ILIQ, CLITTAX, CLITTYP, MLIT, CLITMOT) "
                               "VALUES ('L1', '010', 'G', 3, '02')"));
    EXPECT_THROW(db->Execute(QStringLiteral("INSERT INTO LIT (ILIQ, CLITTAX, CLITTYP, MLIT, "
                                            "CLITMOT) VALUES ('L1', '010', 'G', 4, '02')")),
                 ZelError);
    Recordset rs;
    db->GetRs(QStringLiteral("SELECT CLITTYP, CLITMOT, MLIT FROM LIT ORDER BY CLITTYP, CLITMOT"),
              {}, rs);
    QStringList filas;
    for (; !rs.eof(); rs.moveNext())
        filas << rs.value(0).toText() + u'|' + rs.value(1).toText() + u'|' +
                     rs.value(2).toDecimal().format(0);
    EXPECT_EQ(filas, (QStringList{"G|01|7", "G|02|3", "P||5"}));
}

//
// Two migrations beyond the program's: the first works, the second fails halfway. Nothing of
// the upgrade stays, not even the program's own newest migration, and the error names the file.
TEST_P(SchemaUpgradeTest, AFailingMigrationUndoesTheWholeUpgradeAndSaysWhich)
{
    const QStringList older = m_files.first(m_files.size() - 1);
    const int newest = migrationVersion(m_files.last());
    const QString good = QStringLiteral("%1-good.sql").arg(newest + 1, 4, 10, QLatin1Char('0'));
    const QString broken = QStringLiteral("%1-broken.sql").arg(newest + 2, 4, 10, QLatin1Char('0'));

    useNewDatabase();
    useMigrations(older);
    SchemaSnapshot before;
    {
        auto db = open();
        ASSERT_TRUE(db);
        before = SchemaSnapshot::of(*db);
        fill(*db, 0, before);
    }

    useMigrations(m_files, {{good, "CREATE TABLE ZQ_NUEVA (A INTEGER PRIMARY KEY);\n"
                                   "INSERT INTO ZQ_NUEVA (A) VALUES (1);\n"},
                            {broken, "CREATE TABLE ZQ_OTRA (A INTEGER PRIMARY KEY);\n"
                                     "ALTER TABLE ZQ_NO_EXISTE ADD COLUMN B INTEGER;\n"}});
    {
        CDataBase db;
        try {
            db.OpenDB(QString());
            FAIL() << "the broken migration was applied";
        } catch (const ZelError &e) {
            EXPECT_TRUE(e.source().contains(QStringLiteral("migration ") + broken)) << e.what();
            EXPECT_TRUE(e.source().endsWith(QStringLiteral(" - CDataBase.Connect"))) << e.what();
            EXPECT_TRUE(e.description().contains(QStringLiteral("zq_no_existe"), Qt::CaseInsensitive))
                << e.what();
        }
    }

    // Looked at with the migrations it already had, so that opening applies nothing.
    useMigrations(older);
    {
        auto db = open();
        ASSERT_TRUE(db);
        EXPECT_EQ(db->schemaVersion(), older.isEmpty() ? 0 : migrationVersion(older.last()));
        QStringList expected;
        for (const auto &entry : before.columns)
            expected.append(entry.first);
        EXPECT_EQ(tablesOf(*db), expected) << "a table of the undone upgrade stayed";
        before.expectKeptIn(*db);
        for (const auto &[table, rows] : before.rows)
            EXPECT_EQ(rowsOf(*db, table, before.columns.at(table)), rows) << table.toStdString();
    }

    // Once mended, the same database upgrades.
    CDataBase::setMigrationFolder(QString());
    auto db = open();
    ASSERT_TRUE(db);
    EXPECT_EQ(db->schemaVersion(), newest);
    before.expectKeptIn(*db);
}

// Two workstations start on a database nobody has made yet: one makes and migrates it, the
// other waits for it and finds it done.
TEST_P(SchemaUpgradeTest, TwoWorkstationsOpeningAnEmptyDatabaseAtOnce)
{
    if (GetParam() == Backend::Sqlite)
        GTEST_SKIP() << "the embedded database is one workstation's own";
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        useNewDatabase();
        std::latch start(2);
        QString results[2];
        auto workstation = [&](QString &result) {
            CDataBase db;
            start.arrive_and_wait();
            try {
                result = db.OpenDB(QString()) ? QString::number(db.schemaVersion())
                                              : QStringLiteral("not open");
            } catch (const ZelError &e) {
                result = QString::fromUtf8(e.what());
            }
        };
        std::thread first(workstation, std::ref(results[0]));
        std::thread second(workstation, std::ref(results[1]));
        first.join();
        second.join();
        const std::string newest = std::to_string(migrationVersion(m_files.last()));
        EXPECT_EQ(results[0].toStdString(), newest);
        EXPECT_EQ(results[1].toStdString(), newest);

        auto db = open();
        ASSERT_TRUE(db);
        Recordset rs;
        db->GetRs(QStringLiteral("SELECT COUNT(*) FROM zel_schema"), {}, rs);
        EXPECT_EQ(rs.value(0).toInt(), m_files.size()) << "a migration was applied twice";
    }
}

} // namespace
