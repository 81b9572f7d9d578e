// Item form: "Ac&eptar", "&Almacenar" and closing the form after an item was dealt with.
#include "FItem.h"

#include "BatchFncCtc.h"
#include "BatchFncItem.h"
#include "BatchFncValida.h"
#include "CAraCall.h"
#include "CCtc.h"
#include "CDataBase.h"
#include "CatalogoMensajes.h"
#include "Dialogs.h"
#include "Entrel.h"
#include "ErrorTexto.h"
#include "EstadoDb.h"
#include "FItemCampo.h"
#include "FItemGraba.h"
#include "Globals.h"
#include "ItemDb.h"
#include "MensajeSrv.h"
#include "MenuFnc.h"
#include "StringTable.h"
#include "UtilFncValidation.h"
#include "ZelOfic.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

// Disables the form while a button works; every way out enables it again unless the form
// was unloaded meanwhile.
class FormOcupado
{
public:
    explicit FormOcupado(QWidget *form) : m_form(form) { form->setEnabled(false); }
    ~FormOcupado()
    {
        if (m_form)
            m_form->setEnabled(true);
    }
    // To be called before the form is unloaded, so that the destructor does not touch a form that
    // may be gone.
    void descargado() { m_form = nullptr; }
    FormOcupado(const FormOcupado &) = delete;
    FormOcupado &operator=(const FormOcupado &) = delete;

private:
    // Not owned; null once descargado() was called.
    QWidget *m_form;
};

void muestraErrorBoton(const std::exception &e, QWidget *form)
{
    Dialogs::message(
        QStringLiteral("Error: %1 (%2)").arg(ErrorTexto::numero(e)).arg(ErrorTexto::descripcion(e)),
        QString::fromUtf16(ApplicationTitle) + QStringLiteral(" - Error"), Dialogs::Icon::Critical,
        Dialogs::Buttons::Ok, form);
}

} // namespace

void FItem::conectaGrabado()
{
    connect(BOk, &QPushButton::clicked, this, &FItem::BOk_Click);
    connect(BAlmacenar, &QPushButton::clicked, this, &FItem::BAlmacenar_Click);
}

// Callers holding a FormOcupado release it with descargado() first, since this unloads the form.
void FItem::CierraItem()
{
    MenuFnc::HabilitaMenuDeclaracion();
    Ara.Limpia();
    Form_Unload();
}

// Stops at the first check that fails, before anything is written. A failure of the locally bought
// inputs also brings their tab forward and puts the focus on their list.
bool FItem::AceptaValidaciones()
{
    if (!ValidaMontosItem())
        return false;
    CCtc &ctc = gAraCall->CTC();
    // The certificate is recalculated for the quantity now declared before it is handed to
    // ValidaInsumosPlazaCtc.
    ctc.CalculoMinIns(AcQartuntdcl->value().toDecimal());
    if (!BatchFnc::ValidaInsumosPlazaCtc(*this, Inicio::baseDeDatos().OperDate(),
                                         Constantes::gIstaActual, ctc)) {
        TInfo->setCurrentIndex(TabInsumos);
        lVInsPlz->setFocus();
        return false;
    }
    if (!validaCancelacionesItem(Inicio::baseDeDatos().OperDate()))
        return false;
    return ValidaSubitems();
}

// Accepts the item in a fixed order: field checks, item checks, local store with commit, send to
// the central system, marking as sent, closing. Mode 2 goes to the deletion instead, and gNoUpdate
// closes the form without storing. The early returns that leave the form open rely on FormOcupado
// to enable it again.
void FItem::BOk_Click()
{
    FormOcupado ocupado(this);
    const FItemCampo::Espera espera;
    CAraCall &ara = *gAraCall;
    try {
        if (gModo == 2) {
            // True means that the form may close, not that a row was deleted: declining the
            // question also answers true.
            if (BorraConfirmada()) {
                ocupado.descargado();
                CierraItem();
                Constantes::gPacOri = QStringLiteral("N");
            }
            return;
        }
        if (ara.CArtStuDev == Constantes::gInvalido)
            return;
        if (gNoUpdate) {
            ocupado.descargado();
            CierraItem();
            return;
        }
        // A disabled Qt widget cannot take the focus, so the form is enabled while its fields are
        // checked and disabled again before the store.
        setEnabled(true);
        if (!UtilFnc::ValidaObligatorios(this, {AcMartfob}) || !UtilFnc::ValidaControles(this)) {
            BatchFnc::MarcaItemModificado(true);
            return;
        }
        setEnabled(false);
        if (ara.CArtStuDev == Constantes::gInvalido)
            return;
        // Kept now because GuardaAceptado ends in ItemGuardado, which turns mode 0 into 1; after
        // the store gModo no longer tells a new item from an old one.
        const bool nuevo = gModo == 0;
        // The order matters: the suffix values are fetched after the checks pass and before
        // GuardaAceptado opens its transaction.
        if (!AceptaValidaciones() || !ConsultaSufijosValor() || !GuardaAceptado()) {
            BatchFnc::MarcaItemModificado(true);
            return;
        }
        // Stored and committed: the central system is told only now.
        QString errText;
        // Created before the send, so that seen() can report an unknown outcome of that send.
        const MensajeSrv::UnknownOutcomeWatch incierto;
        if (!FItemGraba::pasoCumplido(FItemGraba::PasoEnvio) ||
            !ZelOfic::EnviaOficializacion(Constantes::gIddtActual, ara.Nart, ZelOfic::OficItem,
                                          errText, false, true)) {
            // The central system may hold the item although no answer came: a new item then
            // stays stored, to be sent again, and the next accept rewrites it.
            if (!nuevo || incierto.seen()) {
                // Reached for an item that was stored before, or for a new one whose send had an
                // unknown outcome; its rows are kept.
                LaCartetaDesc->setText(Inicio::baseDeDatos().NatLNat(QStringLiteral("STADDT"),
                                                                     Constantes::gValido));
                ara.CArtEta = Constantes::gValido;
                ara.CArtStuDev = Constantes::gValido;
                BCompartido::ActualizaEstadoItem(Constantes::gIddtActual, ara.Nart, false);
            } else if (BorraItem()) {
                // The store had already moved the form to mode 1. With the rows gone it returns to
                // mode 0 and its title is set again, so the next accept stores a new item; if
                // BorraItem answers false, the rows and mode 1 both stay.
                gModo = 0;
                setWindowTitle(StringTable::text(776));
            }
            BOk->setEnabled(true);
            return;
        }
        if (!MarcaEnviado())
            return;
        BatchFnc::MarcaItemModificado(false);
        ocupado.descargado();
        CierraItem();
        Constantes::gPacOri = QStringLiteral("N");
    } catch (const std::exception &e) {
        muestraErrorBoton(e, this);
    }
}

