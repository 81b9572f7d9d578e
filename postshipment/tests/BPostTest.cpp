// The value sums, the comparison of the items with their snapshot, the spread of freight and
// insurance and the header totals, on a permit's rows as the retrieval leaves them.
#include "BPost.h"
#include "FPostCar.h"
#include "PostDb.h"

#include "CDataBase.h"
#include "DbTest.h"
#include "Globals.h"
#include "Quelob.h"
#include "Recordset.h"
#include "UtilFnc.h"

#include <gtest/gtest.h>

namespace {

const QString P = QStringLiteral("23001EC01900701@");

Decimal dec(const char *texto)
{
    return *Decimal::parseDot(QString::fromLatin1(texto));
}

class BPostTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Constantes::gValido = QStringLiteral("V");
        Constantes::gInvalido = QStringLiteral("I");
        db().Execute(QStringLiteral("INSERT INTO DDT (IDDT, IDDTEXT, MDDTFOB, MDDTFLE, MDDTASS) "
                                    "VALUES (?, '23001EC01000701Z', 1000, 100, 20)"),
                     {P});
        item("0001", "600");
        item("0002", "400");
    }

    void item(const char *nart, const char *fob, const QString &iddt = P)
    {
        db().Execute(QStringLiteral("INSERT INTO ART (IDDT, NART, NARTEXT, MARTFOB, MARTAJUINC, "
                                    "MARTAJUDED, MARTINSTMP, MARTINSCON, QARTUNTDCL, QARTUNTEST, "
                                    "QARTDE, QARTKGRNET, MARTFLE, MARTASS) "
                                    "VALUES (?, ?, ?, ?, 1, 2, 3, 4, 5, 6, 7, 8, 0, 0)"),
                     {iddt, QString::fromLatin1(nart), QString::fromLatin1(nart),
                      dec(fob)});
    }

    Recordset snapshot()
    {
        Recordset rs;
        PostDb::SnapshotArt(P, rs);
        return rs;
    }

    Decimal columna(const char *nart, const char *col)
    {
        Recordset rs;
        db().GetRs(QStringLiteral("SELECT %1 FROM ART WHERE IDDT = ? AND NART = ?")
                       .arg(QLatin1String(col)),
                   {P, QString::fromLatin1(nart)}, rs);
        return UtilFnc::LeeCampoDecimal(rs.value(0));
    }
};
ZEL_DB_TEST_SUITE(BPostTest);

