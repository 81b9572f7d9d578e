/*
 * Runs the functions that write and test a declaration's state codes against a database, then
 * reads the columns back with plain SQL. SetUp loads the codes into the Constantes globals and
 * inserts two declarations; tests typically call a service for the first and check that the second
 * stayed as it was. The globals are shared by the whole program, so they must be set before a
 * service is called. Later cases cover identifiers holding SQL, updates the server refuses and
 * tables that are gone, where the failure has to arrive as a ZelError.
 */
#include "EstadoDb.h"
#include "ItemDb.h"

#include "DbTest.h"
#include "Globals.h"
#include "UtilFnc.h"

#include <functional>

namespace {

// Codes other than the letters some old statements write, so that a literal shows.
const QString Valido = QStringLiteral("V");
const QString Invalido = QStringLiteral("X");
const QString Otro = QStringLiteral("O"); // a state none of the services writes

// Characters 6 to 9 are the subregime: "05001" + "IC04" + "000001" + "@". The two numbers differ
// in subregime and counter, so a statement that matches too widely shows on the other one.
const QString IddtA = QStringLiteral("05001IC04000001@");
const QString IddtB = QStringLiteral("05001EC01000002@");

// The add helpers insert rows directly and the read helpers select them directly, so neither side
// depends on the services under test.
class EstadoDb : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Constantes::gValido = Valido;
        Constantes::gInvalido = Invalido;
        Constantes::gSi = QStringLiteral("S");
        Constantes::gNo = QStringLiteral("N");
        // The subregime cases are built around this date; changing it moves which STA rows are
        // valid.
        db().setOperDate(QStringLiteral("15/03/2005"));
        // Both headers start with the state no service writes, so an untouched column can be told
        // from one written as valid or invalid.
        for (const QString &iddt : {IddtA, IddtB})
            db().Execute(QStringLiteral("INSERT INTO DDT (IDDT, CDDTSTUSGG, CDDTSTUBUL, "
                                        "CDDTSTUDEV) VALUES (?, ?, ?, ?)"),
                         {iddt, Otro, Otro, Otro});
    }

    void addItem(const QString &iddt, const QString &nart, const Value &eta, const Value &dev)
    {
        db().Execute(QStringLiteral("INSERT INTO ART (IDDT, NART, CARTETA, CARTSTUDEV) "
                                    "VALUES (?, ?, ?, ?)"),
                     {iddt, nart, eta, dev});
    }

    void addCib(const QString &iddt, const Value &state)
    {
        db().Execute(QStringLiteral("INSERT INTO CIB (IDDT, CCIBSTUIB) VALUES (?, ?)"),
                     {iddt, state});
    }

    // Returns the first column of the first row. A missing row gives a marker text, so a
    // comparison against a state code fails instead of passing on an empty string.
    QString read(const QString &sql, const QList<Value> &params)
    {
        Recordset rs;
        if (!db().GetRs(sql, params, rs))
            return QStringLiteral("<no row>");
        return UtilFnc::LeeCampoTexto(rs.value(0));
    }

    QString ddt(const QString &iddt, const QString &column)
    {
        return read(QStringLiteral("SELECT %1 FROM DDT WHERE IDDT = ?").arg(column), {iddt});
    }

    // CARTETA and CARTSTUDEV of one item, joined by "/".
    QString item(const QString &iddt, const QString &nart)
    {
        // In SQL, joining with a NULL gives NULL, so this is meaningful only for items whose two
        // states are both set.
        return read(QStringLiteral("SELECT CARTETA || '/' || CARTSTUDEV FROM ART "
                                   "WHERE IDDT = ? AND NART = ?"),
                    {iddt, nart});
    }

    QString cib(const QString &iddt)
    {
        return read(QStringLiteral("SELECT CCIBSTUIB FROM CIB WHERE IDDT = ?"), {iddt});
    }

    // A null end date is stored as NULL; the dates are passed as ISO text with the time at
    // midnight.
    void addSta(const char *ista, const char *from, const char *to, const Value &ingbt)
    {
        db().Execute(QStringLiteral("INSERT INTO STA (ISTA, DSTAEFF, DSTAFIN, CSTAINGBT) "
                                    "VALUES (?, ?, ?, ?)"),
                     {QString::fromLatin1(ista), QString::fromLatin1(from),
                      to ? Value(QString::fromLatin1(to)) : Value::null(), ingbt});
    }
};
ZEL_DB_TEST_SUITE(EstadoDb);

