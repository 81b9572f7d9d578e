// The checks of the item's coded fields: yes/no codes, countries and provinces, item types,
// units, currencies, states, advantages, complementary data, cancelled declarations, lists.
#include "BatchFncValida.h"

#include "BCompartido.h"
#include "BatchFncDb.h"
#include "BatchFncProtocolo.h"
#include "CDataBase.h"
#include "CatalogoMensajes.h"
#include "Globals.h"
#include "ItemDb.h"
#include "StringTable.h"
#include "UtilFnc.h"

using BatchFncProtocolo::base;
using BatchFncProtocolo::rechaza;

namespace BatchFnc {
namespace {

// A code valid at the operation date in a reference table keyed by one column.
bool esValido(const QString &tabla, const QString &columna, const QString &codigo,
              const QString &desde, const QString &hasta, Recordset &rs)
{
    QString fecha;
    return base().ValidaRef(tabla, columna, codigo, fecha, desde, hasta, rs);
}

// For callers that need just the verdict; the row found is discarded.
bool esValido(const QString &tabla, const QString &columna, const QString &codigo,
              const QString &desde, const QString &hasta)
{
    Recordset rs;
    return esValido(tabla, columna, codigo, desde, hasta, rs);
}

bool esPais(const QString &codigo, Recordset &rs)
{
    return esValido(QStringLiteral("PAY"), QStringLiteral("CPAY"), codigo,
                    QStringLiteral("DPAYEFF"), QStringLiteral("DPAYFIN"), rs);
}

bool esProvincia(const QString &codigo)
{
    return esValido(QStringLiteral("PRV"), QStringLiteral("CPRV"), codigo,
                    QStringLiteral("DPRVEFF"), QStringLiteral("DPRVFIN"));
}

// NatPtr gives the option number of a code, and a negative number counts as not found, so option 0
// is a valid answer and the test must be >= 0.
bool esCodigoTabon(const QString &valor)
{
    return base().NatPtr(QStringLiteral("TABON"), valor) >= 0;
}

} // namespace

bool ValidaCartCalDst(const QString &pValor)
{
    // A fresh empty text puts rechaza in its interactive mode, which leaves the text unwritten, so
    // nothing is lost when it goes out of scope.
    QString errText;
    return ValidaCartCalDst(pValor, errText);
}

bool ValidaCartCalDst(const QString &pValor, QString &pErrText)
{
    // The short circuit matters here and in the checks below: rechaza, which shows or writes the
    // message, runs only when the lookup fails, and its False becomes the answer.
    return esCodigoTabon(pValor) || rechaza(2150, pErrText);
}

bool ValidaCartPagReg(const QString &pValor, QString &pErrText)
{
    return esCodigoTabon(pValor) || rechaza(2150, pErrText);
}

bool ValidaPresencia(const QString &pValor, QString &pErrText)
{
    // Compared with the two global codes directly, without the TABON lookup of the other yes/no
    // checks.
    return pValor == Constantes::gSi || pValor == Constantes::gNo || rechaza(2150, pErrText);
}

// The state picks the rule. States 0, 1 and 3 take countries only; 2 and 4 also take provinces,
// with different refusals. In the remaining states the code is accepted without a lookup.
bool ValidaCartpayori(qint16 pEstado, const QString &pCodigo, const QString &pIespnalgat,
                      QString &pErrText)
{
    // Reads the row esPais has just filled, so it may be called only after esPais answered True. A
    // country whose CPAYALA is not the yes code is outside the regional nomenclature.
    auto naladisaSinPais = [&](const Recordset &pais) {
        return UtilFnc::LeeCampoTexto(pais.value(QStringLiteral("CPAYALA"))) != Constantes::gSi;
    };

    if (pEstado == 0 || pEstado == 1 || pEstado == 3) {
        Recordset pais;
        if (!esPais(pCodigo, pais))
            return rechaza(2090, pErrText);
        // The tests on the position come first, so the direction is looked up only for a position
        // that FormatoPosicion classes as 1.
        if (!pIespnalgat.isEmpty() && ItemDb::FormatoPosicion(pIespnalgat) == 1 &&
            BatchFncProtocolo::esImportacion() && naladisaSinPais(pais))
            return rechaza(2091, pErrText);
    } else if (pEstado == 2) {
        Recordset pais;
        // State 2 goes by the length of the position, not by FormatoPosicion as the branch above
        // does.
        const bool naladisa10 = !pIespnalgat.isEmpty() && pIespnalgat.size() == 10;
        if (esPais(pCodigo, pais)) {
            if (naladisa10 && BatchFncProtocolo::esImportacion() && naladisaSinPais(pais))
                return rechaza(2091, pErrText);
        } else if (naladisa10 && BatchFncProtocolo::esImportacion()) {
            // On an import with a 10-character position a code that is no country is refused
            // before provinces are tried: even a valid province gives 2091 here, and 2092 is left
            // for the other cases.
            return rechaza(2091, pErrText);
        } else if (!esProvincia(pCodigo)) {
            return rechaza(2092, pErrText);
        }
    }
    if (pEstado != 4)
        return true;

    Recordset pais;
    if (esPais(pCodigo, pais)) {
        // Option 1 of IMPEXP is the export code, as option 0 is the import code in esImportacion.
        // Only on export is a country that is option 1 of PAYVELNA refused.
        const bool exportacion =
            base().PtrCNat(QStringLiteral("IMPEXP"), 1) == Constantes::gImpExp;
        if (exportacion && base().NatPtr(QStringLiteral("PAYVELNA"), pCodigo) == 1)
            return rechaza(2093, pErrText);
        return true;
    }
    return esProvincia(pCodigo) || rechaza(2094, pErrText);
}

bool ValidaCartpayprc(qint16 pEstado, const QString &pCodigo, QString &pErrText)
{
    Recordset pais;
    if (!esPais(pCodigo, pais))
        return rechaza(2090, pErrText);
    // The direction is found the other way round from esImportacion: the global code is turned
    // into its option number, and 0 means import. The country check above applies in every state,
    // this one in state 2 alone.
    if (pEstado == 2 && base().NatPtr(QStringLiteral("IMPEXP"), Constantes::gImpExp) == 0 &&
        base().NatPtr(QStringLiteral("PAYLOC"), pCodigo) == 1)
        return rechaza(2095, pErrText);
    return true;
}

bool ValidaCarttyp(const QString &pTipo, const QString &pIsta, QString &pErrText)
{
    if (base().NatPtr(QStringLiteral("TYPART"), pTipo) < 0)
        return rechaza(2020, pErrText);
    Recordset rs;
    QString fecha;
    // The type must exist before its pairing with the subregime is looked up, which keeps 2020
    // apart from 2021. This call also fills the row from which CSTRPROHIB is read next.
    if (!base().ValidaRefCompuestos(QStringLiteral("STR"), QStringLiteral("ISTA"), pIsta,
                                    QStringLiteral("CSTRTYPART"), pTipo, fecha,
                                    QStringLiteral("DSTREFF"), QStringLiteral("DSTRFIN"), rs))
        return rechaza(2021, pErrText);
    if (UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("CSTRPROHIB"))) == Constantes::gSi)
        return rechaza(2022, pErrText);
    return true;
}

