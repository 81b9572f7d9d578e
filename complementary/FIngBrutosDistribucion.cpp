// The gross-income form's distribution over jurisdictions: the jurisdiction and coefficient
// fields, the list with its buttons and the coefficient rules of the acceptance.
#include "FIngBrutos.h"
#include "ui_FIngBrutos.h"

#include "CDataBase.h"
#include "CatalogoIdentificadores.h"
#include "CatalogoMensajes.h"
#include "Dialogs.h"
#include "Entrel.h"
#include "Globals.h"
#include "Inicio.h"
#include "IngBrutosDb.h"
#include "Reloj.h"
#include "StringTable.h"
#include "UtilFncValidation.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Display only: BuscaJurisdiccion and Filas read the bare code from the row's Qt::UserRole data,
// so this text can change without touching them.
const QString MarcaNoAdherida = QStringLiteral(" (no adh.)");

// The typed coefficient; nothing while the field is empty.
std::optional<Decimal> coeficienteDe(const Entrel *campo)
{
    const Value v = campo->value();
    // A value that is not a number also gives nothing, so each caller picks its own fallback: the
    // field's check lets it pass, coeficienteUno answers false and cmdIns_Click takes 0.
    if (!v.isNumeric())
        return std::nullopt;
    return v.toDecimal();
}

bool coeficienteUno(const Entrel *campo)
{
    const auto v = coeficienteDe(campo);
    return v && *v == Decimal(1);
}

} // namespace

void FIngBrutos::AgregaFila(const QString &pCodigo, const QString &pCoeficiente)
{
    // Looked up before the item exists, so a database failure that throws leaves no half-filled
    // row in the list. The answer is then kept in the row, and the coefficient rules use it
    // without asking the database again.
    const bool noAdherida = EsJurisdiccionNoAdherida(pCodigo);
    auto *fila = new QTreeWidgetItem(lstBody);
    fila->setText(0, noAdherida ? pCodigo + MarcaNoAdherida : pCodigo);
    fila->setText(1, pCoeficiente);
    fila->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    fila->setData(0, Qt::UserRole, noAdherida ? Constantes::gNo : Constantes::gSi);
    fila->setData(1, Qt::UserRole, pCodigo);
}

QList<IngBrutos::Fila> FIngBrutos::Filas() const
{
    QList<IngBrutos::Fila> filas;
    for (int i = 0; i < lstBody->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *f = lstBody->topLevelItem(i);
        // Any flag other than the no code counts as adhered. The result keeps the order of the
        // list, which PoneFilas depends on.
        filas.append({f->text(1), f->data(0, Qt::UserRole).toString() != Constantes::gNo,
                      f->data(1, Qt::UserRole).toString()});
    }
    return filas;
}

void FIngBrutos::PoneFilas(const QList<IngBrutos::Fila> &pFilas)
{
    // Rows are matched by position alone, so pFilas must come from Filas() with no row added,
    // removed or moved in between. Only the coefficient is written back; the code and the adhered
    // flag stay as they were.
    for (int i = 0; i < pFilas.size() && i < lstBody->topLevelItemCount(); ++i)
        lstBody->topLevelItem(i)->setText(1, pFilas[i].coeficiente);
}

int FIngBrutos::BuscaJurisdiccion(const QString &pCodigo) const
{
    for (int i = 0; i < lstBody->topLevelItemCount(); ++i)
        if (lstBody->topLevelItem(i)->data(1, Qt::UserRole).toString() == pCodigo)
            return i + 1;
    return 0;
}

void FIngBrutos::AcCdibjuris_ListRequest(EntrelListRequest &pRequest)
{
    AcCdibjuris->setListConnection(Inicio::baseDeDatos().Connection());
    // The SQL and its parameters are filled together: the call appends to pRequest.params the
    // value for the placeholder in the text it returns.
    pRequest.sql = IngBrutosDb::SqlJurisdicciones(pRequest.params);
    // The query selects the description first and the code second, hence code column 1 and
    // description column 0. Changing the SELECT order means changing these and the columns below.
    pRequest.codeColumn = 1;
    pRequest.descColumn = 0;
    pRequest.columns = {{QStringLiteral("Descripción"), 3000, 0, QStringLiteral("Descripción")},
                        {StringTable::text(202), 800, 0,
                         QStringLiteral("Código de jurisdicción")}};
}

void FIngBrutos::AcCdibjuris_CheckValue(bool &pReject)
{
    pReject = false;
    // An optional field left empty is the acceptance's business, not a wrong code.
    if (AcCdibjuris->text().isEmpty())
        return;
    // Only the validity dates are checked here. The list offers adhered jurisdictions alone, but a
    // valid code that is not adhered can still be typed; AgregaFila then marks its row.
    if (!IngBrutosDb::JurisdiccionVigente(AcCdibjuris->text())) {
        Catalogo::MuestraError(2020);
        pReject = true;
    }
}

