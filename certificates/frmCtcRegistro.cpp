// The certificate form's store, deletion and registration with the central system (sd_regctc).
#include "frmCtc.h"

#include "BatchFncValida.h"
#include "CatalogoIdentificadores.h"
#include "CatalogoMensajes.h"
#include "CatalogoServidor.h"
#include "CtcDb.h"
#include "Dialogs.h"
#include "Entrel.h"
#include "ErrorTexto.h"
#include "Globals.h"
#include "MensajeSrv.h"
#include "RegistryCounters.h"
#include "Reloj.h"
#include "StringTable.h"
#include "UtilFncValidation.h"
#include "ZelError.h"
#include "ZelSrv.h"

#include <QPushButton>
#include <QTreeWidget>

// Defined in frmCtc.cpp and not declared in frmCtc.h, so this declaration must keep the same
// signature or the link fails.
void muestraErrorCtc(QWidget *form, const std::exception &e);

namespace {

constexpr auto TituloRegistro = u"Servicio de registracion del certificado";

// Rethrows an exception as a ZelError with the procedure added to its source: a source "X" caught
// in GraboCtc becomes "X - GraboCtc", and an exception without one becomes "GraboCtc". Being
// noreturn, it lets the bool functions below end in their catch without a return.
[[noreturn]] void relanzaReg(const std::exception &e, const QString &procedimiento)
{
    const auto *z = dynamic_cast<const ZelError *>(&e);
    const QString origen = z && !z->source().isEmpty()
                               ? z->source() + QStringLiteral(" - ") + procedimiento
                               : procedimiento;
    throw ZelError(ErrorTexto::numero(e), ErrorTexto::descripcion(e), origen);
}

void cajaError(const QString &texto, const QString &titulo, QWidget *form)
{
    Dialogs::message(texto, titulo, Dialogs::Icon::Critical, Dialogs::Buttons::Ok, form);
}

} // namespace

// Takes the provisional number from Registry::RegGetNroCtc and turns the field into a shown one,
// so the number is given and not typed. A failure goes up as a ZelError for InitForm to show.
void frmCtc::GenNroCtc()
{
    try {
        AcKieti->setValue(Value(qint64(Registry::RegGetNroCtc())));
        AcKieti->setTypeUse(Entrel::UseShown);
    } catch (const std::exception &e) {
        throw ZelError(ErrorTexto::numero(e), ErrorTexto::descripcion(e),
                       QStringLiteral("GenNroCtc"));
    }
}

// Collects the header and the rows of the list and hands them to CtcDb::GrabaCertificado. It
// returns true or throws, and does no validation: the callers must have run it first.
bool frmCtc::GraboCtc()
{
    try {
        CtcDb::Certificado ctc;
        ctc.kieti = int(AcKieti->value().toInt());
        // The same Inicio::gCuit that LeeCertificado and BorraCertificado receive; a different one
        // here would leave the certificate out of their reach.
        ctc.agr = Inicio::gCuit;
        ctc.impexp = AcCuit->value().toText();
        ctc.ncm = AcIespnce->value().toText();
        ctc.clase = AcClaseCert->value().toText();
        ctc.univta = AcKcetiunivta->value().toText();
        ctc.qunivta = AcKQetiunivta->value().toDecimal();
        ctc.ditr = AcDocInicio->value().toText();
        ctc.dtcn = AcDictamen->value().toText();
        QList<CtcDb::Insumo> insumos;
        for (int i = 0; i < LVIns->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *fila = LVIns->topLevelItem(i);
            // Lines are numbered from 1 in the order shown, top to bottom: three rows are stored
            // as 1, 2 and 3. The figures come back from the list's two-decimal text.
            insumos.append({i + 1, fila->text(0), fila->text(1),
                            Catalogo::ConvierteDecimal(fila->text(2)),
                            Catalogo::ConvierteDecimal(fila->text(3)),
                            Catalogo::ConvierteDecimal(fila->text(4))});
        }
        CtcDb::GrabaCertificado(ctc, insumos);
        return true;
    } catch (const std::exception &e) {
        relanzaReg(e, QStringLiteral("GraboCtc"));
    }
}

