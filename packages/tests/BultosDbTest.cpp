/*
 * Runs the BultosDb functions against a real database and checks what they return, what they leave
 * in the tables and which messages they show. Each test starts from the rows and session globals
 * that BultosFixture sets up, often changes a few of them with direct SQL, calls the function and
 * reads the tables back through cuenta and texto. Messages are caught by m_dialogs, so a silent
 * refusal can be told from one that tells the user. Quantities in list lines are texts with a
 * decimal comma, while parseDot builds the expected numbers from a decimal point.
 */
#include "BultosDb.h"
#include "BultosFixture.h"

#include "Globals.h"

using BultosDb::LineaBulto;

namespace {

// A list line: nature, type, available, weight, to clear, numbers, unit, QBULDSP, line.
LineaBulto linea(const char *declarados, const char *numero = "1", const char *peso = "10,500")
{
    // The position of each text is its meaning: the tests read back [3] as weight, [4] as packages
    // to clear and [7] as QBULDSP. Moving one here means moving those indexes too.
    return {QStringLiteral("CJ"),
            QStringLiteral("N"),
            QStringLiteral("5"),
            QString::fromLatin1(peso),
            QString::fromLatin1(declarados),
            QStringLiteral("1/5"),
            QStringLiteral("KG"),
            QStringLiteral("5,000"),
            QString::fromLatin1(numero)};
}

} // namespace

// Adds nothing to the fixture; it gives these tests a suite name of their own, which the
// registration at the end uses.
class BultosDbTest : public BultosFixture
{
};

TEST_P(BultosDbTest, GrabaBultosReplacesTheLinesToClear)
{
    bulto(7, QStringLiteral("PL"), 1, 1, 1);
    const qint32 r = BultosDb::GrabaBultos(Iddt, {linea("3", "1"), linea("0", "2"), linea("", "3"),
                                                  linea("x", "4"), linea("2,7", "5")});
    // The result is not the number of rows stored: five lines passed give 6, although two are
    // written. The test with a single line gets 2 in the same way, and 0 stands for a refusal.
    EXPECT_EQ(r, 6);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM BUL WHERE IDDT = ?"), {Iddt}), 2);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM BUL WHERE NBULLIG = 7")), 0);
    const QVector<LineaBulto> leidas = BultosDb::LeeBultos(Iddt);
    ASSERT_EQ(leidas.size(), 2);
    // Sorted so that the check does not rest on the order in which LeeBultos returns the lines.
    // The checks on leidas[0] below need no sorting, because both stored lines have the same
    // weight and QBULDSP.
    QStringList aDespachar{leidas[0][4], leidas[1][4]};
    aDespachar.sort();
    EXPECT_EQ(aDespachar, (QStringList{QStringLiteral("3"), QStringLiteral("3")}))
        << "2,7 packages load as 3";
    EXPECT_EQ(leidas[0][3], QStringLiteral("10,500"));
    EXPECT_EQ(leidas[0][7], QStringLiteral("5,000"));
}

TEST_P(BultosDbTest, GrabaBultosRefusesWithoutLosingTheStoredLines)
{
    bulto(7, QStringLiteral("PL"), 1, 1, 1);
    EXPECT_EQ(BultosDb::GrabaBultos(Iddt, {}), 0) << "an empty list touches nothing";
    EXPECT_EQ(BultosDb::GrabaBultos(Iddt, {linea("1", "1"), linea("1", "40000")}), 0);
    EXPECT_EQ(m_dialogs->messages().size(), 1);
    EXPECT_EQ(m_dialogs->messages().value(0).title, Constantes::gAplicacion);
    EXPECT_EQ(
        cuenta(QStringLiteral("SELECT COUNT(*) FROM BUL WHERE IDDT = ? AND NBULLIG = 7"), {Iddt}),
        1);
}

// A list with one line of "0" differs from an empty list: it counts as a save with nothing to
// store, so the old line is deleted and the result is 2, where the empty list gives 0 and keeps
// everything.
TEST_P(BultosDbTest, GrabaBultosWithEveryLineEmptyStillClearsTheOldLines)
{
    bulto(7, QStringLiteral("PL"), 1, 1, 1);
    EXPECT_EQ(BultosDb::GrabaBultos(Iddt, {linea("0")}), 2);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM BUL WHERE IDDT = ?"), {Iddt}), 0);
}

