// Item form: inserting a sub-item, taking a listed one back into the entry line, and the
// sub-item rules checked before a budget.
#include "FItem.h"

#include "CCodProd.h"

#include "BMainFields.h"
#include "BatchFncDesc.h"
#include "BatchFncItem.h"
#include "CAraCall.h"
#include "CDataBase.h"
#include "CalculaCotiz.h"
#include "CatalogoIdentificadores.h"
#include "CatalogoMensajes.h"
#include "Dialogs.h"
#include "Entrel.h"
#include "ErrorTexto.h"
#include "FDescItem.h"
#include "FItemErrores.h"
#include "FItemSubitemsDb.h"
#include "Globals.h"
#include "ItemDb.h"
#include "StringTable.h"
#include "UtilFncValidation.h"
#include "ZelSrvConsultas.h"
#include "Reloj.h"

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

// Moves sub-items between the entry line and the list, and decides whether the finished list may
// go on to a budget. Insertion runs its checks and lookups first, then builds a row, adds it to
// the totals and empties the line; a double click goes the other way and puts a row's data back
// for editing. What the entry fields cannot hold travels in shared state: the suffixes in
// gAraCall, the description texts in FDescItem and the reference in the Tag of lblPunit.
constexpr int MaximoSubitems = 300;

} // namespace

// The checks and both lookups come before the first change to the list, so an early return or a
// refused sub-item leaves rows and totals as they were.
void FItem::BInsSbt_Click()
{
    Reloj espera;
    try {
        if (!UtilFnc::ValidaControlesLista(
                {AcSCant, acFob, AcSCantEsp, adcQsbtUntEst, adcCodEANSBT}))
            return;
        const Decimal cantidad = AcSCant->value().toDecimal();
        const Decimal fob = acFob->value().toDecimal();
        const Decimal especifica = AcSCantEsp->value().toDecimal();
        const Decimal estadistica = adcQsbtUntEst->value().toDecimal();
        const QString declarada = AcCartuntdcl->text();
        const QString unidadEst = LaCartuntestDesc->text();
        const QString unidadEsp = LaCartundeDesc->text();
        // The specific quantity is required just when the item has a specific unit.
        if (fob.isZero() || cantidad.isZero() || estadistica.isZero() ||
            (especifica.isZero() && !unidadEsp.isEmpty())) {
            Catalogo::MuestraError(2002);
            AcSCant->SetFocus();
            return;
        }
        if (Catalogo::ConvierteDecimal(adcCodEAN->tag()).isZero()) {
            Catalogo::MuestraError(2002);
            adcCodEANSBT->SetFocus();
            return;
        }
        bool cancel = false;
        AcCartuntdcl->NewValidate(cancel);
        if (cancel) {
            // The field is on "Montos", hidden behind the sub-items: it takes the focus as its
            // page comes to the front.
            AcCartuntdcl->SetFocus();
            TInfo->setCurrentIndex(TabMontos);
            return;
        }
        // Counts the row about to be added: with 299 rows the insertion passes, with 300 it is
        // refused.
        if (LVSItem->topLevelItemCount() + 1 > MaximoSubitems) {
            Catalogo::MuestraError(9082);
            return;
        }
        // Two quantities in the same unit have to agree; copiaCantidadSBT normally keeps them
        // equal while typing.
        if (declarada == unidadEst && !(estadistica == cantidad)) {
            Catalogo::MuestraError(2160);
            AcSCant->SetFocus();
            return;
        }
        if (gAraCall->PosTieneSuf && gAraCall->SufijosIng.isEmpty()) {
            Catalogo::MuestraError(2137);
            if (BSufItem->isEnabled())
                BSufItem->setFocus();
            return;
        }
        if (!unidadEsp.isEmpty() && !declarada.isEmpty() && declarada == unidadEsp &&
            !(especifica == cantidad)) {
            Catalogo::MuestraError(2161);
            return;
        }
        FDescItem &desc = FDescItem::Default();
        {
            // The check normalises copies; the row takes the texts as they stand.
            QString d = desc.gDescArt, c = desc.gCodRotulo, v = desc.gValRotulo;
            BatchFnc::ValidaDescYRotulo(Constantes::gIstaActual, AcCarttyp->value().toText(), d, c,
                                        v);
        }
        // Suffix and price identify a sub-item, so a second row with the same pair is refused.
        if (BuscaSubItem(gAraCall->SufijosIng, Catalogo::ConvierteDecimal(lblPunit->text())) !=
            0) {
            Catalogo::MuestraError(2139);
            AcSCant->SetFocus();
            return;
        }
        Value valorEst;
        QString indicador;
        QString error;
        if (!ZelSrv::ConsultaEDT(AcIespnce->value().toText(), gAraCall->SufijosIng,
                                 AcCartpayori->value().toText(), AcCartpayprc->value().toText(),
                                 AcCartuso->value().toText(), acCartPagReg->value().toText(),
                                 acCartCalDst->value().toText(), Constantes::gImpExp, valorEst,
                                 indicador, error))
            return;
        CDataBase &db = Inicio::baseDeDatos();
        Decimal convertido;
        Decimal cotizacion;
        error.clear();
        // The converted FOB ends up in column 6, which a loaded row takes from MSBTFOBDOL.
        if (!CalculaCotiz::SrvSdImpco(gAraCall->cddtdevfob,
                                      db.PtrCNat(QStringLiteral("DEVLIQ"), 1), db.OperDate(), fob,
                                      QStringLiteral("LIQ"), Constantes::gImpExp, convertido,
                                      cotizacion, error))
            return;
        // With sub-items, product codes belong to the rows, so the item's own code is withdrawn.
        // The field returns to use in reabreMontosSinSubitems once the list is empty.
        if (!adcCodEAN->text().isEmpty())
            gCatalogo->Productos().Quita(adcCodEAN->text());
        adcCodEAN->setTypeUse(4);

        // Created without a parent, so the row joins the list when it is complete;
        // insertTopLevelItem then hands its ownership to the tree.
        auto *fila = new QTreeWidgetItem;
        fila->setText(0, lblPunit->text().trimmed());
        fila->setText(1, AcSCant->text());
        fila->setText(2, acFob->text());
        fila->setText(3, AcSCantEsp->text().isEmpty() ? QStringLiteral(" ") : AcSCantEsp->text());
        fila->setText(4, QString());
        // The Tag brings back the reference of a row taken from the list for editing; ClearLineSBT
        // empties it for a new one.
        fila->setText(5, lblPunit->property("Tag").toString());
        fila->setText(6, convertido.format(2));
        fila->setText(7, adcQsbtUntEst->text());
        fila->setText(8, valorEst.toDecimal().format(2));
        fila->setText(9, indicador);
        fila->setText(10, gAraCall->SufijosIng);
        fila->setText(11, Constantes::gSi);
        fila->setText(12, adcCodEANSBT->value().toText());
        fila->setText(13, desc.gDescArt);
        fila->setText(14, desc.gCodRotulo);
        fila->setText(15, desc.gValRotulo);
        // New rows go on top, while loaded ones are appended in record order.
        LVSItem->insertTopLevelItem(0, fila);
        ActSumas(fila, 1);
        BBajSbt->setEnabled(true);

        // Has to follow the filling of the row, which reads these same fields.
        ClearLineSBT();
        gAraCall->SufijosIng.clear();
        desc.gDescArt.clear();
        desc.gValRotulo.clear();
        desc.gCodRotulo.clear();
        desc.gVal = false;

        // These header fields now take their figures from the list. Net weight joins them for unit
        // "01", where removing a row copies the declared quantity into it.
        QList<Entrel *> cerrados{AcQartuntest, AcQartunde, AcQartuntdcl};
        if (declarada == u"01")
            cerrados << AcQartkgrnet;
        cerrados << AcMartfob;
        for (Entrel *campo : cerrados)
            if (campo->typeUse() != 4)
                BMain::MuestraEstadoCampo(campo, QStringLiteral("V"));
        if (gModo != 2)
            BatchFnc::MarcaItemModificado(true);
        BPresup->setEnabled(LVSItem->topLevelItemCount() != 1);
        gAraCall->CArtSBItem = Constantes::gSi;
        AcSCant->SetFocus();
    } catch (const std::exception &e) {
        espera.pausa();
        FItemErrores::muestra(this, e, true);
    }
}

