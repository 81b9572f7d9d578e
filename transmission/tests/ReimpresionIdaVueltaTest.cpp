// A declaration with every table of the retrieval filled, sent and officialized against
// velna-sim, its local copy deleted and brought down again: the rows come back as they were.
#include "OficTest.h"

#include "FilasTexto.h"

#include "CatalogoIdentificadores.h"
#include "Globals.h"
#include "Recordset.h"
#include "Reimpresion.h"
#include "ReimpresionBloques.h"
#include "Vorn.h"
#include "ZelOfic.h"

#include <QDate>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Given both to the Vorn session and to Inicio::gCuit, so that the two agree.
const QString CuitDeclarante = QStringLiteral("20314567898");

// Adds to OficTest a row in every table that the comparison covers, and a Vorn session that
// Reimpresion uses as its component. The tests follow one path: todas keeps the local rows as
// texts, oficializa sends and registers the declaration, the local copy is deleted,
// TraeDeclaracion brings it down, and a second todas is compared with the first.
class ReimpresionIdaVuelta : public OficTest
{
protected:
    void SetUp() override
    {
        OficTest::SetUp();
        // A skip or a fatal failure in the base SetUp does not stop this function, and the inserts
        // below would go on without a prepared database.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Goes into CSBTCODEAN of the second sub-item, whose other texts are empty, so the trip
        // carries both a null and empty texts in one row.
        const Value n = Value::null();
        // The declaration being cancelled. DCN, DBK and TDB must hold this same text, because the
        // queries of ZelOficDb join them on it. The item and sub-item join as numbers: "0002" and
        // "0000" in DCN become 2 and 0, which is what the DBK and TDB rows below hold.
        const QString apu = QStringLiteral("23001IC04000009@");
        // The header and the item are inserted directly, as declaracion() and item() fill fewer
        // columns than this trip needs.
        inserta("DDT", {{"IDDT", D},
                        {"IDDTEXT", "24001IC04000101S"},
                        {"CDDTBUR", "001"},
                        {"NDDTSEQ", "000101"},
                        {"DDDTOFICIA", QDate(2024, 3, 18)}});
        // ISRG repeats D, the key under which the SRG row below is stored.
        inserta("ART", {{"IDDT", D},
                        {"NART", "0001"},
                        {"NARTEXT", "0001"},
                        {"IESPNCE", "1234.56.78.9001A"},
                        {"MARTFOB", dec("12.5")},
                        {"ISRG", D}});
        // Mark PAC1 calls for origin certification.
        inserta("PTR", {{"CTPT", "MRCMER"}, {"CPTRNAT", "1"}, {"LPTRNAT", "PAC1"}});
        // Each table holds D in the column its query binds, which is ILIQ, ISRG, IBNF, ICPL, IDVD,
        // IDBK, IDCN or ITDBIDDTE where it is not IDDT. BNF, MRK, RGD, LMSG, CPL, DVD and DBK have
        // a row for "0000", which travels in the messages of the declaration, and one for "0001",
        // which travels in the item's, so both routes are tried. The DBK row of "0000" matches no
        // DCN row and depends on the LEFT JOIN to be sent at all.
        const std::vector<std::pair<const char *, Fila>> filas = {
            {"LIQ", {{"ILIQ", D}, {"CLIQEXE", "24"}, {"CLIQBUR", "001"}, {"MLIQ", dec("100")}}},
            {"LIT",
             {{"ILIQ", D},
              {"CLITTAX", "010"},
              {"CLITTYP", "PAG"},
              {"MLIT", dec("100")},
              {"MLITBOC", dec("1.5")},
              {"MLITSAL", dec("2")},
              {"CLITMOT", "M1"},
              {"DLITVEN", QDate(2024, 4, 2)}}},
            {"LPP",
             {{"IDDT", D},
              {"CLPPEXE", "2024"},
              {"CLPPTIPCTA", "CTA"},
              {"CLPPMDPAGO", "EF"},
              {"CLPPBOL", "B1"},
              {"MLPPIMPPAG", dec("50.5")},
              {"MLPPIMPCON", dec("60")}}},
            {"LGP",
             {{"IDDT", D}, {"CLGPGAR", "G1"}, {"CLGPMOT", "MOT"}, {"MLGPIMPGAR", dec("10")}}},
            {"LCF",
             {{"IDDT", D},
              {"ILCF", "L1"},
              {"CLCFDGI", "DGI"},
              {"CLCFTAX", "010"},
              {"MLCFIMPPAG", dec("1")},
              {"MLCFIMPCON", dec("2")}}},
            {"APT",
             {{"ILIQ", D},
              {"CAPTCOM", "C1"},
              {"NAPTCOM", "7"},
              {"CAPTTAX", "010"},
              {"CAPTTIP", "PAG"},
              {"CAPTMOT", "M"},
              {"CAPTFDO", "F"},
              {"CAPTSFD", "SF"},
              {"IAPTPAG", "P1"},
              {"CAPTMON", "DOL"},
              {"MAPTPAG", dec("1234.5")},
              {"CAPTDEB", "D"},
              {"DAPTDEB", QDate(2024, 4, 2)},
              {"BAPTMIG", "N"}}},
            {"APL",
             {{"ILIQ", D},
              {"CAPLCOM", "C1"},
              {"NAPLCOM", "7"},
              {"DAPLCRE", QDate(2024, 3, 18)},
              {"CAPLMOT", "M"},
              {"CAPLOPE", "O"},
              {"BAPLTRA", "S"},
              {"DAPLTRA", QDate(2024, 3, 19)},
              {"CAPLDEBPEN", "N"},
              {"BAPLMIG", "N"}}},
            {"SBT",
             {{"IDDT", D},
              {"NART", "0001"},
              {"ISBT", "0000"},
              {"MSBTFOB", dec("12.5")},
              {"QSBTUNTDCL", dec("4")},
              {"MSBTUNITAR", dec("0.5")},
              {"QSBTDE", dec("1")},
              {"LSBTMARCA", "M"},
              {"CSBTSVL", "AA(1)"},
              {"IEXT", "E1"},
              {"QSBTUNTDSP", dec("2")},
              {"ISBTREF", "0000"},
              {"MSBTFOBDOL", dec("12.5")},
              {"QSBTUNTEST", dec("3")},
              {"QSBTVALST", dec("1.25")},
              {"CSBTCODEAN", "779"}}},
            {"SBT",
             {{"IDDT", D},
              {"NART", "0001"},
              {"ISBT", "0001"},
              {"MSBTFOB", dec("6")},
              {"QSBTUNTDCL", dec("2")},
              {"MSBTUNITAR", dec("3")},
              {"QSBTDE", dec("0")},
              {"LSBTMARCA", ""},
              {"CSBTSVL", ""},
              {"IEXT", ""},
              {"QSBTUNTDSP", dec("1")},
              {"ISBTREF", "0001"},
              {"MSBTFOBDOL", dec("6")},
              {"QSBTUNTEST", dec("1")},
              {"QSBTVALST", dec("0")},
              {"CSBTCODEAN", n}}},
            {"SRG", {{"ISRG", D}, {"NART", "0001"}, {"CSRG", "ADV1"}}},
            {"LQA",
             {{"ILIQ", D},
              {"NART", "0001"},
              {"CLQATAX", "010"},
              {"CLQATYP", "PAG"},
              {"CLQAMOTGAR", "NULO"},
              {"QLQACOEFIC", dec("21")},
              {"MLQA", dec("10")},
              {"MLQABOC", dec("0.5")},
              {"MLQABAS", dec("100")}}},
            {"LQA",
             {{"ILIQ", D},
              {"NART", "0001"},
              {"CLQATAX", "011"},
              {"CLQATYP", "GAR"},
              {"CLQAMOTGAR", "MG1"},
              {"QLQACOEFIC", dec("5")},
              {"MLQA", dec("5")},
              {"MLQABOC", dec("0")},
              {"MLQABAS", dec("100")}}},
            {"BNF",
             {{"IBNF", D},
              {"NART", "0000"},
              {"CBNFTAX", "010"},
              {"MBNF", dec("5")},
              {"MBNFBAS", dec("50")},
              {"MBNFCOEFIC", dec("10")}}},
            {"BNF",
             {{"IBNF", D},
              {"NART", "0001"},
              {"CBNFTAX", "011"},
              {"MBNF", dec("1")},
              {"MBNFBAS", dec("2")},
              {"MBNFCOEFIC", dec("3")}}},
            {"MRK",
             {{"IDDT", D},
              {"NART", "0000"},
              {"KRGLID", "R0"},
              {"MARCA", "MK0"},
              {"VALOR", dec("1")}}},
            {"MRK",
             {{"IDDT", D},
              {"NART", "0001"},
              {"KRGLID", "R1"},
              {"MARCA", "PAC1"},
              {"VALOR", dec("2.5")}}},
            {"RGD",
             {{"IDDT", D}, {"NART", "0000"}, {"KRGLID", "R0"}, {"AZAR", "S"}, {"CORRIDA", "12"}}},
            {"RGD",
             {{"IDDT", D}, {"NART", "0001"}, {"KRGLID", "R1"}, {"AZAR", "*"}, {"CORRIDA", ""}}},
            {"LMSG", {{"IDDT", D}, {"NART", "0000"}, {"CLMSGTPL", "M0"}, {"CLMSGRID", "R0"}}},
            {"LMSG", {{"IDDT", D}, {"NART", "0001"}, {"CLMSGTPL", "M1"}, {"CLMSGRID", "R1"}}},
            {"CPL",
             {{"ICPL", D},
              {"NART", "0000"},
              {"CCPL", "DATO1"},
              {"ICPLDIF", "D"},
              {"MCPL", "12,5"}}},
            {"CPL",
             {{"ICPL", D}, {"NART", "0001"}, {"CCPL", "SUF"}, {"ICPLDIF", "S"}, {"MCPL", "AB"}}},
            {"DVD",
             {{"IDVD", D},
              {"NART", "0000"},
              {"CDVDDOC", "FACT"},
              {"LDVDREFDOC", "A-1"},
              {"CDVDPRSDOC", "S"}}},
            {"DVD",
             {{"IDVD", D},
              {"NART", "0001"},
              {"CDVDDOC", "CERT"},
              {"LDVDREFDOC", "C-9"},
              {"CDVDPRSDOC", "N"}}},
            {"CIB",
             {{"IDDT", D}, {"CCIBEXENTO", "N"}, {"CCIBINSCON", "S"}, {"CCIBNUMINS", "901-123"}}},
            {"DIB",
             {{"IDDT", D}, {"CDIBJURIS", "901"}, {"QDIBCOEFIC", dec("0.25")}, {"CDIBVEN", "V"}}},
            // The central system takes a distribution whose coefficients add up to 1.
            {"DIB",
             {{"IDDT", D}, {"CDIBJURIS", "902"}, {"QDIBCOEFIC", dec("0.75")}, {"CDIBVEN", "V"}}},
            {"DCN",
             {{"IDCN", D},
              {"NDCNART", "0001"},
              {"IDCNAPU", apu},
              {"NDCNARTAPU", "0002"},
              {"NDCNSBTAPU", "0000"},
              {"IDCNESPNCE", "1234.56.78.9001"},
              {"QDCNAPU", dec("2.5")},
              {"CDCNETA", "A"},
              {"DDCNETA", QDate(2024, 3, 1)},
              {"CDCNNCM", "8471"},
              {"CDCNEXPAPU", "EXP-1"},
              {"NDCNORDEN", "3"},
              {"CDCNRESOL", "R1"},
              {"IDCNCTC", "CTC"},
              {"NDCNVER", "2"}}},
            {"DBK",
             {{"IDBK", D},
              {"NDBKARTE", "0000"},
              {"IDBKAPU", "0"},
              {"NDBKARTI", 0},
              {"NDBKSBTI", 0},
              {"CDBKTAX", "010"},
              {"CDBKNCM", "0"},
              {"MDBKTAX", dec("7.25")},
              {"DDBKREG", QDate(2024, 3, 18)}}},
            {"DBK",
             {{"IDBK", D},
              {"NDBKARTE", "0001"},
              {"IDBKAPU", apu},
              {"NDBKARTI", 2},
              {"NDBKSBTI", 0},
              {"CDBKTAX", "010"},
              {"CDBKNCM", "8471"},
              {"MDBKTAX", dec("3")},
              {"DDBKREG", QDate(2024, 3, 19)}}},
            {"TDB",
             {{"ITDB", "T1"},
              {"ITDBEXTE", "24001IC04000101S"},
              {"ITDBIDDTE", D},
              {"NTDBARTE", "0001"},
              {"ITDBEXTI", apu},
              {"ITDBIDDTI", apu},
              {"NTDBARTI", 2},
              {"NTDBSBTI", 0},
              {"CTDBNCM", "8471"},
              {"QTDB", dec("1.5")},
              {"CTDBPOST", "P"},
              {"MTDBDER", dec("10.25")},
              {"MTDBEST", dec("1")},
              {"CTDBETA", "A"},
              {"CTDBUMME", "KG"},
              {"QTDBDCLE", dec("2")},
              {"CTDBPOSE", "8471.30"}}},
            {"AFI",
             {{"IDDT", D},
              {"NART", "0001"},
              {"CAFIPARA", "8471.30"},
              {"IAFIDOC", "F-1"},
              {"CAFICVEN", "30701234568"},
              {"QAFICANC", dec("10")}}},
            {"CID",
             {{"IDDT", D},
              {"NART", "0001"},
              {"IETI", "ETI1"},
              {"NETIVER", 2},
              {"NIIMORDEN", 1},
              {"NCIDSRES", dec("12.5")}}},
            {"ICT",
             {{"IDDT", D},
              {"NART", "0001"},
              {"ISBT", "0000"},
              {"CCTG", "COLOR"},
              {"CICT", "Rojo"}}},
            {"RTL",
             {{"IDDT", D},
              {"NART", "0001"},
              {"ISBT", "0001"},
              {"CRTLROT", "MARCA"},
              {"CRTLVALOR", "ACME"}}},
            {"DSN",
             {{"IDDT", D},
              {"NART", "0001"},
              {"ISBT", "0000"},
              {"NDSNBLQ", 1},
              {"CDSNDSC", "primer bloque"}}},
            {"DSN",
             {{"IDDT", D},
              {"NART", "0001"},
              {"ISBT", "0000"},
              {"NDSNBLQ", 2},
              {"CDSNDSC", "segundo"}}},
            {"MMC", {{"IDDT", D}, {"NART", "0001"}, {"MARCA", "PAC1"}, {"VALOR", dec("2.5")}}},
            {"CCM",
             {{"IDDT", D},
              {"NART", "0001"},
              {"CCCM", "DOC1"},
              {"MCCM", "0012345"},
              {"CCCMNART", "0001"}}},
            {"DCM",
             {{"IDDT", D},
              {"NART", "0001"},
              {"CIDCM", "ID1"},
              {"CDCMNART", "0001"},
              {"CDCMPAYPAC", "ARG"},
              {"CDCMUNTEST", "KG"},
              {"QDCMUNTEST", dec("3")}}},
        };
        // A list of pairs and not a map, because SBT, LQA, DSN and others appear more than once.
        for (const auto &[tabla, fila] : filas)
            inserta(tabla, fila);

        // Built here and not with the fixture, since it needs the database that the base SetUp
        // prepares. Each test gets its own, with its settings in a temporary path.
        vorn.emplace(tempPath(QStringLiteral("orlek.ini")));
        vorn->setConexion(db());
        // The same host key under which OficTest routed the services to the simulated server.
        vorn->setClaveHost(Constantes::gMainHost);
        // The office is the "001" that the DDT and LIQ rows carry.
        QString cuit = CuitDeclarante, usuario = QStringLiteral("USR1"),
                version = QStringLiteral("40.0"), aduana = QStringLiteral("001");
        vorn->Ingresa(cuit, usuario, version, QStringLiteral("DESP"), aduana);
        Inicio::gCuit = CuitDeclarante;
        // Copied after Ingresa, so the global follows the variable as the call left it.
        Constantes::gAduana = aduana;
        // Reimpresion receives a pointer to the object inside the optional, so it holds good only
        // until vorn is reset.
        Reimpresion::setComponente(&*vorn);
    }

