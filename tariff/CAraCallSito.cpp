// The requests to other agencies that the item's cancellations must cover on an exit
// subregime.
#include "AraCallFnc.h"
#include "AraCallSitoDb.h"
#include "CAraCall.h"
#include "CDataBase.h"
#include "CatalogoSubregimen.h"
#include "Globals.h"
#include "ZelError.h"

namespace AraCallFnc {

// Strikes from the request list those that the cancellations cover and throws with the keys of the
// rest. It returns true when there is no list, the list is empty, the subregime is not an exit
// one, or nothing remains.
bool VerificaSito(CAraCall &pAra, const std::function<QStringList()> &pCancelaciones)
{
    if (!pAra.gSito)
        return true;
    if (!TipoDest::EsSubregimenSalida(Constantes::gIstaActual, Inicio::baseDeDatos().OperDate()) ||
        pAra.gSito->Cantidad() == 0)
        return true;
    // This is a reference to the object's own list, so covered requests stay removed after the
    // call, also when it ends in the error.
    QuelobLista &sito = *pAra.gSito;
    // The supplier runs only once the earlier tests have passed, so identifiers are not gathered
    // when there is nothing to check.
    for (const QString &cancelacion : pCancelaciones()) {
        // Characters 6 to 9 of the identifier are the destination type.
        const qint32 posicion = sito.Existe(cancelacion.mid(5, 4));
        // Each cancellation removes at most one request; one that matches none is ignored.
        if (posicion != -1)
            sito.Quita(posicion);
    }
    if (sito.Cantidad() == 0)
        return true;
    QStringList faltan;
    for (const QuelobItemRef &pedido : sito)
        faltan.append(pedido->Clave());
    throw ZelError(ZelError::DomainNumber,
                   QStringLiteral("Falta informar las siguientes solicitudes :\r\n") +
                       faltan.join(QStringLiteral(", ")),
                   QString());
}

bool CheckSito_DB(CAraCall &pAra)
{
    return trapped(QStringLiteral("AraCallFnc.CheckSito_DB"), [&] {
        return VerificaSito(pAra, [&] {
            QStringList identificadores;
            // A failed read raises its own error instead of passing an empty list, which would
            // report every request as uncovered.
            if (!AraCallSitoDb::LeeCancelacionesItem(pAra.Iddt, pAra.Nart, identificadores))
                throw ZelError(ZelError::DomainNumber,
                               QStringLiteral("No se encuentra la información de los cancelaciones"),
                               QStringLiteral("GetRs"));
            return identificadores;
        });
    });
}

} // namespace AraCallFnc
