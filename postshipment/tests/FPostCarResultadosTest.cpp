// What an item's budget run leaves in the local tables: liquidation and benefit rows with
// their row checks, the main-duty bases, the item's result columns, the complementary data,
// the manual liquidation's lists in place of the run's, and one unit of work per item.
#include "FPostCar.h"

#include "BCompartido.h"
#include "CDataBase.h"
#include "DbTest.h"
#include "Globals.h"
#include "PostDb.h"
#include "Quelob.h"
#include "Recordset.h"
#include "Tarvel.h"
#include "UtilFnc.h"
#include "ZelError.h"

#include <gtest/gtest.h>

namespace resultados {

// Internal key shared by the rows of the tests: it goes into IDDT, ILIQ, IBNF, ICPL and IDCN
// alike. It is the permit number 23001EC01000701Z with its tenth character turned into 9 and its
// check letter into @.
const QString P = QStringLiteral("23001EC01900701@");

// The parse result is dereferenced without a check, so the text must be a well-formed number with
// a dot as decimal sign, such as "2.125".
Decimal dec(const char *texto)
{
    return *Decimal::parseDot(QString::fromLatin1(texto));
}

// Fixture for storing one item's results without loading a permit through the form. A test stands
// the snapshot on an item with enItem, fills the run's lists through ara(), calls
// GrabaResultadosItem and then reads the tables back with uno, num, cuenta or art. The form's
// fields are set by hand in SetUp, so a new field the store depends on has to be set there too.
class FPostCarResultadosTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function alone, so it has
        // to be asked for here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Import is "I" and export "E"; the main duty is 010 on an import, 011 on an export.
        for (const auto &[ctpt, aptr, nat] :
             std::initializer_list<std::tuple<const char *, int, const char *>>{
                 {"IMPEXP", 0, "I"}, {"IMPEXP", 1, "E"}, {"CODTAX", 1, "010"},
                 {"CODTAX", 15, "011"}})
            db().Execute(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT) VALUES (?, ?, ?)"),
                         {ctpt, aptr, nat});
        db().Execute(QStringLiteral("INSERT INTO DDT (IDDT, IDDTEXT, CDDTIMPEXP) "
                                    "VALUES (?, '23001EC01000701Z', 'E')"),
                     {P});
        // The two items are opposites. 100 over 3 units gives a quotient that has to be rounded,
        // and PRV is a product code the run may replace; the second item has 0 units and no
        // product code, so neither its unit FOB nor its code may be touched.
        item("0001", "100", "3", "PRV");
        item("0002", "50", "0", "");
        m_f = &FPostCar::Carga();
        // Stands in for what a load would set: the key, the export code and the snapshot. The
        // items must already be in ART at this point, because the snapshot is taken from the
        // table.
        m_f->gIddt = P;
        m_f->gCddtimpexp = QStringLiteral("E");
        m_f->gRsArt = std::make_shared<Recordset>();
        ASSERT_TRUE(PostDb::SnapshotArt(P, *m_f->gRsArt));
        // 11 and 77 are marker values. They reach the ART row when no main duty is among the
        // concepts, and being unlike any computed base they show which branch was taken.
        m_f->gMartbasdiv = Decimal(11);
        m_f->gMartbasimp = Decimal(77);
        m_f->gDivisorBase = Decimal(4);
        m_f->gCartnorma = QStringLiteral("N1");
    }

    void TearDown() override
    {
        // The form is unloaded while the database of the test is still up; the next SetUp asks
        // Carga for it again.
        FPostCar::Descarga();
        DbTest::TearDown();
    }

    // MARTUNITAR starts at 9, a value that no division in these tests gives, so a 9 read back
    // means the store left the column alone.
    void item(const char *nart, const char *fob, const char *cantidad, const char *cartpro)
    {
        db().Execute(QStringLiteral("INSERT INTO ART (IDDT, NART, NARTEXT, MARTFOB, QARTUNTDCL, "
                                    "CARTPRO, MARTUNITAR) VALUES (?, ?, ?, ?, ?, ?, 9)"),
                     {P, nart, nart, dec(fob), dec(cantidad), cartpro});
    }

    // The run's results as the tariff control would hold them.
    Tarvel &ara() { return *m_f->AraPost; }
    void variable(const char *clave, const char *valor)
    {
        ara().Variables()->Agrega(QString::fromLatin1(clave), QString::fromLatin1(valor), {});
    }

    // Stands the snapshot on an item.
    void enItem(const char *nart)
    {
        // Returning from inside the loop leaves the cursor on the matching row, which is the item
        // that GrabaResultadosItem and CheckPostSito then work on.
        for (m_f->gRsArt->moveFirst(); !m_f->gRsArt->eof(); m_f->gRsArt->moveNext())
            if (UtilFnc::LeeCampoTexto(m_f->gRsArt->value(QStringLiteral("NART"))) ==
                QLatin1String(nart))
                return;
        // Reached when no row matches. FAIL leaves this helper but not the calling test, which
        // carries on with the cursor past the end.
        FAIL() << nart;
    }

    // Gives the first column of the first row, or null when GetRs reports failure. The queries
    // passed in are aggregates or look up one row by key.
    Value uno(const QString &sql, const QList<Value> &params = {})
    {
        Recordset rs;
        if (!db().GetRs(sql, params, rs))
            return Value::null();
        return rs.value(0);
    }
    Decimal num(const QString &sql, const QList<Value> &params = {})
    {
        return UtilFnc::LeeCampoDecimal(uno(sql, params));
    }
    int cuenta(const QString &sql, const QList<Value> &params = {})
    {
        return int(uno(sql, params).toInt());
    }
    Decimal art(const char *nart, const char *col)
    {
        // A column name cannot be a bound parameter, so it is put into the text; the key and the
        // item number stay bound.
        return num(QStringLiteral("SELECT %1 FROM ART WHERE IDDT = ? AND NART = ?")
                       .arg(QLatin1String(col)),
                   {P, nart});
    }

    FPostCar *m_f = nullptr;
};

