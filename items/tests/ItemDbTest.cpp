/*
 * Checks the ItemDb look-ups answered from local tables: the code lists in PTR, the open
 * declaration in DDT and the countries in PAY. The fixture fills PTR with a few short lists before
 * each test, and the tests add the rows their own rule needs. Part of the input doesn't travel as
 * arguments but through the Constantes globals, such as gIddtActual and gImpExp, so the loops set
 * these before each call. The tests are tables of cases in which neighbouring rows often differ in
 * one condition.
 */
#include "ItemDb.h"
#include "DbTest.h"
#include "Globals.h"
#include "UtilFnc.h"

#include <QDate>

namespace {

// Gives the tests four small lists: TR01 and TR02 in TRCANBI, CA01 in CANBI, EC01 in ECANBI, and
// M1 in MRCCCM, the one row that carries an object.
class ItemDbPtr : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The inserts need a working database, and a base SetUp that skipped or failed returns
        // here all the same.
        if (IsSkipped() || HasFatalFailure())
            return;
        const struct
        {
            const char *type;
            int option;
            const char *code;
            // A nullptr is stored as Null, not as an empty text.
            const char *object;
        } rows[] = {
            {"TRCANBI", 1, "TR01", nullptr}, {"TRCANBI", 2, "TR02", nullptr},
            {"CANBI", 1, "CA01", nullptr},   {"ECANBI", 1, "EC01", nullptr},
            {"MRCCCM", 1, "M1", "OBJ"},
        };
        for (const auto &r : rows)
            db().Execute(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT, LPTRNATOBJ) "
                                        "VALUES (?, ?, ?, ?)"),
                         {QString::fromLatin1(r.type), r.option, QString::fromLatin1(r.code),
                          r.object ? Value(QString::fromLatin1(r.object)) : Value::null()});
    }
};
ZEL_DB_TEST_SUITE(ItemDbPtr);

