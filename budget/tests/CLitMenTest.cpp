/*
 * Exercises CLitMen first as an in-memory list of lines with a cursor, then as the carrier of
 * those lines to and from the LIT and BNF tables. The cursor is the state to watch: adding,
 * merging, searching, loading and storing all move it, and the getters read whatever line it is
 * on. The plain tests need no database, while the CLitMenDb ones seed and read rows with direct
 * SQL, so that a store isn't checked through the class's own load.
 */
#include "CLitMen.h"

#include "DbTest.h"
#include "UtilFnc.h"
#include "ZelError.h"

#include <QDate>

namespace {

const QString Liq = QStringLiteral("24001IC04000007K");

// The parse result is dereferenced unchecked, so pass only well-formed literals with a decimal
// point.
Decimal dec(const char *text)
{
    return *Decimal::parseDot(QString::fromLatin1(text));
}

// Midnight in UTC keeps the comparisons independent of the machine's time zone.
QDateTime dia(int y, int m, int d)
{
    return QDateTime(QDate(y, m, d), QTime(0, 0), Qt::UTC);
}

// Collects the output arguments of GetConceptos. The balance comes before mboc, the same order in
// which AddConc takes its amounts.
struct Linea
{
    QString tax, typ;
    Decimal mlit, msal, mboc;
    QDateTime ven;
    QString mot;
};

Linea actual(const CLitMen &lit)
{
    Linea l;
    lit.GetConceptos(l.tax, l.typ, l.mlit, l.msal, l.mboc, l.ven, l.mot);
    return l;
}

// Walks from the first line and leaves the cursor past the last one, so check any cursor position
// before calling this.
QList<Linea> todas(CLitMen &lit)
{
    QList<Linea> out;
    for (lit.PrimerConcepto(); !lit.FinLiquidacion(); lit.AvanzaConcepto())
        out.append(actual(lit));
    return out;
}

} // namespace

TEST(CLitMen, ANewSetHasNoLineAndNoCurrentLine)
{
    CLitMen lit;
    // HayLiquidacion answers true while the set holds no line and turns false once one is added,
    // so read it as an emptiness test.
    EXPECT_TRUE(lit.HayLiquidacion());
    EXPECT_TRUE(lit.FinLiquidacion());
    EXPECT_FALSE(lit.HayConcepto(QStringLiteral("010")));
    EXPECT_THROW(lit.GetCodigo(), ZelError);
    EXPECT_THROW(lit.GetMonto(), ZelError);

    lit.AddConc(QStringLiteral("010"), QStringLiteral("P"), dec("10"), dec("10"), dec("0"),
                Value::dateZero(), QString());
    EXPECT_FALSE(lit.HayLiquidacion());
    EXPECT_FALSE(lit.FinLiquidacion()) << "the cursor stays on the new line";
    EXPECT_EQ(lit.GetCodigo(), QStringLiteral("010"));
}

TEST(CLitMen, CodesReadBackAtTheirWidth)
{
    // Codes are padded with blanks to three characters, types to one and motives to four. Text
    // compared with a getter's result must carry the same padding.
    CLitMen lit;
    lit.AddConc(QStringLiteral("10"), QString(), dec("1"), dec("1"), dec("0"), QDateTime(),
                QStringLiteral("01"));
    const Linea l = actual(lit);
    EXPECT_EQ(l.tax, QStringLiteral("10 "));
    EXPECT_EQ(l.typ, QStringLiteral(" ")) << "an empty type reads back as one blank";
    EXPECT_EQ(l.mot, QStringLiteral("01  "));
    EXPECT_EQ(l.ven, Value::dateZero()) << "no date is day zero";
}

