// Reference-table download and the tariff and suffix news.
//
// The tables live in data/telecarga/<TABLE>.txt, listed with their version in
// data/telecarga.txt; the news in data/novedades_posiciones.txt and novedades_sufijos.txt.
// The files are read at every request, so that a test (or whoever runs the simulator) can
// publish a new version of a table between two downloads.
#include "SimServices.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace SimServices {
namespace {

const QString Catalogo = QStringLiteral("telecarga.txt");
const QString Carpeta = QStringLiteral("telecarga");

// A cell of a reference table as it goes on the wire: "\n" in the file stands for a line
// break (a table file has one row per line), "\\" for a backslash, and {servidor} and {puerto}
// for this simulator's own address, so that the downloaded table SRV sends the program back
// here whatever port the simulator took.
QString valorDeCelda(const QString &cell, quint16 port)
{
    QString out;
    out.reserve(cell.size());
    for (qsizetype i = 0; i < cell.size(); ++i) {
        const QChar c = cell.at(i);
        if (c == u'\\' && i + 1 < cell.size()) {
            const QChar next = cell.at(i + 1);
            if (next == u'n' || next == u'\\') {
                out += next == u'n' ? QChar(u'\n') : QChar(u'\\');
                ++i;
                continue;
            }
        }
        out += c;
    }
    if (out.contains(u'{')) {
        out.replace(QStringLiteral("{servidor}"), QStringLiteral("127.0.0.1:%1").arg(port));
        out.replace(QStringLiteral("{puerto}"), QString::number(port));
    }
    return out;
}

// One reply row of sg_tele2: every value followed by "@", which therefore no value may hold.
// The column names go as they are; the cells of the rows as valorDeCelda turns them. A table
// of many rows: each row's text is allocated once, straight from the file's cells.
QString filaDeTabla(const QList<QStringView> &cells, const QString &table,
                    std::optional<quint16> port)
{
    QString row;
    qsizetype size = cells.size();
    for (const QStringView cell : cells)
        size += cell.size();
    row.reserve(size);
    for (const QStringView cell : cells) {
        const bool plain = !port || (!cell.contains(u'\\') && !cell.contains(u'{'));
        const QString value = plain ? QString() : valorDeCelda(cell.toString(), *port);
        const QStringView v = plain ? cell : QStringView(value);
        if (v.contains(u'@'))
            throw SimDataError(QStringLiteral("%1: el valor «%2» contiene @, que separa los campos")
                                   .arg(table, v));
        row += v;
        row += u'@';
    }
    return row;
}

bool esNombreDeTabla(const QString &code)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_]{1,30}$"));
    return re.match(code).hasMatch();
}

SimServer::Grid novedades(const SimTable &table, qint64 after)
{
    QList<std::pair<qint64, int>> rows;
    for (int i = 0; i < table.size(); ++i) {
        const QString text = table.row(i)[QStringLiteral("secuencia")];
        bool ok = false;
        const qint64 sequence = text.toLongLong(&ok);
        if (!ok)
            throw SimDataError(QStringLiteral("secuencia no numérica: %1").arg(text));
        if (sequence > after)
            rows.append({sequence, i});
    }
    std::sort(rows.begin(), rows.end());
    QList<QStringList> reply;
    for (const auto &[sequence, index] : rows) {
        QStringList cells;
        for (const QString &column : table.columns())
            cells.append(table.row(index)[column]);
        reply.append(cells);
    }
    return ok(reply);
}

} // namespace

void registerDownload(SimServer &server)
{
    // sd_ini: (0,0) "Inicializacion". One row per table: code, version yyyymmdd, kind,
    // description.
    server.setHandler(QStringLiteral("sd_ini"), [&server](const QString &,
                                                          const SimServer::Grid &request) {
        if (cell(request, 0, 0) != u"Inicializacion")
            return SimServer::error(QStringLiteral("Pedido de inicialización no válido"));
        const SimTable tables = SimTable::load(QDir(server.dataDir()).filePath(Catalogo));
        QList<QStringList> rows;
        for (int i = 0; i < tables.size(); ++i) {
            const SimTable::Row row = tables.row(i);
            const QDate version = SimText::parseDate(row[QStringLiteral("version")]);
            if (!version.isValid())
                throw SimDataError(QStringLiteral("%1: versión no válida de %2")
                                       .arg(Catalogo, row[QStringLiteral("tabla")]));
            rows.append({row[QStringLiteral("tabla")], version.toString(QStringLiteral("yyyyMMdd")),
                         row[QStringLiteral("tipo")], row[QStringLiteral("descripcion")]});
        }
        return ok(rows);
    });

    // sg_tele2: (0,0) a table code. Row 1 the column names, rows 2.. the table's rows, each
    // in cell 0 with every field followed by "@". Every office's rows of the per-office
    // tables: the program keeps those of its own office.
    server.setHandler(
        QStringLiteral("sg_tele2"), [&server](const QString &, const SimServer::Grid &request) {
            const QString code = cell(request, 0, 0);
            if (!esNombreDeTabla(code))
                return SimServer::error(QStringLiteral("Tabla no válida: %1").arg(code));
            const QDir data(server.dataDir());
            const SimTable tables = SimTable::load(data.filePath(Catalogo));
            if (tables.where(QStringLiteral("tabla"), code).isEmpty())
                return SimServer::error(QStringLiteral("La tabla %1 no existe").arg(code));
            const QString path = data.filePath(Carpeta + u'/' + code + QStringLiteral(".txt"));
            if (!QFile::exists(path))
                return SimServer::error(QStringLiteral("La tabla %1 no está disponible").arg(code));
            SimServer::Grid reply = ok({});
            SimTable::scan(
                path,
                [&](const QList<QStringView> &columns) {
                    reply.append({filaDeTabla(columns, code, std::nullopt)});
                },
                [&](const QList<QStringView> &cells) {
                    reply.append({filaDeTabla(cells, code, server.port())});
                });
            return reply;
        });

    // sd_novara: (0,0) the last sequence number loaded or "-1", (0,1) the kind: "P" tariff
    // positions, "S" value suffixes. The news after that number, in order, their cells in the
    // columns' order of the file (the sequence number fifth).
    server.setHandler(
        QStringLiteral("sd_novara"), [&server](const QString &, const SimServer::Grid &request) {
            bool numeric = false;
            const qint64 after = cell(request, 0, 0).toLongLong(&numeric);
            if (!numeric)
                return notOk(QStringLiteral("Número de secuencia no válido"));
            const QString kind = cell(request, 0, 1);
            QString file;
            if (kind == u"P")
                file = QStringLiteral("novedades_posiciones.txt");
            else if (kind == u"S")
                file = QStringLiteral("novedades_sufijos.txt");
            else
                return notOk(QStringLiteral("Tipo de novedad desconocido: %1").arg(kind));
            return novedades(SimTable::load(QDir(server.dataDir()).filePath(file)), after);
        });
}

} // namespace SimServices
