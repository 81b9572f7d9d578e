#pragma once

#include <QString>

// What the walk of the item road types, all of it in velna-sim's data as it ships:
//   position 4501.10.00.000A (chapter 45: 5% duty on the customs value, 10% on the freight to
//     guarantee, an inspection certificate to present after the release), statistical unit
//     07, no suffixes;
//   advantage V001;
//   the line 0001/0001 of the temporary import 24001IT14000102Y of the same position, 500
//     units left; the cancelling item declares exactly the quantity it cancels, with no
//     certificate, no drawback and no other agency.
namespace ItemRoad {

inline const QString Posicion = QStringLiteral("4501.10.00.000A");
inline const QString Unidad = QStringLiteral("07");
inline const QString Ventaja = QStringLiteral("V001");
// The temporary import the cancellation item cancels, with its check letter.
QString cancelada();

} // namespace ItemRoad
