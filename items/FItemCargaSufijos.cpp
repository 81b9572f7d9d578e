// Item form: the item's own value suffixes, which take the place of its sub-items, and the
// emptying of the sub-items that item-level suffixes or an item description need.
#include "FItem.h"

#include "BCompartido.h"
#include "BMainFields.h"
#include "BatchFncItem.h"
#include "CAraCall.h"
#include "CCodProd.h"
#include "CatalogoMensajes.h"
#include "Dialogs.h"
#include "Entrel.h"
#include "Globals.h"
#include "StringTable.h"
#include "SufObj.h"
#include "ZelError.h"
#include "frmSufijos.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>

bool FItem::vaciaSubitemsDelItem(bool &pVaciado)
{
    pVaciado = LVSItem->topLevelItemCount() > 0;
    LVSItem->clear();
    // The products kept for the catalogue were the sub-items'.
    gCatalogo->Codigos().Limpia();
    gCatalogo->Productos().Limpia();
    gAraCall->CArtCatal = false;
    gAraCall->CArtSBItem = Constantes::gNo;
    BMain::MuestraEstadoCampo(adcCodEAN, QString());
    gCantEstSbt = Decimal();
    // The removed rows must be stored as removed, and the cancellations checked against the
    // item's new contents.
    if (pVaciado) {
        BatchFnc::MarcaItemModificado(true);
        InvalidaCancelaciones();
    }
    if (!aplicaMontosNox())
        return false;
    LaCantTotDesc->clear();
    lblTOTFOB->clear();
    LaCantEspTotDesc->clear();
    return true;
}

void FItem::BSufijos_Click()
{
    // An item carries its suffixes either itself or on each of its sub-items.
    if (LVSItem->topLevelItemCount() > 0 &&
        Dialogs::message(StringTable::text(724), StringTable::text(416), Dialogs::Icon::Question,
                         Dialogs::Buttons::YesNo, this) == Dialogs::Answer::No) {
        BSufijos->setFocus();
        return;
    }
    bool vaciado = false;
    if (!vaciaSubitemsDelItem(vaciado))
        return;

    frmSufijos sufijos(this);
    sufijos.gZUR = AcIespnce->value().isEmpty() ? QString() : AcIespnce->value().toText();
    sufijos.gSufijo = gAraCall->SufijosIng;
    sufijos.InitForm(this);
    gListaSufijos = sufijos.gSufijo.split(u'-');
    if (sufijos.gSufijo.isEmpty())
        return;
    if (sufijos.gSufijo != gAraCall->SufijosIng && !vaciado) {
        BatchFnc::MarcaItemModificado(true);
        InvalidaCancelaciones();
    }
    gAraCall->SufijosIng = sufijos.gSufijo;
}

void FItem::SetSufijos(QString &pSufijos)
{
    try {
        if (!gAraCall->PosTieneSuf) {
            pSufijos.clear();
            throw ZelError(9020, Catalogo::ObtieneTextoMensaje(9020), QStringLiteral("SetSufijos"));
        }
        const QString posicion =
            AcIespnce->value().isEmpty() ? QString() : AcIespnce->value().toText();
        SufObj verificador;
        QString errText = QStringLiteral("0");
        if (!BCompartido::InitSufObj(verificador, posicion, errText)) {
            // The preparation's text ends with its error number in square brackets.
            const auto numero =
                QRegularExpression(QStringLiteral("\\[(-?\\d+)\\]\\s*$")).match(errText);
            throw ZelError(numero.hasMatch() ? numero.captured(1).toInt()
                                             : ZelError::DomainNumber,
                           errText, QStringLiteral("InitSufObj"));
        }
        errText = QStringLiteral("0");
        if (!BCompartido::AplicaSufijos(pSufijos, verificador, errText)) {
            verificador.Libera();
            throw ZelError(ZelError::DomainNumber, errText, QStringLiteral("CheckSuf"));
        }
        pSufijos = verificador.Sufijo0000();
        verificador.Libera();
    } catch (...) {
        pSufijos.clear();
        rethrowWithSource(QStringLiteral("FItem.SetSufijos"));
    }
}
