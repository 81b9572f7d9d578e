// The item form's coded header fields (origin, provenance, item type, state of the goods,
// royalty payment, distribution standard) and the two units of tab "Montos": their help
// lists, their checks and what an accepted code marks for a new check.
#include "FItem.h"

#include "BMainFields.h"
#include "BPrgnListas.h"
#include "BatchFncItem.h"
#include "BatchFncValida.h"
#include "CAraCall.h"
#include "CDataBase.h"
#include "CatAyuda.h"
#include "CtcFnc.h"
#include "Dialogs.h"
#include "Entrel.h"
#include "FItemCampo.h"
#include "FItemCamposDb.h"
#include "Globals.h"
#include "ItemDb.h"
#include "Recordset.h"
#include "StringTable.h"
#include "UtilFnc.h"

#include <QLabel>
#include <QTabWidget>
#include <QTreeWidget>

using FItemCampo::codigo;

namespace {

// The two column records of a help list: code in column 1, description in column 0.
void columnasCodigoDescripcion(EntrelListRequest &pLista, int textoCodigo, int anchoCodigo,
                               int textoDescripcion, int anchoDescripcion)
{
    // These indexes are positions in a result row, so a query used with this helper must select
    // the description first and the code second, as SqlListaEstados does. The column records below
    // follow the same order; changing one without the other would put the headings over the wrong
    // data.
    pLista.codeColumn = 1;
    pLista.descColumn = 0;
    const QString codigo = StringTable::text(textoCodigo);
    const QString descripcion = StringTable::text(textoDescripcion);
    pLista.columns = {EntrelColumn{descripcion, anchoDescripcion, 0, descripcion},
                      EntrelColumn{codigo, anchoCodigo, 0, codigo}};
}

// A list of the PTR codes of one code type.
void listaPTR(Entrel *campo, const QString &ctpt, EntrelListRequest &pLista)
{
    BPrgn::CargaListaPTR(*campo, ctpt, pLista, 800, 2000);
}

// A list of the codes of a reference table valid at the operation date, by code.
void listaCatalogo(Entrel *campo, const QString &tabla, const QString &codigoCol,
                   const QString &descCol, const QString &desde, const QString &hasta,
                   qint32 anchoDescripcion, EntrelListRequest &pLista)
{
    pLista.columns = {EntrelColumn{}, EntrelColumn{}};
    QString fecha;
    CatAyuda::ArmaListaCatalogo(*campo, tabla, codigoCol, descCol, fecha, desde, hasta, pLista, 800,
                                anchoDescripcion, 1, 0);
}

} // namespace

// Ties the signals of the coded fields to their handlers through tables of field and member
// pointer. AcCtc stands in the table of checks alone, as it gets no help list here. The handlers
// run inside FItemCampo::atrapa, so a failure in one ends in a message box and does not escape
// into Qt's event handling.
void FItem::conectaCampos()
{
    using Lista = void (FItem::*)(EntrelListRequest &);
    const QList<QPair<Entrel *, Lista>> listas = {
        {AcCartpayori, &FItem::AcCartpayori_ListRequest},
        {AcCartpayprc, &FItem::AcCartpayprc_ListRequest},
        {AcCarttyp, &FItem::AcCarttyp_ListRequest},
        {AcCartuso, &FItem::AcCartuso_ListRequest},
        {acCartPagReg, &FItem::acCartPagReg_ListRequest},
        {acCartCalDst, &FItem::acCartCalDst_ListRequest},
        {AcCartuntdcl, &FItem::AcCartuntdcl_ListRequest},
        {AcCartuntofi, &FItem::AcCartuntofi_ListRequest},
    };
    // The init capture copies the member pointer into the slot, which runs long after this loop
    // has ended. The inner lambda can capture by reference because atrapa calls it before the slot
    // returns, while the request still exists.
    for (const auto &[campo, lista] : listas)
        connect(campo, &Entrel::ListRequest, this,
                [this, lista = lista](EntrelListRequest &pedido) {
                    FItemCampo::atrapa(this, [&] { (this->*lista)(pedido); });
                });

    using Check = void (FItem::*)(bool &);
    const QList<QPair<Entrel *, Check>> checks = {
        {AcCartpayori, &FItem::AcCartpayori_CheckValue},
        {AcCartpayprc, &FItem::AcCartpayprc_CheckValue},
        {AcCarttyp, &FItem::AcCarttyp_CheckValue},
        {AcCartuso, &FItem::AcCartuso_CheckValue},
        {acCartPagReg, &FItem::acCartPagReg_CheckValue},
        {acCartCalDst, &FItem::acCartCalDst_CheckValue},
        {AcCartuntdcl, &FItem::AcCartuntdcl_CheckValue},
        {AcCartuntofi, &FItem::AcCartuntofi_CheckValue},
        {AcCtc, &FItem::AcCtc_CheckValue},
    };
    // The verdict goes back to the sender through reject. If a check throws, atrapa stops the
    // exception and reject keeps whatever the check had written up to then, so the point at which
    // a check sets it matters.
    for (const auto &[campo, check] : checks)
        connect(campo, &Entrel::CheckValue, this, [this, check = check](bool &reject) {
            FItemCampo::atrapa(this, [&] { (this->*check)(reject); });
        });
    // The check judges the unit's code; this second handler settles the net kilos that depend on
    // the unit, and does so only once the code has been accepted.
    connect(AcCartuntdcl, &Entrel::Validate, this, [this](bool &cancel) {
        FItemCampo::atrapa(this, [&] { AcCartuntdcl_Validate(cancel); });
    });

    FItemCampo::alEntrar(AcCarttyp,
                         [this] { FItemCampo::atrapa(this, [this] { AcCarttyp_GotFocus(); }); });
    FItemCampo::alSalir(AcCarttyp,
                        [this] { FItemCampo::atrapa(this, [this] { AcCarttyp_LostFocus(); }); });
    // Focus can reach a unit while another tab is in front, so entering either field selects
    // TabMontos.
    for (Entrel *campo : {AcCartuntdcl, AcCartuntofi})
        FItemCampo::alEntrar(campo, [this] { TInfo->setCurrentIndex(TabMontos); });
}

