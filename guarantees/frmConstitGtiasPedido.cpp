// The cash-guarantee form and the central system: the read of a guarantee (sd_gar2) and the
// constitution, change or deletion (sd_cge).
#include "frmConstitGtias.h"

#include "CDataBase.h"
#include "CatalogoIdentificadores.h"
#include "CatalogoMensajes.h"
#include "ConstitGtiasDb.h"
#include "Dialogs.h"
#include "Entrel.h"
#include "ErrorTexto.h"
#include "Globals.h"
#include "MensajeSrv.h"
#include "Recordset.h"
#include "Reloj.h"
#include "StringTable.h"
#include "UtilFnc.h"
#include "UtilFncText.h"
#include "UtilFncValidation.h"
#include "ZelInfo.h"
#include "ZelSrv.h"
#include "frmDeposito.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Exchanges guarantees with the central system through MensajeSrv, a grid of cells addressed by
// row and column that carries the request out and the reply back. adcID_CheckValue asks for a
// guarantee and CargaGarantia spreads the reply over the form and the deposits dialog. cmdOK_Click
// validates the form and calls ExecCGE, which checks the deposit total, builds the request and
// reads the verdict. gpCGarExe, gpNGarSeq, gpCGarCle and gpCGarTrf link the two halves: the read
// stores them and the operation sends them back. In both services a reply of one row means that
// nothing was found or done.
const QString Bloque = QStringLiteral("RGE");

void caja(const QString &texto, const QString &titulo, QWidget *form)
{
    Dialogs::message(texto, titulo, Dialogs::Icon::Critical, Dialogs::Buttons::Ok, form);
}

// The amounts the request writes itself: the value's plain text with "." as decimal point.
QString textoPunto(const Decimal &importe)
{
    return importe.toDotString();
}

} // namespace

// reject stays true on each early return and is cleared only after the guarantee is wholly loaded.
// The service gets msg by reference and leaves its reply in it, so the request cells are not to be
// used after the call.
void frmConstitGtias::adcID_CheckValue(bool &reject)
{
    Reloj reloj;
    reject = true;
    QString texto = adcID->text();
    UtilFnc::LimpiaTexto(texto);
    // The cleaned text goes back to the field because ExecCGE later sends the field, not this
    // copy.
    if (texto != adcID->text())
        adcID->setText(texto);
    auto msg = std::make_unique<MensajeSrv>();
    msg->PoneCelda(0, 0, texto);
    QString error;
    if (!ZelSrv::EjecutaServicio(QStringLiteral("sd_gar2"), msg, 2100, 15, error))
        return;
    if (msg->Filas() == 1) {
        reloj.pausa();
        caja(Catalogo::ObtieneMensaje(7003), Catalogo::ObtieneMensaje(42), this);
        return;
    }
    const bool cargada = CargaGarantia(*msg, reloj);
    reloj.pausa();
    if (!cargada)
        return;
    avisoPesos(Dialogs::Icon::Information);
    // The identifier is locked once its data is on the form, so that the number sent later belongs
    // to the fields shown.
    adcID->setTypeUse(Entrel::UseShown);
    reject = false;
}

