/*
 * Weighs the accept of a header against the least work that gives the same result. main opens a
 * database against a simulator in the same process, seeds it with fill and runs one accept
 * untimed. The body that accept sent is kept in gBody for BareRoundTrip to post again. The three
 * benchmarks then run five times each, and main divides the time of the accept by the sum of the
 * two bare ones. They reach the simulator, the database and the body through gSim, gDb and gBody,
 * so all three must be set before the benchmarks run.
 */
#include "CDataBase.h"
#include "CaratulaDb.h"
#include "Decimal.h"
#include "Globals.h"
#include "HttpExchange.h"
#include "RatioReporter.h"
#include "SimBench.h"
#include "SimServer.h"
#include "ZelInfo.h"
#include "ZelOfic.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

// The accept of a header with 50 complementary rows, 50 invoices and 20 third parties on a
// declaration of 999 items: stored in its one transaction (the spreading included) and sent to
// velna-sim with so_ddt_c. Beside it, the bare statements that write the same rows, and one
// bare round trip of the very body the accept sent.

namespace {

constexpr int Items = 999;
const QString D = QStringLiteral("24001IC04000101@");
SimServer *gSim = nullptr;
CDataBase *gDb = nullptr;
QByteArray gBody;

// The text must be a number with a dot as its decimal mark: the parsed result is dereferenced with
// no check.
Decimal monto(const char *texto)
{
    return *Decimal::parseDot(QString::fromLatin1(texto));
}

// Returns the same values at every call, so each accept overwrites the rows with identical ones
// and BareStatements binds the same data. The accept builds it inside its timed loop, the bare
// side once before its own.
CaratulaDb::Cabecera cabecera()
{
    CaratulaDb::Cabecera c;
    c.iddt = D;
    c.ista = QStringLiteral("IC04");
    c.nddtimmioe = QStringLiteral("30701234568");
    c.lddtnomioe = QStringLiteral("ACME SA");
    c.cddtdevfob = c.cddtdevfle = c.cddtdevass = QStringLiteral("DOL");
    c.mddtfob = monto("1233327.44");
    c.mddtfle = monto("1000.00");
    c.mddtass = monto("100.00");
    c.presencia = Constantes::gSi;
    for (int i = 1; i <= 50; ++i) {
        c.infComp.append({QStringLiteral("DATO%1").arg(i), QStringLiteral("valor %1").arg(i),
                          QStringLiteral("D")});
        c.facturas.append(QStringLiteral("A-%1").arg(i));
    }
    // The number is padded to four digits to make eleven in all: i = 1 gives 20111110001, i = 20
    // gives 20111110020. No two third parties share one.
    for (int i = 1; i <= 20; ++i)
        c.terceros.append({QStringLiteral("80"), QStringLiteral("2011111%1").arg(i, 4, 10, QChar(u'0')),
                           QStringLiteral("TERCERO %1").arg(i), QStringLiteral("Calle %1").arg(i)});
    return c;
}

void fill(CDataBase &db)
{
    Transaction t(db);
    for (const auto &[ctpt, aptr, nat] : {std::tuple{"CODDOC", 1, "FA"},
                                          {"STADDT", 1, "V"},
                                          {"STADDT", 2, "X"},
                                          {"TABON", 1, "S"},
                                          {"TABON", 2, "N"}})
        db.Execute(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT) VALUES (?, ?, ?)"),
                   {QString::fromLatin1(ctpt), aptr, QString::fromLatin1(nat)});
    // The validity runs from 1995 to 3000, so the operation date main sets, 15/03/2005, falls
    // inside it.
    db.Execute(QStringLiteral("INSERT INTO DOC (CDOC, DDOCINI, DDOCFIN, CDOCINT) VALUES "
                              "('FAC', '1995-01-01 00:00:00', '3000-12-31 00:00:00', 'FA')"));
    const Value fob = monto("1234.56");
    // Item numbers are text of four digits, 7 being "0007". They start at 1 because "0000" marks
    // the rows of the header itself in CPL and DVD.
    for (int i = 1; i <= Items; ++i)
        db.Execute(QStringLiteral("INSERT INTO ART (IDDT, NART, NARTEXT, CARTTYP, MARTFOB) "
                                  "VALUES (?, ?, ?, 'A', ?)"),
                   {D, QString::number(i).rightJustified(4, u'0'), QString::number(i).rightJustified(4, u'0'),
                    fob});
    t.commit();
}

// Stores the header first and sends the declaration second. The result is that of the sending; the
// text left in err goes no further.
bool acepta()
{
    CaratulaDb::GrabaCaratula(cabecera());
    QString err = QStringLiteral("0");
    return ZelOfic::EnviaOficializacion(D, QStringLiteral("0000"), ZelOfic::OficDeclaracion,
                                        QStringLiteral("usuario1"), err, false, true);
}

void AcceptHeader(benchmark::State &state)
{
    for (auto _ : state)
        if (!acepta()) {
            state.SkipWithError("so_ddt_c failed");
            return;
        }
}
// The iterations and the real time become part of the benchmark's name,
// "AcceptHeader/iterations:5/real_time", which main looks up: a change here must be made there
// too.
BENCHMARK(AcceptHeader)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