TEST_P(FPostCarResultadosTest, LiquidationRoundsToTwoBenefitsAsGivenChecksOverTheRunsValues)
{
    enItem("0001");
    // The amounts sit on a half at the third decimal to pin the rounding: 2.125 becomes 2.13,
    // 3.335 becomes 3.34 and 1.005 becomes 1.01. Rounding half to even would give 2.12, and binary
    // floating point could turn 1.005 into 1.00.
    ara().Conceptos()->Agrega("020", dec("2.125"), dec("3.335"), "P", dec("0.125"), "",
                              dec("1.005"));
    // The negative twin shows that halves go away from zero: -2.125 is stored as -2.13, not -2.12.
    ara().Conceptos()->Agrega("021", dec("-2.125"), dec("-3.335"), "G", dec("1"), "03", dec("0"));
    // Amount 0 with a base of 50: the amount alone decides that the row is skipped.
    ara().Conceptos()->Agrega("022", dec("0"), dec("50"), "P", dec("1"), "", dec("0"));
    // More decimals than the liquidation keeps, since benefits must come back unrounded in amount,
    // base and coefficient.
    ara().Beneficios()->Agrega("RE1", dec("12.3456"), dec("1000.555"), "", dec("1.23456"), "",
                               dec("0"));
    ara().Beneficios()->Agrega("RE2", dec("0"), dec("10"), "", dec("1"), "", dec("0"));
    m_f->GrabaResultadosItem(false);

    // Keeps the stored form and the checksum form of a row side by side, because they differ: an
    // empty motive is stored as "NULO" but enters the check as an empty text, and the amounts are
    // stored rounded but enter it unrounded.
    struct Fila
    {
        const char *codigo, *tipo, *motivoGuardado, *motivoControl;
        const char *mlqa, *mlqabas, *qlqacoefic, *mlqaboc;
        const char *monto, *base, *coef; // as the run gave them
    };
    const Fila filas[] = {
        {"020", "P", "NULO", "", "2.13", "3.34", "0.13", "1.01", "2.125", "3.335", "0.125"},
        {"021", "G", "03", "03", "-2.13", "-3.34", "1", "0", "-2.125", "-3.335", "1"},
    };
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM LQA WHERE ILIQ = ? AND NART = '0001'"),
                     {P}),
              2)
        << "a concept of amount 0 stores no row";
    for (const Fila &f : filas) {
        SCOPED_TRACE(f.codigo);
        Recordset rs;
        ASSERT_TRUE(db().GetRs(QStringLiteral("SELECT * FROM LQA WHERE ILIQ = ? AND NART = '0001' "
                                              "AND CLQATAX = ?"),
                               {P, f.codigo}, rs));
        EXPECT_EQ(UtilFnc::LeeCampoDecimal(rs.value(QStringLiteral("MLQA"))), dec(f.mlqa));
        EXPECT_EQ(UtilFnc::LeeCampoDecimal(rs.value(QStringLiteral("MLQABAS"))), dec(f.mlqabas));
        EXPECT_EQ(UtilFnc::LeeCampoDecimal(rs.value(QStringLiteral("QLQACOEFIC"))),
                  dec(f.qlqacoefic));
        EXPECT_EQ(UtilFnc::LeeCampoDecimal(rs.value(QStringLiteral("MLQABOC"))), dec(f.mlqaboc));
        EXPECT_EQ(UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("CLQATYP"))), f.tipo);
        EXPECT_EQ(UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("CLQAMOTGAR"))),
                  f.motivoGuardado);
        // The order of the values is part of the check: 8, key, item, code, type, motive, amount,
        // base, coefficient. For concept 020 it runs over 2.125, 3.335 and 0.125, not over the
        // stored 2.13, 3.34 and 0.13. MLQABOC is left out of it.
        const qint16 control = BCompartido::CalculaChecksum(
            {Value(8), Value(P), Value("0001"), Value(f.codigo), Value(f.tipo),
             Value(QString::fromLatin1(f.motivoControl)), Value(dec(f.monto)), Value(dec(f.base)),
             Value(dec(f.coef))});
        EXPECT_EQ(rs.value(QStringLiteral("CLQA_")).toInt(), control);
    }

    Recordset bnf;
    ASSERT_TRUE(db().GetRs(QStringLiteral("SELECT * FROM BNF WHERE IBNF = ? AND NART = '0001'"),
                           {P}, bnf));
    EXPECT_EQ(bnf.recordCount(), 1) << "a benefit of amount 0 stores no row";
    EXPECT_EQ(UtilFnc::LeeCampoDecimal(bnf.value(QStringLiteral("MBNF"))), dec("12.3456"));
    EXPECT_EQ(UtilFnc::LeeCampoDecimal(bnf.value(QStringLiteral("MBNFBAS"))), dec("1000.555"));
    EXPECT_EQ(UtilFnc::LeeCampoDecimal(bnf.value(QStringLiteral("MBNFCOEFIC"))), dec("1.23456"));
    // The benefit's check is shorter, with no type and no motive. Its amounts are the same in the
    // row and in the check, as nothing is rounded.
    EXPECT_EQ(bnf.value(QStringLiteral("CBNF_")).toInt(),
              BCompartido::CalculaChecksum({Value(8), Value(P), Value("0001"), Value("RE1"),
                                            Value(dec("12.3456")), Value(dec("1000.555")),
                                            Value(dec("1.23456"))}));
}

