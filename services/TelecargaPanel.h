#pragma once

#include "Telecarga.h"

#include <exception>

// What the table download and the news download share in reporting on their panel.
namespace Telecarga {

// Shows the state of one panel entry at once.
void marca(Panel &panel, int entrada, const QString &estado);
// The text of a failure for the panel's box: a ZelError's description, else what() says.
QString descripcionDe(const std::exception &failure);

} // namespace Telecarga
