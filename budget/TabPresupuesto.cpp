// What the budget windows' shared tabs ask of the window they serve.
#include "TabPresupuesto.h"

#include "CatalogoIdentificadores.h"

TabPresupuesto::~TabPresupuesto() = default;

Decimal TabPresupuesto::lee(const QString &texto) const
{
    const QString t = texto.trimmed();
    return t.isEmpty() ? Decimal() : Catalogo::ConvierteDecimal(t);
}