TEST_P(FPostCarResultadosTest, MainDutyGivesTheItemsBases)
{
    struct Caso
    {
        const char *nombre, *impexp, *divisor, *codigo;
        const char *basImp, *basDiv;
    };
    // With the main duty present, the import base is that concept's base, 1000, and the divided
    // base is 1000 / 4 = 250. Divisor 0 gives 0 for both instead of dividing. Code 010 counts on
    // an import and 011 on an export, so 010 on an export falls back to the markers 77 and 11.
    const Caso casos[] = {
        {"export main duty, divisor 4", "E", "4", "011", "1000", "250"},
        {"export main duty, divisor 0", "E", "0", "011", "0", "0"},
        {"no main duty keeps the component's bases", "E", "4", "020", "77", "11"},
        {"the import main duty is no main duty on an export", "E", "4", "010", "77", "11"},
        {"import main duty", "I", "4", "010", "1000", "250"},
    };
    enItem("0001");
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        m_f->gCddtimpexp = QString::fromLatin1(c.impexp);
        m_f->gDivisorBase = dec(c.divisor);
        // The markers are set again for each case, so that 77 and 11 in the row cannot depend on
        // what an earlier case did to the form's fields.
        m_f->gMartbasdiv = Decimal(11);
        m_f->gMartbasimp = Decimal(77);
        // The list belongs to the form and outlives a case; a 011 left in it would still count as
        // the main duty in the next export case.
        ara().Conceptos()->Limpia();
        ara().Conceptos()->Agrega(c.codigo, dec("30"), dec("1000"), "P", dec("3"), "", dec("0"));
        m_f->GrabaResultadosItem(false);
        EXPECT_EQ(art("0001", "MARTBASIMP"), dec(c.basImp));
        EXPECT_EQ(art("0001", "MARTBASDIV"), dec(c.basDiv));
    }
}

