// Item form: the advantages tab, the item's codes of table VEN.
#include "FItem.h"

#include "BatchFncItem.h"
#include "BatchFncMontos.h"
#include "BatchFncValida.h"
#include "CDataBase.h"
#include "CatAyuda.h"
#include "CatalogoMensajes.h"
#include "Dialogs.h"
#include "Entrel.h"
#include "FItemEventos.h"
#include "FItemTabsDb.h"
#include "Globals.h"
#include "Recordset.h"
#include "StringTable.h"
#include "UtilFnc.h"
#include "CAraCall.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

// Gives null when the control is not a QLineEdit; the two helpers below test for that, so callers
// need not.
QLineEdit *cajaDescVentaja(QWidget *txtVenDesc)
{
    return qobject_cast<QLineEdit *>(txtVenDesc);
}

void fijaDescVentaja(QWidget *txtVenDesc, const QString &texto)
{
    if (QLineEdit *caja = cajaDescVentaja(txtVenDesc))
        caja->setText(texto);
    // Set outside the test, so the description can be read on hover even when the control is no
    // line edit.
    txtVenDesc->setToolTip(texto);
}

QString textoDescVentaja(QWidget *txtVenDesc)
{
    const QLineEdit *caja = cajaDescVentaja(txtVenDesc);
    return caja ? caja->text() : QString();
}

} // namespace

// Ties the tab's controls to their handlers. Each handler that can show messages or touch data
// runs inside conErrores; the focus handler only switches tabs and is called directly.
void FItem::conectaVentajas()
{
    using FItemEventos::conErrores;
    // Rows keep the order they were listed in: new ones on top, loaded ones as read.
    LVVen->setSortingEnabled(false);
    connect(AcCVen, &Entrel::ListRequest, this, [this](EntrelListRequest &pedido) {
        conErrores(this, [&] { AcCVen_ListRequest(pedido); });
    });
    connect(AcCVen, &Entrel::CheckValue, this, [this](bool &rechazo) {
        conErrores(this, [&] { AcCVen_CheckValue(rechazo); });
    });
    FItemEventos::alEnfocar(AcCVen->lineEdit(), [this] { AcCVen_GotFocus(); });
    connect(BInsVen, &QPushButton::clicked, this,
            [this] { conErrores(this, [this] { BInsVen_Click(); }); });
    connect(BBajaVen, &QPushButton::clicked, this,
            [this] { conErrores(this, [this] { BBajaVen_Click(); }); });
    connect(LVVen, &QTreeWidget::itemDoubleClicked, this,
            [this] { conErrores(this, [this] { LVVen_DblClick(); }); });
    FItemEventos::alPresionarTecla(LVVen, [this](int tecla) {
        // LVVen_KeyDown knows the delete key as 46, so Qt's code is translated here; other keys
        // arrive as 0 and do nothing.
        conErrores(this, [&] { LVVen_KeyDown(tecla == Qt::Key_Delete ? 46 : 0, 0); });
    });
}

void FItem::AcCVen_GotFocus()
{
    TInfo->setCurrentIndex(TabVentajas);
}

void FItem::AcCVen_ListRequest(EntrelListRequest &request)
{
    QString fecha;
    CatAyuda::ArmaListaCatalogo(*AcCVen, QStringLiteral("VEN"), QStringLiteral("cven"),
                                QStringLiteral("lvenlbl"), fecha, QStringLiteral("DVENEFF"),
                                QStringLiteral("DVENFIN"), request, 3000, 5000, 1, 0);
}

void FItem::AcCVen_CheckValue(bool &reject)
{
    QString label;
    QString errText;
    // A refused code returns before the description and the modified mark are touched; label
    // reaches the form only for an accepted one.
    if (!BatchFnc::ValidaCVen(AcCVen->text(), label, errText)) {
        reject = true;
        return;
    }
    fijaDescVentaja(txtVenDesc, label);
    BatchFnc::MarcaItemModificado(true);
}

void FItem::BInsVen_Click()
{
    const QString codigo = AcCVen->text();
    if (codigo.isEmpty()) {
        Catalogo::MuestraError(2002);
        AcCVen->SetFocus();
        return;
    }
    // The exact match on column 0 keeps each code once in the list. A duplicate shows message 2142
    // and adds no row; the entry boxes are emptied either way.
    if (LVVen->findItems(codigo, Qt::MatchExactly, 0).isEmpty()) {
        auto *fila = new QTreeWidgetItem({codigo, textoDescVentaja(txtVenDesc)});
        // The tree takes ownership of the row, so it is freed by deleting it or by clearing the
        // list.
        LVVen->insertTopLevelItem(0, fila);
    } else {
        Catalogo::MuestraError(2142);
    }
    AcCVen->setText(QString());
    fijaDescVentaja(txtVenDesc, QString());
    if (gModo == 1)
        BatchFnc::MarcaItemModificado(true);
    AcCVen->SetFocus();
}