TEST(CLitMen, AddVerifConcMergesByCodeWhateverTheType)
{
    CLitMen lit;
    lit.AddConc(QStringLiteral("010"), QStringLiteral("P"), dec("100.10"), dec("100.10"),
                dec("1"), dia(2024, 3, 5), QStringLiteral("01"));
    lit.AddConc(QStringLiteral("20"), QStringLiteral("G"), dec("5"), dec("5"), dec("0"),
                QDateTime(), QString());
    lit.AddConc(QStringLiteral("030"), QStringLiteral("P"), dec("7"), dec("7"), dec("0"),
                QDateTime(), QString());

    // Another type, date and motive: only the amounts arrive.
    lit.AddVerifConc(QStringLiteral("010"), QString(), dec("0.90"), dec("0.40"), dec("2"),
                     dia(2030, 1, 1), QStringLiteral("NULO"));
    EXPECT_EQ(lit.GetCodigo(), QStringLiteral("20 ")) << "the cursor ends after the merged line";
    lit.AddVerifConc(QStringLiteral("20"), QStringLiteral("G"), dec("1"), dec("1"), dec("1"),
                     QDateTime(), QString());
    EXPECT_EQ(lit.GetCodigo(), QStringLiteral("030")) << "a short code finds its own line";
    lit.AddVerifConc(QStringLiteral("030"), QStringLiteral("P"), dec("3"), dec("3"), dec("0"),
                     QDateTime(), QString());
    EXPECT_TRUE(lit.FinLiquidacion()) << "merging the last line leaves the cursor past it";
    // Here the type passed does matter: a new line takes it from the call, and the empty text
    // reads back as one blank.
    lit.AddVerifConc(QStringLiteral("040"), QString(), dec("4"), dec("0"), dec("0"),
                     QDateTime(), QString());
    EXPECT_EQ(lit.GetCodigo(), QStringLiteral("040")) << "an unknown code appends";

    // The walk restarts at the first line, so it doesn't matter that the cursor was left on 040.
    const QList<Linea> lineas = todas(lit);
    ASSERT_EQ(lineas.size(), 4);
    EXPECT_EQ(lineas[0].typ, QStringLiteral("P"));
    EXPECT_EQ(lineas[0].mlit, dec("101.00"));
    EXPECT_EQ(lineas[0].msal, dec("100.50"));
    EXPECT_EQ(lineas[0].mboc, dec("3"));
    EXPECT_EQ(lineas[0].ven, dia(2024, 3, 5));
    EXPECT_EQ(lineas[0].mot, QStringLiteral("01  "));
    EXPECT_EQ(lineas[1].mlit, dec("6"));
    EXPECT_EQ(lineas[1].mboc, dec("1"));
    EXPECT_EQ(lineas[2].mlit, dec("10"));
    EXPECT_EQ(lineas[3].typ, QStringLiteral(" "));
}

TEST(CLitMen, AddVerifConcOnAnEmptySetAppends)
{
    CLitMen lit;
    // The search for a matching code has no line to start from here, so it must end in an append
    // without reading a current line.
    lit.AddVerifConc(QStringLiteral("010"), QString(), dec("2"), dec("0"), dec("0"), QDateTime(),
                     QString());
    EXPECT_FALSE(lit.HayLiquidacion());
    EXPECT_EQ(lit.GetMonto(), Value(dec("2")));
}

TEST(CLitMen, HayConceptoLeavesTheCursorOnTheFirstLine)
{
    CLitMen lit;
    lit.AddConc(QStringLiteral("010"), QStringLiteral("P"), dec("1"), dec("1"), dec("0"),
                QDateTime(), QString());
    lit.AddConc(QStringLiteral("011"), QStringLiteral("P"), dec("2"), dec("2"), dec("0"),
                QDateTime(), QString());
    // The last case is a prefix of both stored codes: padded to its width it is "01 ", which
    // equals neither, so a partial code must not match.
    const struct
    {
        const char *codigo;
        bool hay;
    } cases[] = {{"011", true}, {"010", true}, {"012", false}, {"01", false}};
    for (const auto &c : cases) {
        // Moves the cursor off the first line so that the check on GetCodigo proves a reset. In
        // the first pass it goes from 011 to past the end, later from 010 to 011. A caller that
        // searches in the middle of a walk loses its place, found or not.
        lit.AvanzaConcepto();
        EXPECT_EQ(lit.HayConcepto(QString::fromLatin1(c.codigo)), c.hay) << c.codigo;
        EXPECT_EQ(lit.GetCodigo(), QStringLiteral("010")) << c.codigo;
    }
}