TEST_P(FPostCarResultadosTest, ItemColumnsFollowTheRunsVariables)
{
    variable("CANAL", "R");
    variable("RGLID", "R0123");
    variable("VERIF", "S");
    variable("DERECHOESPECIFI", "12.5");
    variable("CARTPRO", "P01");

    enItem("0001");
    m_f->GrabaResultadosItem(false);
    // Joins five columns to compare them at once. Four come from the run's variables; N1 comes
    // from the form's gCartnorma. P01 replaces the PRV the item had in the snapshot.
    EXPECT_EQ(UtilFnc::LeeCampoTexto(uno(QStringLiteral(
                  "SELECT CARTCIRVIS || '/' || CARTREGLA || '/' || CARTVERIF || '/' || CARTNORMA "
                  "|| '/' || CARTPRO FROM ART WHERE IDDT = ? AND NART = '0001'"),
                                        {P})),
              QStringLiteral("R/R0123/S/N1/P01"));
    EXPECT_EQ(art("0001", "MARTVALDE"), Decimal()) << "an export keeps no specific duty";
    // 100 / 3 cut to five decimals, in place of the 9 the row started with.
    EXPECT_EQ(art("0001", "MARTUNITAR"), dec("33.33333")) << "FOB 100 over 3 units";

    m_f->gCddtimpexp = QStringLiteral("I");
    m_f->GrabaResultadosItem(false);
    EXPECT_EQ(art("0001", "MARTVALDE"), dec("12.5"));

    // X has no IMPEXP row in PTR. The previous store left 12.5 in the column, so reading 0 proves
    // that it was written again and not just skipped.
    m_f->gCddtimpexp = QStringLiteral("X");
    m_f->GrabaResultadosItem(false);
    EXPECT_EQ(art("0001", "MARTVALDE"), Decimal()) << "a code PTR lacks is no import";

    // The run still gives CARTPRO = P01 here, yet the column stays empty, because the snapshot's
    // own product code is empty.
    enItem("0002");
    m_f->GrabaResultadosItem(false);
    EXPECT_EQ(UtilFnc::LeeCampoTexto(uno(
                  QStringLiteral("SELECT CARTPRO FROM ART WHERE IDDT = ? AND NART = '0002'"), {P})),
              QString())
        << "an empty snapshot product code keeps the stored one";
    EXPECT_EQ(art("0002", "MARTUNITAR"), Decimal(9)) << "no units: the unit FOB stays";

    // The row holds channel R from the stores above, so an empty column afterwards shows that a
    // variable left out clears the old value.
    ara().Variables()->Limpia();
    enItem("0001");
    m_f->GrabaResultadosItem(false);
    EXPECT_EQ(UtilFnc::LeeCampoTexto(uno(
                  QStringLiteral("SELECT CARTCIRVIS FROM ART WHERE IDDT = ? AND NART = '0001'"),
                  {P})),
              QString())
        << "a variable the run did not give is written empty";
}

