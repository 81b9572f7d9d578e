/*
 * Times the accept of each item of a declaration against plain database statements, reads and HTTP
 * posts for the same item, and reports the ratio. main seeds the database, starts the simulated
 * server, sends the declaration, fills the form and captures two message bodies; only then do the
 * benchmarks run, sharing all of it through the globals at the top. One running clock splits an
 * accept into stages, partly from inside the store through an observer. At the end the items sent
 * and valid are counted, and a count other than 999 ends the run before a ratio is reported.
 */
#include "Aim.h"
#include "AjustesAsentados.h"
#include "CAraCall.h"
#include "CDataBase.h"
#include "CaratulaDb.h"
#include "Decimal.h"
#include "Entrel.h"
#include "FItem.h"
#include "FItemGraba.h"
#include "Globals.h"
#include "OficStore.h"
#include "Recordset.h"
#include "EstadoDb.h"
#include "HttpExchange.h"
#include "Quelob.h"
#include "RatioReporter.h"
#include "SesionEnvio.h"
#include "SimBench.h"
#include "SimServer.h"
#include "ZelInfo.h"
#include "ZelOfic.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

// Accepting the items of a 999-item declaration one after the other, as "Ac&eptar" does once
// the item is budgeted: the item stored (its nineteen steps in one transaction), the budget
// rows written (benefit, document, two concepts) and the item sent to velna-sim (its data and
// its cancellations, two so_art_c messages). Each iteration accepts the next item. Beside it,
// the bare statements that leave the same rows of one item, the bare reads of the rows its
// messages carry, and the bare round trips of the very bodies an accept sent.

namespace {

// Also the iteration count of the benchmarks that walk the items, so their counters go from 1 to
// 999 and stay within the rows that fill inserts.
constexpr int Items = 999;
const QString D = QStringLiteral("24001IC04000101@");
// Set by main before the benchmarks run. The server and the database are locals of main; the form
// is deleted there explicitly.
SimServer *gSim = nullptr;
CDataBase *gDb = nullptr;
FItem *gForm = nullptr;
QList<QByteArray> gBodies;

// Where an accept's time goes, summed over the run's accepts: the store's first two steps
// (the item's complementary rows deleted, its own row written) and the rest of its steps, the
// budget rows, the commit, the send of the two messages and the item's state.
enum Tramo { Borrado, FilaArt, OtrosPasos, Presupuesto, Commit, Envio, Estado, Tramos };
// Nanoseconds per stage. The accept made before the measure adds to these sums and to gAceptados
// alike, so the averages still hold.
qint64 gTramos[Tramos] = {};
int gAceptados = 0;
QElapsedTimer gReloj;

// Charges the time since the previous close to one stage and restarts the clock, so that the next
// stage begins where this one ended. The clock must already be running, which acepta sees to.
void cierraTramo(Tramo t)
{
    gTramos[t] += gReloj.nsecsElapsed();
    gReloj.restart();
}

// The parse result is dereferenced unchecked, so the text must be a valid number with a dot as its
// decimal mark.
Decimal monto(const char *texto)
{
    return *Decimal::parseDot(QString::fromLatin1(texto));
}

// Item numbers are text keys padded with zeros to four digits: 7 becomes 0007. Reads and updates
// must bind this form to match the rows that fill wrote.
QString nart(int i)
{
    return QString::number(i).rightJustified(4, u'0');
}

// Seeds the code tables, the header and the items, with one commit at the end. The header copies
// Constantes::gNo, so that constant must be set before the call.
void fill(CDataBase &db)
{
    Transaction t(db);
    // Only the first tuple names its type; the element type is deduced from it and the other brace
    // lists are converted to it.
    for (const auto &[ctpt, aptr, nat] : {std::tuple{"STADDT", 1, "V"},
                                          {"STADDT", 2, "X"},
                                          {"TABON", 1, "S"},
                                          {"TABON", 2, "N"},
                                          {"FP", 1, "SI"},
                                          {"FP", 2, "NP"},
                                          {"IMPEXP", 0, "I"},
                                          {"IMPEXP", 1, "E"},
                                          {"TIPECA", 1, "P"}})
        db.Execute(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT) VALUES (?, ?, ?)"),
                   {QString::fromLatin1(ctpt), aptr, QString::fromLatin1(nat)});
    db.Execute(QStringLiteral("INSERT INTO STA (ISTA, DSTAEFF, DSTAFIN, CSTARCTC, CSTAENT) "
                              "VALUES ('IC04', '1995-01-01 00:00:00', '3999-01-01 00:00:00', 'N', "
                              "'S')"));
    db.Execute(QStringLiteral("INSERT INTO DOC (CDOC, DDOCINI, DDOCFIN, CDOCINT) VALUES "
                              "('FAC', '1995-01-01 00:00:00', '3000-12-31 00:00:00', 'FA')"));
    db.Execute(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT) VALUES ('CODDOC', 1, 'FA')"));
    CaratulaDb::Cabecera c;
    c.iddt = D;
    c.nueva = true;
    c.ista = QStringLiteral("IC04");
    c.nddtimmioe = QStringLiteral("30701234568");
    c.lddtnomioe = QStringLiteral("ACME SA");
    c.cddtdevfob = c.cddtdevfle = c.cddtdevass = QStringLiteral("DOL");
    c.mddtfob = monto("1233327.44");
    c.mddtfle = monto("1000.00");
    c.mddtass = monto("100.00");
    c.presencia = Constantes::gNo;
    CaratulaDb::GrabaCaratula(c);
    // The items as "&Almacenar" left them: stored, not validated.
    const Value fob = monto("1234.56");
    // CARTSTUDEV starts as X, while the count at the end of main looks for V.
    for (int i = 1; i <= Items; ++i)
        db.Execute(QStringLiteral("INSERT INTO ART (IDDT, NART, NARTEXT, CARTTYP, IESPNCE, "
                                  "MARTFOB, CARTETA, CARTSTUDEV) VALUES (?, ?, ?, 'N', "
                                  "'8471.30.12.000B', ?, 'X', 'X')"),
                   {D, nart(i), nart(i), fob});
    t.commit();
}

