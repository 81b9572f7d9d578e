// Item form: the locally bought inputs tab, each input one of the input lines of the item's
// own certificate.
#include "FItem.h"

#include "BMainFields.h"
#include "BatchFncItem.h"
#include "BatchFncListas.h"
#include "BatchFncValida.h"
#include "CAraCall.h"
#include "CCtc.h"
#include "CDataBase.h"
#include "CatalogoIdentificadores.h"
#include "CatalogoMensajes.h"
#include "CatalogoSubregimen.h"
#include "Dialogs.h"
#include "Entrel.h"
#include "FItemCampo.h"
#include "FItemCancelacionesDb.h"
#include "FItemEventos.h"
#include "FItemFilas.h"
#include "FItemListas.h"
#include "Globals.h"
#include "Recordset.h"
#include "UtilFnc.h"

#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

// Sets the format of the fields and list before connecting their events. Meant to run once for
// each form, since a second call would double the connections.
void FItem::conectaInsumos()
{
    using FItemEventos::conErrores;
    AcIafidoc->setTypeMask(0);
    AcIafidoc->setUpperCase(true);
    AcIafidoc->setMaxLength(39);
    AcCaficVen->setTypeMask(0);
    AcCaficVen->setUpperCase(true);
    AcCaficVen->setMaxLength(11);
    // A CUIT has exactly 11 digits, so the maximum and the fixed length agree.
    AcCaficVen->setFixedLength(11);
    AcQaficanc->setTypeMask(7);
    AcQaficanc->setNIntegers(14);
    AcQaficanc->setNDecimals(2);
    // Room for 14 integer digits with 4 thousands marks, the decimal mark and 2 decimals: 14 + 4 +
    // 1 + 2 = 21.
    AcQaficanc->setMaxLength(21);
    AcQaficanc->setAlignment(1);
    ACNcm->setTypeMask(0);
    ACNcm->setUpperCase(true);
    ACNcm->setMaxLength(10);
    ACNcm->setFixedLength(10);
    lVInsPlz->setSortingEnabled(false);
    lVInsPlz->setColumnCount(6);
    // Column 4 keeps the order number of the certificate's input line, and column 5 the error text
    // that a double click shows.
    lVInsPlz->setColumnHidden(4, true);
    lVInsPlz->setColumnHidden(5, true);
    lVInsPlz->setSelectionMode(QAbstractItemView::ExtendedSelection);

    for (Entrel *campo : {AcIafidoc, AcCaficVen, AcQaficanc})
        FItemEventos::alEnfocar(campo->lineEdit(), [this] { AcIafidoc_GotFocus(); });
    using Check = void (FItem::*)(bool &);
    const QList<QPair<Entrel *, Check>> checks = {
        {AcCaficVen, &FItem::AcCaficVen_CheckValue},
        {AcQaficanc, &FItem::AcQaficanc_CheckValue},
        {ACNcm, &FItem::ACNcm_CheckValue},
    };
    for (const auto &[campo, check] : checks)
        connect(campo, &Entrel::CheckValue, this, [this, check = check](bool &rechazo) {
            FItemCampo::atrapa(this, [&] { (this->*check)(rechazo); });
        });
    // Connected without conErrores because BInsPlz_Click catches its own exceptions.
    connect(BInsPlz, &QPushButton::clicked, this, [this] { BInsPlz_Click(); });
    connect(BDelPlz, &QPushButton::clicked, this,
            [this] { conErrores(this, [this] { BDelPlz_Click(); }); });
    connect(lVInsPlz, &QTreeWidget::itemDoubleClicked, this,
            [this] { conErrores(this, [this] { lVInsPlz_DblClick(); }); });
    FItemEventos::alPresionarTecla(lVInsPlz, [this](int tecla) {
        conErrores(this, [&] { lVInsPlz_KeyDown(tecla == Qt::Key_Delete ? 46 : 0, 0); });
    });
}

void FItem::AcIafidoc_GotFocus()
{
    enfocaPestana(TabInsumos);
}

void FItem::AcCaficVen_CheckValue(bool &Reject)
{
    if (Catalogo::ValidaCuit(AcCaficVen->text()))
        return;
    Catalogo::MuestraError(2003);
    Reject = true;
}

