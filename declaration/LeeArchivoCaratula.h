#pragma once

#include <QString>

class CaratulaForm;

// The validators of the header columns. Each serves two callers: the header form (form
// given: it shows its numbered message, marks the header modified and updates the form) and
// the file import (no form: it only sets the reject flag and, when the message text it was
// handed is not empty, replaces it with the numbered message). Callers pass reject false.
namespace LeeArchivo {

// True when the last accepted destination type is an entry (STA.CSTAENT is the yes code).
extern bool gEsEntrada;

// The destination type (ISTA). Refuses with 410 (no valid STA row), 409 (not for the
// signed-in agent type), 411 (reserved to a group of offices the signed-in office is not
// in), 490 (no provisional number) and 492 (no valid GEN row). A declaration without a
// number gets a provisional one from the PRM counter when a form is given or `pedidoNumero`
// is not empty. Writes Constantes::gImpExp. With a form it sets the descriptions, the
// organism, gCddttin and gCddtetaaux, every field's state from the GEN row through the
// form's indicator procedures, locks the destination type and its organism, shows the
// number and enables the pages. Without a form `numeroSalida` and `procedimientoSalida`
// receive the number and GEN.CDDTPRD; `impExpSalida`, when given, STA.CSTAIMPEXP.
void ValidaIsta(const QString &valor, bool &rechazo, CaratulaForm *form, const QString &numero,
                QString &numeroSalida, QString &procedimientoSalida, QString *impExpSalida,
                QString &mensaje, const QString &pedidoNumero);

} // namespace LeeArchivo
