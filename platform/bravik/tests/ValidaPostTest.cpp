// The post-shipment validation stand-in over a permit's local rows and its snapshots.
#include "ValidaPost.h"

#include "CDataBase.h"
#include "DbTest.h"
#include "Recordset.h"
#include "UtilFnc.h"
#include "ZelError.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <vector>

namespace {

// One permit identifier ties together the rows of all the tables; each table keeps it under its
// own column name, such as IDDT, ICPL, ISRG or ILIQ.
const QString P = QStringLiteral("23001EC01900701@");

// A missing key reads as "(none)", so a failed expectation shows that text and the test does not
// follow a null item.
QString valor(const QuelobListaRef &lista, const char *clave)
{
    const QuelobItemRef item = lista->Item(QString::fromLatin1(clave));
    return item ? item->Valor() : QStringLiteral("(none)");
}

// Gives each test a small permit with two items and a component connected to the test database.
// The test framework builds the fixture anew for each test, so the liquidations the component
// remembers do not pass from one to another.
class ValidaPostTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or a failure in the base set-up does not leave this method by itself, and the
        // inserts below need the database.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The header's amounts are the sums of its two items: FOB 600 + 400, freight 60 + 40 and
        // insurance 12 + 8.
        db().Execute(QStringLiteral("INSERT INTO DDT (IDDT, IDDTEXT, ISTA, CDDTIMPEXP, MDDTFOB, "
                                    "MDDTFLE, MDDTASS) VALUES (?, '23001EC01000701Z', 'EC01', 'E', "
                                    "1000, 100, 20)"),
                     {P});
        // Item 0001 has adjustments both to include and to deduct, so its base of 680 depends on
        // both signs. The letter at the end of the position is there to be cut.
        db().Execute(QStringLiteral("INSERT INTO ART (IDDT, NART, NARTEXT, IESPNCE, MARTFOB, MARTFLE, "
                                    "MARTASS, MARTAJUINC, MARTAJUDED, QARTUNTEST) VALUES "
                                    "(?, '0001', '0001', '4501.10.00.000A', 600, 60, 12, 10, 2, 100), "
                                    "(?, '0002', '0002', '4501.10.00.000A', 400, 40, 8, 0, 0, 50)"),
                     {P, P});
        db().Execute(QStringLiteral("INSERT INTO CPL (ICPL, NART, CCPL, MCPL) VALUES (?, '0001', 'MARCA', 'ACME')"),
                     {P});
        db().Execute(QStringLiteral("INSERT INTO SRG (ISRG, NART, CSRG) VALUES (?, '0001', 'V01')"), {P});
        // The three type codes are to pay, to guarantee and informative. No currency is set here:
        // the tests that depend on one add their own rows.
        db().Execute(
            QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT) VALUES ('TIPTAX', 0, 'P'), "
                           "('TIPTAX', 1, 'G'), ('TIPTAX', 2, 'I'), ('ADUCEN', 0, '000')"));
        m_vpost.setConexion(&db());
    }

    // Reads rows as they are at this moment, the way the form keeps them at the load; later
    // updates of the tables do not show in what was read.
    Recordset snapshot(const QString &sql)
    {
        Recordset rs;
        db().GetRs(sql, {P}, rs);
        return rs;
    }

    ValidaPost m_vpost;
};
ZEL_DB_TEST_SUITE(ValidaPostTest);

