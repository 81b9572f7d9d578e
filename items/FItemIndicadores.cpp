// The item form's field-indicator rules: which fields and tabs the subregime and the item type
// open (table NOX), the amounts, the header lock, third parties and organisms.
#include "FItem.h"

#include "BMainFields.h"
#include "CAraCall.h"
#include "CDataBase.h"
#include "CatalogoSubregimen.h"
#include "CtcFnc.h"
#include "Dialogs.h"
#include "Entrel.h"
#include "FDescItem.h"
#include "Globals.h"
#include "ItemDb.h"
#include "Recordset.h"
#include "StringTable.h"
#include "UtilFnc.h"
#include "ZelError.h"

#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

// Gives callers a reference they can use without testing for null: while the global connection is
// unset it raises error 91 instead of returning.
CDataBase &indicadoresDb()
{
    if (!Inicio::gDataBase)
        throw ZelError(91, QStringLiteral("Variable de tipo objeto no establecida"),
                       QStringLiteral("Zel"));
    return *Inicio::gDataBase;
}

QString letra(const Recordset &rs, const char *columna)
{
    return UtilFnc::LeeCampoTexto(rs.value(QLatin1String(columna)));
}

// The state code a field keeps in its tag; an empty tag counts as any other text.
int codigoEstado(const Entrel *campo)
{
    bool ok = false;
    // An empty or non-numeric tag gives -10000, which is neither 0, the code that makes the FOB
    // mandatory, nor above -100, the limit that opens the EAN fields, so such a field counts as
    // closed in both tests.
    const int codigo = campo->tag().toInt(&ok);
    return ok ? codigo : -10000;
}

// The NOX row of the open declaration's subregime and an item type at the operation date.
bool leeNox(const QString &tipoItem, Recordset &rs)
{
    CDataBase &db = indicadoresDb();
    QString fecha = db.OperDate();
    // rs may be read only after a true result; the callers here keep to that.
    return db.ValidaRefCompuestos(QStringLiteral("NOX"), QStringLiteral("ISTA"),
                                  Constantes::gIstaActual, QStringLiteral("CARTTYP"), tipoItem,
                                  fecha, QStringLiteral("DNOXEFF"), QStringLiteral("DNOXFIN"), rs);
}

void estado(Entrel *campo, const QString &letra)
{
    BMain::MuestraEstadoCampo(campo, letra);
}

} // namespace

bool FItem::AplicaTipoItem()
{
    // Tabs 7, 6 and 5 go off before the rules, so that the rules switching them on stand;
    // without a NOX row they are left as they were.
    const bool antes[] = {TInfo->isTabEnabled(TabInsumos), TInfo->isTabEnabled(TabCtc),
                          TInfo->isTabEnabled(TabInfCatalogada)};
    TInfo->setTabEnabled(TabInsumos, false);
    TInfo->setTabEnabled(TabCtc, false);
    TInfo->setTabEnabled(TabInfCatalogada, false);
    if (SetItemIndicadores())
        return true;
    // The indexes follow the order in which antes was filled. If the certificate tab was open and
    // the new type has no NOX row, antes[1] is true and the tab opens again.
    TInfo->setTabEnabled(TabInsumos, antes[0]);
    TInfo->setTabEnabled(TabCtc, antes[1]);
    TInfo->setTabEnabled(TabInfCatalogada, antes[2]);
    return false;
}

