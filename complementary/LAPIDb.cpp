// The re-keying statements of the conversion into a definitive declaration.
#include "LAPIDb.h"

#include "CDataBase.h"
#include "Globals.h"
#include "PasajeIC05Db.h"
#include "Recordset.h"
#include "UtilFnc.h"

#include <QDate>

namespace LAPIDb {

namespace {

CDataBase &dbLapiDb()
{
    return Inicio::baseDeDatos();
}

// The sequence as every declaration holds it: the six digits of its identifier ("000042").
QString secuencia(qint32 pContador)
{
    // The width pads but does not cut: a counter of 1234567 would come out with seven digits.
    return QStringLiteral("%1").arg(pContador, 6, 10, QLatin1Char('0'));
}

} // namespace

// GetRs answers false when no row matches. The order by IDDT keeps the choice repeatable if
// several headers share the number.
QString IddtDeIddtext(const QString &pIddtext)
{
    Recordset rs;
    if (!dbLapiDb().GetRs(QStringLiteral("SELECT IDDT FROM DDT WHERE IDDTEXT = ? ORDER BY IDDT"),
                    {Value(pIddtext)}, rs))
        return QString();
    return UtilFnc::LeeCampoTexto(rs.value(0));
}

void ReKey(const QString &pNuevo, const QString &pViejo, const QString &pOrigen,
           const Cabecera &pCabecera)
{
    // The values must keep the order of the placeholders: six times pNuevo for the identifier
    // columns, then regime, year, office, the regime again for CDDTTYPDEC, and so on, with pViejo
    // last for the WHERE. The '@' is the same final character that ConvierteDeclaracion gives to
    // ArmaIddtext. The 'I' states and the null CDDTETA replace whatever the download brought.
    dbLapiDb().Execute(
        QStringLiteral("UPDATE DDT SET IDDT = ?, ICPL = ?, ILIQ = ?, IDVD = ?, IDDTEXT = ?, "
                       "IBNF = ?, ISTA = ?, CDDTEXE = ?, CDDTBUR = ?, CDDTTYPDEC = ?, NDDTSEQ = ?, "
                       "CDDTLTECLE = '@', CDDTAGR = ?, DDDTOFICIA = ?, CDDTSTUBUL = 'I', "
                       "CDDTSTUSGG = 'I', CDDTSTUDEV = 'I', CDDTPRD = ?, CDDTETA = NULL "
                       "WHERE IDDT = ?"),
        {Value(pNuevo), Value(pNuevo), Value(pNuevo), Value(pNuevo), Value(pNuevo), Value(pNuevo),
         Value(pCabecera.regimen), Value(pCabecera.anio), Value(pCabecera.aduana),
         Value(pCabecera.regimen), Value(secuencia(pCabecera.contador)), Value(pCabecera.cuit),
         Value(QDate::fromString(pCabecera.fecha, QStringLiteral("dd/MM/yyyy"))),
         Value(pCabecera.cddtprd), Value(pViejo)});
    // IDDTAPU keeps pOrigen, the external number, while the WHERE looks for pViejo, the internal
    // key. NARTAPU = NART works row by row: item 3 refers back to item 3 of the origin.
    dbLapiDb().Execute(QStringLiteral("UPDATE ART SET IDVD = ?, ICPL = ?, ISRG = ?, IBNF = ?, IDDT = ?, "
                                "IDDTAPU = ?, NARTAPU = NART, CARTETA = 'I', CARTSTUDEV = 'I', "
                                "NARTPRDFIN = NULL, CARTCIRVIS = NULL, CARTREGLA = NULL "
                                "WHERE IDDT = ?"),
                 {Value(pNuevo), Value(pNuevo), Value(pNuevo), Value(pNuevo), Value(pNuevo),
                  Value(pOrigen), Value(pViejo)});
    dbLapiDb().Execute(QStringLiteral("UPDATE SBT SET IDDT = ?, ISBTREF = ISBT WHERE IDDT = ?"),
                 {Value(pNuevo), Value(pViejo)});
    // These tables hold the identifier in a column of their own. CambiaIdentificador uses the same
    // Inicio::baseDeDatos() connection, so its updates belong to the caller's transaction too.
    for (const auto &[tabla, columna] :
         {std::pair{"CPL", "ICPL"}, std::pair{"DVD", "IDVD"}, std::pair{"SRG", "ISRG"}})
        PasajeIC05Db::CambiaIdentificador(tabla, columna, pNuevo, pViejo);
}

void AgregaCancelaciones(const QString &pNuevo, const QString &pOrigen)
{
    // The first placeholder stands in the select list, so pOrigen is bound before pNuevo. An item
    // with CARTSBITEM 'N' gives one line, with its own quantity QARTUNTDSP.
    dbLapiDb().Execute(QStringLiteral("INSERT INTO DCN (IDCN, NDCNART, IDCNAPU, NDCNARTAPU, NDCNSBTAPU, "
                                "IDCNESPNCE, QDCNAPU) "
                                "SELECT IDDT, NART, ?, NARTEXT, '0000', IESPNCE, QARTUNTDSP "
                                "FROM ART WHERE IDDT = ? AND CARTSBITEM = 'N'"),
                 {Value(pOrigen), Value(pNuevo)});
    // An item with sub-items 0001 and 0002 gives two lines here, each with the quantity of its
    // sub-item. Rows numbered '0000' are left out because that number marks the whole-item lines
    // of the first insert.
    dbLapiDb().Execute(QStringLiteral("INSERT INTO DCN (IDCN, NDCNART, IDCNAPU, NDCNARTAPU, NDCNSBTAPU, "
                                "IDCNESPNCE, QDCNAPU) "
                                "SELECT A.IDDT, A.NART, ?, A.NARTEXT, S.ISBT, A.IESPNCE, "
                                "S.QSBTUNTDSP FROM ART A INNER JOIN SBT S "
                                "ON S.IDDT = A.IDDT AND S.NART = A.NART "
                                "WHERE A.IDDT = ? AND S.ISBT <> '0000'"),
                 {Value(pOrigen), Value(pNuevo)});
}

// Uses ExecuteSQL where ReKey uses Execute, and opens no transaction: each update stands alone, so
// one that fails does not undo the others.
void InvalidaEstados(const QString &pNuevo)
{
    dbLapiDb().ExecuteSQL(QStringLiteral("UPDATE DDT SET CDDTSTUSGG = 'I', CDDTSTUBUL = 'I', "
                                   "CDDTSTUDEV = 'I' WHERE IDDT = ?"),
                    {Value(pNuevo)});
    dbLapiDb().ExecuteSQL(QStringLiteral("UPDATE ART SET CARTETA = 'I', CARTSTUDEV = 'I' WHERE IDDT = ?"),
                    {Value(pNuevo)});
    dbLapiDb().ExecuteSQL(QStringLiteral("UPDATE CIB SET CCIBSTUIB = 'I' WHERE IDDT = ?"),
                    {Value(pNuevo)});
}

} // namespace LAPIDb
