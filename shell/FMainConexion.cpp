// The main window's connection and disconnection commands.
#include "FMain.h"

#include "BCompartidoLocks.h"
#include "BMainLookups.h"
#include "CDataBase.h"
#include "Dialogs.h"
#include "ExitHook.h"
#include "FConexion.h"
#include "Globals.h"
#include "Identificacion.h"
#include "Inicio.h"
#include "InicioSesion.h"
#include "LocInfo.h"
#include "MainMenu.h"
#include "MenuFnc.h"
#include "PanelTelecarga.h"
#include "Screen.h"
#include "StringTable.h"
#include "Telecarga.h"
#include "Version.h"
#include "ZelInfo.h"

#include <QAction>
#include <QMenuBar>

namespace {

// Signs the user on and off, keeping the menus and the session globals in step. The card and
// fiscal-key commands set gConTarjeta and meet in Conectar, which makes the CallTrj call, runs the
// FConexion dialog and goes on to ConectarZel, at once or after pending messages are accepted.
// ConectarZel downloads the tables and then opens the connected menus. A sign-in that fails once
// the menus are disabled is undone by desconectaSesionFallida, which builds on the ordinary
// disconnection.
const QString FechaSinConexion = QStringLiteral("30/12/3000");

// The sign-in mode parameter: the national code has option number 1 in PTR type MNLDAP.
bool modoIngreso(const char *codigo)
{
    return Inicio::gDataBase->NatPtr(QStringLiteral("MNLDAP"), QString::fromLatin1(codigo)) == 1;
}

void funcionalidadNoDisponible()
{
    Dialogs::message(QStringLiteral("Funcionalidad no disponible"), QStringLiteral("ZEL VELNA"),
                     Dialogs::Icon::Information);
}

} // namespace

// A name that matches no menu entry is ignored, so a caller gets no sign that nothing changed.
void FMain::habilitaEntrada(const char *nombre, bool enabled)
{
    const QString name = QString::fromLatin1(nombre);
    if (QAction *accion = MainMenu::Accion(*menuBar(), name))
        accion->setEnabled(enabled);
}

void FMain::MnuConex_Click()
{
    habilitaEntrada("MnuConex", true);
    // With "O" set to 1 the card route is closed: the entry is disabled again and gConTarjeta
    // keeps its earlier value.
    if (modoIngreso("O")) {
        habilitaEntrada("MnuConex", false);
        funcionalidadNoDisponible();
        return;
    }
    Constantes::gConTarjeta = true;
    Conectar();
}

void FMain::MnuConexClaveTit_Click()
{
    Inicio::gTipoTarjeta = QStringLiteral("T");
    ConectarClaveFiscal();
}

void FMain::MnuConexClaveExt_Click()
{
    Inicio::gTipoTarjeta = QStringLiteral("E");
    ConectarClaveFiscal();
}

// The entry is disabled first and comes back when "F" or "O" is 1; with neither, it stays disabled
// and the user is told. "F" is tested first, so with both at 1 MnuConex is left as it was; with
// "O" alone MnuConex is disabled.
void FMain::ConectarClaveFiscal()
{
    habilitaEntrada("MnuConexClave", false);
    if (modoIngreso("F")) {
        habilitaEntrada("MnuConexClave", true);
    } else if (modoIngreso("O")) {
        habilitaEntrada("MnuConexClave", true);
        habilitaEntrada("MnuConex", false);
    } else {
        funcionalidadNoDisponible();
        return;
    }
    Constantes::gConTarjeta = false;
    Conectar();
}