// The three formats differ in rounding and grouping. FormatoCantidad rounds to whole packages with
// a dot for thousands, so 1234.5 gives "1.235", and writes nothing when the rounded value is zero,
// as for 0.2. FormatoPeso keeps three decimals and the grouping; FormatoTresDecimales keeps the
// decimals without it.
TEST_P(BultosDbTest, FormatsOfTheList)
{
    const struct
    {
        const char *valor;
        const char *cantidad;
        const char *peso;
        const char *tresDecimales;
    } casos[] = {
        {"1234", "1.234", "1.234,000", "1234,000"},
        {"1234.5", "1.235", "1.234,500", "1234,500"},
        {"0", "", "0,000", "0,000"},
        {"0.2", "", "0,200", "0,200"},
    };
    for (const auto &c : casos) {
        // Dereferenced without a check because every value of the table is a well-formed number; a
        // new row must be one too.
        const Decimal d = *Decimal::parseDot(QString::fromLatin1(c.valor));
        EXPECT_EQ(BultosDb::FormatoCantidad(d), QString::fromLatin1(c.cantidad)) << c.valor;
        EXPECT_EQ(BultosDb::FormatoPeso(d), QString::fromLatin1(c.peso)) << c.valor;
        EXPECT_EQ(BultosDb::FormatoTresDecimales(d), QString::fromLatin1(c.tresDecimales))
            << c.valor;
    }
}

// Covers the values that GrabaDDT derives. CDDTSTUBUL starts as "V" in the fixture and must end as
// "I", and the manifest number "000044" is stored without its leading zeros as "44".
TEST_P(BultosDbTest, GrabaDDTWritesTheTitleAndMarksThePackagesInvalid)
{
    BultosDb::DatosDDT d;
    d.prefijo = QStringLiteral("ARZAR");
    d.numero = QStringLiteral("HB9");
    d.manifiesto = QStringLiteral("24001MANI000044X");
    d.numeroManifiesto = QStringLiteral("000044");
    d.letraManifiesto = QStringLiteral("X");
    d.via = QStringLiteral("1");
    d.fraccionado = QStringLiteral("N");
    d.bultos = Decimal(7);
    d.pesoBruto = *Decimal::parseDot(QStringLiteral("99.125"));
    d.afectaFraccion = QStringLiteral("N");
    d.faltaSobra = QStringLiteral("S");
    QString leido;
    QString itit = QStringLiteral("viejo");
    ASSERT_TRUE(BultosDb::GrabaDDT(Iddt, leido, d, itit));
    EXPECT_EQ(leido, Iddt);
    // Prefix and number are padded with spaces to 23 characters before the manifest: "ARZARHB9"
    // has 8, so 15 spaces follow, and the 16 of the manifest make 39. The text "viejo" shows that
    // itit is overwritten.
    EXPECT_EQ(itit, QStringLiteral("ARZARHB9") + QString(15, u' ') + d.manifiesto);
    EXPECT_EQ(itit.size(), 39);
    EXPECT_EQ(texto(QStringLiteral("SELECT ITIT FROM DDT WHERE IDDT = ?"), {Iddt}), itit);
    EXPECT_EQ(texto(QStringLiteral("SELECT CDDTSTUBUL FROM DDT WHERE IDDT = ?"), {Iddt}),
              QStringLiteral("I"));
    EXPECT_EQ(texto(QStringLiteral("SELECT CDDTCRPZN2 FROM DDT WHERE IDDT = ?"), {Iddt}),
              QStringLiteral("44"));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT QDDTBULTOS FROM DDT WHERE IDDT = ?"), {Iddt}), 7);
}

