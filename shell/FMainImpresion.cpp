// The provisional print of the open declaration from the main menu.
#include "FMain.h"

#include "CDataBase.h"
#include "CatalogoSubregimen.h"
#include "Dialogs.h"
#include "ErrorTexto.h"
#include "Globals.h"
#include "LeeArchivo.h"
#include "Screen.h"
#include "frmNewImpresion.h"

void FMain::MnuImpProv_Click()
{
    try {
        // A cancel left by an earlier run (an import stopped by the user) must not stop this one.
        LeeArchivo::gCancelar = false;
        frmNewImpresion dialogo(this);
        const QString fecha = Inicio::baseDeDatos().OperDate();
        QString organismo = QStringLiteral(" ");
        if (!TipoDest::ObtieneOrganismo(Constantes::gIddtActual.mid(5, 4), fecha, organismo))
            organismo.clear();
        qint16 operacion = 0;
        QString canal, ramo, morado, oficial, estado;
        QString provisorio = Constantes::gIddtActual;
        QString fechaOficial = fecha;
        dialogo.ImprimirDeclaracion(operacion, canal, ramo, morado, oficial, provisorio,
                                    fechaOficial, organismo, estado);
    } catch (const std::exception &e) {
        Screen::setMousePointer(Screen::MousePointer::Default);
        LeeArchivo::gCancelar = false;
        Dialogs::message(QStringLiteral("Error: %1 (%2)")
                             .arg(ErrorTexto::numero(e))
                             .arg(ErrorTexto::descripcion(e)),
                         QString::fromUtf16(ApplicationTitle) + QStringLiteral(" - Error"),
                         Dialogs::Icon::Critical);
    }
}
