// Item form: the insert of a cancellation, checked by one of four checks with the central
// system.
#include "FItem.h"

#include "BMainFields.h"
#include "BatchFncCancelacion.h"
#include "BatchFncItem.h"
#include "BatchFncListas.h"
#include "CAraCall.h"
#include "CDataBase.h"
#include "CancelacionRespuesta.h"
#include "CatalogoMensajes.h"
#include "CatalogoSubregimen.h"
#include "CtcFnc.h"
#include "Dialogs.h"
#include "DrawBack.h"
#include "Entrel.h"
#include "FItemCampo.h"
#include "FItemFilas.h"
#include "Globals.h"
#include "ItemDb.h"
#include "Recordset.h"
#include "StringTable.h"
#include "TercerorsOrgSrv.h"
#include "UtilFnc.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// A reply amount with "." as its decimal point, shown as "#,##0.00"; a text that does not
// read stays as it came.
QString montoRespuesta(const QString &texto)
{
    const std::optional<Decimal> n = Decimal::parseDot(texto.trimmed());
    // The fallback returns the text untrimmed, since only the parse works on a trimmed copy, so a
    // word sent in place of an amount still reaches the row.
    return n ? n->format(2) : texto;
}

} // namespace

// Works in stages: local checks first, then one check with the central system, then the new row
// and a cleared entry line. Each refusal returns before the row is built, so the list stays as it
// was and the typed values can be corrected and sent again. The row goes into lstCancel only; no
// statement here stores it.
void FItem::cmdInsCanc_Click()
{
    // A named local, so it lives until whichever return is taken; an unnamed temporary would end
    // on this very line.
    const FItemCampo::Espera espera;
    CDataBase &db = Inicio::baseDeDatos();
    const auto critico = [this](const QString &texto) {
        Dialogs::message(texto, StringTable::text(415), Dialogs::Icon::Critical,
                         Dialogs::Buttons::Ok, this);
    };
    // An empty field blocks the insert only while its typeUse() is 2; with any other use the same
    // field may stay empty.
    const auto vacioEnF = [](const Entrel *campo) {
        return campo->text().isEmpty() && campo->typeUse() == 2;
    };

    // 1. The entry line is complete.
    if (acIddtApu->text().isEmpty() || acNartApu->text().isEmpty() ||
        acNSbtAPu->text().isEmpty() || acQartuntApu->text().isEmpty() || vacioEnF(adcCertif)) {
        // Declaration, item, sub-item and quantity are required whatever their use, adcCertif only
        // by its use. The focus goes to the first field even when another one is empty.
        Catalogo::MuestraError(2002);
        acIddtApu->SetFocus();
        return;
    }
    // The code form is what the duplicate test, the comparison in 6.1 and the remote checks work
    // with; the row keeps the text of the field instead.
    const QString iddApu = FItemCampo::codigo(acIddtApu);
    // 2. Not twice.
    if (BatchFnc::ExisteCancelacion(*this, iddApu, acNartApu->text(), acNSbtAPu->text())) {
        // The test takes declaration, item and sub-item together, so one declaration can appear in
        // several rows as long as the item or the sub-item differs.
        Catalogo::MuestraError(2001);
        return;
    }
    // Read once, so the certificate rule and the subregime lookups below all judge the line by the
    // same date.
    const QString fecha = db.OperDate();
    // An empty ctc counts twice: here it opens the test for a required certificate, and in 6.2 it
    // selects the plain server check instead of the certificate one.
    const QString ctc = FItemCampo::codigo(AcCtc);
    // 3. A product certificate where the subregime asks one for the item.
    if (ctc.isEmpty() && Catalogo::RequiereCtc(fecha, Constantes::gIstaActual) &&
        Catalogo::ComparaCstaQItemC(fecha, Constantes::gIstaActual, 2)) {
        Catalogo::MuestraError(157);
        return;
    }

    const QString nartApu = FItemCampo::codigo(acNartApu);
    const QString isbtApu = FItemCampo::codigo(acNSbtAPu);
    const Decimal cantidad = FItemCampo::numero(acQartuntApu);
    const QString posicion = FItemCampo::codigo(AcIespnce);
    const QString unidad = FItemCampo::codigo(AcCartuntdcl);
    const QString procDdt = db.PtrCNat(QStringLiteral("PROCDDT"), 1);
    // "0" means no message. In step 6 a check that leaves it so, or empties it, raises no warning;
    // any other text is shown as a warning although the line is accepted.
    QString mensaje = QStringLiteral("0");
    // The texts of the row by column, 0 to 20. What a branch does not assign stays empty: columns
    // 11 to 15 on a line that is not drawback, column 20 on one that is.
    QStringList c(21);
    c[5] = QStringLiteral(" ");
    // This blank is what a line outside drawback keeps in column 6, as only the drawback branch
    // assigns it.
    c[6] = QStringLiteral(" ");
    // Filled by the branches and written in step 7. Each check gives posicionApu; indicador comes
    // only from the drawback and plain server checks, disponible only from the plain server check.
    QString posicionApu;
    QString indicador;
    QString disponible;
    RespuestaCancelacion resp;
    // A check that answered and accepted the line; otherwise its text has been shown.
    const auto respondida = [&](bool contesto) {
        // A call that failed explains itself in mensaje, while a refusal that did arrive carries
        // its text in the OK field of the reply. Callers need only return on false, as the user
        // has been told by then.
        if (!contesto)
            critico(mensaje);
        else if (!resp.aceptada())
            critico(resp.campo(QStringLiteral("OK")));
        return contesto && resp.aceptada();
    };

    // 4. Drawback or not.
    QString sinMensaje;
    // The text handed back in sinMensaje is not shown: False is no error here, it only sends the
    // line on to step 6.
    if (DrawBack::EsCancelDbk(gAraCall->CStaDbk, iddApu, tipoCancelado(), sinMensaje)) {
        // 5. Drawback.
        if (vacioEnF(adcExpte) || vacioEnF(adcNroOr) || vacioEnF(adcCertif)) {
            // adcExpte and adcNroOr are demanded only now, because the first check ran before it
            // was known that the line is drawback.
            Catalogo::MuestraError(2002);
            acIddtApu->SetFocus();
            return;
        }
        if (!respondida(DrawBack::ValidaCancelacionDbk(
                iddApu, nartApu, isbtApu, cantidad, adcCertif->text(),
                qint32(adcNroOr->value().toInt()), FItemCampo::codigo(adcExpte), resp,
                ItemDb::ObtieneCuitImpExp(Constantes::gIddtActual), posicion, unidad,
                FItemCampo::numero(AcQartuntdcl), procDdt, cantidad, mensaje)))
            return;
        c[5] = FItemCampo::codigo(adcExpte);
        c[6] = FItemCampo::codigo(adcNroOr);
        c[7] = FItemCampo::codigo(adcCertif);
        // Column 10 keeps which way the line was checked: gSi for drawback, gNo for the checks of
        // step 6.
        c[10] = Constantes::gSi;
        c[11] = resp.campo(QStringLiteral("c1"));
        // The position comes as c2 in this reply but as C4 from the agency and certificate checks,
        // so the field names cannot be shared between branches.
        posicionApu = resp.campo(QStringLiteral("c2"));
        c[12] = resp.campo(QStringLiteral("C3"));
        c[13] = montoRespuesta(resp.campo(QStringLiteral("Q630")));
        c[14] = resp.campo(QStringLiteral("TAX632"));
        c[15] = montoRespuesta(resp.campo(QStringLiteral("Q632")));
        indicador = resp.campo(QStringLiteral("ncms"));
        c[18] = montoRespuesta(resp.campo(QStringLiteral("QETI")));
        c[19] = montoRespuesta(resp.campo(QStringLiteral("QIIM")));
    } else {
        // 6.1 The declaration the header names must be the one cancelled.
        QString idal;
        // The declaration must match only when one is found for the header and the subregime has
        // no CANBI entry "S". The conditions run left to right, so without a declaration to
        // compare the CANBI lookup is skipped.
        if (ItemDb::ObtieneIdalCancelable(idal) && !idal.isEmpty() &&
            !ItemDb::ExistePTR(QStringLiteral("CANBI"), Constantes::gIstaActual,
                               QStringLiteral("S")) &&
            iddApu != idal) {
            Catalogo::MuestraError(200);
            return;
        }
        // 6.2 Which check.
        QString organismo; // empty: only whether there is one
        // mid(5, 4) takes the characters at positions 5 to 8, counted from 0: "23001EC01000123A"
        // gives "EC01". Both lookups must succeed, otherwise ctc decides between the two remaining
        // checks.
        const bool agencia =
            TipoDest::EsSubregimenSalida(Constantes::gIstaActual, fecha) &&
            TipoDest::ObtieneOrganismo(iddApu.mid(5, 4), fecha, organismo);
        if (agencia) {
            Recordset resultado;
            const bool contesto = TercerorsOrg::ValidaCancelacionIto(
                iddApu, nartApu, isbtApu, cantidad, cantidad, DatosIto(procDdt), resultado,
                mensaje);
            if (contesto && !resultado.eof()) {
                // This check answers with a recordset, so its first row is copied into resp, where
                // respondida can judge it like the other replies.
                for (const char *campo : {"OK", "C1", "C2", "C3", "C4"})
                    resp.pon(QString::fromLatin1(campo),
                             UtilFnc::LeeCampoTexto(resultado.value(QString::fromLatin1(campo))));
            }
            if (!respondida(contesto))
                return;
            posicionApu = resp.campo(QStringLiteral("C4"));
        } else if (ctc.isEmpty()) {
            QString vencimiento;
            Decimal saldo;
            if (!BatchFnc::ValidaCancelacion_Srv(iddApu, nartApu, isbtApu, vencimiento, saldo,
                                                 cantidad, posicion, indicador, posicionApu,
                                                 mensaje, tipoCancelado())) {
                // This check returns its verdict directly and does not use resp. The labels are
                // filled before the message opens, so vencimiento and saldo are already on the
                // form while the user reads it.
                lblDDDTVenSus->setText(vencimiento);
                lblQARTUNTDSP->setText(saldo.format(6));
                critico(mensaje);
                return;
            }
            disponible = saldo.format(6);
        } else {
            if (!respondida(CtcFnc::ValidaCancelacionCtc(
                    iddApu, nartApu, isbtApu, cantidad, ctc, resp,
                    ItemDb::ObtieneCuitImpExp(Constantes::gIddtActual), posicion, unidad,
                    procDdt, cantidad, mensaje)))
                return;
            posicionApu = resp.campo(QStringLiteral("C4"));
            c[20] = resp.campo(QStringLiteral("C5"));
        }
        // 6.6 Accepted.
        c[10] = Constantes::gNo;
        c[5] = FItemCampo::codigo(adcExpte);
        c[7] = FItemCampo::codigo(adcCertif);
        if (!mensaje.isEmpty() && mensaje != u"0")
            Dialogs::message(mensaje, StringTable::text(415), Dialogs::Icon::Exclamation,
                             Dialogs::Buttons::Ok, this);
    }

    // 7. The row.
    c[0] = acIddtApu->text();
    c[1] = acNartApu->text();
    c[2] = acNSbtAPu->text();
    // Without a position the column holds one blank, not an empty text; code that tests it for
    // empty has to trim it first.
    c[3] = posicionApu.isEmpty() ? QStringLiteral(" ") : posicionApu;
    c[4] = cantidad.format(6);
    c[8] = indicador;
    c[9] = disponible;
    // Created without a parent; addTopLevelItem below hands it to lstCancel, which then owns and
    // deletes it. A return put in between would leak it.
    auto *fila = new QTreeWidgetItem(c);
    fila->setTextAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
    fila->setTextAlignment(6, Qt::AlignRight | Qt::AlignVCenter);
    FItemFilas::ponEtiqueta(fila, Constantes::gSi);
    lstCancel->addTopLevelItem(fila);

    // 8. A fresh entry line.
    for (Entrel *campo : {acIddtApu, acNartApu, acNSbtAPu, adcExpte, adcNroOr, adcCertif})
        campo->setValue(Value());
    // The states are set for the next line: "F" for item, sub-item and quantity, "P" for the three
    // fields after them. acIddtApu keeps its state and gets the focus.
    for (Entrel *campo : {acNartApu, acNSbtAPu, acQartuntApu})
        BMain::MuestraEstadoCampo(campo, QStringLiteral("F"));
    for (Entrel *campo : {adcExpte, adcNroOr, adcCertif})
        BMain::MuestraEstadoCampo(campo, QStringLiteral("P"));
    acQartuntApu->setValue(Value());
    lblQARTUNTDSP->setText(QString());
    lblDDDTVenSus->setText(QString());
    acIddtApu->SetFocus();
    // 9.
    BatchFnc::MarcaItemModificado(true);
}

