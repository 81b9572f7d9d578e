/*
 * Stores, clears, counts and reads the rows of IMP, each keyed by installation, run, sheet, family
 * and field. ContarFilas and LeerHojas share one condition, so the count equals the rows read as
 * long as nothing is written in between.
 */
#include "ImpDb.h"

#include "CDataBase.h"
#include "Recordset.h"

namespace ImpDb {

void GuardarCampo(CDataBase &db, const ImpCorrida &corrida, int hoja, int tipo,
                  const QString &campo, const QString &valor)
{
    const QList<Value> clave{corrida.instalacion, corrida.corrida, hoja, tipo, campo};
    // Deleting first lets a field be stored again, the last value staying. No transaction is
    // opened here; a caller that needs both statements to stand or fall together must hold one.
    db.Execute(QStringLiteral("DELETE FROM IMP WHERE INSTALACION = ? AND CORRIDA = ? "
                              "AND NRO_HOJA = ? AND TIPO = ? AND NRO_CAMPO = ?"),
               clave);
    db.Execute(QStringLiteral("INSERT INTO IMP (INSTALACION, CORRIDA, NRO_HOJA, TIPO, "
                              "NRO_CAMPO, VALOR) VALUES (?, ?, ?, ?, ?, ?)"),
               clave + QList<Value>{valor});
}

void VaciarInstalacion(CDataBase &db, const QString &instalacion)
{
    db.Execute(QStringLiteral("DELETE FROM IMP WHERE INSTALACION = ?"), {instalacion});
}

void VaciarCorrida(CDataBase &db, const ImpCorrida &corrida)
{
    db.Execute(QStringLiteral("DELETE FROM IMP WHERE INSTALACION = ? AND CORRIDA = ?"),
               {corrida.instalacion, corrida.corrida});
}

int ContarFilas(CDataBase &db, const ImpCorrida &corrida, int tipo, int desde, int hasta)
{
    Recordset rs;
    // Sheet 0 counts whatever the range: 2 to 3 takes sheets 0, 2 and 3, and a range with desde
    // above hasta takes sheet 0 alone.
    db.GetRs(QStringLiteral("SELECT COUNT(*) FROM IMP WHERE INSTALACION = ? AND CORRIDA = ? "
                            "AND TIPO = ? AND (NRO_HOJA = 0 OR (NRO_HOJA >= ? AND NRO_HOJA <= ?))"),
             {corrida.instalacion, corrida.corrida, tipo, desde, hasta}, rs);
    return rs.eof() ? 0 : rs.value(0).toInt();
}

bool LeerHojas(CDataBase &db, const ImpCorrida &corrida, int tipo, int desde, int hasta,
               Recordset &rs)
{
    return db.GetRs(QStringLiteral("SELECT NRO_HOJA, NRO_CAMPO, VALOR FROM IMP "
                                   "WHERE INSTALACION = ? AND CORRIDA = ? AND TIPO = ? "
                                   "AND (NRO_HOJA = 0 OR (NRO_HOJA >= ? AND NRO_HOJA <= ?)) "
                                   "ORDER BY NRO_HOJA, NRO_CAMPO"),
                    {corrida.instalacion, corrida.corrida, tipo, desde, hasta}, rs);
}

} // namespace ImpDb