// --- lists ---------------------------------------------------------------------------------

void FItem::AcCartpayori_ListRequest(EntrelListRequest &pLista)
{
    columnasCodigoDescripcion(pLista, 158, 800, 159, 3000);
    // The rows come from up to two queries and go into the field through AddItem, so the request
    // itself carries no SQL.
    pLista.sql.clear();
    const QVector<QStringList> paises = FItemCamposDb::Paises();
    if (paises.isEmpty())
        return;
    for (const QStringList &pais : paises)
        AcCartpayori->AddItem(pais.at(0), pais.at(1));
    // Provinces join the list only when gAyuCARTPayOri is 1, and they come after the countries.
    // Each block is sorted by name on its own, so the list as a whole is not in alphabetical
    // order.
    if (gAyuCARTPayOri == 1) {
        const QVector<QStringList> provincias = FItemCamposDb::Provincias();
        if (provincias.isEmpty())
            return;
        for (const QStringList &provincia : provincias)
            AcCartpayori->AddItem(provincia.at(0), provincia.at(1));
    }
    AcCartpayori->setDescControl(lblPayori);
}

void FItem::AcCartpayprc_ListRequest(EntrelListRequest &pLista)
{
    // Reads the same table, columns and validity dates as FItemCamposDb::Paises, but leaves the
    // query to the catalogue helper. No provinces are added to this list, whatever gAyuCARTPayOri
    // says.
    listaCatalogo(AcCartpayprc, QStringLiteral("PAY"), QStringLiteral("CPAY"),
                  QStringLiteral("LPAYABR"), QStringLiteral("DPAYEFF"), QStringLiteral("DPAYFIN"),
                  3000, pLista);
}

void FItem::AcCarttyp_ListRequest(EntrelListRequest &pLista)
{
    listaPTR(AcCarttyp, QStringLiteral("TYPART"), pLista);
}

void FItem::AcCartuso_ListRequest(EntrelListRequest &pLista)
{
    // The SQL has no placeholders, so parameters still in the request are dropped: a bound value
    // must have a "?" to go to.
    pLista.sql = FItemCamposDb::SqlListaEstados();
    pLista.params.clear();
    columnasCodigoDescripcion(pLista, 202, 800, 576, 4000);
    // The request holds the query as text, so the field is also given the connection to run it on.
    AcCartuso->setListConnection(Inicio::baseDeDatos().Connection());
}

void FItem::acCartPagReg_ListRequest(EntrelListRequest &pLista)
{
    listaPTR(acCartPagReg, QStringLiteral("TABON"), pLista);
}

void FItem::acCartCalDst_ListRequest(EntrelListRequest &pLista)
{
    // Offers the same TABON codes as acCartPagReg, although each of the two fields is then judged
    // by its own validator.
    listaPTR(acCartCalDst, QStringLiteral("TABON"), pLista);
}

