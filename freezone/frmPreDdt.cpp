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

    // The number is the 16-character external number.
    const ZonaFranca::MarcoNumero m =
        ZonaFranca::ArmaMarcoNumero(this, "SFgeneral", "BPrezfAceptar", 16);
    // The two lists are matched by position. Three of the pointers are QLabel, so swapping them
    // here would still compile and put texts in the wrong label.
    std::tie(SFgeneral, LANumDec, adECdec, BPrezfAceptar, LAestado, LAestadodesc) =
        std::tie(m.marco, m.LANumDec, m.adECdec, m.aceptar, m.LAestado, m.LAestadodesc);

    SFdespacho = marco(this, "SFdespacho");
    auto *despacho = new QGridLayout(SFdespacho);
    // The declaration's description labels are members of the FilasDeclaracion base, which is why
    // *this is passed; CargaDeclaracion() later hands them over to be filled.
    ZonaFranca::ArmaFilasDeclaracion(SFdespacho, despacho, *this);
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
    // The hidden columns keep values of the reply beside the ones shown. Column 5 is needed again
    // when presenting: CargaLineasDocumentos() sends it as the first cell of each document.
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

    connect(BPrezfAceptar, &QPushButton::clicked, this, &frmPreDdt::BPrezfAceptar_Click);
    connect(BPrezfPresentar, &QPushButton::clicked, this, &frmPreDdt::BPrezfPresentar_Click);
    connect(BPrezfRecomenzar, &QPushButton::clicked, this, &frmPreDdt::BPrezfRecomenzar_Click);
    connect(BPrezfSalir, &QPushButton::clicked, this, &frmPreDdt::BPrezfSalir_Click);

    InitCarteles();
}

frmPreDdt::~frmPreDdt() = default;

void frmPreDdt::InitCarteles()
{
    // Nothing is loaded yet, so there is nothing to start over; BPrezfAceptar_Click() enables the
    // button once a declaration is shown.
    BPrezfRecomenzar->setEnabled(false);
    setWindowTitle(StringTable::text(860));
    SFdespacho->setTitle(StringTable::text(707));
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
    // A show event can come again while a declaration is on screen. The number's frame is disabled
    // from a successful load until Recomenzar, so in that state the focus and the buttons are left
    // as they are.
    if (!SFgeneral->isEnabled())
        return;
    BPrezfRecomenzar->setEnabled(false);
    adECdec->setTypeUse(Entrel::UseMandatory);
    adECdec->SetFocus();
}