TEST_P(BPostTest, SumaCampoSumsOneDeclarationAndItsItemWhenOneIsGiven)
{
    db().Execute(QStringLiteral("INSERT INTO BNF (IBNF, NART, CBNFTAX, MBNF) VALUES "
                                "(?, '0000', 'RE1', 12.5), (?, '0001', 'RE1', 3), "
                                "(?, '0002', 'RE2', 4), ('OTRA', '0000', 'RE1', 99)"),
                 {P, P, P});
    const struct
    {
        const char *caso, *tabla, *campo, *clave;
        QString valor, nart;
        const char *esperado;
    } casos[] = {
        {"the item column of every item", "ART", "MARTFOB", "IDDT", P, {}, "1000"},
        {"one item only", "ART", "MARTFOB", "IDDT", P, QStringLiteral("0002"), "400"},
        {"header-level rows only", "BNF", "MBNF", "IBNF", P, QStringLiteral("0000"), "12.5"},
        {"every row of the key", "BNF", "MBNF", "IBNF", P, {}, "19.5"},
        {"no matching row is 0", "LIQ", "MLIQ", "ILIQ", P, {}, "0"},
        {"another declaration's rows stay out", "BNF", "MBNF", "IBNF", QStringLiteral("NADA"), {}, "0"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(BPost::SumaCampo(QString::fromLatin1(c.tabla), QString::fromLatin1(c.campo),
                                   QString::fromLatin1(c.clave), c.valor, c.nart)
                      .toDotString(),
                  QString::fromLatin1(c.esperado))
            << c.caso;
}

TEST_P(BPostTest, SumaCampoTakesNoNameThatIsNotAPlainIdentifier)
{
    EXPECT_THROW(BPost::SumaCampo(QStringLiteral("ART; DROP TABLE ART"), QStringLiteral("MARTFOB"),
                                  QStringLiteral("IDDT"), P),
                 ZelError);
    EXPECT_EQ(BPost::SumaCampo(QStringLiteral("ART"), QStringLiteral("MARTFOB"),
                               QStringLiteral("IDDT"), QStringLiteral("x' OR '1'='1"))
                  .toDotString(),
              QStringLiteral("0"))
        << "the key value is bound, not pasted";
}

// Any of the nine columns, however small the change, makes the items differ; freight and
// insurance alone (what the spread writes) do not.
TEST_P(BPostTest, ArtModificadoComparesTheNineValueColumnsOnly)
{
    const struct
    {
        const char *columna;
        bool modificado;
    } casos[] = {
        {"MARTFOB", true},    {"MARTAJUINC", true}, {"MARTAJUDED", true},
        {"MARTINSTMP", true}, {"MARTINSCON", true}, {"QARTUNTDCL", true},
        {"QARTUNTEST", true}, {"QARTDE", true},     {"QARTKGRNET", true},
        {"MARTFLE", false},   {"MARTASS", false},
    };
    for (const auto &c : casos) {
        Recordset antes = snapshot();
        EXPECT_FALSE(BPost::ArtModificado(P, antes)) << "right after the snapshot";
        db().Execute(QStringLiteral("UPDATE ART SET %1 = COALESCE(%1, 0) + 0.01 WHERE IDDT = ? "
                                    "AND NART = '0002'")
                         .arg(QLatin1String(c.columna)),
                     {P});
        EXPECT_EQ(BPost::ArtModificado(P, antes), c.modificado) << c.columna;
        if (c.modificado) {
            EXPECT_EQ(UtilFnc::LeeCampoTexto(antes.value(QStringLiteral("NART"))),
                      QStringLiteral("0002"))
                << c.columna << ": left on the row that differs";
        } else {
            EXPECT_TRUE(antes.eof()) << c.columna << ": past the last row when none differs";
        }
        db().Execute(QStringLiteral("UPDATE ART SET %1 = COALESCE(%1, 0) - 0.01 WHERE IDDT = ? "
                                    "AND NART = '0002'")
                         .arg(QLatin1String(c.columna)),
                     {P});
    }
}

TEST_P(BPostTest, ArtModificadoCountsAnotherNumberOfItemsOrNoneAsUnchanged)
{
    Recordset antes = snapshot();
    db().Execute(QStringLiteral("UPDATE ART SET MARTFOB = 1 WHERE IDDT = ?"), {P});
    item("0003", "5");
    EXPECT_FALSE(BPost::ArtModificado(P, antes)) << "three items against a snapshot of two";
    EXPECT_EQ(antes.absolutePosition(), 1) << "nothing compared: on the first row";
    db().Execute(QStringLiteral("DELETE FROM ART WHERE IDDT = ?"), {P});
    EXPECT_FALSE(BPost::ArtModificado(P, antes)) << "no items at all";
}

TEST_P(BPostTest, ArtIgualesReadsNullAsZeroAndSeesTheSmallestChange)
{
    const auto fila = [&] {
        Recordset rs;
        db().GetRs(QStringLiteral("SELECT * FROM ART WHERE IDDT = ? AND NART = '0001'"), {P}, rs);
        return rs;
    };
    db().Execute(QStringLiteral("UPDATE ART SET MARTAJUINC = NULL WHERE NART = '0001'"));
    const Recordset nulo = fila();
    db().Execute(QStringLiteral("UPDATE ART SET MARTAJUINC = 0 WHERE NART = '0001'"));
    const Recordset cero = fila();
    db().Execute(QStringLiteral("UPDATE ART SET MARTAJUINC = 0.01 WHERE NART = '0001'"));
    const Recordset centavo = fila();
    EXPECT_TRUE(BPost::ArtIguales(nulo, cero));
    EXPECT_FALSE(BPost::ArtIguales(cero, centavo));
}

TEST_P(BPostTest, ProrrateaItemsSpreadsByFobWithoutRounding)
{
    const struct
    {
        const char *caso;
        QList<const char *> fobs;
        const char *fob, *flete, *seguro;
        QList<const char *> fletes, seguros;
    } casos[] = {
        {"600 and 400 of 1000", {"600", "400"}, "1000", "100", "20", {"60", "40"}, {"12", "8"}},
        {"FOB 0 spreads nothing", {"600", "400"}, "0", "100", "20", {"0", "0"}, {"0", "0"}},
        {"thirds keep their decimals",
         {"100", "100", "100"},
         "300",
         "100",
         "10",
         {"33.33", "33.33", "33.33"},
         {"3.33", "3.33", "3.33"}},
    };
    for (const auto &c : casos) {
        db().Execute(QStringLiteral("DELETE FROM ART WHERE IDDT = ?"), {P});
        for (int i = 0; i < c.fobs.size(); ++i)
            item(QStringLiteral("%1").arg(i + 1, 4, 10, QLatin1Char('0')).toLatin1().constData(),
                 c.fobs[i]);
        ASSERT_TRUE(FPostCar::ProrrateaItems(P, dec(c.fob), dec(c.flete), dec(c.seguro))) << c.caso;
        for (int i = 0; i < c.fobs.size(); ++i) {
            const QByteArray nart = QStringLiteral("%1").arg(i + 1, 4, 10, QLatin1Char('0')).toLatin1();
            // Compared at the columns' two places: what a share keeps beyond them is the
            // database's (PostgreSQL keeps two, SQLite more).
            EXPECT_EQ(columna(nart, "MARTFLE").rounded(2).toDotString(),
                      QString::fromLatin1(c.fletes[i]))
                << c.caso << " item " << nart.constData();
            EXPECT_EQ(columna(nart, "MARTASS").rounded(2).toDotString(),
                      QString::fromLatin1(c.seguros[i]))
                << c.caso << " item " << nart.constData();
        }
    }
    // Nothing to spread over.
    EXPECT_FALSE(FPostCar::ProrrateaItems(QStringLiteral("NINGUNA"), dec("1"), dec("1"), dec("1")));
}

TEST_P(BPostTest, GrabaTotalesDdtRewritesTheThreeHeaderAmounts)
{
    EXPECT_TRUE(PostDb::GrabaTotalesDdt(P, dec("1000.5"), dec("80.25"), dec("15")));
    Recordset rs;
    db().GetRs(QStringLiteral("SELECT MDDTFOB, MDDTFLE, MDDTASS FROM DDT WHERE IDDT = ?"), {P}, rs);
    EXPECT_EQ(UtilFnc::LeeCampoDecimal(rs.value(0)).toDotString(), QStringLiteral("1000.5"));
    EXPECT_EQ(UtilFnc::LeeCampoDecimal(rs.value(1)).toDotString(), QStringLiteral("80.25"));
    EXPECT_EQ(UtilFnc::LeeCampoDecimal(rs.value(2)).toDotString(), QStringLiteral("15"));
    EXPECT_FALSE(PostDb::GrabaTotalesDdt(QStringLiteral("NINGUNA"), dec("1"), dec("1"), dec("1")));
}

TEST_P(BPostTest, HayItemsInvalidosLooksForOneItemInTheInvalidState)
{
    EXPECT_FALSE(PostDb::HayItemsInvalidos(P));
    db().Execute(QStringLiteral("UPDATE ART SET CARTETA = 'I' WHERE NART = '0002'"));
    EXPECT_TRUE(PostDb::HayItemsInvalidos(P));
}

TEST(BPostLiqManual, RequiereLiqManualTakesTheFirstKeyWithAnUpperCaseS)
{
    const struct
    {
        const char *caso;
        QList<std::pair<const char *, const char *>> variables;
        bool requiere;
        const char *tipo;
    } casos[] = {
        {"LIQM after an LMAN that says no", {{"LMAN", "N"}, {"LIQM", "S"}}, true, "LIQM"},
        {"the first of both", {{"CANAL", "R"}, {"LMAN", "S"}, {"LIQM", "S"}}, true, "LMAN"},
        {"lower case does not count", {{"LMAN", "s"}, {"LIQM", "N"}}, false, "previo"},
        {"nor does another key", {{"lman", "S"}, {"VERIF", "S"}}, false, "previo"},
        {"an empty list", {}, false, "previo"},
    };
    for (const auto &c : casos) {
        QuelobLista variables;
        for (const auto &[k, v] : c.variables)
            variables.Agrega(QString::fromLatin1(k), QString::fromLatin1(v), QString());
        QString tipo = QStringLiteral("previo");
        EXPECT_EQ(BPost::RequiereLiqManual(variables, tipo), c.requiere) << c.caso;
        EXPECT_EQ(tipo, QString::fromLatin1(c.tipo)) << c.caso;
    }
}

} // namespace
