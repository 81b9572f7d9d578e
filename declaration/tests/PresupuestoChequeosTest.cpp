/*
 * Checks the budget rules of BCompartido against a small declaration kept in a test database.
 * SetUp stores one that passes, and the tests then change single facts and compare the answer, the
 * tariff flag and the message text. VerifOkPrgn is reached through verifica(), while ValItemsSec
 * and CalculaBnf are called directly. The rows and the Constantes globals from SetUp are shared by
 * the tests, so an amount changed there also changes the sums they expect.
 */
#include "BCompartidoPresupuesto.h"

#include "CLitMen.h"
#include "DbTest.h"
#include "FilasTexto.h"
#include "Globals.h"
#include "ZelError.h"

#include <QDate>

#include <functional>

namespace {

// Used as the key in DDT, ART, SRG, BNF and BNC alike, which ties the rows added by single tests
// to the header stored in SetUp.
const QString IdChequeos = QStringLiteral("04001IC04000021D");

// A declaration of IC04 at 15/03/2004 whose two valid items add up to its header: FOB 300,
// freight 30, insurance 3, 90 kilograms net against 100 gross. Advantage "V1" is the one of
// PTR VENVEN option 1; the subregime needs no gross income, no product certificate, no
// drawback. The messages read "<n> - m<n>".
class PresupuestoChequeosTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        db().setOperDate(QStringLiteral("15/03/2004"));
        Constantes::gSi = QStringLiteral("S");
        Constantes::gNo = QStringLiteral("N");
        Constantes::gValido = QStringLiteral("V");
        Constantes::gInvalido = QStringLiteral("X");
        Constantes::gIstaActual = QStringLiteral("IC04");
        Constantes::gIddtActual = IdChequeos;
        // Each text is derived from its number, so an expected "1103 - m1103" shows both that the
        // right finding was chosen and that its text came from ERR.
        for (int n : {166, 492, 1100, 1101, 1102, 1103, 1104, 1108, 1114, 1115, 6005, 9032, 9033,
                      9034, 9037})
            db().Execute(QStringLiteral("INSERT INTO ERR (NUMERO, MENSAJE) VALUES (?, ?)"),
                         {n, QStringLiteral("m%1").arg(n)});
        for (const auto &[tipo, opcion, codigo] :
             {std::tuple{"TABON", 1, "S"}, std::tuple{"TABON", 2, "N"},
              std::tuple{"VENVEN", 1, "ADV"}, std::tuple{"OFP", 3, "3"}})
            db().Execute(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT) VALUES (?, ?, ?)"),
                         {QString::fromLatin1(tipo), opcion, QString::fromLatin1(codigo)});
        const Value desde(QDate(2000, 1, 1)), hasta(QDate(3999, 1, 1));
        db().Execute(QStringLiteral("INSERT INTO GEN (ISTA, IBUL, DGENEFF, DGENFIN) VALUES "
                                    "('IC04', 'S', ?, ?)"),
                     {desde, hasta});
        // CSTAENT 'N' keeps the weight comparison on and CSTARCTC 'N' keeps finding 166 off; two
        // cases further down set one of them to 'S' to see the opposite.
        db().Execute(QStringLiteral("INSERT INTO STA (ISTA, DSTAEFF, DSTAFIN, CSTAENT, CSTAINGBT, "
                                    "CSTARCTC) VALUES ('IC04', ?, ?, 'N', 'N', 'N')"),
                     {desde, hasta});
        db().Execute(QStringLiteral("INSERT INTO VEN (CVEN, CVENINT, DVENEFF, DVENFIN) VALUES "
                                    "('V1', 'ADV', ?, ?)"),
                     {desde, hasta});
        db().Execute(QStringLiteral("INSERT INTO DDT (IDDT, IDDTEXT, ISTA, CDDTSTUSGG, CDDTSTUBUL, "
                                    "MDDTFOB, MDDTFLE, MDDTASS, QDDTPDSBRT) VALUES (?, ?, 'IC04', "
                                    "'V', 'V', 300, 30, 3, 100)"),
                     {IdChequeos, IdChequeos});
        item("0001", 100, 40);
        item("0002", 200, 50);
    }

    // Freight and insurance are a tenth and a hundredth of the FOB: 100 gives 10 and 1, 200 gives
    // 20 and 2, which add up to the header's 30 and 3. An extra item of the default type breaks
    // these sums unless the header changes with it.
    void item(const char *nart, int fob, int kilos, const char *tipo = "N")
    {
        db().Execute(QStringLiteral("INSERT INTO ART (IDDT, NART, NARTEXT, CARTSTUDEV, CARTETA, "
                                    "CARTTYP, MARTFOB, MARTFLE, MARTASS, MARTFOBDOL, QARTKGRNET) "
                                    "VALUES (?, ?, ?, 'V', 'V', ?, ?, ?, ?, ?, ?)"),
                     {IdChequeos, QString::fromLatin1(nart), QString::fromLatin1(nart),
                      QString::fromLatin1(tipo), fob, Decimal(fob) / Decimal(10),
                      Decimal(fob) / Decimal(100), fob, kilos});
    }

    struct Resultado
    {
        bool resultado;
        bool ok;
        QString mensaje;
    };
    Resultado verifica()
    {
        // Both flags start false, so the true that the refused cases expect in ok has to be set by
        // VerifOkPrgn itself.
        Resultado r{false, false, {}};
        r.resultado = BCompartido::VerifOkPrgn(IdChequeos, r.ok, r.mensaje);
        return r;
    }
};
ZEL_DB_TEST_SUITE(PresupuestoChequeosTest);