// The sent item marked valid and the declaration's stored settlement dropped, together.
bool FItem::MarcaEnviado()
{
    Transaction tx(Inicio::baseDeDatos());
    BCompartido::ActualizaEstadoItem(Constantes::gIddtActual, gAraCall->Nart, true);
    ItemDb::BorraDatosLiq(Constantes::gIddtActual);
    // Has no condition, so it empties the whole table, not just the rows of one item.
    Inicio::baseDeDatos().ExecuteSQL(QStringLiteral("DELETE FROM SUFVAL"));
    if (!FItemGraba::pasoCumplido(FItemGraba::PasoValido))
        return false;
    tx.commit();
    return true;
}

// The deletion: confirmed, checked locally for final-product references before the central
// system is told, then deleted here. A refused local deletion keeps the form open.
bool FItem::BorraConfirmada()
{
    // A deletion is not undone: Enter alone keeps the item.
    if (Dialogs::message({StringTable::text(605), StringTable::text(560), Dialogs::Icon::Question,
                          Dialogs::Buttons::YesNo, Dialogs::Answer::No},
                         this) != Dialogs::Answer::Yes)
        return true;
    if (AcCarttyp->value().toText() == u"G" &&
        FItemGrabaDb::TieneReferenciasPrdFin(Constantes::gIddtActual, AcNartext->text())) {
        Catalogo::MuestraError(6003);
        return false;
    }
    QString errText;
    // Separates a refusal from a missing answer: message 2210 is shown only when the outcome is
    // known.
    const MensajeSrv::UnknownOutcomeWatch incierto;
    if (!ZelOfic::EnviaOficializacion(Constantes::gIddtActual, gAraCall->Nart,
                                      ZelOfic::OficBorraItem, errText, false, true)) {
        // Without an answer the deletion is not known to be refused: its box said what to check.
        if (!incierto.seen())
            Catalogo::MuestraError(2210);
        return false;
    }
    // In mode 2 GuardaItem leads through GrabaItem to BorraItem, which tests the final-product
    // references once more within the transaction.
    if (!GuardaItem())
        return false;
    gActivo = false;
    return true;
}

// Stores the item without sending it and without the checks of AceptaValidaciones. The field
// texts, two single fields and the cancellations are checked first; after a successful store the
// form closes.
void FItem::BAlmacenar_Click()
{
    const FItemCampo::Espera espera;
    try {
        if (!UtilFnc::ValidaControlesConTexto(this))
            return;
        FormOcupado ocupado(this);
        // These two fields are validated again even if they were not edited. On a refusal the form
        // is enabled before setFocus, as a disabled field would not take the focus.
        for (Entrel *campo : {AcIespnce, AcCarttyp}) {
            bool cancel = false;
            campo->NewValidate(cancel);
            if (cancel) {
                setEnabled(true);
                campo->setFocus();
                return;
            }
        }
        QString idal;
        // When ObtieneIdalCancelable yields an identifier, it must appear among the cancellations;
        // otherwise their tab is shown and nothing is stored.
        if (ItemDb::ObtieneIdalCancelable(idal) && !ExisteRegEnCanc(idal)) {
            setEnabled(true);
            TInfo->setCurrentIndex(TabCancelaciones);
            Dialogs::message(Catalogo::ObtieneMensaje(6005), QString(), Dialogs::Icon::None,
                             Dialogs::Buttons::Ok, this);
            return;
        }
        // Set before the store, so the item stays marked as modified even if the store fails.
        BatchFnc::MarcaItemModificado(true);
        if (!GuardaItem())
            return;
        gActivo = false;
        MenuFnc::HabilitaMenuDeclaracion();
        Constantes::gPacOri = QStringLiteral("N");
        ocupado.descargado();
        Form_Unload();
    } catch (const std::exception &e) {
        // Needed when the failure comes after descargado(): the destructor then no longer enables
        // the form.
        setEnabled(true);
        muestraErrorBoton(e, this);
    }
}