// Row 1 of the reply holds the guarantee; row 2 opens the deposit block and an equal mark closes
// it. When rows 2 and 3 are equal the block is empty and conDepositos is false. The owner and
// customs checks come before any field of the form is touched.
bool frmConstitGtias::CargaGarantia(const MensajeSrv &pMsg, Reloj &reloj)
{
    CDataBase &db = Inicio::baseDeDatos();
    const auto celda = [&pMsg](int columna) { return pMsg.Celda(1, columna); };
    gpCGarExe = celda(0);
    // Text that is not a number gives 0, which ExecCGE takes as no sequence and leaves out.
    gpNGarSeq = celda(2).trimmed().toInt();
    gpCGarCle = celda(3);
    if (celda(6) != Inicio::gCuit) {
        reloj.pausa();
        caja(StringTable::text(862), QString::fromUtf16(ApplicationTitle), this);
        return false;
    }
    if (celda(1) != Constantes::gAduana) {
        reloj.pausa();
        caja(StringTable::text(933), QString::fromUtf16(ApplicationTitle), this);
        return false;
    }
    gpCGarTip = celda(8);
    gpCGarTrf = celda(17);

    // Only a guarantee backed by deposits is held to its state and flag here; without deposits
    // it cannot be accepted until some are entered, and the central system judges it then.
    const bool conDepositos = pMsg.Celda(2, 0) != pMsg.Celda(3, 0);
    if (conDepositos && db.NatPtr(QStringLiteral("ETAGAR"), celda(15)) != 1) {
        reloj.pausa();
        Catalogo::MuestraError(7009);
        return false;
    }
    if (conDepositos && db.NatPtr(QStringLiteral("TABON"), gpCGarTrf) == 1) {
        reloj.pausa();
        Catalogo::MuestraError(7010);
        return false;
    }
    // The lines of an earlier read that was refused later must not stay behind.
    frmDeposito &deposito = Deposito();
    deposito.lstDepos->clear();
    Decimal total;
    if (conDepositos) {
        // The last row is the closing mark and is skipped. With two deposits the reply has six
        // rows, 0 to 5: the loop takes rows 3 and 4.
        for (int i = 3; i <= pMsg.Filas() - 2; ++i) {
            // The identifier is cut by position: year in 0-1, means in 8-9, number from 10 on.
            // 25AAABBB01123456789 gives 25, 01 and 123456789; the six characters between are the
            // office and currency, in the order GetCmaPag joins them.
            const QString id = pMsg.Celda(i, 0);
            const QString importe = UtilFnc::ConvierteDecimalPunto(pMsg.Celda(i, 2)).format(2);
            deposito.AgregaLinea({id.mid(0, 2), id.mid(8, 2), id.mid(10), pMsg.Celda(i, 1),
                                  UtilFnc::ConvierteDecimalPunto(pMsg.Celda(i, 3)).format(2),
                                  importe},
                                 QStringLiteral("1"), id);
            // The total adds the amounts as formatted for the list, so it agrees with the lines
            // the user sees.
            total += Catalogo::ConvierteDecimal(importe);
        }
    }

    // With gpMod true the importer check would call Descarta and wipe the deposits just added. It
    // is set back at once, before the result is tested, so a refusal cannot leave it false.
    gpMod = false;
    adcImpExp->setText(celda(4));
    bool rechazo = false;
    adcImpExp_CheckValue(rechazo);
    gpMod = true;
    if (rechazo)
        return false;
    // Marks the importer as already checked; a second check would run with gpMod true and drop the
    // deposits.
    adcImpExp->setIsTextOk(true);

    adcMoneda->setText(celda(13));
    lblMoneda->setText(db.NatLNat(QStringLiteral("DEVPAG"), celda(13)));
    // Must follow the importer check, which wrote the category code of its own query in this
    // label.
    lblCodCateg->setText(celda(5));
    lblCuitDesp->setText(celda(6));
    lblDesDesp->setText(Inicio::gDescAgente);
    adcClase->setText(celda(7));
    lblClase->setText(db.NatLNat(QStringLiteral("CLAGAR"), celda(7)));
    adcMotivo->setText(celda(9));
    lblMotivo->setText(ConstitGtiasDb::AbreviaturaMotivo(celda(9)));
    lblFecCrea->setText(celda(14));
    lblCodEstado->setText(celda(15));
    lblEstado->setText(db.NatLNat(QStringLiteral("ETAGAR"), celda(15)));
    lblFecEstado->setText(celda(16));
    adcImporte->setValue(UtilFnc::ConvierteDecimalPunto(celda(10)));
    deposito.lblNumero->setText(total.format(2));
    return true;
}

