// The message box of the header-field validators and the file dialog of the backup restore.
#include "LeeArchivoPasos.h"

#include "Globals.h"
#include "Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace LeeArchivo {

Dialogs::Answer MsgBoxInterfaz(const QString &texto, Dialogs::Icon icono, Dialogs::Buttons botones,
                               const QString &titulo, QWidget *parent)
{
    // The batch error window starts in the import layout by itself (each one is new), so only
    // the file is left to clear; the work folder's, never whatever folder is current.
    QFile::remove(Paths::workFile(QStringLiteral("INTERFAZ.LOG")));
    return Dialogs::message(texto, titulo, icono, botones, parent);
}

void SeleccionaArchivo(QString &carpeta, QString &archivo, const QString &titulo, int modo,
                       const QString &filtro, QWidget *parent)
{
    const QString bak = Registry::RegGetBak(Constantes::gAplicacion);
    const QString inicio = bak.isEmpty() ? carpeta : bak;
    QString elegido;
    try {
        if (modo == 0 || modo == 1) {
            Dialogs::FileChooser chooser;
            chooser.mode = modo == 0 ? Dialogs::FileChooser::Mode::Open
                                     : Dialogs::FileChooser::Mode::Save;
            chooser.title = titulo;
            chooser.folder = archivo.isEmpty() ? inicio : QDir(inicio).filePath(archivo);
            chooser.filter = filtro;
            elegido = Dialogs::chooseFile(chooser, parent);
        } else {
            elegido = archivo;
        }
    } catch (...) {
        elegido.clear();
    }
    // The dialog's cancel arrives as its cancel error: both texts empty.
    if (elegido.isEmpty()) {
        carpeta.clear();
        archivo.clear();
        return;
    }
    archivo = QFileInfo(elegido).absoluteFilePath();
    // The folder is the path without the file's name as the file system knows it; a name that
    // names no file leaves the whole path.
    const QFileInfo info(archivo);
    carpeta = archivo;
    if (info.exists())
        carpeta.replace(info.fileName(), QString());
}

} // namespace LeeArchivo
