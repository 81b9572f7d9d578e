// The header form: accept, store and cancel, and what they write.
#include "FCaratula.h"

#include "ui_FCaratula.h"

#include "BCompartido.h"
#include "BCompartidoCampos.h"
#include "BCompartidoLocks.h"
#include "CDataBase.h"
#include "CaratulaDb.h"
#include "CatalogoIdentificadores.h"
#include "CatalogoMensajes.h"
#include "CatalogoSubregimen.h"
#include "Dialogs.h"
#include "Entrel.h"
#include "EstadoDb.h"
#include "FCaratulaValida.h"
#include "FMain.h"
#include "Globals.h"
#include "Inicio.h"
#include "ItemDb.h"
#include "MenuFnc.h"
#include "UtilFnc.h"
#include "UtilFncLog.h"
#include "UtilFncValidation.h"
#include "ZelInfo.h"
#include "ZelOfic.h"
#include "ZelSrvConsultas.h"

#include <QTreeWidget>

namespace {

CDataBase &baseGraba()
{
    return Inicio::baseDeDatos();
}

// A numeric zero counts as no amount, so a currency with 0.00 beside it is refused by
// ValidaMontosMonedas just like one with a blank amount.
bool montoVacio(const Entrel &monto)
{
    const Value v = monto.value();
    return v.isEmpty() || v.toText().isEmpty() || (v.isNumeric() && v.toDecimal().isZero());
}

bool divisaVacia(const Entrel &divisa)
{
    return divisa.value().toText().isEmpty();
}

} // namespace

// Accepts the form. The motive and its term are checked first; then a changed header goes through
// GrabaCaratula, which stores, sends and closes, while an unchanged one only closes the form and
// returns to the declaration menu. Each refusal returns with the form still open.
void FCaratula::BOk_Click()
{
    try {
        if (!UtilFnc::ValidaControles(this))
            return;
        CDataBase &db = baseGraba();
        // A destination type that makes the motive not applicable skips the whole block, the term
        // check included.
        if (ui->AcCddtmot->typeUse() != Entrel::UseNotApplicable) {
            QString fecha = db.OperDate();
            Recordset motivo;
            if (!db.ValidaRef(QStringLiteral("MOT"), QStringLiteral("CMOTMOT"),
                              ui->AcCddtmot->value().toText(), fecha, QStringLiteral("DMOTEFF"),
                              QStringLiteral("DMOTFIN"), motivo)) {
                Catalogo::MuestraError(450);
                ui->AcCddtmot->SetFocus();
                return;
            }
            // A blank or non-numeric term is taken as 0, so it stays under the limit of any motive
            // whose own term is not negative.
            const Value plazoCampo = ui->AcQddtregsus->value();
            const qint64 plazo = plazoCampo.isNumeric() ? plazoCampo.toInt() : 0;
            const QString destino = ui->AcCddtBurdst->value().toText();
            // Without an office of destination (a destination type that asks for none) there
            // is no transit: the motive's own term holds.
            if (db.NatPtr(QStringLiteral("IMPEXP"), Constantes::gImpExp) == 0 &&
                !destino.isEmpty() && destino != Constantes::gAduana &&
                !TipoDest::EsZonaFranca(ui->AcIsta->value().toText(), db.OperDate())) {
                // The office and motive checks have put the transit term into the field.
                QString mensaje;
                if (plazo != BCompartido::PlazoTransito(destino, mensaje))
                    return;
            } else if (UtilFnc::LeeCampoDecimal(motivo.value(QStringLiteral("NMOTPLA"))) <
                       Decimal(static_cast<long long>(plazo))) {
                // The motive's term is an inclusive upper limit: with NMOTPLA at 30, a term of 30
                // passes and 31 is refused.
                Catalogo::MuestraError(452);
                ui->AcQddtregsus->SetFocus();
                // Takes back the field's accepted mark, so that the refused term does not stand as
                // already checked.
                ui->AcQddtregsus->setIsTextOk(false);
                return;
            }
        }
        if (gDDTModif) {
            // The three pairs are tidied before ValidaMontosMonedas, which refuses an amount whose
            // currency is empty.
            BCompartido::LimpiaMontoSinDivisa(*ui->AcCddtdevfob, *ui->AcMddtfob);
            BCompartido::LimpiaMontoSinDivisa(*ui->AcCddtdevass, *ui->AcMddtass);
            BCompartido::LimpiaMontoSinDivisa(*ui->AcCddtdevfle, *ui->AcMddtfle);
            if (!ValidaMontosMonedas())
                return;
            // The gross-income rows of another importer go with the header's store, once
            // every check has passed.
            const bool otroImportador = ui->AcNddtimmioe->text() != gNddtimmioe;
            // Read before the store, because a successful GrabaCaratula closes the form and
            // schedules its deletion; what follows works on locals and globals.
            const int modo = gModo;
            if (!GrabaCaratula(otroImportador))
                return;
            // Only a declaration just created is locked here. The lock needs gIddtActual, which
            // GrabaCaratula sets to the new identifier once the sending has succeeded.
            if (modo == 0) {
                QString holder;
                BCompartido::LockDDT(Constantes::gIddtActual, ZelInfo::GetZelId(false), holder);
            }
        } else {
            MenuFnc::HabilitaMenuDeclaracion();
            // The destination type is characters 6 to 9 of the identifier: 12345ABCD678 gives
            // ABCD.
            Constantes::gIstaActual = Constantes::gIddtActual.mid(5, 4);
            Inicio::ArmaCaption(FMain::Carga());
            cierra();
        }
        Constantes::gPacOri = QStringLiteral("N");
    } catch (const std::exception &e) {
        setBusy(false);
        Dialogs::message(Inicio::textoError(e), Inicio::tituloError(), Dialogs::Icon::Critical,
                         Dialogs::Buttons::Ok, this);
    }
}

