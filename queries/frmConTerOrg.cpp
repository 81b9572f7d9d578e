// The prior interventions query: the agency's request, its comments and the item balances.
#include "frmConTerOrg.h"
#include "ui_frmConTerOrg.h"

#include "AnchoSegunFuente.h"
#include "Dialogs.h"
#include "Entrel.h"
#include "ErrorTexto.h"
#include "Globals.h"
#include "Recordset.h"
#include "Reloj.h"
#include "TercerorsOrgSrv.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Runs the prior intervention query for one declaration and spreads the reply over a modal form.
// The button and CallTerOrgFrm both go through BOk_Click, which empties the form, has TercerorsOrg
// fill two recordsets and copies them to the labels, the comment list and the item list. BOk_Click
// reads the declaration from AcIddtext, so the field must hold its value before the call. The
// Salir button and reject both end in BCancel_Click.
constexpr Qt::WindowFlags ConTerOrgFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

QString titulo()
{
    return QString::fromUtf16(ApplicationTitle);
}

QString texto(const Recordset &rs, const char *campo)
{
    return rs.value(QString::fromLatin1(campo)).toText();
}

} // namespace

frmConTerOrg::frmConTerOrg(QWidget *parent)
    : QDialog(parent, ConTerOrgFlags), ui(new Ui::frmConTerOrg)
{
    ui->setupUi(this);
    setWindowFlags(ConTerOrgFlags);
    setModal(true);
    // The public members are plain aliases of the widgets setupUi has just created, so they are
    // valid only from here on. The dialog owns the widgets as their Qt parent.
    AcIddtext = ui->AcIddtext;
    BOk = ui->BOk;
    BCancel = ui->BCancel;
    lblCodOrg = ui->lblCodOrg;
    lblOrgDesc = ui->lblOrgDesc;
    lblEstado = ui->lblEstado;
    lblNivel = ui->lblNivel;
    lblFecOfic = ui->lblFecOfic;
    LVCor = ui->LVCor;
    LVItem = ui->LVItem;

    AcIddtext->setUpperCase(true);
    AcIddtext->setMaxLength(16);
    AcIddtext->setButtonVisible(false);
    AcIddtext->setTypeUse(Entrel::UseOptional);
    // Sixteen of the widest letter, to match the maximum length of 16 set above.
    AnchoSegunFuente::campo(AcIddtext, QStringLiteral("WWWWWWWWWWWWWWWW"));
    Entrel::setCausesValidation(BCancel, false);
    for (QTreeWidget *lista : {LVCor, LVItem}) {
        lista->setSortingEnabled(false);
        AnchoSegunFuente::columnas(lista);
    }
    for (QLabel *dato : {lblCodOrg, lblEstado, lblNivel, lblFecOfic})
        dato->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000 00:00")));
    lblOrgDesc->setMinimumWidth(fontMetrics().horizontalAdvance(QString(40, u'W')));

    connect(BOk, &QPushButton::clicked, this, &frmConTerOrg::BOk_Click);
    connect(BCancel, &QPushButton::clicked, this, &frmConTerOrg::BCancel_Click);
    // The list's double click anywhere, on a row or not: with no row selected it does nothing.
    LVCor->viewport()->installEventFilter(this);

    // Runs after setupUi so that the captions set in code replace those of the form's design.
    InitCarteles();
}

// Defined here and not in the header because the unique_ptr needs the complete Ui type to delete
// it, and only this file includes ui_frmConTerOrg.h.
frmConTerOrg::~frmConTerOrg() = default;

void frmConTerOrg::InitCarteles()
{
    setWindowTitle(QStringLiteral("Consulta solicitudes de intervención previa"));
    ui->LaDelaracion->setText(QStringLiteral("Declaración:"));
    BOk->setText(QStringLiteral("&Consultar"));
    BCancel->setText(QStringLiteral("&Salir"));
    ui->fraDatos->setTitle(QStringLiteral("Datos Generales"));
    ui->LaFob->setText(QStringLiteral("Organismo"));
    ui->Label2->setText(QStringLiteral("Estado"));
    ui->Label4->setText(QStringLiteral("Nivel Inter."));
    ui->Label6->setText(QStringLiteral("Fecha Oficializacion"));
    ui->fraComentarios->setTitle(QStringLiteral("Comentarios"));
    ui->fraSaldos->setTitle(QStringLiteral("Saldos en Item"));
    LVCor->setHeaderLabels({QStringLiteral("Fecha de Registro"), QStringLiteral("Comentario")});
    LVItem->setHeaderLabels({QStringLiteral("Item"), QStringLiteral("Pos.Ara."),
                             QStringLiteral("U. medida"), QStringLiteral("cant. decl."),
                             QStringLiteral("cant. disp.")});
}