// The order of the steps is part of the rules, because later ones overwrite earlier ones: first
// the letters of the NOX row, then the fields that sub-items and percentages turn into shown
// values, and the certificate state last.
bool FItem::SetItemIndicadores()
{
    Recordset rs;
    if (!SetItemIndicadores(rs))
        return false;
    // Reads the same row that the overload above has just found, so the recordset may be closed
    // only after this call.
    SetItemIndicadoresMon(rs);
    rs.close();

    CDataBase &db = indicadoresDb();
    estado(AcCtc, Catalogo::RequiereCtc(db.OperDate(), Constantes::gIstaActual)
                      ? QStringLiteral("F")
                      : QStringLiteral("P"));

    SetItemIndicadoresCancs(this);
    SetItemIndicadoresTercOrganismo(this);
    SetItemIndicadoresVen(this);

    if (LVSItem->topLevelItemCount() > 0 || gModo == 2)
        cmdCopySuf->setEnabled(gAraCall->PosTieneSuf);
    else
        cmdCopySuf->setEnabled(false);

    // Opened whatever the NOX row and gModo say; the lock that mode 2 puts on the amounts does not
    // reach these fields and buttons.
    for (Entrel *campo : {acFob, adcQsbtUntEst, AcSCant, AcSCantEsp, AcMcpl, AcCzcp})
        estado(campo, QStringLiteral("F"));
    for (QPushButton *boton : {BInsertar, BBaja, BInsSbt, BBajSbt})
        boton->setEnabled(true);

    // With sub-items the item's quantities and FOB are their totals.
    if (LVSItem->topLevelItemCount() > 0) {
        // Has to come after SetItemIndicadoresMon, which gives several of these fields the state
        // of their NOX letter; run earlier, this setting could be overwritten.
        AcQartuntest->setTypeUse(Entrel::UseShown);
        AcQartunde->setTypeUse(Entrel::UseShown);
        AcQartuntdcl->setTypeUse(Entrel::UseShown);
        // The net weight joins the totals only when the declared unit is code 01; with any other
        // code the field keeps the state QARTKGRNET gave it.
        if (AcCartuntdcl->value().toText() == u"01")
            AcQartkgrnet->setTypeUse(Entrel::UseShown);
        AcMartfob->setTypeUse(Entrel::UseShown);
    }
    // Tested with or without sub-items. A percentage of 5 makes the adjustment a shown value; with
    // 0 it stays as SetItemIndicadoresMon left it.
    if (!gAraCall->PorcAJUINC.toDecimal().isZero())
        AcMartajuinc->setTypeUse(Entrel::UseShown);
    if (!gAraCall->PorcAJUDED.toDecimal().isZero())
        AcMartjuded->setTypeUse(Entrel::UseShown);

    QString sinMensaje;
    // Only the yes or no of the check counts: a refusal closes the tab and its text is dropped.
    TInfo->setTabEnabled(TabCtc, CtcFnc::VerifIngCtc(gAraCall->Iddt, sinMensaje));

    // A subregime that asks for certificates leaves tab 7 as it was; only one that does not
    // closes it.
    if (Catalogo::RequiereCtc(db.OperDate(), Constantes::gIstaActual)) {
        estado(AcCtc, QStringLiteral("F"));
    } else {
        // Taken by reference, so the clearing acts on the object CTC() hands out and not on a
        // local copy.
        CCtc &ctc = gAraCall->CTC();
        ctc.ICTC.clear();
        ctc.PosNCM.clear();
        ctc.UniMed.clear();
        estado(AcCtc, QStringLiteral("P"));
        TInfo->setTabEnabled(TabInsumos, false);
    }
    return true;
}

// On success rs is left open on the row, for SetItemIndicadoresMon to read. False means there is
// no NOX row for this item type: the user has been told, and the header, the amounts and two
// cancellation fields are locked.
bool FItem::SetItemIndicadores(Recordset &rs)
{
    // Without a NOX row this does not last: BloqueaCabecera puts V on the field, in mode 2 as
    // well.
    estado(AcNartext, gModo == 2 ? QStringLiteral("O") : QStringLiteral("V"));

    if (!leeNox(AcCarttyp->text(), rs)) {
        Dialogs::message(StringTable::text(437), StringTable::text(100), Dialogs::Icon::Critical,
                         Dialogs::Buttons::Ok, this);
        BloqueaCabecera();
        BloqueaMontos();
        estado(acIddtApu, QStringLiteral("V"));
        estado(acNartApu, QStringLiteral("V"));
        return false;
    }

    CDataBase &db = indicadoresDb();
    estado(AcIespnce, letra(rs, "IESPNCE"));
    const QString naladisa = letra(rs, "IESPNALGAT");
    estado(AcIespnalgat, naladisa);
    // A letter 1 stands only if the country check returns 0 and the operation is the one in entry
    // 1 of IMPEXP. If either fails the field gets F; other letters are used as they come.
    if (naladisa == u"1") {
        const QString exportacion = db.PtrCNat(QStringLiteral("IMPEXP"), 1);
        if (ItemDb::ValidaPaisNalad(gAraCall->CDdtPaiDst, AcIespnalgat->text()) != 0 ||
            Constantes::gImpExp != exportacion)
            estado(AcIespnalgat, QStringLiteral("F"));
    }

    const QString origen = letra(rs, "CARTPAYORI");
    estado(AcCartuso, letra(rs, "CARTUSO"));
    estado(AcCartpayori, origen);
    estado(AcCartpayprc, letra(rs, "CARTPAYPRC"));
    estado(acCartPagReg, letra(rs, "CARTPAGREGS"));
    estado(acCartCalDst, letra(rs, "CARTCALDST"));
    estado(adcCodEAN, letra(rs, "CARTCODEAN"));

    // Reads the tag, so the state of adcCodEAN must be set before this. A tag of 0 is above -100
    // and opens both the second EAN field and the catalogued-information tab; an empty tag closes
    // them.
    const bool conEan = codigoEstado(adcCodEAN) > -100;
    estado(adcCodEANSBT, conEan ? QStringLiteral("F") : QStringLiteral("P"));
    // Emptied in both cases, so rows listed for the former item type do not stay; rows for the new
    // one have to be loaded after this.
    lvwInfCat->clear();
    TInfo->setTabEnabled(TabInfCatalogada, conEan);

    gAyuCARTPayOri = (origen == u"1" || origen == u"3") ? 1 : 0;

    // One code means off for the three columns ICPL, IAPU and ISBT. Switching off is more than
    // greying a tab, since the DesHab_ methods also discard the rows behind it.
    const QString apagado = db.PtrCNat(QStringLiteral("FP"), 2);
    if (letra(rs, "ICPL") == apagado)
        DesHab_InfCpl();
    else
        Hab_InfCpl();
    if (letra(rs, "IAPU") != apagado) {
        Hab_Canc();
    } else {
        QString idal;
        // With IAPU off the tab can still open, if this lookup finds something; the value it
        // writes to idal is not used.
        if (ItemDb::ObtieneIdalCancelable(idal))
            Hab_Canc();
        else
            DesHab_Canc();
    }
    // Must be settled before SetItemIndicadores counts the rows of LVSItem, because the number it
    // finds decides whether the amounts become totals.
    if (letra(rs, "ISBT") == apagado)
        DesHab_SBT();
    else
        Hab_SBT();

    estado(AcLista, letra(rs, "CLISTA"));
    return true;
}