void FIngBrutos::AcQdibcoefic_CheckValue(bool &pReject)
{
    pReject = false;
    const auto valor = coeficienteDe(AcQdibcoefic);
    if (!valor)
        return;
    // Both ends are allowed: 0 and 1 pass, 1.0001 and -0.1 are refused.
    if (*valor > Decimal(1) || *valor < Decimal()) {
        Catalogo::MuestraError(9091);
        pReject = true;
    }
    // An answer already given is not asked for again until cmdSup_Click or cmdDef_Click clears it.
    if (!gInscAdhNoAdh.isEmpty())
        return;
    // Only a full coefficient raises the question: with both fields at yes, 1 asks and 0.5 goes
    // through silently.
    if (AcCcibexento->text() == Constantes::gSi && AcCcibinscon->text() == Constantes::gSi &&
        *valor == Decimal(1)) {
        const Dialogs::Answer respuesta = Dialogs::message(
            QStringLiteral("Se encuentra inscripto en jurisdicciones adheridas y no adheridas?"),
            QStringLiteral("ZUR - Ingresos Brutos"), Dialogs::Icon::Question,
            Dialogs::Buttons::YesNo, this);
        if (respuesta == Dialogs::Answer::Yes) {
            gInscAdhNoAdh = Constantes::gSi;
            // Refused this once: leaving the field again checks it with the answer given.
            pReject = true;
        } else {
            // A no is not stored. The answer stays empty, so the next coefficient of 1 asks again,
            // and both fields are emptied for a new entry.
            gInscAdhNoAdh.clear();
            Catalogo::MuestraError(9096);
            AcCdibjuris->setText(QString());
            AcQdibcoefic->setText(QString());
            AcCdibjuris->SetFocus();
        }
    }
}

void FIngBrutos::cmdIns_Click()
{
    try {
        Reloj reloj;
        if (!UtilFnc::ValidaControlesLista({AcCdibjuris, AcQdibcoefic, AcCcibexento}))
            return;
        const QString codigo = AcCdibjuris->text();
        if (codigo.isEmpty() || AcQdibcoefic->text().isEmpty()) {
            Catalogo::MuestraError(2002);
            return;
        }
        // Without the Convenio, or with the condition at no, the list can hold a single row, so a
        // second one is refused whatever its coefficient.
        if ((AcCcibinscon->text() == Constantes::gNo || AcCcibexento->text() == Constantes::gNo) &&
            lstBody->topLevelItemCount() > 0) {
            Catalogo::MuestraError(9096);
            return;
        }
        if (BuscaJurisdiccion(codigo) != 0) {
            Catalogo::MuestraError(9097);
            return;
        }
        // Taken before the fields are emptied below, because both locking cases depend on it.
        const bool uno = coeficienteUno(AcQdibcoefic);
        auto bloquea = [this](std::initializer_list<Entrel *> campos) {
            ui->cmdSup->setEnabled(false);
            ui->cmdDef->setEnabled(false);
            ui->cmdIns->setEnabled(false);
            for (Entrel *campo : campos)
                campo->setTypeUse(Entrel::UseShown);
        };
        // A single jurisdiction with the whole coefficient completes the distribution, so all five
        // fields are locked and nothing more can be typed.
        if (AcCcibinscon->text() == Constantes::gNo && uno)
            bloquea({AcCcibexento, AcCcibinscon, AcCcibnumins, AcCdibjuris, AcQdibcoefic});
        // With the answer yes, a row of 1 locks the condition, Convenio and number but leaves the
        // jurisdiction and coefficient fields as they are. With that answer, any other
        // coefficient, such as 0.5, stops in the next branch and adds no row.
        if (gInscAdhNoAdh == Constantes::gSi && uno) {
            bloquea({AcCcibexento, AcCcibinscon, AcCcibnumins});
        } else if (gInscAdhNoAdh == Constantes::gSi || gInscAdhNoAdh == Constantes::gNo) {
            Catalogo::MuestraError(9097);
            return;
        }
        // Stored as text with four decimals, and that text is what the acceptance rules later
        // convert back to a number.
        AgregaFila(codigo, coeficienteDe(AcQdibcoefic).value_or(Decimal()).format(4));
        // Enabled again after a possible lock, because deleting a row is what turns the insert and
        // default buttons back on.
        ui->cmdSup->setEnabled(true);
        AcCdibjuris->setText(QString());
        AcQdibcoefic->setText(QString());
        // The next row is typed where the last one was.
        AcCdibjuris->SetFocus();
    } catch (const std::exception &e) {
        MuestraFalla(e);
    }
}

