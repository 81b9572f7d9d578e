// The free-zone presentation window: its frame, the data request and the presentation.
#include "frmPreDdt.h"

#include "AnchoSegunFuente.h"
#include "BMainFields.h"
#include "CDataBase.h"
#include "CatalogoMensajes.h"
#include "Dialogs.h"
#include "Entrel.h"
#include "FormasZF.h"
#include "Globals.h"
#include "MensajeSrv.h"
#include "Reloj.h"
#include "StringTable.h"
#include "UtilFncValidation.h"
#include "UtilFncWindows.h"
#include "ZelSrv.h"
#include "ZonaFranca.h"
#include "ZonaFrancaVentanas.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <tuple>

using namespace FormasZF;

frmPreDdt::frmPreDdt(QWidget *parent) : QDialog(parent)
{
    ventanaFija(this, "frmPreDdt", QString());

    SFgeneral = marco(this, "SFgeneral");
    LANumDec = rotulo(SFgeneral, "LANumDec");
    adECdec = campo(SFgeneral, "adECdec");
    adECdec->setUpperCase(true);
    adECdec->setFixedLength(16);
    adECdec->setMaxLength(16);
    adECdec->setButtonVisible(true);
    adECdec->setTypeOfList(Entrel::ListSearch);
    AnchoSegunFuente::campo(adECdec, QString(17, u'W'));
    LANumDec->setBuddy(adECdec);
    BPrezfAceptar = boton(SFgeneral, "BPrezfAceptar", QString());
    LAestado = rotulo(SFgeneral, "LAestado");
    LAestadodesc = valor(SFgeneral, "LAestadodesc", 14);
    auto *general = new QHBoxLayout(SFgeneral);
    general->addWidget(LANumDec);
    general->addWidget(adECdec);
    general->addWidget(BPrezfAceptar);
    general->addSpacing(20);
    general->addWidget(LAestado);
    general->addWidget(LAestadodesc);
    general->addStretch();

    SFdespacho = marco(this, "SFdespacho");
    Ladestinacion = rotulo(SFdespacho, "Ladestinacion");
    LAdestdesc = valor(SFdespacho, "LAdestdesc", 5);
    LAdestinaciondesc = rotulo(SFdespacho, "LAdestinaciondesc");
    LAimportador = rotulo(SFdespacho, "LAimportador");
    LAimpdesc = valor(SFdespacho, "LAimpdesc", 11);
    LAimpodesc = rotulo(SFdespacho, "LAimpodesc");
    LAdeclarante = rotulo(SFdespacho, "LAdeclarante");
    LAdecdesc = valor(SFdespacho, "LAdecdesc", 11);
    LAdeclarantedesc = rotulo(SFdespacho, "LAdeclarantedesc");
    auto *despacho = new QGridLayout(SFdespacho);
    int fila = 0;
    for (auto [r, v, d] : {std::tuple{Ladestinacion, LAdestdesc, LAdestinaciondesc},
                           std::tuple{LAimportador, LAimpdesc, LAimpodesc},
                           std::tuple{LAdeclarante, LAdecdesc, LAdeclarantedesc}}) {
        despacho->addWidget(r, fila, 0);
        despacho->addWidget(v, fila, 1);
        despacho->addWidget(d, fila, 2);
        ++fila;
    }
    despacho->setColumnStretch(2, 1);

    SFpaginas = marco(this, "SFpaginas");
    STpaginas = new QTabWidget(SFpaginas);
    STpaginas->setObjectName(QStringLiteral("STpaginas"));
    LVItem = lista(STpaginas, "LVItem",
                   {QStringLiteral("Ítem"), QStringLiteral("Posición NCE"),
                    QStringLiteral("Pos. Naladisa"), QStringLiteral("Lista"),
                    QStringLiteral("Unid. Declarada"), QStringLiteral("Cantidad Declarada")});
    LVDoc = lista(STpaginas, "LVDoc",
                  {QStringLiteral("Ítem"), QStringLiteral("Documento"),
                   QStringLiteral("Referencia"), QStringLiteral("Pres. Decl"),
                   QStringLiteral("Pres. Real"), QString(), QString(), QString()});
    for (int c : {5, 6, 7})
        LVDoc->setColumnHidden(c, true);
    STpaginas->addTab(LVItem, QStringLiteral("Items"));
    STpaginas->addTab(LVDoc, QStringLiteral(" Documentos "));
    auto *paginas = new QVBoxLayout(SFpaginas);
    paginas->addWidget(STpaginas);
    SFpaginas->setMinimumWidth(fontMetrics().horizontalAdvance(QString(90, u'X')));

    BPrezfRecomenzar = boton(this, "BPrezfRecomenzar", QString());
    BPrezfPresentar = boton(this, "BPrezfPresentar", QString());
    BPrezfSalir = boton(this, "BPrezfSalir", QString());
    Entrel::setCausesValidation(BPrezfRecomenzar, false);
    Entrel::setCausesValidation(BPrezfSalir, false);
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(BPrezfRecomenzar);
    botones->addWidget(BPrezfPresentar);
    botones->addWidget(BPrezfSalir);

    auto *todo = new QVBoxLayout(this);
    todo->addWidget(SFgeneral);
    todo->addWidget(SFdespacho);
    todo->addWidget(SFpaginas, 1);
    // Keeps the number at the top while the data frames are hidden.
    todo->addStretch();
    todo->addLayout(botones);
    setTabOrder(adECdec, BPrezfAceptar);
    setTabOrder(BPrezfAceptar, STpaginas);
    setTabOrder(STpaginas, BPrezfPresentar);
    setTabOrder(BPrezfPresentar, BPrezfRecomenzar);
    setTabOrder(BPrezfRecomenzar, BPrezfSalir);

    connect(adECdec, &Entrel::CheckValue, this, &frmPreDdt::adECdec_CheckValue);
    connect(adECdec, &Entrel::Validate, this, &frmPreDdt::adECdec_Validate);
    connect(adECdec, &Entrel::ButtonClick, this, [this] { ZonaFranca::EligeDeclaracion(adECdec); });
    connect(BPrezfAceptar, &QPushButton::clicked, this, &frmPreDdt::BPrezfAceptar_Click);
    connect(BPrezfPresentar, &QPushButton::clicked, this, &frmPreDdt::BPrezfPresentar_Click);
    connect(BPrezfRecomenzar, &QPushButton::clicked, this, &frmPreDdt::BPrezfRecomenzar_Click);
    connect(BPrezfSalir, &QPushButton::clicked, this, &frmPreDdt::BPrezfSalir_Click);

    InitCarteles();
}

