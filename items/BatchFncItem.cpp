// The modified mark of the item shown in the item form.
#include "BatchFncItem.h"

#include "CAraCall.h"
#include "CDataBase.h"
#include "FItem.h"
#include "Globals.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

namespace BatchFnc {

void MarcaItemModificado(bool pModificado)
{
    FItem *form = FItem::Cargada();
    if (!form)
        return;
    if (pModificado)
        form->gNoUpdate = false;
    if (form->gModo != 2) {
        form->BOk->setEnabled(!pModificado);
        form->BAlmacenar->setEnabled(true);
        form->BPresup->setEnabled(true);
    }
    CAraCall *ara = form->gAraCall.get();
    if (!ara)
        return;
    const QString codigo = pModificado ? Constantes::gInvalido : Constantes::gValido;
    if (ara->CArtEta == codigo && ara->CArtStuDev == codigo)
        return;
    form->LaCartetaDesc->setText(Inicio::gDataBase->NatLNat(QStringLiteral("STADDT"), codigo));
    ara->CArtEta = codigo;
    ara->CArtStuDev = codigo;
    // The label is repainted before the caller goes on.
    QCoreApplication::processEvents();
}

} // namespace BatchFnc
