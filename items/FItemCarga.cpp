// Item form: loading a stored item, chosen by its number, into the form and its tariff object.
#include "FItem.h"

#include "BCompartido.h"
#include "BMainFields.h"
#include "CambiosTecleados.h"
#include "BatchFncDesc.h"
#include "BatchFncItem.h"
#include "CAraCall.h"
#include "CDataBase.h"
#include "CMarcarDesp.h"
#include "CatalogoSubregimen.h"
#include "Entrel.h"
#include "FDescItem.h"
#include "FItemCargaDb.h"
#include "Globals.h"
#include "Recordset.h"
#include "UtilFnc.h"
#include "ZelError.h"

#include <QLabel>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

QString textoDe(const Recordset &rs, const char *columna)
{
    return UtilFnc::LeeCampoTexto(rs.value(QLatin1String(columna)));
}

Value numeroDe(const Recordset &rs, const char *columna)
{
    return Value(UtilFnc::LeeCampoDecimal(rs.value(QLatin1String(columna))));
}

} // namespace

// Empties the form, then fills it in an order that matters: CargaCtrlCuerpo must come first,
// because it sets gAraCall->Nart, which later steps use as their key. False comes only from the
// sub-items; by then the form is partly filled, so the caller has to reject the number, as
// AcNartext_CheckValue does.
bool FItem::CargaItem()
{
    // A second item chosen on the same form must not keep the lists of the first: its own
    // loaders leave a list as it was when the item has no rows for it.
    for (QTreeWidget *lista : {lstCancel, LVVen, LVInfAd, LVSItem, lVCtc, lVInsPlz})
        lista->clear();
    // These totals and suffixes live outside the lists, so clearing the lists does not reset them,
    // and an item without sub-items could otherwise show the sums of the one before.
    gCantEstSbt = Decimal();
    LaCantTotDesc->clear();
    lblTOTFOB->clear();
    LaCantEspTotDesc->clear();
    gListaSufijos.clear();
    gAraCall->SufijosIng.clear();

    CargaCtrlCuerpo();
    CargaCancel();
    CargaVentajas();
    CargaInfoAd();
    // A partial sub-item list would be stored back over the rows it lacks.
    if (!CargoSubItm())
        return false;
    CargaCtc();
    CargaAfi();
    CargoRtlyDSN();

    // Looks at the list after CargoSubItm, so it knows whether this item has sub-items. If it has,
    // unit, quantities and FOB switch to UseShown; in mode 2 their use is left alone.
    if (LVSItem->topLevelItemCount() > 0 && gModo != 2) {
        for (Entrel *campo : {AcCartuntdcl, AcQartuntdcl, AcQartuntest, AcMartfob})
            campo->setTypeUse(Entrel::UseShown);
    }
    // Both loads use the Nart just read from the row; called before CargaCtrlCuerpo they would
    // fetch the marks and rules of the previous item.
    gAraCall->MarcaDesp().LoadMarcas(gAraCall->Iddt, gAraCall->Nart);
    gAraCall->MarcaDesp().LoadReglas(gAraCall->Iddt, gAraCall->Nart);
    TInfo->setCurrentIndex(TabMontos);
    // The number typed to load the item is no change of it.
    m_tecleados->olvida();
    return true;
}