// Runs the checks that need the whole form, then writes, then sends. The order matters: nothing is
// written until every check has passed, and sending works on what was stored. True means stored,
// sent and closed; on False the form stays open.
bool FCaratula::GrabaCaratula(bool pBorraIngBrutos)
{
    // The hourglass from the deposit check on, back to the default on every way out.
    struct Puntero
    {
        FCaratula *form;
        // Stays false until setBusy(true) has run, so the early returns above that point do not
        // undo a cursor set by someone else.
        bool activo = false;
        ~Puntero()
        {
            if (activo)
                form->setBusy(false);
        }
    } puntero{this};
    try {
        if (!UtilFnc::ValidaControles(this))
            return false;
        if (!ValidaFacturas()) {
            Catalogo::MuestraError(487);
            // The page is brought forward before its field gets the focus; index 3 holds the
            // invoices and index 4 the third parties.
            ui->TInfo->setCurrentIndex(3);
            ui->acPresencia->SetFocus();
            return false;
        }
        if (!ValidaTerceros()) {
            Catalogo::MuestraError(2005);
            ui->TInfo->setCurrentIndex(4);
            return false;
        }
        setBusy(true);
        puntero.activo = true;

        CDataBase &db = baseGraba();
        const QString fecha = db.OperDate();
        const QString deposito = ui->AcIdal->value().toText();
        // A deposit names another declaration, which must exist, be in an accepted state, have a
        // destination type valid on the operation date and pass the two tests after that. A blank
        // deposit skips these queries but not the comparison below them.
        if (!deposito.isEmpty()) {
            ZelSrv::DatosDDT datos;
            QString mensaje;
            if (!ZelSrv::ConsultaDDT(deposito, datos, mensaje))
                return false;
            const qint16 estado = db.NatPtr(QStringLiteral("ETADDT"), datos.campo[1]);
            if (estado == 5 || estado == 7 || estado == 8) {
                Catalogo::MuestraError(484);
                return false;
            }
            // A copy, because ValidaRef is given a variable for the date while fecha is const and
            // is used again further down.
            QString fechaSta = fecha;
            Recordset sta;
            if (!db.ValidaRef(QStringLiteral("STA"), QStringLiteral("ISTA"), datos.campo[0],
                              fechaSta, QStringLiteral("DSTAEFF"), QStringLiteral("DSTAFIN"),
                              sta)) {
                Catalogo::MuestraError(410);
                return false;
            }
            if (db.NatPtr(QStringLiteral("ESN"),
                          UtilFnc::LeeCampoTexto(sta.value(QStringLiteral("CSTADEPALM")))) != 2) {
                Catalogo::MuestraError(9076);
                return false;
            }
            if (!datos.campo[3].isEmpty()) {
                Catalogo::MuestraError(485);
                return false;
            }
        }
        // Both answers must agree, both true or both false; one without the other is refused. This
        // also runs with a blank deposit, whose mid(5, 4) is simply an empty type.
        if (TipoDest::EsTipoDest5(ui->AcIsta->value().toText(), fecha) !=
            TipoDest::EsTipoDest2(deposito.mid(5, 4), fecha)) {
            Catalogo::MuestraError(2063);
            return false;
        }
        const QString motivo = ui->AcCddtmot->value().toText();
        if (!motivo.isEmpty()) {
            // Returns the number of the message to show, 0 when motive and authorization are
            // accepted.
            const int error = LeeArchivo::ValidaMotivoAutorizacion(
                motivo, ui->AcNddtnumcvt->value().toText());
            if (error != 0) {
                Catalogo::MuestraError(error);
                return false;
            }
        }
        bool rechazo = false;
        // Puts the term through the field's own validation once more, as the last check before the
        // write.
        ui->AcQddtregsus->NewValidate(rechazo);
        if (rechazo)
            return false;

        // Taken from the label, not from gIddtActual, which for a new declaration is only set
        // after the sending below.
        const QString id = ui->LaIddtextDesc->text();
        const bool invalida = gDDTModif;
        // Must come before ChangeCaratula, which copies gCddtstubul into the record. The same flag
        // also asks the writer to invalidate what depends on the header.
        if (invalida) {
            Constantes::gPacOri = QStringLiteral("N");
            gCddtstubul = Constantes::gInvalido;
        }
        QString causa;
        if (!ChangeCaratula(causa, pBorraIngBrutos, invalida)) {
            Catalogo::MuestraError(gModo == 0 ? 1700 : 1701, causa);
            return false;
        }
        QString errText;
        // The header is already stored at this point, so a refused sending has to be made good by
        // hand in the branches below; no rollback covers it.
        if (ZelOfic::EnviaOficializacion(id, QStringLiteral("0000"), ZelOfic::OficDeclaracion,
                                         ZelOfic::IdRed(), errText, false, true)) {
            Constantes::gIstaActual = ui->AcIsta->value().toText();
            Constantes::gIddtActual = id;
            BCompartido::ActualizaEstadoSegGral(id, true);
            Inicio::ArmaCaption(FMain::Carga());
            MenuFnc::HabilitaMenuDeclaracion();
            // The form is closed last, after the globals, the caption and the menu describe the
            // declaration as open.
            cierra();
            return true;
        }
        // Not sent: a new declaration leaves nothing behind; an open one must be sent again.
        if (gModo == 0)
            Catalogo::BorraDetallado(id, QString());
        else
            BCompartido::ActualizaEstadoSegGral(id, false);
        return false;
    } catch (const std::exception &e) {
        const ZelError *z = dynamic_cast<const ZelError *>(&e);
        const QString texto = QStringLiteral("Error [%1]: %2")
                                  .arg(z ? z->number() : ZelError::UnexpectedNumber)
                                  .arg(z ? z->description() : QString::fromLocal8Bit(e.what()));
        // The cursor is put back here so that the message does not appear under the hourglass;
        // clearing the flag first keeps the destructor from restoring it a second time. If the
        // failure came before setBusy(true), the counter in setBusy makes the call do nothing.
        puntero.activo = false;
        setBusy(false);
        Dialogs::message(texto, Inicio::tituloError(), Dialogs::Icon::Critical,
                         Dialogs::Buttons::Ok, this);
        return false;
    }
}

