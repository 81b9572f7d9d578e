// Item form: the certificate query its certificate fields open.
#include "FItem.h"

#include "Entrel.h"
#include "FConCtc.h"

void FItem::conectaBusquedasCtc()
{
    for (Entrel *campo : {AcCtc, AcICtc}) {
        campo->setButtonVisible(true);
        campo->setTypeOfList(Entrel::ListSearch);
    }
    connect(AcCtc, &Entrel::ButtonClick, this, &FItem::AcCtc_ButtonClick);
    connect(AcICtc, &Entrel::ButtonClick, this, &FItem::AcICtc_ButtonClick);
}

namespace {

// The query starts from the field's certificate; the one the user picks replaces it.
void buscaCertificado(QWidget *sobre, Entrel &campo)
{
    FConCtc consulta(sobre);
    consulta.AcIctc->setText(campo.text());
    consulta.InitForm();
    if (!consulta.gpIctc.isEmpty())
        campo.setValue(Value(consulta.gpIctc));
}

} // namespace

void FItem::AcCtc_ButtonClick()
{
    buscaCertificado(parentWidget(), *AcCtc);
}

void FItem::AcICtc_ButtonClick()
{
    buscaCertificado(parentWidget(), *AcICtc);
}
