// The free-zone annulment window: its frame, the data request and the annulment.
#include "frmAnuDdt.h"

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
#include <QVBoxLayout>

#include <tuple>

using namespace FormasZF;

// Builds the number frame, the data grid and the buttons, then connects them. InitCarteles comes
// last because it writes captions on widgets that must already exist.
frmAnuDdt::frmAnuDdt(QWidget *parent) : QDialog(parent)
{
    ventanaFija(this, "frmAnuDdt", QString());

    // The number has no fixed length here, unlike the presentation's.
    const ZonaFranca::MarcoNumero m =
        ZonaFranca::ArmaMarcoNumero(this, "fraSFgeneral", "BAnuzfAceptar", 0);
    // Copies the pointers into the window's members by position. Both lists must keep the same
    // order: three of them are QLabel pointers, so a swap among those would still compile.
    std::tie(fraSFgeneral, LANumDec, adECdec, BAnuzfAceptar, LAestado, LAestadodesc) =
        std::tie(m.marco, m.LANumDec, m.adECdec, m.aceptar, m.LAestado, m.LAestadodesc);

    SFdespacho = marco(this, "SFdespacho");
    QWidget *d = SFdespacho;
    auto *g = new QGridLayout(d);
    // The window itself is the FilasDeclaracion that gets filled. The shared rows take 0 to 2, so
    // the rows of this window start at 3.
    ZonaFranca::ArmaFilasDeclaracion(d, g, *this);
    LAprocedimiento = rotulo(d, "LAprocedimiento");
    LAprocdesc = valor(d, "LAprocdesc", 5);
    LAcantitem = rotulo(d, "LAcantitem");
    LAitemdesc = valor(d, "LAitemdesc", 5);
    LAcventa = rotulo(d, "LAcventa");
    LAvendesc = valor(d, "LAvendesc", 5);
    LAvenddesc = descripcion(d, "LAvenddesc");
    LAautosusp = rotulo(d, "LAautosusp");
    LAautdesc = valor(d, "LAautdesc", 5);
    LAdias = rotulo(d, "LAdias");
    LAcievta = rotulo(d, "LAcievta");
    LAciedesc = valor(d, "LAciedesc", 9);
    LApag = rotulo(d, "LApag");
    LApagdesc = valor(d, "LApagdesc", 5);
    LAdepo = rotulo(d, "LAdepo");
    LAdepdesc = valor(d, "LAdepdesc", 5);
    LAdepddesc = descripcion(d, "LAdepddesc");
    LAmonfob = rotulo(d, "LAmonfob");
    LAdevfobdesc = valor(d, "LAdevfobdesc", 4);
    // The three amounts are aligned to the right, so that their decimals line up from row to row.
    LAmonfobdesc = valor(d, "LAmonfobdesc", 12, true);
    LAmonfle = rotulo(d, "LAmonfle");
    LAdevfledesc = valor(d, "LAdevfledesc", 4);
    LAmonfledesc = valor(d, "LAmonfledesc", 12, true);
    LAmonseg = rotulo(d, "LAmonseg");
    LAdevsegdesc = valor(d, "LAdevsegdesc", 4);
    LAmonsegdesc = valor(d, "LAmonsegdesc", 12, true);
    LAmotanu = rotulo(d, "LAmotanu");
    adECmotivo = campo(d, "adECmotivo");
    adECmotivo->setUpperCase(true);
    // The same 40 characters at which AnulaDeclaracion cuts the reason; change both together.
    adECmotivo->setMaxLength(40);
    AnchoSegunFuente::campo(adECmotivo, QString(41, u'W'));
    LAmotanu->setBuddy(adECmotivo);

    // Puts the widgets side by side from the given column: with f = 3 and columna = 3, LAcantitem
    // lands in column 3 and LAitemdesc in column 4.
    auto fila = [g](int f, std::initializer_list<QWidget *> ws, int columna = 0) {
        for (QWidget *w : ws)
            g->addWidget(w, f, columna++);
    };
    fila(3, {LAprocedimiento, LAprocdesc});
    fila(3, {LAcantitem, LAitemdesc}, 3);
    fila(4, {LAcventa, LAvendesc, LAvenddesc});
    fila(4, {LApag, LApagdesc}, 3);
    fila(5, {LAautosusp, LAautdesc, LAdias});
    fila(5, {LAcievta, LAciedesc}, 3);
    fila(6, {LAdepo, LAdepdesc, LAdepddesc});
    fila(7, {LAmonfob, LAdevfobdesc, LAmonfobdesc});
    fila(8, {LAmonfle, LAdevfledesc, LAmonfledesc});
    fila(9, {LAmonseg, LAdevsegdesc, LAmonsegdesc});
    g->addWidget(LAmotanu, 10, 0);
    // Spans columns 1 to 4, the full width beside its caption.
    g->addWidget(adECmotivo, 10, 1, 1, 4);
    // Spare width goes to the column of the descriptions, whose texts vary the most in length.
    g->setColumnStretch(2, 1);

    BAnuzfRecomenzar = boton(this, "BAnuzfRecomenzar", QString());
    BAnuZFAnular = boton(this, "BAnuZFAnular", QString());
    BAnuzfSalir = boton(this, "BAnuzfSalir", QString());
    // Starting again or leaving must work even while the number or the reason would fail its
    // check.
    Entrel::setCausesValidation(BAnuzfRecomenzar, false);
    Entrel::setCausesValidation(BAnuzfSalir, false);
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(BAnuzfRecomenzar);
    botones->addWidget(BAnuZFAnular);
    botones->addWidget(BAnuzfSalir);

    auto *todo = new QVBoxLayout(this);
    todo->addWidget(fraSFgeneral);
    todo->addWidget(SFdespacho);
    // Takes up the free height, so the buttons stay at the bottom while SFdespacho is hidden.
    todo->addStretch();
    todo->addLayout(botones);
    setTabOrder(adECdec, BAnuzfAceptar);
    setTabOrder(BAnuzfAceptar, adECmotivo);
    // From the reason the focus goes to Anular before Recomenzar, although Recomenzar stands first
    // on the screen.
    setTabOrder(adECmotivo, BAnuZFAnular);
    setTabOrder(BAnuZFAnular, BAnuzfRecomenzar);
    setTabOrder(BAnuzfRecomenzar, BAnuzfSalir);

    // The reason is whatever the broker types; only an empty one is refused.
    connect(adECmotivo, &Entrel::CheckValue, this, [this](bool &reject) {
        // A reason made only of spaces counts as empty.
        reject = adECmotivo->text().trimmed().isEmpty();
        if (reject)
            Dialogs::message(StringTable::text(1076), StringTable::text(100),
                             Dialogs::Icon::Critical, Dialogs::Buttons::Ok, this);
    });
    connect(BAnuzfAceptar, &QPushButton::clicked, this, &frmAnuDdt::BAnuzfAceptar_Click);
    connect(BAnuZFAnular, &QPushButton::clicked, this, &frmAnuDdt::BAnuZFAnular_Click);
    connect(BAnuzfRecomenzar, &QPushButton::clicked, this, &frmAnuDdt::BAnuzfRecomenzar_Click);
    connect(BAnuzfSalir, &QPushButton::clicked, this, &frmAnuDdt::BAnuzfSalir_Click);

    InitCarteles();
}