    void TearDown() override
    {
        // The order matters: first the pointer is withdrawn, then the Vorn it points to is
        // destroyed, and only then does the base take down what the session was using. GoogleTest
        // also runs TearDown after a skipped SetUp, and then resetting the empty optional does
        // nothing.
        Reimpresion::setComponente(nullptr);
        vorn.reset();
        OficTest::TearDown();
    }

    // Sends every message of the declaration and registers it; the official number.
    QString oficializa()
    {
        // The checks here are EXPECT and not ASSERT because GoogleTest's ASSERT macros need a
        // function that returns void. A message that fails therefore does not stop the ones after
        // it, and the caller has to check the number returned.
        QString err;
        // The first true is the post-shipment flag. Without it EnviaDeclaracion stops after DDT,
        // TRC, DVD and CPL; with it the message also carries APL, APT, LIT, LPP, LGP and LCF, and
        // the "0000" rows of BNF, DBK, MRK, RGD and LMSG. The second true is the settlement
        // argument handed on to AgregaLIQ.
        EXPECT_TRUE(
            ZelOfic::EnviaOficializacion(D, "0000", ZelOfic::OficDeclaracion, err, true, true));
        // Carries CIB and DIB, which the declaration message does not include.
        EXPECT_TRUE(ZelOfic::EnviaOficializacion(D, "0000", ZelOfic::OficIngBrutos, err));
        // Two messages to the same service: EnviaItem sends the item's own tables first and, if
        // that succeeds, its DCN rows. The ART row must exist, or the first one ends without
        // sending.
        EXPECT_TRUE(ZelOfic::EnviaOficializacion(D, "0001", ZelOfic::OficItem, err));
        // For this type and the next the dispatcher does not fill err, so the returned value is
        // the only sign of a failure.
        EXPECT_TRUE(ZelOfic::EnviaOficializacion(D, "0000", ZelOfic::OficBultos, err));
        EXPECT_TRUE(ZelOfic::EnviaOficializacion(D, "0000", ZelOfic::OficPresupGral, err));
        // MMC, CCM and DCM are in none of the messages above and are left to this call.
        EXPECT_TRUE(ZelOfic::EnviaCertPacOri());
        // Catches a problem told to the user in a dialog while the calls still returned true.
        EXPECT_TRUE(m_dialogs->messages().isEmpty());
        // The identifier goes in through a copy, so D itself stays as the key for the later
        // queries.
        QString id = D, canal, ramo, morado, fecha;
        return vorn->Oficializa(id, 1, canal, ramo, morado, fecha);
    }