void FIngBrutos::cmdSup_Click()
{
    const QList<QTreeWidgetItem *> elegidas = lstBody->selectedItems();
    if (elegidas.isEmpty()) {
        Catalogo::MuestraAdvertencia(9098);
        return;
    }
    // Goes from last to first because taking a row shifts the ones after it: with rows 1 and 2
    // selected, taking 1 first would move 2 into its place and a forward loop would skip it. The
    // taken item no longer belongs to the tree, so it is deleted here.
    for (int i = lstBody->topLevelItemCount() - 1; i >= 0; --i)
        if (lstBody->topLevelItem(i)->isSelected())
            delete lstBody->takeTopLevelItem(i);
    const int quedan = lstBody->topLevelItemCount();
    // An empty list makes these two fields editable again, undoing the lock that a row with
    // coefficient 1 may have set.
    if (quedan == 0) {
        AcCdibjuris->setTypeUse(Entrel::UseOptional);
        AcQdibcoefic->setTypeUse(Entrel::UseOptional);
    }
    // The answer described a distribution that is now gone or down to one row, so it is forgotten
    // and the next coefficient of 1 asks again.
    if (quedan <= 1)
        gInscAdhNoAdh.clear();
    ui->cmdDef->setEnabled(true);
    ui->cmdIns->setEnabled(true);
    ui->cmdSup->setEnabled(quedan > 0);
    AcCdibjuris->SetFocus();
}

bool FIngBrutos::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lstBody && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        cmdSup_Click();
        // Returning true consumes the key, so the tree does not handle it as well.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void FIngBrutos::cmdDef_Click()
{
    if (AcCcibexento->text() != Constantes::gSi)
        return;
    try {
        Reloj reloj;
        // Read before the list is touched, so when nothing is registered under this number the
        // current rows stay.
        const QList<IngBrutosDb::Distribucion> registro = IngBrutosDb::LeeVib(gNroImpExp);
        if (registro.isEmpty()) {
            reloj.pausa();
            Catalogo::MuestraError(9101);
            return;
        }
        // The stored yes belonged to the rows about to be replaced.
        if (lstBody->topLevelItemCount() > 0 && gInscAdhNoAdh == Constantes::gSi)
            gInscAdhNoAdh.clear();
        lstBody->clear();
        // AgregaFila looks up each jurisdiction again, so the adhered mark reflects the present
        // JRD row and not the time the VIB rows were saved.
        for (const IngBrutosDb::Distribucion &d : registro)
            AgregaFila(d.jurisdiccion, d.coeficiente.format(4));
        // The same single-row rule as in cmdIns_Click, applied after loading. The previous rows
        // are already gone by then, so the list ends up empty.
        if (lstBody->topLevelItemCount() > 1 && AcCcibinscon->text() == Constantes::gNo) {
            reloj.pausa();
            Catalogo::MuestraError(9096);
            lstBody->clear();
        }
    } catch (const std::exception &e) {
        MuestraFalla(e);
    }
}

bool FIngBrutos::VerificaCoeficientes()
{
    QList<IngBrutos::Fila> filas = Filas();
    const IngBrutos::Verificacion v = IngBrutos::VerificaCoeficientes(
        filas, AcCcibexento->text(), AcCcibinscon->text(), gInscAdhNoAdh);
    // Written back before the result is examined, so the user sees the coefficients the message
    // refers to, even when the verification fails.
    PoneFilas(filas);
    // This notice does not decide the outcome; the switch below may still report an error after
    // it.
    if (v.cambiadoAUno)
        Dialogs::message(QStringLiteral("El coeficiente se cambió a 1, ya que el Contribuyente "
                                        "está inscripto en una sola jurisdicción."),
                         StringTable::text(100), Dialogs::Icon::Critical);
    switch (v.resultado) {
    case IngBrutos::Resultado::Correcto:
        return true;
    case IngBrutos::Resultado::SinFilas:
        Catalogo::MuestraError(9100);
        return false;
    case IngBrutos::Resultado::SinRespuesta:
        Catalogo::MuestraError(9096);
        return false;
    case IngBrutos::Resultado::SumaSuperior:
        Dialogs::message(QStringLiteral("La suma de los coeficientes es superior a 1"),
                         StringTable::text(100), Dialogs::Icon::Information);
        return false;
    case IngBrutos::Resultado::SumaInferior:
        Dialogs::message(QStringLiteral("La suma de los coeficientes debe ser igual a 1"),
                         StringTable::text(100), Dialogs::Icon::Information);
        return false;
    }
    // Reached only with a value outside the enumerators, which counts as a failure.
    return false;
}

bool FIngBrutos::VerificaCoeficienteCero()
{
    // Reads the list as it stands now, so after VerificaCoeficientes it sees the redistributed
    // values. The non-adhered rows, which those rules set to 0, are not reported.
    const auto codigo = IngBrutos::CoeficienteCero(Filas());
    if (!codigo)
        return true;
    Dialogs::message(QStringLiteral("La jurisdicción %1 no puede tener coeficiente en cero.")
                         .arg(*codigo),
                     StringTable::text(100), Dialogs::Icon::Critical);
    return false;
}