frmAnuDdt::~frmAnuDdt() = default;

// Besides the captions it sets the starting state of two buttons: Salir always works, while
// Recomenzar waits until a declaration is loaded.
void frmAnuDdt::InitCarteles()
{
    BAnuzfSalir->setText(StringTable::text(13));
    BAnuZFAnular->setText(StringTable::text(859));
    BAnuzfRecomenzar->setText(StringTable::text(549));
    SFdespacho->setTitle(StringTable::text(707));
    LAprocedimiento->setText(StringTable::text(116));
    LAcventa->setText(StringTable::text(143));
    LAautosusp->setText(StringTable::text(125));
    LAdias->setText(StringTable::text(838));
    LAcievta->setText(StringTable::text(841));
    LApag->setText(StringTable::text(142));
    LAdepo->setText(StringTable::text(188));
    LAmotanu->setText(StringTable::text(839));
    LAcantitem->setText(StringTable::text(840));
    LAmonfob->setText(StringTable::text(660));
    LAmonfle->setText(StringTable::text(421));
    LAmonseg->setText(StringTable::text(420));
    setWindowTitle(StringTable::text(861));
    BAnuzfRecomenzar->setEnabled(false);
    BAnuzfSalir->setEnabled(true);
    // The reference is shared with the presentation window, so one left by it must not go out with
    // an annulment.
    ZonaFranca::gRefDeclaracion.clear();
}

