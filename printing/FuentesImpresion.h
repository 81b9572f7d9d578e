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
// The surface on which printed texts are measured (UtilFnc::AjustaTexto): Arial 6.75 points,
// so that a pixel of its metrics is 15 twips whatever the screen. Made on first use.
QWidget *SuperficieMedida();

} // namespace FuentesImpresion