TEST_P(ItemDbPtr, ExistePtrLooksForTypeCodeAndObject)
{
    const struct
    {
        const char *type;
        const char *code;
        // An empty object matches whatever the row holds, so M1 is found with "" and with "OBJ". A
        // given object has to be equal: TR01, whose object is Null, isn't found with "OBJ".
        const char *object;
        bool exists;
    } cases[] = {
        {"TRCANBI", "TR01", "", true},
        {"TRCANBI", "EC01", "", false},
        {"MRCCCM", "M1", "", true},
        {"MRCCCM", "M1", "OBJ", true},
        {"MRCCCM", "M1", "OTHER", false},
        {"TRCANBI", "TR01", "OBJ", false},
        {"NONE", "TR01", "", false},
        // Values are bound: a quote is part of the code, never SQL.
        {"TRCANBI", "x' OR '1'='1", "", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ItemDb::ExistePTR(QString::fromLatin1(c.type), QString::fromLatin1(c.code),
                                    QString::fromLatin1(c.object)),
                  c.exists)
            << c.type << " " << c.code << " " << c.object;
}

// ExistePTR is handed over as the look-up, so the rule runs on the rows of PTR. A TRCANBI code may
// refer to ECANBI but not to TRCANBI, a CANBI code to both but not to CANBI, and a code in no list
// to nothing.
TEST_P(ItemDbPtr, ValidaCanbiOverTheTablesLists)
{
    const struct
    {
        const char *dest;
        const char *ref;
        bool allowed;
    } cases[] = {
        {"TR01", "EC01", true}, {"TR01", "TR02", false}, {"CA01", "EC01", true},
        {"CA01", "TR02", true}, {"CA01", "CA01", false}, {"XX01", "EC01", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(UtilFnc::ValidaCanbi(QString::fromLatin1(c.dest), QString::fromLatin1(c.ref),
                                       ItemDb::ExistePTR),
                  c.allowed)
            << c.dest << " -> " << c.ref;
}

} // namespace

namespace {

// Which earlier declaration the open one may cancel: the open subregime's list (CANBI or
// TRCANBI) against the list of the subregime of IDAL.
TEST_P(ItemDbPtr, ObtieneIdalCancelableJudgesBothSubregimes)
{
    // The subregime is the sixth to ninth character of a declaration number: "05001CA0100001K"
    // gives CA01, which is in CANBI.
    const struct
    {
        const char *caso;
        const char *abierta;
        const char *idal; // nullptr: no DDT row
        bool cancelable;
        // What the argument holds afterwards. A refused IDAL is still handed back, but the text is
        // empty when the open subregime is in neither list or the row is missing.
        const char *texto;
    } cases[] = {
        {"CANBI cancels ECANBI", "05001CA0100001K", "05001EC0100009Z", true, "05001EC0100009Z"},
        {"CANBI cancels TRCANBI", "05001CA0100001K", "05001TR0200009Z", true, "05001TR0200009Z"},
        {"TRCANBI cancels ECANBI", "05001TR0100001K", "05001EC0100009Z", true, "05001EC0100009Z"},
        {"TRCANBI not TRCANBI", "05001TR0100001K", "05001TR0200009Z", false, "05001TR0200009Z"},
        {"CANBI not another", "05001CA0100001K", "05001IC0400009Z", false, "05001IC0400009Z"},
        {"subregime in neither list", "05001IC0400001K", "05001EC0100009Z", false, ""},
        {"declaration row missing", "05001CA0100001K", nullptr, false, ""},
        // Nine characters hold no subregime, whatever they end with.
        {"IDAL too short", "05001CA0100001K", "05001EC01", false, "05001EC01"},
    };
    for (const auto &c : cases) {
        // Several cases share one open declaration, so the row of the case before has to go, above
        // all for the case where none may exist.
        db().Execute(QStringLiteral("DELETE FROM DDT"));
        Constantes::gIddtActual = QLatin1String(c.abierta);
        if (c.idal)
            db().Execute(QStringLiteral("INSERT INTO DDT (IDDT, IDAL) VALUES (?, ?)"),
                         {Constantes::gIddtActual, QString::fromLatin1(c.idal)});
        // A text that no case expects, which shows that the call overwrites the argument even when
        // it answers false.
        QString idal = QStringLiteral("antes");
        EXPECT_EQ(ItemDb::ObtieneIdalCancelable(idal), c.cancelable) << c.caso;
        EXPECT_EQ(idal, QLatin1String(c.texto)) << c.caso;
    }
}

// The destination-country check: an unknown country first, then the regional rule for an
// import with a Naladisa-shaped position.
TEST_P(ItemDbPtr, ValidaPaisNaladRules)
{
    Constantes::gSi = QStringLiteral("S");
    db().Execute(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT) VALUES ('IMPEXP', 0, 'I')"));
    // The wide dates keep both countries in force; they differ in CPAYALA, "S" for 203 and "N" for
    // 310.
    for (const auto &[pais, ala] : {std::pair{"203", "S"}, std::pair{"310", "N"}})
        db().Execute(QStringLiteral("INSERT INTO PAY (CPAY, DPAYEFF, DPAYFIN, CPAYALA) "
                                    "VALUES (?, ?, ?, ?)"),
                     {QString::fromLatin1(pais), Value(QDate(2000, 1, 1)),
                      Value(QDate(3999, 1, 1)), QString::fromLatin1(ala)});
    const struct
    {
        const char *caso;
        const char *pais;
        const char *posicion;
        const char *impexp;
        // 0 means accepted. Message 2091 needs all four conditions of its row: turning the country
        // to 203, the operation to "E", or the position to "8471.30" or to nothing gives 0.
        // Country 999 isn't in PAY and gives 2090 even without a position.
        int mensaje;
    } cases[] = {
        {"unknown country", "999", "", "I", 2090},
        {"regional country", "310", "8471.30.00", "I", 2091},
        {"regional member", "203", "8471.30.00", "I", 0},
        {"export", "310", "8471.30.00", "E", 0},
        {"other position form", "310", "8471.30", "I", 0},
        {"no position", "310", "", "I", 0},
    };
    for (const auto &c : cases) {
        Constantes::gImpExp = QLatin1String(c.impexp);
        EXPECT_EQ(ItemDb::ValidaPaisNalad(QLatin1String(c.pais), QLatin1String(c.posicion)),
                  c.mensaje)
            << c.caso;
    }
}

} // namespace