void frmPreDdt::BPrezfAceptar_Click()
{
    // The click stands only for a number the field accepted.
    if (!UtilFnc::ValidaControlesLista({adECdec}))
        return;
    Reloj reloj;
    // Off while the request runs. A refusal or an exception turns it on again for another try;
    // after a success it stays off until Recomenzar.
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
            // Freezes the number. BPrezfPresentar_Click() reads it again from the field, so it has
            // to remain the one whose data is on screen.
            SFgeneral->setEnabled(false);
            BPrezfPresentar->setEnabled(true);
            BPrezfRecomenzar->setEnabled(true);
            // The next key goes to the items shown, as to the first thing of the page: a
            // presentation is sent by its own button, never by an Enter meant for the list.
            if (LVItem->topLevelItemCount() > 0)
                LVItem->setCurrentItem(LVItem->topLevelItem(0));
            LVItem->setFocus();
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

// Asks for the declaration and spreads the reply over the window: PideDeclaracion() is given the
// labels, and the rows from 2 on go to the two lists. Rows are appended and nothing is cleared
// here, so both lists must be empty on entry. Without a reply it returns false before adding a
// row, and the caller lets the user try again.
bool frmPreDdt::CargaDeclaracion(const QString &pNumero)
{
    const auto msg = ZonaFranca::PideDeclaracion(
        QStringLiteral("sd_infpre"), pNumero,
        {LAdestdesc, LAdestinaciondesc, LAimpdesc, LAimpodesc, LAdecdesc, LAdeclarantedesc,
         LAestadodesc},
        this);
    if (!msg)
        return false;
    // Only a warning: the load goes on and Presentar is enabled as for any other declaration.
    if (msg->Celda(1, 6) == u"VENCIDO")
        Catalogo::MuestraAdvertencia(9135);
    for (int i = 2; i < msg->Filas(); ++i) {
        const QString tipo = msg->Celda(i, 0);
        auto c = [&](int columna) { return msg->Celda(i, columna); };
        // The kind in column 0 picks the list: "ART" is an item, "DVD" a document, and a row of
        // another kind is skipped. An item leaves out the reply's column 2, so reply columns 1, 3,
        // 4, 5, 6 and 7 become list columns 0 to 5, with the unit code in 6 turned into its
        // description.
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

// Sends the presentation and chooses the next step from three outcomes. When it is done, Presentar
// stays off, so the same declaration is not sent again without a new load. When the outcome is
// unknown it stays off too. After a plain refusal it comes back on.
void frmPreDdt::BPrezfPresentar_Click()
{
    Reloj reloj;
    BPrezfPresentar->setEnabled(false);
    try {
        // Must be created before the request, since it is asked afterwards whether an unknown
        // outcome turned up in between.
        const MensajeSrv::UnknownOutcomeWatch incierto;
        if (PresentaDeclaracion(adECdec->text(), ZonaFranca::gRefDeclaracion)) {
            reloj.pausa();
            Dialogs::message(QStringLiteral("Declaración Presentada"), QStringLiteral("ZUR"),
                             Dialogs::Icon::Information, Dialogs::Buttons::Ok, this);
            STpaginas->setCurrentIndex(0);
            BPrezfRecomenzar->setFocus();
        } else if (incierto.seen()) {
            // It may have been presented: only asking its data again enables Presentar.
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
    // The documents, one row each, closed by a row "FIN".
    const auto documentos = [this](MensajeSrv &msg) {
        qint16 fila = 1;
        CargaLineasDocumentos(fila, msg);
        msg.PoneCelda(fila, 0, QStringLiteral("FIN"));
    };
    // The filling function is passed along rather than called here. It starts at row 1, and its
    // row counter advances by reference, so "FIN" falls right after the last document: three
    // documents take rows 1 to 3 and "FIN" row 4; with none, "FIN" is row 1.
    if (!ZonaFranca::EnviaAccion(
            QStringLiteral("sd_actpre"), pNumero, pReferencia, documentos,
            QStringLiteral("pida de nuevo los datos de la declaración (Recomenzar, su número y "
                           "Aceptar) para ver su estado antes de presentarla otra vez."),
            this))
        return false;
    // The new state's text comes from the database, not from the reply, and is set only after the
    // action succeeded; a refusal leaves the state that was loaded.
    LAestadodesc->setText(Inicio::gDataBase->PtrLNat(QStringLiteral("ETADDT"), 6));
    return true;
}

// Writes one message row per document, starting at pFila, and leaves pFila on the first free row.
// TextoLista() is asked for list rows counted from 1, hence the loop from 1 up to and including
// the count. An empty list, or a first row without an item number, writes nothing and leaves pFila
// alone.
void frmPreDdt::CargaLineasDocumentos(qint16 &pFila, MensajeSrv &pMsg)
{
    if (LVDoc->topLevelItemCount() == 0 || ZonaFranca::TextoLista(LVDoc, 1, 0).isEmpty())
        return;
    for (qint16 i = 1; i <= LVDoc->topLevelItemCount(); ++i) {
        // Cell 0 takes the hidden column 5, which holds the reply's column 2; cells 1 to 4 take
        // the list columns of the same number. The item number in column 0 is therefore not sent
        // from there.
        pMsg.PoneCelda(pFila, 0, ZonaFranca::TextoLista(LVDoc, i, 5));
        for (qint16 c = 1; c <= 4; ++c)
            pMsg.PoneCelda(pFila, c, ZonaFranca::TextoLista(LVDoc, i, c));
        ++pFila;
    }
}

// Returns the window to how it opened, undoing what a successful BPrezfAceptar_Click() showed,
// enabled and disabled. A state added there needs its reverse here.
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
    // Before the focus is set: a field inside a disabled frame cannot take it.
    SFgeneral->setEnabled(true);
    adECdec->SetFocus();
}

void frmPreDdt::BPrezfSalir_Click()
{
    // Calls done() and not reject(), because reject() is overridden below to come here and the two
    // would call each other without end.
    done(QDialog::Rejected);
}

void frmPreDdt::reject()
{
    BPrezfSalir_Click();
}