// Expects rs on the item's NOX row, except in mode 2, where the amounts are locked and the row is
// not read.
void FItem::SetItemIndicadoresMon(Recordset &rs)
{
    if (gModo == 2) {
        BloqueaMontos();
        return;
    }
    estado(AcMartfob, letra(rs, "MARTFOB"));
    // Depends on the line above, which sets the code being read: 0 turns the FOB into a mandatory
    // amount.
    if (codigoEstado(AcMartfob) == 0)
        AcMartfob->setTypeUse(Entrel::UseMandatoryAmount);
    estado(AcMartass, letra(rs, "MARTASS"));
    estado(AcMartfle, letra(rs, "MARTFLE"));
    estado(AcMartcoefic, letra(rs, "MARTCOEFIC"));
    // An adjustment on the declaration wins over the item's letter: with MDdtAjuInc at 150 the
    // field gets V and MARTAJUINC is ignored, with 0 the letter applies. The deduction below works
    // the same way.
    estado(AcMartajuinc, !gAraCall->MDdtAjuInc.toDecimal().isZero() ? QStringLiteral("V")
                                                                     : letra(rs, "MARTAJUINC"));
    estado(AcMartjuded, !gAraCall->MDdtAjuDed.toDecimal().isZero() ? QStringLiteral("V")
                                                                    : letra(rs, "MARTAJUDED"));
    const QString precioOficial = letra(rs, "MARTPREOFI");
    // Both fields take the letter of MARTPREOFI, so they change state together.
    estado(AcCartuntofi, precioOficial);
    estado(AcMartpreofi, precioOficial);
    estado(AcMartunitar, letra(rs, "MARTUNITAR"));
    estado(AcCartuntdcl, letra(rs, "CARTUNTDCL"));
    estado(AcQartuntdcl, letra(rs, "QARTUNTDCL"));
    estado(AcQartuntest, QStringLiteral("O"));
    estado(AcQartkgrnet, letra(rs, "QARTKGRNET"));
    estado(AcMartinstmp, letra(rs, "MARTINSTMP"));
    estado(AcMartinscon, letra(rs, "MARTINSCON"));
}

// Also locks AcCarttyp and AcNartprdfin, which no rule in this file sets to another state
// afterwards.
void FItem::BloqueaCabecera()
{
    for (Entrel *campo : {AcNartext, AcCarttyp, AcIespnce, AcIespnalgat, AcLista, AcCartuso,
                          AcCartpayori, AcCartpayprc, AcNartprdfin, adcCodEAN})
        estado(campo, QStringLiteral("V"));
}