// The form of the accept, with what the budget left in its tariff object.
FItem &form()
{
    // One filled form serves the whole run: acepta changes only the item number, in the tariff
    // object and in the text field, so the items are accepted with the same data.
    FItem &f = FItem::Default();
    f.gModo = 1;
    f.gAraCall->InitItem(D);
    f.AcCarttyp->setText(QStringLiteral("N"));
    f.AcIespnce->setValue(QStringLiteral("8471.30.12.000B"));
    f.AcCartpayori->setValue(QStringLiteral("203"));
    f.AcCartuntdcl->setValue(QStringLiteral("07"));
    f.AcQartuntdcl->setValue(Decimal(10));
    f.AcQartuntest->setValue(Decimal(10));
    f.AcQartkgrnet->setValue(Decimal(12));
    f.AcMartfob->setValue(monto("1234.56"));
    // The tree widget given as parent owns the new row, so nothing here deletes it. Its code V1 is
    // also that of the benefit below.
    new QTreeWidgetItem(f.LVVen, {QStringLiteral("V1"), QStringLiteral("ventaja")});
    CAraCall &ara = *f.gAraCall;
    // Amounts are handed over already calculated: 5 percent of 1234.56 is 61.728, given as 61.73,
    // and 10 percent of 100.00 is 10.00. BareStatements writes the same two amounts into LQA, so a
    // change here needs one there.
    auto conceptos = QuelobConceptos::nueva();
    conceptos->Agrega(QStringLiteral("010"), monto("61.73"), monto("1234.56"), QStringLiteral("P"),
                      Decimal(5), QString(), Decimal());
    conceptos->Agrega(QStringLiteral("031"), monto("10.00"), monto("100.00"), QStringLiteral("G"),
                      Decimal(10), QStringLiteral("03"), Decimal());
    ara.setConceptos(conceptos);
    auto beneficios = QuelobConceptos::nueva();
    beneficios->Agrega(QStringLiteral("V1"), monto("3.00"), monto("61.73"), QString(), Decimal(5),
                       QString(), Decimal());
    ara.setBeneficios(beneficios);
    auto documentos = QuelobLista::nueva();
    documentos->Agrega(QStringLiteral("CI2"), QStringLiteral("P"), QStringLiteral("CI-77"));
    ara.setDocumentos(documentos);
    return f;
}

