/*
 * Checks how the header block of sheet 1, fields 5 to 37, is built from a stored declaration. The
 * fixture stores one complete declaration; each case then alters a few rows inside a transaction,
 * reloads the header, compares the fields at one position and rolls back. Most tests drive
 * CaratulaCabecera with a callback that collects the fields and a text measure based on character
 * counts, which makes the expected cuts exact. The last test goes through CImpCaratula instead and
 * reads the stored rows from the IMP table.
 */
#include "CImpCaratulaCabecera.h"
#include "CaratulaFixture.h"

#include "CImpCaratula.h"
#include "FilasTexto.h"

#include "Globals.h"
#include "Registry.h"
#include "ZelError.h"

namespace {

// SetUp stores the declaration that every test starts from, carga builds the header into m_campos,
// and enCaso wraps a reload in a transaction. Tests that change rows without a transaction would
// leave them changed for the rest of the test.
class CaratulaCabeceraTest : public CaratulaFixture
{
protected:
    void SetUp() override
    {
        CaratulaFixture::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be tested here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        guardaDeclaracion();
    }

    void carga()
    {
        // The callback appends to this list, so a second load in the same test would otherwise add
        // its fields to those of the first.
        m_campos.clear();
        // Read anew on each load, so that it sees the changes the current case has made to the
        // declaration row.
        Recordset rs = ddt();
        CaratulaCabecera(db(), agrega(), ajustaPorCaracteres()).CargarCabecera(rs);
    }

    // Tells two outcomes apart: an empty list means the field was not appended, and a list with
    // one empty string means it was appended blank.
    QStringList valores(int posicion) const
    {
        QStringList r;
        for (const CampoImpreso &c : en(posicion))
            r.append(c.valor);
        return r;
    }

