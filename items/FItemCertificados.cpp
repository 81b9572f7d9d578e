// Item form: the type-and-classification certificates tab, the certificate input lines the
// item uses, each verified with the central system.
#include "FItem.h"

#include "BMainFields.h"
#include "BatchFncItem.h"
#include "BatchFncListas.h"
#include "CAraCall.h"
#include "CatalogoMensajes.h"
#include "CtcFnc.h"
#include "Dialogs.h"
#include "Entrel.h"
#include "ErrorTexto.h"
#include "FItemCampo.h"
#include "FItemCancelacionesDb.h"
#include "FItemEventos.h"
#include "FItemFilas.h"
#include "FItemListas.h"
#include "Globals.h"
#include "ItemDb.h"
#include "Recordset.h"
#include "StringTable.h"
#include "UtilFnc.h"

#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

// Sets the input rules of the certificate code and its line number, prepares the list and connects
// the tab. The delete, double-click and key handlers run inside conErrores, whereas BInsCtc_Click
// traps its own errors.
void FItem::conectaCertificados()
{
    using FItemEventos::conErrores;
    AcICtc->setTypeMask(0);
    AcICtc->setUpperCase(true);
    AcICtc->setMaxLength(14);
    AcICtc->setFixedLength(14);
    AcInsCtc->setTypeMask(2);
    AcInsCtc->setNIntegers(2);
    AcInsCtc->setAlignment(1);
    // Rows stay in the order in which they were loaded or inserted.
    lVCtc->setSortingEnabled(false);
    lVCtc->setColumnCount(5);
    // The hidden fifth column, index 4, is the one lVCtc_DblClick hands to muestraError. Both
    // places that build rows leave it empty.
    lVCtc->setColumnHidden(4, true);
    // Several rows can be chosen and removed in one go.
    lVCtc->setSelectionMode(QAbstractItemView::ExtendedSelection);

    for (Entrel *campo : {AcICtc, AcInsCtc})
        FItemEventos::alEnfocar(campo->lineEdit(), [this] { AcICtc_GotFocus(); });
    connect(BInsCtc, &QPushButton::clicked, this, [this] { BInsCtc_Click(); });
    connect(BDelCtc, &QPushButton::clicked, this,
            [this] { conErrores(this, [this] { BDelCtc_Click(); }); });
    connect(lVCtc, &QTreeWidget::itemDoubleClicked, this,
            [this] { conErrores(this, [this] { lVCtc_DblClick(); }); });
    // Delete is passed on as 46, the value lVCtc_KeyDown tests for; other keys arrive as 0 and do
    // nothing.
    FItemEventos::alPresionarTecla(lVCtc, [this](int tecla) {
        conErrores(this, [&] { lVCtc_KeyDown(tecla == Qt::Key_Delete ? 46 : 0, 0); });
    });
}

void FItem::muestraErrorInsercion(const std::exception &e)
{
    Dialogs::message(QStringLiteral("Error: [%1] - %2")
                         .arg(ErrorTexto::numero(e))
                         .arg(ErrorTexto::descripcion(e)),
                     QString::fromUtf16(ApplicationTitle) + QStringLiteral(" - Error"),
                     Dialogs::Icon::Critical, Dialogs::Buttons::Ok, this);
}

// Brings a tab to the front if it is enabled. For a disabled one the focus moves to BPresup and
// the amounts tab is shown, so the user is not left typing in a field whose page cannot be opened.
void FItem::enfocaPestana(int pTab)
{
    if (TInfo->isTabEnabled(pTab)) {
        TInfo->setCurrentIndex(pTab);
        return;
    }
    BPresup->setFocus();
    TInfo->setCurrentIndex(TabMontos);
}

void FItem::AcICtc_GotFocus()
{
    enfocaPestana(TabCtc);
}