void FItem::AcCartuntdcl_ListRequest(EntrelListRequest &pLista)
{
    listaCatalogo(AcCartuntdcl, QStringLiteral("UMM"), QStringLiteral("CUMMUNTMSR"),
                  QStringLiteral("LUMMUNTMSR"), QStringLiteral("DUMMEFF"),
                  QStringLiteral("DUMMFIN"), 2000, pLista);
}

void FItem::AcCartuntofi_ListRequest(EntrelListRequest &pLista)
{
    listaCatalogo(AcCartuntofi, QStringLiteral("DEV"), QStringLiteral("CDEV"),
                  QStringLiteral("LDEV"), QStringLiteral("DDEVEFF"), QStringLiteral("DDEVFIN"),
                  2000, pLista);
}

// --- checks --------------------------------------------------------------------------------

void FItem::AcCartpayori_CheckValue(bool &Reject)
{
    // An optional field left blank skips the validator but still runs the calls at the end,
    // because taking a code away is a change too. With state 1 and a text of two spaces,
    // vacioOpcional is true, the && stops there, and the item is marked with Reject false. A
    // refused code returns first, so neither the modified mark nor the cancellations are touched.
    QString errText;
    if (!FItemCampo::vacioOpcional(AcCartpayori) &&
        !BatchFnc::ValidaCartpayori(FItemCampo::estado(AcCartpayori), codigo(AcCartpayori),
                                    AcIespnalgat->text(), errText)) {
        Reject = true;
        return;
    }
    InvalidaCancelaciones();
    BatchFnc::MarcaItemModificado(true);
    InvalidaLlamadoEDT();
    Reject = false;
}

// Follows the same steps as the origin's check, except that acceptance does not write Reject. It
// then keeps the value the caller passed in, so a direct caller has to start it at false.
void FItem::AcCartpayprc_CheckValue(bool &Reject)
{
    QString errText;
    if (!FItemCampo::vacioOpcional(AcCartpayprc) &&
        !BatchFnc::ValidaCartpayprc(FItemCampo::estado(AcCartpayprc), AcCartpayprc->text(),
                                    errText)) {
        Reject = true;
        return;
    }
    InvalidaCancelaciones();
    BatchFnc::MarcaItemModificado(true);
    InvalidaLlamadoEDT();
}

void FItem::AcCartuso_CheckValue(bool &Reject)
{
    QString errText;
    if (!FItemCampo::vacioOpcional(AcCartuso) &&
        !BatchFnc::ValidaCartuso(FItemCampo::estado(AcCartuso), AcCartuso->text(), errText)) {
        Reject = true;
        return;
    }
    BatchFnc::MarcaItemModificado(true);
    InvalidaLlamadoEDT();
    InvalidaCancelaciones();
    Reject = false;
}

void FItem::acCartPagReg_CheckValue(bool &Reject)
{
    // Refused until proven otherwise: if the validator throws, atrapa catches the exception and
    // the field stays rejected.
    Reject = true;
    QString errText;
    if (!FItemCampo::vacioOpcional(acCartPagReg) &&
        !BatchFnc::ValidaCartPagReg(codigo(acCartPagReg), errText))
        return;
    // The verdict is given before the item is marked, so an exception from the calls below would
    // not turn an accepted code into a refused one.
    Reject = false;
    BatchFnc::MarcaItemModificado(true);
    InvalidaLlamadoEDT();
}

void FItem::acCartCalDst_CheckValue(bool &Reject)
{
    // Starts as refused, like acCartPagReg, but clears Reject only at the very end. Here an
    // exception while marking the item also leaves the code rejected.
    Reject = true;
    QString errText;
    if (!FItemCampo::vacioOpcional(acCartCalDst) &&
        !BatchFnc::ValidaCartCalDst(codigo(acCartCalDst), errText))
        return;
    BatchFnc::MarcaItemModificado(true);
    InvalidaLlamadoEDT();
    Reject = false;
}

void FItem::AcCartuntdcl_CheckValue(bool &Reject)
{
    // An accepted unit invalidates the cancellations, but InvalidaLlamadoEDT is not called as it
    // is for origin or provenance. Reject is written only on refusal.
    QString errText;
    if (!FItemCampo::vacioOpcional(AcCartuntdcl) &&
        !BatchFnc::ValidaUnidadMedida(AcCartuntdcl->text(), errText)) {
        Reject = true;
        return;
    }
    InvalidaCancelaciones();
    BatchFnc::MarcaItemModificado(true);
}