    // Runs a case inside a transaction that is rolled back after it.
    template <typename Body> void enCaso(const QStringList &cambios, Body &&body)
    {
        db().BeginTrans();
        for (const QString &sql : cambios)
            ejecuta(sql);
        // Loaded after the changes and before the rollback. The body checks what is left in
        // m_campos and does not need to load again.
        carga();
        body();
        // Puts the declaration back as SetUp stored it, so the cases of a table do not depend on
        // their order.
        db().RollBackTrans();
    }
};
ZEL_DB_TEST_SUITE(CaratulaCabeceraTest);

TEST_P(CaratulaCabeceraTest, TheStoredDeclarationGivesTheWholeBlockInOrder)
{
    carga();
    // Compared by position, name and value, and in order. Positions 33 and 34 share one name, so
    // only the position tells the insurance amount from its currency.
    const QList<CampoImpreso> esperado = {
        {5, "ImportadorExportador", "IMPORTADORA DEL SUR SA    (IVA INS: Responsable inscripto)"},
        {6, "CUITImpExp", "30-70123456-8"},
        {7, "DespachanteDeAduana", "Despachante Ejemplar, Juan"},
        {8, "CUITDespachante", "20-31456789-8"},
        {9, "AgenteDeTransporteAduanero", "TRANSPORTES ANDINOS SRL"},
        {10, "CUITAgenteDeTransporteAduanero", "30-71234509-4"},
        {11, "Vendedor", "EXPORT GMBH"},
        {12, "Via", "Marítimo"},
        {13, "DocumentoDeTransporte", "ARBUE BL1"},
        {14, "IdentificadorManifiesto", "24001MANI000002C[24001TLD0000004K]"},
        {15, "NombreDelTransporte", "DONA PAZ"},
        {16, "Bandera", "BRASIL"},
        {17, "PuertoDeEmbarque", "Pais dest.: BRASIL"},
        {18, "FechaDeArribo", "10 / 03 / 2024"},
        {19, "MarcasYNumeros", "SM 1/40"},
        {20, "Embalaje", "CAJAS"},
        {21, "TotalBultos", "1.250"},
        {22, "PesoBruto", "3.456,500"},
        {23, "Deposito", "Depósito Fiscal Puerto Norte"},
        {24, "VtoEmbarque", "30/04/2024"},
        {25, "Plazo", "90"},
        {26, "MotivoNAutorizacion", "M01 | AUT-77"},
        {27, "AduanaDestinoSalida", "CAMPANA"},
        {28, "CondVenta", "FOB"},
        {29, "FOBTotal", "15.230,75"},
        {30, "Divisa", "USD"},
        {31, "FleteTotal", "800,00"},
        {32, "DivisaFlete", "USD"},
        {33, "SeguroTotal", "120,50"},
        {34, "SeguroTotal", "USD"},
        {35, "Garantias", "G24001000017   Pagos: 2024-000123-CC-EF   "},
        {36, "InfoComplementaria",
         "Cotiz = 98,765432   DATO-COMPRADOR = Comprador Declarado    LICENCIA = LNA-4455   "},
        {37, "InfoComplementariaSig",
         "Peso Guía = 1.234,500    Nros. Facturas:   F-1  F-2  Certif. Inspec.:   CI-5  DG-9"},
    };
    EXPECT_EQ(m_campos, esperado);
}

TEST_P(CaratulaCabeceraTest, EachFieldFollowsItsSource)
{
    // Each case departs from the complete declaration at one point and looks at one position. The
    // short CUIT shows the padding: "1234567" is filled to eleven digits, 00001234567, and then
    // split 2-8-1 into "00-00123456-7".
    const struct
    {
        const char *caso;
        // Run in the order given, within one transaction. Some cases need two statements, such as
        // a Null exchange rate with the complementary data removed, to leave a single part of the
        // text to compare.
        QStringList cambios;
        int posicion;
        // Unknown sources do not all end alike: an unknown flag is appended blank, an unknown
        // destination country prints asterisks, and an unknown transport mode appends nothing.
        QStringList valores; // the fields appended there; none: not appended
    } casos[] = {
        {"IVA condition unknown",
         {"UPDATE DDT SET CDDTIVA = 'ZZ'"},
         5,
         {"IMPORTADORA DEL SUR SA    (IVA INS: )"}},
        {"transport mode unknown: no way", {"UPDATE DDT SET CDDTMDETRN = NULL"}, 12, {}},
        {"transport mode of blanks: no way",
         {"UPDATE PTR SET LPTRNAT = '   ' WHERE CTPT = 'MODTRN' AND CPTRNAT = '1'"},
         12,
         {}},
        {"short CUIT padded with zeros",
         {"UPDATE DDT SET NDDTIMMIOE = '1234567'"},
         6,
         {"00-00123456-7"}},
        {"no transport agent CUIT", {"UPDATE DDT SET CDDTTRANSP = NULL"}, 10, {""}},
        {"no extra header row: no transport agent", {"DELETE FROM TPR"}, 9, {}},
        {"no extra header row: manifest alone", {"DELETE FROM TPR"}, 14, {"24001MANI000002C"}},
        {"blank declaration number beside the manifest",
         {"UPDATE TPR SET CTPRTLD = '  '"},
         14,
         {"24001MANI000002C"}},
        {"declaration number without manifest",
         {"UPDATE DDT SET IDSO = NULL"},
         14,
         {"[24001TLD0000004K]"}},
        {"flag without code", {"UPDATE DDT SET CDDTPAYTRN = NULL"}, 16, {""}},
        {"flag not a country", {"UPDATE DDT SET CDDTPAYTRN = '999'"}, 16, {""}},
        {"destination country not a country",
         {"UPDATE DDT SET CDDTPAIDST = '999'"},
         17,
         {"Pais dest.: ******"}},
        {"destination country empty",
         {"UPDATE DDT SET CDDTPAIDST = ''"},
         17,
         {"Pais dest.: ******"}},
        {"no arrival date", {"UPDATE DDT SET DDDTARVTRN = NULL"}, 18, {""}},
        {"two package lines of one packaging",
         {"INSERT INTO BUL (IDDT, NBULLIG, CBULNATEMB) VALUES ('24001IC04000123@', 2, 'CJ')"},
         20,
         {"VARIOS"}},
        {"no package line", {"DELETE FROM BUL"}, 20, {""}},
        {"packaging not valid", {"UPDATE BUL SET CBULNATEMB = 'ZZ'"}, 20, {""}},
        {"packages in thousands", {"UPDATE DDT SET QDDTBULTOS = 1234567"}, 21, {"1.234.567"}},
        {"gross weight whole", {"UPDATE DDT SET QDDTPDSBRT = 12"}, 22, {"12,000"}},
        {"depot closed before the operation date", {"UPDATE DDT SET CDDTDEP = '0199'"}, 23, {""}},
        {"no depot", {"UPDATE DDT SET CDDTDEP = NULL"}, 23, {""}},
        {"term 0", {"UPDATE DDT SET QDDTREGSUS = 0"}, 25, {""}},
        {"authorization without motive", {"UPDATE DDT SET CDDTMOT = NULL"}, 26, {" | AUT-77"}},
        {"motive without authorization", {"UPDATE DDT SET NDDTNUMCVT = ''"}, 26, {"M01"}},
        {"office of destination empty", {"UPDATE DDT SET CDDTBURDST = ''"}, 27, {""}},
        {"office of destination unknown", {"UPDATE DDT SET CDDTBURDST = '999'"}, 27, {""}},
        {"no FOB", {"UPDATE DDT SET MDDTFOB = NULL"}, 29, {""}},
        {"FOB currency unknown", {"UPDATE DDT SET CDDTDEVFOB = 'XXX'"}, 30, {""}},
        {"insurance currency", {"UPDATE DDT SET CDDTDEVASS = 'EUR'"}, 34, {"EUR"}},
        {"no exchange rate row",
         {"DELETE FROM TPR"},
         36,
         {"Cotiz = xxxx   DATO-COMPRADOR = Comprador Declarado    LICENCIA = LNA-4455   "}},
        {"exchange rate Null",
         {"UPDATE TPR SET MTPRCOTIZ = NULL", "DELETE FROM CPL"},
         36,
         {"Cotiz = xxxx   "}},
        {"guide weight 0 and no documents",
         {"UPDATE TPR SET NLDSMSRBRT = 0", "DELETE FROM DVD"},
         37,
         {"Peso Guía = 0,000"}},
        {"guide weight Null, third kind only, no heading",
         {"UPDATE TPR SET NLDSMSRBRT = NULL", "DELETE FROM DVD WHERE CDVDDOC <> 'DGEN'"},
         37,
         {"Peso Guía = 0,000  DG-9"}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        enCaso(c.cambios, [&] { EXPECT_EQ(valores(c.posicion), c.valores); });
    }
}

TEST_P(CaratulaCabeceraTest, NothingWhenNeitherTransportModeNorIvaConditionIsKnown)
{
    // Both have to be missing for the block to be empty. With just one of them unknown, the cases
    // above still get their fields.
    enCaso({"UPDATE DDT SET CDDTMDETRN = NULL, CDDTIVA = NULL"},
           [&] { EXPECT_TRUE(m_campos.isEmpty()); });
}

TEST_P(CaratulaCabeceraTest, ANullReadPlainlyStopsTheBlockWhereItFails)
{
    // These columns have no fallback for Null, unlike those in the table above, so the load ends
    // with an error instead of a blank field.
    const struct
    {
        const char *caso;
        const char *cambio;
        const char *fuente; // the end of the error's source
        // Fields are handed over one by one as they are built, so those before the failing one
        // stay in the list: packaging is position 20, which leaves 19 as the last.
        int ultima;         // last position appended before the failure; 0 none
    } casos[] = {
        {"importer name", "UPDATE DDT SET LDDTNOMIOE = NULL", " - CImpCaratula.CargarCabecera", 0},
        {"packaging of the only package line", "UPDATE BUL SET CBULNATEMB = NULL",
         " - CImpCaratula.CargarEmbalaje - CImpCaratula.CargarCabecera", 19},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // The load is expected to throw, so this test keeps its own transaction and rolls back
        // after the catch. An exception inside enCaso would leave before its rollback.
        db().BeginTrans();
        ejecuta(QString::fromLatin1(c.cambio));
        m_campos.clear();
        try {
            carga();
            ADD_FAILURE() << "no error";
        } catch (const ZelError &e) {
            // 94 is the Visual Basic error number for an invalid use of Null.
            EXPECT_EQ(e.number(), 94);
            EXPECT_TRUE(e.source().endsWith(QLatin1String(c.fuente))) << e.source().toStdString();
            // The end of the source must not be followed by another step of the same class, which
            // would mean that a name was appended twice.
            EXPECT_FALSE(
                e.source().contains(QLatin1String(c.fuente) + QStringLiteral(" - CImpCaratula")));
        }
        // An empty list counts as position 0, because last() must not be called on it.
        EXPECT_EQ(m_campos.isEmpty() ? 0 : m_campos.last().posicion, c.ultima);
        db().RollBackTrans();
    }
}

// Guarantees take the line while it is at most 67 characters without its outer blanks; the
// fitted width 6590 twips holds 65 characters here.
TEST_P(CaratulaCabeceraTest, GuaranteesAndPaymentsShareTheLineWhileItHolds)
{
    // Codes of 20 characters make the sums easy: with its three blanks each takes 23, so three
    // take 69, or 66 without the outer blanks, which is still within 67.
    const QString g20a = QStringLiteral("GA000000000000000001");
    const QString g20b = QStringLiteral("GB000000000000000002");
    const QString g20c = QStringLiteral("GC000000000000000003");
    const QString g20d = QStringLiteral("GD000000000000000004");
    const QString g20e = QStringLiteral("GE000000000000000005");
    const QString tres = QStringLiteral("   ");
    const QString crlf = QStringLiteral("\r\n");
    // Four codes and three separators, 4 x 20 + 3 x 3 = 89 characters, past the limit. The cut
    // keeps the first 63 and adds the dots.
    const QString cuatro = g20a + tres + g20b + tres + g20c + tres + g20d;
    // One guarantee with the payment gives 23 + 24 = 47 characters and stays whole. Two give 46 +
    // 24 = 70, so the payment text is cut together with the guarantees before it.
    const struct
    {
        const char *caso;
        QStringList garantias;
        bool pagos;
        QString esperado;
    } casos[] = {
        {"neither", {}, false, QString()},
        {"payments only", {}, true, QStringLiteral("Pagos: 2024-000123-CC-EF   ")},
        {"guarantees only, trailing blanks kept", {g20a}, false, g20a + tres},
        // The text stays past the limit after its first line, so it is fitted once more.
        {"66 characters still take the next, whose row passes the limit and ends the list",
         {g20a, g20b, g20c, g20d, g20e},
         false,
         cuatro.left(63) + QStringLiteral("...") + crlf + crlf},
        {"a long guarantee list leaves the payments on the second line, without rows",
         {g20a, g20b, g20c, g20d},
         true,
         cuatro.left(63) + QStringLiteral("...") + crlf + QStringLiteral("Pagos:") + crlf},
        {"payments follow a short guarantee list on its line",
         {g20a},
         true,
         g20a + tres + QStringLiteral("Pagos: 2024-000123-CC-EF   ")},
        {"the payment limit counts the guarantees",
         {g20a, g20b},
         true,
         (g20a + tres + g20b + tres + QStringLiteral("Pagos: 2024-000123-CC-EF")).left(63) +
             QStringLiteral("...") + crlf},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // Removes the guarantee of the stored declaration, so that a case has only the ones it
        // lists.
        QStringList cambios = {QStringLiteral("DELETE FROM LGP")};
        for (const QString &g : c.garantias)
            cambios.append(QStringLiteral("INSERT INTO LGP (IDDT, CLGPGAR) VALUES "
                                          "('24001IC04000123@', '%1')")
                               .arg(g));
        // The payment of the stored declaration is kept unless the case asks for none, so no case
        // has to insert one.
        if (!c.pagos)
            cambios.append(QStringLiteral("DELETE FROM LPP"));
        enCaso(cambios, [&] { EXPECT_EQ(valores(35), QStringList{c.esperado}); });
    }
}

// Stored out of key order (PostgreSQL gives rows back as they were stored, and a rewritten
// row may move): the official print and a later reprint must list them alike.
TEST_P(CaratulaCabeceraTest, GuaranteesAndPaymentsPrintInKeyOrderWhateverTheOrderStored)
{
    const QString id = QStringLiteral("24001IC04000123@");
    // Guarantees go in as 10, 2 and 9, and number 2 is then rewritten; the payments go in as 9 and
    // then 1. Neither the order of insertion nor the position after the update matches the
    // expected order.
    const QStringList cambios = {
        QStringLiteral("DELETE FROM LGP"),
        QStringLiteral("DELETE FROM LPP"),
        QStringLiteral("INSERT INTO LGP (IDDT, CLGPGAR, CLGPMOT, MLGPIMPGAR) VALUES "
                       "('%1', '24001G000010', '02', 1)").arg(id),
        QStringLiteral("INSERT INTO LGP (IDDT, CLGPGAR, CLGPMOT, MLGPIMPGAR) VALUES "
                       "('%1', '24001G000002', '01', 1)").arg(id),
        QStringLiteral("INSERT INTO LGP (IDDT, CLGPGAR, CLGPMOT, MLGPIMPGAR) VALUES "
                       "('%1', '24001G000009', '03', 1)").arg(id),
        QStringLiteral("UPDATE LGP SET MLGPIMPGAR = 2 WHERE CLGPGAR = '24001G000002'"),
        QStringLiteral("INSERT INTO LPP (IDDT, CLPPEXE, CLPPBOL, CLPPTIPCTA, CLPPMDPAGO) "
                       "VALUES ('%1', '24', '9', 'PES', '01')").arg(id),
        QStringLiteral("INSERT INTO LPP (IDDT, CLPPEXE, CLPPBOL, CLPPTIPCTA, CLPPMDPAGO) "
                       "VALUES ('%1', '24', '1', 'PES', '01')").arg(id),
    };
    enCaso(cambios, [&] {
        // Three guarantees take 3 x 15 = 45 characters and "Pagos: 24-1-PES-01" another 18, 63 in
        // all, so the second payment is still read. It passes the limit, and the cut at 63 falls
        // right after the first payment.
        EXPECT_EQ(valores(35),
                  QStringList{QStringLiteral("24001G000002   24001G000009   24001G000010   "
                                             "Pagos: 24-1-PES-01...\r\n")})
            << "the second payment passes the limit: the line is fitted after the first";
    });
}

TEST_P(CaratulaCabeceraTest, ComplementaryDataAreFittedPastTheirThresholdToThePrinterWidth)
{
    // "Cotiz = 98,765432   " is 20 characters; a datum "X = v" of n characters adds n + 3.
    auto dato = [](int largo) {
        // The argument is the length of the whole datum. Its first four characters are "X = ", so
        // the value gets the rest: 74 gives 70 letters.
        return QStringLiteral("INSERT INTO CPL (ICPL, NART, CCPL, ICPLDIF, MCPL) VALUES "
                              "('24001IC04000123@', '0000', 'X', 'D', '%1')")
            .arg(QString(largo - 4, u'v'));
    };
    // 24 characters. With 70 letters and the three closing blanks the text has 97, and with 71 it
    // has 98, the first length that is fitted.
    const QString base = QStringLiteral("Cotiz = 98,765432   X = ");
    const struct
    {
        const char *caso;
        int largoDato;
        const char *impresora;
        QString esperado;
    } casos[] = {
        {"97 characters stay as built", 74, "P", base + QString(70, u'v') + QStringLiteral("   ")},
        {"98 are fitted to 8000 twips", 75, "P", (base + QString(71, u'v')).left(78) + "..."},
        {"lower-case l is not the laser", 75, "l", (base + QString(71, u'v')).left(78) + "..."},
        {"the laser prints 9000 twips", 75, "L", (base + QString(71, u'v')).left(88) + "..."},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // The width follows this setting, and the comparison is case-sensitive: "L" gives 9000
        // twips and keeps 88 characters before the dots, while "P" and "l" give 8000 and keep 78.
        Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("IMP"),
                              QString::fromLatin1(c.impresora));
        // The stored data are deleted first, so the text is the exchange rate and this one datum,
        // and its length is known.
        enCaso({QStringLiteral("DELETE FROM CPL"), dato(c.largoDato)},
               [&] { EXPECT_EQ(valores(36), QStringList{c.esperado}); });
    }
}

TEST_P(CaratulaCabeceraTest, ComplementaryDataStopOnceTheTextPasses200Characters)
{
    // Starts without the stored data, since the count has to begin at the 20 characters of the
    // exchange rate. The length is tested before each further datum: 170 after the third still
    // lets the fourth in.
    QStringList cambios = {QStringLiteral("DELETE FROM CPL")};
    // Each datum adds 50 characters: 20 + 4 * 50 = 220 after the fourth, the fifth not read.
    for (int i = 1; i <= 5; ++i)
        cambios.append(QStringLiteral("INSERT INTO CPL (ICPL, NART, CCPL, ICPLDIF, MCPL) VALUES "
                                      "('24001IC04000123@', '0000', 'C%1', 'D', '%2')")
                           .arg(i)
                           .arg(QString(42, QChar(u'a' + i))));
    Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("IMP"), QStringLiteral("L"));
    // The same measure that carga hands to the header, so the expected text is cut by the same
    // rule and the test is about which data were read.
    auto fit = ajustaPorCaracteres();
    enCaso(cambios, [&] {
        QString t = QStringLiteral("Cotiz = 98,765432   ");
        // Each datum has its own letter, so a wrong order or a skipped datum would change the
        // text. The loop ends at four because the fifth must not be read.
        for (int i = 1; i <= 4; ++i)
            t += QStringLiteral("C%1 = ").arg(i) + QString(42, QChar(u'a' + i)) +
                 QStringLiteral("   ");
        EXPECT_EQ(valores(36), QStringList{fit(t, 9000)});
    });
}

