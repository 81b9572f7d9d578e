// The manual-settlement control's header and item inputs.
#include "AraCallFnc.h"

#include "AraCallFncDb.h"
#include "CAraCall.h"
#include "Globals.h"
#include "Mandro.h"
#include "Recordset.h"
#include "UtilFnc.h"
#include "ZelError.h"

namespace AraCallFnc {

// Feeds the manual-settlement control in two passes over one list: first the declaration's header,
// then the item's position, merchandise and values. The header needs the declaration row and the
// STA row; if either is missing the function returns false before any setter has run, so pMandro
// keeps the data it had. A missing CIB row is tolerated. The order of filling, handing over and
// clearing matters, because both passes use the same list object.
bool MandroLoadInfo(const QString &pIddt, const QString &pIsta, const QString &pFechaFutura,
                    Mandro &pMandro, const CAraCall &pObj)
{
    return trapped(QStringLiteral("AraCallFnc.MandroLoadInfo"), [&] {
        auto lista = QuelobLista::nueva();
        auto agrega = [&](const char *key, const QString &value) {
            lista->Agrega(QString::fromLatin1(key), value, QString());
        };
        // A future date given by the caller wins over the object's taxable-moment date; when both
        // are empty the key is still sent, with an empty value.
        const QString oficializacion = pFechaFutura.isEmpty() ? pObj.Dartimponi : pFechaFutura;
        agrega("DDDTOFICIA",
               oficializacion.isEmpty() ? QString() : FechaOchoDigitos(oficializacion));
        {
            Recordset ddt;
            if (!AraCallFncDb::LeeDDT(pIddt, ddt))
                return false;
            AgregaCaratula(ddt, *lista, true);
        }
        const QString &si = Constantes::gSi;
        const QString &no = Constantes::gNo;
        const QString lapi = pObj.IddtApu.isEmpty() ? no : si;
        {
            Recordset cib;
            // No CIB row is a valid case and sends IBINSCR empty, unlike the two reads that end
            // the load.
            agrega("IBINSCR", AraCallFncDb::LeeCIB(pIddt, cib)
                                  ? UtilFnc::LeeCampoTexto(cib.value(QStringLiteral("CCIBEXENTO")))
                                  : QString());
        }
        {
            Recordset sta;
            if (!AraCallFncDb::LeeSTA(pIsta, sta))
                return false;
            agrega("CSTAREGARA", UtilFnc::LeeCampoTexto(sta.value(QStringLiteral("CSTAREGARA"))));
            agrega("NIVEL", QStringLiteral("I"));
        }
        // The control keeps its own copy: the same list is refilled with the item.
        pMandro.setDatosCaratula(lista);
        lista->Limpia();

        AgregaPosicion(*lista, pObj);
        agrega("SLLAMA", QString::number(pObj.CallNumber));
        AgregaMercaderia(*lista, pObj);
        agrega("MARTINSTMP", Numero(pObj.Martinstmp, 2));
        agrega("MARTINSCON", Numero(pObj.Martinscon, 2));
        AgregaValores(*lista, pObj, si, no);
        agrega("LAPI", lapi);
        // Any marked cancellation of the declaration, of whichever item.
        agrega("INDNCM", AraCallFncDb::CancelacionNcm(pIddt, si) ? si : no);
        pMandro.setDatosItem(lista);
        return true;
    });
}

} // namespace AraCallFnc