// Form_Activate runs each time the window is shown, not when it merely regains the focus.
void frmAnuDdt::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Form_Activate();
}

void frmAnuDdt::Form_Activate()
{
    // The number frame is disabled while a declaration is loaded; the focus must then stay where
    // it is.
    if (!fraSFgeneral->isEnabled())
        return;
    adECdec->setTypeUse(Entrel::UseMandatory);
    adECdec->setTypeOfList(Entrel::ListSearch);
    adECdec->SetFocus();
}

// Checks the number alone, because the reason is not asked for until the declaration has been
// loaded. The frames change only after CargaDeclaracion succeeds; otherwise the focus goes back to
// the number.
void frmAnuDdt::BAnuzfAceptar_Click()
{
    if (!UtilFnc::ValidaControlesLista({adECdec}))
        return;
    Reloj reloj;
    // Keeps a second click from sending another request while this one runs.
    BAnuzfAceptar->setEnabled(false);
    try {
        if (CargaDeclaracion(adECdec->text())) {
            LAestado->setVisible(true);
            LAestadodesc->setVisible(true);
            // The frame is enabled and shown before adECmotivo gets the focus, since a disabled or
            // hidden field cannot take it.
            SFdespacho->setEnabled(true);
            SFdespacho->setVisible(true);
            // Locks the number, so the one sent to annul is the one whose data and reference were
            // loaded.
            fraSFgeneral->setEnabled(false);
            BAnuzfRecomenzar->setEnabled(true);
            BAnuZFAnular->setEnabled(true);
            adECmotivo->setTypeUse(Entrel::UseMandatory);
            adECmotivo->SetFocus();
        } else {
            adECdec->SetFocus();
        }
        // After a success the disabled frame still keeps the button from being clicked; it becomes
        // usable again when Recomenzar enables the frame.
        BAnuzfAceptar->setEnabled(true);
    } catch (const std::exception &e) {
        reloj.pausa();
        ZonaFranca::MuestraErrorEjecucion(e, this);
    }
}

// PideDeclaracion fills the labels common to both windows from row 1 of the reply; this adds the
// item count from that row and the rest from row 2. False means that the reason has already been
// told and that no label of this window's own was changed.
bool frmAnuDdt::CargaDeclaracion(const QString &pNumero)
{
    // The labels in braces follow the member order of RotulosDeclaracion. They are all QLabel
    // pointers, so a wrong order would compile and show data under the wrong caption.
    const auto msg = ZonaFranca::PideDeclaracion(
        QStringLiteral("sd_infanu"), pNumero,
        {LAdestdesc, LAdestinaciondesc, LAimpdesc, LAimpodesc, LAdecdesc, LAdeclarantedesc,
         LAestadodesc},
        this);
    if (!msg)
        return false;
    const MensajeSrv &r = *msg;
    LAitemdesc->setText(r.Celda(1, 6));
    LAprocdesc->setText(r.Celda(2, 0));
    LAdepdesc->setText(r.Celda(2, 1));
    QString fecha = Inicio::gDataBase->OperDate();
    // The reply brings only the deposit's code; its name is looked up at the signed-in office and
    // the operation date, and is empty when none is valid.
    LAdepddesc->setText(ZonaFranca::DescDepositoAduana(r.Celda(2, 1), fecha, Constantes::gAduana));
    LAautdesc->setText(r.Celda(2, 2).trimmed());
    LAciedesc->setText(r.Celda(2, 3));
    LAdevfobdesc->setText(r.Celda(2, 4));
    LAmonfobdesc->setText(r.Celda(2, 5));
    LAdevfledesc->setText(r.Celda(2, 6));
    LAmonfledesc->setText(r.Celda(2, 7));
    LAdevsegdesc->setText(r.Celda(2, 8));
    LAmonsegdesc->setText(r.Celda(2, 9));
    LAvendesc->setText(r.Celda(2, 10));
    LAvenddesc->setText(ZonaFranca::DescCondicionVenta(r.Celda(2, 10)));
    LApagdesc->setText(r.Celda(2, 11));
    return true;
}