    // The rows of a table in the columns its reader writes.
    QStringList filas(const QString &tabla)
    {
        // The column list comes from the layout that the retrieval itself uses, so a column added
        // there enters the comparison with no change here. A column that the layout lacks is not
        // compared, even if SetUp fills it.
        QStringList columnas;
        for (const Reimpresion::Celda &c : Reimpresion::disposicion(tabla).celdas) {
            // Put in capitals so that the exception below is found however the layout writes the
            // name.
            const QString columna = QString::fromUtf16(c.columna).toUpper();
            // Nothing sends the guarantee code of an application line.
            if (columna != u"CAPTGTIA")
                columnas << columna;
        }
        // Names of tables and columns cannot be bound values, so they are joined into the text;
        // they come from the layout and from the constant lists of this test.
        return FilasLeidas(db(),
                           QStringLiteral("SELECT %1 FROM %2").arg(columnas.join(u", "), tabla));
    }

    std::map<QString, QStringList> todas(const QStringList &tablas)
    {
        // Keyed by table, so the picture taken before and the one taken after can be matched by
        // name whatever the order of the list.
        std::map<QString, QStringList> out;
        for (const QString &t : tablas)
            out[t] = filas(t);
        return out;
    }

    std::optional<Vorn> vorn;
};
ZEL_DB_TEST_SUITE(ReimpresionIdaVuelta);

