// The item's amounts in the settlement currency and its taxable-moment date.
#include "CAraCall.h"

#include "AraCallDb.h"
#include "BatchFncMontos.h"
#include "CDataBase.h"
#include "CalculaCotiz.h"
#include "Globals.h"
#include "Recordset.h"
#include "UtilFnc.h"
#include "ZelError.h"

namespace {

// The quote of one of the declaration's amounts into the settlement currency, for the rate
// that converts the item's amount of the same kind.
struct CotizacionMonto
{
    QString liquidacion; // settlement currency
    QString impExp;      // the declaration's import/export indicator, "" when it has none

    // Returns the rate and writes the converted amount to pConvertido. A failed quote or a zero
    // rate throws first, so pConvertido then keeps its earlier value.
    Decimal cotiza(const QString &pMoneda, const Decimal &pMonto, const QString &pEtiqueta,
                   Value &pConvertido) const
    {
        Decimal convertido;
        Decimal cotiz;
        QString errText = QStringLiteral("0");
        const bool ok = CalculaCotiz::SrvSdImpco(
            pMoneda, liquidacion, Inicio::baseDeDatos(QStringLiteral("CAraCall")).OperDate(),
            pMonto, QStringLiteral("LIQ"), impExp, convertido, cotiz, errText);
        // A rate of 0 would zero the item's amounts and later divide the base by it.
        if (ok && cotiz.isZero())
            errText = QStringLiteral("La cotización de %1 es 0").arg(pMoneda);
        if (!ok || cotiz.isZero())
            throw ZelError(ZelError::DomainNumber,
                           errText + QStringLiteral(" [") + pEtiqueta + QStringLiteral("]"),
                           QStringLiteral("CalculoCotizacion[") + pEtiqueta + QStringLiteral("]"));
        pConvertido = convertido;
        return cotiz;
    }

    // Freight and insurance: an empty currency is taken in the currency converted last, the
    // settlement currency at 1, the currency converted just before at its rate; any other is
    // quoted. pAnterior becomes this currency.
    Decimal tasaSiguiente(const QString &pMoneda, const Decimal &pMonto, const QString &pEtiqueta,
                          const Decimal &pTasa, QString &pAnterior, Value &pConvertido) const
    {
        // With EUR as settlement currency and a FOB in USD at 0.9, a freight with no currency or
        // in USD keeps 0.9, one in EUR gets 1, and one in GBP is quoted.
        Decimal tasa = pTasa;
        if (pMoneda.isEmpty() || (pMoneda != liquidacion && pMoneda == pAnterior)) {
            // the rate of the previous amount goes on
        } else if (pMoneda == liquidacion) {
            tasa = Decimal(1);
        } else {
            tasa = cotiza(pMoneda, pMonto, pEtiqueta, pConvertido);
        }
        // The currency has to move on together with the rate. After a freight in the settlement
        // currency the running rate is 1, so an insurance in USD must be quoted again even if the
        // FOB was in USD.
        pAnterior = pMoneda;
        return tasa;
    }
};

} // namespace

