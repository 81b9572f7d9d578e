// Item form: storing the item in all its tables, and deleting it.
#include "FItem.h"

#include "BCompartido.h"
#include "BatchFncDescItem.h"
#include "BatchFncResultados.h"
#include "CAraCall.h"
#include "CCodProd.h"
#include "CDataBase.h"
#include "CMarcarDesp.h"
#include "CMsgDesp.h"
#include "CatalogoMensajes.h"
#include "Dialogs.h"
#include "Entrel.h"
#include "ErrorTexto.h"
#include "EstadoDb.h"
#include "FItemGraba.h"
#include "Globals.h"
#include "ItemDb.h"
#include "StringTable.h"

#include <QTreeWidget>

namespace FItemGraba {

namespace {
ObservadorPaso &observador()
{
    // Created empty on first use, so without a call to setObservadorPaso there is no observer.
    static ObservadorPaso o;
    return o;
}
} // namespace

void setObservadorPaso(ObservadorPaso o)
{
    observador() = std::move(o);
}

bool pasoCumplido(int paso)
{
    // Without an observer each step passes; with one, its answer replaces the step's success.
    return !observador() || observador()(paso);
}

} // namespace FItemGraba

void FItem::muestraErrorGuarda(const std::exception &e)
{
    Dialogs::message(QStringLiteral("Error [%1]: %2")
                         .arg(ErrorTexto::numero(e))
                         .arg(ErrorTexto::descripcion(e)),
                     QString::fromUtf16(ApplicationTitle) + QStringLiteral(" - Error"),
                     Dialogs::Icon::Critical, Dialogs::Buttons::Ok, this);
}

// Asks for the suffix values before GrabaItem opens its transaction, and not at all for a deletion
// (mode 2). ItemGuardado runs only once the store has committed.
bool FItem::GuardaItem()
{
    if (gModo != 2 && !ConsultaSufijosValor())
        return false;
    if (!GrabaItem())
        return false;
    ItemGuardado();
    return true;
}

bool FItem::ConsultaSufijosValor()
{
    // A position without suffixes needs no values, so the store may go on at once.
    if (!gAraCall->PosTieneSuf)
        return true;
    try {
        QString errText;
        return ItemDb::ActualizaSUFVAL(AcIespnce->value().toText(), errText);
    } catch (const std::exception &e) {
        muestraErrorGuarda(e);
        return false;
    }
}

void FItem::ItemGuardado()
{
    // Only a new item changes mode. Callers must have committed first: after a rollback the mode
    // has to stay 0, because no row exists to rewrite.
    if (gModo != 0)
        return;
    gModo = 1;
    setWindowTitle(StringTable::text(777));
}

