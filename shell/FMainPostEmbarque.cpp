// The main window's post-shipment command.
#include "FMain.h"

#include "CatalogoMensajes.h"
#include "Dialogs.h"
#include "FPostCar.h"
#include "FPostCarPasos.h"
#include "Globals.h"
#include "StringTable.h"

// Opens the post-shipment form only while no declaration is open; otherwise message 1001 is shown
// and nothing is loaded.
void FMain::menuPostEmbarque_Click()
{
    if (!Constantes::gIddtActual.isEmpty()) {
        Dialogs::message(Catalogo::ObtieneMensaje(1001), StringTable::text(100),
                         Dialogs::Icon::Critical, Dialogs::Buttons::Ok, this);
        return;
    }
    // Declared before the form is loaded, so the unload also runs when InitForm throws.
    struct Descarga
    {
        ~Descarga() { FPostCar::Descarga(); }
    } descarga;
    FPostCar::InstalaPasosPresupuesto();
    FPostCarPasos::Instala();
    FPostCar::Carga().InitForm();
}
