// The checks of the item's amounts and quantities, the cross-field rule between them, and the
// two item numbers.
#include "BatchFncValida.h"

#include "BatchFncDb.h"
#include "BatchFncProtocolo.h"
#include "CDataBase.h"
#include "Globals.h"
#include "ItemDb.h"
#include "UtilFnc.h"

using BatchFncProtocolo::base;
using BatchFncProtocolo::rechaza;

namespace BatchFnc {
namespace {

// Accepts or rejects single values of an item and, in ValidaMontos, their agreement with one
// another. Apart from ValidaNartext, a failed check returns the result of rechaza, which gets a
// message number and the caller's error text. The sign tests and the insurance and freight rule
// are shared helpers, so the public functions mostly supply numbers. ValidaQartuntdcl and
// ValidaQartuntest also write derived quantities into their reference parameters, and only once
// the quantity has passed. The item number checks work on the current declaration held in
// Constantes::gIddtActual.
const QString kKilogramo = QStringLiteral("01");

// Zero passes here, unlike in positivo. Rejection relies on rechaza returning false, since its
// result becomes the result of the check.
bool noNegativo(const Decimal &valor, int numero, QString &errText)
{
    return valor.sign() >= 0 || rechaza(numero, errText);
}

bool positivo(const Decimal &valor, int numero, QString &errText)
{
    return valor.sign() > 0 || rechaza(numero, errText);
}

// Insurance and freight share one rule; they differ in the column and the messages.
struct ReglaMonto
{
    // Kept as a plain UTF-16 literal so that the rules can be constexpr; it becomes a QString only
    // for the sum check.
    const char16_t *columna;
    int excedeDeclaracion;
    int excedeSuma;
    int obligatorio;
};

// Two independent stages: the limits apply to a positive amount of an item that is not of type
// "G", the obligation applies to every type when estado is 0. With estado 0 an amount of 0 is
// rejected with regla.obligatorio; with estado 1 the same 0 is accepted.
bool validaMontoDeclarado(const ReglaMonto &regla, qint16 estado, const Decimal &monto,
                          const Decimal &montoDdt, const QString &tipo, const QString &nartext,
                          QString &errText)
{
    if (monto.sign() > 0 && tipo != u"G") {
        // The item alone is compared before the sum, so an oversized single amount gets its own
        // message. An amount equal to the declaration's passes, with no tolerance such as
        // ValidaMartfob grants.
        if (monto > montoDdt)
            return rechaza(regla.excedeDeclaracion, errText);
        if (!ItemDb::VerifSumaItems(monto, QString::fromUtf16(regla.columna), montoDdt, tipo,
                                    nartext))
            return rechaza(regla.excedeSuma, errText);
    }
    if (estado != 0)
        return true;
    return monto.sign() > 0 || rechaza(regla.obligatorio, errText);
}

} // namespace

bool ValidaMartajuinc(const Decimal &pValor, QString &pErrText)
{
    return noNegativo(pValor, 4050, pErrText);
}

bool ValidaMartjuded(const Decimal &pValor, QString &pErrText)
{
    return noNegativo(pValor, 4050, pErrText);
}

bool ValidaMartinscon(const Decimal &pValor, QString &pErrText)
{
    return noNegativo(pValor, 2135, pErrText);
}

bool ValidaMartinstmp(const Decimal &pValor, QString &pErrText)
{
    return noNegativo(pValor, 2135, pErrText);
}

bool ValidaFobSubitem(const Decimal &pValor, QString &pErrText)
{
    return positivo(pValor, 2134, pErrText);
}

bool ValidaQaficanc(const Decimal &pValor, QString &pErrText)
{
    return positivo(pValor, 2135, pErrText);
}

bool ValidaQartuntApu(const Decimal &pValor, QString &pErrText)
{
    return positivo(pValor, 2135, pErrText);
}

bool ValidaQsbtUntEst(const Decimal &pValor, QString &pErrText)
{
    return positivo(pValor, 2135, pErrText);
}

bool ValidaSCant(const Decimal &pValor, QString &pErrText)
{
    return positivo(pValor, 2135, pErrText);
}

bool ValidaSCantEsp(const Decimal &pValor, QString &pErrText)
{
    return positivo(pValor, 2135, pErrText);
}

bool ValidaMartfob(const Decimal &pFob, const Decimal &pFobDdt, const QString &pTipo,
                   const QString &pNartext, QString &pErrText)
{
    if (pFob.sign() <= 0)
        return rechaza(2134, pErrText);
    // A final product is not held against the declaration.
    if (pTipo == u"G")
        return true;
    // One hundredth of tolerance: against a declared 100.00, an item of 100.01 passes and 100.02
    // gets 2130. The sum check below receives the declared amount without that hundredth.
    if (pFob > pFobDdt + Decimal::parseDot(QStringLiteral("0.01")).value())
        return rechaza(2130, pErrText);
    if (!ItemDb::VerifSumaItems(pFob, QStringLiteral("MARTFOB"), pFobDdt, pTipo, pNartext))
        return rechaza(2131, pErrText);
    return true;
}

bool ValidaMartass(qint16 pEstado, const Decimal &pMonto, const Decimal &pMontoDdt,
                   const QString &pTipo, const QString &pNartext, QString &pErrText)
{
    static constexpr ReglaMonto seguro{u"MARTASS", 9074, 9075, 9076};
    return validaMontoDeclarado(seguro, pEstado, pMonto, pMontoDdt, pTipo, pNartext, pErrText);
}

bool ValidaMartfle(qint16 pEstado, const Decimal &pMonto, const Decimal &pMontoDdt,
                   const QString &pTipo, const QString &pNartext, QString &pErrText)
{
    static constexpr ReglaMonto flete{u"MARTFLE", 9071, 9072, 9073};
    return validaMontoDeclarado(flete, pEstado, pMonto, pMontoDdt, pTipo, pNartext, pErrText);
}

bool ValidaMartcoefic(const Decimal &pCoeficiente, QString &pErrText)
{
    // The limit of 100 holds only when the looked-up IMPEXP value is 0; exactly 100 is still
    // accepted.
    if (base().NatPtr(QStringLiteral("IMPEXP"), Constantes::gImpExp) == 0 &&
        pCoeficiente > Decimal(100))
        return rechaza(2145, pErrText);
    return true;
}

bool ValidaQartkgrnet(const Decimal &pKilos, const QString &pUnidadDcl, const Decimal &pCantDcl,
                      QString &pErrText)
{
    if (pKilos.sign() <= 0)
        return rechaza(2135, pErrText);
    // Net kilos must equal the declared quantity when that is itself in kilograms. A declared
    // quantity of zero skips the comparison: 12.5 kilos pass against 0 but get 2122 against 12.
    if (pUnidadDcl == kKilogramo && !pCantDcl.isZero() && pCantDcl != pKilos)
        return rechaza(2122, pErrText);
    return true;
}

// Besides checking the quantity, this spreads it to the fields that must agree with it. A target
// whose unit differs keeps its earlier value, and a rejected quantity changes none of them.
bool ValidaQartuntdcl(const Decimal &pCantidad, const Decimal &pFob, Decimal &pPrecioUnitario,
                      const QString &pUnidadDcl, const QString &pUnidadEst, Decimal &pCantEst,
                      Decimal &pKilos, const QString &pUnidadEsp, Decimal &pCantEsp,
                      QString &pErrText)
{
    if (pCantidad.sign() <= 0)
        return rechaza(2135, pErrText);
    // The sign test above keeps the divisor from being zero. A FOB of 100 over a quantity of 8
    // gives 12.5.
    pPrecioUnitario = UtilFnc::Redondea(pFob / pCantidad, 5);
    // Two units that are both empty would compare equal, so the emptiness test prevents a copy
    // before a unit is known.
    if (!pUnidadDcl.isEmpty() && pUnidadDcl == pUnidadEst)
        pCantEst = pCantidad;
    if (!pUnidadDcl.isEmpty() && pUnidadDcl == pUnidadEsp)
        pCantEsp = pCantidad;
    if (pUnidadDcl == kKilogramo)
        pKilos = pCantidad;
    return true;
}

bool ValidaQartuntest(const Decimal &pCantidad, const QString &pUnidadDcl,
                      const QString &pUnidadEst, Decimal &pKilos, Decimal &pCopiaDcl,
                      QString &pErrText)
{
    if (pCantidad.sign() <= 0)
        return rechaza(2135, pErrText);
    // Written in both cases: when the units differ, the caller's earlier copy is replaced by a
    // default Decimal rather than kept.
    pCopiaDcl = pUnidadEst == pUnidadDcl ? pCantidad : Decimal();
    if (pUnidadEst == kKilogramo)
        pKilos = pCantidad;
    return true;
}

// Answers without a message so that ValidaMontos can attach a different number for each unit. Zero
// kilos or another unit always agree. With 10 kilos, a quantity of 9 in kilograms fails, and so
// does 0, which ValidaQartkgrnet would let through.
bool VerifCantidadKilos(const Decimal &pKilos, const QString &pUnidad, const Decimal &pCantidad)
{
    return !(pUnidad == kKilogramo && !pKilos.isZero() && pCantidad != pKilos);
}

// Stops at the first broken rule, so the order of the tests decides which message the user gets
// when several fail.
bool ValidaMontos(const Decimal &pFob, const Decimal &pAjuDed, const Decimal &pAjuInc,
                  const Decimal &pKilos, const QString &pUnidadDcl, const Decimal &pCantDcl,
                  const QString &pUnidadEst, const Decimal &pCantEst, const QString &pUnidadEsp,
                  const Decimal &pCantEsp, QString &pErrText)
{
    if (pFob.sign() <= 0)
        return rechaza(2134, pErrText);
    // Deductions may use up the whole FOB plus additions but not exceed it: with 100 and 20, a
    // deduction of 120 passes and 120.01 gets 2132. Both sides are rounded alike so that digits
    // beyond the rounding do not decide.
    if (UtilFnc::Redondea(pAjuDed, 6) > UtilFnc::Redondea(pFob + pAjuInc, 6))
        return rechaza(2132, pErrText);
    if (!VerifCantidadKilos(pKilos, pUnidadDcl, pCantDcl))
        return rechaza(2123, pErrText);
    if (!VerifCantidadKilos(pKilos, pUnidadEst, pCantEst))
        return rechaza(2122, pErrText);
    if (!VerifCantidadKilos(pKilos, pUnidadEsp, pCantEsp))
        return rechaza(2121, pErrText);
    // From here on, quantities expressed in the same unit must be identical, whatever that unit
    // is; the pairs are compared one by one.
    if (pUnidadEst == pUnidadDcl && pCantEst != pCantDcl)
        return rechaza(2160, pErrText);
    if (pUnidadEsp == pUnidadDcl && pCantEsp != pCantDcl)
        return rechaza(2161, pErrText);
    if (pUnidadEsp == pUnidadEst && pCantEsp != pCantEst)
        return rechaza(2162, pErrText);
    return true;
}

bool ValidaNartext(const QString &pNartext, QString &pErrText)
{
    if (BatchFncDb::ExisteNartext(Constantes::gIddtActual, pNartext))
        return true;
    // The item form shows 2010 itself; this check never does.
    pErrText = QStringLiteral("2010");
    return false;
}

bool ValidaNartprdfin(const QString &pNartprdfin, QString &pErrText)
{
    // Pads to the four characters used for the lookup: "7" becomes "0007". Longer text keeps its
    // last four characters, and an empty one becomes "0000".
    const QString numero = (QStringLiteral("0000") + pNartprdfin).right(4);
    QString tipo;
    if (!BatchFncDb::TipoDeItem(Constantes::gIddtActual, numero, tipo))
        return rechaza(2030, pErrText);
    // An item that exists but is not of type "G" gets 2031, apart from the 2030 of an item that is
    // not found.
    if (tipo != u"G")
        return rechaza(2031, pErrText);
    return true;
}

} // namespace BatchFnc