TEST_P(ValidaPostTest, ValidaItemGivesTheBasesAndDescribesTheItem)
{
    db().Execute(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT) VALUES ('DEVLIQ', 1, "
                                "'DOL'), ('DEVLOC', 1, 'PES')"));
    // The taxable base is in the settlement currency, the dollar.
    const struct
    {
        // Amounts are texts so that they can be compared exactly. A null quote means that the
        // permit gets no TPR row at all.
        const char *caso, *moneda, *cotizacion, *divisa, *imponible, *divisor;
    } casos[] = {
        {"dollars, no quote", "DOL", nullptr, "680", "680", "1"},
        {"dollars, quote 950", "DOL", "950", "680", "680", "1"},
        {"pesos, quote 4", "PES", "4", "680", "170", "0.25"},
        {"pesos, no quote", "PES", nullptr, "680", "680", "1"},
        {"no currency", "", "950", "680", "680", "1"},
    };
    // The cases run on the same component and item, changing only the currency and the quote. The
    // one after the factor 0.25 expects 1 again, which shows that a factor does not stay from one
    // run to the next.
    for (const auto &c : casos) {
        db().Execute(QStringLiteral("UPDATE DDT SET CDDTDEVFOB = ? WHERE IDDT = ?"),
                     {QString::fromLatin1(c.moneda), P});
        // The previous case's quote has to go, or the cases without one would find it.
        db().Execute(QStringLiteral("DELETE FROM TPR WHERE IDDT = ?"), {P});
        if (c.cotizacion)
            db().Execute(QStringLiteral("INSERT INTO TPR (IDDT, MTPRCOTIZ) VALUES (?, ?)"),
                         {P, *Decimal::parseDot(QString::fromLatin1(c.cotizacion))});
        QSignalSpy progreso(&m_vpost, &ValidaPost::Progreso);
        Decimal divisa, imponible;
        m_vpost.ValidaItem(P, QStringLiteral("0001"), QStringLiteral("15/05/2023"), divisa, imponible);
        // The foreign base is 600 + 60 + 12 + 10 - 2 = 680 in each case. Only the permit in pesos
        // with a quote changes the taxable base, to 680 / 4 = 170.
        EXPECT_EQ(divisa.toDotString(), QString::fromLatin1(c.divisa)) << c.caso;
        EXPECT_EQ(imponible.toDotString(), QString::fromLatin1(c.imponible)) << c.caso;
        EXPECT_EQ(m_vpost.Valor5().toDotString(), QString::fromLatin1(c.divisor)) << c.caso;
        EXPECT_GE(progreso.count(), 1) << c.caso;
    }
    // From here on the lists are those of the last case; the values checked do not depend on the
    // currency.
    EXPECT_EQ(valor(m_vpost.Lista16(), "IESPNCE"), QStringLiteral("4501.10.00.000"));
    EXPECT_EQ(valor(m_vpost.Lista16(), "NIVEL"), QStringLiteral("I"));
    EXPECT_EQ(valor(m_vpost.Lista16(), "DDDTOFICIA"), QStringLiteral("15052023"));
    EXPECT_EQ(valor(m_vpost.Lista16(), "MARTFOB"), QStringLiteral("600.00"));
    EXPECT_EQ(valor(m_vpost.Lista17(), "ISTA"), QStringLiteral("EC01"));
    EXPECT_EQ(valor(m_vpost.Lista13(), "MARCA"), QStringLiteral("ACME"));
    EXPECT_EQ(m_vpost.Lista15()->Existe(QStringLiteral("V01")), 0);
    // The item has no SVL rows, so its list of suffixes exists but is empty.
    EXPECT_EQ(m_vpost.Lista14()->Cantidad(), 0);

    Decimal a, b;
    // An item that is not in ART must raise an error and not give bases of zero.
    EXPECT_THROW(m_vpost.ValidaItem(P, QStringLiteral("0009"), QString(), a, b), ZelError);
}

TEST_P(ValidaPostTest, PresupuestoGralDescribesTheDeclaration)
{
    // The operation takes the identifier by a reference it could change, so it gets a copy of the
    // constant.
    QString iddt = P;
    m_vpost.PresupuestoGral(iddt, QStringLiteral("15/05/2023"));
    EXPECT_EQ(valor(m_vpost.Lista17(), "NIVEL"), QStringLiteral("C"));
    // The sum comes from the ART rows, 600 + 400, and not from the header's own FOB.
    EXPECT_EQ(valor(m_vpost.Lista17(), "SUMFOB"), QStringLiteral("1000.00"));
    EXPECT_EQ(valor(m_vpost.Lista17(), "ITEMS"), QStringLiteral("2"));
    // The whole declaration is described in list 17 alone.
    EXPECT_EQ(m_vpost.Lista16()->Cantidad(), 0);
}