// The rows the accept writes, written by plain statements with their values ready.
void BareStatements(benchmark::State &state)
{
    CDataBase &db = *gDb;
    const CaratulaDb::Cabecera c = cabecera();
    for (auto _ : state) {
        Transaction t(db);
        db.Execute(QStringLiteral("UPDATE DDT SET ISTA = ?, NDDTIMMIOE = ?, MDDTFOB = ?, "
                                  "MDDTFLE = ?, MDDTASS = ?, ICPL = ?, IDVD = ? WHERE IDDT = ?"),
                   {c.ista, c.nddtimmioe, c.mddtfob, c.mddtfle, c.mddtass, D, D, D});
        // The shares are fixed, not worked out: 100.00 / 999 is about 0.10 and 1000.00 / 999 about
        // 1.00. They add up to 99.90 and 999.00, with no remainder placed, as this side measures
        // only the writing.
        for (int i = 1; i <= Items; ++i)
            db.Execute(
                QStringLiteral("UPDATE ART SET MARTASS = ?, MARTFLE = ? WHERE IDDT = ? "
                               "AND NART = ?"),
                {monto("0.10"), monto("1.00"), D, QString::number(i).rightJustified(4, u'0')});
        // Clearing the header's rows before inserting them lets every iteration start alike;
        // otherwise the 50 rows of the one before would still be there. The same holds for DVD and
        // TRC below.
        db.Execute(QStringLiteral("DELETE FROM CPL WHERE ICPL = ? AND NART = '0000'"), {D});
        for (const CaratulaDb::InfComp &i : c.infComp)
            db.Execute(QStringLiteral("INSERT INTO CPL (ICPL, NART, ICPLDIF, CCPL, MCPL) VALUES "
                                      "(?, '0000', ?, ?, ?)"),
                       {D, i.dif, i.codigo, i.valor});
        db.Execute(QStringLiteral("DELETE FROM DVD WHERE IDVD = ? AND NART = '0000'"), {D});
        for (const QString &f : c.facturas)
            db.Execute(QStringLiteral("INSERT INTO DVD (IDVD, NART, CDVDDOC, CDVDPRSDOC, "
                                      "LDVDREFDOC) VALUES (?, '0000', 'FAC', 'S', ?)"),
                       {D, f});
        db.Execute(QStringLiteral("UPDATE TPR SET MTPRAJUINC = NULL WHERE IDDT = ?"), {D});
        db.Execute(QStringLiteral("DELETE FROM TRC WHERE IDDT = ?"), {D});
        for (const CaratulaDb::Tercero &r : c.terceros)
            db.Execute(QStringLiteral("INSERT INTO TRC (IDDT, CTRCTIPDOC, CTRCNUMDOC, LTRCNOMBRE, "
                                      "LTRCDOMIC) VALUES (?, ?, ?, ?, ?)"),
                       {D, r.tipo, r.numero, r.nombre, r.domicilio});
        t.commit();
    }
}
BENCHMARK(BareStatements)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

// The endpoint and the options are made before the loop, so only the exchange is timed. The answer
// is not examined.
void BareRoundTrip(benchmark::State &state)
{
    const ZelSock::Endpoint endpoint =
        ZelSock::endpointFor(QStringLiteral("127.0.0.1:%1").arg(gSim->port()),
                             QStringLiteral("PRUEBA"), QStringLiteral("so_ddt_c"));
    const ZelSock::ExchangeOptions options;
    for (auto _ : state)
        benchmark::DoNotOptimize(ZelSock::post(endpoint, gBody, options));
}
BENCHMARK(BareRoundTrip)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    qputenv("ZEL_CONFIG", dir.filePath(QStringLiteral("settings.ini")).toLocal8Bit());
    QCoreApplication app(argc, argv);
    carpetaDeCorrida(dir);
    SimServer sim(QStringLiteral(VELNA_SIM_DATA));
    CDataBase db;
    if (!abreBaseEnSim(db, sim.listen(0), QStringLiteral("15/03/2005")))
        return 1;
    gSim = &sim;
    gDb = &db;
    Constantes::gIddtActual = D;
    codigosDeEstado();
    InstalacionFija installation;
    // Lives in main until the end, and the control is set back to null before it is destroyed.
    ZelInfo::setControl(&installation);
    fill(db);

    // The first accept creates the header; the benchmark measures it stored and sent again.
    if (!acepta())
        return 1;
    // Taken after the first accept, which made the request, and before the benchmarks, which post
    // it.
    gBody = SimServer::renderGrid(sim.lastRequest(QStringLiteral("so_ddt_c")));

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // With 300 ms for the accept, 100 for the statements and 50 for the round trip, the figure is
    // 2.00. Without any bare time it prints 0.00 instead of dividing by zero.
    const double accept = reporter.times["AcceptHeader/iterations:5/real_time"];
    const double bare = reporter.times["BareStatements/iterations:5/real_time"] +
                        reporter.times["BareRoundTrip/iterations:5/real_time"];
    std::printf("Header accept (999 items, 50+50+20 rows, sent): %.2f times the bare statements "
                "and one bare round trip\n",
                bare > 0 ? accept / bare : 0.0);
    benchmark::Shutdown();
    ZelInfo::setControl(nullptr);
    Inicio::gDataBase = nullptr;
    return 0;
}