TEST_P(FPostCarResultadosTest, ComplementaryDataIsOnlyAdded)
{
    db().Execute(QStringLiteral("INSERT INTO CPL (ICPL, NART, CCPL, ICPLDIF, MCPL) "
                                "VALUES (?, '0000', 'CPL01', 'D', 'viejo')"),
                 {P});
    // CPL01 is already stored for the whole declaration, under item 0000. That is enough to keep
    // "nuevo" out, both as a new row for item 0001 and as a change to "viejo".
    ara().InfoCpl()->Agrega("CPL01", "nuevo", {});
    ara().InfoCpl()->Agrega("CPL02", "dato", {});
    // The same code comes as data and as a suffix. The data row is stored first, as D with "dato",
    // and then the suffix finds the code taken.
    ara().Sufijos()->Agrega("CPL02", "sufijo", {});
    ara().Sufijos()->Agrega("SUF1", "AB", {});
    enItem("0001");
    m_f->GrabaResultadosItem(false);
    // The second store repeats the first and must add nothing: three rows remain, not five.
    m_f->GrabaResultadosItem(false);

    Recordset rs;
    ASSERT_TRUE(db().GetRs(QStringLiteral("SELECT NART, CCPL, ICPLDIF, MCPL FROM CPL WHERE ICPL = ? "
                                          "ORDER BY CCPL, NART"),
                           {P}, rs));
    QStringList filas;
    for (; !rs.eof(); rs.moveNext())
        filas << QStringList{UtilFnc::LeeCampoTexto(rs.value(0)), UtilFnc::LeeCampoTexto(rs.value(1)),
                             UtilFnc::LeeCampoTexto(rs.value(2)), UtilFnc::LeeCampoTexto(rs.value(3))}
                     .join(u'|');
    EXPECT_EQ(filas, (QStringList{QStringLiteral("0000|CPL01|D|viejo"),
                                  QStringLiteral("0001|CPL02|D|dato"),
                                  QStringLiteral("0001|SUF1|S|AB")}));
}

