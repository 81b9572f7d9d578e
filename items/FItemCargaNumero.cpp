// Item form: the item-number field that loads a stored item, the associated item, and the
// description of the tariff position.
#include "FItem.h"

#include "BMainFields.h"
#include "BatchFncItem.h"
#include "BatchFncValida.h"
#include "CAraCall.h"
#include "CDataBase.h"
#include "CatalogoMensajes.h"
#include "Entrel.h"
#include "FItemCampo.h"
#include "FItemCargaDb.h"
#include "Globals.h"
#include "Recordset.h"
#include "StringTable.h"
#include "UtilFnc.h"
#include "frmDescrip.h"

#include <QPushButton>
#include <QTreeWidget>

#include <utility>

namespace {

// The items of the declaration as both number fields list them: position, number (the code),
// state and external identifier.
void listaItems(Entrel *campo, bool soloFinales, EntrelListRequest &pLista)
{
    // The rows are added one by one below, so the request carries no statement. Columns count from
    // 0: the number in column 1 is the code, the position in column 0 its description.
    pLista.sql.clear();
    pLista.codeColumn = 1;
    pLista.descColumn = 0;
    pLista.columns.clear();
    // Each pair is a title text and a width. Their order has to match the values given to AddItem
    // below: position, number, state, external identifier.
    const std::pair<int, int> columnas[] = {{604, 2500}, {603, 1000}, {606, 2000}, {874, 2500}};
    for (const auto &[texto, ancho] : columnas) {
        const QString titulo = StringTable::text(texto);
        pLista.columns.append(EntrelColumn{titulo, ancho, 0, titulo});
    }
    CDataBase &db = Inicio::baseDeDatos();
    Recordset rs;
    FItemCargaDb::LeeListaItems(Constantes::gIddtActual, soloFinales, rs);
    for (; !rs.eof(); rs.moveNext())
        campo->AddItem({UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("IESPNCE"))),
                        UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("NARTEXT"))),
                        db.NatLNat(QStringLiteral("STADDT"),
                                   UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("CARTETA")))),
                        UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("IEXT")))});
    rs.close();
}

} // namespace

// Ties the fields and buttons to their handlers, each run through FItemCampo::atrapa. The bool
// arguments are references, so the answer of a handler travels back to the field that asked; a
// queued connection could not do that. Call it once per form, since a second call would run each
// handler twice.
void FItem::conectaCarga()
{
    connect(AcNartext, &Entrel::ListRequest, this, [this](EntrelListRequest &pedido) {
        FItemCampo::atrapa(this, [&] { AcNartext_ListRequest(pedido); });
    });
    connect(AcNartext, &Entrel::CheckValue, this, [this](bool &reject) {
        FItemCampo::atrapa(this, [&] { AcNartext_CheckValue(reject); });
    });
    connect(AcNartext, &Entrel::Validate, this, [this](bool &cancel) {
        FItemCampo::atrapa(this, [&] { AcNartext_Validate(cancel); });
    });
    connect(AcNartprdfin, &Entrel::ListRequest, this, [this](EntrelListRequest &pedido) {
        FItemCampo::atrapa(this, [&] { AcNartprdfin_ListRequest(pedido); });
    });
    connect(AcNartprdfin, &Entrel::CheckValue, this, [this](bool &reject) {
        FItemCampo::atrapa(this, [&] { AcNartprdfin_CheckValue(reject); });
    });
    connect(AcNartprdfin, &Entrel::Validate, this, [this](bool &cancel) {
        FItemCampo::atrapa(this, [&] { AcNartprdfin_Validate(cancel); });
    });
    connect(cmdDesc, &QPushButton::clicked, this,
            [this] { FItemCampo::atrapa(this, [this] { cmdDesc_Click(); }); });
    connect(BSufijos, &QPushButton::clicked, this,
            [this] { FItemCampo::atrapa(this, [this] { BSufijos_Click(); }); });
}

void FItem::AcNartext_ListRequest(EntrelListRequest &pLista)
{
    listaItems(AcNartext, false, pLista);
}

void FItem::AcNartprdfin_ListRequest(EntrelListRequest &pLista)
{
    listaItems(AcNartprdfin, true, pLista);
}

// Checking the number is also what loads the item. In mode 1 the loaded type and position then
// pass the same checks as typed ones, type first, and the first refusal ends the method with
// Reject set. The other modes stop once the item is loaded.
void FItem::AcNartext_CheckValue(bool &Reject)
{
    QString errText;
    Reject = !BatchFnc::ValidaNartext(AcNartext->text(), errText);
    if (Reject) {
        Catalogo::MuestraError(2010, QString());
        return;
    }
    // Sub-items that could not be read must not be stored back as a shorter list.
    if (!CargaItem()) {
        Reject = true;
        return;
    }
    // The loaded position and EAN code are no change of the item.
    gIespnceAnt = AcIespnce->text();
    // An item without an EAN code is remembered as an empty text, so a later comparison has a
    // plain text on both sides.
    gCodEANAnt = adcCodEAN->value().isEmpty() ? QString() : adcCodEAN->value().toText();
    if (gModo != 1)
        return;

    HabilitaModif();
    AcCarttyp_CheckValue(Reject);
    if (Reject)
        return;
    AcCarttyp->setIsTextOk(true);
    AcIespnce_CheckValue(Reject);
    if (Reject) {
        // A stored position can fail the check of today. The number is rejected too, as Reject
        // stays True, but the focus moves to the position, where the correction is needed.
        AcIespnce->setIsTextOk(false);
        AcIespnce->SetFocus();
        return;
    }
    AcCartpayori->RefreshDesc();
    AcCartpayprc->RefreshDesc();
    // PosTieneSuf belongs to the position, so it is read only after AcIespnce_CheckValue has
    // accepted that position.
    BSufijos->setEnabled(gAraCall->PosTieneSuf);
    // The EAN codes of an item with sub-items are the sub-items'.
    if (LVSItem->topLevelItemCount() > 0)
        adcCodEAN->setTypeUse(Entrel::UseNotApplicable);
    else
        BMain::MuestraEstadoCampo(adcCodEAN, QString());
}

// validaCampo has to come first, as it settles the number; the type's state and the jump to BOk
// are for mode 2 only.
void FItem::AcNartext_Validate(bool &Cancel)
{
    FItemCampo::validaCampo(AcNartext, Cancel);
    if (gModo == 2) {
        BMain::MuestraEstadoCampo(AcCarttyp, QStringLiteral("V"));
        BOk->setFocus();
    }
}

// Only an accepted number marks the item as modified; a refused one leaves the mark as it was.
void FItem::AcNartprdfin_CheckValue(bool &Reject)
{
    QString errText;
    Reject = !BatchFnc::ValidaNartprdfin(AcNartprdfin->text(), errText);
    if (!Reject)
        BatchFnc::MarcaItemModificado(true);
}

void FItem::AcNartprdfin_Validate(bool &Cancel)
{
    FItemCampo::validaCampo(AcNartprdfin, Cancel);
}

// The lines of the position's description are joined into one text with CR LF between them. The
// dialog is a local object that ends with this method, so it can be on screen only while
// InitDescGral runs.
void FItem::cmdDesc_Click()
{
    frmDescrip descripcion(this);
    descripcion.InitDescGral(gLineasDescPos.join(QStringLiteral("\r\n")), this);
}
