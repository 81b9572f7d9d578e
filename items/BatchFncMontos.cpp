// The item amounts shared by the item form, the total run and the tariff object, and the
// catalogued-product match.
#include "BatchFncMontos.h"

#include "BatchFncDb.h"
#include "BatchFncProtocolo.h"
#include "CCodProd.h"
#include "CDataBase.h"
#include "CatalogoMensajes.h"
#include "Globals.h"
#include "Recordset.h"
#include "StringTable.h"
#include "UtilFnc.h"
#include "ZelError.h"

using BatchFncProtocolo::base;

namespace BatchFnc {

// The sum is made entirely by BatchFncDb::SumaColumnaItems. Nothing is checked here, so the column
// name and item number must already be in the form that function takes.
Decimal SumaItems(const QString &pColumna, const QString &pNartext)
{
    return trapped(QStringLiteral("BatchFnc.SumaItems"),
                   [&] { return BatchFncDb::SumaColumnaItems(pColumna, pNartext); });
}

// pResultado is written only on success. After a false answer, with message 491 already shown, it
// still holds what the caller put there and must not be taken as a result.
bool MontoSiSuspensiva(const Decimal &pValor, Value &pResultado)
{
    CDataBase &db = base();
    Recordset rs;
    QString fecha; // the operation date
    if (!db.ValidaRef(QStringLiteral("STA"), QStringLiteral("ISTA"), Constantes::gIstaActual, fecha,
                      QStringLiteral("DSTAEFF"), QStringLiteral("DSTAFIN"), rs)) {
        Catalogo::MuestraError(491);
        return false;
    }
    constexpr qint16 suspensivo = 2;
    // One of the two codes translating to 2 is enough, and the second is not looked up when the
    // first already does.
    const bool esSuspensivo =
        db.NatPtr(QStringLiteral("ESN"),
                  UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("CSTASUSTRS")))) == suspensivo ||
        db.NatPtr(QStringLiteral("ESN"),
                  UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("CSTASUSPEN")))) == suspensivo;
    // With a suspensive regime an amount of 150 comes back as 150; otherwise the result is a
    // default-built Decimal, not an untouched one.
    pResultado = esSuspensivo ? pValor : Decimal();
    return true;
}

// Quantities are compared only when both units are equal; with different units the answer is true
// whatever the amounts.
bool ValidaUnidadesCantidades(const QString &pUnidadDcl, const QString &pUnidadEst,
                              const Decimal &pCantDcl, const Decimal &pCantEst,
                              const Decimal &pKilos)
{
    const bool mismaUnidad = pUnidadEst == pUnidadDcl;
    // The weight rule comes first and decides which message is seen. With both units "01", 10
    // declared against 12 kilos shows 2121 even if the statistical quantity is also 10; 10
    // declared, 10 kilos and 9 statistical passes here and shows 9017 below.
    if (pUnidadDcl == u"01" && mismaUnidad && pCantDcl != pKilos) {
        Catalogo::MuestraError(2121);
        return false;
    }
    if (mismaUnidad && pCantDcl != pCantEst) {
        Catalogo::MuestraError(9017);
        return false;
    }
    return true;
}

QString ObtieneLblVentaja(const QString &pCodigo)
{
    Recordset rs;
    QString fecha; // the operation date
    if (base().ValidaRef(QStringLiteral("VEN"), QStringLiteral("CVEN"), pCodigo, fecha,
                         QStringLiteral("DVENEFF"), QStringLiteral("DVENFIN"), rs))
        return UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("LVENLBL")));
    // Reached when no valid row is found for the code; the caller gets this general text and no
    // message is shown from here.
    return StringTable::text(720);
}

bool MatchInfoEANItem(const ProductoCatalogado &pProducto, const QString &pCodigo,
                      const QString &pNaladisa, const QString &pPosicion, const QString &pPais,
                      const QString &pSufijos)
{
    return trapped(QStringLiteral("BatchFnc.MatchInfoEANItem"), [&] {
        // All five fields must be equal exactly, with no trimming or change of case. A mismatch
        // leaves by the exception below, so this check never yields false itself.
        const bool coincide = pProducto.Codigo == pCodigo && pProducto.Naladisa == pNaladisa &&
                              pProducto.Posicion == pPosicion && pProducto.PaisOrigen == pPais &&
                              pProducto.Sufijos == pSufijos;
        if (!coincide)
            throw ZelError(73, Catalogo::ObtieneTextoMensaje(73), QString());
        return true;
    });
}

bool ActualizaInfCatalogada(const QString &pIddt, const QString &pNart, QString &pCrc)
{
    return trapped(QStringLiteral("BatchFnc.ActualizaInfCatalogada"), [&] {
        Recordset rs;
        base().GetRs(QStringLiteral("SELECT * FROM SBT WHERE IDDT = ? AND NART = ? AND "
                                    "CSBTCODEAN IS NOT NULL"),
                     {pIddt, pNart}, rs);
        // Assigned after the query, so an exception raised there leaves the caller's pCrc as it
        // was.
        pCrc = QStringLiteral("");
        return true;
    });
}

} // namespace BatchFnc