TEST(CLitMen, AmountTextIsRegional)
{
    CLitMen lit;
    lit.AddConc(QStringLiteral("010"), QStringLiteral("P"), dec("1234.5"), dec("0"), dec("0"),
                QDateTime(), QString());
    // The text has a decimal comma but neither a thousands separator nor padding zeros.
    EXPECT_EQ(lit.GetSMonto(), QStringLiteral("1234,5"));
}

class CLitMenDb : public DbTest
{
protected:
    // Amounts are kept as text with a decimal point, so that rounding and sign are compared
    // exactly. The due date stays a raw Value because the tests must tell NULL from a date.
    struct FilaLit
    {
        QString tax, typ, mlit, mboc, msal, mot;
        Value ven;
    };

    QList<FilaLit> lit(const QString &iliq = Liq)
    {
        Recordset rs;
        // The order by concept and type lets the tests address rows by index.
        db().GetRs(QStringLiteral("SELECT * FROM LIT WHERE ILIQ = ? ORDER BY CLITTAX, CLITTYP"),
                   {iliq}, rs);
        QList<FilaLit> out;
        for (; !rs.eof(); rs.moveNext())
            out.append({UtilFnc::LeeCampoTexto(rs.value("CLITTAX")),
                        UtilFnc::LeeCampoTexto(rs.value("CLITTYP")),
                        UtilFnc::LeeCampoDecimal(rs.value("MLIT")).toDotString(),
                        UtilFnc::LeeCampoDecimal(rs.value("MLITBOC")).toDotString(),
                        UtilFnc::LeeCampoDecimal(rs.value("MLITSAL")).toDotString(),
                        rs.value("CLITMOT").isNull() ? QStringLiteral("<null>")
                                                     : rs.value("CLITMOT").toText(),
                        rs.value("DLITVEN")});
        return out;
    }

    // Packs each row as article/concept/amount, for instance 0000/071/2, so a whole table can be
    // compared with one list.
    QStringList bnf(const QString &ibnf = Liq)
    {
        Recordset rs;
        db().GetRs(QStringLiteral("SELECT NART, CBNFTAX, MBNF FROM BNF WHERE IBNF = ? "
                                  "ORDER BY CBNFTAX"),
                   {ibnf}, rs);
        QStringList out;
        for (; !rs.eof(); rs.moveNext())
            out << rs.value("NART").toText() + u'/' + rs.value("CBNFTAX").toText() + u'/'
                       + UtilFnc::LeeCampoDecimal(rs.value("MBNF")).toDotString();
        return out;
    }

    // MLITBOC, MLITSAL and the motive are fixed at 1, 2 and 01, and the loading tests expect those
    // values back. The amount and the due date are Values so that a test can pass NULL.
    void filaLit(const char *tax, const char *typ, const Value &mlit, const Value &ven)
    {
        db().Execute(QStringLiteral("INSERT INTO LIT (ILIQ, CLITTAX, CLITTYP, MLIT, MLITBOC, "
                                    "MLITSAL, CLITMOT, DLITVEN) VALUES (?, ?, ?, ?, 1, 2, ?, ?)"),
                     {Liq, tax, typ, mlit, QStringLiteral("01"), ven});
    }
};
ZEL_DB_TEST_SUITE(CLitMenDb);

