// The provisional identifier of a new declaration and the two date conversions.
#include "BCompartido.h"

#include "CDataBase.h"
#include "CatalogoIdentificadores.h"
#include "Globals.h"
#include "RegistryCounters.h"
#include "UtilFnc.h"
#include "ZelError.h"

namespace BCompartido {
QString NuevoIddtProvisorio()
{
    const QString anio = Inicio::gDataBase->OperDate().mid(8, 2);
    const int numero = Registry::RegGetNroInt();
    return Catalogo::ArmaIddtext(anio, Constantes::gAduana, Constantes::gIstaActual, numero,
                                 QStringLiteral("@"));
}

QString ConvierteFecha(const QString &pFecha)
{
    if (pFecha.contains(u'/'))
        return pFecha.right(4) + pFecha.mid(3, 2) + pFecha.left(2);
    return pFecha.left(2) + u'/' + pFecha.mid(2, 2) + u'/' + pFecha.right(4);
}

QDate TextoAFecha(const QString &pFecha)
{
    // The shared conversion reads an empty text as a default date; here it is no date at all.
    if (pFecha.trimmed().isEmpty())
        throw ZelError(13, QStringLiteral("No coinciden los tipos"),
                       QStringLiteral("BCompartido.TextoAFecha"));
    return UtilFnc::ConvierteFecha(pFecha).date();
}

} // namespace BCompartido