TEST_P(PresupuestoChequeosTest, ADeclarationThatAddsUpMayBeBudgetedWithItsTariff)
{
    // The two items hold 300 dollars, above the ceiling of 100 tested further down, yet they pass
    // because no SRG row claims an advantage.
    const Resultado r = verifica();
    EXPECT_TRUE(r.resultado);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.mensaje, u"");
}

// Each finding: what it changes, the answer, and the message it leaves.
TEST_P(PresupuestoChequeosTest, EachFindingRefusesOrWithdrawsTheTariff)
{
    // The two flags are separate answers. A false resultado is a refusal and leaves ok true; a
    // true resultado with ok false means that the checks ran through but the tariff is withdrawn.
    // A warning such as 1108 leaves both true and shows only in the message.
    const struct
    {
        const char *caso;
        std::function<void(CDataBase &)> cambio;
        bool resultado;
        bool ok;
        // Compared in full, line breaks included: 1101, 166 and 1108 end in one, the refusals and
        // 1104 do not. Decimals are written with a comma, and 1104 lists FOB, freight and
        // insurance together even when only one of them differs.
        const char *mensaje;
    } casos[] = {
        {"no header row", [](CDataBase &d) { d.Execute(QStringLiteral("DELETE FROM DDT")); },
         false, true, "1103 - m1103"},
        {"no GEN row", [](CDataBase &d) { d.Execute(QStringLiteral("DELETE FROM GEN")); }, false,
         true, "492 - m492"},
        {"general segment not valid",
         [](CDataBase &d) { d.Execute(QStringLiteral("UPDATE DDT SET CDDTSTUSGG = NULL")); },
         false, true, "1102 - m1102"},
        {"no items", [](CDataBase &d) { d.Execute(QStringLiteral("DELETE FROM ART")); }, false,
         true, "9032 - m9032"},
        {"an item not valid",
         [](CDataBase &d) {
             d.Execute(QStringLiteral("UPDATE ART SET CARTETA = 'X' WHERE NART = '0002'"));
         },
         false, true, "1100 - m1100"},
        {"a gap in the numbering",
         [](CDataBase &d) {
             // The gap is made in NARTEXT while the key NART stays 0002, so the numbering check
             // has to read NARTEXT, where 0001 is now followed by 0003.
             d.Execute(QStringLiteral("UPDATE ART SET NARTEXT = '0003' WHERE NART = '0002'"));
         },
         false, true, "9033 - m9033"},
        {"no advantage in VEN", [](CDataBase &d) { d.Execute(QStringLiteral("DELETE FROM VEN")); },
         false, true, "9037 - m9037"},
        {"packages not valid",
         [](CDataBase &d) { d.Execute(QStringLiteral("UPDATE DDT SET CDDTSTUBUL = 'X'")); }, true,
         false, "1101 - m1101\r\n"},
        {"product certificates missing",
         [](CDataBase &d) { d.Execute(QStringLiteral("UPDATE STA SET CSTARCTC = 'S'")); }, true,
         false, "166 - m166\r\n"},
        {"gross weight below the net weight: a warning",
         [](CDataBase &d) { d.Execute(QStringLiteral("UPDATE DDT SET QDDTPDSBRT = 89")); }, true,
         true,
         "1108 - m1108\r\nInfomación Peso Total = 89\r\nLa suma del Peso de los Items = 90\r\n"},
        {"equal weights pass",
         [](CDataBase &d) { d.Execute(QStringLiteral("UPDATE DDT SET QDDTPDSBRT = 90")); }, true,
         true, ""},
        {"no weight check for an entry subregime",
         [](CDataBase &d) {
             // A gross weight of 1 against 90 net would give warning 1108. With the usual 100 the
             // case would pass anyway and prove nothing about CSTAENT.
             d.Execute(QStringLiteral("UPDATE DDT SET QDDTPDSBRT = 1"));
             d.Execute(QStringLiteral("UPDATE STA SET CSTAENT = 'S'"));
         },
         true, true, ""},
        {"FOB differs from the second decimal on: passes",
         [](CDataBase &d) { d.Execute(QStringLiteral("UPDATE DDT SET MDDTFOB = 300.09")); }, true,
         true, ""},
        {"FOB differs in the first decimal",
         [](CDataBase &d) { d.Execute(QStringLiteral("UPDATE DDT SET MDDTFOB = 300.1")); }, true,
         false,
         "1104 - m1104\r\nInfomación General(FOB) = 300,1\r\nItems(FOB) = 300\r\n"
         "Infomación General(FLETE) = 30\r\nItems(FLETE) = 30\r\n"
         "Infomación General(SEGURO) = 3\r\nItems(SEGURO) = 3"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // Opened before the change and not committed, so the change is undone when t goes out of
        // scope. Later cases depend on this, since the first one deletes the header they need.
        Transaction t(db());
        c.cambio(db());
        const Resultado r = verifica();
        EXPECT_EQ(r.resultado, c.resultado);
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(r.mensaje, QString::fromUtf8(c.mensaje));
    }
}

TEST_P(PresupuestoChequeosTest, TheAdvantageCeilingCountsOnlyTheItemsThatClaimIt)
{
    // Both items claim V1 below, so 60 + 40 = 100 is the highest total that still passes. MARTFOB
    // is left alone to keep the items in agreement with the header.
    db().Execute(QStringLiteral("UPDATE ART SET MARTFOBDOL = 60 WHERE NART = '0001'"));
    db().Execute(QStringLiteral("UPDATE ART SET MARTFOBDOL = 40 WHERE NART = '0002'"));
    for (const char *nart : {"0001", "0002"})
        db().Execute(QStringLiteral("INSERT INTO SRG (ISRG, NART, CSRG) VALUES (?, ?, 'V1')"),
                     {IdChequeos, QString::fromLatin1(nart)});
    Resultado r = verifica();
    EXPECT_TRUE(r.ok) << "100 passes";
    EXPECT_EQ(r.mensaje, u"");

    // Brings the claimed total to 100.01, which withdraws the tariff but does not refuse the
    // declaration.
    db().Execute(QStringLiteral("UPDATE ART SET MARTFOBDOL = 40.01 WHERE NART = '0002'"));
    r = verifica();
    EXPECT_TRUE(r.resultado);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.mensaje, u"1114 - m1114");
}

