#include "Inicio.h"

#include "BCompartidoLocks.h"
#include "BMainLookups.h"
#include "BPrgnMotivos.h"
#include "CDataBase.h"
#include "Dialogs.h"
#include "ExitHook.h"
#include "FMain.h"
#include "Globals.h"
#include "InstanciaUnica.h"
#include "LocInfo.h"
#include "MenuFnc.h"
#include "Registry.h"
#include "Resguardo.h"
#include "StringTable.h"
#include "Twips.h"
#include "UtilFncText.h"
#include "UtilFncWindows.h"
#include "Version.h"
#include "ZelInfo.h"
#include "ZelError.h"
#include "frmSplash.h"

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlDatabase>
#include <QTabWidget>
#include <QTemporaryFile>

namespace Inicio {
namespace {

constexpr int FailedStart = 1;
// How many times the splash window yields before the database is opened: a count, not a
// time, so that the window can paint before a connection that may block.
constexpr int SplashPasses = 1001;

void yield()
{
    QCoreApplication::processEvents();
}

void progress(frmSplash &splash, int value)
{
    splash.PBStatus->setValue(value);
    splash.repaint();
}

bool isLocalServer(const QString &server)
{
    return server.isEmpty() || server.toUpper() == u"(LOCAL)";
}

[[noreturn]] void refuse(const QString &text, const QString &title)
{
    Dialogs::message(text, title, Dialogs::Icon::Critical);
    ExitHook::endProgram(FailedStart);
}

// What a refused second copy asks of the running one: its main window in front.
void adelanteVentanaPrincipal()
{
    FMain *main = FMain::instance();
    if (!main || !main->isVisible())
        return;
    main->setWindowState(main->windowState() & ~Qt::WindowMinimized);
    main->raise();
    main->activateWindow();
}

} // namespace

QString tituloAplicacion()
{
    return QString::fromUtf16(ApplicationTitle);
}

QString tituloError()
{
    return tituloAplicacion() + QStringLiteral(" - Error");
}

QString textoError(const std::exception &error)
{
    if (const auto *e = dynamic_cast<const ZelError *>(&error))
        return QStringLiteral("Error: %1 (%2)").arg(e->number()).arg(e->description());
    return QStringLiteral("Error: %1 (%2)")
        .arg(ZelError::UnexpectedNumber)
        .arg(QString::fromLocal8Bit(error.what()));
}

void Main(InstanciaUnica &instancia)
{
    // A second copy is refused before it does anything, so that it cannot delete the work
    // files of the running one.
    if (!instancia.tomar()) {
        if (!instancia.problema().isEmpty())
            refuse(instancia.problema(), StringTable::text(100));
        instancia.pidePaso();
        refuse(StringTable::text(10), StringTable::text(100));
    }
    instancia.alPedirPaso(adelanteVentanaPrincipal);

    // A settings file read otherwise than it is written would start on other folders or
    // another database ("w, x" read as "w,x" names a new, empty work folder): it is told and
    // left as it is.
    const QString problema = Registry::problemaConfiguracion();
    if (!problema.isEmpty())
        refuse(StringTable::text(813) + QStringLiteral("\r\n") + problema, tituloAplicacion());

    if (!LocInfo::ConfigRegionalOk())
        refuse(LocInfo::MensajeConfigRegional(), StringTable::text(801));

    std::unique_ptr<frmSplash> splash;
    try {
        Constantes::gAplicacion = QString::fromUtf16(ApplicationName);

        // A relative work folder would follow the current folder and silently start on a new,
        // empty database.
        const QString carpeta =
            Registry::RegGetValor(Constantes::gAplicacion, QStringLiteral("EXE")).trimmed();
        if (!carpeta.isEmpty() && QDir::isRelativePath(QString(carpeta).replace(u'\\', u'/')))
            refuse(StringTable::text(813) + QStringLiteral("\r\n") +
                       QStringLiteral("La carpeta de trabajo (\"EXE\" en la configuración) no es "
                                      "una ruta completa: \"%1\".")
                           .arg(carpeta),
                   tituloAplicacion());

        // Copies with other runtime folders share the work folder, its files and its
        // database: one of them only. A folder that takes no lock takes no file either, and
        // the checks below refuse what needs it.
        if (!instancia.tomarCarpeta(Paths::workFolder()) && instancia.problema().isEmpty()) {
            instancia.pidePaso();
            refuse(StringTable::text(10) + QStringLiteral("\r\n") + instancia.detalle(),
                   StringTable::text(100));
        }

        if (isLocalServer(Registry::RegGetValor(Constantes::gAplicacion, QStringLiteral("SRV"))) &&
            !ServidorLocalInstalado())
            refuse(StringTable::text(813), tituloAplicacion());

        // Only a copy that runs names its output folder. One it cannot store would be named
        // afresh at every start, and the stored prints would find no folder set.
        if (const QString problema = Paths::instalaCarpetaSalida(); !problema.isEmpty())
            refuse(StringTable::text(813) + QStringLiteral("\r\n") + problema, tituloAplicacion());

        gDataBase = new CDataBase;
        gDataBase->setOperDate(QStringLiteral("30/12/3000"));

        Constantes::gIddtActual.clear();
        Constantes::gAduana.clear();
        Constantes::gIstaActual.clear();

        const QString exe = Registry::RegGetValor(Constantes::gAplicacion, QStringLiteral("EXE"));
        Constantes::gArchivoBatchLog = exe;
        Constantes::gArchivoPresupDoc = exe;
        BMain::BorraArchivosTrabajo();
        Resguardo::BorraCarpetasAbandonadas(Paths::workFolder());
        BPrgn::BorraMotivosGarantia();

        Constantes::gVersion = Version::ObtieneVersion();

        splash = frmSplash::InitForm();
        InicializaAplicacion(splash);
        splash.reset();

        // A server's database is shared by every workstation; its rows locked under this
        // installation's identifier belong to one copy of it, whichever work folder it uses.
        // Without an identifier nothing below touches another copy's locks.
        QString idInstalacion;
        try {
            idInstalacion = ZelInfo::GetZelId();
        } catch (const std::exception &) {
        }
        if (!idInstalacion.isEmpty() && !gDataBase->TomaInstalacion(idInstalacion))
            refuse(StringTable::text(10) + QStringLiteral("\r\n") +
                       QStringLiteral("La base de datos \"%1\" del servidor \"%2\" la usa otra "
                                      "copia de esta instalación (identificador \"%3\").")
                           .arg(gDataBase->baseDelServidor(), gDataBase->GetServer(),
                                idInstalacion),
                   StringTable::text(100));

        BCompartido::BorraDeclaracionesPendientes();
        BCompartido::UnlockAllDDT();

        MenuFnc::HabilitaMenuSinConexion();

        FMain &main = FMain::Carga();
        main.gpParam.clear();
        main.showMaximized();
    } catch (const std::exception &e) {
        // The splash stays on top of everything: the box would open under it.
        splash.reset();
        Dialogs::message(textoError(e), tituloError(), Dialogs::Icon::Critical);
        delete gDataBase;
        gDataBase = nullptr;
        ExitHook::endProgram(FailedStart);
    }
}

void InicializaAplicacion(std::unique_ptr<frmSplash> &splash)
{
    splash->repaint();
    progress(*splash, 10);

    for (int pass = 0; pass < SplashPasses; ++pass) {
        yield();
        splash->repaint();
        yield();
    }

    yield();
    gDataBase->OpenDB(QString());

    yield();
    for (int value : {20, 30, 40, 50, 60})
        progress(*splash, value);

    yield();
    ArmaCaption(FMain::Carga());

    yield();
    progress(*splash, 70);
    yield();

    MenuFnc::DeshabilitaMenus();

    yield();
    progress(*splash, 100);
    splash.reset();
}

bool ServidorLocalInstalado()
{
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
        return false;
    QTemporaryFile probe(Paths::workFolder() + QStringLiteral("zel-probe-XXXXXX"));
    return probe.open();
}

void ArmaCaption(QWidget &form)
{
    QString caption = StringTable::text(110) + u' ' + Version::VersionSistema();
    if (!Constantes::gAduana.isEmpty()) {
        caption += QStringLiteral(" - ") + Constantes::gAduana + u' ' +
                   BMain::ObtieneNombreAduana(QString());
        if (!Constantes::gIddtActual.isEmpty())
            caption += QStringLiteral(" - ") + Constantes::gIddtActual;
    }
    form.setWindowTitle(caption);
}

void HabilitaControl(QWidget *control, bool enabled, qint16 tab)
{
    auto *tabs = qobject_cast<QTabWidget *>(control);
    if (tabs && tab != -1)
        tabs->setTabEnabled(tab, enabled);
    else
        control->setEnabled(enabled);
}

void MuestraMensajes(QString &texto)
{
    UtilFnc::ReemplazaCaracter(texto, u'\n', QStringLiteral("\r\n"));
    if (texto.endsWith(u'\r'))
        texto.chop(1);

    FMain &main = FMain::Carga();
    main.TMsgs->setPlainText(QString(texto).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    UtilFnc::CentraForm(main.FMsgs);
    main.FMsgs->move(main.FMsgs->x(), main.FMsgs->y() - Twips::toPixels(500));
    main.FMsgs->show();
    // The sign-in's windows have closed: the panel's answer is the next keystroke.
    main.activateWindow();
    main.BMsgOk->setFocus();
}

} // namespace Inicio
