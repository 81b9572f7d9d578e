// The total validation run's checks of an item's stored certificate lines (CID) and locally
// bought inputs (AFI), against velna-sim's certificates (sim/data/certificados*.txt).
#include "BatchFncCertificadosBatch.h"

#include "CCtc.h"
#include "FItemCamposFixture.h"
#include "LineasBatchLog.h"
#include "Recordset.h"
#include "SimFixture.h"

#include <QDate>
#include <QFile>

namespace {
namespace certificados_lote {

// The certificate whose lines and inputs the tests count on; the last test names another,
// CTC00000000077, to get a refusal.
const QString Ctc = QStringLiteral("CTC00000000001");

// Holds the state of one test: a simulator, the certificate object that compradoEnPlaza() fills,
// and the message of the latest run. The certificate object stays between runs of the same test,
// and the test of the loaded certificate relies on that.
class CertificadosBatchTest : public FItemCamposFixture
{
protected:
    void SetUp() override
    {
        FItemCamposFixture::SetUp();
        // A skip or fatal failure in the base returns from the base method alone, so it is asked
        // for here before the simulator and the messages are set up.
        if (IsSkipped() || HasFatalFailure())
            return;
        declaracionEnSim(m_sim);
        // A path of the test's own, because the run helpers below delete this file before they
        // start.
        Constantes::gArchivoBatchLog = tempPath(QStringLiteral("BATCHLOG.LOG"));
        // The numbers the tests below expect; they read them back as number plus text, as in "152
        // - Mensaje 152".
        mensajes({16, 152, 153, 154, 156, 2003, 2135, 9148});
    }

    void exec(const QString &sql, const QList<Value> &params = {}) { db().Execute(sql, params); }

    // Leaves out version, residue and validity, so the values lineasCid() shows later come from
    // the run. The item examined is 0001; another nart makes a line that must not count for it.
    void cid(const QString &ctc, int linea, const char *nart = "0001")
    {
        exec(QStringLiteral("INSERT INTO CID (IDDT, NART, IETI, NIIMORDEN) VALUES (?, ?, ?, ?)"),
             {Id, QString::fromLatin1(nart), ctc, linea});
    }

    // The quantity is written with a decimal point and must parse, as the result is dereferenced
    // at once. The row belongs to item 0001.
    void afi(const char *doc, const char *cuit, const char *posicion, const char *cantidad)
    {
        exec(QStringLiteral("INSERT INTO AFI (IDDT, NART, IAFIDOC, CAFICVEN, CAFIPARA, QAFICANC) "
                            "VALUES (?, '0001', ?, ?, ?, ?)"),
             {Id, QString::fromLatin1(doc), QString::fromLatin1(cuit),
              QString::fromLatin1(posicion), Value(*Decimal::parseDot(QString::fromLatin1(cantidad)))});
    }

    // The certificate the item's cancellation lines name.
    void certificadoDeLineas(const QString &ctc)
    {
        exec(QStringLiteral("INSERT INTO DCN (IDCN, NDCNART, IDCNAPU, NDCNARTAPU, NDCNSBTAPU, "
                            "QDCNAPU, IDCNCTC, NDCNVER) "
                            "VALUES (?, '0001', '24001IC04000101S', '0001', '0001', 1, ?, '3')"),
             {Id, ctc});
    }

    bool certificados()
    {
        // The old log goes first, so that log() returns the lines of this run and not those of a
        // run before it in the same test.
        QFile::remove(Constantes::gArchivoBatchLog);
        // The start value, which is also what the tests expect after a run with nothing to report.
        m_msg = QStringLiteral("0");
        return BatchFnc::ValidaCertificadosBatch(QStringLiteral("0001"),
                                                 QStringLiteral("8471.30.12.000B"),
                                                 QStringLiteral("07"), m_msg);
    }

    // Prepared like certificados(), but m_ctc goes into the call as well, and the tests read its
    // number and used quantities afterwards.
    bool compradoEnPlaza()
    {
        QFile::remove(Constantes::gArchivoBatchLog);
        m_msg = QStringLiteral("0");
        return BatchFnc::ValidaCompradoEnPlazaBatch(QStringLiteral("0001"), m_ctc,
                                                    QStringLiteral("8471.30.12.000B"),
                                                    QStringLiteral("07"), Decimal(10), m_msg);
    }

    static QStringList log() { return lineasBatchLog(); }

