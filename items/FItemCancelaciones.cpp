// Item form: the cancellations tab, the lines of earlier declarations the item cancels.
#include "FItem.h"

#include "BCompartido.h"
#include "BMainFields.h"
#include "BatchFncItem.h"
#include "BatchFncValida.h"
#include "CAraCall.h"
#include "CatalogoMensajes.h"
#include "Dialogs.h"
#include "DrawBack.h"
#include "Entrel.h"
#include "FItemCampo.h"
#include "FItemCancelacionesDb.h"
#include "FItemEventos.h"
#include "FItemFilas.h"
#include "FItemListas.h"
#include "Globals.h"
#include "Recordset.h"
#include "UtilFnc.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

// Every row of lstCancel has this many texts; those after the eighth are never shown.
constexpr int ColumnasCancelacion = 21;
// Texts 8 to 20 are hidden but still carry data of the row. CargaCancel fills them by fixed
// position, so moving a column means changing every place that uses its index.
constexpr int ColumnasVisiblesCancelacion = 8;

// "0###": an item or sub-item number with four digits; a text that is no number as it is.
QString cuatroDigitos(const QString &texto)
{
    // "7" becomes "0007" and " 12 " becomes "0012", while "12345" keeps its five digits. An empty
    // text, "A1" and "-3" come back unchanged.
    bool ok = false;
    const qlonglong n = texto.trimmed().toLongLong(&ok);
    return ok && n >= 0 ? QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')) : texto;
}

void errorFactor(QWidget *form, const QString &texto)
{
    Dialogs::message(texto, QStringLiteral("Error"), Dialogs::Icon::Critical,
                     Dialogs::Buttons::Ok, form);
}

} // namespace

// Sets up the list of cancellations and ties the entry fields, buttons and keys of the tab to
// their handlers. Field signals run under atrapa, and buttons and list events under conErrores.
void FItem::conectaCancelaciones()
{
    using FItemEventos::conErrores;
    // Without sorting the rows stay in the order in which they were added.
    lstCancel->setSortingEnabled(false);
    lstCancel->setColumnCount(ColumnasCancelacion);
    for (int c = ColumnasVisiblesCancelacion; c < ColumnasCancelacion; ++c)
        lstCancel->setColumnHidden(c, true);
    // Several rows can be selected together, and cmdDelCanc_Click then hands the whole selection
    // to quitaElegidas.
    lstCancel->setSelectionMode(QAbstractItemView::ExtendedSelection);

    FItemEventos::alEnfocar(acIddtApu->lineEdit(), [this] { acIddtApu_GotFocus(); });
    FItemEventos::alEnfocar(acNartApu->lineEdit(), [this] { acNartApu_GotFocus(); });
    for (Entrel *campo : {adcCertif, adcExpte, adcNroOr})
        FItemEventos::alEnfocar(campo->lineEdit(),
                                [this] { TInfo->setCurrentIndex(TabCancelaciones); });

    using Manejador = void (FItem::*)(bool &);
    const QList<QPair<Entrel *, Manejador>> checks = {
        {acIddtApu, &FItem::acIddtApu_CheckValue},
        {acNSbtAPu, &FItem::acNSbtAPu_CheckValue},
        {acQartuntApu, &FItem::acQartuntApu_CheckValue},
        {adcCertif, &FItem::adcCertif_CheckValue},
    };
    for (const auto &[campo, check] : checks)
        connect(campo, &Entrel::CheckValue, this, [this, check = check](bool &rechazo) {
            FItemCampo::atrapa(this, [&] { (this->*check)(rechazo); });
        });
    const QList<QPair<Entrel *, Manejador>> validaciones = {
        {acIddtApu, &FItem::acIddtApu_Validate},
        {acNartApu, &FItem::acNartApu_Validate},
    };
    for (const auto &[campo, validacion] : validaciones)
        connect(campo, &Entrel::Validate, this, [this, validacion = validacion](bool &cancel) {
            FItemCampo::atrapa(this, [&] { (this->*validacion)(cancel); });
        });

    connect(cmdInsCanc, &QPushButton::clicked, this,
            [this] { conErrores(this, [this] { cmdInsCanc_Click(); }); });
    connect(cmdDelCanc, &QPushButton::clicked, this,
            [this] { conErrores(this, [this] { cmdDelCanc_Click(); }); });
    connect(lstCancel, &QTreeWidget::itemDoubleClicked, this,
            [this] { conErrores(this, [this] { lstCancel_DblClick(); }); });
    // Delete is translated to 46, the code lstCancel_KeyDown tests for. Any other key arrives as 0
    // and does nothing there.
    FItemEventos::alPresionarTecla(lstCancel, [this](int tecla) {
        conErrores(this, [&] { lstCancel_KeyDown(tecla == Qt::Key_Delete ? 46 : 0, 0); });
    });
}

void FItem::acIddtApu_GotFocus()
{
    // With the tab disabled there is nothing to enter here, so the focus is sent on to AcSCant in
    // the sub-item tab.
    if (TInfo->isTabEnabled(TabCancelaciones)) {
        TInfo->setCurrentIndex(TabCancelaciones);
        return;
    }
    TInfo->setCurrentIndex(TabSubitem);
    AcSCant->SetFocus();
}