// Builds the text for both the read-only view and the question before editing. Lines for specific
// quantity, suffixes, product code and declaration appear just when they apply.
QString FItem::LineasSubitem(QTreeWidgetItem *fila) const
{
    QString texto;
    auto linea = [&texto](int cadena, const QString &valor) {
        texto += StringTable::text(cadena) + valor + QStringLiteral("\n");
    };
    linea(759, fila->text(0));
    linea(760, fila->text(1));
    linea(761, fila->text(2));
    if (!LaCartundeDesc->text().isEmpty())
        linea(762, fila->text(3));
    linea(763, fila->text(7));
    if (gAraCall->PosTieneSuf)
        linea(764, fila->text(10));
    if (!fila->text(12).isEmpty())
        linea(1077, fila->text(12));
    if (!gAraCall->IddtApu.isEmpty()) {
        linea(765, gAraCall->IddtApu);
        linea(766, AcNartext->text());
        // The position counts from 1 and is padded to four digits, so the top row shows 0001.
        texto += StringTable::text(767) +
                 QStringLiteral("%1").arg(LVSItem->indexOfTopLevelItem(fila) + 1, 4, 10,
                                          QLatin1Char('0'));
    }
    return texto;
}

void FItem::LVSItem_DblClick()
{
    QTreeWidgetItem *fila = LVSItem->currentItem();
    if (!fila || !fila->isSelected())
        return;
    // In this mode the row is shown and not taken back.
    if (gModo == 2) {
        Dialogs::message(LineasSubitem(fila), StringTable::text(100), Dialogs::Icon::Information,
                         Dialogs::Buttons::Ok, this);
        return;
    }
    // A quantity already on the line means an entry in progress, which the row would overwrite.
    if (!AcSCant->value().toDecimal().isZero())
        return;
    const QString pregunta =
        LineasSubitem(fila) + QStringLiteral("\n") + Catalogo::ObtieneMensaje(9081);
    if (Dialogs::message(pregunta, Catalogo::ObtieneTextoMensaje(9080), Dialogs::Icon::Question,
                         Dialogs::Buttons::YesNo, this) != Dialogs::Answer::Yes)
        return;
    lblPunit->setText(fila->text(0));
    AcSCant->setValue(Value(Catalogo::ConvierteDecimal(fila->text(1))));
    acFob->setValue(Value(Catalogo::ConvierteDecimal(fila->text(2))));
    AcSCantEsp->setValue(Value(Catalogo::ConvierteDecimal(fila->text(3))));
    lblPunit->setProperty("Tag", fila->text(5));
    adcQsbtUntEst->setValue(Value(Catalogo::ConvierteDecimal(fila->text(7))));
    gAraCall->SufijosIng = fila->text(10);
    adcCodEANSBT->setValue(Value(fila->text(12)));
    // Takes the row out of the totals while its cells still exist; inserting it again adds it
    // back.
    ActSumas(fila, -1);
    AcQartuntdcl->setValue(Value(Catalogo::ConvierteDecimal(LaCantTotDesc->text())));
    if (AcCartuntdcl->text() == LaCartuntestDesc->text())
        AcQartuntest->setValue(AcQartuntdcl->value());
    if (AcCartuntdcl->text() == u"01")
        AcQartkgrnet->setValue(AcQartuntdcl->value());
    gCatalogo->Productos().Quita(fila->text(12));
    FDescItem &desc = FDescItem::Default();
    desc.gCodRotulo = fila->text(14);
    desc.gValRotulo = fila->text(15);
    desc.gDescArt = fila->text(13);
    // Comes last because the steps above read the row's cells.
    delete fila;
}