// Collects the item as the form holds it now, edits not yet stored included, for
// ValidaCancelacionIto. pProcDdt comes from the caller, so every check of one click works with the
// same value. The suffixes are left at their default when there are none or when CArtSBItem is
// gSi.
TercerorsOrg::DatosItemIto FItem::DatosIto(const QString &pProcDdt) const
{
    TercerorsOrg::DatosItemIto item;
    item.iddt = Constantes::gIddtActual;
    item.origen = FItemCampo::codigo(AcCartpayori);
    item.procedencia = FItemCampo::codigo(AcCartpayprc);
    item.posicion = FItemCampo::codigo(AcIespnce);
    item.precioUnitario = FItemCampo::numero(AcMartunitar);
    item.unidad = FItemCampo::codigo(AcCartuntdcl);
    item.procDdt = pProcDdt;
    item.cantDcl = FItemCampo::numero(AcQartuntdcl);
    // The statistical unit has no entry field: CargaCtrlCuerpo writes the CARTUNTEST code into
    // this label, and it is read back from there.
    item.unidadEst = LaCartuntestDesc->text();
    item.cantEst = FItemCampo::numero(AcQartuntest);
    item.estado = FItemCampo::codigo(AcCartuso);
    // The suffixes of an item without sub-items.
    if (!gAraCall->SufijosIng.isEmpty() && gAraCall->CArtSBItem != Constantes::gSi)
        item.sufijos = gAraCall->SufijosIng;
    return item;
}