void FMain::Conectar()
{
    if (!LocInfo::ConfigRegionalOk()) {
        Inicio::gDataBase->Disconnect();
        // Unloaded: nothing of the exit runs again on a database already closed.
        m_saliendo = true;
        m_descargada = true;
        hide();
        Dialogs::message(LocInfo::MensajeConfigRegional(), StringTable::text(801),
                         Dialogs::Icon::Critical);
        ExitHook::endProgram(1);
    }

    try {
        // From here each way out must set the menus again: HabilitaMenuConexion on success,
        // HabilitaMenuSinConexion through the failure path. While messages wait for the user,
        // neither has run yet.
        MenuFnc::DeshabilitaMenus();
        QString operacion = QStringLiteral("Conexion");
        QString tipoUsuario = ZelInfo::GetZelTipo();
        QString texto3, texto4, texto5, texto6;
        bool claveFiscal = true;
        if (!Inicio::CallTrj(operacion, tipoUsuario, texto3, texto4, texto5, texto6, claveFiscal,
                             this)) {
            desconectaSesionFallida();
            return;
        }
        if (Constantes::gConTarjeta)
            Dialogs::message(StringTable::text(103), StringTable::text(102),
                             Dialogs::Icon::Information);

        QString mensajes;
        {
            // The inner block destroys the dialog before the messages are shown or the tables
            // downloaded, so gMsg is copied out first.
            FConexion conexion(Inicio::PasosIngreso(), this);
            conexion.exec();
            if (!conexion.gOk) {
                desconectaSesionFallida();
                return;
            }
            mensajes = conexion.gMsg;
        }
        if (!mensajes.isEmpty()) {
            // The panel's Ok button goes on with ConectarZel.
            Inicio::MuestraMensajes(mensajes);
            return;
        }
        ConectarZel();
    } catch (const std::exception &) {
        // The session is reset before the error goes on to the caller. An error from ConectarZel
        // has already been through its own reset; this second pass finds gIddtActual empty and
        // unlocks nothing.
        desconectaSesionFallida();
        throw;
    }
}

void FMain::ConectarZel()
{
    try {
        // The download comes first: the codes, the caption and the connected menus follow only
        // when it returns true.
        if (!Telecarga::DescargaTablas(*FTelecarga)) {
            desconectaSesionFallida();
            return;
        }
        BMain::CargaCodigosTabon();
        Inicio::ArmaCaption(*this);
        MenuFnc::HabilitaMenuConexion();
    } catch (const std::exception &) {
        desconectaSesionFallida();
        throw;
    }
}

void FMain::MnuDescon_Click()
{
    Constantes::gDescDesp.clear();
    Constantes::gMainHost.clear();
    Constantes::gAduana.clear();
    // The lock is released while gIddtActual still holds the declaration's identifier; clearing it
    // first would leave nothing to unlock.
    if (!Constantes::gIddtActual.isEmpty())
        BCompartido::UnlockDDT(Constantes::gIddtActual);
    Constantes::gIddtActual.clear();
    Inicio::gDataBase->setOperDate(FechaSinConexion);
    Constantes::gVersion = Version::ObtieneVersion();
    Inicio::ArmaCaption(*this);
    MenuFnc::HabilitaMenuSinConexion();
    StatusVELNA(QString());
}

// The ordinary disconnection leaves the user's identity and card type in place; a failed sign-in
// clears them too, so that no half-made session remains in the globals.
void FMain::desconectaSesionFallida()
{
    MnuDescon_Click();
    Inicio::gCuit.clear();
    Inicio::gIdUsuario.clear();
    Inicio::gTipoTarjeta.clear();
    Inicio::gDescAgente.clear();
    Constantes::gTipoAgente.clear();
    Constantes::gFechaFutura.clear();
}

void FMain::MnuClave_Click()
{
    Constantes::gConTarjeta = true;
    Screen::setMousePointer(Screen::MousePointer::Busy);
    QString operacion = QStringLiteral("ChkPass");
    QString tipoUsuario = ZelInfo::GetZelTipo();
    QString texto3, texto4, texto5, texto6;
    bool claveFiscal = false;
    try {
        Inicio::CallTrj(operacion, tipoUsuario, texto3, texto4, texto5, texto6, claveFiscal,
                        nullptr);
    } catch (...) {
        // The pointer is restored on the error path as well, since the rethrow skips the line at
        // the end.
        Screen::setMousePointer(Screen::MousePointer::Default);
        throw;
    }
    Screen::setMousePointer(Screen::MousePointer::Default);
}