// Compares exact decimals: for a guarantee of 1500, deposits of 1000 and 400 are refused. ExecCGE
// calls it first, because the amount can be changed after the deposits dialog was accepted.
bool frmConstitGtias::VerifDepositos()
{
    if (Catalogo::ConvierteDecimal(Deposito().lblNumero->text()) == adcImporte->value().toDecimal())
        return true;
    Catalogo::MuestraError(7019);
    return false;
}

// Row 0 carries the guarantee, row 1 the opening mark, the deposits follow from row 2, then the
// closing mark and the ZelId. Cells for the year of exercise data, sequence, key and identifier
// are written only when they have a value, as an insert has none.
bool frmConstitGtias::ExecCGE(const QString &pBgarblo)
{
    if (!VerifDepositos())
        return false;
    Reloj reloj;
    CDataBase &db = Inicio::baseDeDatos();
    auto msg = std::make_unique<MensajeSrv>();
    msg->Limpia();
    if (!gpCGarExe.isEmpty())
        msg->PoneCelda(0, 0, gpCGarExe);
    msg->PoneCelda(0, 1, Constantes::gAduana);
    if (gpNGarSeq != 0)
        msg->PoneCelda(0, 2, QString::number(gpNGarSeq));
    if (!gpCGarCle.isEmpty())
        msg->PoneCelda(0, 3, gpCGarCle);
    msg->PoneCelda(0, 4, adcImpExp->text());
    msg->PoneCelda(0, 5, lblCodCateg->text());
    msg->PoneCelda(0, 6, lblCuitDesp->text());
    msg->PoneCelda(0, 7, adcClase->text());
    msg->PoneCelda(0, 8, gpCGarTip);
    msg->PoneCelda(0, 9, adcMotivo->text());
    msg->PoneCelda(0, 10, textoPunto(adcImporte->value().toDecimal()));
    msg->PoneCelda(0, 11, adcMoneda->text());
    msg->PoneCelda(0, 12, lblFecCrea->text().replace(u'/', u'-'));
    msg->PoneCelda(0, 13, lblCodEstado->text());
    msg->PoneCelda(0, 14, lblFecEstado->text().replace(u'/', u'-'));
    msg->PoneCelda(0, 15, gpCGarTrf);
    msg->PoneCelda(0, 16, pBgarblo);
    if (!adcID->text().isEmpty())
        msg->PoneCelda(0, 17, adcID->text());
    msg->PoneCelda(1, 0, Bloque);

    // A deposit read with the guarantee goes back with the identifier it was read with; only
    // a line entered here is built, with the central office as the deposit query found it.
    const QString central = db.PtrCNat(QStringLiteral("ADUCEN"), 0);
    int fila = 2;
    // fila is captured by reference and moves on with each deposit, so the closing rows need no
    // count: two deposits fill rows 2 and 3, the mark goes to 4 and the ZelId to 5.
    const auto deposito = [&](const QString &leido, const QString &anio, const QString &moneda,
                              const QString &medio, const QString &numero, const Decimal &monto) {
        msg->PoneCelda(fila, 0, leido.isEmpty() ? anio + central + moneda + medio + numero : leido);
        msg->PoneCelda(fila, 1, moneda);
        msg->PoneCelda(fila, 2, textoPunto(monto));
        ++fila;
    };
    frmDeposito &depositos = Deposito();
    Recordset *rs = depositos.gRsDep.get();
    // An open record set holds the lines as the deposits dialog last saved them. It is closed or
    // absent when the dialog was not opened since the guarantee was read, and then the list filled
    // by CargaGarantia is the source.
    if (rs && rs->isOpen()) {
        const auto texto = [rs](const char *campo) {
            return UtilFnc::LeeCampoTexto(rs->value(QString::fromLatin1(campo))).trimmed();
        };
        for (rs->moveFirst(); !rs->eof(); rs->moveNext())
            deposito(texto("ident"), texto("ano"), texto("mone"), texto("medio"), texto("depo"),
                     UtilFnc::LeeCampoDecimal(rs->value(QStringLiteral("impo"))));
    } else {
        for (int i = 0; i < depositos.lstDepos->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *l = depositos.lstDepos->topLevelItem(i);
            deposito(
                l->data(0, frmDeposito::RolIdentificador).toString(),
                l->text(frmDeposito::ColAno).trimmed(), l->text(frmDeposito::ColMoneda).trimmed(),
                l->text(frmDeposito::ColMedio).trimmed(), l->text(frmDeposito::ColNumero).trimmed(),
                Catalogo::ConvierteDecimal(l->text(frmDeposito::ColImporte)));
        }
    }
    msg->PoneCelda(fila, 0, Bloque);
    msg->PoneCelda(fila + 1, 0, ZelInfo::GetZelId());
    msg->setUnknownOutcomeAdvice(ConsejoSinRespuesta());

    QString error;
    // Must exist before the call, since seen() is asked afterwards whether the answer to this
    // operation was lost.
    const MensajeSrv::UnknownOutcomeWatch incierto;
    if (!ZelSrv::EjecutaServicio(QStringLiteral("sd_cge"), msg, 2100, 15, error)) {
        // The central system may have done it: a second accept could constitute a second
        // guarantee, so this window sends no more.
        if (incierto.seen()) {
            cmdOk->setEnabled(false);
            cmdCancel->setFocus();
        }
        return false;
    }
    reloj.pausa();
    // The status row alone is the central system's refusal, its reason in (0,1); any row
    // after it means done, and the guarantee's number is shown as it came.
    if (msg->Filas() == 1) {
        caja(ZelSrv::MotivoRechazo(msg->Celda(0, 1)), Catalogo::ObtieneMensaje(49), this);
        return false;
    }
    Dialogs::message(StringTable::text(534) + msg->Celda(1, 0) + QStringLiteral("\r\n") +
                         DescOper(),
                     StringTable::text(535), Dialogs::Icon::Information, Dialogs::Buttons::Ok,
                     this);
    return true;
}