// The other unit has the lightest follow-up of these code checks: acceptance marks the item as
// modified and touches neither the cancellations nor the EDT call.
void FItem::AcCartuntofi_CheckValue(bool &Reject)
{
    QString errText;
    if (!FItemCampo::vacioOpcional(AcCartuntofi) &&
        !BatchFnc::ValidaCartuntofi(codigo(AcCartuntofi), errText)) {
        Reject = true;
        return;
    }
    BatchFnc::MarcaItemModificado(true);
}

void FItem::AcCtc_CheckValue(bool &Reject)
{
    Reject = false;
    {
        // The inner block ends the hourglass as soon as SrvSdValCtc has answered, before the item
        // is marked.
        FItemCampo::Espera espera;
        QString errText;
        if (!CtcFnc::SrvSdValCtc(codigo(AcCtc), ItemDb::ObtieneCuitImpExp(Constantes::gIddtActual),
                                 codigo(AcIespnce), codigo(AcCartuntdcl), gAraCall->CTC(), errText))
            Reject = true;
    }
    // The check itself is a change of the item, whatever its outcome.
    BatchFnc::MarcaItemModificado(true);
}

void FItem::AcCarttyp_CheckValue(bool &Reject)
{
    // Stays until the method returns, so the hourglass also covers AplicaTipoItem and the tab
    // changes.
    FItemCampo::Espera espera;
    const QString tipo = codigo(AcCarttyp);
    QString errText;
    // A refused type leaves here, before the tabs and gTipoPosicion are touched, so the form keeps
    // the layout of the type it had.
    if (!BatchFnc::ValidaCarttyp(tipo, Constantes::gIstaActual, errText)) {
        Reject = true;
        return;
    }
    // Past this point the outcome of AplicaTipoItem decides only Reject. The tabs are closed and
    // gTipoPosicion is set even when it returns false.
    Reject = !AplicaTipoItem();
    TInfo->setTabEnabled(TabInsumos, false);
    TInfo->setTabEnabled(TabCtc, false);
    TInfo->setTabEnabled(TabInfCatalogada, false);
    // This comes after the tabs are disabled, so whatever HabilitarCancelaciones enables is not
    // closed again by the lines above. Types other than D and G do not call it.
    if (tipo == u"D" || tipo == u"G")
        HabilitarCancelaciones();
    gTipoPosicion = 1;
}

// In modes other than 2 the field keeps the state it already has.
void FItem::AcCarttyp_GotFocus()
{
    if (gModo == 2)
        BMain::MuestraEstadoCampo(AcCarttyp, QStringLiteral("O"));
}

// Decides by the text on screen, accepted or not. D gives AcNartprdfin state "O" and then pulls
// the focus there; any other text, a blank one included, gives it "P" and lets the focus go where
// it was heading.
void FItem::AcCarttyp_LostFocus()
{
    if (AcCarttyp->text() == u"D") {
        BMain::MuestraEstadoCampo(AcNartprdfin, QStringLiteral("O"));
        AcNartprdfin->SetFocus();
    } else {
        BMain::MuestraEstadoCampo(AcNartprdfin, QStringLiteral("P"));
    }
}

void FItem::AcCartuntdcl_Validate(bool &Cancel)
{
    // The field's own validation has to come first, because the unit read below must be an
    // accepted one. A cancelled field, or a form whose LVSItem list is empty, leaves the net kilos
    // alone.
    FItemCampo::validaCampo(AcCartuntdcl, Cancel);
    if (Cancel || LVSItem->topLevelItemCount() == 0)
        return;
    if (codigo(AcCartuntdcl) != u"01") {
        // Another unit gives the net kilos back the state a kilogram unit had locked.
        Recordset rs;
        // The state for the net kilos is read from column qartkgrnet of the NOX row for the item
        // type on screen. Without such a row a message is shown and the field keeps its state; the
        // unit is still accepted, as Cancel is not changed.
        if (FItemCamposDb::LeeNox(AcCarttyp->text(), rs)) {
            BMain::MuestraEstadoCampo(
                AcQartkgrnet, UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("qartkgrnet"))));
        } else {
            Dialogs::message(StringTable::text(437), StringTable::text(100),
                             Dialogs::Icon::Critical, Dialogs::Buttons::Ok, this);
        }
        rs.close();
        return;
    }
    // Net kilos that do not apply to the item are left alone. Otherwise, with unit 01 and a
    // quantity of 12.5, the net kilos become 12.5 and take state "V".
    if (AcQartkgrnet->typeUse() != Entrel::UseNotApplicable) {
        AcQartkgrnet->setValue(AcQartuntdcl->value());
        BMain::MuestraEstadoCampo(AcQartkgrnet, QStringLiteral("V"));
    }
}