    // "certificate/line: version residue from until" of the item's CID rows.
    QStringList lineasCid()
    {
        QStringList s;
        Recordset rs;
        // The order is fixed because the test takes rows by index, and a database promises no
        // order without ORDER BY.
        db().GetRs(QStringLiteral("SELECT IETI, NIIMORDEN, NETIVER, NCIDSRES, DCIDEFF, DCIDFIN "
                                  "FROM CID ORDER BY IETI, NIIMORDEN"),
                   {}, rs);
        // A null date becomes empty text, so a line without validity ends in blanks instead of a
        // converted null.
        const auto fecha = [&rs](const char *c) {
            const Value v = rs.value(QString::fromLatin1(c));
            return v.isNull() ? QString() : v.toDateTime().toString(QStringLiteral("dd/MM/yyyy"));
        };
        for (; !rs.eof(); rs.moveNext())
            s << QStringLiteral("%1/%2: %3 %4 %5 %6")
                     .arg(rs.value(QStringLiteral("IETI")).toText(),
                          rs.value(QStringLiteral("NIIMORDEN")).toText(),
                          rs.value(QStringLiteral("NETIVER")).toText(),
                          rs.value(QStringLiteral("NCIDSRES")).toText(), fecha("DCIDEFF"),
                          fecha("DCIDFIN"));
        return s;
    }

    // Without a WHERE the flag is set for whatever motive the item carries, so the tests need not
    // know which one it is.
    void motivoPideCertificados() { exec(QStringLiteral("UPDATE MOT SET CMOTCTC = 'S'")); }
    void subregimenPideCertificado() { exec(QStringLiteral("UPDATE STA SET CSTARCTC = 'S'")); }

