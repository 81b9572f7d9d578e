/*
 * Runs the simulator as a console program: it reads the command line, opens the store of received
 * declarations, arms the failures asked for, starts listening and leaves the rest to Qt's event
 * loop. The order matters: the store's default path needs the server's data folder, and the store
 * and the failures are in place before the port opens, so the first request finds them. A store, a
 * failure option or a port that cannot be used prints its reason to stderr and ends with exit code
 * 1.
 */
#include "OficStore.h"
#include "SimServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <map>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("velna-sim"));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Local stand-in of the central customs system, on loopback."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("port"), QStringLiteral("Port to listen on; 0 = any free."),
                      QStringLiteral("port"), QStringLiteral("0")});
    parser.addOption({QStringLiteral("data"), QStringLiteral("Folder of the simulator's data."),
                      QStringLiteral("folder"), QStringLiteral(VELNA_SIM_DATA)});
    parser.addOption({QStringLiteral("store"),
                      QStringLiteral("SQLite file that keeps the declarations received; "
                                     "default recibidas.sqlite in the data folder."),
                      QStringLiteral("file")});
    parser.addOption({QStringLiteral("lose-answer"),
                      QStringLiteral("Does the work of the next request to the service and then "
                                     "loses its answer, as a network can: drop (the connection "
                                     "closes, the default), cut (half the answer), 502 (a "
                                     "proxy's error) or empty (\"OK\" without its data, such as "
                                     "a registration without its number). May be repeated."),
                      QStringLiteral("service[:drop|cut|502|empty]")});
    // process() ends the program itself on --help or an unknown option, so nothing below runs
    // then.
    parser.process(app);

    SimServer server(parser.value(QStringLiteral("data")));
    const QString store = parser.isSet(QStringLiteral("store"))
                              ? parser.value(QStringLiteral("store"))
                              : server.dataDir() + QStringLiteral("/recibidas.sqlite");
    try {
        OficStore::of(server).open(store);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    const std::map<QString, SimServer::Failure> perdidas = {
        {QStringLiteral("drop"), SimServer::Failure::DropAfterWork},
        {QStringLiteral("cut"), SimServer::Failure::CutAfterWork},
        {QStringLiteral("502"), SimServer::Failure::BadGatewayAfterWork},
        {QStringLiteral("empty"), SimServer::Failure::EmptyOkAfterWork}};
    // "sd_cge:cut" gives the service sd_cge and the failure cut; "sd_cge" alone means drop;
    // "sd_cge:" leaves an empty failure name, which the map lacks, so it is refused.
    for (const QString &opcion : parser.values(QStringLiteral("lose-answer"))) {
        const QString servicio = opcion.section(u':', 0, 0).trimmed();
        const QString como = opcion.contains(u':') ? opcion.section(u':', 1).trimmed().toLower()
                                                   : QStringLiteral("drop");
        const auto perdida = perdidas.find(como);
        if (servicio.isEmpty() || perdida == perdidas.end()) {
            std::fprintf(stderr,
                         "velna-sim: --lose-answer takes service[:drop|cut|502|empty], not %s\n",
                         qPrintable(opcion));
            return 1;
        }
        server.injectFailureOnce(servicio, perdida->second);
    }
    const quint16 port = server.listen(parser.value(QStringLiteral("port")).toUShort());
    // The port printed below is the one listen() returns, not the option's, because with --port 0
    // the system chooses it.
    if (port == 0) {
        std::fprintf(stderr, "velna-sim: cannot listen on 127.0.0.1:%s\n",
                     qPrintable(parser.value(QStringLiteral("port"))));
        return 1;
    }
    std::printf("velna-sim listening on 127.0.0.1:%u\n", port);
    // Stdout is fully buffered when it is a pipe and exec() does not return while the simulator
    // runs: without the flush, a program waiting for this line to learn the port would not see it.
    std::fflush(stdout);
    return QCoreApplication::exec();
}