// Stores the header without sending it and leaves no declaration open. It uses
// ValidaControlesConTexto where BOk_Click uses ValidaControles, and calls ChangeCaratula with its
// defaults, so neither the gross-income rows nor the dependents are asked to be touched.
void FCaratula::BAlmacenar_Click()
{
    try {
        if (!UtilFnc::ValidaControlesConTexto(this))
            return;
        // Only a mandatory deposit is compared with the destination type, using the type inside
        // its identifier, characters 6 to 9.
        if (ui->AcIdal->typeUse() == Entrel::UseMandatory &&
            !UtilFnc::ValidaCanbi(ui->AcIsta->text(), ui->AcIdal->text().mid(5, 4),
                                  ItemDb::ExistePTR)) {
            Catalogo::MuestraError(9076);
            ui->AcIdal->SetFocus();
            return;
        }
        // From here to the end of the store the form takes no input, so every way out that leaves
        // it open must enable it again.
        setEnabled(false);
        // These four are validated again in this order, stopping at the first refusal.
        for (Entrel *campo : {ui->AcIsta, ui->AcNddtimmioe, ui->AcPorcen, ui->AcQddtregsus}) {
            bool rechazo = false;
            campo->NewValidate(rechazo);
            if (rechazo) {
                // Enabled before SetFocus, since a disabled widget cannot take the keyboard focus.
                setEnabled(true);
                campo->SetFocus();
                return;
            }
        }
        if (!ValidaFacturas()) {
            setEnabled(true);
            Catalogo::MuestraError(487);
            ui->acPresencia->SetFocus();
            return;
        }
        if (ui->AcIsta->text().isEmpty() || ui->LaIddtextDesc->text().isEmpty()) {
            Catalogo::MuestraError(1704);
            setEnabled(true);
            return;
        }
        setBusy(true);
        QString causa;
        if (!ChangeCaratula(causa)) {
            setEnabled(true);
            setBusy(false);
            Catalogo::MuestraError(gModo == 0 ? 1700 : 1701, causa);
            return;
        }
        // With the identifier emptied no declaration is current, which is why the connection menu
        // comes back here and not the declaration menu.
        Constantes::gIddtActual.clear();
        MenuFnc::HabilitaMenuConexion();
        Inicio::ArmaCaption(FMain::Carga());
        setBusy(false);
        cierra();
        Constantes::gPacOri = QStringLiteral("N");
    } catch (const std::exception &e) {
        setEnabled(true);
        setBusy(false);
        Dialogs::message(Inicio::textoError(e), Inicio::tituloError(), Dialogs::Icon::Critical,
                         Dialogs::Buttons::Ok, this);
    }
}