TEST_P(EstadoDb, HeaderWritersSetTheirOwnColumnOfTheirOwnDeclaration)
{
    const QStringList columns = {QStringLiteral("CDDTSTUSGG"), QStringLiteral("CDDTSTUBUL"),
                                 QStringLiteral("CDDTSTUDEV")};
    const struct
    {
        const char *name;
        std::function<void(const QString &, bool)> writer;
        // Index into the columns list of the one column this writer may change.
        int column;
    } writers[] = {
        {"ActualizaEstadoSegGral", BCompartido::ActualizaEstadoSegGral, 0},
        {"ActualizaEstadoBultos", BCompartido::ActualizaEstadoBultos, 1},
        {"ActualizaEstadoPresupuesto", BCompartido::ActualizaEstadoPresupuesto, 2},
    };
    for (const auto &w : writers) {
        for (bool flag : {true, false}) {
            // There is no WHERE on purpose: both declarations go back to the neutral state, so one
            // writer's result cannot hide the next one's.
            db().Execute(QStringLiteral("UPDATE DDT SET CDDTSTUSGG = ?, CDDTSTUBUL = ?, "
                                        "CDDTSTUDEV = ?"),
                         {Otro, Otro, Otro});
            w.writer(IddtA, flag);
            for (int c = 0; c < columns.size(); ++c) {
                // For ActualizaEstadoBultos with false, column 1 must read "X" while columns 0 and
                // 2 still read "O".
                const QString expected = c == w.column ? (flag ? Valido : Invalido) : Otro;
                EXPECT_EQ(ddt(IddtA, columns[c]), expected)
                    << w.name << "(" << flag << ") " << columns[c].toStdString();
                EXPECT_EQ(ddt(IddtB, columns[c]), Otro) << w.name << " touched another declaration";
            }
        }
    }
}

TEST_P(EstadoDb, ItemWritersTouchOnlyTheItemsNamed)
{
    addItem(IddtA, QStringLiteral("0001"), Valido, Valido);
    // Starts with mixed states, so marking it valid must turn "V/X" into "V/V".
    addItem(IddtA, QStringLiteral("0002"), Valido, Invalido);
    addItem(IddtB, QStringLiteral("0001"), Valido, Valido);

    BCompartido::ActualizaEstadoItem(IddtA, QStringLiteral("0002"), true);
    EXPECT_EQ(item(IddtA, QStringLiteral("0002")), Valido + u'/' + Valido);
    BCompartido::ActualizaEstadoItem(IddtA, QStringLiteral("0001"), false);
    EXPECT_EQ(item(IddtA, QStringLiteral("0001")), Invalido + u'/' + Invalido);
    // Item 0002 was made valid just above; invalidating 0001 of the same declaration must not undo
    // that.
    EXPECT_EQ(item(IddtA, QStringLiteral("0002")), Valido + u'/' + Valido);
    EXPECT_EQ(item(IddtB, QStringLiteral("0001")), Valido + u'/' + Valido);

    // An item that does not exist: nothing changes, nothing is reported.
    BCompartido::ActualizaEstadoItem(IddtA, QStringLiteral("0009"), false);
    EXPECT_EQ(item(IddtA, QStringLiteral("0002")), Valido + u'/' + Valido);

    BCompartido::InvalidaItems(IddtA);
    EXPECT_EQ(item(IddtA, QStringLiteral("0001")), Invalido + u'/' + Invalido);
    EXPECT_EQ(item(IddtA, QStringLiteral("0002")), Invalido + u'/' + Invalido);
    // The other declaration has an item with the same number, which a statement filtering by item
    // alone would also hit.
    EXPECT_EQ(item(IddtB, QStringLiteral("0001")), Valido + u'/' + Valido);

    // A declaration without items.
    BCompartido::InvalidaItems(QStringLiteral("05001IC04999999@"));
    EXPECT_EQ(item(IddtB, QStringLiteral("0001")), Valido + u'/' + Valido);
}

TEST_P(EstadoDb, GrossIncomeStateIsWrittenAndTested)
{
    // No row at all counts as not valid.
    EXPECT_TRUE(BCompartido::IngBrutosNoValido(IddtA));

    addCib(IddtA, Valido);
    addCib(IddtB, Valido);
    EXPECT_FALSE(BCompartido::IngBrutosNoValido(IddtA));

    BCompartido::InvalidaIngBrutos(IddtA);
    EXPECT_EQ(cib(IddtA), Invalido);
    EXPECT_EQ(cib(IddtB), Valido);
    EXPECT_TRUE(BCompartido::IngBrutosNoValido(IddtA));
    EXPECT_FALSE(BCompartido::IngBrutosNoValido(IddtB));

    // A row whose state is NULL counts as not valid, the same as having no row.
    db().Execute(QStringLiteral("UPDATE CIB SET CCIBSTUIB = NULL WHERE IDDT = ?"), {IddtB});
    EXPECT_TRUE(BCompartido::IngBrutosNoValido(IddtB));
}

