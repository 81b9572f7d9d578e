// The declaration form's "&Items" step: the item form over the loaded permit.
#include "FPostItem.h"

#include "Entrel.h"
#include "FPostCar.h"

#include <QLabel>

void FPostItem::InstalaPaso()
{
    FPostCar::setPaso(FPostCar::Paso::Items, [](FPostCar &car) {
        // A new form each time: every opening starts afresh and shows its reminder again.
        FPostItem item(&car);
        item.gIddt = car.gIddt;
        item.gIddtext = car.AcIddtext->text();
        item.gCddtcirvis = car.gCddtcirvis;
        item.gDddtoficia = car.LaDddtoficiaDesc->text();
        item.InitForm();
    });
}