void frmConTerOrg::InitForm()
{
    AcIddtext->SetFocus();
    exec();
}

void frmConTerOrg::CallTerOrgFrm(QString &pIddt, QWidget *pForm)
{
    // The form lives on the stack: it is gone when exec returns, and pIddt is only read.
    frmConTerOrg consulta(pForm);
    consulta.AcIddtext->setValue(Value(pIddt));
    consulta.AcIddtext->setTypeUse(Entrel::UseShown);
    consulta.BOk->setEnabled(false);
    // Called directly because the button has just been disabled. The reply is already on the form,
    // or its error already shown, when exec opens it.
    consulta.BOk_Click();
    consulta.BCancel->setFocus();
    consulta.exec();
}

void frmConTerOrg::vacia()
{
    for (QLabel *dato : {lblCodOrg, lblOrgDesc, lblEstado, lblNivel, lblFecOfic})
        dato->clear();
    // Clearing a tree also deletes its rows, which BOk_Click creates with new and hands to the
    // list.
    LVItem->clear();
    LVCor->clear();
}

void frmConTerOrg::BOk_Click()
{
    try {
        // Declared inside the try, so it is destroyed before the handler opens its message.
        const Reloj reloj;
        Recordset sip;
        Recordset saldos;
        TercerorsOrg::CreaRsConSip(sip, saldos);
        // Emptied before the service is called, so a query that fails leaves no data of the
        // previous declaration beside the new number.
        vacia();
        if (!TercerorsOrg::CallSrvConSip(AcIddtext->value().toText(), sip, saldos))
            return;
        // A reply without a request row leaves the agency's data blank; its balances are shown.
        if (!sip.eof()) {
            lblCodOrg->setText(texto(sip, "C1"));
            lblOrgDesc->setText(texto(sip, "C2"));
            lblEstado->setText(texto(sip, "C3"));
            lblNivel->setText(texto(sip, "C4"));
            lblFecOfic->setText(texto(sip, "C5"));
        }
        // The loop starts on the row the labels were read from, without moving back. A reply of
        // three rows gives the agency's data from the first and three comments, one from each row.
        for (; !sip.eof(); sip.moveNext())
            new QTreeWidgetItem(LVCor, QStringList{texto(sip, "C6"), texto(sip, "C7")});
        for (; !saldos.eof(); saldos.moveNext())
            new QTreeWidgetItem(LVItem, QStringList{texto(saldos, "C1"), texto(saldos, "C2"),
                                                    texto(saldos, "C3"), texto(saldos, "C4"),
                                                    texto(saldos, "C5")});
        sip.close();
        saldos.close();
    } catch (const std::exception &e) {
        Dialogs::message(QStringLiteral("Error: %1 (%2)")
                             .arg(ErrorTexto::numero(e))
                             .arg(ErrorTexto::descripcion(e)),
                         titulo(), Dialogs::Icon::Critical, Dialogs::Buttons::Ok, this);
    }
}

void frmConTerOrg::LVCor_DblClick()
{
    // A tree can have a current row that is not selected, so both conditions are tested.
    const QTreeWidgetItem *fila = LVCor->currentItem();
    if (!fila || !fila->isSelected())
        return;
    Dialogs::message(QStringLiteral("Fecha de Registro: ") + fila->text(0) +
                         QStringLiteral("\r\nComentario :\r\n") + fila->text(1),
                     titulo(), Dialogs::Icon::None, Dialogs::Buttons::Ok, this);
}

bool frmConTerOrg::eventFilter(QObject *watched, QEvent *event)
{
    // Mouse events of a tree reach its viewport, not the tree itself, which is why the filter
    // watches the viewport. Returning true keeps the double click from the list's own handling.
    if (watched == LVCor->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        LVCor_DblClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmConTerOrg::BCancel_Click()
{
    done(QDialog::Rejected);
}

// Qt calls reject for the Escape key, so the key leaves by the same path as the button.
// BCancel_Click uses done, which does not call reject again.
void frmConTerOrg::reject()
{
    BCancel_Click();
}
