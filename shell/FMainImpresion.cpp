// The printing commands of the main window: the provisional print of the open declaration
// and "A&uxiliar", "&Otros", "I&mpresión".
#include "FMain.h"

#include "CDataBase.h"
#include "CatalogoSubregimen.h"
#include "Dialogs.h"
#include "ErrorTexto.h"
#include "Globals.h"
#include "Impresiones.h"
#include "Impresoras.h"
#include "LeeArchivo.h"
#include "Screen.h"
#include "StringTable.h"
#include "frmImpArchivo.h"
#include "frmNewImpresion.h"

namespace {

// Message 876 when the machine has no printer at all.
bool hayImpresora(QWidget *owner)
{
    if (!Impresoras::Lista().isEmpty())
        return true;
    Dialogs::message(StringTable::text(876), StringTable::text(100), Dialogs::Icon::Critical,
                     Dialogs::Buttons::Ok, owner);
    return false;
}

} // namespace

void FMain::mnuDesdeArchivo_Click()
{
    if (!hayImpresora(this))
        return;
    frmImpArchivo ventana(this);
    ventana.exec();
}

void FMain::mnuDeReversos_Click()
{
    if (!hayImpresora(this))
        return;
    Impresiones::ImprimirReversos(this);
}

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
