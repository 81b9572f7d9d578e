// The item form's nomenclature fields: the tariff position, the Naladisa/GATT position and
// the agreement list that depends on it.
#include "FItem.h"

#include "BMainFields.h"
#include "BatchFncItem.h"
#include "BatchFncValida.h"
#include "CDataBase.h"
#include "Entrel.h"
#include "FItemCampo.h"
#include "FItemCamposDb.h"
#include "Globals.h"
#include "StringTable.h"

#include <QLineEdit>

void FItem::conectaPosicion()
{
    connect(AcIespnce, &Entrel::CheckValue, this, [this](bool &reject) {
        FItemCampo::atrapa(this, [&] { AcIespnce_CheckValue(reject); });
    });
    // An accepted position makes the list mandatory until the position is validated again:
    // a change of its text gives the list back its own state before the check.
    connect(AcIespnalgat, &Entrel::Changed, this, [this] {
        if (AcIespnalgat->lineEdit()->hasFocus())
            devuelveEstadoLista();
    });
    connect(AcIespnalgat, &Entrel::CheckValue, this, [this](bool &reject) {
        FItemCampo::atrapa(this, [&] { AcIespnalgat_CheckValue(reject); });
    });
    connect(AcIespnalgat, &Entrel::Validate, this, [this](bool &cancel) {
        FItemCampo::atrapa(this, [&] { AcIespnalgat_Validate(cancel); });
    });
    connect(AcLista, &Entrel::ListRequest, this, [this](EntrelListRequest &pedido) {
        FItemCampo::atrapa(this, [&] { AcLista_ListRequest(pedido); });
    });
    connect(AcLista, &Entrel::CheckValue, this, [this](bool &reject) {
        FItemCampo::atrapa(this, [&] { AcLista_CheckValue(reject); });
    });
    connect(AcLista, &Entrel::Validate, this,
            [this](bool &cancel) { FItemCampo::atrapa(this, [&] { AcLista_Validate(cancel); }); });
}

void FItem::devuelveEstadoLista()
{
    BMain::MuestraEstadoCampo(AcLista, QString());
}

void FItem::AcIespnalgat_Validate(bool &Cancel)
{
    // The list takes its own state back before the position is checked. Leaving the field has
    // checked a typed position already (its typing gave the list its state back), so here only
    // a position left as it stood, or one a caller checks, does.
    if (AcIespnalgat->leftUnchanged() || (!Cancel && !AcIespnalgat->isTextOk()))
        devuelveEstadoLista();
    FItemCampo::validaCampo(AcIespnalgat, Cancel);
    if (Cancel)
        return;
    AcCartpayori->setIsTextOk(false);
    AcCartpayprc->setIsTextOk(false);
    if (FItemCampo::codigo(AcIespnalgat).isEmpty())
        gTipoPosicion = 1;
    else
        AcLista->setIsTextOk(false);
}

void FItem::AcIespnalgat_CheckValue(bool &Reject)
{
    const qint16 estado = FItemCampo::estado(AcIespnalgat);
    // Only a field in state "F" or "1" is checked; in the others any text passes. An empty
    // field has no notation to check: emptying it is how the position is taken away.
    if ((estado == 1 || estado == 2) && !AcIespnalgat->text().trimmed().isEmpty()) {
        Reject = true;
        QString tipo;
        QString errText;
        if (!BatchFnc::ValidaIespnalgat(AcIespnalgat->text(), tipo, errText))
            return;
        Reject = false;
        AcLista->setTypeUse(Entrel::UseMandatory);
        AcLista->setIsTextOk(false);
        gTipoPosicion = tipo == u"N" ? 1 : 2;
    }
    AcCartpayori->setIsTextOk(false);
    BatchFnc::MarcaItemModificado(true);
}

void FItem::AcLista_ListRequest(EntrelListRequest &pLista)
{
    pLista.sql = FItemCamposDb::SqlListaAcuerdos();
    pLista.params = {gTipoPosicion == 1 ? QStringLiteral("N") : QStringLiteral("G")};
    pLista.codeColumn = 1;
    pLista.descColumn = 0;
    const QString lista = StringTable::text(779);
    pLista.columns = {EntrelColumn{StringTable::text(780), 3500, 0, QString()},
                      EntrelColumn{lista, 2000, 0, lista}};
    AcLista->setListConnection(Inicio::baseDeDatos().Connection());
}

void FItem::AcLista_CheckValue(bool &Reject)
{
    QString errText;
    if (!FItemCampo::vacioOpcional(AcLista) &&
        !BatchFnc::ValidaLista(FItemCampo::estado(AcLista), FItemCampo::codigo(AcLista),
                               AcIespnalgat->text(), errText))
        Reject = true;
}

void FItem::AcLista_Validate(bool &Cancel)
{
    FItemCampo::validaCampo(AcLista, Cancel);
    // Leaving the list marks the item, whatever its check said.
    BatchFnc::MarcaItemModificado(true);
}
