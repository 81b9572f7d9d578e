#pragma once

#include <QFont>
#include <QString>

class QWidget;

// The fonts of the printed forms. The layouts name the fonts of the original forms; each is
// served by a free font of the same widths (Trebuchet MS by one chosen font), loaded from the
// files scripts/install-deps installs, so that text measures alike on every machine.
namespace FuentesImpresion {

// Loads the font files once. Raises when one is missing, naming it.
void Carga();
// The family that serves a font name of the layouts; the name itself when it is unknown.
QString Familia(const QString &nombre);
// The font at the given size, its size in the units of a painter that draws in twips.
QFont EnTwips(const QString &nombre, double puntos, bool negrita = false);
// The print dialog's font, Arial 6.75 points: printed texts are measured by its widths, a pixel
// of its metrics being 15 twips whatever the screen.
QFont FuenteMedida();
// The surface on which printed texts are measured (UtilFnc::AjustaTexto): the loaded print
// dialog, or, while none is loaded, a hidden widget in the same font, made on first use.
QWidget *SuperficieMedida();
// The print dialog registers itself while it is loaded; nullptr when it goes.
void FijaSuperficieMedida(QWidget *dialogo);

} // namespace FuentesImpresion