// Each of the three amounts needs its currency and each currency its amount; a pair with both
// empty passes. All pairs go through the first test before the second begins: with a FOB amount
// lacking its currency and a freight currency lacking its amount, the focus goes to the freight
// amount.
bool FCaratula::ValidaMontosMonedas()
{
    const struct
    {
        Entrel *divisa;
        Entrel *monto;
    } pares[] = {
        {ui->AcCddtdevfob, ui->AcMddtfob},
        {ui->AcCddtdevfle, ui->AcMddtfle},
        {ui->AcCddtdevass, ui->AcMddtass},
    };
    // First an amount missing for its currency, then a currency missing for its amount.
    for (const auto &p : pares)
        if (!divisaVacia(*p.divisa) && montoVacio(*p.monto)) {
            Catalogo::MuestraError(9006);
            p.monto->SetFocus();
            return false;
        }
    for (const auto &p : pares)
        if (!montoVacio(*p.monto) && divisaVacia(*p.divisa)) {
            Catalogo::MuestraError(9006);
            p.divisa->SetFocus();
            return false;
        }
    return true;
}

// Passes when the destination type lists no invoices, when their presence is answered with No, or
// when the list has at least one row.
bool FCaratula::ValidaFacturas()
{
    if (!gDestConFact)
        return true;
    return ui->acPresencia->value().toText() == Constantes::gNo ||
           ui->lstFact->topLevelItemCount() > 0;
}

// Compares the importer's text with every column of each third party except the first, by exact
// match; one match is enough to refuse. An empty list passes.
bool FCaratula::ValidaTerceros()
{
    const QString cuit = ui->AcNddtimmioe->text();
    for (int i = 0; i < ui->lstTrf->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *fila = ui->lstTrf->topLevelItem(i);
        for (int columna = 1; columna < ui->lstTrf->columnCount(); ++columna)
            if (fila->text(columna) == cuit)
                return false;
    }
    return true;
}

