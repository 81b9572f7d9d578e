#include "AltSinTexto.h"
#include "BotonConEnter.h"
#include "EntrelPaste.h"
#include "FocoDeVentanas.h"
#include "Identificacion.h"
#include "Inicio.h"
#include "InstanciaUnica.h"
#include "MotorWeb.h"
#include "QtDialogs.h"
#include "SolapasTeclado.h"
#include "TamanoNativo.h"
#include "frmDescrip.h"
#include "frmError.h"

#include <QApplication>

#include <csignal>

#include <unistd.h>

int main(int argc, char **argv)
{
    // A write past a file size limit (ulimit -f) fails as any failed write does, with its box
    // and nothing left behind, instead of ending the program without a word.
    std::signal(SIGXFSZ, SIG_IGN);
    MotorWeb::PreparaParaUsuario(geteuid());
    // The fiscal-key window's browser shares the application's graphics contexts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zel"));
    QApplication::setApplicationVersion(QStringLiteral(ZEL_VERSION));
    // The program ends through its exit command, never because its last window closed.
    QApplication::setQuitOnLastWindowClosed(false);
    QtDialogs::installSpanishTranslations();
    Dialogs::install(std::make_shared<QtDialogs>());
    installWindowUnloader();
    instalaBotonConEnter();
    instalaFocoDeVentanas();
    instalaAltSinTexto();
    instalaSolapasTeclado();
    instalaTamanoNativo();
    EntrelPaste::install();
    installDescripcionWindow();
    Identificacion::instalaPrograma();

    InstanciaUnica instancia;
    Inicio::Main(instancia);
    return QApplication::exec();
}