// With prefix and number empty no new title is built, so both itit and the stored ITIT keep their
// old text. IDSO still takes the new manifest, and the arrival date written beforehand survives
// because d brings none.
TEST_P(BultosDbTest, GrabaDDTKeepsTitleAndDatesWhenEmpty)
{
    db().Execute(QStringLiteral("UPDATE DDT SET DDDTARVTRN = ? WHERE IDDT = ?"),
                 {Value(QDate(2024, 3, 1)), Iddt});
    BultosDb::DatosDDT d;
    d.manifiesto = QStringLiteral("24001MANI000044X");
    QString leido;
    QString itit = QStringLiteral("sin cambio");
    ASSERT_TRUE(BultosDb::GrabaDDT(Iddt, leido, d, itit));
    EXPECT_EQ(itit, QStringLiteral("sin cambio"));
    EXPECT_EQ(texto(QStringLiteral("SELECT ITIT FROM DDT WHERE IDDT = ?"), {Iddt}),
              QStringLiteral("ARBUE BL1              24001MANI000002C"));
    EXPECT_EQ(texto(QStringLiteral("SELECT IDSO FROM DDT WHERE IDDT = ?"), {Iddt}), d.manifiesto);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM DDT WHERE IDDT = ? AND DDDTARVTRN = ?"),
                     {Iddt, Value(QDate(2024, 3, 1))}),
              1);
}

TEST_P(BultosDbTest, GrabaDDTRefusesAMissingRowAndATitleTooLong)
{
    BultosDb::DatosDDT d;
    QString leido, itit;
    // A declaration that does not exist gives false without a message, unlike the title below,
    // which is refused with one.
    EXPECT_FALSE(BultosDb::GrabaDDT(QStringLiteral("NOEXISTE"), leido, d, itit));
    EXPECT_TRUE(m_dialogs->messages().isEmpty());
    // The prefix has 6 characters and the number 18, so together they take 24, one more than the
    // 23 kept for them in the title.
    d.prefijo = QStringLiteral("ARZARX");
    d.numero = QString(18, u'9');
    d.manifiesto = QStringLiteral("24001MANI000044X");
    EXPECT_FALSE(BultosDb::GrabaDDT(Iddt, leido, d, itit));
    EXPECT_EQ(m_dialogs->messages().size(), 1);
    // Still the "V" of the fixture: the refusal comes without marking the packages invalid.
    EXPECT_EQ(texto(QStringLiteral("SELECT CDDTSTUBUL FROM DDT WHERE IDDT = ?"), {Iddt}),
              QStringLiteral("V"));
}

// The steps build on each other, so their order matters. With the deposit flag off, presence "S"
// stores the given reference and "N" stores it empty. With CSTADEPALM on, the reference comes from
// the title in TPR, so the call fails once TPR is empty. With CSTATIT "N" the call succeeds and no
// DVD row remains, even though TPR is still empty.
TEST_P(BultosDbTest, GrabaDVDByPresenceAndDepositFlag)
{
    // Reference and presence are joined with a bar so that one comparison checks both: "|N" is an
    // empty reference with presence "N".
    const QString sql =
        QStringLiteral("SELECT LDVDREFDOC || '|' || CDVDPRSDOC FROM DVD WHERE IDVD = ? "
                       "AND NART = '0000' AND CDVDDOC = 'TIT'");
    ASSERT_TRUE(BultosDb::GrabaDVD(Iddt, QStringLiteral("S"), QStringLiteral("TITULO")));
    EXPECT_EQ(texto(sql, {Iddt}), QStringLiteral("TITULO|S"));
    ASSERT_TRUE(BultosDb::GrabaDVD(Iddt, QStringLiteral("N"), QStringLiteral("TITULO")));
    EXPECT_EQ(texto(sql, {Iddt}), QStringLiteral("|N"));

    db().Execute(QStringLiteral("UPDATE STA SET CSTADEPALM = 'S'"));
    ASSERT_TRUE(BultosDb::GrabaDVD(Iddt, QStringLiteral("S"), QStringLiteral("TITULO")));
    EXPECT_EQ(texto(sql, {Iddt}), QStringLiteral("TITULO DEPOSITO|S"));
    db().Execute(QStringLiteral("DELETE FROM TPR"));
    EXPECT_FALSE(BultosDb::GrabaDVD(Iddt, QStringLiteral("S"), QStringLiteral("OTRO")));
    EXPECT_EQ(texto(sql, {Iddt}), QStringLiteral("TITULO DEPOSITO|S")) << "the old row stays";

    db().Execute(QStringLiteral("UPDATE STA SET CSTATIT = 'N'"));
    ASSERT_TRUE(BultosDb::GrabaDVD(Iddt, QStringLiteral("S"), QStringLiteral("TITULO")));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM DVD")), 0);
}

