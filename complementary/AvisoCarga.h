#pragma once

#include <QDate>
#include <QString>

// The local rules of a load notice: the loading day and time.
namespace AvisoCarga {

enum class Fecha {
    Valida,     // from the operation date up to 29 days after it
    Anterior,   // before the operation date (message 8000); an empty date too
    MasDeUnMes, // 30 days or more after it (the fixed text)
};

// The fixed text of a loading day too far ahead.
QString TextoMasDeUnMes();

Fecha ReglaFecha(const QDate &pFecha, const QDate &pOperacion);
// "HH:MM", exactly five characters, hours 00-23, minutes 00-59.
bool ReglaHora(const QString &pHora);

} // namespace AvisoCarga