TEST_P(FPostCarResultadosTest, ManualLiquidationListsReplaceTheRunsAndBackAgain)
{
    enItem("0001");
    ara().Conceptos()->Agrega("020", dec("5"), dec("50"), "P", dec("10"), "", dec("0"));
    ara().Beneficios()->Agrega("RE1", dec("1"), dec("10"), "", dec("10"), "", dec("0"));
    // The manual lists use codes the run's lists do not have, so the code found in the table tells
    // which pair was stored.
    m_f->gConceptos = QuelobConceptos::nueva();
    m_f->gConceptos->Agrega("030", dec("7"), dec("70"), "G", dec("10"), "03", dec("0"));
    m_f->gBeneficios = QuelobConceptos::nueva();
    m_f->gBeneficios->Agrega("RE9", dec("2"), dec("20"), "", dec("10"), "", dec("0"));

    // Lowest code and row count for each table in one text, such as "030/1+RE9/1". The count
    // matters: rows left over from the previous store would raise it to 2 even if the lowest code
    // happened to be right.
    const auto codigos = [&] {
        return UtilFnc::LeeCampoTexto(uno(QStringLiteral(
                   "SELECT MIN(CLQATAX) || '/' || COUNT(*) FROM LQA WHERE ILIQ = ? AND NART = '0001'"),
                                              {P})) +
               UtilFnc::LeeCampoTexto(uno(QStringLiteral(
                   "SELECT '+' || MIN(CBNFTAX) || '/' || COUNT(*) FROM BNF WHERE IBNF = ? AND NART = "
                   "'0001'"),
                                              {P}));
    };
    m_f->GrabaResultadosItem(true);
    EXPECT_EQ(codigos(), QStringLiteral("030/1+RE9/1"));
    m_f->GrabaResultadosItem(false);
    EXPECT_EQ(codigos(), QStringLiteral("020/1+RE1/1"));

    // The loaders give the stored rows back to a manual liquidation, "NULO" as no motive.
    m_f->LoadConcepts(QStringLiteral("0001"));
    // Before the load this list held the manual concept 030. Finding one entry, 020, shows that
    // loading replaces the list and does not add to it.
    ASSERT_EQ(m_f->gConceptos->Cantidad(), 1);
    QuelobConceptoRef c;
    m_f->gConceptos->ItemPorIndice(0, c);
    EXPECT_EQ(c->Codigo(), QStringLiteral("020"));
    EXPECT_EQ(c->MotivoGarantia(), QString());
    EXPECT_EQ(c->Monto(), Decimal(5));
    // Item 0002 has no stored benefits, so loading it must empty the list that still held RE9.
    m_f->LoadBeneficios(QStringLiteral("0002"));
    EXPECT_EQ(m_f->gBeneficios->Cantidad(), 0);
}

TEST_P(FPostCarResultadosTest, FailedStoreLeavesTheItemsRowsAsTheyWere)
{
    enItem("0001");
    ara().Conceptos()->Agrega("020", dec("5"), dec("50"), "P", dec("10"), "", dec("0"));
    ara().Beneficios()->Agrega("RE1", dec("1"), dec("10"), "", dec("10"), "", dec("0"));
    ara().InfoCpl()->Agrega("CPL09", "x", {});
    // This store succeeds and sets the state that has to survive: concept 020, benefit RE1, data
    // CPL09 and an empty channel.
    m_f->GrabaResultadosItem(false);

    // A second run whose benefits repeat a code: the store of the second benefit fails.
    ara().Conceptos()->Limpia();
    // Everything in the second run differs from the first, so any part of it that survived the
    // failure would show in one of the checks below.
    ara().Conceptos()->Agrega("021", dec("6"), dec("60"), "P", dec("10"), "", dec("0"));
    ara().Beneficios()->Limpia();
    ara().Beneficios()->Agrega("RE2", dec("1"), dec("10"), "", dec("10"), "", dec("0"));
    ara().Beneficios()->Agrega("RE2", dec("2"), dec("10"), "", dec("10"), "", dec("0"));
    ara().InfoCpl()->Agrega("CPL10", "y", {});
    variable("CANAL", "V");
    EXPECT_THROW(m_f->GrabaResultadosItem(false), std::exception);

    EXPECT_EQ(UtilFnc::LeeCampoTexto(uno(QStringLiteral(
                  "SELECT MIN(CLQATAX) || '/' || COUNT(*) FROM LQA WHERE ILIQ = ?"), {P})),
              QStringLiteral("020/1"));
    EXPECT_EQ(UtilFnc::LeeCampoTexto(uno(QStringLiteral(
                  "SELECT MIN(CBNFTAX) || '/' || COUNT(*) FROM BNF WHERE IBNF = ?"), {P})),
              QStringLiteral("RE1/1"));
    // One row is CPL09 alone; CPL10 must have gone with the failed store.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM CPL WHERE ICPL = ?"), {P}), 1);
    EXPECT_EQ(UtilFnc::LeeCampoTexto(uno(
                  QStringLiteral("SELECT CARTCIRVIS FROM ART WHERE IDDT = ? AND NART = '0001'"),
                  {P})),
              QString());
    // The failed store must also close its transaction, or later statements would run inside it.
    EXPECT_FALSE(db().inTransaction());
}

