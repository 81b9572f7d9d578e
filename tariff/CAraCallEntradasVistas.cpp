// The tariff control's inputs taken from the item form's lists.
#include "AraCallFncVistas.h"

#include "AraCallFnc.h"
#include "Globals.h"
#include "Tarvel.h"
#include "ZelError.h"

#include <QTreeWidget>

namespace AraCallFnc {

// Turns rows of the item form's lists into inputs of the tariff control: suffixes and
// complementary information, keys for the control, and the cancellation indicator. The three
// loaders are independent of one another and write straight into the Tarvel they are given.
bool AraLoadInfCpl(const QString &pIddt, const QTreeWidget &pLVInfAd, Tarvel &pAra)
{
    return trapped(QStringLiteral("AraCallFnc.AraLoadInfCpl"), [&] {
        auto sufijos = QuelobLista::nueva();
        auto complementaria = QuelobLista::nueva();
        for (int i = 0; i < pLVInfAd.topLevelItemCount(); ++i) {
            const QTreeWidgetItem *row = pLVInfAd.topLevelItem(i);
            // The tag in column 0's user data splits one widget into two lists: "S" goes to the
            // suffixes, and any other tag, or none, to the complementary information.
            const bool sufijo = row->data(0, Qt::UserRole).toString() == u"S";
            (sufijo ? sufijos : complementaria)->Agrega(row->text(0), row->text(1), QString());
        }
        pAra.setSufijosEntrada(nullptr);
        pAra.setSufijosEntrada(sufijos);
        AraLoadInfoCplGral(pIddt, *complementaria);
        pAra.setInfoCplEntrada(complementaria);
        return true;
    });
}

bool AraLoadVen(const QTreeWidget &pLVVen, Tarvel &pAra)
{
    return trapped(QStringLiteral("AraCallFnc.AraLoadVen"), [&] {
        // An empty list is sent as the single key "*", so the control gets at least one key.
        if (pLVVen.topLevelItemCount() == 0)
            pAra.AgregaClave(QStringLiteral("*"));
        for (int i = 0; i < pLVVen.topLevelItemCount(); ++i)
            pAra.AgregaClave(pLVVen.topLevelItem(i)->text(0));
        return true;
    });
}

bool AraLoadDCN(Tarvel &pAra, const QTreeWidget &pLstCancel)
{
    return trapped(QStringLiteral("AraCallFnc.AraLoadDCN"), [&] {
        bool marcada = false;
        // One marked row settles the answer, so the walk stops there; an empty list gives an
        // unmarked indicator.
        for (int i = 0; i < pLstCancel.topLevelItemCount() && !marcada; ++i)
            marcada = pLstCancel.topLevelItem(i)->text(8) == Constantes::gSi;
        AgregaIndicadorNcm(pAra, marcada);
        return true;
    });
}

} // namespace AraCallFnc