void FItem::acNartApu_GotFocus()
{
    TInfo->setCurrentIndex(TabCancelaciones);
    if (!TInfo->isTabEnabled(TabCancelaciones)) {
        TInfo->setCurrentIndex(TabSubitem);
        AcSCant->SetFocus();
    }
}

void FItem::acIddtApu_CheckValue(bool &Reject)
{
    // ValidaIddtApu also reports the type of the declaration being cancelled. A refused identifier
    // returns before that type is stored, so the previous one stays on the button.
    QString errText;
    qint16 tipo = 0;
    if (!BatchFnc::ValidaIddtApu(acIddtApu->text(), errText, tipo)) {
        Reject = true;
        return;
    }
    // The button's "Tag" property is where the type is kept between handlers: it is written here
    // and read back by tipoCancelado. It must hold the type of the current identifier before
    // acIddtApu_Validate asks whether this is a drawback cancellation.
    cmdInsCanc->setProperty("Tag", QString::number(tipo));
    for (Entrel *campo : {acNartApu, acNSbtAPu, acQartuntApu})
        BMain::MuestraEstadoCampo(campo, QStringLiteral("O"));
    BatchFnc::MarcaItemModificado(true);
}

void FItem::acIddtApu_Validate(bool &Cancel)
{
    // If the text is not yet accepted, this runs the field's validation first, so the code and
    // type used below belong to an accepted identifier.
    FItemCampo::validaCampo(acIddtApu, Cancel);
    if (Cancel)
        return;
    // With no identifier there is nothing to cancel: the item, sub-item and quantity fields get
    // state "F" and the drawback question is skipped.
    if (acIddtApu->text().isEmpty()) {
        for (Entrel *campo : {acNartApu, acNSbtAPu, acQartuntApu})
            BMain::MuestraEstadoCampo(campo, QStringLiteral("F"));
        return;
    }
    QString sinMensaje;
    // The answer affects adcNroOr alone, which gets "F" for a drawback cancellation and "P"
    // otherwise. The other two fields get "F" in both cases.
    const bool drawback = DrawBack::EsCancelDbk(gAraCall->CStaDbk, FItemCampo::codigo(acIddtApu),
                                                tipoCancelado(), sinMensaje);
    BMain::MuestraEstadoCampo(adcExpte, QStringLiteral("F"));
    BMain::MuestraEstadoCampo(adcNroOr, drawback ? QStringLiteral("F") : QStringLiteral("P"));
    BMain::MuestraEstadoCampo(adcCertif, QStringLiteral("F"));
}

qint16 FItem::tipoCancelado() const
{
    // The property is stored as text. A button that has none yet gives an empty text, which
    // converts to 0, so the type is 0 until an identifier has been accepted.
    return qint16(qRound(cmdInsCanc->property("Tag").toString().toDouble()));
}

void FItem::acNartApu_Validate(bool &Cancel)
{
    FItemCampo::validaCampo(acNartApu, Cancel);
    // An item number left as it stood, or an entry line left empty, is no change.
    if (!acNartApu->leftUnchanged())
        BatchFnc::MarcaItemModificado(true);
}

void FItem::acNSbtAPu_CheckValue(bool &Reject)
{
    Q_UNUSED(Reject);
    BatchFnc::MarcaItemModificado(true);
}

void FItem::acQartuntApu_CheckValue(bool &Reject)
{
    QString errText;
    // A blank quantity is judged as 0. Refusal returns before the item is marked.
    if (!BatchFnc::ValidaQartuntApu(FItemCampo::numero(acQartuntApu), errText)) {
        Reject = true;
        return;
    }
    BatchFnc::MarcaItemModificado(true);
}

void FItem::adcCertif_CheckValue(bool &Reject)
{
    const QString texto = adcCertif->text();
    // Shows the reason and refuses the text. The tests below run in order and stop at the first
    // failure, so the user sees one message at a time. When all pass, Reject is not written.
    const auto rechaza = [&](const QString &motivo) {
        errorFactor(this, motivo);
        Reject = true;
    };
    if (texto.trimmed().isEmpty())
        return rechaza(QStringLiteral("Debe ingresar un valor"));
    if (texto.size() > 10)
        return rechaza(QStringLiteral("Longitud máxima del campo excedida. Máx. 10."));
    if (!UtilFnc::leeNumeroRegional(texto))
        return rechaza(QStringLiteral("El campo solo admite valores numéricos."));
    // A "." is taken for the decimal comma: 12.5 is 12,50.
    const std::optional<Decimal> leido =
        UtilFnc::leeNumeroRegional(QString(texto).replace(u'.', u','));
    if (!leido)
        return rechaza(QStringLiteral("Formato numérico incorrecto.( Formato NNN,NN )"));
    // Rounding comes before the range test, so the limits apply to the two decimals that will be
    // kept: 0,004 becomes 0,00 and is refused, while 100,004 becomes 100,00 and passes.
    const Decimal valor = leido->rounded(2);
    // Thousands dots are removed, leaving the comma as the only separator in the text that is
    // compared and stored.
    const QString normal = valor.format(2).remove(u'.');
    if (!UtilFnc::esNumeroConMascara(normal, QStringLiteral("#.##0,0")))
        return rechaza(QStringLiteral("Formato numérico incorrecto.( Formato NNN,NN )"));
    if (valor <= Decimal() || valor > Decimal(100) || normal.section(u',', 0, 0).size() > 3)
        return rechaza(
            QStringLiteral("El valor ingresado debe ser mayor a cero y menor o igual a 100."));
    // Rewrites the field only when the form differs: 12.5 is replaced by 12,50, while a typed
    // 12,50 is left as it is.
    if (normal != texto)
        adcCertif->setText(normal);
}