// The requests to other agencies the run lists against the item's cancellation lines: only an
// exit subregime checks them; a cancelled declaration's destination type covers its request.
TEST_P(FPostCarResultadosTest, RequestsToOtherAgenciesNeedTheirCancellationLines)
{
    // A date inside the validity of the STA rows below, which runs from 2020 to 2030.
    db().setOperDate(QStringLiteral("15/03/2024"));
    for (const auto &[aptr, nat] : {std::pair{1, "S"}, {2, "N"}})
        db().Execute(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT) VALUES ('TABON', ?, ?)"),
                     {aptr, nat});
    for (const auto &[ista, sal] : {std::pair{"EC01", "S"}, {"IC04", "N"}})
        db().Execute(QStringLiteral("INSERT INTO STA (ISTA, DSTAEFF, DSTAFIN, CSTASAL) "
                                    "VALUES (?, ?, ?, ?)"),
                     {ista, QDate(2020, 1, 1), QDate(2030, 1, 1), sal});
    // Item 0001 cancels a temporary import (IT14); item 0002 cancels nothing.
    db().Execute(QStringLiteral("INSERT INTO DCN (IDCN, NDCNART, IDCNAPU, NDCNARTAPU, NDCNSBTAPU) "
                                "VALUES (?, '0001', '24001IT14000102Y', '0001', '0001')"),
                 {P});
    struct Caso
    {
        const char *nombre, *subregimen, *nart;
        QStringList pedidos;
        const char *error; // nullptr: the item passes
    };
    // The first case has a request and no cancellation line and still passes, because IC04 is no
    // exit. In the others the message lists just the uncovered requests, in the order the run gave
    // them: IT14 and AB01 against an IT14 line leave AB01.
    const Caso casos[] = {
        {"no exit subregime", "IC04", "0002", {"AB01"}, nullptr},
        {"no requests", "EC01", "0002", {}, nullptr},
        {"covered by the item's line", "EC01", "0001", {"IT14"}, nullptr},
        {"the second uncovered", "EC01", "0001", {"IT14", "AB01"},
         "Falta informar las siguientes solicitudes :\r\nAB01"},
        {"three uncovered, in list order", "EC01", "0001", {"ZZ09", "AB01", "CD02"},
         "Falta informar las siguientes solicitudes :\r\nZZ09, AB01, CD02"},
        {"requests and no cancellation line", "EC01", "0002", {"IT14"},
         "No se encuentra la información de los cancelaciones"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        Constantes::gIstaActual = QString::fromLatin1(c.subregimen);
        enItem(c.nart);
        // The same form serves all the cases, so the requests of the one before have to be removed
        // first.
        ara().Sito()->Limpia();
        for (const QString &p : c.pedidos)
            ara().Sito()->Agrega(p, QString(), QString());
        try {
            EXPECT_TRUE(m_f->CheckPostSito());
            // Getting here means nothing was thrown, which is wrong for a case that expects a
            // message.
            EXPECT_FALSE(c.error);
        } catch (const ZelError &e) {
            ASSERT_TRUE(c.error) << e.description().toStdString();
            EXPECT_EQ(e.number(), -9999);
            EXPECT_EQ(e.description(), QString::fromUtf8(c.error));
            // Only the end of the source is compared; what stands before the method's name is left
            // open.
            EXPECT_TRUE(e.source().endsWith(QStringLiteral(" - FPostCar.CheckPostSito")))
                << e.source().toStdString();
        }
    }
    // The subregime is a global that outlives the fixture, so it is emptied for the tests that
    // follow.
    Constantes::gIstaActual.clear();
}

ZEL_DB_TEST_SUITE(FPostCarResultadosTest);

} // namespace resultados
