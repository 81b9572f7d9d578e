#pragma once

#include "CaratulaForm.h"

#include <QString>

#include "Decimal.h"

#include <exception>
#include <optional>

class Value;

// What the header-field validators share: the two-caller refusal, the unexpected failure and
// the hourglass of form mode.
namespace LeeArchivo::Valida {

// A refusal: the numbered message in a box with a form, into the message text without one
// (only when the caller handed a text in).
void rehusa(int numero, bool &rechazo, CaratulaForm *form, QString &mensaje,
            const QString &sufijo = QString());
// A refusal with one of the program's own texts (string table), titled with text 303.
void rehusaTexto(int texto, bool &rechazo, CaratulaForm *form, QString &mensaje);
// An unexpected failure: refused, shown with a form, described in the message without one.
void falla(const std::exception &error, bool &rechazo, CaratulaForm *form, QString &mensaje);

// The hourglass while a check runs with a form, put back on every way out.
class Espera
{
public:
    explicit Espera(CaratulaForm *form) : m_form(form)
    {
        if (m_form)
            m_form->setBusy(true);
    }
    ~Espera()
    {
        if (m_form)
            m_form->setBusy(false);
    }
    Espera(const Espera &) = delete;
    Espera &operator=(const Espera &) = delete;

private:
    CaratulaForm *m_form;
};

// An empty value passes unchecked (the broker may leave or clear a field that need not be
// filled), except in a field the form holds as one to be filled: there the check runs as for
// any value, so that the field is refused rather than stored empty.
bool vacioSinRevisar(bool vacio, CaratulaForm *form, const char *campo);

// The number of a typed value (the form's fields) or of a text read from a file, written
// with "," or "." as decimal separator; nothing when it is none.
std::optional<Decimal> numeroDe(const Value &valor);

// True when a reference row of the code is valid at the operation date.
bool ValidoALaFecha(const char *tabla, const char *columna, const QString &codigo,
                    const char *desde, const char *hasta);

} // namespace LeeArchivo::Valida
