// The header-field validators of the amounts page: currencies, amounts, insurance
// percentage, adjustments, payment facility and sale condition.
#include "FCaratulaValida.h"

#include "CDataBase.h"
#include "CatalogoMensajes.h"
#include "FCaratulaValidaComun.h"
#include "Globals.h"
#include "Value.h"

namespace LeeArchivo {

using namespace Valida;

namespace {

// Common body of the three currency validators. `campo` names the form field being checked;
// `montoObligatorio` names an amount field whose use depends on the currency, or is nullptr when
// there is none.
void validaMoneda(const QString &valor, bool &rechazo, CaratulaForm *form, QString &mensaje,
                  const char *campo, const char *montoObligatorio)
{
    if (form)
        form->setDDTModif(true);
    // When this reports true the method ends with the reject flag as the caller passed it, and the
    // DEV table is not read.
    if (vacioSinRevisar(valor.isEmpty(), form, campo))
        return;
    try {
        if (!ValidoALaFecha("DEV", "CDEV", valor, "DDEVEFF", "DDEVFIN"))
            return rehusa(500, rechazo, form, mensaje);
        // Reached only after the currency was found valid, so a refused code leaves the amount
        // field's use as it was.
        if (form && montoObligatorio)
            form->setFieldUse(QString::fromLatin1(montoObligatorio), 0);
    } catch (const std::exception &e) {
        falla(e, rechazo, form, mensaje);
    }
}

// Text that gives no number is treated like 0 or a negative: not positive. So 0.01 passes and 0
// does not.
bool positivo(const Value &valor)
{
    const std::optional<Decimal> numero = Valida::numeroDe(valor);
    return numero && *numero > Decimal(0);
}

// An amount greater than 0; refused with 520 and the column named in the suffix.
bool validaImporte(const Value &valor, bool &rechazo, CaratulaForm *form, QString &mensaje,
                   const char *campo, const char *columna)
{
    if (form)
        form->setDDTModif(true);
    // The empty case answers true, the same as a good amount, so a caller that must tell them
    // apart has to test the value itself.
    if (vacioSinRevisar(valor.isEmpty(), form, campo))
        return true;
    if (positivo(valor))
        return true;
    // The suffix tells amounts apart that share number 520, for example " (DDT.MDDTFOB)".
    rehusa(520, rechazo, form, mensaje, QStringLiteral(" (%1)").arg(QLatin1String(columna)));
    return false;
}

// The same, always shown: these have no message text to return.
bool validaImporteConCaja(const Value &valor, bool &rechazo, CaratulaForm *form, const char *campo,
                          int numero, const QString &sufijo)
{
    if (form)
        form->setDDTModif(true);
    if (vacioSinRevisar(valor.isEmpty(), form, campo) || positivo(valor))
        return true;
    // The flag is set here directly because this path does not go through rehusa, which would need
    // a message text. The dialog appears with or without a form.
    rechazo = true;
    Catalogo::MuestraError(numero, sufijo);
    return false;
}

// Runs the amount check and then brings the rest of the form into line. An empty amount also gets
// that far, since validaImporte answers true for it: erasing an amount changes the insurance too.
void validaImporteConMoneda(const Value &valor, bool &rechazo, CaratulaForm *form,
                            const QString &campoMoneda, const QString &campoMonto, QString &mensaje,
                            const char *campo, const char *columna)
{
    if (!validaImporte(valor, rechazo, form, mensaje, campo, columna) || !form)
        return;
    // The amount without a currency is dealt with before the insurance is worked out, so that the
    // calculation sees the fields in their final state.
    form->borraImporteSinMoneda(campoMoneda, campoMonto);
    form->recalculaSeguro();
}

} // namespace

// Passes nullptr, so accepting this currency changes no amount field.
void ValidaCddtdevfob(const QString &valor, bool &rechazo, CaratulaForm *form, QString &mensaje)
{
    validaMoneda(valor, rechazo, form, mensaje, "AcCddtdevfob", nullptr);
}

// The one currency of the three that also sets the use of its amount field, AcMddtfle, once
// accepted.
void ValidaCddtdevfle(const QString &valor, bool &rechazo, CaratulaForm *form, QString &mensaje)
{
    validaMoneda(valor, rechazo, form, mensaje, "AcCddtdevfle", "AcMddtfle");
}

// Like the FOB currency, it leaves the amount fields alone.
void ValidaCddtdevass(const QString &valor, bool &rechazo, CaratulaForm *form, QString &mensaje)
{
    validaMoneda(valor, rechazo, form, mensaje, "AcCddtdevass", nullptr);
}

// `campoMoneda` and `campoMonto` are chosen by the caller and matter only with a form; the field
// checked is always AcMddtfob.
void ValidaMddtfob(const Value &valor, bool &rechazo, CaratulaForm *form,
                   const QString &campoMoneda, const QString &campoMonto, QString &mensaje)
{
    validaImporteConMoneda(valor, rechazo, form, campoMoneda, campoMonto, mensaje, "AcMddtfob",
                           "DDT.MDDTFOB");
}

// Same path as ValidaMddtfob, with its own field and column suffix.
void ValidaMddtfle(const Value &valor, bool &rechazo, CaratulaForm *form,
                   const QString &campoMoneda, const QString &campoMonto, QString &mensaje)
{
    validaImporteConMoneda(valor, rechazo, form, campoMoneda, campoMonto, mensaje, "AcMddtfle",
                           "DDT.MDDTFLE");
}

// Uses the plain amount check, so accepting this value does not start an insurance recalculation.
void ValidaMddtass(const Value &valor, bool &rechazo, CaratulaForm *form, QString &mensaje)
{
    validaImporte(valor, rechazo, form, mensaje, "AcMddtass", "DDT.MDDTASS");
}

// Refuses with 521 and no suffix. The insurance is recalculated only for a percentage that was
// really entered: an empty one is accepted by the check but stops at the last condition.
void ValidaPorcen(const Value &valor, bool &rechazo, CaratulaForm *form)
{
    if (validaImporteConCaja(valor, rechazo, form, "AcPorcen", 521, QString()) && form &&
        !valor.isEmpty())
        form->recalculaSeguro();
}

// The suffix is the only thing that distinguishes this refusal from the one of ValidaAjuDed, as
// both show 520.
void ValidaAjuinc(const Value &valor, bool &rechazo, CaratulaForm *form)
{
    validaImporteConCaja(valor, rechazo, form, "AcAjuinc", 520, QStringLiteral(" (AJUINC)"));
}

// Takes a deduction as a positive amount; a value typed with a minus sign is refused.
void ValidaAjuDed(const Value &valor, bool &rechazo, CaratulaForm *form)
{
    validaImporteConCaja(valor, rechazo, form, "AcAjuDed", 520, QStringLiteral(" (AJUDED)"));
}

// Validates against the TABON list, which takes no date, unlike the currencies and sale
// conditions.
void ValidaCddtfacpag(const QString &valor, bool &rechazo, CaratulaForm *form, QString &mensaje)
{
    if (form)
        form->setDDTModif(true);
    if (vacioSinRevisar(valor.isEmpty(), form, "AcCddtfacpag"))
        return;
    try {
        // A negative answer refuses the code with 510; position 0 is a valid entry, so the test
        // must not become "less than or equal".
        if (Inicio::gDataBase->NatPtr(QStringLiteral("TABON"), valor) < 0)
            rehusa(510, rechazo, form, mensaje);
    } catch (const std::exception &e) {
        falla(e, rechazo, form, mensaje);
    }
}

// The sale condition must have an INC row valid at the operation date, otherwise 470.
void ValidaCddtincote(const QString &valor, bool &rechazo, CaratulaForm *form, QString &mensaje)
{
    if (form)
        form->setDDTModif(true);
    if (vacioSinRevisar(valor.isEmpty(), form, "AcCddtincote"))
        return;
    try {
        if (!ValidoALaFecha("INC", "CINC", valor, "DINCEFF", "DINCFIN"))
            rehusa(470, rechazo, form, mensaje);
    } catch (const std::exception &e) {
        falla(e, rechazo, form, mensaje);
    }
}

} // namespace LeeArchivo
