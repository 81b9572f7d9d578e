// The gross-income form: frame, load, the registration fields, acceptance and cancellation.
#include "FIngBrutos.h"
#include "ui_FIngBrutos.h"

#include "BCompartido.h"
#include "CDataBase.h"
#include "CatalogoIdentificadores.h"
#include "CatalogoMensajes.h"
#include "Dialogs.h"
#include "Entrel.h"
#include "EstadoDb.h"
#include "Globals.h"
#include "Inicio.h"
#include "IngBrutosDb.h"
#include "KillPoint.h"
#include "Reloj.h"
#include "RestTablas.h"
#include "StringTable.h"
#include "Twips.h"
#include "UtilFncValidation.h"
#include "ZelError.h"
#include "ZelOfic.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Naming just the title hint leaves the frame without a close button; the form is left by
// accepting, cancelling or Escape.
constexpr Qt::WindowFlags Fija = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

} // namespace

FIngBrutos::FIngBrutos(QWidget *parent)
    : QDialog(parent, Fija), ui(std::make_unique<Ui::FIngBrutos>())
{
    ui->setupUi(this);
    setModal(true);
    // Plain aliases of widgets that the form generated by ui owns; they must not be deleted.
    AcCcibexento = ui->AcCcibexento;
    AcCcibinscon = ui->AcCcibinscon;
    AcCcibnumins = ui->AcCcibnumins;
    AcCdibjuris = ui->AcCdibjuris;
    AcQdibcoefic = ui->AcQdibcoefic;
    lstBody = ui->lstBody;
    // Cancel must be usable while a field holds a value that its check rejects.
    Entrel::setCausesValidation(ui->cmdCancelar, false);
    lstBody->installEventFilter(this);

    connect(AcCcibexento, &Entrel::ListRequest, this,
            [this](EntrelListRequest &r) { AcCcibexento_ListRequest(r); });
    connect(AcCcibinscon, &Entrel::ListRequest, this,
            [this](EntrelListRequest &r) { AcCcibinscon_ListRequest(r); });
    connect(AcCdibjuris, &Entrel::ListRequest, this,
            [this](EntrelListRequest &r) { AcCdibjuris_ListRequest(r); });
    connect(AcCcibexento, &Entrel::CheckValue, this, [this](bool &r) { AcCcibexento_CheckValue(r); });
    connect(AcCcibinscon, &Entrel::CheckValue, this, [this](bool &r) { AcCcibinscon_CheckValue(r); });
    connect(AcCcibinscon, &Entrel::Validate, this, [this](bool &c) { AcCcibinscon_Validate(c); });
    connect(AcCcibnumins, &Entrel::CheckValue, this, [this](bool &r) { AcCcibnumins_CheckValue(r); });
    connect(AcCdibjuris, &Entrel::CheckValue, this, [this](bool &r) { AcCdibjuris_CheckValue(r); });
    connect(AcQdibcoefic, &Entrel::CheckValue, this, [this](bool &r) { AcQdibcoefic_CheckValue(r); });
    connect(ui->cmdIns, &QPushButton::clicked, this, [this] { cmdIns_Click(); });
    connect(ui->cmdSup, &QPushButton::clicked, this, [this] { cmdSup_Click(); });
    connect(ui->cmdDef, &QPushButton::clicked, this, [this] { cmdDef_Click(); });
    connect(ui->CmdOk, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(ui->cmdCancelar, &QPushButton::clicked, this, [this] { cmdCancelar_Click(); });
    // Comes last because loading uses the aliases set above and fills fields whose signals are by
    // now connected.
    Form_Load();
}

FIngBrutos::~FIngBrutos() = default;

// A handler's error box: "Error: number (description)", critical, titled with the program.
void FIngBrutos::MuestraFalla(const std::exception &pError)
{
    // Qt keeps override cursors on a stack, so one restore may uncover another; the loop empties
    // it before the message box appears.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    Dialogs::message(Inicio::textoError(pError), StringTable::text(100), Dialogs::Icon::Critical);
}

// Sets list, mask, length and use for the five fields from one table, then what is particular to
// some of them. Form_Load calls it before reading data, because CargarCib changes some of these
// settings according to the stored condition.
void FIngBrutos::InitControles()
{
    const struct
    {
        Entrel *campo;
        int lista;
        int mascara;
        int largo;
        int columnas;
        int uso;
    } campos[] = {
        {AcCcibexento, Entrel::ListOwnRows, 0, 1, 2, Entrel::UseMandatory},
        {AcCcibinscon, Entrel::ListOwnRows, 0, 1, 2, Entrel::UseMandatory},
        {AcCcibnumins, Entrel::ListNone, 0, 12, 0, Entrel::UseMandatory},
        {AcCdibjuris, Entrel::ListCodes, 0, 3, 2, Entrel::UseOptional},
        {AcQdibcoefic, Entrel::ListNone, 7, 0, 0, Entrel::UseOptional},
    };
    for (const auto &c : campos) {
        c.campo->setTypeOfList(c.lista);
        c.campo->setButtonVisible(c.lista != Entrel::ListNone);
        c.campo->setTypeMask(c.mascara);
        // Zero means that no length is set: the coefficient is bounded by its digits instead, 6
        // integers and 4 decimals.
        if (c.largo)
            c.campo->setMaxLength(c.largo);
        c.campo->setNColumns(c.columnas);
        c.campo->setTypeUse(c.uso);
        c.campo->setIsTextOk(false);
        c.campo->setProp60(true);
    }
    AcCcibexento->setUpperCase(true);
    AcCcibinscon->setUpperCase(true);
    AcCcibnumins->setUpperCase(true);
    // The help list offers only the adhered jurisdictions; a non-adhered code in force is
    // typed and checked against JRD by the field's own check, so the list does not refuse it.
    AcCdibjuris->setValidateWithList(false);
    AcQdibcoefic->setNIntegers(6);
    AcQdibcoefic->setNDecimals(4);
    AcQdibcoefic->setProp78(true);
    AcQdibcoefic->setAlignment(1);
    // Widths from the longest text each field holds, never cut.
    const QFontMetrics fm(AcCcibnumins->font());
    AcCcibnumins->setMinimumWidth(fm.horizontalAdvance(QStringLiteral("000-000000-00")) + 16);
    AcQdibcoefic->setMinimumWidth(fm.horizontalAdvance(QStringLiteral("000.000,00000")) + 16);
    const QFontMetrics cabecera(lstBody->header()->font());
    // Each column takes the larger of its design width and its caption plus 24 pixels. At 96 dots
    // per inch 1590 twips are 106 pixels, so a caption of 90 pixels would need 114 and win.
    for (const auto &[columna, twips] : {std::pair{0, 1590}, std::pair{1, 2000}})
        lstBody->setColumnWidth(
            columna, std::max(Twips::toPixels(twips),
                              cabecera.horizontalAdvance(lstBody->headerItem()->text(columna)) +
                                  24));
    lstBody->setMinimumSize(Twips::toPixels(5175), Twips::toPixels(2295));
    // Nothing can be removed while the list is empty; Form_Load enables the button once rows have
    // been loaded.
    ui->cmdSup->setEnabled(false);
    ui->cmdIns->setEnabled(true);
    ui->cmdDef->setEnabled(true);
}

// Loads in a fixed order: controls, registration data, distribution, and then the adjustments that
// depend on both. An exception is shown here and does not leave the constructor.
void FIngBrutos::Form_Load()
{
    try {
        InitControles();
        // The distribution is read only when registration data exist, because CargarDib consults
        // the condition and the Convenio field that CargarCib fills.
        if (CargarCib())
            CargarDib();
        // Stored data not marked as valid mean that the items cannot be relied on either, so
        // opening the form already invalidates them, before anything is accepted.
        if (ExisteIngBrutosInvalido()) {
            BCompartido::InvalidaItems(Constantes::gIddtActual);
            Constantes::gPacOri = QStringLiteral("N");
        }
        if (lstBody->topLevelItemCount() > 0)
            ui->cmdSup->setEnabled(true);
        // CargarCib treats any condition other than not registered as registered, so an exempt
        // taxpayer arrives here with the distribution enabled. This turns it off again and must
        // follow the cmdSup line above, which may have enabled that button.
        if (AcCcibexento->text() == u"E") {
            AcCdibjuris->setTypeUse(Entrel::UseNotApplicable);
            AcQdibcoefic->setTypeUse(Entrel::UseNotApplicable);
            HabilitaBotones(false);
            lstBody->clear();
        }
    } catch (const std::exception &e) {
        MuestraFalla(e);
    }
}

bool FIngBrutos::ExisteIngBrutosInvalido()
{
    return IngBrutosDb::ExisteIngBrutosInvalido(Constantes::gIddtActual);
}

bool FIngBrutos::EsJurisdiccionNoAdherida(const QString &pCodigo)
{
    return IngBrutosDb::EsJurisdiccionNoAdherida(pCodigo);
}

// Answers whether the declaration has registration data. The importer's number is read in either
// case, since GrabarVib needs it also for a first acceptance.
bool FIngBrutos::CargarCib()
{
    return trapped(QStringLiteral("FIngBrutos.CargarCib"), [&] {
        lstBody->clear();
        bool cargado = false;
        if (const auto cib = IngBrutosDb::LeeCib(Constantes::gIddtActual)) {
            AcCcibexento->setText(cib->exento);
            AcCcibexento->setIsTextOk(true);
            // The fields' use is settled before the remaining texts are filled in:
            // HabilitaInscripto turns IsTextOk off for the registration number, and the lines
            // below turn it on again for the stored value.
            if (AcCcibexento->text() != Constantes::gNo)
                HabilitaInscripto();
            else
                DeshabilitaDistribucion();
            // Kept for cmdOK_Click, which invalidates the items when the accepted condition
            // differs from this one.
            gExentoCargado = cib->exento;
            AcCcibinscon->setText(cib->inscon);
            AcCcibinscon->setIsTextOk(true);
            gInsConCargado = cib->inscon;
            AcCcibnumins->setText(cib->numins);
            AcCcibnumins->setIsTextOk(true);
            AcCcibnumins->setProp60(true);
            cargado = true;
        }
        gNroImpExp = IngBrutosDb::LeeNroImpExp(Constantes::gIddtActual);
        return cargado;
    });
}

void FIngBrutos::CargarDib()
{
    trapped(QStringLiteral("FIngBrutos.CargarDib"), [&] {
        lstBody->clear();
        for (const IngBrutosDb::Distribucion &d : IngBrutosDb::LeeDib(Constantes::gIddtActual)) {
            AgregaFila(d.jurisdiccion, d.coeficiente.format(4));
            // The registration code is taken from a row that carries the whole distribution,
            // coefficient 1, with both the condition and the Convenio field at yes. With a split
            // such as 0.6 and 0.4 gInscAdhNoAdh keeps the value it had.
            if (d.coeficiente == Decimal(1) && AcCcibexento->text() == Constantes::gSi &&
                AcCcibinscon->text() == Constantes::gSi)
                gInscAdhNoAdh = d.ven;
        }
    });
}

// Rebuilds the distribution from the visible list, so what is stored is what the user sees. The
// third member stays empty because the writers receive gInscAdhNoAdh as a separate argument.
QList<IngBrutosDb::Distribucion> FIngBrutos::Distribucion() const
{
    QList<IngBrutosDb::Distribucion> filas;
    for (const IngBrutos::Fila &f : Filas())
        filas.append({f.codigo, Catalogo::ConvierteDecimal(f.coeficiente), QString()});
    return filas;
}

// Opens no transaction of its own, nor do GrabarDib and GrabarVib; cmdOK_Click calls the three
// inside a single one.
void FIngBrutos::GrabarCib()
{
    trapped(QStringLiteral("FIngBrutos.GrabarCib"), [&] {
        IngBrutosDb::GrabaCib(Constantes::gIddtActual,
                              {AcCcibexento->text(), AcCcibinscon->text(), AcCcibnumins->text()});
    });
}

void FIngBrutos::GrabarDib()
{
    trapped(QStringLiteral("FIngBrutos.GrabarDib"), [&] {
        IngBrutosDb::GrabaDib(Constantes::gIddtActual, Distribucion(), gInscAdhNoAdh);
    });
}

// Stores the same distribution as GrabarDib, but under the importer's number instead of the
// declaration's identifier.
void FIngBrutos::GrabarVib()
{
    trapped(QStringLiteral("FIngBrutos.GrabarVib"),
            [&] { IngBrutosDb::GrabaVib(gNroImpExp, Distribucion(), gInscAdhNoAdh); });
}

void FIngBrutos::HabilitaBotones(bool pHabilitados)
{
    ui->cmdIns->setEnabled(pHabilitados);
    ui->cmdDef->setEnabled(pHabilitados);
    ui->cmdSup->setEnabled(pHabilitados);
}

// Turns off the Convenio and number fields as well as the distribution, and drops the rows on
// screen. Going back to registered does not bring them back; they have to be entered again.
void FIngBrutos::DeshabilitaDistribucion()
{
    for (Entrel *campo : {AcCcibinscon, AcCcibnumins, AcCdibjuris, AcQdibcoefic})
        campo->setTypeUse(Entrel::UseNotApplicable);
    HabilitaBotones(false);
    lstBody->clear();
}

void FIngBrutos::HabilitaInscripto()
{
    AcCcibinscon->setTypeUse(Entrel::UseMandatory);
    AcCcibnumins->setTypeUse(Entrel::UseMandatory);
    AcCcibnumins->setIsTextOk(false);
    AcCcibnumins->setProp60(true);
    AcCdibjuris->setTypeUse(Entrel::UseOptional);
    AcQdibcoefic->setTypeUse(Entrel::UseOptional);
    ui->cmdIns->setEnabled(true);
    ui->cmdDef->setEnabled(true);
    // Removal depends on there being rows, while inserting and the default distribution are
    // available at once.
    ui->cmdSup->setEnabled(lstBody->topLevelItemCount() > 0);
}

void FIngBrutos::AcCcibexento_ListRequest(EntrelListRequest &pRequest)
{
    // Each row is added as description and then code, so the code is column 1 and the description
    // column 0; the request below has to agree with that order.
    AcCcibexento->AddItem(QStringLiteral("INSCRIPTO"), Constantes::gSi);
    AcCcibexento->AddItem(QStringLiteral("NO INSCRIPTO"), Constantes::gNo);
    AcCcibexento->AddItem(QStringLiteral("EXENTO"), QStringLiteral("E"));
    pRequest.codeColumn = 1;
    pRequest.descColumn = 0;
    pRequest.columns = {{QStringLiteral("Descripción"), 2500, 0, QStringLiteral("Descripción")},
                        {StringTable::text(202), 700, 0,
                         QStringLiteral("Condición frente al Ingreso Bruto")}};
}

void FIngBrutos::AcCcibinscon_ListRequest(EntrelListRequest &pRequest)
{
    // Same column order as the condition's list, but without the exempt choice: this field admits
    // yes or no.
    AcCcibinscon->AddItem(QStringLiteral("INSCRIPTO"), Constantes::gSi);
    AcCcibinscon->AddItem(QStringLiteral("NO INSCRIPTO"), Constantes::gNo);
    pRequest.codeColumn = 1;
    pRequest.descColumn = 0;
    pRequest.columns = {{QStringLiteral("Descripción"), 2500, 0, QStringLiteral("Descripción")},
                        {StringTable::text(202), 700, 0,
                         QStringLiteral("Inscripcion Convenio Multilateral")}};
}

// Besides checking the code, it adapts the rest of the form to it. Not registered turns everything
// off, registered turns everything on, and exempt keeps the Convenio and the number without a
// distribution.
void FIngBrutos::AcCcibexento_CheckValue(bool &pReject)
{
    pReject = false;
    const QString condicion = AcCcibexento->text();
    if (condicion == Constantes::gNo) {
        DeshabilitaDistribucion();
    } else if (condicion == Constantes::gSi) {
        HabilitaInscripto();
        AcCcibinscon->SetFocus();
    } else if (condicion == u"E") {
        // The order matters: this call turns off all four fields, and the lines after it put two
        // of them back in use.
        DeshabilitaDistribucion();
        AcCcibinscon->setTypeUse(Entrel::UseMandatory);
        AcCcibnumins->setTypeUse(Entrel::UseMandatory);
        AcCcibnumins->setIsTextOk(false);
        AcCcibnumins->setProp60(true);
        AcCcibinscon->SetFocus();
    } else {
        Catalogo::MuestraError(2020);
        pReject = true;
    }
}

void FIngBrutos::AcCcibinscon_CheckValue(bool &pReject)
{
    pReject = false;
    // Whether a number is required, and so whether it is right, depends on this field, so the
    // number loses its checked state whenever the Convenio is checked.
    AcCcibnumins->setIsTextOk(false);
    const QString convenio = AcCcibinscon->text();
    // A taxpayer not registered has no Convenio registration: after a refused send the field
    // is in use again, and an empty one must not stop the next acceptance.
    if (AcCcibexento->text() == Constantes::gNo && convenio.isEmpty())
        return;
    if (convenio != Constantes::gNo && convenio != Constantes::gSi) {
        Catalogo::MuestraError(2020);
        pReject = true;
    }
}

void FIngBrutos::AcCcibinscon_Validate(bool &)
{
    const QString convenio = AcCcibinscon->text();
    if (convenio == Constantes::gSi) {
        AcCcibnumins->setText(QString());
        AcCcibnumins->SetFocus();
        AcCcibnumins->setTypeUse(Entrel::UseMandatory);
    }
    // The comparison is with the value read by CargarCib. A changed answer makes the listed
    // distribution no longer apply, so the rows are dropped.
    if (convenio != gInsConCargado) {
        // Its own flag: leaving the field is never refused here.
        bool propio = false;
        AcCcibinscon->NewValidate(propio);
        if (lstBody->topLevelItemCount() > 0)
            lstBody->clear();
    }
}

void FIngBrutos::AcCcibnumins_CheckValue(bool &pReject)
{
    pReject = false;
    const QString condicion = AcCcibexento->text();
    const QString convenio = AcCcibinscon->text();
    // No number is checked for a taxpayer not registered, nor for a registered or exempt one
    // outside the Convenio.
    if (condicion == Constantes::gNo ||
        ((condicion == Constantes::gSi || condicion == u"E") && convenio == Constantes::gNo))
        return;
    // Formatting works on a copy, which goes back to the field once it has passed. A rejected
    // number therefore stays on screen as the user typed it. Zero from VerificaFormatoInscripcion
    // means no error; any other value is the number of the message.
    QString numero = AcCcibnumins->text();
    IngBrutos::FormateaInscripcion(numero);
    if (const int error = IngBrutos::VerificaFormatoInscripcion(numero)) {
        Catalogo::MuestraError(error);
        pReject = true;
        return;
    }
    AcCcibnumins->setText(numero);
}

// Runs after a completed acceptance, sent or refused, and on cancelling. It forgets the
// registration code and puts the buttons and the three registration fields back in use, whatever
// the condition had turned off.
void FIngBrutos::RestableceRegistro()
{
    gInscAdhNoAdh.clear();
    ui->cmdSup->setEnabled(true);
    ui->cmdDef->setEnabled(true);
    ui->cmdIns->setEnabled(true);
    for (Entrel *campo : {AcCcibexento, AcCcibinscon, AcCcibnumins})
        campo->setTypeUse(Entrel::UseMandatory);
}

// Checks the form, stores it in one transaction, sends it, and marks it valid in a second
// transaction if the send went through. The order is deliberate: data whose send is refused remain
// stored but unmarked, and the next opening finds them through ExisteIngBrutosInvalido.
void FIngBrutos::cmdOK_Click()
{
    try {
        Reloj reloj;
        const QString condicion = AcCcibexento->text();
        // Checked first and for the exempt too, who skip the validation below. A taxpayer not
        // registered may leave both fields empty.
        if (condicion != Constantes::gNo &&
            (AcCcibinscon->text().isEmpty() || AcCcibnumins->text().isEmpty())) {
            reloj.pausa();
            Dialogs::message(StringTable::text(1076), StringTable::text(100),
                             Dialogs::Icon::Critical);
            return;
        }
        // An exempt taxpayer has no distribution, so its coefficients are not verified. For the
        // others the first check that fails ends the acceptance, with nothing stored.
        if (condicion != u"E") {
            if (!UtilFnc::ValidaControles(this) || !VerificaCoeficientes() ||
                !VerificaCoeficienteCero())
                return;
        }
        {
            // The three stores stand or fall together: a failure leaves what the last
            // acceptance stored.
            Transaction transaccion(Inicio::baseDeDatos());
            GrabarCib();
            GrabarDib();
            GrabarVib();
            KillPoint::reached("grossincome.before-commit");
            // Closing this block ends the transaction, so it is not held open during the send.
            transaccion.commit();
        }
        KillPoint::reached("grossincome.after-commit");
        // Set as soon as the data are stored, before the outcome of the send is known, so it also
        // holds after a refusal.
        Constantes::gPacOri = QStringLiteral("N");
        QString errorCodigo;
        const bool enviado = ZelOfic::EnviaOficializacion(
            Constantes::gIddtActual, QStringLiteral("0000"), ZelOfic::OficIngBrutos,
            ZelOfic::IdRed(), errorCodigo, false, true);
        KillPoint::reached("grossincome.after-send");
        if (enviado) {
            // The valid mark and the items' invalidation stand or fall together: the mark
            // alone would hide from every later opening that the items were budgeted under
            // the old condition.
            Transaction marca(Inicio::baseDeDatos());
            IngBrutosDb::MarcaValido(Constantes::gIddtActual);
            KillPoint::reached("grossincome.after-mark");
            // The items depend on the condition: going from registered to exempt invalidates them,
            // while accepting the same condition with other coefficients just sets the mark.
            if (condicion != gExentoCargado)
                RestTablas::InvalidaEstados(QStringLiteral("I"));
            marca.commit();
        }
        RestableceRegistro();
        // After a refused send the form stays open, with its fields back in use, for another
        // attempt.
        if (enviado)
            hide();
    } catch (const std::exception &e) {
        // An error after the first commit does not undo what that commit stored; the form stays
        // open.
        MuestraFalla(e);
    }
}

// Writes nothing to the database; it resets the fields' use and hides the form.
void FIngBrutos::cmdCancelar_Click()
{
    RestableceRegistro();
    hide();
}

// Escape takes the same way out as the Cancel button, so the reset is not skipped.
void FIngBrutos::reject()
{
    cmdCancelar_Click();
}