QString frmConstitGtias::ConsejoSinRespuesta() const
{
    // The three-argument arg() replaces the markers in one pass, so a percent sign in the CUIT
    // text cannot be taken for another marker.
    const QString consulta = QStringLiteral("consulte en Consultas, Garantías las garantías del "
                                            "importador/exportador %1 para ver si quedó %2 antes "
                                            "de %3 de nuevo. Esta ventana ya no la envía: "
                                            "ciérrela con Cancelar.");
    const QString cuit = adcImpExp->text();
    switch (gpOper) {
    case 1:
        return consulta.arg(cuit, QStringLiteral("modificada"), QStringLiteral("modificarla"));
    case 2:
        return consulta.arg(cuit, QStringLiteral("eliminada"), QStringLiteral("eliminarla"));
    default:
        return consulta.arg(cuit, QStringLiteral("ingresada"), QStringLiteral("ingresarla"));
    }
}

QString frmConstitGtias::DescOper() const
{
    switch (gpOper) {
    case 0:
        return StringTable::text(536);
    case 1:
        return StringTable::text(537);
    case 2:
        return StringTable::text(538);
    default:
        return QString();
    }
}

// A failed validation or a refused operation returns with the window open and its fields intact;
// only an accepted operation closes it. The flag passed to ExecCGE is yes only for a deletion.
void frmConstitGtias::cmdOK_Click()
{
    try {
        if (!UtilFnc::ValidaControles(this))
            return;
        if (!ExecCGE(gpOper == 2 ? Constantes::gSi : Constantes::gNo))
            return;
        hide();
        done(QDialog::Accepted);
    } catch (const std::exception &e) {
        // Qt stacks override cursors, so each one left by the interrupted work is popped before
        // the message is shown.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        caja(QStringLiteral("Error: %1 (%2)")
                 .arg(ErrorTexto::numero(e))
                 .arg(ErrorTexto::descripcion(e)),
             QString::fromUtf16(ApplicationTitle), this);
    }
}
