// The post-shipment item's sub-items: their list, the one taken into the entry fields, its
// FOB and its store.
#include "FPostItem.h"

#include "BMainFields.h"
#include "CatalogoIdentificadores.h"
#include "CatalogoMensajes.h"
#include "Dialogs.h"
#include "Entrel.h"
#include "Globals.h"
#include "PostItemDb.h"
#include "Recordset.h"
#include "Reloj.h"
#include "UtilFnc.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// "#,##.00": like "#,##0.00" without the leading zero of an amount below 1.
QString sinCeroInicial(const Decimal &pMonto)
{
    // With two decimals, "0,50" becomes ",50" and "-0,50" becomes "-,50", while "10,50" stays as
    // it is because the comma must follow the zero directly.
    QString t = pMonto.format(2);
    if (t.startsWith(QLatin1String("0,")))
        t.remove(0, 1);
    else if (t.startsWith(QLatin1String("-0,")))
        t.remove(1, 1);
    return t;
}

} // namespace

// Rebuilds the list from the stored sub-items and adds up its totals. When the read fails, the
// list is left empty and the totals keep their former texts.
void FPostItem::CargaSubItems(const QString &pNart)
{
    LVSItem->clear();
    Recordset rs;
    if (!PostItemDb::LeeSubItems(gIddt, pNart, rs))
        return;
    Decimal cant, fob, esp, est;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const auto dec = [&rs](const char *col) {
            return UtilFnc::LeeCampoDecimal(rs.value(QLatin1String(col)));
        };
        auto *fila = new QTreeWidgetItem(LVSItem);
        fila->setText(0, dec("MSBTUNITAR").format(5));
        fila->setText(1, dec("QSBTUNTDCL").format(2));
        fila->setText(2, dec("MSBTFOB").format(2));
        fila->setText(3, dec("QSBTDE").format(2));
        fila->setText(4, dec("QSBTUNTEST").toLocaleString());
        fila->setText(5, dec("MSBTUNITAR").format(5));
        for (int c = 1; c <= 3; ++c)
            fila->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        // The sub-item's identifier travels hidden with its row; LVSItem_DblClick moves it to
        // gIsbt, and BInsSbt_Click uses it to find the stored record.
        fila->setData(0, Qt::UserRole, UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("ISBT"))));
        // The sums use the cell texts, not the database values, so they agree with
        // TotalizaSBTPost, which reads the same cells. Two quantities of 1.004 show as 1.00 each
        // and total 2.00, not 2.01.
        cant = cant + Catalogo::ConvierteDecimal(fila->text(1));
        fob = fob + Catalogo::ConvierteDecimal(fila->text(2));
        esp = esp + Catalogo::ConvierteDecimal(fila->text(3));
        est = est + Catalogo::ConvierteDecimal(fila->text(4));
    }
    // The totals as a change of a sub-item writes them, with the two decimals of the rows.
    LaCantTotDesc->setText(cant.format(2));
    lblTOTFOB->setText(fob.format(2));
    LaCantEspTotDesc->setText(esp.format(2));
    ponValor(AcQartuntest, est);
}

// Moves one row into the entry fields. While gIsbt is filled a sub-item is already being edited,
// and a second double click is ignored so that the first is not lost.
void FPostItem::LVSItem_DblClick()
{
    QTreeWidgetItem *fila = LVSItem->currentItem();
    if (!fila || !gIsbt.isEmpty())
        return;
    lblPunit->setText(fila->text(0));
    ponValor(AcSCant, Catalogo::ConvierteDecimal(fila->text(1)));
    ponValor(AcSCantEsp, Catalogo::ConvierteDecimal(fila->text(3)));
    ponValor(adcQsbtUntEst, Catalogo::ConvierteDecimal(fila->text(4)));
    LaMsbtFob->setText(fila->text(2));
    // Must be set before CalculaFobSubItem, which computes the sub-item's FOB only while gIsbt is
    // filled.
    gIsbt = fila->data(0, Qt::UserRole).toString();
    // With the row gone, the totals cover the other sub-items only. BInsSbt_Click relies on this
    // when it adds the edited quantity to them.
    delete fila;
    CalculaFobSubItem(Catalogo::ConvierteDecimal(lblPunit->text()));
    HabilitaSubItem();
    // Set after HabilitaSubItem so that this state is the last one applied when the item has no
    // specific unit.
    if (LaCartundeDesc->text().isEmpty())
        estado(AcSCantEsp, QStringLiteral("P"));
    AcSCant->SetFocus();
}