TEST_P(CLitMenDb, LinesToPayOrGuaranteeGoToLitAndBenefitsToBnf)
{
    CLitMen lineas;
    const QDateTime nada;
    lineas.AddConc("010", "P", dec("1234.567"), dec("0.005"), dec("-0.005"), dia(2024, 3, 5),
                   "01");
    // The motive NULO is stored as empty text, whereas NULA in the next line is stored as it is;
    // only the exact word counts.
    lineas.AddConc("011", "P", dec("1500"), dec("1500"), dec("0"), nada, "NULO");
    lineas.AddConc("030", "G", dec("10.994"), dec("10.995"), dec("-10.995"), nada, "NULA");
    lineas.AddConc("070", "", dec("3.14159"), dec("0"), dec("0"), nada, "");
    lineas.AddConc("071", " ", dec("2"), dec("0"), dec("0"), nada, "");

    lineas.ToArchivoLit(Liq);
    EXPECT_TRUE(lineas.FinLiquidacion());
    // The cursor was just left at the end, so this store has to go back to the first line by
    // itself.
    lineas.ToArchivoBnf(Liq);
    EXPECT_TRUE(lineas.FinLiquidacion());

    const QList<FilaLit> filas = lit();
    ASSERT_EQ(filas.size(), 3);
    const struct
    {
        const char *tax, *typ, *mlit, *mboc, *msal, *mot;
    } esperado[] = {
        {"010", "P", "1234.57", "-0.01", "0.01", "01"},
        {"011", "P", "1500", "0", "1500", ""},
        {"030", "G", "10.99", "-11", "11", "NULA"},
    };
    for (int i = 0; i < 3; ++i) {
        const auto &e = esperado[i];
        EXPECT_EQ(filas[i].tax, QLatin1String(e.tax));
        EXPECT_EQ(filas[i].typ, QLatin1String(e.typ)) << e.tax;
        EXPECT_EQ(filas[i].mlit, QLatin1String(e.mlit)) << e.tax;
        EXPECT_EQ(filas[i].mboc, QLatin1String(e.mboc)) << e.tax;
        EXPECT_EQ(filas[i].msal, QLatin1String(e.msal)) << e.tax;
        EXPECT_EQ(filas[i].mot, QLatin1String(e.mot)) << e.tax << ": stored without padding";
    }
    EXPECT_EQ(UtilFnc::LeeCampoFecha(filas[0].ven).date(), QDate(2024, 3, 5));
    EXPECT_TRUE(filas[1].ven.isNull()) << "no due date is stored as NULL";

    EXPECT_EQ(bnf(), (QStringList{"0000/070/3.14159", "0000/071/2"}))
        << "benefits keep their amount unrounded, at declaration level";
}

TEST_P(CLitMenDb, ALineThatCannotBeStoredStoresNone)
{
    // Two lines of one concept and type: LIT keys them alike, so the second insert fails.
    CLitMen lineas;
    lineas.AddConc("010", "P", dec("1"), dec("1"), dec("0"), QDateTime(), "");
    lineas.AddConc("011", "P", dec("2"), dec("2"), dec("0"), QDateTime(), "");
    // The duplicate comes last on purpose: two good rows have already gone in, so an empty table
    // proves that they were undone too.
    lineas.AddConc("010", "P", dec("3"), dec("3"), dec("0"), QDateTime(), "");
    EXPECT_THROW(lineas.ToArchivoLit(Liq), ZelError);
    EXPECT_TRUE(lit().isEmpty()) << "the budget must not open with lines missing";

    CLitMen beneficios;
    beneficios.AddConc("070", "", dec("1"), dec("0"), dec("0"), QDateTime(), "");
    beneficios.AddConc("070", "", dec("2"), dec("0"), dec("0"), QDateTime(), "");
    EXPECT_THROW(beneficios.ToArchivoBnf(Liq), ZelError);
    EXPECT_TRUE(bnf().isEmpty());
}