bool ValidaUnidadMedida(const QString &pUnidad, QString &pErrText)
{
    return esValido(QStringLiteral("UMM"), QStringLiteral("CUMMUNTMSR"), pUnidad,
                    QStringLiteral("DUMMEFF"), QStringLiteral("DUMMFIN")) ||
           rechaza(2101, pErrText);
}

bool ValidaCartuntofi(const QString &pMoneda, QString &pErrText)
{
    return esValido(QStringLiteral("DEV"), QStringLiteral("CDEV"), pMoneda,
                    QStringLiteral("DDEVEFF"), QStringLiteral("DDEVFIN")) ||
           rechaza(2140, pErrText);
}

bool ValidaCartuso(qint16 pEstado, const QString &pCodigo, QString &pErrText)
{
    // Other states accept even an unknown code, without reading the table.
    if (pEstado != 0 && pEstado != 2)
        return true;
    return BatchFncDb::ExisteEstado(pCodigo) || rechaza(2080, pErrText);
}

bool ValidaCVen(const QString &pCodigo, QString &pLabel, QString &pErrText)
{
    Recordset rs;
    if (!esValido(QStringLiteral("VEN"), QStringLiteral("CVEN"), pCodigo,
                  QStringLiteral("DVENEFF"), QStringLiteral("DVENFIN"), rs))
        return rechaza(2141, pErrText);
    // pLabel is written only after the code was found; a refusal leaves the caller's label as it
    // was.
    pLabel = UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("LVENLBL")));
    if (pLabel.isEmpty())
        pLabel = StringTable::text(720);
    return true;
}

