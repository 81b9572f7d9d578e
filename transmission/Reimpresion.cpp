// The declaration-number check and the reply-cell converters of the retrieval.
#include "Reimpresion.h"

#include "CatalogoIdentificadores.h"
#include "CatalogoMensajes.h"
#include "Dialogs.h"
#include "Globals.h"
#include "StringTable.h"

#include <QDate>

namespace Reimpresion {

bool ValidaIddtext(const QString &pIddtext)
{
    if (pIddtext.size() != 16) {
        Catalogo::MuestraError(7031);
        return false;
    }
    if (Catalogo::CalculaLetraControl(pIddtext.left(15)) != pIddtext.mid(15, 1)) {
        Catalogo::MuestraError(402);
        return false;
    }
    if (pIddtext.mid(2, 3) != Constantes::gAduana) {
        Dialogs::message(Catalogo::ObtieneMensaje(9106), StringTable::text(673),
                         Dialogs::Icon::Critical);
        return false;
    }
    return true;
}

Value FechaONull(const QString &pTexto)
{
    const QDate fecha = QDate::fromString(pTexto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    return fecha.isValid() ? Value(fecha) : Value::null();
}

Value DecimalONull(const QString &pTexto)
{
    const std::optional<Decimal> importe = Decimal::parseDot(pTexto.trimmed());
    return importe ? Value(*importe) : Value::null();
}

} // namespace Reimpresion
