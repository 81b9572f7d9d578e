// The spread of the declaration's insurance and freight over one item.
#include "BatchFncProrrateo.h"

#include "BatchFncMontos.h"
#include "CAraCall.h"
#include "CatalogoIdentificadores.h"
#include "Globals.h"
#include "ItemDb.h"
#include "UtilFnc.h"

namespace BatchFnc {
namespace {

// The remainder of a declaration total once the other items' share is taken;
// kept when the given value already completes the total to one decimal.
void completaResto(const Decimal &pTotal, const Decimal &pOtros,
                   Decimal &pMonto) {
  if (Catalogo::ComparaImportes(pOtros + pMonto, pTotal, 1))
    return;
  const Decimal resto = pTotal - pOtros;
  pMonto = resto.sign() >= 0 ? resto : Decimal();
}

Decimal cuota(const Decimal &pTotal, const Decimal &pFob,
              const Decimal &pFobDdt) {
  if (pFobDdt.isZero())
    return Decimal();
  return UtilFnc::Redondea(pTotal * (pFob / pFobDdt), 2);
}

} // namespace

void ProrrateaMontosItem(const CAraCall &pAra, const Decimal &pFob,
                         Decimal &pSeguro, Decimal &pFlete, Decimal &pAjuInc,
                         Decimal &pAjuDed, Decimal &pPrecioUnitario,
                         const Decimal &pCantidad, const QString &pNartext) {
  const Decimal fobDdt = pAra.MDDTFOB.toDecimal();
  const Decimal seguroDdt = pAra.MDdtAss.toDecimal();
  const Decimal fleteDdt = pAra.MDDTFLE.toDecimal();

  bool resto = false;
  if (pNartext.trimmed().toInt() >=
      ItemDb::UltimoItem(Constantes::gIddtActual, 0)) {
    const Decimal fobOtros = SumaItems(QStringLiteral("MARTFOB"), pNartext);
    resto = Catalogo::ComparaImportes(fobOtros + pFob, fobDdt, 1);
    if (resto) {
      completaResto(seguroDdt, SumaItems(QStringLiteral("MARTASS"), pNartext),
                    pSeguro);
      completaResto(fleteDdt, SumaItems(QStringLiteral("MARTFLE"), pNartext),
                    pFlete);
    }
  }
  if (!resto) {
    pSeguro = cuota(seguroDdt, pFob, fobDdt);
    pFlete = cuota(fleteDdt, pFob, fobDdt);
  }

  // A declaration without FOB leaves its ratios unset.
  const Decimal porcInc = UtilFnc::LeeCampoDecimal(pAra.PorcAJUINC);
  const Decimal porcDed = UtilFnc::LeeCampoDecimal(pAra.PorcAJUDED);
  if (!porcInc.isZero())
    pAjuInc = porcInc * pFob;
  if (!porcDed.isZero())
    pAjuDed = porcDed * pFob;
  if (pCantidad.sign() > 0)
    pPrecioUnitario = UtilFnc::Redondea(pFob / pCantidad, 5);
}

} // namespace BatchFnc
