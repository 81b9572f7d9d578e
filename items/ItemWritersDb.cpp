// Writing an item's rows: its ART row and its detail rows.
#include "ItemWritersDb.h"

#include "CDataBase.h"
#include "Globals.h"
#include "Recordset.h"
#include "ZelError.h"

namespace ItemWritersDb {

namespace {

// An updatable record set over the table that reads no row: only its columns are wanted.
Recordset abreParaAgregar(CDataBase &db, const QString &table)
{
    if (!CDataBase::isIdentifier(table))
        throw ZelError(ZelError::DomainNumber, QStringLiteral("Tabla no válida: ") + table,
                       QStringLiteral("ItemWritersDb"));
    Recordset rs;
    db.GetRs(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(table), {}, rs,
             CDataBase::Updatable);
    return rs;
}

} // namespace

bool AbreFilaArt(bool nueva, const QString &iddt, const QString &nart, Recordset &rs)
{
    CDataBase &db = Inicio::baseDeDatos();
    if (nueva) {
        rs = abreParaAgregar(db, QStringLiteral("ART"));
        rs.addNew();
        return true;
    }
    if (!db.GetRs(QStringLiteral("SELECT * FROM ART WHERE IDDT = ? AND NART = ?"), {iddt, nart},
                  rs, CDataBase::Updatable)) {
        rs.close();
        return false;
    }
    return true;
}

void EnviaFila(Recordset &rs)
{
    try {
        rs.updateBatch();
    } catch (...) {
        try {
            rs.cancelBatch();
        } catch (...) {
        }
        throw;
    }
}

void AgregaFilas(const QString &table, const QList<Fila> &filas)
{
    CDataBase &db = Inicio::baseDeDatos();
    Recordset rs = abreParaAgregar(db, table);
    if (filas.isEmpty())
        return;
    // All rows in one batch: it writes them in list order, with one statement per shape of
    // row, and undoes them all when one fails.
    for (const Fila &fila : filas) {
        rs.addNew();
        for (const auto &[columna, valor] : fila)
            rs.setValue(columna, valor);
    }
    EnviaFila(rs);
    rs.close();
}

} // namespace ItemWritersDb