// Rates are obtained by quoting the declaration's totals and are then applied to the item's own
// amounts. The order FOB, freight, insurance is binding, since each step can inherit the rate of
// the one before. From the converted amounts come the taxable base, the amount passed to the
// suspension calculation, and the base in FOB currency.
bool CAraCall::MontosArancel()
{
    return trapped(QStringLiteral("CAraCall.MontosArancel"), [&] {
        CDataBase &db = Inicio::baseDeDatos(QStringLiteral("CAraCall"));
        const QString liquidacion = db.PtrCNat(QStringLiteral("DEVLIQ"), 1);
        Recordset rs;
        if (!AraCallDb::LeeDDTPorIddt(Iddt, rs))
            throw ZelError(ZelError::DomainNumber, QStringLiteral("No se encuentra la declaración"),
                           QStringLiteral("GetRs"));
        auto texto = [&](const char *columna) {
            return UtilFnc::LeeCampoTexto(rs.value(QLatin1String(columna)));
        };
        auto monto = [&](const char *columna) {
            return UtilFnc::LeeCampoDecimal(rs.value(QLatin1String(columna)));
        };
        const CotizacionMonto cotizacion{liquidacion, texto("CDDTIMPEXP")};

        // FOB and adjustments.
        const QString monedaFob = texto("CDDTDEVFOB");
        // Stays empty when the FOB is in the settlement currency, as no quoted rate exists that
        // the freight could reuse.
        QString anterior;
        Decimal tasa(1);
        if (monedaFob != liquidacion) {
            tasa =
                cotizacion.cotiza(monedaFob, monto("MDDTFOB"), QStringLiteral("FOB"), ConvMDDTFOB);
            anterior = monedaFob;
        }
        // Kept apart because tasa goes on to hold the freight and insurance rates, while the
        // adjustments and the division at the end need the FOB's.
        const Decimal tasaFob = tasa;
        ConvMARTFOB = MARTFOB.toDecimal() * tasaFob;
        ConvMARTAJUINC = MARTAJUINC.toDecimal() * tasaFob;
        ConvMARTJUDED = MArtAjuDed.toDecimal() * tasaFob;

        tasa = cotizacion.tasaSiguiente(texto("CDDTDEVFLE"), monto("MDDTFLE"),
                                        QStringLiteral("FLETE"), tasa, anterior, ConvMDDTFLE);
        ConvMARTFLE = MARTFLE.toDecimal() * tasa;

        tasa = cotizacion.tasaSiguiente(texto("CDDTDEVASS"), monto("MDDTASS"),
                                        QStringLiteral("SEGURO"), tasa, anterior, ConvMDDTASS);
        ConvMARTASS = MARTASS.toDecimal() * tasa;

        const Decimal fob = ConvMARTFOB.toDecimal();
        const Decimal flete = ConvMARTFLE.toDecimal();
        const Decimal seguro = ConvMARTASS.toDecimal();
        const Decimal ajuInc = ConvMARTAJUINC.toDecimal();
        const Decimal ajuDed = ConvMARTJUDED.toDecimal();
        if (db.NatPtr(QStringLiteral("IMPEXP"), Constantes::gImpExp) == 0) {
            // Imports are taxed with freight and insurance included: 1000 + 100 + 10, plus 20 and
            // minus 5 of adjustments, gives 1125.
            MArtBasImp = fob + flete + seguro + ajuInc - ajuDed;
        } else {
            // A zero coefficient would wipe out the base, so it counts as 1, and the field itself
            // is changed to match.
            if (Martcoefic.toDecimal().isZero())
                Martcoefic = Decimal(1);
            // Here freight and insurance stay out, and Martinstmp is subtracted as it stands, with
            // no conversion. For example (1000 + 20 - 5 - 115) at a coefficient of 0.5 gives 450.
            MArtBasImp = (fob + ajuInc - ajuDed - Martinstmp.toDecimal()) * Martcoefic.toDecimal();
        }

        // The adjustments are left out of the sum passed here, unlike in the taxable base.
        if (!BatchFnc::MontoSiSuspensiva(fob + flete + seguro, MArtMonDsp))
            throw ZelError(ZelError::DomainNumber,
                           QStringLiteral("Error al calcular el monto disponible."),
                           QStringLiteral("CalculaMartmondsp"));

        // The same base in the FOB currency: 1125 at a rate of 1.25 gives 900. GetInfoAraConcepts
        // may later replace it with the base of the duty concept.
        MArtBasDiv = MArtBasImp;
        if (monedaFob != liquidacion)
            MArtBasDiv = MArtBasImp.toDecimal() / tasaFob;
        CotDivisa = tasaFob;
        return true;
    });
}

// Chooses Dartimponi from the rule stored for the current ISTA and the item's Carttyp. Without a
// rule, or with a code that matches none of the five options, the date stays as it was.
// PresupuestarItem stops with message 2217 if it ends up empty.
void CAraCall::CalcMomentoImponible()
{
    trapped(QStringLiteral("CAraCall.CalcMomentoImponible"), [&] {
        CDataBase &db = Inicio::baseDeDatos(QStringLiteral("CAraCall"));
        QString codigos[5];
        for (int opcion = 1; opcion <= 5; ++opcion)
            codigos[opcion - 1] = db.PtrCNat(QStringLiteral("MMTIMP"), qint16(opcion));
        Value regla;
        if (!AraCallDb::LeeReglaMomentoImponible(Constantes::gIstaActual, Carttyp, regla))
            return;
        if (regla.isNull() || regla.isEmpty())
            return;
        const QString codigo = UtilFnc::LeeCampoTexto(regla);
        int opcion = 0;
        // Options run from 1 to 5 and the array from 0 to 4; the first match ends the search and 0
        // means none was found.
        for (int i = 0; i < 5 && opcion == 0; ++i) {
            if (codigo == codigos[i])
                opcion = i + 1;
        }
        switch (opcion) {
        case 1:
        case 3:
            // Clearing the date makes the item budget stop, because it requires one.
            Dartimponi.clear();
            break;
        case 2:
            Dartimponi = db.OperDate();
            break;
        case 4:
            // Without an arrival date the operation date stands in.
            Dartimponi = Dddtarvtrn.isEmpty() ? db.OperDate() : Dddtarvtrn;
            break;
        case 5:
            // No substitute here: an empty Dddtdjv leaves the taxable moment empty as well.
            Dartimponi = Dddtdjv;
            break;
        default:
            break;
        }
    });
}
