// The commands of the main window's "A&uxiliar" menu: the database backup and its restore, and
// the four commands of the local table maintenance.
#include "FMain.h"

#include "CDataBase.h"
#include "Dialogs.h"
#include "ErrorTexto.h"
#include "Globals.h"
#include "Inicio.h"
#include "LeeArchivoPasos.h"
#include "Registry.h"
#include "Resguardo.h"
#include "ResguardoZip.h"
#include "Screen.h"
#include "StringTable.h"
#include "ZelError.h"
#include "UtilFncText.h"
#include "frmTablas.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>

namespace {

// Where the backups go when the setting "BAK" names no folder.
QString carpetaResguardos()
{
    const QString bak = Registry::RegGetBak(Constantes::gAplicacion);
    return bak.isEmpty() ? QDir::homePath() : bak;
}

// The archive's name as typed or chosen: cleaned, without points, trimmed; empty when it
// cannot name a file in the folder.
QString nombreResguardo(QString texto)
{
    UtilFnc::LimpiaTexto(texto);
    texto.remove(u'.');
    texto = texto.trimmed();
    return texto.contains(u'/') ? QString() : texto;
}

// Where the backup goes and under which name; false when the user gave up or gave no name.
bool eligeDestino(QWidget *owner, QString &carpeta, QString &nombre)
{
    const QString titulo = Inicio::tituloAplicacion();
    if (Dialogs::message(QStringLiteral("¿ Desea guardar el archivo de Backup en el directorio "
                                        "predeterminado ?"),
                         titulo, Dialogs::Icon::Question, Dialogs::Buttons::YesNo,
                         owner) == Dialogs::Answer::Yes) {
        carpeta = carpetaResguardos();
        // The name is the file's as typed: "Backup" stays "Backup.zip".
        Dialogs::InputBox caja{QStringLiteral("Ingese el nombre del archivo."),
                               QStringLiteral("Backup ZUR"), QStringLiteral("Backup")};
        caja.upperCase = false;
        const auto respuesta = Dialogs::input(caja, owner);
        nombre = nombreResguardo(respuesta.value_or(QString()));
        if (nombre.isEmpty())
            return false;
        // An archive already there is replaced only by a complete new one.
        return !QFileInfo::exists(QDir(carpeta).filePath(nombre + QStringLiteral(".zip"))) ||
               Dialogs::message(QStringLiteral("El archivo ya existe, ¿ Desea sobre escribir ?"),
                                titulo, Dialogs::Icon::Question, Dialogs::Buttons::YesNo,
                                owner) == Dialogs::Answer::Yes;
    }
    const QString ruta = Dialogs::chooseFile({Dialogs::FileChooser::Mode::Save,
                                              QStringLiteral("Backup ZUR"), QDir::homePath(),
                                              QStringLiteral("Backup ZUR (*.zip)")},
                                             owner);
    if (ruta.isEmpty())
        return false;
    const QFileInfo elegido(ruta);
    carpeta = elegido.path();
    QString titulo2 = elegido.fileName();
    if (titulo2.endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive))
        titulo2.chop(4);
    nombre = nombreResguardo(titulo2);
    return !nombre.isEmpty();
}

} // namespace

void FMain::MnuCopiaResg_Click()
{
    if (Dialogs::message(QStringLiteral("Al realizar la copia de resguardo se invalidará la "
                                        "carátula con sus respectivos items - ¿Desea continuar?"),
                         Inicio::tituloAplicacion(), Dialogs::Icon::Question,
                         Dialogs::Buttons::YesNo, this) != Dialogs::Answer::Yes) {
        Screen::setMousePointer(Screen::MousePointer::Default);
        return;
    }
    bool hecho = false;
    QString carpeta;
    QString nombre;
    QString motivo; // why the backup was not made, when it is known
    if (eligeDestino(this, carpeta, nombre)) {
        Screen::setMousePointer(Screen::MousePointer::Busy);
        // One level, as a backup folder is usually a new folder beside others.
        if (QDir(carpeta).exists() || QDir().mkdir(carpeta))
            hecho = Resguardo::GuardarResguardo(carpeta, nombre, &motivo);
    }
    Screen::setMousePointer(Screen::MousePointer::Default);
    // The box names the archive: the default folder is the setting's or the home folder, not a
    // fixed one the broker knows.
    if (hecho)
        Dialogs::message(StringTable::text(819) + QStringLiteral("\n\n") +
                             QDir::toNativeSeparators(
                                 QDir(carpeta).filePath(nombre + QStringLiteral(".zip"))),
                         Inicio::tituloAplicacion(), Dialogs::Icon::Exclamation,
                         Dialogs::Buttons::Ok, this);
    else
        Dialogs::message(motivo.isEmpty() ? StringTable::text(820)
                                          : StringTable::text(820) + QStringLiteral("\n\n") + motivo,
                         Inicio::tituloAplicacion(), Dialogs::Icon::Critical,
                         Dialogs::Buttons::Ok, this);
}

