/*
 * Carries out the shell's part of a sign-in and hands it to the sign-in form as a set of
 * callbacks. IniciaSesion first records the version and the installation identifier in the local
 * database, and only then signs in on the connection component, whose answers end up in globals.
 * The component is the one owned by the main form, so the connection and host set on it last
 * between calls. Exceptions stop at the functions that talk to the database or the component and
 * become false.
 */
#include "InicioSesion.h"

#include "CDataBase.h"
#include "Dialogs.h"
#include "ErrorTexto.h"
#include "FMain.h"
#include "Globals.h"
#include "Inicio.h"
#include "Recordset.h"
#include "Registry.h"
#include "Version.h"
#include "Vorn.h"
#include "ZelInfo.h"

namespace Inicio {
namespace {

Vorn &zelSp()
{
    return *FMain::Carga().ZelSp;
}

} // namespace

bool IniciaSesion(QString &pVersion)
{
    try {
        Version::RegistraVersion();
        QString motivo;
        // A failure here stops the sign-in before the component is contacted.
        if (!GrabaZelID(&motivo)) {
            // The broker learns which file to mend when the identifier is what failed.
            QString texto = QStringLiteral("Error al actualizar parámetros del sistema");
            if (!motivo.isEmpty())
                texto += u'\n' + motivo;
            Dialogs::message(texto, tituloAplicacion(), Dialogs::Icon::Critical);
            return false;
        }
        Vorn &componente = zelSp();
        componente.setConexion(*gDataBase);
        componente.setClaveHost(Constantes::gMainHost);
        const QString nombre = componente.Ingresa(gCuit, gIdUsuario, pVersion,
                                                  QStringLiteral("DESP"), Constantes::gAduana);
        Constantes::gDescDesp = nombre;
        gDescAgente = nombre;
        if (Constantes::gConTarjeta)
            Constantes::gTipoAgente = componente.TipoAgente();
        return true;
    } catch (const std::exception &e) {
        Dialogs::message(QStringLiteral("[%1] %2")
                             .arg(ErrorTexto::numero(e))
                             .arg(ErrorTexto::descripcion(e)),
                         tituloAplicacion(), Dialogs::Icon::Critical);
        return false;
    }
}

bool GrabaZelID(QString *motivo)
{
    Recordset rs;
    try {
        const QString id = ZelInfo::GetZelId();
        const QString servidor =
            Registry::RegGetValor(Constantes::gAplicacion, QStringLiteral("SRV"));
        const QString nombre = QStringLiteral("ZelID");
        // GetRs answering false is taken as no such row, so one is added; otherwise rs stands on
        // the existing row, opened as updatable so that it can be rewritten.
        const bool nueva = !gDataBase->GetRs(
            QStringLiteral("SELECT * FROM PRM WHERE CPRMPARAM = ?"), {nombre}, rs,
            CDataBase::Updatable);
        if (nueva)
            rs.addNew();
        // Only "(local)" in lower case counts as the embedded database here.
        if (nueva || servidor.isEmpty() || servidor == u"(local)") {
            rs.setValue(QStringLiteral("CPRMPARAM"), nombre);
            rs.setValue(QStringLiteral("CPRMVAL"), id);
            rs.update();
            rs.updateBatch();
        }
        rs.close();
        return true;
    } catch (const std::exception &e) {
        // rs is declared outside the try so that this path can close it too.
        rs.close();
        if (motivo)
            *motivo = ErrorTexto::descripcion(e);
        return false;
    }
}

bool EnviaIddtSesion(QString &pDeclaracion, qint16 &pValor)
{
    try {
        Vorn &componente = zelSp();
        // The host is set again before the call, as the other users of this shared component do.
        componente.setClaveHost(Constantes::gMainHost);
        componente.OficializaPost(pDeclaracion, qint32(pValor));
        return true;
    } catch (const std::exception &e) {
        Dialogs::message(ErrorTexto::descripcion(e), tituloAplicacion(), Dialogs::Icon::Critical);
        return false;
    }
}

FConexion::Pasos PasosIngreso()
{
    return FConexion::Pasos{
        [](QString &version) { return IniciaSesion(version); },
        [] { Version::PideFechaFutura(); },
        [] { Version::GrabaFechaPrimerConexion(); },
        [] { return GrabaZelID(); },
    };
}

} // namespace Inicio
