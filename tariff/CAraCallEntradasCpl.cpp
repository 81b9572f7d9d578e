// The tariff control's complementary-data, suffix, advantage and cancellation inputs read from
// the local tables.
#include "AraCallFnc.h"

#include "AraCallFncDb.h"
#include "Globals.h"
#include "Recordset.h"
#include "Tarvel.h"
#include "UtilFnc.h"
#include "ZelError.h"

namespace AraCallFnc {

namespace {

void agregaCpl(const Recordset &rs, QuelobLista &lista)
{
    lista.Agrega(UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("CCPL"))),
                 UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("MCPL"))), QString());
}

} // namespace

// Appends to the caller's list without clearing it. Having no general data is normal, so the
// result is True in that case too.
bool AraLoadInfoCplGral(const QString &pIddt, QuelobLista &pLista)
{
    return trapped(QStringLiteral("AraCallFnc.AraLoadInfoCplGral"), [&] {
        Recordset rs;
        if (AraCallFncDb::LeeCplGral(pIddt, rs)) {
            for (; !rs.eof(); rs.moveNext())
                agregaCpl(rs, pLista);
        }
        return true;
    });
}

bool AraLoadInfoCpl_DB(const QString &pIddt, const QString &pNart, Tarvel &pAra)
{
    return trapped(QStringLiteral("AraCallFnc.AraLoadInfoCpl_DB"), [&] {
        auto complementaria = QuelobLista::nueva();
        // Item 0000 stands for the declaration itself, so the general data is put in front of the
        // item's own only for a real item.
        if (pNart != u"0000")
            AraLoadInfoCplGral(pIddt, *complementaria);
        Recordset rs;
        // When the item has no rows, the general data is still handed over, but the control's
        // suffix input is not set and keeps what it had.
        if (!AraCallFncDb::LeeCpl(pIddt, pNart, rs)) {
            pAra.setInfoCplEntrada(complementaria);
            return true;
        }
        auto sufijos = QuelobLista::nueva();
        for (; !rs.eof(); rs.moveNext()) {
            // Rows marked S in ICPLDIF are value suffixes and go to a separate list; any other
            // mark, or none, makes the row complementary data.
            const bool sufijo = UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("ICPLDIF"))) == u"S";
            agregaCpl(rs, sufijo ? *sufijos : *complementaria);
        }
        pAra.setSufijosEntrada(sufijos);
        pAra.setInfoCplEntrada(complementaria);
        return true;
    });
}

bool AraLoadVen_DB(const QString &pIddt, const QString &pNart, Tarvel &pAra)
{
    return trapped(QStringLiteral("AraCallFnc.AraLoadVen_DB"), [&] {
        Recordset rs;
        // An item without advantages still sends one key, the asterisk, so the control is given at
        // least one key when the reading succeeds.
        if (!AraCallFncDb::LeeSRG(pIddt, pNart, rs)) {
            pAra.AgregaClave(QStringLiteral("*"));
            return true;
        }
        for (; !rs.eof(); rs.moveNext())
            pAra.AgregaClave(UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("CSRG"))));
        return true;
    });
}

bool AraLoadDCN_DB(const QString &pIddt, Tarvel &pAra)
{
    return trapped(QStringLiteral("AraCallFnc.AraLoadDCN_DB"), [&] {
        const bool marcada = AraCallFncDb::CancelacionNcm(pIddt, Constantes::gSi);
        // The indicator is sent for both answers, as the yes or the no code, so a declaration
        // without the mark is stated and not left out.
        AgregaIndicadorNcm(pAra, marcada);
        return true;
    });
}

// The reference points into the list the control holds, so use it at once and do not keep it:
// AraLoadInfoART replaces that list.
QuelobLista &ListaItem(const Tarvel &pAra)
{
    const QuelobListaRef &lista = pAra.DatosItem();
    if (!lista)
        throw ZelError(91, QStringLiteral("Variable de objeto o bloque With no establecida"),
                       QStringLiteral("Zel"));
    return *lista;
}

void AgregaIndicadorNcm(Tarvel &pAra, bool pMarcada)
{
    // Adds to the existing item list, so the item data must be sent first; without it ListaItem
    // raises error 91.
    ListaItem(pAra).Agrega(QStringLiteral("INDNCM"), pMarcada ? Constantes::gSi : Constantes::gNo,
                  QString());
}

} // namespace AraCallFnc