frmPreDdt::~frmPreDdt() = default;

void frmPreDdt::InitCarteles()
{
    BPrezfRecomenzar->setEnabled(false);
    setWindowTitle(StringTable::text(860));
    LANumDec->setText(StringTable::text(113));
    LAestado->setText(StringTable::text(211));
    BPrezfAceptar->setText(StringTable::text(12));
    SFdespacho->setTitle(StringTable::text(707));
    Ladestinacion->setText(StringTable::text(114));
    LAimportador->setText(StringTable::text(321));
    LAdeclarante->setText(StringTable::text(837));
    BPrezfRecomenzar->setText(StringTable::text(549));
    BPrezfPresentar->setText(StringTable::text(858));
    BPrezfSalir->setText(StringTable::text(13));
}

void frmPreDdt::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Form_Activate();
}

void frmPreDdt::Form_Activate()
{
    if (!SFgeneral->isEnabled())
        return;
    BPrezfRecomenzar->setEnabled(false);
    adECdec->setTypeUse(Entrel::UseMandatory);
    adECdec->SetFocus();
}

void frmPreDdt::adECdec_CheckValue(bool &reject)
{
    reject = !ZonaFranca::ValidaDestinacionZF(adECdec->text(), 1);
}

void frmPreDdt::adECdec_Validate(bool &cancel)
{
    if (!cancel)
        BPrezfAceptar->setEnabled(true);
}

void frmPreDdt::BPrezfAceptar_Click()
{
    // The click stands only for a number the field accepted.
    if (!UtilFnc::ValidaControlesLista({adECdec}))
        return;
    Reloj reloj;
    BPrezfAceptar->setEnabled(false);
    try {
        if (CargaDeclaracion(adECdec->text())) {
            STpaginas->setCurrentIndex(0);
            LAestado->setVisible(true);
            LAestadodesc->setVisible(true);
            SFdespacho->setEnabled(true);
            SFdespacho->setVisible(true);
            SFpaginas->setVisible(true);
            SFpaginas->setEnabled(true);
            SFgeneral->setEnabled(false);
            BPrezfPresentar->setEnabled(true);
            BPrezfRecomenzar->setEnabled(true);
            BPrezfPresentar->setFocus();
        } else {
            BPrezfAceptar->setEnabled(true);
            adECdec->SetFocus();
        }
    } catch (const std::exception &e) {
        reloj.pausa();
        BPrezfAceptar->setEnabled(true);
        ZonaFranca::MuestraErrorEjecucion(e, this);
    }
}