// Finds the row by the external number typed in AcNartext and takes the internal NART from it, the
// key for the reads that follow. The other columns go to the fields or, where the form has none,
// to gAraCall.
void FItem::CargaCtrlCuerpo()
{
    CDataBase &db = Inicio::baseDeDatos();
    Recordset rs;
    FItemCargaDb::LeeItem(Constantes::gIddtActual, AcNartext->text(), rs);
    CAraCall &ara = *gAraCall;

    ara.Nart = rs.value(QStringLiteral("NART")).toText();
    ara.CArtEta = textoDe(rs, "CARTETA");
    ara.CArtStuDev = textoDe(rs, "CARTSTUDEV");
    gNoUpdate = ara.CArtStuDev == Constantes::gValido;
    ara.IddtApu = textoDe(rs, "IDDTAPU");
    LaCartetaDesc->setText(db.NatLNat(QStringLiteral("STADDT"), ara.CArtEta));
    AcCarttyp->setValue(rs.value(QStringLiteral("CARTTYP")));

    const bool invalido = ara.CArtEta == Constantes::gInvalido;
    // An item stored as invalid starts out modified and with its type not accepted; in any other
    // state it starts unmodified with the type accepted.
    BatchFnc::MarcaItemModificado(invalido);
    AcCarttyp->setIsTextOk(!invalido);

    // "0000" (and Null) is no associated item.
    const Value asociado = rs.value(QStringLiteral("NARTPRDFIN"));
    const QString textoAsociado = UtilFnc::LeeCampoTexto(asociado);
    // The original Value is passed on, not its text: "0012" goes in as read, "0000" becomes an
    // empty Value.
    AcNartprdfin->setValue(textoAsociado.isEmpty() || textoAsociado == u"0000" ? Value()
                                                                               : asociado);
    AcNartprdfin->setIsTextOk(true);
    AcIespnce->setValue(textoDe(rs, "IESPNCE"));
    AcIespnce->setIsTextOk(true);
    AcIespnalgat->setValue(textoDe(rs, "IESPNALGAT"));
    AcLista->setValue(textoDe(rs, "LISTA"));
    acCartCalDst->setValue(textoDe(rs, "CARTCALDST"));
    acCartPagReg->setValue(textoDe(rs, "CARTPAGREG"));
    ara.CArtPro = textoDe(rs, "CARTPRO");
    ara.CArtSBItem = textoDe(rs, "CARTSBITEM");
    AcCartuso->setValue(textoDe(rs, "CARTUSO"));
    AcQartkgrnet->setValue(numeroDe(rs, "QARTKGRNET"));
    AcCartpayori->setValue(textoDe(rs, "CARTPAYORI"));
    AcCartpayprc->setValue(textoDe(rs, "CARTPAYPRC"));
    AcCartuntdcl->setValue(textoDe(rs, "CARTUNTDCL"));
    AcQartuntdcl->setValue(numeroDe(rs, "QARTUNTDCL"));
    AcQartuntest->setValue(numeroDe(rs, "QARTUNTEST"));
    adcCodEAN->setValue(textoDe(rs, "CARTCODEAN"));
    adcCodEAN->setIsTextOk(ara.CArtEta != Constantes::gInvalido);

    // Reads from the same row, so it has to run before rs is closed below.
    CargaMontos(rs);

    ara.Dartimponi = textoDe(rs, "DARTIMPONI");
    ara.CArtNorma = textoDe(rs, "CARTNORMA");
    LaCartuntestDesc->setText(textoDe(rs, "CARTUNTEST"));
    ara.MArtBasImp = numeroDe(rs, "MARTBASIMP");
    ara.MArtBasDiv = numeroDe(rs, "MARTBASDIV");
    LaCartundeDesc->setText(textoDe(rs, "CARTUNDE"));
    AcQartunde->setValue(numeroDe(rs, "QARTDE"));
    AcQartunde->setIsTextOk(true);
    ara.Martvalde = numeroDe(rs, "MARTVALDE");
    ara.CArtCirvis = textoDe(rs, "CARTCIRVIS");
    ara.CArtRegla = textoDe(rs, "CARTREGLA");
    ara.LArtTXT = Value(textoDe(rs, "LARTTXT"));
    ara.LMan.clear();
    rs.close();

    std::shared_ptr<CCtc> certificado;
    // The lookup needs Iddt and Nart, so it follows their assignment. It also hands back the
    // certificate object, but only the identifier is kept; the local reference is dropped on
    // return.
    AcCtc->setValue(BCompartido::GetICtc(ara.Iddt, ara.Nart, certificado));
}

// The order of the columns counts: the amounts above the FOB check are in place when it runs, and
// those below are set afterwards, so their stored values stand even if the check wrote to the same
// fields.
void FItem::CargaMontos(Recordset &rs)
{
    AcMartass->setValue(numeroDe(rs, "MARTASS"));
    AcMartfle->setValue(numeroDe(rs, "MARTFLE"));
    AcMartjuded->setValue(numeroDe(rs, "MARTAJUDED"));
    AcMartajuinc->setValue(numeroDe(rs, "MARTAJUINC"));
    AcMartunitar->setValue(numeroDe(rs, "MARTUNITAR"));
    AcMartpreofi->setValue(numeroDe(rs, "MARTPREOFI"));
    AcMartfob->setValue(numeroDe(rs, "MARTFOB"));
    // The shares are worked out again from the stored FOB once it passes its check.
    {
        // Tells the amount handlers that a load is running. The earlier value comes back at the
        // closing brace, also when the check throws, so the flag cannot stay on and affect later
        // typing.
        QScopedValueRollback<bool> cargando(m_cargandoMontos, true);
        bool cancelar = false;
        AcMartfob_Validate(cancelar);
    }
    AcCartuntofi->setValue(textoDe(rs, "CARTUNTOFI"));
    AcMartcoefic->setValue(numeroDe(rs, "MARTCOEFIC"));
    AcMartinstmp->setValue(numeroDe(rs, "MARTINSTMP"));
    AcMartinscon->setValue(numeroDe(rs, "MARTINSCON"));
}

// Puts the item's description and label into the shared FDescItem instance. ObtieneBloqueoNox sets
// the two flags from the subregime and item type, and RecuperoDescYRotulo takes them to fetch the
// texts. It depends on AcCarttyp and Nart, so the item's row must be loaded first.
void FItem::CargoRtlyDSN()
{
    trapped(QStringLiteral("FItem.CargoRtlyDSN"), [&] {
        FDescItem &desc = FDescItem::Default();
        desc.gVal = false;
        bool conDescripcion = false;
        bool conRotulo = false;
        TipoDest::ObtieneBloqueoNox(Constantes::gIstaActual, AcCarttyp->text(),
                                    Inicio::baseDeDatos().OperDate(), conDescripcion, conRotulo);
        desc.gDescArt = BatchFnc::RecuperoDescYRotulo(conDescripcion, conRotulo,
                                                      Constantes::gIddtActual, gAraCall->Nart,
                                                      QStringLiteral("0000"), desc.gCodRotulo,
                                                      desc.gValRotulo);
    });
}
