// Item form: the search windows its fields open.
#include "FItem.h"

#include "Entrel.h"
#include "frmConPosAra.h"

void FItem::conectaBusquedas()
{
    AcIespnce->setButtonVisible(true);
    AcIespnce->setTypeOfList(Entrel::ListSearch);
    connect(AcIespnce, &Entrel::ButtonClick, this, &FItem::AcIespnce_ButtonClick);
    ACNcm->setButtonVisible(true);
    ACNcm->setTypeOfList(Entrel::ListSearch);
    connect(ACNcm, &Entrel::ButtonClick, this, &FItem::ACNcm_ButtonClick);
}

namespace {

// The nomenclature query over the main window, whichever form opens it, at the operation
// date, which the broker cannot change from here; the position chosen goes into the field.
void buscaPosicion(QWidget *sobre, Entrel &campo)
{
    frmConPosAra consulta(sobre);
    consulta.adcFecha->setTypeUse(Entrel::UseShown);
    consulta.adcCod->setValue(campo.value());
    consulta.InitForm();
    if (!consulta.gpPosAran.isEmpty())
        campo.setValue(Value(consulta.gpPosAran));
}

} // namespace

void FItem::AcIespnce_ButtonClick()
{
    buscaPosicion(parentWidget(), *AcIespnce);
}

void FItem::ACNcm_ButtonClick()
{
    buscaPosicion(parentWidget(), *ACNcm);
}
