#include "ImpDb.h"

#include "CColImp.h"
#include "CDataBase.h"
#include "Recordset.h"
#include "UtilFncText.h"
#include "ZelError.h"

namespace ImpDb {

void GuardarCampo(CDataBase &db, const ImpCorrida &corrida, int hoja, int tipo,
                  const QString &campo, const QString &valor)
{
    const QList<Value> clave{corrida.instalacion, corrida.corrida, hoja, tipo, campo};
    db.Execute(QStringLiteral("DELETE FROM IMP WHERE INSTALACION = ? AND CORRIDA = ? "
                              "AND NRO_HOJA = ? AND TIPO = ? AND NRO_CAMPO = ?"),
               clave);
    db.Execute(QStringLiteral("INSERT INTO IMP (INSTALACION, CORRIDA, NRO_HOJA, TIPO, "
                              "NRO_CAMPO, VALOR) VALUES (?, ?, ?, ?, ?, ?)"),
               clave + QList<Value>{valor});
}

void GuardarHoja(CDataBase &db, const ImpCorrida &corrida, int hoja, int tipo,
                 const CColImp &campos)
{
    if (!corrida.isValid())
        throw ZelError(5, QStringLiteral("La impresión no tiene corrida."),
                       QStringLiteral("ImpDb.GuardarHoja"));
    Transaction tx(db);
    for (const auto &campo : campos) {
        if (UtilFnc::TrimBlancos(campo->Valor()).isEmpty())
            continue;
        GuardarCampo(db, corrida, hoja, tipo, u'c' + campo->Posicion(), campo->Valor());
    }
    tx.commit();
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