// Runs the whole store, or the deletion in mode 2, as one transaction: leaving without commit
// undoes it. Inside GuardaAceptado it is nested, so its commit is final only when the outer one
// commits too.
bool FItem::GrabaItem()
{
    CDataBase &db = Inicio::baseDeDatos();
    const QString iddt = Constantes::gIddtActual;
    try {
        Transaction tx(db);
        if (gModo == 2) {
            if (!BorraItem())
                return false;
            tx.commit();
            return true;
        }
        CAraCall &ara = *gAraCall;
        const QString nart = ara.Nart;
        // Each step stops the store when its writer answers False; the rollback then undoes
        // every row of this store, so the stored item stays as it was.
        auto paso = [](int n, bool ok) { return ok && FItemGraba::pasoCumplido(n); };
        // The || chain stops at the first step that fails, so later writers are not called.
        // BorraComplement stays first and the ART row second; the writers after them add the
        // item's detail rows.
        if (!paso(1, BCompartido::BorraComplement(iddt, nart)) || !paso(2, Actualiza_ART()) ||
            !paso(3, Actualiza_SRG()) || !paso(4, Actualiza_CPL()) ||
            !paso(5, BatchFnc::Actualiza_DSC(ara)) || !paso(6, BatchFnc::GuardaCancelaciones()) ||
            !paso(7, BatchFnc::GuardaCertificadosInsumos()) ||
            !paso(8, BatchFnc::GuardaInsumosPlaza()) || !paso(9, BatchFnc::GuardaRotulos()) ||
            !paso(10, BatchFnc::GuardaDescripciones()))
            return false;
        // The position's suffixes were fetched before the transaction began.
        if (!paso(11, !ara.PosTieneSuf || BatchFnc::Actualiza_SVL(iddt, nart)))
            return false;
        // Must come before step 13, because Actualiza_SBT may empty SufijosIng, which is tested
        // next.
        if (!paso(12, LVSItem->topLevelItemCount() == 0 || Actualiza_SBT()))
            return false;
        bool ok = true;
        if (!ara.SufijosIng.isEmpty() && ara.CArtSBItem != Constantes::gSi)
            ok = BatchFnc::Actualiza_SBT_ITEM(iddt, nart, ara.SufijosIng, adcCodEAN->value());
        // In step 17 the comma operator calls Modelos() first and discards its result; only the
        // answer of ActualizarModelos() counts.
        if (!paso(13, ok) || !paso(14, ara.MarcaDesp().ActualizaMarcas(ara.Iddt, nart)) ||
            !paso(15, ara.MarcaDesp().ActualizaReglas(ara.Iddt, nart)) ||
            !paso(16, ara.MsgsDeclarante().ActualizaMsgs(ara.Iddt, nart)) ||
            !paso(17, (ara.Modelos(), ara.ActualizarModelos())))
            return false;

        const QString ean = adcCodEAN->value().toText();
        // An EAN code on the item or on one of its sub-items is enough to mark it as catalogued.
        ara.CArtCatal = !ean.isEmpty() || SbtWhitCodEan();
        QString sinValor;
        // Updates the ART row sent in step 2, so it cannot move ahead of it. It returns nothing
        // and fails only by raising, hence the constant true in step 18.
        FItemGrabaDb::MarcaCatalogo(iddt, nart, ara.CArtCatal,
                                    gCatalogo ? gCatalogo->GetCrc(sinValor) : QString());
        if (!paso(18, true) || !paso(19, BatchFnc::Actualiza_DCP(ara)))
            return false;
        tx.commit();
        return true;
    } catch (const std::exception &e) {
        // The transaction is already undone: a new item leaves no row behind.
        muestraErrorGuarda(e);
        return false;
    }
}

// The outer transaction joins the item's store to its BNF, DVD and LQA rows: if ActualizaLQA
// answers false, the item already written by GrabaItem is undone as well, and a new item stays in
// mode 0.
bool FItem::GuardaAceptado()
{
    CAraCall &ara = *gAraCall;
    Transaction tx(Inicio::baseDeDatos());
    if (!GrabaItem())
        return false;
    gActivo = false;
    auto paso = [](int n, bool ok) { return ok && FItemGraba::pasoCumplido(n); };
    if (!paso(FItemGraba::PasoBNF, ara.ActualizaBNF()) ||
        !paso(FItemGraba::PasoDVD, ara.ActualizaDVD()) ||
        !paso(FItemGraba::PasoLQA, ara.ActualizaLQA()))
        return false;
    tx.commit();
    ItemGuardado();
    return true;
}

bool FItem::BorraItem()
{
    const QString iddt = Constantes::gIddtActual;
    // Only type G is tested: other items of the declaration may hold its NARTEXT as their
    // NARTPRDFIN, and deleting it would leave them naming a missing item.
    if (AcCarttyp->value().toText() == u"G" &&
        FItemGrabaDb::TieneReferenciasPrdFin(iddt, AcNartext->text())) {
        Catalogo::MuestraError(6003);
        return false;
    }
    // The deletion and the budget's state change together or not at all.
    Transaction tx(Inicio::baseDeDatos());
    FItemGrabaDb::sp_delete_ART(iddt, gAraCall->Nart);
    BCompartido::ActualizaEstadoPresupuesto(iddt, false);
    tx.commit();
    return true;
}