TEST_P(EstadoDb, IdentifiersAreValuesNeverSql)
{
    addItem(IddtA, QStringLiteral("0001"), Valido, Valido);
    addCib(IddtA, Valido);
    // Pasted between quotes, this would close the literal and give IDDT = 'x' OR '1'='1', true for
    // every row. Bound as a value it is just an identifier that matches nothing.
    const QString hostile = QStringLiteral("x' OR '1'='1");

    BCompartido::ActualizaEstadoSegGral(hostile, false);
    BCompartido::InvalidaItems(hostile);
    // Here the declaration is real and the item number carries the SQL, so the second parameter is
    // tested too.
    BCompartido::ActualizaEstadoItem(IddtA, hostile, false);
    BCompartido::InvalidaIngBrutos(hostile);

    EXPECT_EQ(ddt(IddtA, QStringLiteral("CDDTSTUSGG")), Otro);
    EXPECT_EQ(item(IddtA, QStringLiteral("0001")), Valido + u'/' + Valido);
    EXPECT_EQ(cib(IddtA), Valido);
    // No row has this identifier, so the answer is not valid, although a valid row exists for
    // another declaration.
    EXPECT_TRUE(BCompartido::IngBrutosNoValido(hostile));
}

TEST_P(EstadoDb, AFailedWriteReachesTheCallerAndLeavesTheStateAsItWas)
{
    // The triggers fire per row, so the item writers need an existing row to be refused; without
    // it their updates would touch nothing and raise no error.
    addItem(IddtA, QStringLiteral("0001"), Valido, Valido);
    // The server refuses every change of the two tables (a lock time-out, a full disk).
    if (isPostgres())
        db().Execute(QStringLiteral("CREATE FUNCTION refuse() RETURNS trigger AS "
                                    "$$ BEGIN RAISE EXCEPTION 'refused'; END $$ LANGUAGE plpgsql"));
    for (const char *table : {"DDT", "ART"}) {
        const QString t = QLatin1String(table);
        // PostgreSQL triggers call the function created above, while the other database takes the
        // RAISE inside the trigger body. Only updates are refused.
        db().Execute(isPostgres()
                         ? QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE UPDATE ON %1 FOR EACH "
                                          "ROW EXECUTE FUNCTION refuse()").arg(t)
                         : QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE UPDATE ON %1 BEGIN "
                                          "SELECT RAISE(ABORT, 'refused'); END").arg(t));
    }
    const struct
    {
        const char *name;
        std::function<void()> write;
        // Expected ending of the error's source, which names the function where the failure was
        // met.
        const char *source;
    } writers[] = {
        {"header", [] { BCompartido::ActualizaEstadoSegGral(IddtA, false); },
         "BCompartido.ActualizaEstadoSegGral"},
        {"packages", [] { BCompartido::ActualizaEstadoBultos(IddtA, false); },
         "BCompartido.ActualizaEstadoBultos"},
        {"budget", [] { BCompartido::ActualizaEstadoPresupuesto(IddtA, false); },
         "BCompartido.ActualizaEstadoPresupuesto"},
        {"items", [] { BCompartido::InvalidaItems(IddtA); }, "BCompartido.InvalidaItems"},
        {"item", [] { BCompartido::ActualizaEstadoItem(IddtA, QStringLiteral("0001"), false); },
         "BCompartido.ActualizaEstadoItem"},
    };
    for (const auto &w : writers) {
        try {
            w.write();
            // Reached only if the write did not throw. It records the failure without leaving the
            // loop, so the remaining writers still run.
            ADD_FAILURE() << w.name << ": no error";
        } catch (const ZelError &e) {
            // Only the ending is compared, so a prefix in front of the function name is accepted.
            EXPECT_TRUE(e.source().endsWith(QLatin1String(w.source))) << w.name;
        }
    }
    // Checked after all the writers have been refused, so a partial change by one of them would
    // still show here.
    for (const char *column : {"CDDTSTUSGG", "CDDTSTUBUL", "CDDTSTUDEV"})
        EXPECT_EQ(ddt(IddtA, QLatin1String(column)), Otro) << column;
    EXPECT_EQ(item(IddtA, QStringLiteral("0001")), Valido + u'/' + Valido);
}

TEST_P(EstadoDb, WritersAndReadersRaiseOnAMissingTable)
{
    db().Execute(QStringLiteral("DROP TABLE CIB"));
    EXPECT_THROW(BCompartido::InvalidaIngBrutos(IddtA), ZelError);
    // A missing table must not be taken for a missing row, which would quietly answer true.
    EXPECT_THROW(BCompartido::IngBrutosNoValido(IddtA), ZelError);
    db().Execute(QStringLiteral("DROP TABLE STA"));
    EXPECT_THROW(BCompartido::SubregimenConIngBrutos(IddtA), ZelError);
    db().Execute(QStringLiteral("DROP TABLE ART"));
    // Only the throw is checked; the value left here after the error is not part of the test.
    bool found = true;
    EXPECT_THROW(ItemDb::HayItemsModificados(IddtA, found), ZelError);
}