// The new liquidation against the permit's, tax by tax and type: more is to pay, less is in
// favour, the same is no line. The new one then stands in LIT and in the totals of LIQ, and a
// run made again still reckons against the permit's as retrieved.
TEST_P(ValidaPostTest, Presupuesto2SetsTheNewLiquidationAgainstThePermitsAndPutsItInItsPlace)
{
    // Each line has its part: 020 will grow, 030 shrink, 040 stay the same and 050 be a guarantee
    // that shrinks. Tax 060 is left out so that it is new in the correction.
    db().Execute(QStringLiteral("INSERT INTO LIT (ILIQ, CLITTAX, CLITTYP, MLIT, MLITSAL, CLITMOT) "
                                "VALUES (?, '020', 'P', 100, 100, ''), (?, '030', 'P', 50, 50, ''), "
                                "(?, '040', 'P', 10, 10, ''), (?, '050', 'G', 8, 8, '03')"),
                 {P, P, P, P});
    // The totals agree with the lines, 100 + 50 + 10 = 160 to pay and 8 to guarantee. The row must
    // be there, as the run only updates it.
    db().Execute(QStringLiteral("INSERT INTO LIQ (ILIQ, MLIQ, MLIQGAR) VALUES (?, 160, 8)"), {P});
    // Items 0001 and 0002, and the declaration's own line (item 0000) of a tax new to it.
    db().Execute(QStringLiteral("INSERT INTO LQA (ILIQ, NART, CLQATAX, CLQATYP, MLQA, CLQAMOTGAR) VALUES "
                                "(?, '0001', '020', 'P', 90, 'NULO'), (?, '0002', '020', 'P', 30, 'NULO'), "
                                "(?, '0001', '030', 'P', 20, 'NULO'), (?, '0002', '040', 'P', 10, 'NULO'), "
                                "(?, '0001', '050', 'G', 5, '03'), (?, '0000', '060', 'P', 7, 'NULO')"),
                 {P, P, P, P, P, P});
    // The lists are read from their first row, as the budget window reads them.
    const auto lista = [](const Recordset &rs, const char *tax, const char *monto) {
        // Moving the cursor needs a record set that is not const, while the getter gives a const
        // one. The cast is valid because the component itself is not const.
        auto &r = const_cast<Recordset &>(rs);
        QStringList out;
        if (r.recordCount() > 0)
            for (r.moveFirst(); !r.eof(); r.moveNext())
                out << UtilFnc::LeeCampoTexto(r.value(QString::fromLatin1(tax))) + u' ' +
                           UtilFnc::LeeCampoDecimal(r.value(QString::fromLatin1(monto)))
                               .toDotString(2);
        return out;
    };
    // Turns each row into one text, so that a whole table can be compared at once and a failure
    // shows its content.
    const auto tabla = [&](const QString &sql) {
        Recordset rs;
        db().GetRs(sql, {P}, rs);
        QStringList out;
        for (; !rs.eof(); rs.moveNext()) {
            QStringList fila;
            // Amounts (the M columns) with two decimals, codes as they are.
            for (int c = 0; c < rs.fieldCount(); ++c)
                fila << (rs.field(c).name().startsWith(u'M', Qt::CaseInsensitive)
                             ? UtilFnc::LeeCampoDecimal(rs.value(c)).toDotString(2)
                             : UtilFnc::LeeCampoTexto(rs.value(c)));
            out << fila.join(u' ');
        }
        return out;
    };

    QString iddt = P;
    m_vpost.Presupuesto2(iddt, QStringLiteral("15/07/2023"));
    // Tax 020 adds up 90 + 30 = 120 over its two items, 20 above the permit's 100. Tax 060 had
    // nothing before, so all its 7 is to pay, and 040 gives no line.
    EXPECT_EQ(lista(m_vpost.Lista10(), "CLITTAX", "MLITSAL"),
              (QStringList{QStringLiteral("020 20.00"), QStringLiteral("060 7.00")}));
    // Tax 030 falls from 50 to 20, which leaves 30 in favour.
    EXPECT_EQ(lista(m_vpost.Lista12(), "cdeptax", "mdepimpdev"),
              QStringList{QStringLiteral("030 30.00")})
        << "the guarantee of 050 that shrank is released, not refunded";
    // The texts that end in a space have an empty motive, since "NULO" is stored as empty; the
    // guarantee keeps its "03".
    EXPECT_EQ(tabla(QStringLiteral("SELECT CLITTAX, CLITTYP, MLIT, MLITSAL, CLITMOT FROM LIT "
                                   "WHERE ILIQ = ? ORDER BY CLITTAX")),
              (QStringList{QStringLiteral("020 P 120.00 120.00 "), QStringLiteral("030 P 20.00 20.00 "),
                           QStringLiteral("040 P 10.00 10.00 "), QStringLiteral("050 G 5.00 5.00 03"),
                           QStringLiteral("060 P 7.00 7.00 ")}));
    // To pay are 120 + 20 + 10 + 7 = 157, and the guarantee is now 5.
    EXPECT_EQ(tabla(QStringLiteral("SELECT MLIQ, MLIQGAR FROM LIQ WHERE ILIQ = ?")),
              QStringList{QStringLiteral("157.00 5.00")});

    // Tax 020 now adds up 90 + 40 = 130. The LIT table holds the first run's 120 by this time, so
    // the second run can tell the two starting points apart.
    db().Execute(QStringLiteral("UPDATE LQA SET MLQA = 40 WHERE ILIQ = ? AND NART = '0002' AND "
                                "CLQATAX = '020'"),
                 {P});
    m_vpost.Presupuesto2(iddt, QStringLiteral("15/07/2023"));
    // 130 - 100 = 30; reckoned from the table as it stands it would be 10.
    EXPECT_EQ(lista(m_vpost.Lista10(), "CLITTAX", "MLITSAL"),
              (QStringList{QStringLiteral("020 30.00"), QStringLiteral("060 7.00")}))
        << "against the permit's 100, not the 120 the first run left";
    // The other lines are unchanged, so the total grows by the same 10, from 157 to 167.
    EXPECT_EQ(tabla(QStringLiteral("SELECT MLIQ, MLIQGAR FROM LIQ WHERE ILIQ = ?")),
              QStringList{QStringLiteral("167.00 5.00")});
}