    SimFixture m_sim;
    CCtc m_ctc;
    QString m_msg;
};
ZEL_DB_TEST_SUITE(CertificadosBatchTest);

// The surplus line brings a warning and not a refusal: the run returns true yet leaves message
// 153, so result and message have to be checked apart. The empty last request shows that nothing
// was sent to the certificate service.
TEST_P(CertificadosBatchTest, CertificateLinesWhenTheMotiveAsksForNone)
{
    if (IsSkipped())
        return;
    EXPECT_TRUE(certificados());
    EXPECT_EQ(m_msg, u"0");
    cid(Ctc, 1);
    EXPECT_TRUE(certificados());
    EXPECT_EQ(m_msg, u"153 - Mensaje 153");
    EXPECT_TRUE(m_sim.server().lastRequest(QStringLiteral("sd_verctc")).isEmpty());
}

TEST_P(CertificadosBatchTest, RequiredCertificateLinesMissing)
{
    if (IsSkipped())
        return;
    motivoPideCertificados();
    // The line belongs to item 0002, so item 0001 still has none and is refused.
    cid(Ctc, 1, "0002");
    EXPECT_FALSE(certificados());
    EXPECT_EQ(m_msg, u"152 - Mensaje 152");
}

// Every line goes, also one accepted in an earlier run; accepted ones get their version, no
// residue and their validity; refused ones a log line each.
TEST_P(CertificadosBatchTest, LinesAreVerifiedAndTheAcceptedOnesRecorded)
{
    if (IsSkipped())
        return;
    motivoPideCertificados();
    cid(Ctc, 1);
    cid(Ctc, 2);
    EXPECT_TRUE(certificados());
    // One header row, then a row per line with certificate and line number. The position goes
    // without its last group: 8471.30.12.000B is sent as 8471.30.12.
    EXPECT_EQ(m_sim.server().lastRequest(QStringLiteral("sd_verctc")),
              (SimServer::Grid{{"20123456786", "8471.30.12", "07"}, {Ctc, "1"}, {Ctc, "2"}}));
    const QStringList aceptadas = lineasCid();
    ASSERT_EQ(aceptadas.size(), 2);
    // A prefix is enough here: version 3 and a residue that begins with 0, whether or not decimals
    // follow.
    EXPECT_TRUE(aceptadas[0].startsWith(Ctc + "/1: 3 0"));
    EXPECT_TRUE(aceptadas[0].endsWith(u" 15/05/2025 31/12/2003"));
    EXPECT_TRUE(log().isEmpty());

    // One refused line fails the whole run. The message is then a general text, and the reason
    // stands in the log.
    cid(Ctc, 7);
    EXPECT_FALSE(certificados());
    EXPECT_EQ(m_msg, u"Errores en Certificados");
    EXPECT_EQ(log(), (QStringList{"0001|Certificados - Ident.CTC.: " + Ctc +
                                  " - Linea Ins.: 7||La línea 7 no existe en el certificado " +
                                  Ctc}));
    EXPECT_EQ(m_sim.server().lastRequest(QStringLiteral("sd_verctc")).size(), 4);
}

TEST_P(CertificadosBatchTest, CertificateServiceFailures)
{
    if (IsSkipped())
        return;
    motivoPideCertificados();
    cid(Ctc, 1);
    // An accepted line that the item does not hold.
    m_sim.server().setHandler(QStringLiteral("sd_verctc"), [](const QString &,
                                                              const SimServer::Grid &) {
        return SimServer::Grid{{QStringLiteral("OK")},
                               {QStringLiteral("OK"), Ctc, QStringLiteral("5"),
                                QStringLiteral("3"), QStringLiteral("0.50")}};
    });
    EXPECT_FALSE(certificados());
    EXPECT_EQ(m_msg, u"Errores en Certificado - CID");

    // With nobody to answer, the failure is message 16. The check of the dialogs comes after both
    // failures and so covers the two runs.
    m_sim.stop();
    EXPECT_FALSE(certificados());
    EXPECT_EQ(m_msg, u"16 - Mensaje 16");
    EXPECT_TRUE(m_dialogs->messages().isEmpty());
}

TEST_P(CertificadosBatchTest, InputsWhenTheSubregimeAsksForNoCertificate)
{
    if (IsSkipped())
        return;
    // Without inputs there is nothing to object to; a single input is then enough for message 154.
    EXPECT_TRUE(compradoEnPlaza());
    afi("F-1", "20123456786", "3901.10.00", "5");
    EXPECT_FALSE(compradoEnPlaza());
    EXPECT_EQ(m_msg, u"154 - Mensaje 154");
}

// No DCN or AFI row is added, so the missing certificate is refused even when there is no input to
// compare with it.
TEST_P(CertificadosBatchTest, RequiredCertificateNamedByNoLine)
{
    if (IsSkipped())
        return;
    subregimenPideCertificado();
    EXPECT_FALSE(compradoEnPlaza());
    EXPECT_EQ(m_msg, u"156 - Mensaje 156");
}

// Each input against the certificate loaded from the central system: the first rule it breaks
// is its log line; the accepted ones are added to their input line.
TEST_P(CertificadosBatchTest, InputsAgainstTheLoadedCertificate)
{
    if (IsSkipped())
        return;
    // Two things are needed to reach the inputs: the subregime asks for a certificate, and a
    // cancellation line says which one.
    subregimenPideCertificado();
    certificadoDeLineas(Ctc);
    afi("F-1", "20123456786", "3901.10.00", "5");
    afi("F-2", "20123456780", "3901.10", "0");    // the CUIT hides the rest
    afi("F-3", "20123456786", "3901.10", "1");    // position form
    afi("F-4", "20123456786", "3901.10.00", "0"); // quantity
    afi("F-5", "20123456786", "8471.30.12", "1"); // no input line
    afi("F-6", "20123456786", "3901.10.00", "2.5");
    // The good inputs F-1 and F-6 do not save the run: the four others make it fail, with one log
    // line each in the order of the rows.
    EXPECT_FALSE(compradoEnPlaza());
    EXPECT_EQ(m_msg, u"Errores en Certificados");
    EXPECT_EQ(log(), (QStringList{
                         "0001|Comprado en Plaza - Factura.: F-2 - PosNcm.: 3901.10||2003 - Mensaje 2003",
                         "0001|Comprado en Plaza - Factura.: F-3 - PosNcm.: 3901.10||9148 - Mensaje 9148",
                         "0001|Comprado en Plaza - Factura.: F-4 - PosNcm.: 3901.10.00||2135 - Mensaje 2135",
                         "0001|Comprado en Plaza - Factura.: F-5 - PosNcm.: 8471.30.12||154 - Mensaje 154",
                     }));
    EXPECT_EQ(m_ctc.ICTC, Ctc);
    // The 5 of F-1 and the 2.5 of F-6 make 7.5; the refused inputs F-3 and F-5, with 1 each, add
    // nothing.
    EXPECT_EQ(m_ctc.Insumos().Item(1)->CantUtil, *Decimal::parseDot(QStringLiteral("7.5")));
    EXPECT_TRUE(m_ctc.Insumos().Item(2)->CantUtil.isZero());

    // With F-1 alone the used quantity must be 5; carried on from the run before, it would be 7.5
    // + 5 = 12.5.
    exec(QStringLiteral("DELETE FROM AFI WHERE IAFIDOC <> 'F-1'"));
    EXPECT_TRUE(compradoEnPlaza());
    // A new examination starts from used quantities of 0.
    EXPECT_EQ(m_ctc.Insumos().Item(1)->CantUtil, Decimal(5));
}

TEST_P(CertificadosBatchTest, CertificateTheCentralSystemDoesNotGive)
{
    if (IsSkipped())
        return;
    subregimenPideCertificado();
    certificadoDeLineas(QStringLiteral("CTC00000000077"));
    EXPECT_FALSE(compradoEnPlaza());
    // The wording is left open: it is enough that the run put some text in place of the start
    // value "0".
    EXPECT_FALSE(m_msg.isEmpty());
    EXPECT_NE(m_msg, u"0");
    EXPECT_TRUE(m_dialogs->messages().isEmpty());
}

} // namespace certificados_lote
} // namespace
