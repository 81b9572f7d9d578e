#include "Impresiones.h"

#include "Decimal.h"
#include "Dialogs.h"
#include "Globals.h"
#include "Impresoras.h"
#include "MotorInforme.h"
#include "StringTable.h"
#include "UtilFnc.h"


#include <cmath>

ReversoLaser::ReversoLaser()
    : InformeImp(QStringLiteral("ReversoLaser"), Familia::Caratula, RangoImpresion{})
{
}

void ReversoLaser::Detail_Format()
{
    // One pass prints the page; the next one, which asks for none, ends the run.
    if (!m_impresa)
        PideOtraPasada();
    m_impresa = !m_impresa;
}

namespace Impresiones {

std::optional<int> CopiasPedidas(const QString &respuesta)
{
    const std::optional<Decimal> regional = UtilFnc::leeNumeroRegional(respuesta);
    if (!regional || UtilFnc::Val(respuesta) < 1)
        return std::nullopt;
    // Larger than any number of copies anyway; compared before rounding, which a huge number
    // would not survive.
    if (regional->toDouble() > MaximoCopias + 1)
        return std::nullopt;
    const double copias = std::nearbyint(regional->toDouble()); // half to even
    if (copias < 1 || copias > MaximoCopias)
        return std::nullopt;
    return int(copias);
}

void ImprimirReversos(QWidget *parent)
{
    const std::optional<QString> respuesta =
        Dialogs::input({StringTable::text(832), StringTable::text(833), QStringLiteral("1")},
                       parent);
    if (!respuesta || respuesta->isEmpty())
        return;
    const std::optional<int> copias = CopiasPedidas(*respuesta);
    if (!copias) {
        Dialogs::message(StringTable::text(831), QString::fromUtf16(ApplicationTitle),
                         Dialogs::Icon::Critical, Dialogs::Buttons::Ok, parent);
        return;
    }
    const std::unique_ptr<MotorInforme::Salida> salida =
        Impresoras::AbreTrabajo(QString(), QStringLiteral("Reversos"), parent);
    if (!salida)
        return;
    ReversoLaser reverso;
    for (int copia = 0; copia < *copias; ++copia)
        MotorInforme::Imprime(reverso, *salida);
    salida->Termina();
}

} // namespace Impresiones
