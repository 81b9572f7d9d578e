#pragma once

#include <QString>

class CDataBase;

// What the walk of the item road needs besides the header's reference rows, all invented:
//   item type N of IC04: position, origin, unit, quantities, net kilos and FOB to type, the
//     EAN code optional, sub-items, advantages and cancellations open;
//   position 4501.10.00.000A (chapter 45: 5% duty on the FOB, 10% on the freight, an
//     inspection certificate to present), statistical unit 05, no suffixes;
//   advantage V1 (no benefit of the engine);
//   the cancelled line 0001/0001 of a temporary import IT14 of the same position, 500 units
//     left, known to velna-sim; the cancelling item declares exactly the quantity it cancels,
//     with no certificate, no drawback and no other agency, so that the item's cancellation
//     rules hold for it.
namespace ItemRoad {

inline const QString Posicion = QStringLiteral("4501.10.00.000A");
// The temporary import the cancellation item cancels, with its check letter.
QString cancelada();

// The local rows: PTR codes, the item type, units, documents, concepts, messages.
void cargaDatos(CDataBase &db);
// Marks every reference table of velna-sim's catalogue in `carpeta` as downloaded at its
// current version, so that the sign-in finds the local rows up to date and replaces none.
void referenciasAlDia(CDataBase &db, const QString &carpeta);
// Adds the position, its statistical value and the cancelled line to a copy of velna-sim's
// data.
void cargaDatosSim(const QString &carpeta);

} // namespace ItemRoad