void FMain::MnuRecResg_Click()
{
    // Replacing the database is not undone: an Enter without thinking keeps it.
    if (Dialogs::message({QStringLiteral("¿ Esta seguro que desea perder los datos de la Base de "
                                         "Datos actual ?"),
                          Inicio::tituloAplicacion(), Dialogs::Icon::Exclamation,
                          Dialogs::Buttons::YesNo, Dialogs::Answer::No},
                         this) != Dialogs::Answer::Yes)
        return;
    QString carpetaElegida = carpetaResguardos();
    QString ruta = QStringLiteral("Backup.zip");
    LeeArchivo::SeleccionaArchivo(carpetaElegida, ruta, QStringLiteral("Backup ZUR"), 0,
                                  QStringLiteral("Backup ZUR (Backup.zip) (*.zip)"), this);
    QString motivo;     // why the archive could not be used
    bool fallo = true;  // 822 is due
    bool recuperado = false;
    if (!ruta.isEmpty()) {
        Screen::setMousePointer(Screen::MousePointer::Busy);
        try {
            const ResguardoZip::Lector archivo(ruta);
            const QStringList tablas = Resguardo::ListarArchivosResguardo(archivo);
            const QTemporaryDir carpeta(
                QDir(Paths::workFolder()).filePath(QStringLiteral("recuperacion-XXXXXX")));
            if (!carpeta.isValid())
                throw ZelError(ZelError::DomainNumber,
                               QStringLiteral("No se puede crear la carpeta de trabajo: ") +
                                   carpeta.errorString());
            Resguardo::ExtraeArchivosResguardo(archivo, tablas, carpeta.path());

            picImp->move((width() - picImp->width()) / 2, (height() - picImp->height()) / 3);
            const QString cartel = QStringLiteral("Recuperando Backup:  ") +
                                   QFileInfo(ruta).fileName() + QStringLiteral(" ...");
            lblImp->setText(cartel);
            pgrImp->setValue(0);
            picImp->show();
            picImp->raise();
            // The window keeps painting; no command can start meanwhile.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

            QString cartelTabla;
            QElapsedTimer pintado;
            pintado.start();
            Resguardo::Avance avance;
            avance.tabla = [&](const QString &tabla, int porcentaje) {
                cartelTabla = cartel + QStringLiteral(" Tabla:  ") + tabla;
                lblImp->setText(cartelTabla);
                pgrImp->setValue(porcentaje);
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            };
            avance.filas = [&](qint64 filas) {
                lblImp->setText(cartelTabla + QStringLiteral(" - Reg.: ") + QString::number(filas));
                if (pintado.elapsed() >= 100) {
                    picImp->repaint();
                    pintado.restart();
                }
            };
            recuperado = Resguardo::RecuperarTablas(*Inicio::gDataBase, tablas, carpeta.path(),
                                                    avance);
            // A failed refill has shown its own message.
            fallo = false;
            Resguardo::BorrarArchivosResguardo(tablas, carpeta.path());
        } catch (const std::exception &e) {
            motivo = ErrorTexto::descripcion(e);
        }
        picImp->hide();
    }
    Screen::setMousePointer(Screen::MousePointer::Default);
    if (recuperado)
        Dialogs::message(StringTable::text(821), Inicio::tituloAplicacion(),
                         Dialogs::Icon::Exclamation, Dialogs::Buttons::Ok, this);
    else if (fallo)
        Dialogs::message(motivo.isEmpty() ? StringTable::text(822)
                                          : StringTable::text(822) + QStringLiteral("\n\n") + motivo,
                         Inicio::tituloAplicacion(), Dialogs::Icon::Critical, Dialogs::Buttons::Ok,
                         this);
}

void FMain::mnuTabAplic_Click()
{
    frmTablas::InitForm(QStringLiteral("A"), this);
}

void FMain::mnuTabRef_Click()
{
    frmTablas::InitForm(QStringLiteral("R"), this);
}

void FMain::mnuCopArch_Click()
{
    frmTablas::InitForm(QStringLiteral("C"), this);
}

void FMain::MnuForTele_Click()
{
    frmTablas::InitForm(QStringLiteral("T"), this);
}