// The fixture has one TPR row, for Iddt. The first save changes its "NAVIERA SA" to "AGENCIA", and
// a save for another declaration adds a second row. Once the table has been emptied the save
// returns false and creates nothing.
TEST_P(BultosDbTest, GrabaTPRCreatesTheRowUnlessTheTableIsEmpty)
{
    BultosDb::DatosTPR t;
    t.transporte = QStringLiteral("AGENCIA");
    t.pesoLineas = *Decimal::parseDot(QStringLiteral("10.5"));
    ASSERT_TRUE(BultosDb::GrabaTPR(Iddt, t));
    EXPECT_EQ(texto(QStringLiteral("SELECT LTPRTRANSP FROM TPR WHERE IDDT = ?"), {Iddt}),
              QStringLiteral("AGENCIA"));
    EXPECT_EQ(
        cuenta(QStringLiteral("SELECT COUNT(*) FROM TPR WHERE IDDT = ? AND CTPRIGCO = ''"), {Iddt}),
        1)
        << "an empty member stores an empty text";
    ASSERT_TRUE(BultosDb::GrabaTPR(QStringLiteral("OTRA"), t));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TPR")), 2);
    db().Execute(QStringLiteral("DELETE FROM TPR"));
    EXPECT_FALSE(BultosDb::GrabaTPR(Iddt, t));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TPR")), 0);
}

// Weights are added as they stand, not multiplied by the packages: 1,5 and 2 give 3.5, while 2 and
// 3 packages give 5. A zero in either total is refused with a message of its own, hence two
// messages after the two failing calls.
TEST_P(BultosDbTest, TotalizaBultosRefusesAZeroTotal)
{
    Decimal bultos, peso;
    EXPECT_TRUE(
        BultosDb::TotalizaBultos({linea("2", "1", "1,5"), linea("3", "2", "2")}, bultos, peso));
    EXPECT_EQ(bultos, Decimal(5));
    EXPECT_EQ(peso, *Decimal::parseDot(QStringLiteral("3.5")));
    EXPECT_TRUE(m_dialogs->messages().isEmpty());
    EXPECT_FALSE(BultosDb::TotalizaBultos({linea("2", "1", "0")}, bultos, peso));
    EXPECT_FALSE(BultosDb::TotalizaBultos({linea("0", "1", "3")}, bultos, peso));
    ASSERT_EQ(m_dialogs->messages().size(), 2);
    EXPECT_TRUE(m_dialogs->messages()[0].text.startsWith(QStringLiteral("5010")));
}

// The fixture's office has 2 and 3 in CBURTRN2 and CBURTRN3, which makes both answers true; NULL
// and 4 make both false.
TEST_P(BultosDbTest, OfficeTransportModes)
{
    EXPECT_TRUE(BultosDb::AduanaOperaMaritimo());
    EXPECT_TRUE(BultosDb::AduanaOperaAereo());
    db().Execute(QStringLiteral("UPDATE BUR SET CBURTRN2 = NULL, CBURTRN3 = 4"));
    EXPECT_FALSE(BultosDb::AduanaOperaMaritimo());
    EXPECT_FALSE(BultosDb::AduanaOperaAereo());
    Constantes::gAduana = QStringLiteral("999");
    // CBURTRN2 is set back to 2 so that its earlier NULL cannot be what makes the last answer
    // false. SetUp gives gAduana its value again for the next test.
    db().Execute(QStringLiteral("UPDATE BUR SET CBURTRN2 = 2"));
    EXPECT_FALSE(BultosDb::AduanaOperaMaritimo()) << "an office without a valid row";
}

