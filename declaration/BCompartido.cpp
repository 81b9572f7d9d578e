#include "BCompartido.h"

#include "FieldState.h"

namespace BCompartido {

qint32 PesoEstadoItem(const QString &letter)
{
    return FieldState::weight(letter);
}

} // namespace BCompartido