TEST_P(CLitMenDb, StoresJoinTheCallersTransaction)
{
    CLitMen lineas;
    lineas.AddConc("010", "P", dec("1"), dec("1"), dec("0"), QDateTime(), "");
    lineas.AddConc("070", "", dec("1"), dec("0"), dec("0"), QDateTime(), "");
    {
        // The block ends without a commit, which undoes both stores. If either one committed its
        // own work, its rows would outlive tx and the checks below would fail.
        Transaction tx(db());
        lineas.ToArchivoLit(Liq);
        lineas.ToArchivoBnf(Liq);
    }
    EXPECT_TRUE(lit().isEmpty());
    EXPECT_TRUE(bnf().isEmpty());
}

TEST_P(CLitMenDb, CargaReadsTheLinesOfTheWantedType)
{
    filaLit("010", "P", Value(dec("10.50")), Value(QDate(2024, 3, 5)));
    filaLit("030", "G", Value::null(), Value::null());
    filaLit("031", "G", Value(dec("7")), Value::null());
    // A line of another declaration, which must not appear even when every type is asked for.
    db().Execute(QStringLiteral("INSERT INTO LIT (ILIQ, CLITTAX, CLITTYP, MLIT) "
                                "VALUES ('OTRA', '099', 'P', 1)"));

    const struct
    {
        const char *tipo;
        QStringList codigos;
    } cases[] = {{"*", {"010", "030", "031"}}, {"G", {"030", "031"}}, {"X", {}}};
    // An asterisk takes all types, anything else must match exactly. Type X still returns true
    // with no line loaded, so the result tells whether the declaration has lines in LIT, not
    // whether the type was found.
    for (const auto &c : cases) {
        CLitMen lineas;
        EXPECT_TRUE(lineas.Carga(Liq, QString::fromLatin1(c.tipo))) << c.tipo;
        QStringList codigos;
        for (const Linea &l : todas(lineas))
            codigos << l.tax;
        codigos.sort();
        EXPECT_EQ(codigos, c.codigos) << c.tipo;
    }

    CLitMen vacia;
    EXPECT_FALSE(vacia.Carga(QStringLiteral("24001IC04000008L"), QStringLiteral("*")));
    EXPECT_TRUE(vacia.HayLiquidacion());
}

TEST_P(CLitMenDb, ALoadedLineKeepsItsValuesAndANullAmountWritesBackAsZero)
{
    filaLit("030", "G", Value::null(), Value(QDate(2024, 3, 5)));
    CLitMen lineas;
    ASSERT_TRUE(lineas.Carga(Liq, QStringLiteral("*")));
    EXPECT_FALSE(lineas.FinLiquidacion()) << "the cursor stays on the last line loaded";
    // A NULL amount stays null in GetMonto, but GetConceptos hands out a Decimal, where it becomes
    // zero. A caller that must tell the two apart needs GetMonto.
    EXPECT_TRUE(lineas.GetMonto().isNull());
    EXPECT_EQ(lineas.GetSaldo(), Value(dec("2")));
    EXPECT_EQ(lineas.GetMontoboc(), Value(dec("1")));
    const Linea l = actual(lineas);
    EXPECT_EQ(l.mlit, Decimal());
    EXPECT_EQ(l.typ, QStringLiteral("G"));
    EXPECT_EQ(l.mot, QStringLiteral("01  "));
    EXPECT_EQ(l.ven.date(), QDate(2024, 3, 5));

    // ToArchivoLit inserts and doesn't update, so the loaded row has to go first or its key would
    // collide.
    db().Execute(QStringLiteral("DELETE FROM LIT"));
    lineas.ToArchivoLit(Liq);
    const QList<FilaLit> filas = lit();
    ASSERT_EQ(filas.size(), 1);
    EXPECT_EQ(filas[0].mlit, QStringLiteral("0"));
    EXPECT_EQ(filas[0].mot, QStringLiteral("01"));
    EXPECT_EQ(UtilFnc::LeeCampoFecha(filas[0].ven).date(), QDate(2024, 3, 5));
}
