#include "ItemDb.h"
#include "DbTest.h"
#include "UtilFnc.h"

namespace {

class ItemDbPtr : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        const struct
        {
            const char *type;
            int option;
            const char *code;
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
