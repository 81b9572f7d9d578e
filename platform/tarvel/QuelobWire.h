#pragma once

#include "Quelob.h"

#include <QStringList>

class MensajeSrv;

// How the calculation controls put their lists on the request grid and read them back from the
// reply: one row per entry, its first cell naming the list. Key/value entries are
// [list, key, value, third]; concepts are [list, code, amount, base, type, coefficient,
// guarantee motive, second amount] with "." as decimal point. sim/data/README.md describes
// every list of both services.
namespace QuelobWire {

void agregaLista(MensajeSrv &grid, const QString &lista, const QuelobLista *entradas);
void agregaConceptos(MensajeSrv &grid, const QString &lista, const QuelobConceptos *entradas);

// One reply row read into a list; false, with the reason, for a row that does not fit.
bool leeItem(const QStringList &fila, QuelobLista &destino, QString &motivo);
bool leeConcepto(const QStringList &fila, QuelobConceptos &destino, QString &motivo);

// The status of a reply and the text a control reports when it is not "OK".
struct Estado
{
    bool ok = false;
    QString mensaje;
};
Estado estado(const MensajeSrv &reply, const QString &servicio);

} // namespace QuelobWire
