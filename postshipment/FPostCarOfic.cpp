// The post-shipment form's filing: chip card, PAC/ROM lines, the declaration and its changed
// items sent within a filing opened and closed on the connection component; then the print,
// the interface files and the removal of the local copy.
#include "FPostCar.h"

#include "CDataBase.h"
#include "CatalogoIdentificadores.h"
#include "Dialogs.h"
#include "Entrel.h"
#include "ErrorTexto.h"
#include "FMain.h"
#include "FPostCarPasos.h"
#include "Globals.h"
#include "Identificacion.h"
#include "InicioOficializacion.h"
#include "InicioSesion.h"
#include "KillPoint.h"
#include "Recordset.h"
#include "Reloj.h"
#include "StringTable.h"
#include "ValidaPost.h"
#include "ZelError.h"
#include "ZelInfo.h"
#include "UtilFnc.h"
#include "ZelOfic.h"
#include "frmNewImpresion.h"

#include <QLabel>
#include <QPushButton>

namespace {

// Takes the place of an item number when the declaration itself is sent; the items go under their
// own NART.
const QString ItemCaratula = QStringLiteral("0000");

// The post-shipment print (kind 5) through the official print of the program, or the print
// dialog when none is installed. A failure is told and does not stop the closing.
void imprime(QString numero, const QString &fecha, QWidget *owner)
{
    qint16 oper = 5;
    QString canal, ramo, morado, idOrig = numero, idProv = numero, fecOfi = fecha, org, eta;
    try {
        // Installing a callback hands back the one before it, so the current one is read by
        // installing null and is put back at once. Without the second call the next print would no
        // longer find it.
        Inicio::ImpresionOficial instalada = Inicio::instalaImpresionOficial(nullptr);
        Inicio::instalaImpresionOficial(instalada);
        if (instalada) {
            instalada(oper, canal, ramo, morado, idOrig, idProv, fecOfi, org, eta);
        } else {
            frmNewImpresion dialogo(FMain::instance());
            dialogo.ImprimirDeclaracion(oper, canal, ramo, morado, idOrig, idProv, fecOfi, org,
                                        eta);
        }
    } catch (const std::exception &e) {
        Dialogs::message(QStringLiteral("La declaración %1 quedó presentada, pero no se pudo "
                                        "imprimir: %2")
                             .arg(numero, ErrorTexto::descripcion(e)),
                         QString::fromUtf16(ApplicationTitle), Dialogs::Icon::Exclamation,
                         Dialogs::Buttons::Ok, owner);
    }
}

} // namespace