// Only a tax to pay that shrank is money back, and it goes back to the deposits the permit paid
// with (its payment lines, in their order, each up to what it paid in the settlement currency,
// the dollar here; the last takes the rest). A guarantee that shrank is released and an
// informative line was never paid: neither is in favour, nor in the new liquidation's total to
// pay or to guarantee.
TEST_P(ValidaPostTest, OnlyATaxToPayThatShrankComesBackToTheDepositsThatPaidIt)
{
    // DEVLIQ and DEVDOL have the same code, which makes the settlement one in dollars, so a
    // payment in pesos counts by its converted amount.
    db().Execute(
        QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT) VALUES ('DEVLIQ', 1, 'DOL'), "
                       "('DEVDOL', 1, 'DOL'), ('DEVLOC', 1, 'PES')"));
    struct Linea
    {
        const char *tax, *typ, *monto;
    };
    // The first amount is in the account's own currency and the second in dollars; they differ
    // only for the payment in pesos.
    struct Pago
    {
        const char *anio, *cuenta, *numero, *pagado, *dolares;
    };
    // In the last case 010 falls by 40 and takes 30 from the first deposit and 10 from the second.
    // The first is then used up, so the 5 of 011 also come from the second. A refund without
    // payment lines ends in a space because its deposit is empty.
    const struct
    {
        const char *caso;
        std::vector<Linea> permiso, correccion;
        std::vector<Pago> pagos;
        QStringList favor; // tax, amount, deposit
        const char *liq;   // MLIQ and MLIQGAR of the new liquidation
    } casos[] = {
        {"a duty paid that shrank goes back to its deposit",
         {{"010", "P", "50"}},
         {{"010", "P", "49.20"}},
         {{"23", "DOL", "000070103", "50", "50"}},
         {QStringLiteral("010 0.80 23000DOL01000070103")},
         "49.20 0.00"},
        {"a guarantee that shrank is released",
         {{"031", "G", "2.22"}},
         {{"031", "G", "2.16"}},
         {{"23", "DOL", "000070103", "50", "50"}},
         {},
         "0.00 2.16"},
        {"an informative line was never paid",
         {{"040", "I", "10"}},
         {{"040", "I", "4"}},
         {{"23", "DOL", "000070103", "50", "50"}},
         {},
         "0.00 0.00"},
        {"without payment lines no deposit is named",
         {{"010", "P", "50"}},
         {{"010", "P", "40"}},
         {},
         {QStringLiteral("010 10.00 ")},
         "40.00 0.00"},
        {"the first deposit gives back what it paid, a peso one what it paid in dollars",
         {{"010", "P", "100"}, {"011", "P", "20"}},
         {{"010", "P", "60"}, {"011", "P", "15"}},
         {{"23", "DOL", "000070103", "30", "30"}, {"23", "PES", "000070104", "66500", "70"}},
         {QStringLiteral("010 30.00 23000DOL01000070103"),
          QStringLiteral("010 10.00 23000PES01000070104"),
          QStringLiteral("011 5.00 23000PES01000070104")},
         "75.00 0.00"},
    };
    // The text is taken to be a valid number: the result is read without testing that there is
    // one.
    const auto dec = [](const char *t) { return *Decimal::parseDot(QString::fromLatin1(t)); };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // The tables are emptied whole, so no lines or payments of one case reach the next.
        for (const char *tabla : {"LIT", "LQA", "LPP", "LIQ"})
            db().Execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabla)));
        // The totals start at zero, so the ones expected can only have been written by the run.
        db().Execute(QStringLiteral("INSERT INTO LIQ (ILIQ, MLIQ, MLIQGAR) VALUES (?, 0, 0)"), {P});
        for (const Linea &l : c.permiso)
            db().Execute(QStringLiteral("INSERT INTO LIT (ILIQ, CLITTAX, CLITTYP, MLIT, MLITSAL) "
                                        "VALUES (?, ?, ?, ?, ?)"),
                         {P, QString::fromLatin1(l.tax), QString::fromLatin1(l.typ), dec(l.monto),
                          dec(l.monto)});
        // One item carries all the lines, as the sums over several items are tested above.
        for (const Linea &l : c.correccion)
            db().Execute(QStringLiteral("INSERT INTO LQA (ILIQ, NART, CLQATAX, CLQATYP, MLQA, "
                                        "CLQAMOTGAR) VALUES (?, '0001', ?, ?, ?, 'NULO')"),
                         {P, QString::fromLatin1(l.tax), QString::fromLatin1(l.typ), dec(l.monto)});
        // The means is fixed at 01, which is the part between the account and the number in the
        // expected deposits.
        for (const Pago &p : c.pagos)
            db().Execute(
                QStringLiteral("INSERT INTO LPP (IDDT, CLPPEXE, CLPPTIPCTA, CLPPMDPAGO, "
                               "CLPPBOL, MLPPIMPPAG, MLPPIMPCON) VALUES (?, ?, ?, '01', ?, ?, ?)"),
                {P, QString::fromLatin1(p.anio), QString::fromLatin1(p.cuenta),
                 QString::fromLatin1(p.numero), dec(p.pagado), dec(p.dolares)});
        // A new component is needed for each case: the permit is the same, and a component keeps
        // the liquidation and payments of its first run, so a reused one would compare with the
        // first case's.
        ValidaPost vpost;
        vpost.setConexion(&db());
        QString iddt = P;
        vpost.Presupuesto2(iddt, QStringLiteral("15/07/2023"));
        QStringList favor;
        auto &rs = const_cast<Recordset &>(vpost.Lista12());
        if (rs.recordCount() > 0)
            for (rs.moveFirst(); !rs.eof(); rs.moveNext())
                favor << QStringLiteral("%1 %2 %3")
                             .arg(UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("cdeptax"))),
                                  UtilFnc::LeeCampoDecimal(rs.value(QStringLiteral("mdepimpdev")))
                                      .toDotString(2),
                                  UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("ideppag"))));
        // The lists are compared in order too, so the taxes must come by their code and the
        // deposits in the order of the payments.
        EXPECT_EQ(favor, c.favor);
        Recordset liq;
        db().GetRs(QStringLiteral("SELECT MLIQ, MLIQGAR FROM LIQ WHERE ILIQ = ?"), {P}, liq);
        // The totals show that an informative line enters neither of them: its case expects zero
        // in both.
        EXPECT_EQ(UtilFnc::LeeCampoDecimal(liq.value(0)).toDotString(2) + u' ' +
                      UtilFnc::LeeCampoDecimal(liq.value(1)).toDotString(2),
                  QString::fromLatin1(c.liq));
    }
}

