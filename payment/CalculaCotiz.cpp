/*
 * Fetches exchange quotes from the central system, keeps the dollar and local ones in gCotizDolar
 * and gCotizLocal, and converts amounts with them. The conversions first fetch a quote that is
 * missing or not positive, through ObtieneCotizDolar or ObtieneCotizLocal, which compare the
 * currency codes in obtieneCotiz and reach the server through SrvSdImpco. A positive held quote is
 * used whatever date a conversion is given; to have the quote of another date, the matching
 * Obtiene function must be called first.
 */
#include "CalculaCotiz.h"

#include "CDataBase.h"
#include "CatalogoMensajes.h"
#include "Dialogs.h"
#include "Globals.h"
#include "UtilFnc.h"
#include "ZelError.h"
#include "ZelSrv.h"

namespace CalculaCotiz {
namespace {

constexpr int TituloCotizacion = 30;

bool interactivo(const QString &errText)
{
    // Blanks count as empty, so a text of spaces reports in boxes while "0" reports through the
    // text.
    return errText.trimmed().isEmpty();
}

// The mode is read from the same text that receives the failure: once errText holds a message, a
// later call with it reports silently.
void informaFalla(const QString &texto, QString &errText)
{
    if (interactivo(errText))
        Dialogs::message(texto, Catalogo::ObtieneMensaje(TituloCotizacion),
                         Dialogs::Icon::Critical);
    else
        errText = texto;
}

// A quote of zero or less counts as missing, so it is fetched again instead of being used as a
// divisor.
bool faltante(const std::optional<Decimal> &cotiz)
{
    return !cotiz || cotiz->sign() <= 0;
}

QString moneda(const QString &tipo)
{
    if (!Inicio::gDataBase)
        throw ZelError(91, QStringLiteral("No hay base de datos abierta"),
                       QStringLiteral("CalculaCotiz"));
    return Inicio::gDataBase->PtrCNat(tipo, 1);
}

// The held quote of the settlement currency against the currency of PTR `tipoDestino`.
bool obtieneCotiz(const QString &tipoDestino, std::optional<Decimal> &held, const QString &pFecha,
                  const QString &pImpExp, QString &pErrText)
{
    const QString liq = moneda(QStringLiteral("DEVLIQ"));
    const QString destino = moneda(tipoDestino);
    // Equal codes convert one to one, which spares the request and replaces whatever was held.
    if (liq == destino) {
        held = Decimal(1);
        return true;
    }
    // Locals take the reply, and held changes only after success. The 100 is just an amount to
    // convert; only the quote is kept.
    Decimal convertido;
    Decimal cotiz;
    if (!SrvSdImpco(liq, destino, pFecha, Decimal(100), QStringLiteral("PAG"), pImpExp, convertido,
                    cotiz, pErrText))
        return false;
    held = cotiz;
    return true;
}

// Both quotes for a conversion between dollars and local currency, fetched while missing.
bool cotizacionesCruzadas(const QString &pFecha, const QString &pImpExp)
{
    // Blank text makes both fetches interactive; it is cleared again so that nothing left by the
    // first silences the second. A local quote already fetched stays held if the dollar one fails.
    QString errText;
    if (faltante(gCotizLocal) && !ObtieneCotizLocal(pFecha, pImpExp, errText))
        return false;
    errText.clear();
    if (faltante(gCotizDolar) && !ObtieneCotizDolar(pFecha, pImpExp, errText))
        return false;
    return true;
}

// amount x quote of the target / quote of the source, rounded to 2 places.
bool conversionCruzada(const Decimal &pImporte, Decimal &pResultado, const QString &pFecha,
                       const QString &pImpExp, const std::optional<Decimal> &destino,
                       const std::optional<Decimal> &origen)
{
    // destino and origen refer to the held globals themselves, so they see what this call has just
    // fetched; copies would still be empty. With a local quote of 900 and a dollar quote of 1.5,
    // 10 dollars give 10 x 900 / 1.5 = 6000.00.
    if (!cotizacionesCruzadas(pFecha, pImpExp))
        return false;
    pResultado = UtilFnc::Redondea(Value(pImporte * *destino / *origen), 2);
    return true;
}

} // namespace

bool SrvSdImpco(const QString &pDe, const QString &pA, const QString &pFecha,
                const Decimal &pImporte, const QString &pTipo, const QString &pImpExp,
                Decimal &pConvertido, Decimal &pCotiz, QString &pErrText)
{
    auto msg = std::make_unique<MensajeSrv>();
    msg->Limpia();
    msg->PoneCelda(0, 0, pDe);
    msg->PoneCelda(0, 1, pA);
    msg->PoneCelda(0, 2, pFecha);
    msg->PoneCelda(0, 3, UtilFnc::Redondea(Value(pImporte), 2).toDotString(2));
    msg->PoneCelda(0, 4, pTipo);
    msg->PoneCelda(0, 5, pImpExp);
    msg->PoneCelda(0, 6, QStringLiteral("P"));
    msg->PoneCelda(0, 7, Constantes::gAduana);

    if (!ZelSrv::EjecutaServicio(QStringLiteral("sd_impco"), msg, 2100, TituloCotizacion,
                                 pErrText)) {
        // In silent mode the text left by the failed call is read as a message number and replaced
        // by that message.
        if (!interactivo(pErrText))
            pErrText = Catalogo::ObtieneMensaje(pErrText.toInt());
        return false;
    }
    // A reply of one row carries no quote; its second cell is reported as the reason.
    if (msg->Filas() == 1) {
        informaFalla(msg->Celda(0, 1), pErrText);
        return false;
    }
    // Every conversion divides by a held quote: one that is missing, unreadable or not
    // positive must never be held.
    const auto convertido = Decimal::parseDot(msg->Celda(1, 0));
    const auto cotiz = Decimal::parseDot(msg->Celda(1, 1));
    // A converted amount of zero is accepted; only the quote has to be positive.
    if (!convertido || !cotiz || cotiz->sign() <= 0) {
        informaFalla(QStringLiteral("El sistema central no devolvió una cotización válida de %1 a "
                                    "%2 al %3 (cotización \"%4\", importe \"%5\").")
                         .arg(pDe, pA, pFecha, msg->Celda(1, 1), msg->Celda(1, 0)),
                     pErrText);
        return false;
    }
    pConvertido = *convertido;
    pCotiz = *cotiz;
    return true;
}

bool ObtieneCotizDolar(const QString &pFecha, const QString &pImpExp, QString &pErrText)
{
    return obtieneCotiz(QStringLiteral("DEVDOL"), gCotizDolar, pFecha, pImpExp, pErrText);
}

bool ObtieneCotizLocal(const QString &pFecha, const QString &pImpExp, QString &pErrText)
{
    return obtieneCotiz(QStringLiteral("DEVLOC"), gCotizLocal, pFecha, pImpExp, pErrText);
}

std::optional<Decimal> GetCotizLocal()
{
    return gCotizLocal;
}

bool LiqADolar(const Decimal &pImporte, Decimal &pResultado, const QString &pFecha,
               const QString &pImpExp, QString &pErrText)
{
    if (faltante(gCotizDolar) && !ObtieneCotizDolar(pFecha, pImpExp, pErrText))
        return false;
    pResultado = pImporte * *gCotizDolar;
    return true;
}

bool LiqALocal(const Decimal &pImporte, Decimal &pResultado, const QString &pImpExp,
               QString &pErrText)
{
    if (faltante(gCotizLocal) &&
        !ObtieneCotizLocal(Inicio::gDataBase ? Inicio::gDataBase->OperDate() : QString(), pImpExp,
                           pErrText))
        return false;
    pResultado = pImporte * *gCotizLocal;
    return true;
}

bool DolarALocal(const Decimal &pImporte, Decimal &pResultado, const QString &pFecha,
                 const QString &pImpExp)
{
    return conversionCruzada(pImporte, pResultado, pFecha, pImpExp, gCotizLocal, gCotizDolar);
}

bool LocalADolar(const Decimal &pImporte, Decimal &pResultado, const QString &pFecha,
                 const QString &pImpExp)
{
    return conversionCruzada(pImporte, pResultado, pFecha, pImpExp, gCotizDolar, gCotizLocal);
}

} // namespace CalculaCotiz
