// The interface commands of the main window: the switch of the interface files and the
// clean-up of the return files, the import of a declaration file.
#include "FMain.h"

#include "Dialogs.h"
#include "Globals.h"
#include "Inicio.h"
#include "LeeArchivo.h"
#include "MainMenu.h"
#include "MenuFnc.h"
#include "ProcesaArchivo.h"
#include "Registry.h"
#include "Screen.h"
#include "StringTable.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>

bool FMain::GrabaGenInter(bool marcado)
{
    return Registry::RegSetValorAvisando(Constantes::gAplicacion, QStringLiteral("GenInter"),
                                         marcado ? QStringLiteral("S") : QStringLiteral("N"));
}

void FMain::mnuInterGenArchivos_Click()
{
    // The entry is checkable: its mark has already been inverted when this runs. A switch that
    // was not stored shows what the registration will do.
    QAction *entrada = MainMenu::Accion(*menuBar(), QStringLiteral("mnuInterGenArchivos"));
    if (!GrabaGenInter(entrada->isChecked()))
        entrada->setChecked(Registry::RegGetGenInter(Constantes::gAplicacion));
}

void FMain::mnuInterDepuRetornos_Click()
{
    QString carpeta = Registry::RegGetZelOut(Constantes::gAplicacion);
    if (carpeta.endsWith(u'/'))
        carpeta.chop(1);
    if (carpeta.isEmpty()) {
        Dialogs::message(StringTable::text(687), StringTable::text(100), Dialogs::Icon::Critical,
                         Dialogs::Buttons::Ok, this);
        return;
    }
    if (!QFileInfo(carpeta).isDir()) {
        Dialogs::message(StringTable::text(687) + u'"' + carpeta + u'"', StringTable::text(100),
                         Dialogs::Icon::Critical, Dialogs::Buttons::Ok, this);
        return;
    }
    // "*.RET" in any letter case, as the original file system matched it.
    const QFileInfoList retornos = QDir(carpeta).entryInfoList(
        {QStringLiteral("*.RET")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &retorno : retornos) {
        QFile archivo(retorno.filePath());
        if (!archivo.remove()) {
            Dialogs::message(QStringLiteral("No se puede borrar el archivo '%1': %2")
                                 .arg(retorno.filePath(), archivo.errorString()),
                             StringTable::text(303), Dialogs::Icon::Critical, Dialogs::Buttons::Ok,
                             this);
            return;
        }
    }
    Dialogs::message(QStringLiteral("Depuración de Entorno Completa"), Inicio::tituloAplicacion(),
                     Dialogs::Icon::Information, Dialogs::Buttons::Ok, this);
}

void FMain::mnuInterLectArchivos_Click()
{
    MenuFnc::DeshabilitaMenus();
    // The panel's cancel button stops the import at its next step.
    const QMetaObject::Connection cancelacion =
        connect(this, &FMain::cancelacionPedida, this, [] { LeeArchivo::gCancelar = true; });
    QString archivo;
    try {
        LeeArchivo::ProcesaArchivo(*this, archivo);
    } catch (...) {
        disconnect(cancelacion);
        MenuFnc::HabilitaMenuConexion();
        Screen::setMousePointer(Screen::MousePointer::Default);
        throw;
    }
    disconnect(cancelacion);
    MenuFnc::HabilitaMenuConexion();
    Screen::setMousePointer(Screen::MousePointer::Default);
}