// Adds a certificate line only after three checks: both inputs filled, the pair not yet used in
// the item, and a positive answer from the central system. A refusal returns early and leaves both
// inputs in place for correction.
void FItem::BInsCtc_Click()
{
    const FItemCampo::Espera espera;
    try {
        if (AcICtc->text().isEmpty() || AcInsCtc->text().isEmpty()) {
            Catalogo::MuestraError(2002);
            AcICtc->SetFocus();
            return;
        }
        const QString ictc = FItemCampo::codigo(AcICtc);
        const qint32 linea = qint32(AcInsCtc->value().toInt());
        // The repeat check takes code and line number together and comes before the query, so a
        // repeated pair costs no call.
        if (BatchFnc::ExisteCtcItem(*this, ictc, linea)) {
            Catalogo::MuestraError(2001);
            return;
        }
        QString mensaje = QStringLiteral("0");
        QList<CtcFnc::VerificacionCtc> respuesta;
        const auto critico = [this](const QString &texto) {
            Dialogs::message(texto, StringTable::text(1091), Dialogs::Icon::Critical,
                             Dialogs::Buttons::Ok, this);
        };
        if (!CtcFnc::VerificaCtc(ictc, linea, respuesta,
                                 ItemDb::ObtieneCuitImpExp(Constantes::gIddtActual),
                                 FItemCampo::codigo(AcIespnce), FItemCampo::codigo(AcCartuntdcl),
                                 mensaje)) {
            critico(mensaje);
            return;
        }
        // A call that succeeded can still carry a refusal. Any text other than "OK" is itself the
        // reason shown, and an empty reply is tested first because first() needs an element.
        if (respuesta.isEmpty() || respuesta.first().OK != u"OK") {
            critico(respuesta.isEmpty() ? Catalogo::ObtieneMensaje(16) : respuesta.first().OK);
            return;
        }
        // Columns must match those of CargaCtc: code, line number, whole number, amount with two
        // decimals, and the hidden column.
        auto *fila = new QTreeWidgetItem({AcICtc->text(), AcInsCtc->text(),
                                          QString::number(respuesta.first().C3),
                                          respuesta.first().C4.format(2), QString()});
        fila->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
        // Rows inserted here carry gSi, while rows loaded by CargaCtc carry an empty tag, which
        // keeps the two kinds apart.
        FItemFilas::ponEtiqueta(fila, Constantes::gSi);
        lVCtc->addTopLevelItem(fila);
        // The inputs are emptied only once the row is in the list, ready for the next certificate.
        for (Entrel *campo : {AcICtc, AcInsCtc}) {
            campo->setValue(Value());
            BMain::MuestraEstadoCampo(campo, QStringLiteral("F"));
        }
        BatchFnc::MarcaItemModificado(true);
    } catch (const std::exception &e) {
        muestraErrorInsercion(e);
    }
}

// Used by the delete button and by the Delete key.
void FItem::BDelCtc_Click()
{
    FItemListas::quitaElegidas(lVCtc);
    BatchFnc::MarcaItemModificado(true);
}

void FItem::lVCtc_DblClick()
{
    FItemListas::muestraError(lVCtc, 4, this);
}

void FItem::lVCtc_KeyDown(qint16 keyCode, qint16 shift)
{
    Q_UNUSED(shift);
    if (keyCode == 46)
        BDelCtc_Click();
}

// Fills the list from the item's stored certificates. It is emptied first, so when either test
// below returns early the certificates of a previously shown item do not remain.
void FItem::CargaCtc()
{
    lVCtc->clear();
    QString mensaje;
    if (!CtcFnc::VerifIngCtc(Constantes::gIddtActual, mensaje))
        return;
    Recordset rs;
    if (!FItemCancelacionesDb::LeeCertificados(Constantes::gIddtActual, gAraCall->Nart, rs))
        return;
    for (; !rs.eof(); rs.moveNext()) {
        // Reads a numeric column as a decimal and drops its fraction by rounding, so a stored 3.00
        // is shown as "3".
        const auto entero = [&rs](const char *campo) {
            return QString::number(
                UtilFnc::LeeCampoDecimal(rs.value(QString::fromLatin1(campo))).rounded(0).toLongLong());
        };
        auto *fila = new QTreeWidgetItem(
            {UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("IETI"))), entero("NIIMORDEN"),
             entero("NETIVER"),
             UtilFnc::LeeCampoDecimal(rs.value(QStringLiteral("NCIDSRES"))).format(2), QString()});
        fila->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
        FItemFilas::ponEtiqueta(fila, QString());
        lVCtc->addTopLevelItem(fila);
    }
}