TEST_P(PresupuestoChequeosTest, AFinalProductNeedsItsInputsAndCountsForNothing)
{
    // As type G this item would add 5000 FOB and 9000 kilograms. No other item names it as its
    // final product yet, hence 9034.
    item("0003", 5000, 9000, "G");
    qint16 codigo = 0;
    QString mensaje;
    EXPECT_FALSE(BCompartido::ValItemsSec(IdChequeos, Decimal(300), Decimal(30), Decimal(3),
                                          Decimal(100), mensaje, codigo, QStringLiteral("S")));
    EXPECT_EQ(mensaje, u"9034 - m9034");

    // Makes item 0002 an input of 0003. Its own amounts still count: 100 + 200 gives the 300
    // passed as header FOB, and 40 + 50 = 90 kilograms stay below the gross 100.
    db().Execute(QStringLiteral("UPDATE ART SET CARTTYP = 'D', NARTPRDFIN = '0003' WHERE NART "
                                "= '0002'"));
    mensaje.clear();
    EXPECT_TRUE(BCompartido::ValItemsSec(IdChequeos, Decimal(300), Decimal(30), Decimal(3),
                                         Decimal(100), mensaje, codigo, QStringLiteral("S")));
    EXPECT_EQ(codigo, 5);
    EXPECT_EQ(mensaje, u"") << "the final product's amounts and weight are left out";
}

