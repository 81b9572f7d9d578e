// Item form: the search windows its fields open.
#include "FItem.h"

#include "Entrel.h"
#include "frmConPosAra.h"

void FItem::conectaBusquedas()
{
    AcIespnce->setButtonVisible(true);
    AcIespnce->setTypeOfList(Entrel::ListSearch);
    connect(AcIespnce, &Entrel::ButtonClick, this, &FItem::AcIespnce_ButtonClick);
}

void FItem::AcIespnce_ButtonClick()
{
    // Over the main window, whichever form opens it.
    frmConPosAra consulta(parentWidget());
    // The query date is the operation date, which the broker cannot change from here.
    consulta.adcFecha->setTypeUse(Entrel::UseShown);
    consulta.adcCod->setValue(AcIespnce->value());
    consulta.InitForm();
    if (!consulta.gpPosAran.isEmpty())
        AcIespnce->setValue(Value(consulta.gpPosAran));
}