// The header fields a certificate cannot be stored without: a field the user never filled is
// not refused by its own check (the class field accepts nothing but its list, and nothing).
static bool cabeceraCompleta(frmCtc &f)
{
    for (Entrel *c : {f.AcCuit, f.AcIespnce, f.AcKcetiunivta, f.AcKQetiunivta, f.AcClaseCert}) {
        // Blanks count as empty. The first missing field stops the loop and takes the focus, so
        // the user gets one message at a time.
        if (c->typeUse() == Entrel::UseMandatory && c->text().trimmed().isEmpty()) {
            Catalogo::MuestraError(2002);
            c->SetFocus();
            return false;
        }
    }
    return true;
}

// In mode 2 deletes the stored certificate without validating fields. In the others validates and
// stores it, leaving the registration for later. The window closes on success; after a failed
// check or an exception it stays open with its data.
void frmCtc::BOk_Click()
{
    Reloj reloj;
    try {
        if (gModo == 2) {
            CtcDb::BorraCertificado(int(AcKieti->value().toInt()), Inicio::gCuit);
            done(QDialog::Accepted);
            return;
        }
        if (!UtilFnc::ValidaControles(this) || !cabeceraCompleta(*this))
            return;
        if (!GraboCtc())
            return;
        done(QDialog::Accepted);
    } catch (const std::exception &e) {
        reloj.pausa();
        const auto *z = dynamic_cast<const ZelError *>(&e);
        // The title carries the source that relanzaReg put together, so a failed store names
        // GraboCtc.
        cajaError(ErrorTexto::descripcion(e),
                  StringTable::text(100) + QStringLiteral(" - ") + (z ? z->source() : QString()),
                  this);
    }
}

// Registers the certificate in a fixed order: check, store locally, send the stored copy, show the
// identifier, delete the local copy. Stopping at one of the steps up to the exchange leaves the
// window open.
void frmCtc::BReg_Click()
{
    Reloj reloj;
    try {
        if (!UtilFnc::ValidaControles(this) || !cabeceraCompleta(*this))
            return;
        // Needed although habilitaRegistrar disables the button for an empty list, because loading
        // a certificate in mode 1 enables it whatever its lines.
        if (LVIns->topLevelItemCount() == 0) {
            reloj.pausa();
            cajaError(QStringLiteral("Error: Debe informar lineas de insumos"),
                      QString::fromUtf16(ApplicationTitle) + QStringLiteral(" - Error"), this);
            return;
        }
        // The store must come before CallSdRegCtc, which reads the certificate back from the
        // tables and would otherwise send an older copy or find none.
        if (!ValidaInsumos() || !GraboCtc())
            return;
        QString ictc;
        if (!CallSdRegCtc(ictc))
            return;
        reloj.pausa();
        Dialogs::message(QStringLiteral("Identificador del Certificado : ") +
                             (ictc.isEmpty() ? QStringLiteral("el sistema central no devolvió "
                                                              "el identificador")
                                             : ictc),
                         QString::fromUtf16(ApplicationTitle), Dialogs::Icon::Information,
                         Dialogs::Buttons::Ok, this);
        // The provisional copy goes once the central system has accepted the certificate. When
        // CallSdRegCtc returns false or throws, this is not reached and the copy stays stored
        // under its provisional number.
        CtcDb::BorraCertificado(int(AcKieti->value().toInt()), Inicio::gCuit);
        done(QDialog::Accepted);
    } catch (const std::exception &e) {
        reloj.pausa();
        muestraErrorCtc(this, e);
    }
}

// Checks the lines that came from the tables, as their position or unit may no longer be in force,
// and stops at the first that fails. Lines that pass are marked: if the second of three fails, the
// next attempt skips the first and resumes at the second.
bool frmCtc::ValidaInsumos()
{
    const int filas = LVIns->topLevelItemCount();
    for (int i = 0; i < filas; ++i) {
        QTreeWidgetItem *fila = LVIns->topLevelItem(i);
        if (fila->data(0, Qt::UserRole).toString() == u"S")
            continue;
        const QString posicion = fila->text(0).trimmed();
        QString error;
        if (!BatchFnc::ValidaPosicionNCM(posicion, error) || !CallSaCons(posicion))
            return false;
        error.clear();
        if (!BatchFnc::ValidaUnidadMedida(fila->text(1), error))
            return false;
        if (Catalogo::ConvierteDecimal(fila->text(2)).sign() <= 0) {
            Catalogo::MuestraError(2135);
            return false;
        }
        fila->setData(0, Qt::UserRole, QStringLiteral("S"));
    }
    return true;
}