// The tables the central system keeps from what the program sends.
const QStringList Enviadas = {"LIT", "LPP", "LGP",  "LCF", "APT", "APL", "SBT", "SRG", "LQA", "BNF",
                              "MRK", "RGD", "LMSG", "CPL", "DVD", "CIB", "DIB", "DCN", "DBK", "TDB",
                              "AFI", "CID", "ICT",  "RTL", "DSN", "MMC", "CCM", "DCM"};
// What the reprint's header leaves out.
const QStringList FueraDeLaReimpresion = {"LCF", "APT", "APL", "TDB"};

// Asks for the declaration with "0", and every table in Enviadas has to return. DDT, ART and LIQ
// have rows too but are not in that list, so their contents are not compared.
TEST_P(ReimpresionIdaVuelta, EveryTableComesBackAsItWasSent)
{
    const auto antes = todas(Enviadas);
    // Two empty tables would compare as equal, so a table that SetUp forgot to fill would pass
    // without having been tried.
    for (const auto &[tabla, filas] : antes)
        ASSERT_FALSE(filas.isEmpty()) << tabla.toStdString() << " has no rows to send";
    const QString numero = oficializa();
    // Stops before the local copy is deleted if the registration gave no proper number. The length
    // is that of an identifier such as "24001IC04000101S": 2 + 3 + 4 + 6 + 1 characters.
    ASSERT_EQ(numero.size(), 16);
    ASSERT_TRUE(Catalogo::BorraDetallado(QString(), D));
    // Rows left behind by the deletion would later pass for rows brought down, so the tables must
    // be seen empty first.
    for (const auto &[tabla, filas] : todas(Enviadas))
        ASSERT_TRUE(filas.isEmpty()) << tabla.toStdString() << " kept rows of the local copy";

    QString canal, ramo, fecha, estado;
    // If this fails, the text of the last dialog is added to the report, or an empty text when no
    // dialog was shown.
    ASSERT_TRUE(
        Reimpresion::TraeDeclaracion(numero, QStringLiteral("0"), canal, ramo, fecha, estado))
        << (m_dialogs->messages().isEmpty() ? QString() : m_dialogs->messages().last().text)
               .toStdString();
    const auto despues = todas(Enviadas);
    // The rows of a table are joined into one text with a line per row, so a failure shows which
    // rows differ and not just that the lists do. The maps are const, hence at() and not the index
    // operator.
    for (const QString &t : Enviadas)
        EXPECT_EQ(despues.at(t).join(u'\n').toStdString(), antes.at(t).join(u'\n').toStdString())
            << t.toStdString();
}