// A document kind without a valid type at the operation date leaves its code empty: its
// documents are not listed and the others keep their own headings.
TEST_P(CaratulaCabeceraTest, DocumentKindsWithoutAValidTypeAreLeftOut)
{
    // A type whose end date equals its start date is no longer valid at the operation date.
    // Without the inspection type, CI-5 goes together with its heading, while DG-9 stays because
    // its kind prints none.
    const struct
    {
        const char *caso;
        const char *cambio;
        const char *esperado;
    } casos[] = {
        {"no inspection certificate type", "UPDATE DOC SET DDOCFIN = DDOCINI WHERE CDOC = 'CINSP'",
         "Peso Guía = 1.234,500    Nros. Facturas:   F-1  F-2  DG-9"},
        {"only the invoice type", "UPDATE DOC SET DDOCFIN = DDOCINI WHERE CDOC <> 'FACT'",
         "Peso Guía = 1.234,500    Nros. Facturas:   F-1  F-2"},
        {"no type at all", "UPDATE DOC SET DDOCFIN = DDOCINI", "Peso Guía = 1.234,500"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        enCaso({QString::fromLatin1(c.cambio)}, [&] {
            // The field before it is still appended once: missing document types affect position
            // 37 alone.
            EXPECT_EQ(valores(36).size(), 1);
            EXPECT_EQ(valores(37), QStringList{QString::fromUtf8(c.esperado)});
        });
    }
}

TEST_P(CaratulaCabeceraTest, DocumentsStopOnceTheirTextPasses250Characters)
{
    // The stored documents would add to the length, so they are removed and six invoices of equal
    // size take their place.
    QStringList cambios = {QStringLiteral("DELETE FROM DVD")};
    // "    Nros. Facturas: " is 20 characters, each invoice 2 + 48: five invoices reach 270.
    for (int i = 1; i <= 6; ++i)
        cambios.append(QStringLiteral("INSERT INTO DVD (IDVD, NART, CDVDDOC, LDVDREFDOC) VALUES "
                                      "('24001IC04000123@', '0000', 'FACT', '%1')")
                           .arg(QString::number(i) + QString(47, u'f')));
    enCaso(cambios, [&] {
        // After four invoices the text has 20 + 4 x 50 = 220 characters, so a fifth is taken. That
        // makes 270, and the sixth is left out.
        QString docs = QStringLiteral("    Nros. Facturas: ");
        for (int i = 1; i <= 5; ++i)
            docs += QStringLiteral("  ") + QString::number(i) + QString(47, u'f');
        // The cut is made on the guide weight and the documents together, to a width of 11100
        // twips.
        EXPECT_EQ(valores(37), QStringList{ajustaPorCaracteres()(
                                   QStringLiteral("Peso Guía = 1.234,500") + docs, 11100)});
    });
}

// Through the sheet-1 frame as the print run drives it: the header, then the footer of a
// provisional print, stored as sheet 1 of the run with the program's own text measure.
TEST_P(CaratulaCabeceraTest, TheFrameStoresHeaderAndFooterAsSheetOne)
{
    // The totals that the footer prints: 1520.4 becomes "1.520,40" in c137 and 300 becomes
    // "300,00" in c138.
    ejecuta(QStringLiteral("INSERT INTO LIQ (ILIQ, MLIQ, MLIQGAR) VALUES (?, 1520.4, 300)"),
            {Iddt});
    CImpCaratula caratula;
    // The connection and the run are given before anything is loaded; the rows are stored under
    // this workstation and run.
    caratula.BaseDeDatos(db());
    caratula.Corrida({QStringLiteral("ZEL-A"), QStringLiteral("run-1")});
    Recordset rs = ddt();
    caratula.CargarCabecera(rs, 0);
    // Takes the same recordset as the header, so the declaration row has to be still current after
    // CargarCabecera.
    caratula.CargarPie(rs, 0, QString(), QString(), QStringLiteral("IMPRESIÓN PROVISORIA"),
                       QString(), QString());
    // Asserted because the comparison below reads the table: without stored rows it would only
    // show a long list of missing fields.
    ASSERT_TRUE(caratula.GuardarDatos());
    QStringList esperado{
        "c5|IMPORTADORA DEL SUR SA    (IVA INS: Responsable inscripto)",
        "c6|30-70123456-8",
        "c7|Despachante Ejemplar, Juan",
        "c8|20-31456789-8",
        "c9|TRANSPORTES ANDINOS SRL",
        "c10|30-71234509-4",
        "c11|EXPORT GMBH",
        "c12|Marítimo",
        "c13|ARBUE BL1",
        "c14|24001MANI000002C[24001TLD0000004K]",
        "c15|DONA PAZ",
        "c16|BRASIL",
        "c17|Pais dest.: BRASIL",
        "c18|10 / 03 / 2024",
        "c19|SM 1/40",
        "c20|CAJAS",
        "c21|1.250",
        "c22|3.456,500",
        "c23|Depósito Fiscal Puerto Norte",
        "c24|30/04/2024",
        "c25|90",
        "c26|M01 | AUT-77",
        "c27|CAMPANA",
        "c28|FOB",
        "c29|15.230,75",
        "c30|USD",
        "c31|800,00",
        "c32|USD",
        "c33|120,50",
        "c34|USD",
        "c35|G24001000017   Pagos: 2024-000123-CC-EF   ",
        "c36|Cotiz = 98,765432   DATO-COMPRADOR = Comprador Declarado    LICENCIA = "
        "LNA-4455   ",
        "c37|Peso Guía = 1.234,500    Nros. Facturas:   F-1  F-2  Certif. Inspec.:   "
        "CI-5  DG-9",
        "c144|IMPRESIÓN PROVISORIA",
        "c137|1.520,40",
        "c138|300,00",
        "c139|0,00",
    };
    // Listed above by position for the reader, then sorted as text to match the rows read back:
    // "c10" comes before "c5".
    esperado.sort();
    // The query selects by sheet and type and not by run, so it relies on this run being the only
    // one with rows for sheet 1 in the table.
    EXPECT_EQ(FilasTexto(db(), QStringLiteral("SELECT NRO_CAMPO, VALOR FROM IMP WHERE "
                                              "NRO_HOJA = 1 AND TIPO = 0")),
              esperado);
}

} // namespace
