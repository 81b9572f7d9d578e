// The largest declaration file the import takes.
#include "LeeArchivoPasos.h"

#include "CDataBase.h"

#include <QHash>
#include <QLocale>

namespace LeeArchivo {

namespace {

// The longest value a column can carry in the file: a text no longer than its column (and
// than the work record set's value), a number as its digits and point (numbers are not
// negative), a date as dd/mm/yyyy. A type whose text has no fixed width gets the widest value.
qint64 anchoValor(const CatalogColumn &c)
{
    const QString tipo = c.dataType.toLower();
    if (tipo == u"varchar")
        return c.length > 0 ? std::min(c.length, TamValor) : TamValor;
    if (tipo == u"numeric")
        return c.precision > 0 ? c.precision + (c.scale > 0 ? 1 : 0) : TamValor;
    if (tipo == u"datetime")
        return 10;
    if (tipo == u"int")
        return 10;
    if (tipo == u"smallint")
        return 5;
    if (tipo == u"bigint")
        return 19;
    if (tipo == u"bit")
        return 1;
    return TamValor;
}

const int LineaFin = 2; // CR LF

} // namespace

qint64 TamanoMaximoArchivo(const QList<CatalogColumn> &catalogo)
{
    // Why this bound: a declaration holds at most 999 items, and the format itself counts what
    // an item may carry: sub-items are numbered up to 300, a label names one of them (or the
    // item), and a description of b blocks of 250 characters must fit a 16-bit length, so
    // b <= 32767 / 250. The other lists (documents, complementary data, advantages,
    // cancellations, allocations, certificates; and the header's packages, third parties,
    // jurisdictions and origin documents) have no count in the format: an item's get one row
    // per sub-item, the header's one per item, which no real declaration reaches. Every row
    // is counted with all its table's columns, each at the widest value its column takes and
    // under its own name; a section line and every line end count too. A file past this is no
    // declaration, and reading it would only exhaust the memory the passes need.
    const int Items = 999;
    const int Subitems = 300;
    const int BloquesDescripcion = 32767 / 250;
    const struct
    {
        const char *tabla;
        qint64 veces;
    } filas[] = {
        {"DDT", 1},
        {"CIB", 1},
        {"DIB", Items},
        {"DCM", Items},
        {"CCM", Items},
        {"BUL", Items},
        {"TRC", Items},
        {"CPL", Items + qint64(Items) * Subitems},
        {"DVD", Items + qint64(Items) * Subitems},
        {"ART", Items},
        {"SBT", qint64(Items) * Subitems},
        {"RTL", qint64(Items) * (Subitems + 1)},
        {"DSN", qint64(Items) * BloquesDescripcion},
        {"SRG", qint64(Items) * Subitems},
        {"DCN", qint64(Items) * Subitems},
        {"AFI", qint64(Items) * Subitems},
        {"CID", qint64(Items) * Subitems},
    };
    QHash<QString, qint64> registro;
    for (const CatalogColumn &c : catalogo)
        registro[c.table.toUpper()] += c.column.size() + 1 + anchoValor(c) + LineaFin;
    qint64 total = 0;
    for (const auto &f : filas) {
        const QString tabla = QString::fromLatin1(f.tabla);
        if (registro.contains(tabla))
            total += f.veces * (1 + tabla.size() + 1 + LineaFin + registro.value(tabla));
    }
    return total;
}

QString ArchivoDemasiadoGrande(qint64 tamano, qint64 limite)
{
    // The error list keeps 100 characters of a text: the file is named by the error file
    // beside it and by the list's title.
    const QLocale local(QLocale::Spanish, QLocale::Argentina);
    return QStringLiteral("El archivo ocupa %1 bytes y ninguna declaración pasa de %2: no se lee.")
        .arg(local.toString(tamano), local.toString(limite));
}

QString ArchivoCambiado(qint64 medido, qint64 ahora)
{
    const QLocale local(QLocale::Spanish, QLocale::Argentina);
    const QString luego = ahora < 0         ? QStringLiteral("luego ilegible")
                          : ahora == medido ? QStringLiteral("luego reescrito")
                                            : QStringLiteral("luego %1").arg(local.toString(ahora));
    return QStringLiteral("El archivo cambió mientras se leía (medía %1 bytes, %2): no se lee.")
        .arg(local.toString(medido), luego);
}

} // namespace LeeArchivo