// Returns false when a step was refused, with the progress text cleared, and lets errors reach
// BOfic_Click. Only a filing closed with success goes on to the print, the interface files and the
// removal of the local copy.
bool FPostCar::Oficializa()
{
    CDataBase &db = Inicio::baseDeDatos();
    // The component gets its connection, host key and installation id before it is asked to
    // prepare the filing further down.
    VPost->setConexion(&db);
    VPost->setClaveHost(Constantes::gMainHost);
    VPost->setIdInstalacion(ZelInfo::GetZelId());

    QString operacion = QStringLiteral("ALTO"), tipo = ZelInfo::GetZelTipo(),
            usuario = Inicio::gIdUsuario.left(16), t4, t5, t6;
    bool claveFiscal = false;
    // The card comes before anything is sent, so a refusal here ends the attempt with nothing
    // transmitted. The user id is cut to 16 characters for this call.
    if (!Inicio::CallTrj(operacion, tipo, usuario, t4, t5, t6, claveFiscal, nullptr)) {
        muestraEstado(QString());
        return false;
    }
    muestraEstado(QStringLiteral("Oficializando"));

    if (!ZelOfic::EnviaCertPacPost(gIddt)) {
        muestraEstado(QString());
        return false;
    }
    // All four are dereferenced in the call below, so a null one must stop here; BOfic_Click shows
    // the text to the broker.
    if (!gRsArt || !gRsSbt || !grsDCN || !grsAFI)
        throw ZelError::domain(QStringLiteral("No hay un permiso cargado."));
    QString iddt = gIddt;
    const QString fecha = db.OperDate();
    // The record set returned holds the items to be sent; it may be empty, and then only the
    // declaration goes.
    Recordset items = VPost->Oficializa(iddt, fecha, *gRsArt, *gRsSbt, *grsDCN, *grsAFI);

    QString numero = AcIddtext->text();
    // The same session call opens and closes the filing, told apart by its number: -1 opens it,
    // and the count of items sent closes it. A declaration with three items to send gives -1 and
    // later 3.
    qint16 abre = -1;
    if (!Inicio::EnviaIddtSesion(numero, abre)) {
        muestraEstado(QString());
        return false;
    }
    const QString idRed = ZelOfic::IdRed();
    QString sinTexto;
    // Worked out before the declaration goes, because that sending already takes it as its last
    // argument.
    const bool conItems = items.recordCount() > 0;
    if (!ZelOfic::EnviaOficializacion(gIddt, ItemCaratula, ZelOfic::OficDeclaracion, idRed, sinTexto,
                                      true, conItems)) {
        muestraEstado(QString());
        return false;
    }
    KillPoint::reached("postshipment.after-header");
    // Counts items only, each after its sending succeeded; the declaration is not included, so a
    // filing without items closes with 0.
    qint16 enviados = 0;
    if (conItems) {
        for (items.moveFirst(); !items.eof(); items.moveNext()) {
            const QString nart = UtilFnc::LeeCampoTexto(items.value(QStringLiteral("NART")));
            if (!ZelOfic::EnviaOficializacion(gIddt, nart, ZelOfic::OficItem, idRed, sinTexto,
                                              true, true)) {
                muestraEstado(QString());
                return false;
            }
            ++enviados;
        }
    }
    // Reached only when the declaration and every item went through, since any refusal above has
    // already returned.
    VPost->Cierra(iddt, fecha);
    if (!Inicio::EnviaIddtSesion(numero, enviados)) {
        muestraEstado(QString());
        return false;
    }
    muestraEstado(QString());
    items.close();

    imprime(numero, fecha, this);
    bool recien = true;
    QString nroOficial = numero, estado = QStringLiteral("X"), vacio;
    Inicio::GeneraArchivosInterfaz(numero, recien, nroOficial, estado, vacio);
    // Last on purpose: the print and the interface files are made while the local copy still
    // exists.
    Catalogo::BorraDetallado(numero, QString());
    return true;
}

// The form closes only when the filing went through. After a refusal or an error it stays open
// with its buttons as they were, so the broker can try again.
void FPostCar::BOfic_Click()
{
    Reloj reloj;
    bool presentado = false;
    {
        // The inner block ends the lock before the result is looked at, and its destructor gives
        // the buttons back after an error too.
        FPostCarPasos::Bloqueo bloqueo(*this);
        try {
            presentado = Oficializa();
        } catch (const std::exception &e) {
            reloj.pausa();
            muestraEstado(QString());
            Dialogs::message(ErrorTexto::descripcion(e), QString::fromUtf16(ApplicationTitle),
                             Dialogs::Icon::Critical, Dialogs::Buttons::Ok, this);
        }
    }
    if (!presentado)
        return;
    BOfic->setEnabled(true);
    reloj.pausa();
    hide();
    done(QDialog::Accepted);
}

// The callbacks receive the form as an argument and capture nothing, so they can be installed
// before any form exists.
void FPostCarPasos::Instala()
{
    FPostCar::setPaso(FPostCar::Paso::PresGral, [](FPostCar &f) { f.BPresGral_Click(); });
    FPostCar::setPaso(FPostCar::Paso::Oficializar, [](FPostCar &f) { f.BOfic_Click(); });
}