// Copies the whole form into one record and hands it to CaratulaDb in a single call, so the writer
// does not depend on the widgets. It shows no message itself: failures come back as False with the
// cause, and the callers choose the text by mode.
bool FCaratula::ChangeCaratula(QString &pCausa, bool pBorraIngBrutos, bool pInvalida)
{
    CaratulaDb::Cabecera c;
    c.iddt = ui->LaIddtextDesc->text();
    c.ista = ui->AcIsta->value();
    c.idal = ui->AcIdal->value();
    c.cddtprd = ui->LaCddtprdDesc->text();
    c.cddtburdst = ui->AcCddtBurdst->value();
    c.cddtpaidst = ui->AcCddtpaidst->value();
    c.nddtnumcvt = ui->AcNddtnumcvt->value();
    c.lddtnomfod = ui->AcLddtnomfod->value();
    c.nddtimmioe = ui->AcNddtimmioe->value();
    c.lddtnomioe = ui->LaLddtnomioeDesc->text();
    c.cddtiva = ui->AcCddtiva->value();
    c.cddtdevass = ui->AcCddtdevass->value();
    c.cddtdevfle = ui->AcCddtdevfle->value();
    c.cddtdevfob = ui->AcCddtdevfob->value();
    c.cddtmot = ui->AcCddtmot->value();
    c.qddtregsus = ui->AcQddtregsus->value();
    c.mddtass = ui->AcMddtass->value();
    c.mddtfle = ui->AcMddtfle->value();
    c.mddtfob = ui->AcMddtfob->value();
    c.cddtincote = ui->AcCddtincote->value();
    c.cddtfacpag = ui->AcCddtfacpag->value();
    c.dddtdjv = ui->AcDddtdjv->value();
    c.cddtorg = ui->AcOrganismo->value();
    // These have no entry field of their own: they are kept in the form's members, loaded or set
    // by the validators, and must be carried along to be stored.
    c.cddtpfxtit = gCddtpfxtit;
    c.cddtcrpzn1 = gCddtcrpzn1;
    c.cddttin = gCddttin;
    c.cddtetaaux = gCddtetaaux;
    c.nueva = gModo == 0;
    c.cddtstubul = gCddtstubul;
    c.ajuinc = ui->AcAjuinc->value();
    c.ajuded = ui->AcAjuDed->value();

    // The list's own state: the form is disabled while it stores.
    c.infCompHabilitada = !ui->lstInfo->testAttribute(Qt::WA_ForceDisabled);
    for (int i = 0; i < ui->lstInfo->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *f = ui->lstInfo->topLevelItem(i);
        // The third value is not a visible column; it travels as user data on the first column of
        // the row.
        c.infComp.append({f->text(0), f->text(1), f->data(0, Qt::UserRole).toString()});
    }
    c.presencia = ui->acPresencia->value().toText();
    for (int i = 0; i < ui->lstFact->topLevelItemCount(); ++i)
        c.facturas.append(ui->lstFact->topLevelItem(i)->text(0));
    for (int i = 0; i < ui->lstTrf->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *f = ui->lstTrf->topLevelItem(i);
        c.terceros.append({f->text(0), f->text(1), f->text(2), f->text(3)});
    }
    c.borraIngBrutos = pBorraIngBrutos;
    c.invalidaDependientes = pInvalida;

    try {
        CaratulaDb::GrabaCaratula(c);
        return true;
    } catch (const std::exception &e) {
        // Nothing was kept; the caller says so with the cause, which the log keeps too.
        const auto *z = dynamic_cast<const ZelError *>(&e);
        // The leading line break sets the cause on its own line below the caller's message; the
        // log gets the same text without it, through mid(1).
        pCausa = QStringLiteral("\n") + Inicio::textoError(e) +
                 (z ? QStringLiteral(" - ") + z->source() : QString());
        // A log that cannot be written is ignored, so that its own failure does not replace the
        // cause of the failed store or escape to the caller.
        try {
            UtilFnc::WriteLogFile(pCausa.mid(1));
        } catch (const std::exception &) {
        }
        return false;
    }
}

bool FCaratula::EsTransito(const QString &motivo)
{
    return CaratulaDb::EsTransito(motivo);
}
