// The Convenio inscription number and the coefficient rules of a gross-income distribution.
#include "IngBrutos.h"

#include "CatalogoIdentificadores.h"
#include "Globals.h"
#include "UtilFnc.h"
#include "UtilFncText.h"

#include <QRegularExpression>

namespace IngBrutos {

void FormateaInscripcion(QString &pNumero)
{
    // The limits count the dashes. "9011234563" becomes "901-123456-3", while "901-123456" has ten
    // characters but nine digits and becomes "901-123456-", which VerificaFormatoInscripcion
    // refuses with 9090.
    if (pNumero.size() < 10 || pNumero.size() > 50)
        return;
    QString digitos = pNumero;
    UtilFnc::QuitaCaracter(digitos, u'-');
    pNumero = digitos.left(3) + u'-' + digitos.mid(3, 6) + u'-' + digitos.mid(9);
}

int VerificaFormatoInscripcion(const QString &pNumero)
{
    static const QRegularExpression forma(QStringLiteral("^\\d{3}-\\d{6}-\\d$"));
    if (!forma.match(pNumero).hasMatch())
        return 9090;
    // The weights apply to the six middle digits, at positions 4 to 9; the first three digits take
    // no part.
    static constexpr int Pesos[] = {1, 3, 9, 7, 1, 3};
    int suma = 0;
    for (int i = 0; i < 6; ++i)
        suma += pNumero[4 + i].digitValue() * Pesos[i];
    // For 901-123456 the sum is 1+6+27+28+5+18 = 85, the remainder 8 and the digit 3. The final
    // modulo keeps one digit: remainder 0 gives 1 and remainder 1 gives 0.
    const int digito = (11 - suma % 11) % 10;
    return pNumero[11].digitValue() == digito ? 0 : 9092;
}

Verificacion VerificaCoeficientes(QList<Fila> &pFilas, const QString &pCondicion,
                                  const QString &pConvenio, const QString &pRespuesta)
{
    Verificacion v;
    if (pFilas.isEmpty() && pCondicion == Constantes::gNo)
        return v;
    if (pFilas.isEmpty() && pCondicion == Constantes::gSi) {
        v.resultado = Resultado::SinFilas;
        return v;
    }
    auto valor = [](const Fila &f) { return Catalogo::ConvierteDecimal(f.coeficiente); };
    if (pFilas.size() == 1) {
        // Leaves before any coefficient is changed.
        if (pConvenio == Constantes::gSi && pRespuesta.isEmpty()) {
            v.resultado = Resultado::SinRespuesta;
            return v;
        }
        if (valor(pFilas[0]) != Decimal(1)) {
            pFilas[0].coeficiente = QStringLiteral("1");
            v.cambiadoAUno = true;
        }
    }
    // Both totals must be complete before the next loop, which overwrites the coefficients they
    // come from.
    Decimal noAdheridas, adheridas;
    for (const Fila &f : pFilas)
        (f.adherida ? adheridas : noAdheridas) += valor(f);
    for (Fila &f : pFilas) {
        if (!f.adherida)
            f.coeficiente = QStringLiteral("0");
        else if (adheridas > Decimal()) {
            const Decimal c = valor(f);
            // With adhered 0.5 and 0.3 and non-adhered 0.2, the first becomes 0.5 + 0.5 * 0.2 /
            // 0.8 = 0.625 and the second 0.375. The guard above avoids dividing by zero.
            f.coeficiente = UtilFnc::Redondea(c + c * noAdheridas / adheridas, 4).format(4);
        }
    }
    Decimal suma;
    for (const Fila &f : pFilas)
        suma += valor(f);
    suma = UtilFnc::Redondea(suma, 4);
    if (suma > Decimal(1))
        v.resultado = Resultado::SumaSuperior;
    else if (suma < Decimal(1))
        v.resultado = Resultado::SumaInferior;
    return v;
}

std::optional<QString> CoeficienteCero(const QList<Fila> &pFilas)
{
    for (const Fila &f : pFilas)
        if (f.adherida && Catalogo::ConvierteDecimal(f.coeficiente).isZero())
            return f.codigo;
    return std::nullopt;
}

} // namespace IngBrutos
