// The post-shipment form's PAC/ROM certification step and the installation of the budget
// steps on its buttons.
#include "FPostCar.h"

#include "Dialogs.h"
#include "ErrorTexto.h"
#include "FPostPac.h"
#include "Globals.h"
#include "PostPresupDb.h"
#include "Reloj.h"

#include <QLabel>
#include <QPushButton>

// Registers two of the steps; the general budget and the filing are installed by
// FPostCarPasos::Instala.
void FPostCar::InstalaPasosPresupuesto()
{
    setPaso(Paso::PresItems, [](FPostCar &car) { car.BPresItem_Click(); });
    setPaso(Paso::PacRom, [](FPostCar &car) { car.BPacRom_Click(); });
}

// One flag decides the outcome: when it ends true the general budget opens and this step closes,
// otherwise the reverse, so the broker can repeat it.
void FPostCar::BPacRom_Click()
{
    Reloj reloj;
    bool ok = false;
    try {
        if (!PostPresupDb::HayLineasPac(gIddt)) {
            reloj.pausa();
            Dialogs::message(QStringLiteral("No es necesario acceder a la opción Certificación "
                                            "PAC/ROM"),
                             QStringLiteral("Zel Velna"), Dialogs::Icon::Information,
                             Dialogs::Buttons::Ok, this);
            // Having no lines to certify counts as settled, so the state is stored and the next
            // step opens just as after an accepted window.
            ok = true;
        } else {
            // Hidden, not unloaded, after Aceptar or Cancelar: shown again it keeps the
            // broker's list; it goes with this form.
            auto *pac = findChild<FPostPac *>();
            if (!pac)
                pac = new FPostPac(gIddt, this);
            reloj.pausa();
            pac->InitForm();
            ok = pac->gOkPostPac;
        }
        LaMensajeDesc->clear();
        // Stored inside the try: if the write fails the flag goes back to false, and the general
        // budget does not open on a state that was not saved.
        if (ok)
            PostPresupDb::GrabaEstadoGeneral(gIddt, Constantes::gValido);
    } catch (const std::exception &e) {
        reloj.pausa();
        ok = false;
        LaMensajeDesc->clear();
        Dialogs::message(QStringLiteral("Error: %1 (%2)")
                             .arg(ErrorTexto::numero(e))
                             .arg(ErrorTexto::descripcion(e)),
                         QString::fromUtf16(ApplicationTitle), Dialogs::Icon::Critical,
                         Dialogs::Buttons::Ok, this);
    }
    BPresGral->setEnabled(ok);
    BPacRom->setEnabled(!ok);
    // Switched off whatever the result, unlike the two buttons above.
    BItem->setEnabled(false);
}