// What the accept does once its checks passed: store and budget rows in one transaction, as
// the accept commits them, then send.
bool acepta(int i)
{
    // Stops at the first step that fails. A failure in the store or the budget rows returns before
    // the commit; a failed send returns after it, when the rows are already committed.
    FItem &f = *gForm;
    CAraCall &ara = *f.gAraCall;
    // The item is named twice, padded in the tariff object and unpadded in the form: item 7 gives
    // 0007 and 7.
    ara.Nart = nart(i);
    f.AcNartext->setText(QString::number(i));
    // Started before the transaction is opened, so the opening counts in the first stage. While
    // GuardaItem runs, the observer set in main closes Borrado and FilaArt; what remains when it
    // returns goes to OtrosPasos.
    gReloj.start();
    Transaction t(*gDb);
    if (!f.GuardaItem())
        return false;
    cierraTramo(OtrosPasos);
    if (!ara.ActualizaBNF() || !ara.ActualizaDVD() || !ara.ActualizaLQA())
        return false;
    cierraTramo(Presupuesto);
    t.commit();
    cierraTramo(Commit);
    QString err;
    if (!ZelOfic::EnviaOficializacion(D, ara.Nart, ZelOfic::OficItem, err, false, true))
        return false;
    cierraTramo(Envio);
    // Reached only after a successful send, since a failed one has returned above.
    BCompartido::ActualizaEstadoItem(D, ara.Nart, true);
    cierraTramo(Estado);
    ++gAceptados;
    return true;
}

void AcceptItem(benchmark::State &state)
{
    // Raised before use, so the first iteration takes item 1. A repeated run of the function
    // starts at 1 again and accepts items that are already stored.
    int i = 0;
    for (auto _ : state)
        if (!acepta(++i)) {
            // SkipWithError marks the run as failed but does not leave the loop, hence the return.
            state.SkipWithError("the accept failed");
            return;
        }
}
// Real time is used because waiting for the server or the disk takes no CPU time in this thread
// and would otherwise be missing from the result.
BENCHMARK(AcceptItem)->Iterations(Items)->Unit(benchmark::kMillisecond)->UseRealTime();

// The rows one accepted item leaves, written by plain statements with their values ready.
void BareStatements(benchmark::State &state)
{
    CDataBase &db = *gDb;
    const Value fob = monto("1234.56");
    int i = 0;
    for (auto _ : state) {
        const QString n = nart(++i);
        // One transaction per item, as in acepta, so the bare side also pays for a commit on each
        // item.
        Transaction t(db);
        db.Execute(QStringLiteral("UPDATE ART SET CARTTYP = 'N', IESPNCE = '8471.30.12.000B', "
                                  "CARTPAYORI = '203', CARTUNTDCL = '07', QARTUNTDCL = 10, "
                                  "QARTUNTEST = 10, QARTKGRNET = 12, MARTFOB = ?, CARTETA = 'V', "
                                  "CARTSTUDEV = 'V' WHERE IDDT = ? AND NART = ?"),
                   {fob, D, n});
        // The deletes make the pass repeatable: the item may hold rows from an accept or an
        // earlier run, and the inserts below would add to them. The declaration column has another
        // name in each table. The string_view comparison compares text, where two plain char
        // pointers would compare addresses.
        for (const char *tabla : {"SRG", "LQA", "BNF"})
            db.Execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND NART = ?")
                           .arg(QLatin1String(tabla),
                                QLatin1String(tabla == std::string_view("SRG")   ? "ISRG"
                                              : tabla == std::string_view("LQA") ? "ILIQ"
                                                                                 : "IBNF")),
                       {D, n});
        db.Execute(QStringLiteral("DELETE FROM DVD WHERE IDVD = ? AND NART = ?"), {D, n});
        db.Execute(QStringLiteral("INSERT INTO SRG (ISRG, NART, CSRG) VALUES (?, ?, 'V1')"),
                   {D, n});
        for (const auto &[tax, typ, amount] :
             {std::tuple{"010", "P", "61.73"}, std::tuple{"031", "G", "10.00"}})
            db.Execute(QStringLiteral("INSERT INTO LQA (ILIQ, NART, CLQATAX, CLQATYP, MLQA) "
                                      "VALUES (?, ?, ?, ?, ?)"),
                       {D, n, QString::fromLatin1(tax), QString::fromLatin1(typ), monto(amount)});
        db.Execute(QStringLiteral("INSERT INTO BNF (IBNF, NART, CBNFTAX, MBNF) VALUES "
                                  "(?, ?, 'V1', ?)"),
                   {D, n, monto("3.00")});
        db.Execute(QStringLiteral("INSERT INTO DVD (IDVD, NART, CDVDDOC, CDVDPRSDOC, LDVDREFDOC) "
                                  "VALUES (?, ?, 'CI2', 'S', 'CI-77')"),
                   {D, n});
        t.commit();
    }
}
BENCHMARK(BareStatements)->Iterations(Items)->Unit(benchmark::kMillisecond)->UseRealTime();