// Serves both the button and the delete key. Without a selection it does nothing, not even set the
// modified mark.
void FItem::BBajaVen_Click()
{
    const QList<QTreeWidgetItem *> elegidas = LVVen->selectedItems();
    if (elegidas.isEmpty())
        return;
    // Deleting a QTreeWidgetItem also takes it out of its tree, so no separate removal is needed.
    delete elegidas.first();
    if (gModo != 2)
        BatchFnc::MarcaItemModificado(true);
}

void FItem::LVVen_KeyDown(qint16 keyCode, qint16 shift)
{
    Q_UNUSED(shift);
    if (keyCode == 46)
        BBajaVen_Click();
}

// Moves the selected row back into the entry boxes after a confirmation, so that it can be changed
// and inserted again.
void FItem::LVVen_DblClick()
{
    const QList<QTreeWidgetItem *> elegidas = LVVen->selectedItems();
    // A code already in the entry box blocks the move, since it would be overwritten; gModo 2
    // blocks it too.
    if (gModo == 2 || elegidas.isEmpty() || !AcCVen->text().isEmpty())
        return;
    QTreeWidgetItem *fila = elegidas.first();
    const QString codigo = fila->text(0);
    if (Dialogs::message(StringTable::text(937) + QStringLiteral("\n") + codigo +
                             QStringLiteral(" - ") + GetVenLBL(codigo),
                         StringTable::text(414), Dialogs::Icon::Question,
                         Dialogs::Buttons::YesNo, this) != Dialogs::Answer::Yes)
        return;
    AcCVen->setValue(Value(codigo));
    // The description must be taken from the row before the delete below; codigo is already a
    // copy.
    fijaDescVentaja(txtVenDesc, fila->text(1));
    delete fila;
    BatchFnc::MarcaItemModificado(true);
}

void FItem::CargaVentajas()
{
    Recordset rs;
    if (!FItemTabsDb::LeeVentajas(Constantes::gIddtActual, gAraCall->Nart, rs))
        return;
    LVVen->clear();
    for (; !rs.eof(); rs.moveNext()) {
        // Only the code is taken from SRG; its description is looked up for each row.
        const QString codigo = UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("CSRG")));
        LVVen->addTopLevelItem(
            new QTreeWidgetItem({codigo, BatchFnc::ObtieneLblVentaja(codigo)}));
    }
}

// Checks the rows from the top and stops at the first refused code, so one call reports one
// failure. An empty list passes.
bool FItem::ValidaVentajas()
{
    // Goes in as "-1" and is read back below as a message number; text that is not a number would
    // become 0 in toInt.
    QString errText = QStringLiteral("-1");
    QTreeWidgetItem *fallida = nullptr;
    for (int i = 0; i < LVVen->topLevelItemCount(); ++i) {
        QTreeWidgetItem *fila = LVVen->topLevelItem(i);
        QString label;
        if (!BatchFnc::ValidaCVen(fila->text(0), label, errText)) {
            fallida = fila;
            break;
        }
    }
    if (!fallida)
        return true;
    const int numero = errText.toInt();
    const QString codigo = fallida->text(0);
    Dialogs::message(Catalogo::ObtieneMensaje(numero, QStringLiteral(" - ") + codigo),
                     QString::fromUtf16(ApplicationTitle), Dialogs::Icon::Critical,
                     Dialogs::Buttons::Ok, this);
    // Clearing first leaves the refused row as the only selected one. BBajaVen_Click and
    // LVVen_DblClick act on the first selected row, so the user can remove or edit it at once.
    LVVen->clearSelection();
    LVVen->setCurrentItem(fallida);
    fallida->setSelected(true);
    LVVen->scrollToItem(fallida);
    // The same reason as in the box, kept as a tooltip on every column so that it can still be
    // read after the box is closed.
    const QString aviso = Catalogo::ObtieneTextoMensaje(numero) + QStringLiteral(" - ") + codigo;
    QFont negrita = fallida->font(0);
    negrita.setBold(true);
    for (int c = 0; c < LVVen->columnCount(); ++c) {
        fallida->setToolTip(c, aviso);
        fallida->setFont(c, negrita);
    }
    // Brings the tab with the marked row to the front, whichever one was open.
    TInfo->setCurrentIndex(TabVentajas);
    return false;
}

QString FItem::GetVenLBL(const QString &code)
{
    return BatchFnc::ObtieneLblVentaja(code);
}
