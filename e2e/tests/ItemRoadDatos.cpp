#include "ItemRoadDatos.h"

#include "CatalogoIdentificadores.h"

namespace ItemRoad {

QString cancelada()
{
    const QString base = QStringLiteral("24001IT14000102");
    return base + Catalogo::CalculaLetraControl(base);
}

} // namespace ItemRoad