// The same trip, asked for with "1". LCF is left out as well as APL, APT and TDB, though the name
// of the test speaks only of applications and drawback detail.
TEST_P(ReimpresionIdaVuelta, TheReprintLeavesOutTheApplicationsAndTheDrawbackDetail)
{
    // Taken before anything is sent or deleted, as the tables that do come back are measured
    // against it.
    const auto antes = todas(Enviadas);
    const QString numero = oficializa();
    // Needed for the check of the omitted tables: with the local copy still there, their rows
    // would be found and the test would fail for the wrong reason.
    ASSERT_TRUE(Catalogo::BorraDetallado(QString(), D));

    QString canal, ramo, fecha, estado;
    ASSERT_TRUE(
        Reimpresion::TraeDeclaracion(numero, QStringLiteral("1"), canal, ramo, fecha, estado));
    const auto despues = todas(Enviadas);
    for (const QString &t : Enviadas) {
        // Checks both directions: an omitted table that comes back fails, and so does any other
        // that is missing or changed. DBK is among those that must return although TDB must not.
        if (FueraDeLaReimpresion.contains(t))
            EXPECT_TRUE(despues.at(t).isEmpty()) << t.toStdString();
        else
            EXPECT_EQ(despues.at(t).join(u'\n').toStdString(),
                      antes.at(t).join(u'\n').toStdString())
                << t.toStdString();
    }
}

} // namespace