TEST_P(EstadoDb, SubregimeCarriesGrossIncomeByItsRowAtTheOperationDate)
{
    // Operation date 15/03/2005.
    addSta("IC04", "2005-01-01 00:00:00", "2006-01-01 00:00:00", QStringLiteral("S"));
    addSta("EC01", "2005-01-01 00:00:00", "2006-01-01 00:00:00", QStringLiteral("N"));
    addSta("IT01", "2005-01-01 00:00:00", "2006-01-01 00:00:00", Value::null());
    // The start date is inclusive and the end date exclusive: this row begins on 15/03/2005 and
    // counts, while the IC06 row below ends that day and does not.
    addSta("IC05", "2005-03-15 00:00:00", "2006-01-01 00:00:00", QStringLiteral("S"));
    addSta("IC06", "2004-01-01 00:00:00", "2005-03-15 00:00:00", QStringLiteral("S"));
    addSta("IC07", "2005-03-16 00:00:00", "2006-01-01 00:00:00", QStringLiteral("S"));
    // Two rows of one subregime that meet on 01/01/2005. Only the second covers the operation
    // date, so its "N" must win over the expired "S".
    addSta("IC08", "2004-01-01 00:00:00", "2005-01-01 00:00:00", QStringLiteral("S"));
    addSta("IC08", "2005-01-01 00:00:00", "2006-01-01 00:00:00", QStringLiteral("N"));

    const struct
    {
        const char *iddt;
        bool expected;
        const char *why;
    } cases[] = {
        {"05001IC04000001@", true, "yes code"},
        {"05001IC04000001K", true, "external number"},
        {"05001EC01000002@", false, "no code"},
        {"05001IT01000003@", false, "null flag"},
        {"05001IC05000004@", true, "valid from the operation date itself"},
        {"05001IC06000005@", false, "valid until the operation date, exclusive"},
        {"05001IC07000006@", false, "valid only after the operation date"},
        {"05001IC08000007@", false, "the row valid now says no"},
        {"05001ZZ99000008@", false, "no STA row"},
        {"05001", false, "shorter than six characters"},
        {"", false, "empty"},
    };
    // The number ending in "K" gives the same answer as the one ending in "@", since the subregime
    // comes from the middle. Numbers too short to hold one give false rather than an error.
    for (const auto &c : cases)
        EXPECT_EQ(BCompartido::SubregimenConIngBrutos(QString::fromLatin1(c.iddt)), c.expected)
            << c.iddt << ": " << c.why;
}

// Two answers are told apart: the return value says whether the declaration has items, and the
// output argument whether one of them has both states invalid.
TEST_P(EstadoDb, HayItemsModificadosTellsItemsFromInvalidItems)
{
    // The other declaration holds an item with both states invalid, so a query that forgot the
    // declaration would report it in the "no items" case.
    addItem(IddtB, QStringLiteral("0001"), Invalido, Invalido);
    const struct
    {
        const char *why;
        QList<std::pair<Value, Value>> items; // CARTETA, CARTSTUDEV of IddtA's items
        bool hasItems;
        bool found;
    } cases[] = {
        {"no items", {}, false, false},
        {"all valid", {{Valido, Valido}, {Valido, Valido}}, true, false},
        {"only the item state invalid", {{Invalido, Valido}}, true, false},
        {"only the budget invalid", {{Valido, Invalido}}, true, false},
        {"one item with both invalid", {{Valido, Valido}, {Invalido, Invalido}}, true, true},
        {"nulls are not the invalid code", {{Value::null(), Value::null()}}, true, false},
    };
    for (const auto &c : cases) {
        // Clears only the items of the declaration under test, so the invalid item of the other
        // one stays throughout.
        db().Execute(QStringLiteral("DELETE FROM ART WHERE IDDT = ?"), {IddtA});
        // Numbers the items from "0001", padded to four digits.
        int n = 0;
        for (const auto &[eta, dev] : c.items)
            addItem(IddtA, QStringLiteral("%1").arg(++n, 4, 10, QLatin1Char('0')), eta, dev);
        // Starts as the opposite of what is expected, so a call that never sets it fails the
        // check.
        bool found = !c.found;
        EXPECT_EQ(ItemDb::HayItemsModificados(IddtA, found), c.hasItems) << c.why;
        EXPECT_EQ(found, c.found) << c.why;
    }

    // An empty identifier matches no declaration; starting from true shows that the output is
    // reset even then.
    bool found = true;
    EXPECT_FALSE(ItemDb::HayItemsModificados(QString(), found));
    EXPECT_FALSE(found);
}

} // namespace
