/*
 * Runs the request check of VerificaSito on the cancellations shown in a tree widget, taking
 * column 0 of each top-level row as the identifier.
 */
#include "AraCallFnc.h"
#include "AraCallFncVistas.h"
#include "ZelError.h"

#include <QTreeWidget>

namespace AraCallFnc {

bool CheckSito(const QTreeWidget &pLstCancel, CAraCall &pAra)
{
    return trapped(QStringLiteral("AraCallFnc.CheckSito"), [&] {
        return VerificaSito(pAra, [&] {
            QStringList identificadores;
            for (int fila = 0; fila < pLstCancel.topLevelItemCount(); ++fila)
                identificadores.append(pLstCancel.topLevelItem(fila)->text(0));
            return identificadores;
        });
    });
}

} // namespace AraCallFnc
