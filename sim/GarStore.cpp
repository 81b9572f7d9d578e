/*
 * Copies three data tables into rows that can be changed and looks them up by linear search; the
 * store is a direct child of its server, which is how later calls find the same one.
 */
#include "GarStore.h"

#include "SimServer.h"

namespace {

QList<GarStore::Fila> filasDelArchivo(SimData &data, const QString &archivo)
{
    const SimTable &tabla = data.table(archivo);
    QList<GarStore::Fila> result;
    for (int i = 0; i < tabla.size(); ++i) {
        GarStore::Fila fila;
        for (const QString &columna : tabla.columns())
            fila.insert(columna, tabla.row(i)[columna]);
        result.append(fila);
    }
    return result;
}

} // namespace

GarStore::GarStore(SimServer &server) : QObject(&server)
{
    m_garantias = filasDelArchivo(server.data(), QStringLiteral("garantias.txt"));
    m_depositos = filasDelArchivo(server.data(), QStringLiteral("depositos.txt"));
    m_aplicaciones = filasDelArchivo(server.data(), QStringLiteral("garantias_depositos.txt"));
}

// The first call reads the files; the constructor parents the store to the server, which also
// deletes it.
GarStore &GarStore::of(SimServer &server)
{
    if (auto *store = server.findChild<GarStore *>(QString(), Qt::FindDirectChildrenOnly))
        return *store;
    return *new GarStore(server);
}

// The first match wins, nullptr if none. The pointer leads into the list itself, so adding or
// removing rows may invalidate it.
GarStore::Fila *GarStore::garantia(const QString &numero)
{
    for (Fila &g : m_garantias)
        if (g.value(QStringLiteral("numero")) == numero)
            return &g;
    return nullptr;
}

GarStore::Fila *GarStore::deposito(const QString &identificador)
{
    for (Fila &d : m_depositos)
        if (GarStore::identificador(d) == identificador)
            return &d;
    return nullptr;
}

// Joined without separators, so cells must match exactly, leading zeros included: 24, 001, CC, EF
// and 15 give 24001CCEF15.
QString GarStore::identificador(const Fila &d)
{
    return d.value(QStringLiteral("anio")) + d.value(QStringLiteral("aduana")) +
           d.value(QStringLiteral("cuenta")) + d.value(QStringLiteral("medio")) +
           d.value(QStringLiteral("numero"));
}