void FItem::cmdDelCanc_Click()
{
    // The item is marked after this call whether or not any row was selected.
    FItemListas::quitaElegidas(lstCancel);
    BatchFnc::MarcaItemModificado(true);
}

void FItem::lstCancel_KeyDown(qint16 keyCode, qint16 shift)
{
    Q_UNUSED(shift);
    if (keyCode == 46)
        cmdDelCanc_Click();
}

void FItem::lstCancel_DblClick()
{
    FItemListas::muestraError(lstCancel, 16, this);
}

// Fills the list with one row for each stored cancellation of the current item, adding drawback
// data where it applies.
void FItem::CargaCancel()
{
    Recordset rs;
    // Returning before the clear means that the list keeps its present rows when LeeCancelaciones
    // returns false.
    if (!FItemCancelacionesDb::LeeCancelaciones(Constantes::gIddtActual, gAraCall->Nart, rs))
        return;
    lstCancel->clear();
    const QString si = Constantes::gSi;
    const QString no = Constantes::gNo;
    for (; !rs.eof(); rs.moveNext()) {
        const auto texto = [&rs](const char *campo) {
            return UtilFnc::LeeCampoTexto(rs.value(QString::fromLatin1(campo)));
        };
        const auto numero = [&rs](const char *campo) {
            return UtilFnc::LeeCampoDecimal(rs.value(QString::fromLatin1(campo)));
        };
        // Starts with 21 empty texts, so positions that are not filled below, such as 9, 11, 16
        // and 17, exist and are blank.
        QStringList c(ColumnasCancelacion);
        const QString apu = texto("IDCNAPU");
        c[0] = apu;
        c[1] = cuatroDigitos(texto("NDCNARTAPU"));
        c[2] = cuatroDigitos(texto("NDCNSBTAPU"));
        c[3] = texto("IDCNESPNCE");
        c[4] = numero("QDCNAPU").format(6);
        c[5] = texto("CDCNEXPAPU");
        c[6] = numero("NDCNORDEN").toLocaleString();
        c[7] = texto("CDCNRESOL");
        // The type is worked out again for each row from its own identifier; the one stored on
        // cmdInsCanc belongs to the entry fields.
        const qint16 tipo = BCompartido::ValidaDestinacionCancelada(Constantes::gAduana, apu);
        QString sinMensaje;
        const bool drawback = DrawBack::EsCancelDbk(gAraCall->CStaDbk, apu, tipo, sinMensaje);
        if (drawback) {
            QString tax1;
            QString tax2;
            QString ncm;
            Decimal monto1;
            Decimal monto2;
            // The lookup uses the declaration and the item number, not the row, so all drawback
            // rows of an item receive the same taxes and amounts.
            DrawBack::ObtieneDbkDeItem(Constantes::gIddtActual, gAraCall->Nart, tax1, monto1,
                                       tax2, monto2, ncm);
            c[12] = tax1;
            // An amount without a tax code is left blank, so that the row does not carry a zero
            // that belongs to no tax.
            c[13] = tax1.isEmpty() ? QString() : monto1.toLocaleString();
            c[14] = tax2;
            c[15] = tax2.isEmpty() ? QString() : monto2.toLocaleString();
        }
        c[8] = texto("CDCNNCM");
        c[10] = drawback ? si : no;
        c[18] = numero("QETI").format(2);
        c[19] = numero("QIIM").format(2);
        c[20] = texto("IDCNCTC");
        auto *fila = new QTreeWidgetItem(c);
        // Quantity and order number are figures, so both are aligned to the right.
        fila->setTextAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
        fila->setTextAlignment(6, Qt::AlignRight | Qt::AlignVCenter);
        FItemFilas::ponEtiqueta(fila, QString());
        lstCancel->addTopLevelItem(fila);
    }
}

// Compares the whole identifier in column 0, upper and lower case being different. It ignores the
// item and sub-item columns, so one row for a declaration is enough to return true; an empty list
// gives false.
bool FItem::ExisteRegEnCanc(const QString &pValor)
{
    for (int i = 0; i < lstCancel->topLevelItemCount(); ++i) {
        if (lstCancel->topLevelItem(i)->text(0) == pValor)
            return true;
    }
    return false;
}