bool frmPreDdt::CargaDeclaracion(const QString &pNumero)
{
    const auto msg = ZonaFranca::PideDeclaracion(
        QStringLiteral("sd_infpre"), pNumero,
        {LAdestdesc, LAdestinaciondesc, LAimpdesc, LAimpodesc, LAdecdesc, LAdeclarantedesc,
         LAestadodesc},
        this);
    if (!msg)
        return false;
    if (msg->Celda(1, 6) == u"VENCIDO")
        Catalogo::MuestraAdvertencia(9135);
    for (int i = 2; i < msg->Filas(); ++i) {
        const QString tipo = msg->Celda(i, 0);
        auto c = [&](int columna) { return msg->Celda(i, columna); };
        if (tipo == u"ART") {
            auto *fila =
                new QTreeWidgetItem({c(1), c(3), c(4), c(5), ZonaFranca::DescUnidad(c(6)), c(7)});
            fila->setTextAlignment(5, Qt::AlignRight | Qt::AlignVCenter);
            LVItem->addTopLevelItem(fila);
        } else if (tipo == u"DVD") {
            LVDoc->addTopLevelItem(new QTreeWidgetItem(
                {c(1), c(3), c(4), c(5), ZonaFranca::DescUnidad(c(6)), c(2), c(5), c(4)}));
        }
    }
    return true;
}

void frmPreDdt::BPrezfPresentar_Click()
{
    Reloj reloj;
    BPrezfPresentar->setEnabled(false);
    try {
        if (PresentaDeclaracion(adECdec->text(), ZonaFranca::gRefDeclaracion)) {
            reloj.pausa();
            Dialogs::message(QStringLiteral("Declaración Presentada"), QStringLiteral("ZUR"),
                             Dialogs::Icon::Information, Dialogs::Buttons::Ok, this);
            STpaginas->setCurrentIndex(0);
            BPrezfRecomenzar->setFocus();
        } else {
            BPrezfPresentar->setEnabled(true);
        }
    } catch (const std::exception &e) {
        reloj.pausa();
        BPrezfPresentar->setEnabled(true);
        ZonaFranca::MuestraErrorEjecucion(e, this);
    }
}

bool frmPreDdt::PresentaDeclaracion(const QString &pNumero, const QString &pReferencia)
{
    auto msg = std::make_unique<MensajeSrv>();
    msg->Limpia();
    msg->PoneCelda(0, 0, pNumero);
    msg->PoneCelda(0, 1, pReferencia);
    msg->PoneCelda(0, 2, Inicio::gCuit);
    msg->PoneCelda(0, 3, ZonaFranca::FechaOperacionWire());
    qint16 fila = 1;
    CargaLineasDocumentos(fila, *msg);
    msg->PoneCelda(fila, 0, QStringLiteral("FIN"));
    msg->setUnknownOutcomeAdvice(
        QStringLiteral("Pida de nuevo los datos de la declaración para ver su estado antes de "
                       "presentarla otra vez."));
    QString error;
    if (!ZelSrv::LlamaServicio(QStringLiteral("sd_actpre"), msg, error))
        return false;
    if (ZonaFranca::RespuestaRechazadaMuestra(*msg, this))
        return false;
    LAestadodesc->setText(Inicio::gDataBase->PtrLNat(QStringLiteral("ETADDT"), 6));
    return true;
}

void frmPreDdt::CargaLineasDocumentos(qint16 &pFila, MensajeSrv &pMsg)
{
    if (LVDoc->topLevelItemCount() == 0 || ZonaFranca::TextoLista(LVDoc, 1, 0).isEmpty())
        return;
    for (qint16 i = 1; i <= LVDoc->topLevelItemCount(); ++i) {
        pMsg.PoneCelda(pFila, 0, ZonaFranca::TextoLista(LVDoc, i, 5));
        for (qint16 c = 1; c <= 4; ++c)
            pMsg.PoneCelda(pFila, c, ZonaFranca::TextoLista(LVDoc, i, c));
        ++pFila;
    }
}

void frmPreDdt::BPrezfRecomenzar_Click()
{
    UtilFnc::LimpiaForm(this);
    SFpaginas->setVisible(false);
    LAestado->setVisible(false);
    LAestadodesc->setVisible(false);
    SFdespacho->setVisible(false);
    SFdespacho->setEnabled(false);
    SFpaginas->setEnabled(false);
    BPrezfPresentar->setEnabled(false);
    BMain::MuestraEstadoCampo(adECdec, QStringLiteral("O"));
    BPrezfAceptar->setEnabled(true);
    SFgeneral->setEnabled(true);
    adECdec->SetFocus();
}

void frmPreDdt::BPrezfSalir_Click()
{
    done(QDialog::Rejected);
}

void frmPreDdt::reject()
{
    BPrezfSalir_Click();
}