// BNF 010, 010, 020 (5, 7, 3) give two lines; BNC 020 (4) raises the second, BNC 030 appends.
TEST_P(PresupuestoChequeosTest, TheBenefitLinesAddUpPerTaxCode)
{
    // Tax 010 comes from two different items, so the 12 expected below (5 + 7) shows that the sum
    // runs across items and not per item.
    for (const auto &[nart, tax, monto] :
         {std::tuple{"0001", "010", 5}, std::tuple{"0002", "010", 7},
          std::tuple{"0001", "020", 3}})
        db().Execute(
            QStringLiteral("INSERT INTO BNF (IBNF, NART, CBNFTAX, MBNF) VALUES (?, ?, ?, ?)"),
            {IdChequeos, QString::fromLatin1(nart), QString::fromLatin1(tax), monto});
    for (const auto &[tax, monto] : {std::pair{"020", 4}, std::pair{"030", 2}})
        db().Execute(QStringLiteral("INSERT INTO BNC (IBNC, CBNCTAX, MBNC) VALUES (?, ?, ?)"),
                     {IdChequeos, QString::fromLatin1(tax), monto});
    CLitMen lineas;
    BCompartido::CalculaBnf(IdChequeos, QStringLiteral("N"), lineas);
    QStringList vistas;
    for (lineas.PrimerConcepto(); !lineas.FinLiquidacion(); lineas.AvanzaConcepto())
        vistas << lineas.GetCodigo().trimmed() + u' ' + lineas.GetSMonto();
    EXPECT_EQ(vistas, (QStringList{QStringLiteral("010 12"), QStringLiteral("020 7"),
                                   QStringLiteral("030 2")}));
    EXPECT_EQ(FilasTexto(db(), QStringLiteral("SELECT CBNFTAX FROM BNF WHERE NART = '0000'")),
              QStringList{}) << "not saved without the yes code";

    CLitMen guardadas;
    // With the yes code the totals are also written to BNF under item number 0000, apart from the
    // rows of the real items. The first call saved nothing, so its result cannot be mistaken for
    // this one.
    BCompartido::CalculaBnf(IdChequeos, QStringLiteral("S"), guardadas);
    EXPECT_EQ(FilasTexto(db(), QStringLiteral("SELECT CBNFTAX, MBNF FROM BNF WHERE NART = '0000'")),
              (QStringList{QStringLiteral("010|12"), QStringLiteral("020|7"),
                           QStringLiteral("030|2")}));
}

} // namespace