void FItem::AcQaficanc_CheckValue(bool &Reject)
{
    QString errText;
    // The flag is only ever raised, here and in the other two checks, so a valid value does not
    // undo a refusal already set.
    if (!BatchFnc::ValidaQaficanc(FItemCampo::numero(AcQaficanc), errText))
        Reject = true;
}

void FItem::ACNcm_CheckValue(bool &Reject)
{
    QString errText;
    if (!BatchFnc::ValidaPosicionNCM(FItemCampo::codigo(ACNcm), errText))
        Reject = true;
}

// Tests in turn that the fields are complete, that the input is not listed yet and that the
// certificate has it. Each refusal returns before the fields are cleared, so the user can correct
// what was typed.
void FItem::BInsPlz_Click()
{
    const FItemCampo::Espera espera;
    try {
        if (AcIafidoc->text().isEmpty() || AcCaficVen->text().isEmpty() ||
            ACNcm->text().isEmpty() || FItemCampo::numero(AcQaficanc) <= Decimal()) {
            Catalogo::MuestraError(2002);
            AcIafidoc->SetFocus();
            return;
        }
        // Document, CUIT and tariff position make the key. The quantity is not part of it, so the
        // same three with another amount are still a duplicate.
        if (BatchFnc::ExisteInsumoPlaza(*this, FItemCampo::codigo(AcIafidoc), AcCaficVen->text(),
                                        ACNcm->text())) {
            Catalogo::MuestraError(2001);
            return;
        }
        const std::shared_ptr<CInsumo> insumo = gAraCall->CTC().Insumos().FindPosNcm(ACNcm->text());
        if (!insumo) {
            Catalogo::MuestraError(154);
            return;
        }
        auto *fila = new QTreeWidgetItem({AcIafidoc->text(), AcCaficVen->text(), ACNcm->text(),
                                          FItemCampo::numero(AcQaficanc).format(2),
                                          QString::number(insumo->Orden), QString()});
        fila->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
        // Tells rows added here from those CargaAfi loads, which get an empty tag.
        FItemFilas::ponEtiqueta(fila, Constantes::gSi);
        lVInsPlz->addTopLevelItem(fila);
        AcIafidoc->setValue(Value());
        AcCaficVen->setValue(Value());
        AcQaficanc->setText(QString());
        ACNcm->setText(QString());
        for (Entrel *campo : {AcIafidoc, AcCaficVen, AcQaficanc, ACNcm})
            BMain::MuestraEstadoCampo(campo, QStringLiteral("F"));
        BatchFnc::MarcaItemModificado(true);
    } catch (const std::exception &e) {
        muestraErrorInsercion(e);
    }
}

void FItem::BDelPlz_Click()
{
    // The list allows extended selection, so one click can remove several rows.
    FItemListas::quitaElegidas(lVInsPlz);
    BatchFnc::MarcaItemModificado(true);
}

void FItem::lVInsPlz_DblClick()
{
    FItemListas::muestraError(lVInsPlz, 5, this);
}

void FItem::lVInsPlz_KeyDown(qint16 keyCode, qint16 shift)
{
    Q_UNUSED(shift);
    if (keyCode == 46)
        BDelPlz_Click();
}

void FItem::CargaAfi()
{
    // Cleared before the tests, so a subregime without certificates, or a read that gives false,
    // leaves the list empty.
    lVInsPlz->clear();
    if (!Catalogo::RequiereCtc(Inicio::baseDeDatos().OperDate(), Constantes::gIstaActual))
        return;
    Recordset rs;
    if (!FItemCancelacionesDb::LeeInsumosPlaza(Constantes::gIddtActual, gAraCall->Nart, rs))
        return;
    for (; !rs.eof(); rs.moveNext()) {
        const auto texto = [&rs](const char *campo) {
            return UtilFnc::LeeCampoTexto(rs.value(QString::fromLatin1(campo)));
        };
        // Same column order as the rows BInsPlz_Click builds, with the tariff position taken from
        // CAFIPARA; the order number stays empty in loaded rows.
        auto *fila = new QTreeWidgetItem(
            {texto("IAFIDOC"), texto("CAFICVEN"), texto("CAFIPARA"),
             UtilFnc::LeeCampoDecimal(rs.value(QStringLiteral("QAFICANC"))).format(2), QString(),
             QString()});
        fila->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
        FItemFilas::ponEtiqueta(fila, QString());
        lVInsPlz->addTopLevelItem(fila);
    }
}
