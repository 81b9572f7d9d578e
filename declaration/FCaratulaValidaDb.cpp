/*
 * Builds the SELECT statements behind the header form's help lists, with the description first and
 * the code second, as respondeLista expects. The queries limited by date put the operation date
 * into the SQL text itself, while the import or export kind travels as a bound parameter.
 */
#include "FCaratulaValidaDb.h"

#include "CDataBase.h"
#include "Globals.h"

namespace FCaratulaValidaDb {

namespace {

// The result enters the SQL without added quotes, so DBDate has to deliver it ready to use.
QString fechaOperacion()
{
    QString fecha;
    return Inicio::gDataBase->DBDate(fecha);
}

} // namespace

ConsultaLista ListaAduanas()
{
    const QString fecha = fechaOperacion();
    // A single arg call fills both %1. The end date is exclusive: a row ending on the operation
    // date is no longer listed.
    return {QStringLiteral("SELECT LBUR, CBUR FROM BUR WHERE DBUREFF <= %1 AND DBURFIN > %1 "
                           "ORDER BY LBUR")
                .arg(fecha),
            {}};
}

ConsultaLista ListaMotivos(const QString &impExp)
{
    const QString fecha = fechaOperacion();
    return {QStringLiteral("SELECT LMOT, CMOTMOT FROM MOT WHERE CMOTIMPEXP = ? AND "
                           "DMOTEFF <= %1 AND DMOTFIN > %1")
                .arg(fecha),
            {impExp}};
}

ConsultaLista ListaComplementarios()
{
    const QString fecha = fechaOperacion();
    return {QStringLiteral("SELECT LZCPDESC, CZCP FROM ZCP WHERE IZCPIG = 'G' AND "
                           "DZCPINI <= %1 AND DZCPFIN > %1 ORDER BY LZCPDESC")
                .arg(fecha),
            {}};
}

ConsultaLista ListaOrganismos()
{
    // No date condition here: every row of ORG is offered.
    return {QStringLiteral("SELECT LAGE, CAGE FROM ORG"), {}};
}

} // namespace FCaratulaValidaDb