// Marks the row in bold and repeats the reason as a tooltip, so it can still be read once the
// dialog is closed.
void FItem::muestraFilaRechazada(QTreeWidgetItem *fila, const QString &texto)
{
    LVSItem->setCurrentItem(fila);
    fila->setSelected(true);
    for (int c = 0; c < LVSItem->columnCount(); ++c) {
        QFont negrita = fila->font(c);
        negrita.setBold(true);
        fila->setFont(c, negrita);
        fila->setToolTip(c, texto);
    }
    LVSItem->scrollToItem(fila);
    TInfo->setCurrentIndex(TabSubitem);
}

// An empty list passes the count rules, a single row is refused, and 2 to 300 rows go on to be
// checked one by one. The walk stops at the first row refused.
bool FItem::ValidaSubitems()
{
    const int filas = LVSItem->topLevelItemCount();
    if (filas == 1) {
        Catalogo::MuestraError(2136);
        return false;
    }
    if (filas > MaximoSubitems) {
        Catalogo::MuestraError(9082);
        return false;
    }
    const QString tipo = AcCarttyp->value().toText();
    for (int i = 0; i < filas; ++i) {
        QTreeWidgetItem *fila = LVSItem->topLevelItem(i);
        if (gAraCall->PosTieneSuf && fila->text(10).trimmed().isEmpty()) {
            const QString texto = Catalogo::ObtieneTextoMensaje(9024);
            Dialogs::message(texto, QString::fromUtf16(ApplicationTitle), Dialogs::Icon::Critical,
                             Dialogs::Buttons::Ok, this);
            muestraFilaRechazada(fila, texto);
            return false;
        }
        // Drops suffixes left in a row when the position does not take them.
        if (!gAraCall->PosTieneSuf)
            fila->setText(10, QString());
        QString desc = fila->text(13);
        QString codRotulo = fila->text(14);
        QString valRotulo = fila->text(15);
        try {
            BatchFnc::ValidaDescYRotulo(Constantes::gIstaActual, tipo, desc, codRotulo,
                                        valRotulo);
        } catch (const std::exception &e) {
            const QString texto = ErrorTexto::descripcion(e);
            Dialogs::message(texto, QString::fromUtf16(ApplicationTitle), Dialogs::Icon::Critical,
                             Dialogs::Buttons::Ok, this);
            muestraFilaRechazada(fila, texto);
            return false;
        }
        // Unlike insertion, this keeps the normalised texts. They are written after the check
        // succeeds, so a refused row retains what the user entered.
        fila->setText(13, desc);
        fila->setText(14, codRotulo);
        fila->setText(15, valRotulo);
    }
    bool acepta = false;
    try {
        const Decimal total = FItemSubitemsDb::FobDeclaracion(Constantes::gIddtActual);
        // Checks the item's FOB against the declaration's total, also when there are no sub-items.
        acepta = ItemDb::VerifSumaItems(AcMartfob->value().toDecimal(), QStringLiteral("MARTFOB"),
                                        total, tipo, AcNartext->text());
    } catch (const std::exception &) {
        // A walked list goes on to the refusal; an empty one lets the failure reach the caller.
        if (filas == 0)
            throw;
    }
    if (acepta)
        return true;
    Catalogo::MuestraError(2131);
    TInfo->setCurrentIndex(TabSubitem);
    return false;
}
