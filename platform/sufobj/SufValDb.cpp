/*
 * Reads and rewrites the suffix rows of table SUFVAL for the checker. Lee returns the rows of one
 * position in NRO_SUF order, and Reemplaza empties the table before storing another position's
 * rows, so a list read earlier is a copy that does not follow later changes.
 */
#include "SufValDb.h"

#include "CDataBase.h"
#include "UtilFnc.h"

namespace SufValDb {

QList<Sufijo> Lee(CDataBase &db, const QString &posicion)
{
    QList<Sufijo> out;
    Recordset rs;
    // When GetRs gives false the list stays empty, which SufObj::Inicia treats like a position
    // without rows and answers by asking the service.
    if (!db.GetRs(QStringLiteral("SELECT SUFVAL, DESCRIP, ZUR FROM SUFVAL WHERE ZUR = ? "
                                 "ORDER BY NRO_SUF"),
                  {posicion}, rs))
        return out;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        // The column compares without regard to case; the position is an exact key.
        if (UtilFnc::LeeCampoTexto(rs.value(2)) != posicion)
            continue;
        out.append({UtilFnc::LeeCampoTexto(rs.value(0)), UtilFnc::LeeCampoTexto(rs.value(1))});
    }
    return out;
}

void Reemplaza(CDataBase &db, const QString &posicion, const QList<Sufijo> &sufijos)
{
    Transaction transaction(db);
    // Deletes the rows of every position, not just this one; an empty list therefore leaves the
    // table empty.
    db.Execute(QStringLiteral("DELETE FROM SUFVAL"));
    // NRO_SUF is not supplied here, yet Lee sorts by it, so the database has to number the rows in
    // the order they are inserted.
    for (const Sufijo &s : sufijos)
        db.Execute(QStringLiteral("INSERT INTO SUFVAL (SUFVAL, DESCRIP, ZUR) VALUES (?, ?, ?)"),
                   {s.codigo, s.descripcion, posicion});
    transaction.commit();
}

} // namespace SufValDb
