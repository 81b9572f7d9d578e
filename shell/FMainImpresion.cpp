// The printing commands of "A&uxiliar", "&Otros", "I&mpresión".
#include "FMain.h"

#include "Dialogs.h"
#include "Impresiones.h"
#include "Impresoras.h"
#include "StringTable.h"
#include "frmImpArchivo.h"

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
