// The header-field validators of the parties and places: importer or exporter, IVA
// registration, country and office of destination.
#include "FCaratulaValida.h"

#include "BCompartido.h"
#include "CDataBase.h"
#include "CatalogoMensajes.h"
#include "CatalogoSubregimen.h"
#include "FCaratulaValidaComun.h"
#include "Globals.h"
#include "ZelSrvConsultas.h"

#include <QDate>

namespace LeeArchivo {

using namespace Valida;

namespace {

// An entry younger than this many days is refused when it is marked habitual.
constexpr qint64 AntiguedadMinimaIpr = 365;

} // namespace

// Asks the registration service for the entry of `cuit` and then applies three local rules in
// order: state (420), minimum age when habitual (421) and right to use a restricted destination
// (412). The first that fails ends the check. The name is given out only when all pass, to the
// form's caption or to `nombre`.
void ValidaNddtimmioe(const QString &cuit, bool &rechazo, bool &interactivo,
                      const QString &destinacion, QString &nombre, CaratulaForm *form,
                      QString &mensaje)
{
    // The mode decides, not the pointer: a form passed with `interactivo` false is ignored from
    // here on.
    CaratulaForm *const conForm = interactivo ? form : nullptr;
    if (conForm)
        conForm->setDDTModif(true);
    // Held in a named local so that it lasts until the method returns, through the service query
    // and on every way out.
    const Espera espera(conForm);
    // Not interactive, the import reads a message number back from the text.
    const auto rehusaNumero = [&](int numero) {
        // An empty `mensaje` is left empty, so without interaction the caller must pass some text
        // to learn the number.
        rechazo = true;
        if (interactivo)
            Catalogo::MuestraError(numero);
        else if (!mensaje.isEmpty())
            mensaje = QString::number(numero);
    };
    if (vacioSinRevisar(cuit.isEmpty(), conForm, "AcNddtimmioe"))
        return;
    try {
        CDataBase &db = *Inicio::gDataBase;
        ZelSrv::DatosIPR entrada;
        // Started empty, so that a failure of the service itself is shown in both modes.
        QString error;
        // The service call has its own error text. It replaces the caller's only in the
        // non-interactive mode and only if both are non-empty; the reject flag is set in either
        // case.
        if (!ZelSrv::ConsultaIPR(cuit, entrada, interactivo ? 1 : 0, error)) {
            rechazo = true;
            if (!interactivo && !error.isEmpty() && !mensaje.isEmpty())
                mensaje = error;
            return;
        }
        if (db.NatPtr(QStringLiteral("ETAIPR"), entrada.campo[7]) != 1)
            return rehusaNumero(420);
        // The age counts only for an entry marked habitual that carries a date; a blank date skips
        // the rule.
        if (db.NatPtr(QStringLiteral("TABON"), entrada.campo[1]) == 1 &&
            !entrada.campo[8].trimmed().isEmpty()) {
            const QDate alta =
                QDate::fromString(entrada.campo[8].trimmed(), QStringLiteral("dd/MM/yyyy"));
            const QDate hoy = QDate::fromString(db.OperDate(), QStringLiteral("dd/MM/yyyy"));
            // A date that cannot be read is refused like one too recent. Exactly 365 days passes:
            // 01/01/2023 is refused on 31/12/2023 (364 days) and accepted on 01/01/2024.
            if (!alta.isValid() || alta.daysTo(hoy) < AntiguedadMinimaIpr)
                return rehusaNumero(421);
        }
        // The destination type is looked up only if the entry lacks the yes code, so entries that
        // have it skip that query.
        if (entrada.campo[9] != Constantes::gSi &&
            TipoDest::TieneCstaGoper(destinacion, db.OperDate()))
            return rehusaNumero(412);
        if (conForm)
            conForm->setCaption(QStringLiteral("LaLddtnomioeDesc"), entrada.campo[5]);
        else
            nombre = entrada.campo[5];
    } catch (const std::exception &e) {
        falla(e, rechazo, conForm, mensaje);
    }
}

// The code must be in the CONTRI list; -1 from the lookup means refusal with 2020.
void ValidaCddtiva(const QString &valor, bool &rechazo, CaratulaForm *form, QString &mensaje)
{
    if (form)
        form->setDDTModif(true);
    if (vacioSinRevisar(valor.isEmpty(), form, "AcCddtiva"))
        return;
    try {
        if (Inicio::gDataBase->NatPtr(QStringLiteral("CONTRI"), valor) == -1)
            rehusa(2020, rechazo, form, mensaje);
    } catch (const std::exception &e) {
        falla(e, rechazo, form, mensaje);
    }
}

// The country must have a PAY row valid at the operation date, otherwise 440.
void ValidaCddtpaidst(const QString &valor, bool &rechazo, CaratulaForm *form, QString &mensaje)
{
    if (form)
        form->setDDTModif(true);
    if (vacioSinRevisar(valor.isEmpty(), form, "AcCddtpaidst"))
        return;
    try {
        // Starts as refused, and only a valid row turns the flag off.
        rechazo = true;
        if (ValidoALaFecha("PAY", "CPAY", valor, "DPAYEFF", "DPAYFIN"))
            rechazo = false;
        else
            rehusa(440, rechazo, form, mensaje);
    } catch (const std::exception &e) {
        falla(e, rechazo, form, mensaje);
    }
}

// Checks the office in BUR for both callers, then, with a form, makes the term field follow from
// it: the transit time in one case, the motive's term in the other. Without a form the work ends
// after the office check.
void ValidaCddtBurdst(const QString &valor, bool &rechazo, CaratulaForm *form, QString &mensaje)
{
    if (form)
        form->setDDTModif(true);
    if (vacioSinRevisar(valor.isEmpty(), form, "AcCddtBurdst"))
        return;
    try {
        CDataBase &db = *Inicio::gDataBase;
        if (!ValidoALaFecha("BUR", "CBUR", valor, "DBUREFF", "DBURFIN"))
            return rehusa(430, rechazo, form, mensaje);
        // In a free zone the office does not touch the term or the motive.
        if (!form || TipoDest::EsZonaFranca(Constantes::gIstaActual, db.OperDate()))
            return;
        const QString plazo = QStringLiteral("AcQddtregsus");
        // Transit needs both conditions: an office other than the signed-in one and position 0 of
        // IMPEXP for the current kind.
        if (valor != Constantes::gAduana &&
            db.NatPtr(QStringLiteral("IMPEXP"), Constantes::gImpExp) == 0) {
            // The goods travel in transit: the deadline is the transit time to the office.
            QString sinTexto;
            const qint16 dias = BCompartido::PlazoTransito(valor, sinTexto);
            // A transit time of 0 or less refuses the office and leaves the term field unchanged.
            if (dias <= 0) {
                rechazo = true;
                return;
            }
            form->setFieldUse(plazo, 3);
            form->setFieldValue(plazo, int(dias));
            return;
        }
        // Outside transit the term depends on the motive, so an earlier transit time must not
        // stay. A motive already entered is validated again; with none, the term is emptied. In
        // both cases the term ends with no state and its TextOk flag off.
        const QString motivo = QStringLiteral("AcCddtmot");
        form->setFieldTextOk(motivo, false);
        if (!form->fieldValue(motivo).toText().isEmpty())
            form->revalidateField(motivo);
        else
            form->setFieldText(plazo, QString());
        form->setFieldState(plazo, QString());
        form->setFieldTextOk(plazo, false);
    } catch (const std::exception &e) {
        falla(e, rechazo, form, mensaje);
    }
}

} // namespace LeeArchivo