// The rows the item's two messages carry, read by plain prepared statements: the bodies of
// the bare round trips are made of them, and the accept cannot post without reading them.
void BareReads(benchmark::State &state)
{
    // Joins the table and column names into the SQL, since names cannot be bound, and leaves the
    // declaration and the item as placeholders 0 and 1. An empty orden drops the ORDER BY, as for
    // ART; SRG with CSRG gives SELECT * FROM SRG WHERE ISRG = ? AND NART = ? ORDER BY CSRG.
    auto lee = [](const char *tabla, const char *clave, const char *item, const char *orden) {
        QString sql = QStringLiteral("SELECT * FROM %1 WHERE %2 = ? AND %3 = ?")
                          .arg(QLatin1String(tabla), QLatin1String(clave), QLatin1String(item));
        if (*orden)
            sql += QStringLiteral(" ORDER BY ") + QLatin1String(orden);
        return sql;
    };
    const QList<QString> lecturas = {
        lee("ART", "IDDT", "NART", ""),
        lee("SRG", "ISRG", "NART", "CSRG"),
        lee("CPL", "ICPL", "NART", "CCPL"),
        lee("DVD", "IDVD", "NART", "CDVDDOC, LDVDREFDOC"),
        lee("LQA", "ILIQ", "NART", "CLQATAX, CLQATYP"),
        lee("BNF", "IBNF", "NART", "CBNFTAX"),
        lee("DBK", "IDBK", "NDBKARTE", ""),
        lee("TDB", "ITDBIDDTE", "NTDBARTE", ""),
        lee("SBT", "IDDT", "NART", "ISBT"),
        lee("MRK", "IDDT", "NART", "MARCA"),
        lee("RGD", "IDDT", "NART", "KRGLID"),
        lee("LMSG", "IDDT", "NART", "CLMSGTPL"),
        lee("MAPL", "IDDT", "NART", "CMOD"),
        lee("ICT", "IDDT", "NART", "ISBT"),
        lee("AFI", "IDDT", "NART", "IAFIDOC"),
        lee("CID", "IDDT", "NART", "IETI"),
        lee("DSN", "IDDT", "NART", "ISBT"),
        lee("RTL", "IDDT", "NART", "ISBT"),
        lee("DCN", "IDCN", "NDCNART", "IDCNAPU"),
    };
    // Prepared once before the loop, so that only binding, executing and reading are timed.
    std::vector<std::unique_ptr<QSqlQuery>> consultas;
    for (const QString &sql : lecturas) {
        consultas.push_back(std::make_unique<QSqlQuery>(gDb->Connection()));
        // Has to be set before the query runs; it lets the driver hand over rows without keeping
        // them for moving backwards.
        consultas.back()->setForwardOnly(true);
        if (!consultas.back()->prepare(sql)) {
            state.SkipWithError("a bare read cannot be prepared");
            return;
        }
    }
    int i = 0;
    for (auto _ : state) {
        const QString n = nart(++i);
        for (const auto &q : consultas) {
            q->bindValue(0, D);
            q->bindValue(1, n);
            if (!q->exec()) {
                state.SkipWithError("a bare read failed");
                return;
            }
            // Each column of each row is fetched, so its conversion is paid for, and DoNotOptimize
            // keeps the compiler from dropping values that nobody uses.
            while (q->next())
                for (int c = 0, columnas = q->record().count(); c < columnas; ++c)
                    benchmark::DoNotOptimize(q->value(c));
            // Ends the active read and frees its cursor and locks, while the prepared statement
            // stays ready for the next item.
            q->finish();
        }
    }
}
BENCHMARK(BareReads)->Iterations(Items)->Unit(benchmark::kMillisecond)->UseRealTime();

