// The loading day and time of a load notice.
#include "AvisoCarga.h"

namespace AvisoCarga {

QString TextoMasDeUnMes()
{
    return QStringLiteral("Fecha inválida. No debe ser mayor a un mes desde el día de la fecha");
}

Fecha ReglaFecha(const QDate &pFecha, const QDate &pOperacion)
{
    // An empty date is the platform's date zero, long before any operation date.
    if (!pFecha.isValid() || pFecha < pOperacion)
        return Fecha::Anterior;
    if (pFecha >= pOperacion.addDays(30))
        return Fecha::MasDeUnMes;
    return Fecha::Valida;
}

bool ReglaHora(const QString &pHora)
{
    if (pHora.size() != 5 || pHora.indexOf(u':') != 2)
        return false;
    const auto numero = [](QStringView texto, int maximo) {
        bool ok = false;
        const int n = texto.toInt(&ok);
        // Two characters that read as a number; no sign, no blank.
        return ok && texto.size() == 2 && texto[0].isDigit() && texto[1].isDigit() && n >= 0 &&
               n <= maximo;
    };
    return numero(QStringView(pHora).left(2), 23) && numero(QStringView(pHora).mid(3, 2), 59);
}

} // namespace AvisoCarga
