// The tariff calculation of a whole declaration (item "0000") and its amounts in the settlement
// currency.
#include "CAraCall.h"

#include "AraCallDb.h"
#include "AraCallGeneralDb.h"
#include "CDataBase.h"
#include "CalculaCotiz.h"
#include "Globals.h"
#include "Recordset.h"
#include "UtilFnc.h"
#include "ZelError.h"

// Prepares and runs the tariff calculation for a declaration as a whole. The amounts come first:
// the taxable base is summed, then FOB, freight and insurance are taken from the declaration and
// quoted into the settlement currency where theirs differs. The control is then run and its
// results are read back through the same ExecArancel and GetAraMem that the item budget uses. The
// FOB rate stays in CotDivisa, where the reading of the concepts finds it.
bool CAraCall::MontosArancelPrg()
{
    return trapped(QStringLiteral("CAraCall.MontosArancelPrg"), [&] {
        Value suma;
        if (!AraCallGeneralDb::SumaBaseImponible(Iddt, suma))
            throw ZelError(ZelError::DomainNumber,
                           QStringLiteral("No se encuentra la Base imponible"),
                           QStringLiteral("GetRs"));
        // AraLoadInfoPrgn later sends this sum, rounded to two decimals, as MDDTBASIMP.
        MDdtBasImp = UtilFnc::LeeCampoDecimal(suma);

        CDataBase &db = Inicio::baseDeDatos(QStringLiteral("CAraCall"));
        const QString liquidacion = db.PtrCNat(QStringLiteral("DEVLIQ"), 1);
        Recordset ddt;
        if (!AraCallDb::LeeDDTPorIddt(Iddt, ddt))
            throw ZelError(ZelError::DomainNumber, QStringLiteral("No se encuentra la declaración"),
                           QStringLiteral("GetRs"));
        auto texto = [&](const char *columna) {
            return UtilFnc::LeeCampoTexto(ddt.value(QLatin1String(columna)));
        };
        auto monto = [&](const char *columna) {
            return UtilFnc::LeeCampoDecimal(ddt.value(QLatin1String(columna)));
        };
        const QString impExp = texto("CDDTIMPEXP");
        // One amount quoted into the settlement currency; the converted amount replaces the
        // field only when the quote succeeded.
        auto cotiza = [&](const QString &pMoneda, const Decimal &pMonto, const QString &pEtiqueta,
                          Value &pCampo) {
            Decimal convertido;
            Decimal tasa;
            QString errText = QStringLiteral("0");
            if (!CalculaCotiz::SrvSdImpco(pMoneda, liquidacion, db.OperDate(), pMonto,
                                          QStringLiteral("LIQ"), impExp, convertido, tasa, errText))
                throw ZelError(ZelError::DomainNumber, errText,
                               QStringLiteral("CalculoCotizacion[") + pEtiqueta + u']');
            pCampo = convertido;
            return tasa;
        };

        ConvMDDTFOB = monto("MDDTFOB");
        // A FOB already in the settlement currency needs no quote and counts at rate 1, which
        // keeps CotDivisa usable as a divisor.
        Decimal tasaFob(1);
        if (texto("CDDTDEVFOB") != liquidacion)
            tasaFob =
                cotiza(texto("CDDTDEVFOB"), monto("MDDTFOB"), QStringLiteral("FOB"), ConvMDDTFOB);

        const QString devFle = texto("CDDTDEVFLE");
        if (!devFle.isEmpty()) {
            ConvMDDTFLE = monto("MDDTFLE");
            // The rate returned for freight, and below for insurance, is dropped: just the
            // converted amount is wanted, since CotDivisa stands for the FOB currency alone.
            if (devFle != liquidacion)
                cotiza(devFle, monto("MDDTFLE"), QStringLiteral("FLETE"), ConvMDDTFLE);
        }
        const QString devAss = texto("CDDTDEVASS");
        if (!devAss.isEmpty()) {
            ConvMDDTASS = monto("MDDTASS");
            if (devAss != liquidacion)
                cotiza(devAss, monto("MDDTASS"), QStringLiteral("SEGURO"), ConvMDDTASS);
        }
        ddt.close();
        // Stored after the last quote, so a quote that throws leaves the earlier rate in place.
        CotDivisa = tasaFob;
        return true;
    });
}

// A declaration with a zero FOB skips the conversion and goes straight to the control. ExecArancel
// must come before GetAraMem: it leaves CallNumber at 1, by which the reading knows this is the
// object's own run and not a model's.
bool CAraCall::PresupuestarCaratula()
{
    return trapped(QStringLiteral("CAraCall.PresupuestarCaratula"), [&] {
        if (!MDDTFOB.toDecimal().isZero())
            MontosArancelPrg();
        if (!ExecArancel())
            return false;
        return GetAraMem();
    });
}