// The items to send are those that differ from the load's snapshots in any of their tables.
TEST_P(ValidaPostTest, OficializaPicksTheItemsThatChanged)
{
    // Item 0002 gets its sub-item before the snapshots are taken, so that it is not a change yet.
    db().Execute(QStringLiteral("INSERT INTO SBT (IDDT, NART, ISBT, MSBTFOB) VALUES (?, '0002', '1', 400)"),
                 {P});
    Recordset art = snapshot(QStringLiteral("SELECT * FROM ART WHERE IDDT = ? ORDER BY NARTEXT"));
    // The order is the one Oficializa uses for SBT, as rows are compared by position. The test
    // adds no rows to DCN or AFI, so theirs needs none.
    Recordset sbt = snapshot(QStringLiteral("SELECT * FROM SBT WHERE IDDT = ? ORDER BY NART, ISBT"));
    Recordset dcn = snapshot(QStringLiteral("SELECT * FROM DCN WHERE IDCN = ?"));
    Recordset afi = snapshot(QStringLiteral("SELECT * FROM AFI WHERE IDDT = ?"));
    QString iddt = P;
    // Each call reads the tables as they are now against the same snapshots. They can be used
    // again because the operation leaves them on their first row.
    const auto enviar = [&] {
        Recordset rs = m_vpost.Oficializa(iddt, QStringLiteral("15/07/2023"), art, sbt, dcn, afi);
        QStringList items;
        for (; !rs.eof(); rs.moveNext())
            items << UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("NART")));
        return items;
    };
    EXPECT_EQ(enviar(), QStringList()) << "nothing changed: nothing to send";
    // The freight goes from 60 to 61: one value of ART is enough to send the item, and 0002 stays
    // out.
    db().Execute(QStringLiteral("UPDATE ART SET MARTFLE = 61 WHERE IDDT = ? AND NART = '0001'"), {P});
    EXPECT_EQ(enviar(), QStringList{QStringLiteral("0001")});
    // For item 0002 only the sub-item changes, from 400 to 399, with its ART row untouched. Item
    // 0001 is still listed because the snapshots are the old ones.
    db().Execute(QStringLiteral("UPDATE SBT SET MSBTFOB = 399 WHERE IDDT = ?"), {P});
    EXPECT_EQ(enviar(), (QStringList{QStringLiteral("0001"), QStringLiteral("0002")}));
    QSignalSpy progreso(&m_vpost, &ValidaPost::Progreso);
    // Closing must report its step as well; what it does to the lists is not checked here.
    m_vpost.Cierra(iddt, QStringLiteral("15/07/2023"));
    EXPECT_GE(progreso.count(), 1);
}

// A plain test outside the fixture, because it needs no database.
TEST(ValidaPostSinConexion, EveryRunNeedsTheDatabase)
{
    ValidaPost v;
    Decimal a, b;
    QString iddt = P;
    // The connection is checked before the identifier is used, so neither call gets as far as a
    // query.
    EXPECT_THROW(v.ValidaItem(P, QStringLiteral("0001"), QString(), a, b), ZelError);
    EXPECT_THROW(v.Presupuesto2(iddt, QString()), ZelError);
}

} // namespace