// Three endings: annulled, where Anular stays disabled and the data frame is closed; unknown
// outcome, where only Recomenzar is offered; and refused or failed, where both buttons come back
// for another try.
void frmAnuDdt::BAnuZFAnular_Click()
{
    Reloj reloj;
    // Disabled before anything else, so that a second click cannot send the annulment twice.
    BAnuZFAnular->setEnabled(false);
    try {
        // Unlike Aceptar, this checks the whole form, the reason included.
        if (!UtilFnc::ValidaControles(this)) {
            BAnuZFAnular->setEnabled(true);
            BAnuzfRecomenzar->setEnabled(true);
            return;
        }
        // Must exist before the call, so that it can notice an unknown outcome while the request
        // runs.
        const MensajeSrv::UnknownOutcomeWatch incierto;
        if (AnulaDeclaracion(adECdec->text(), ZonaFranca::gRefDeclaracion, adECmotivo->text())) {
            SFdespacho->setEnabled(false);
            // reloj lives until this method returns, so it is paused before a message that waits
            // for the user.
            reloj.pausa();
            Catalogo::MuestraError(9138);
            BAnuzfRecomenzar->setFocus();
        } else if (incierto.seen()) {
            // It may have been annulled: only asking its data again enables Anular.
            BAnuzfRecomenzar->setEnabled(true);
            BAnuzfRecomenzar->setFocus();
        } else {
            BAnuZFAnular->setEnabled(true);
            BAnuzfRecomenzar->setEnabled(true);
        }
    } catch (const std::exception &e) {
        reloj.pausa();
        BAnuZFAnular->setEnabled(true);
        BAnuzfRecomenzar->setEnabled(true);
        ZonaFranca::MuestraErrorEjecucion(e, this);
    }
}

// EnviaAccion fills columns 0 to 3 of row 0, so the reason takes column 4. The lambda may hold
// pMotivo by reference because it is used only during that call.
bool frmAnuDdt::AnulaDeclaracion(const QString &pNumero, const QString &pReferencia,
                                 const QString &pMotivo)
{
    // The reason goes in row 0 beside the number.
    const auto motivo = [&pMotivo](MensajeSrv &msg) { msg.PoneCelda(0, 4, pMotivo.left(40)); };
    if (!ZonaFranca::EnviaAccion(
            QStringLiteral("sd_actanu"), pNumero, pReferencia, motivo,
            QStringLiteral("pida de nuevo los datos de la declaración (Recomenzar, su número y "
                           "Aceptar) para ver su estado antes de anularla otra vez."),
            this))
        return false;
    // The new state shown is option 8 of ETADDT, read from the reference data and not from the
    // reply.
    LAestadodesc->setText(Inicio::gDataBase->PtrLNat(QStringLiteral("ETADDT"), 8));
    return true;
}

// Returns to the state MuestraAnuDdt opens the window with, without a request: fields cleared,
// state and data hidden, Anular disabled.
void frmAnuDdt::BAnuzfRecomenzar_Click()
{
    UtilFnc::LimpiaForm(this);
    LAestado->setVisible(false);
    LAestadodesc->setVisible(false);
    SFdespacho->setVisible(false);
    SFdespacho->setEnabled(false);
    BAnuZFAnular->setEnabled(false);
    BMain::MuestraEstadoCampo(adECdec, QStringLiteral("O"));
    BMain::MuestraEstadoCampo(adECmotivo, QStringLiteral("O"));
    BAnuzfRecomenzar->setEnabled(false);
    // Must come before the focus is set, because the number cannot take it while its frame is
    // disabled.
    fraSFgeneral->setEnabled(true);
    adECdec->SetFocus();
}

void frmAnuDdt::BAnuzfSalir_Click()
{
    // Calls done and not reject, since reject is overridden below to come here and the two would
    // call each other without end.
    done(QDialog::Rejected);
}

// The Escape key and the closing of the dialog arrive here, so they leave by the same path as the
// Salir button.
void frmAnuDdt::reject()
{
    BAnuzfSalir_Click();
}