// Sends the stored certificate to sd_regctc and returns its identifier in pIctc. A false return
// means the user has been told why; exceptions go up with this procedure in their source.
bool frmCtc::CallSdRegCtc(QString &pIctc)
{
    try {
        const int numero = int(AcKieti->value().toInt());
        CtcDb::Certificado ctc;
        if (!CtcDb::LeeCertificado(numero, Inicio::gCuit, ctc)) {
            cajaError(QStringLiteral("No existe el certificado solicitado"),
                      StringTable::text(100), this);
            return false;
        }
        auto msg = std::make_unique<MensajeSrv>();
        msg->Limpia();
        // The service takes the data by place, so the order of this list is the layout of row 0:
        // agr in (0,0) through dtcn in (0,7).
        const QStringList cabecera{ctc.agr,    ctc.impexp,
                                   ctc.ncm,    ctc.clase,
                                   ctc.univta, Catalogo::FormatoCampo(Value(ctc.qunivta), 3),
                                   ctc.ditr,   ctc.dtcn};
        for (int c = 0; c < cabecera.size(); ++c)
            msg->PoneCelda(0, c, cabecera[c]);
        const QList<CtcDb::Insumo> insumos = CtcDb::LeeInsumos(numero);
        if (insumos.isEmpty()) {
            cajaError(QStringLiteral("No existe los insumos del certificado solicitado"),
                      StringTable::text(100), this);
            return false;
        }
        for (int i = 0; i < insumos.size(); ++i) {
            const CtcDb::Insumo &ins = insumos[i];
            const QStringList linea{ins.ncm, ins.umm,
                                    Catalogo::FormatoCampo(Value(ins.cantidad), 3),
                                    Catalogo::FormatoCampo(Value(ins.merma), 3),
                                    Catalogo::FormatoCampo(Value(ins.resid), 3)};
            // Lines start at row 1, after the header: the quantity of the first line goes to (1,2)
            // and that of the second to (2,2).
            for (int c = 0; c < linea.size(); ++c)
                msg->PoneCelda(i + 1, c, linea[c]);
        }
        // Set before the call, since it is the advice shown if the answer is lost. It names the
        // importer to look up and the provisional number under which the copy stays here.
        msg->setUnknownOutcomeAdvice(
            QStringLiteral("consulte en Certificado, Consulta Certificado de tipificacion los "
                           "certificados del importador/exportador %1 para ver si quedó "
                           "registrado antes de registrarlo de nuevo. Aquí queda guardado con el "
                           "número provisorio %2, que se suprime si quedó registrado; esta "
                           "ventana ya no lo registra.")
                .arg(ctc.impexp)
                .arg(numero));
        QString error;
        // Created before the exchange so that it covers the call and can tell a lost answer from a
        // plain failure.
        const MensajeSrv::UnknownOutcomeWatch incierto;
        if (!ZelSrv::LlamaServicio(QStringLiteral("sd_regctc"), msg, error) || !msg) {
            // The central system may have registered it: the box of the exchange said so and
            // what to check, and a second press could register it twice.
            if (incierto.seen()) {
                // Set before habilitaRegistrar, which reads it to keep BReg disabled from now on,
                // even if lines are added or removed. The focus then moves to BSalir, away from
                // the disabled button.
                m_registroIncierto = true;
                habilitaRegistrar();
                BSalir->setFocus();
                return false;
            }
            cajaError(QStringLiteral("Error en el servicio de registro"), StringTable::text(100),
                      this);
            return false;
        }
        // The answer comes back in the same msg: (0,0) is the status and, for the two refusals,
        // (0,1) holds the reason.
        const QString estado = msg->Celda(0, 0);
        if (estado == u"!OK" || estado == u"ERR") {
            cajaError(ZelSrv::MotivoRechazo(msg->Celda(0, 1)), QString::fromUtf16(TituloRegistro),
                      this);
            return false;
        }
        // Any other status, an empty one too, registered it, and (0,1) is its identifier, which
        // may come empty (then the caller says so) or blank (shown as it comes).
        pIctc = msg->Celda(0, 1);
        return true;
    } catch (const std::exception &e) {
        relanzaReg(e, QStringLiteral("CallSdRegCtc"));
    }
}
