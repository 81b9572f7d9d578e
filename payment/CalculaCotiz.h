#pragma once

#include "Decimal.h"

#include <QString>

#include <optional>

// Exchange quotes between the settlement currency of liquidations (PTR "DEVLIQ"), the dollar
// ("DEVDOL") and the local currency of payments ("DEVLOC"), asked of the central system through
// "sd_impco" and held for the rest of the run.
//
// The error text chooses how failures are reported: blank shows them in boxes; anything else
// (callers pass "0") shows nothing and receives the text of the failure. Nothing is raised for a
// failed quote: every failure is a False result, a failed fetch leaves the held quote as it was
// and a failed conversion leaves its result untouched.
namespace CalculaCotiz {

// One quote: converts pImporte (rounded to 2 places on the wire) from pDe to pA at pFecha
// (dd/mm/yyyy). True when the reply carried a usable quote; only then are pConvertido and
// pCotiz written. A quote that is missing, not a number, zero or negative is a failed quote.
bool SrvSdImpco(const QString &pDe, const QString &pA, const QString &pFecha,
                const Decimal &pImporte, const QString &pTipo, const QString &pImpExp,
                Decimal &pConvertido, Decimal &pCotiz, QString &pErrText);

// Refresh the held dollar (local) quote of the settlement currency; 1 without a request when
// the two currencies are the same code.
bool ObtieneCotizDolar(const QString &pFecha, const QString &pImpExp, QString &pErrText);
bool ObtieneCotizLocal(const QString &pFecha, const QString &pImpExp, QString &pErrText);

// The held local quote; empty before the first successful fetch.
std::optional<Decimal> GetCotizLocal();

// Settlement currency to dollars (local currency): the amount times the held quote, fetched
// first when missing; not rounded. LiqALocal fetches at the operation date.
bool LiqADolar(const Decimal &pImporte, Decimal &pResultado, const QString &pFecha,
               const QString &pImpExp, QString &pErrText);
bool LiqALocal(const Decimal &pImporte, Decimal &pResultado, const QString &pImpExp,
               QString &pErrText);

// Dollars to local currency and back through the two held quotes, rounded to 2 places half
// away from zero; a missing quote is fetched first (local, then dollar), always interactively.
bool DolarALocal(const Decimal &pImporte, Decimal &pResultado, const QString &pFecha,
                 const QString &pImpExp);
bool LocalADolar(const Decimal &pImporte, Decimal &pResultado, const QString &pFecha,
                 const QString &pImpExp);

} // namespace CalculaCotiz