// Checks one edited quantity and copies it to the quantities that share its unit. With declared
// and statistical units "07" and specific unit "01", a 5 typed in AcSCant also goes to
// adcQsbtUntEst and leaves AcSCantEsp alone. Zero is accepted, a negative value is not.
void FPostItem::SubItem_CheckValue(Entrel *pCampo, bool &pReject)
{
    const Decimal v = valor(pCampo);
    if (v < Decimal()) {
        if (pCampo == AcSCant)
            Dialogs::message(QStringLiteral("La cantidad no puede ser menor a cero."),
                             QStringLiteral("Post Embarque"), Dialogs::Icon::Critical,
                             Dialogs::Buttons::Ok, this);
        else
            Catalogo::MuestraError(2135);
        pReject = true;
        return;
    }
    const QString dcl = LaCartuntdclDesc->text();
    const QString est = LaCartuntestDesc->text();
    const QString de = LaCartundeDesc->text();
    if (pCampo == AcSCant) {
        if (est == dcl)
            ponValor(adcQsbtUntEst, v);
        if (de == dcl)
            ponValor(AcSCantEsp, v);
    } else if (pCampo == AcSCantEsp) {
        if (est == de)
            ponValor(adcQsbtUntEst, v);
        if (de == dcl)
            ponValor(AcSCant, v);
    } else if (pCampo == adcQsbtUntEst) {
        if (est == dcl)
            ponValor(AcSCant, v);
        if (de == est)
            ponValor(AcSCantEsp, v);
    }
    // Comes after the copies because the FOB is computed from AcSCant, which an edit of another
    // field may just have changed.
    CalculaFobSubItem(Catalogo::ConvierteDecimal(lblPunit->text()));
}

// Multiplies the edited quantity by the unit price: 3 at 0.25 shows ",75". With no sub-item being
// edited, only the totals are refreshed.
void FPostItem::CalculaFobSubItem(const Decimal &pPunit)
{
    if (!gIsbt.isEmpty())
        LaMsbtFob->setText(sinCeroInicial(valor(AcSCant) * pPunit));
    TotalizaSBTPost();
}

// Adds up the rows in the list and carries the total to the item's declared quantity, then to the
// statistical quantity and the net weight when their unit is the same.
void FPostItem::TotalizaSBTPost()
{
    Decimal cant, esp, fob;
    for (int i = 0; i < LVSItem->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *fila = LVSItem->topLevelItem(i);
        cant = cant + Catalogo::ConvierteDecimal(fila->text(1));
        esp = esp + Catalogo::ConvierteDecimal(fila->text(3));
        fob = fob + Catalogo::ConvierteDecimal(fila->text(2));
    }
    LaCantTotDesc->setText(cant.format(2));
    LaCantEspTotDesc->setText(esp.format(2));
    lblTOTFOB->setText(fob.format(2));
    AcQartuntdcl->setText(LaCantTotDesc->text());
    if (LaCartuntestDesc->text() == LaCartuntdclDesc->text())
        ponValor(AcQartuntest, valor(AcQartuntdcl));
    // "01" is the kilogram code, so the declared quantity is also the net weight.
    if (LaCartuntdclDesc->text() == QLatin1String("01"))
        ponValor(AcQartkgrnet, valor(AcQartuntdcl));
}

void FPostItem::BInsSbt_Click()
{
    if (gIsbt.isEmpty())
        return;
    if (!CampoConFocoAceptado())
        return;
    // A declared quantity of 100 with a tolerance of 5 gives a limit of 105. With 60 in the other
    // rows, 45 is accepted and 46 is refused.
    const Decimal limite = Catalogo::ConvierteDecimal(LaQartuntdclDesc->text()) *
                           (Decimal(1) + tolerancia() / Decimal(100));
    if (valor(AcQartuntdcl) + valor(AcSCant) > limite) {
        Catalogo::MuestraError(9036);
        return;
    }
    Recordset rs;
    if (!PostItemDb::LeeSubItem(gIddt, gNart, gIsbt, rs)) {
        Dialogs::message(
            QStringLiteral("Error: No hay subitems, debe recuperar el postembarque nuevamente"),
            QString::fromUtf16(ApplicationTitle), Dialogs::Icon::Critical, Dialogs::Buttons::Ok,
            this);
        return;
    }
    Reloj reloj;
    rs.setValue(QStringLiteral("QSBTUNTDCL"), valor(AcSCant));
    rs.setValue(QStringLiteral("QSBTUNTDSP"), valor(AcSCant));
    rs.setValue(QStringLiteral("MSBTFOB"), Catalogo::ConvierteDecimal(LaMsbtFob->text()));
    rs.setValue(QStringLiteral("QSBTUNTEST"), valor(adcQsbtUntEst));
    rs.setValue(QStringLiteral("QSBTDE"), valor(AcSCantEsp));
    rs.update();
    rs.updateBatch();
    // Cleared only after the record is updated; the earlier returns keep it, so the sub-item stays
    // in the fields for another try.
    gIsbt.clear();
    rs.close();
    LaMsbtFob->clear();
    lblPunit->clear();
    for (Entrel *c : {AcSCant, adcQsbtUntEst, AcSCantEsp})
        c->setText(QString());
    // The order matters: RecalculaValores sums the FOB of the stored sub-items, so it must follow
    // the update, and TotalizaSBTPost runs last so that the declared quantity ends as the sum of
    // the reloaded rows.
    RefrescaSubItems(gNart);
    RecalculaValores(gNart);
    HabilitaCamposItem();
    TotalizaSBTPost();
}