// Serves both mode 2 and a missing NOX row. AcQartunde is locked here too, although
// SetItemIndicadoresMon gives it no letter.
void FItem::BloqueaMontos()
{
    for (Entrel *campo : {AcMartfob, AcMartass, AcMartfle, AcMartcoefic, AcMartajuinc,
                          AcMartjuded, AcCartuntofi, AcMartpreofi, AcMartunitar, AcCartuntdcl,
                          AcQartuntdcl, AcQartuntest, AcQartkgrnet, AcMartinstmp, AcMartinscon,
                          AcQartunde})
        estado(campo, QStringLiteral("V"));
}

void FItem::SetItemIndicadoresTercOrganismo(QWidget *frm)
{
    Q_UNUSED(frm);
    BDescMerca->setEnabled(false);
    BDescSub->setEnabled(false);
    const QString fecha = indicadoresDb().OperDate();
    // Both start as false, so a subregime that is not an entry one ends in the last branch, with
    // the texts cleared and the buttons off.
    bool descripcion = false;
    bool rotulo = false;
    if (TipoDest::EsSubregimenEntrada(Constantes::gIstaActual, fecha))
        TipoDest::ObtieneBloqueoNox(Constantes::gIstaActual, AcCarttyp->value().toText(), fecha,
                                    descripcion, rotulo);
    // What the item's subregime and type no longer carry is not kept for the store.
    FDescItem &desc = FDescItem::Default();
    if (descripcion || rotulo) {
        // With only the description allowed, the label codes and values are emptied; with only the
        // label, the description is; with both, nothing is cleared.
        if (!rotulo) {
            desc.gCodRotulo.clear();
            desc.gValRotulo.clear();
        } else if (!descripcion) {
            desc.gDescArt.clear();
        }
        BDescMerca->setEnabled(true);
        BDescSub->setEnabled(true);
        return;
    }
    desc.gCodRotulo.clear();
    desc.gValRotulo.clear();
    desc.gDescArt.clear();
}

// Decides only the fields and buttons. Whether the tab itself is open was settled before, from
// IAPU.
void FItem::SetItemIndicadoresCancs(QWidget *frm)
{
    Q_UNUSED(frm);
    if (gModo == 2) {
        for (Entrel *campo : {acIddtApu, acNartApu, acNSbtAPu, acQartuntApu, adcExpte, adcNroOr})
            estado(campo, QStringLiteral("V"));
        cmdInsCanc->setEnabled(false);
        cmdDelCanc->setEnabled(false);
        return;
    }
    for (Entrel *campo : {acIddtApu, acNartApu, acNSbtAPu})
        estado(campo, QStringLiteral("F"));
    // Only the two fields below depend on this: V when the declaration's CStaDbk equals entry 3 of
    // ESN, P otherwise.
    const QString drawback =
        gAraCall->CStaDbk == indicadoresDb().PtrCNat(QStringLiteral("ESN"), 3)
            ? QStringLiteral("V")
            : QStringLiteral("P");
    estado(adcExpte, drawback);
    estado(adcNroOr, drawback);
    estado(acQartuntApu, QStringLiteral("F"));
    cmdInsCanc->setEnabled(true);
    cmdDelCanc->setEnabled(true);
}

void FItem::SetItemIndicadoresVen(QWidget *frm)
{
    Q_UNUSED(frm);
    if (gModo == 2) {
        estado(AcCVen, QStringLiteral("V"));
        BInsVen->setEnabled(false);
        BBajaVen->setEnabled(false);
        return;
    }
    BInsVen->setEnabled(true);
    BBajaVen->setEnabled(true);
    // Reads NOX again into its own recordset, as SetItemIndicadores has closed the first one by
    // now. A missing row gives F here instead of a lock.
    Recordset rs;
    estado(AcCVen, leeNox(AcCarttyp->value().toText(), rs) ? letra(rs, "ISRG")
                                                            : QStringLiteral("F"));
}

void FItem::Hab_InfCpl()
{
    TInfo->setTabEnabled(TabInfAdicional, true);
}

// Empties the list as well, so ValidaInfCpl and BuscaOPT, which read its rows, find nothing for an
// item type without this information.
void FItem::DesHab_InfCpl()
{
    LVInfAd->clear();
    TInfo->setTabEnabled(TabInfAdicional, false);
}

void FItem::Hab_Canc()
{
    TInfo->setTabEnabled(TabCancelaciones, true);
}

void FItem::DesHab_Canc()
{
    lstCancel->clear();
    TInfo->setTabEnabled(TabCancelaciones, false);
}

void FItem::Hab_SBT()
{
    TInfo->setTabEnabled(TabSubitem, true);
}

void FItem::DesHab_SBT()
{
    quitaSubitems();
    TInfo->setTabEnabled(TabSubitem, false);
}
