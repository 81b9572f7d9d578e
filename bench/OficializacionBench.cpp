/*
 * Measures sending the 999 items of one declaration through the program's message builder against
 * reading the same rows and posting the same bodies directly. main seeds the database, points the
 * program at a simulated server, sends the header and then sends each item once to capture its
 * body. Only after that can the benchmarks run, as the bare one posts those bodies by position. A
 * single iteration covers the whole declaration on both sides.
 */
#include "Aim.h"
#include "CDataBase.h"
#include "Decimal.h"
#include "Globals.h"
#include "HttpExchange.h"
#include "MensajeSrv.h"
#include "RatioReporter.h"
#include "Registry.h"
#include "SimServer.h"
#include "ZelInfo.h"
#include "ZelOfic.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <vector>

// The 999 items of one declaration sent to velna-sim (so_art_c with typical details: two
// sub-items, four description blocks, three tax concepts, a document, an advantage and a
// mark), beside the bare work each message needs: reading the item's rows of the eighteen
// tables it carries with plain prepared statements, and one bare round trip of the very body
// the builder sent.

namespace {

constexpr int Items = 999;
const QString D = QStringLiteral("24001IC04000101@");
SimServer *gSim = nullptr;
CDataBase *gDb = nullptr;
// Filled by main in item order, so the body of item i is at index i - 1.
std::vector<QByteArray> gBodies;

// The tables of the item message and the columns of the declaration and the item in each.
struct TablaItem
{
    // The names differ between tables: DBK, for example, keeps the declaration in IDBK and the
    // item in NDBKARTE.
    const char *tabla, *declaracion, *item;
};
constexpr TablaItem TablasItem[] = {
    {"ART", "IDDT", "NART"},      {"SRG", "ISRG", "NART"},      {"CPL", "ICPL", "NART"},
    {"DVD", "IDVD", "NART"},      {"LQA", "ILIQ", "NART"},      {"BNF", "IBNF", "NART"},
    {"DBK", "IDBK", "NDBKARTE"},  {"TDB", "ITDBIDDTE", "NTDBARTE"}, {"SBT", "IDDT", "NART"},
    {"MRK", "IDDT", "NART"},      {"RGD", "IDDT", "NART"},      {"LMSG", "IDDT", "NART"},
    {"MAPL", "IDDT", "NART"},     {"ICT", "IDDT", "NART"},      {"AFI", "IDDT", "NART"},
    {"CID", "IDDT", "NART"},      {"DSN", "IDDT", "NART"},      {"RTL", "IDDT", "NART"}};

// Fixed answers for ZelInfo, which holds a plain pointer to the object; main registers it before
// the first send and unregisters it before it is destroyed.
class Installation : public ZelInfo::Control
{
public:
    QString IdInstalacion() override { return QStringLiteral("ZEL-1"); }
    QString TipoUsuario() override { return QString(); }
};

// Writes the header and thirteen rows per item: one ART, two SBT, four DSN, three LQA and one each
// of DVD, SRG and MRK. That makes 12,987 rows besides the header, all under one commit. More rows
// here make the messages longer and weigh on both benchmarks.
void fill(CDataBase &db)
{
    const Value fob = *Decimal::parseDot(QStringLiteral("1234.56"));
    Transaction t(db);
    db.Execute(QStringLiteral("INSERT INTO DDT (IDDT, IDDTEXT, CDDTBUR) VALUES (?, ?, '001')"),
               {D, D});
    for (int i = 1; i <= Items; ++i) {
        const QString nart = QString::number(i).rightJustified(4, u'0');
        db.Execute(QStringLiteral("INSERT INTO ART (IDDT, NART, NARTEXT, IESPNCE, MARTFOB, "
                                  "QARTKGRNET, ISRG) VALUES (?, ?, ?, '1234.56.78.9001A', ?, ?, ?)"),
                   {D, nart, nart, fob, fob, D});
        for (const char *isbt : {"0000", "0001"})
            db.Execute(QStringLiteral("INSERT INTO SBT (IDDT, NART, ISBT, MSBTFOB, QSBTUNTDCL) "
                                      "VALUES (?, ?, ?, ?, ?)"),
                       {D, nart, isbt, fob, fob});
        for (int b = 1; b <= 4; ++b)
            db.Execute(QStringLiteral("INSERT INTO DSN (IDDT, NART, ISBT, NDSNBLQ, CDSNDSC) "
                                      "VALUES (?, ?, '0000', ?, 'Artefactos de prueba de metal')"),
                       {D, nart, b});
        for (const char *tax : {"010", "011", "020"})
            db.Execute(QStringLiteral("INSERT INTO LQA (ILIQ, NART, CLQATAX, CLQATYP, MLQA, "
                                      "MLQABAS, QLQACOEFIC) VALUES (?, ?, ?, 'PAG', ?, ?, 10)"),
                       {D, nart, tax, fob, fob});
        db.Execute(QStringLiteral("INSERT INTO DVD (IDVD, NART, CDVDDOC, LDVDREFDOC, CDVDPRSDOC) "
                                  "VALUES (?, ?, 'FACT', 'A-1', 'S')"),
                   {D, nart});
        db.Execute(QStringLiteral("INSERT INTO SRG (ISRG, NART, CSRG) VALUES (?, ?, 'ADV1')"),
                   {D, nart});
        db.Execute(QStringLiteral("INSERT INTO MRK (IDDT, NART, KRGLID, MARCA, VALOR) "
                                  "VALUES (?, ?, 'R1', 'M1', 1)"),
                   {D, nart});
    }
    t.commit();
}

void SendItems(benchmark::State &state)
{
    for (auto _ : state) {
        for (int i = 1; i <= Items; ++i) {
            // Set back to 0 for each item, so that a value left by one send does not enter the
            // next.
            QString err = QStringLiteral("0");
            if (!ZelOfic::EnviaDatosItem(D, QString::number(i).rightJustified(4, u'0'),
                                         QStringLiteral("usuario1"), err, false)) {
                state.SkipWithError("so_art_c failed");
                return;
            }
        }
    }
    // Three iterations of 999 items count as 2997 processed, which makes the rate one per item.
    state.SetItemsProcessed(state.iterations() * Items);
}
BENCHMARK(SendItems)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BareRoundTrips(benchmark::State &state)
{
    const ZelSock::Endpoint endpoint = ZelSock::endpointFor(
        QStringLiteral("127.0.0.1:%1").arg(gSim->port()), QStringLiteral("PRUEBA"),
        QStringLiteral("so_art_c"));
    const ZelSock::ExchangeOptions options;
    // Prepared before the timed loop, so that an item costs only its binds, executions and reads,
    // plus the post.
    std::vector<QSqlQuery> lecturas;
    for (const TablaItem &t : TablasItem) {
        // The reference is used only within this turn of the loop, since the next emplace_back may
        // move the queries to a larger buffer.
        QSqlQuery &q = lecturas.emplace_back(gDb->Connection());
        q.setForwardOnly(true);
        if (!q.prepare(QStringLiteral("SELECT * FROM %1 WHERE %2 = ? AND %3 = ?")
                           .arg(QString::fromLatin1(t.tabla), QString::fromLatin1(t.declaracion),
                                QString::fromLatin1(t.item)))) {
            state.SkipWithError("prepare failed");
            return;
        }
    }
    for (auto _ : state)
        for (int i = 1; i <= Items; ++i) {
            const QString nart = QString::number(i).rightJustified(4, u'0');
            for (QSqlQuery &q : lecturas) {
                q.bindValue(0, D);
                q.bindValue(1, nart);
                if (!q.exec()) {
                    state.SkipWithError("read failed");
                    return;
                }
                // Taken once per execution, as the columns are the same for all its rows and
                // building the record for each row would add cost of its own.
                const int columnas = q.record().count();
                while (q.next())
                    for (int c = 0; c < columnas; ++c)
                        benchmark::DoNotOptimize(q.value(c));
            }
            // The post comes after the reads of the same item, so an item's cost here is its table
            // reads plus one round trip.
            benchmark::DoNotOptimize(ZelSock::post(endpoint, gBodies[std::size_t(i - 1)], options));
        }
    state.SetItemsProcessed(state.iterations() * Items);
}
BENCHMARK(BareRoundTrips)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    qputenv("ZEL_CONFIG", dir.filePath(QStringLiteral("settings.ini")).toLocal8Bit());
    // No widgets are created here, so the core application is enough and no platform plugin has to
    // be chosen.
    QCoreApplication app(argc, argv);
    Constantes::gAplicacion = QString::fromUtf16(ApplicationName);
    Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("EXE"), dir.path());
    SimServer sim(QStringLiteral(VELNA_SIM_DATA));
    // Port 0 asks the system for a free port; a result of 0 means that listening failed.
    if (sim.listen(0) == 0)
        return 1;
    gSim = &sim;

    CDataBase db;
    if (!db.OpenDB(QString()))
        return 1;
    // The row carries the simulated server's address and port together in srvhost and leaves port
    // empty. Its MAINHOST must equal the gMainHost set below, and PRUEBA is also the instance used
    // by the bare posts.
    db.Execute(QStringLiteral("INSERT INTO SRV (MAINHOST, service, srvhost, port, instance) "
                              "VALUES ('NODOB', 'default', ?, '', 'PRUEBA')"),
               {QStringLiteral("127.0.0.1:%1").arg(sim.port())});
    Inicio::gDataBase = &db;
    gDb = &db;
    Constantes::gMainHost = QStringLiteral("NODOB");
    Constantes::gIddtActual = D;
    Installation installation;
    ZelInfo::setControl(&installation);
    fill(db);

    // The header first, as the program sends it; then the bodies of the item messages.
    QString err = QStringLiteral("0");
    if (!ZelOfic::EnviaDeclaracion(D, QStringLiteral("usuario1"), false, err, true))
        return 1;
    // This pass is outside the measure. Each body is taken straight after its send, because
    // lastRequest gives back only the latest so_art_c request. A failure ends the program, so the
    // benchmarks can count on 999 bodies.
    for (int i = 1; i <= Items; ++i) {
        err = QStringLiteral("0");
        if (!ZelOfic::EnviaDatosItem(D, QString::number(i).rightJustified(4, u'0'),
                                     QStringLiteral("usuario1"), err, false))
            return 1;
        gBodies.push_back(SimServer::renderGrid(sim.lastRequest(QStringLiteral("so_art_c"))));
    }

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The goal is at most 1.5: 3 seconds for the builder over 2 seconds of bare work would just
    // meet it. The names passed to ratio include the iteration count, so they must follow a change
    // in Iterations.
    Aim::report("999 items through so_art_c / 999 bare reads of their rows and round trips of "
                "the same bodies",
                reporter.ratio("SendItems/iterations:3/real_time",
                               "BareRoundTrips/iterations:3/real_time"),
                1.5, Aim::AtMost);
    benchmark::Shutdown();
    // Both globals point to locals of main and are cleared before those are destroyed.
    ZelInfo::setControl(nullptr);
    Inicio::gDataBase = nullptr;
    return 0;
}
