#pragma once

#include <QList>
#include <QString>

#include <utility>

// BMain: descriptions of reference codes at the operation date, the yes/no and state codes,
// the reset of the validation states, the work files of the batch run and two small helpers
// of the tariff position check. The field-state setters of BMain live elsewhere.
namespace BMain {

// LBUR of the office (the signed-in one when the code is empty) valid at the operation date;
// "" when there is none.
QString ObtieneNombreAduana(const QString &codigo = QString());
// LMAG of that deposit of the signed-in office; the deposit code itself when there is none.
QString ObtieneNombreDeposito(const QString &deposito);
// LPAYNAT of the country; "" when there is none.
QString ObtieneNombrePais(const QString &pais);
// ltaxabr of the tax; "" when there is none.
QString ObtieneAbrevTax(const QString &tax);

// Constantes::gSi/gNo from options 1 and 2 of "TABON", gValido/gInvalido from "STADDT".
void CargaCodigosTabon();

// Marks every declaration and item as not validated. Failures are tolerated, as before.
void ReseteaEstados();

// Completes Constantes::gArchivoBatchLog and gArchivoPresupDoc (each holding the work folder)
// into the paths of "BATCHLOG.LOG" and "PRESUPDOC.ZEL" and deletes those that exist.
void BorraArchivosTrabajo();

// Key/value pairs in the order the tariff service returned them.
using ParesClaveValor = QList<std::pair<QString, QString>>;
// The value of the first pair whose key equals the key (case-sensitive); "" when none does.
QString BuscaValorClave(const ParesClaveValor &pares, const QString &clave);

// dd/mm/yyyy as ddmmyyyy.
QString QuitaBarrasFecha(const QString &fecha);

} // namespace BMain
