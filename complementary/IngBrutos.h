#pragma once

#include "Decimal.h"

#include <QList>
#include <QString>

#include <optional>

// The rules of the gross-income form that need no window: the Convenio Multilateral
// inscription number and the coefficients of a distribution over jurisdictions.
namespace IngBrutos {

// Ten to fifty characters lose their dashes and are rebuilt as "ddd-dddddd-rest"; any other
// text stays as it is.
void FormateaInscripcion(QString &pNumero);
// 0 when the text is "ddd-dddddd-d" with the right check digit; 9090 for another form, 9092
// for a wrong check digit.
int VerificaFormatoInscripcion(const QString &pNumero);

// One row of the distribution list as the rules see it: its coefficient as shown, whether
// the jurisdiction was adhered when the row was added, its bare code.
struct Fila
{
    QString coeficiente;
    bool adherida = true;
    QString codigo;
};

enum class Resultado {
    Correcto,
    SinFilas,          // 9100: a taxpayer "INSCRIPTO" without any jurisdiction
    SinRespuesta,      // 9096: one jurisdiction under the Convenio without the answer yes
    SumaSuperior,      // "La suma de los coeficientes es superior a 1"
    SumaInferior,      // "La suma de los coeficientes debe ser igual a 1"
};

struct Verificacion
{
    Resultado resultado = Resultado::Correcto;
    // A single row whose coefficient was not 1 was set to 1 on the way.
    bool cambiadoAUno = false;
};

// The coefficient rules, rewriting the rows' coefficients as they go (the changes stay also
// when the rules fail): a single row takes 1; the share of the non-adhered rows is spread over
// the adhered ones in proportion to theirs, rounded to 4 places, and the non-adhered become 0;
// the rounded sum must then be exactly 1.
Verificacion VerificaCoeficientes(QList<Fila> &pFilas, const QString &pCondicion,
                                  const QString &pConvenio, const QString &pRespuesta);
// The code of the first adhered row whose coefficient is 0, if any.
std::optional<QString> CoeficienteCero(const QList<Fila> &pFilas);

} // namespace IngBrutos