// The item's two messages, as bodies ready to post.
void BareRoundTrips(benchmark::State &state)
{
    // One iteration posts both captured bodies, the sending share of one accept, so its time can
    // be added to the other per-item times.
    const ZelSock::Endpoint endpoint =
        ZelSock::endpointFor(QStringLiteral("127.0.0.1:%1").arg(gSim->port()),
                             QStringLiteral("PRUEBA"), QStringLiteral("so_art_c"));
    const ZelSock::ExchangeOptions options;
    for (auto _ : state)
        for (const QByteArray &body : gBodies)
            benchmark::DoNotOptimize(ZelSock::post(endpoint, body, options));
}
// The same two bodies go out each time and no item number advances, so the count need not be
// Items.
BENCHMARK(BareRoundTrips)->Iterations(200)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // Must be set before QApplication is built, which is when Qt chooses its platform plugin. With
    // offscreen the form works without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Declared before the application, the server and the database, so it is destroyed after them
    // and its folder outlives them.
    QTemporaryDir dir;
    qputenv("ZEL_CONFIG", dir.filePath(QStringLiteral("settings.ini")).toLocal8Bit());
    QApplication app(argc, argv);
    carpetaDeCorrida(dir);
    SimServer sim(QStringLiteral(VELNA_SIM_DATA));
    CDataBase db;
    if (!abreBaseEnSim(db, sim.listen(0), QStringLiteral("15/03/2005")))
        return 1;
    gSim = &sim;
    gDb = &db;
    // Named so that it lives until main ends; an unnamed temporary would be destroyed at once.
    const SesionEnvio sesion;
    Constantes::gIddtActual = D;
    Constantes::gIstaActual = QStringLiteral("IC04");
    codigosDeEstado();
    fill(db);
    QString err = QStringLiteral("0");
    // The declaration itself goes out first, under item number 0000, before the first accept.
    if (!ZelOfic::EnviaOficializacion(D, QStringLiteral("0000"), ZelOfic::OficDeclaracion,
                                      QStringLiteral("usuario1"), err, false, true))
        return 1;
    gForm = &form();
    // Steps 1 and 2 each close a stage; later steps only let the time run on into OtrosPasos. It
    // must be in place before the first accept, or the time of the first two steps would fall into
    // OtrosPasos as well.
    FItemGraba::setObservadorPaso([](int paso) {
        if (paso <= 2)
            cierraTramo(paso == 1 ? Borrado : FilaArt);
        return true;
    });

    // One accept outside the measure gives the bodies of the bare round trips; the item is
    // accepted again as the first of the run.
    if (!acepta(1))
        return 1;
    err = QStringLiteral("0");
    // The two messages are sent again one at a time, because lastRequest gives back a single
    // so_art_c request and an accept sends two. gBodies thus holds the data first and the
    // cancellations second.
    for (auto envia : {&ZelOfic::EnviaDatosItem, &ZelOfic::EnviaCancelaciones}) {
        if (!envia(D, nart(1), QStringLiteral("usuario1"), err, false))
            return 1;
        gBodies.append(SimServer::renderGrid(sim.lastRequest(QStringLiteral("so_art_c"))));
    }

    esperaAjustesAsentados();
    Interleaved args(argc, argv, 5);
    benchmark::Initialize(&args.argc(), args.argv());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double accept = reporter.time("AcceptItem");
    // Each of the three figures is for one item, so their sum compares with one accept without
    // scaling.
    const double bare = reporter.time("BareStatements") + reporter.time("BareReads") +
                        reporter.time("BareRoundTrips");
    // Every item reached the central system and is valid here.
    const qsizetype enviados = OficStore::of(sim).bloques(D).filter(QStringLiteral("ART/")).size();
    Recordset validos;
    db.GetRs(QStringLiteral("SELECT COUNT(*) FROM ART WHERE IDDT = ? AND CARTSTUDEV = 'V'"), {D},
             validos);
    // Times of accepts that left items unsent or not valid would mean little, so the counts are
    // printed and the run fails instead.
    if (enviados != Items || validos.value(0).toInt() != Items) {
        std::fprintf(stderr, "%lld items sent, %lld valid, of %d\n", qlonglong(enviados),
                     qlonglong(validos.value(0).toInt()), Items);
        return 1;
    }
    // Nanoseconds to milliseconds per accept: 2,000,000,000 over 1000 accepts gives 2.00. The max
    // avoids a division by zero when nothing was accepted.
    const auto ms = [](Tramo t) { return gTramos[t] / 1e6 / std::max(gAceptados, 1); };
    std::printf("an accept, per item: store %.2f ms (complementary rows deleted %.2f, its item row "
                "%.2f, its other seventeen steps %.2f), budget rows %.2f, commit %.2f, send of its "
                "two messages %.2f, state %.2f\n",
                ms(Borrado) + ms(FilaArt) + ms(OtrosPasos), ms(Borrado), ms(FilaArt),
                ms(OtrosPasos), ms(Presupuesto), ms(Commit), ms(Envio), ms(Estado));
    // The goal is a ratio of at most 2: an accept of 6 ms over 4 ms of bare work gives 1.5. A bare
    // sum of zero reports 0.0 instead of dividing by it.
    Aim::report("item accept (one of 999: stored, budget rows, sent) / its bare statements, "
                "the bare reads of its messages' rows and two bare round trips",
                bare > 0 ? accept / bare : 0.0, 2, Aim::AtMost);
    benchmark::Shutdown();
    // The form goes while the application and the database still exist, and the global pointer is
    // cleared before db is destroyed.
    delete gForm;
    Inicio::gDataBase = nullptr;
    return 0;
}