// "BUENOS" begins two port names, but AROLD ended in 2020, before the operation date of the
// fixture. As wildcards, "%" would return ports and "_AHIA" would match BAHIA BLANCA, so the empty
// results show that both are searched as plain characters. The quoted text must likewise be a
// value and not part of the statement.
TEST_P(BultosDbTest, PortsBeginWithTheTypedTextTakenLiterally)
{
    const auto codigos = [](const QVector<QStringList> &filas) {
        QStringList c;
        // Cell 1 of each row is the port code.
        for (const QStringList &f : filas)
            c << f.value(1);
        c.sort();
        return c;
    };
    EXPECT_EQ(codigos(BultosDb::Puertos(QStringLiteral("BUENOS"))),
              QStringList{QStringLiteral("ARBUE")})
        << "a port no longer valid is left out";
    EXPECT_EQ(codigos(BultosDb::Puertos(QStringLiteral("100%"))),
              QStringList{QStringLiteral("ARPCT")});
    EXPECT_TRUE(BultosDb::Puertos(QStringLiteral("%")).isEmpty());
    EXPECT_TRUE(BultosDb::Puertos(QStringLiteral("_AHIA")).isEmpty());
    EXPECT_TRUE(BultosDb::Puertos(QStringLiteral("' OR '1'='1")).isEmpty());
    EXPECT_EQ(BultosDb::Aerolineas().size(), 2);
}

// The expected errors depend on the NEB classes of the fixture: CJ has 0, PL 3, 99 has 1 and 32
// has 9. PL therefore passes with mode 3 and gives 5017 with mode 1, and 9 is no EMBTRN code. CJ
// passes with any mode on import but gives 5029 on export.
TEST_P(BultosDbTest, NatureAndTypeChecks)
{
    const struct
    {
        const char *caso;
        const char *naturaleza;
        const char *via;
        const char *impexp;
        qint32 error;
    } naturalezas[] = {
        {"class with EMBTRN option 0 passes any mode", "CJ", "3", "I", 0},
        {"class equal to the mode", "PL", "3", "I", 0},
        {"class differs from the mode", "PL", "1", "I", 5017},
        {"class unknown to EMBTRN must equal the mode", "32", "1", "I", 5017},
        {"unknown nature", "ZZ", "1", "I", 5016},
        {"export takes only 99 and 32", "CJ", "1", "E", 5029},
        {"export takes 99", "99", "1", "E", 0},
    };
    for (const auto &c : naturalezas) {
        qint32 error = 0;
        const bool ok = BultosDb::ValidaNatEmbalaje(QString::fromLatin1(c.naturaleza),
                                                    QString::fromLatin1(c.via),
                                                    QString::fromLatin1(c.impexp), error);
        // The return value and the error must agree: true goes with 0 and false with the exact
        // code, so a refusal without its number fails too.
        EXPECT_EQ(ok, c.error == 0) << c.caso;
        EXPECT_EQ(error, c.error) << c.caso;
    }
    // The rows also fix the order of the checks: an unknown type gives 5018 before the container
    // test, and a container gives 5019 even for nature 99 on import, which passes with type "G".
    const struct
    {
        const char *caso;
        const char *naturaleza;
        const char *tipo;
        const char *impexp;
        qint32 error;
    } tipos[] = {
        {"unknown type, even as the container code", "CJ", "Z", "I", 5018},
        {"container refused first", "99", "C", "I", 5019},
        {"99 on export needs option 2", "99", "G", "E", 5025},
        {"99 with option 2 on export", "99", "N", "E", 0},
        {"99 on import", "99", "G", "I", 0},
        {"32 needs the bulk code", "32", "N", "I", 9069},
        {"32 in bulk", "32", "G", "E", 0},
        {"any other nature", "CJ", "R", "E", 0},
    };
    for (const auto &c : tipos) {
        qint32 error = 0;
        // The third argument is the container code, normally "C". For type "Z" it is "Z" as well,
        // so that row would give 5019 if the container were tested first. The string_view makes
        // the comparison one of text; two char pointers would compare addresses.
        const bool ok = BultosDb::ValidaTipoEmbalaje(
            QString::fromLatin1(c.naturaleza), QString::fromLatin1(c.tipo),
            c.tipo == std::string_view("Z") ? QStringLiteral("Z") : QStringLiteral("C"),
            QString::fromLatin1(c.impexp), error);
        EXPECT_EQ(ok, c.error == 0) << c.caso;
        EXPECT_EQ(error, c.error) << c.caso;
    }
}

// TEST_P only defines the cases; googletest needs this instantiation of the suite to run them.
ZEL_DB_TEST_SUITE(BultosDbTest);