// A lookup without a refusal: an invalid code shows no message and is told from a valid one only
// by the text returned. An empty label is handed back as it is, where ValidaCVen would replace it.
QString ObtieneLblVentaja(const QString &pCodigo)
{
    Recordset rs;
    if (!esValido(QStringLiteral("VEN"), QStringLiteral("CVEN"), pCodigo,
                  QStringLiteral("DVENEFF"), QStringLiteral("DVENFIN"), rs))
        return StringTable::text(720);
    return UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("LVENLBL")));
}

bool ValidaCzcp(const QString &pCodigo, QString &pTipo, qint32 &pTipoIngreso, qint16 &pLargo,
                QString &pMascara, QString &pErrText)
{
    Recordset rs;
    // A refusal returns before any output is set, so the caller keeps its former kind, length and
    // mask.
    if (!BatchFncDb::LeeZcp(pCodigo, false, rs))
        return rechaza(2000, pErrText);
    // The stored type is translated to its option number in PTR "TIPO", and that number selects
    // the entry rules. The letter, input kind and length belong together, so a new type needs all
    // three considered.
    switch (base().NatPtr(QStringLiteral("TIPO"),
                          UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("CZCPTYP"))))) {
    case 1: // numeric with decimals
        pTipo = QStringLiteral("N");
        pTipoIngreso = 7;
        pLargo = 13;
        break;
    case 2:
        pTipo = QStringLiteral("T");
        pTipoIngreso = 0;
        pLargo = 40;
        break;
    case 3: // one letter, a yes/no code
        pTipo = QStringLiteral("B");
        pTipoIngreso = 0;
        pLargo = 1;
        break;
    case 4: // a date: its length is the mask's
        pTipo = QStringLiteral("D");
        pTipoIngreso = 5;
        break;
    // A type outside options 1 to 4, including one not found in the table, is entered as a text of
    // a single character.
    default:
        pTipo = QStringLiteral("T");
        pTipoIngreso = 0;
        pLargo = 1;
        break;
    }
    pMascara = UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("CZCPMASCAR")));
    return true;
}

bool ValidaCzcpItem(const QString &pCodigo)
{
    Recordset rs;
    // The True flag asks for the item-level reading of the code, where ValidaCzcp passes False.
    if (BatchFncDb::LeeZcp(pCodigo, true, rs))
        return true;
    Catalogo::MuestraError(2000);
    return false;
}

bool ValidaIddtApu(const QString &pIddt, QString &pErrText, qint16 &pResultado)
{
    // Assigned before the switch, so the caller can tell the refusals apart even when the message
    // was shown and the error text left alone.
    pResultado = BCompartido::ValidaDestinacionCancelada(Constantes::gAduana, pIddt);
    switch (pResultado) {
    case -1:
        return rechaza(2055, pErrText);
    case -2:
        return rechaza(402, pErrText);
    case -3:
        return rechaza(19, pErrText);
    case -4:
        return rechaza(410, pErrText);
    // Every code other than the four above is acceptance; a further refusal code from
    // ValidaDestinacionCancelada would pass unless it gets its own case.
    default:
        return true;
    }
}

bool ValidaLista(qint16 pEstado, const QString &pLista, const QString &pIespnalgat,
                 QString &pErrText)
{
    if (pEstado != 0 && pEstado != 1)
        return true;
    // Only the length decides: 11 characters select "G", while 10, any other length and an empty
    // position select "N".
    const QString nomenclatura = pIespnalgat.size() == 11 ? QStringLiteral("G") : QStringLiteral("N");
    return BatchFncDb::ExisteLista(pLista, nomenclatura) || rechaza(2048, pErrText);
}

// Takes the same parameters as its sibling checks but reads neither, so the error text stays
// unchanged.
bool ValidaCodEAN(const QString &pCodigo, QString &pErrText)
{
    Q_UNUSED(pCodigo);
    Q_UNUSED(pErrText);
    return true;
}

} // namespace BatchFnc
