// The general budget form: the header documents, accepting, storing without sending,
// cancelling and leaving a tab.
#include "frmPresupGral.h"
#include "ui_frmPresupGral.h"

#include "BPresGralDbResultados.h"
#include "CAraCall.h"
#include "CDataBase.h"
#include "CaratulaDb.h"
#include "CatalogoMensajes.h"
#include "Dialogs.h"
#include "Entrel.h"
#include "Globals.h"
#include "Inicio.h"
#include "ItemDb.h"
#include "KillPoint.h"
#include "MensajeSrv.h"
#include "Recordset.h"
#include "UtilFncValidation.h"
#include "ZelOfic.h"
#include "ZelSrvDb.h"
#include "frmPresupLQA.h"

#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

// Shows the wait cursor for as long as the object lives. Qt stacks override cursors, so code that
// restores the cursor to show a message must set it again before it leaves; otherwise the
// destructor would pop a cursor set by an outer caller.
struct EsperaAceptar
{
    EsperaAceptar() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~EsperaAceptar() { QApplication::restoreOverrideCursor(); }
};

} // namespace

void frmPresupGral::conectaBotones()
{
    connect(BPresCar, &QPushButton::clicked, this, [this] { BPresCar_Click(); });
    connect(BOk, &QPushButton::clicked, this, [this] { BOk_Click(); });
    connect(BAlacenar, &QPushButton::clicked, this, [this] { BAlacenar_Click(); });
    connect(BCancel, &QPushButton::clicked, this, [this] { BCancel_Click(); });
    // The signal carries just the new index, so the tab being left is kept in mSolapaPrevia. It is
    // updated before TPGral_Click runs, so a tab change made during that validation already starts
    // from the right tab.
    connect(TPGral, &QTabWidget::currentChanged, this, [this](int actual) {
        const int previa = mSolapaPrevia;
        mSolapaPrevia = actual;
        TPGral_Click(previa);
    });
}

void frmPresupGral::BPresCar_Click()
{
    try {
        frmPresupLQA::Carga().InitForm(gOkLQA, this);
        if (!gOkLQA)
            return;
        // A tab opens when there is something to settle in it: with 150,00 to pay and 0 to
        // guarantee, the sub-accounts tab opens and the guarantees tab stays closed.
        TPGral->setTabEnabled(SolapaGarantia, gTotGar > Decimal());
        TPGral->setTabEnabled(SolapaSubCta, gTotPag > Decimal());
        if (gAraCall->CertifInsp) {
            // Where certificates are required, one listed row is enough to set gOkCI; where they
            // are not, gOkCI is true so that it does not hold back AplicaReglaOk, which reads it
            // below.
            gOkCI = LstCertInsp->topLevelItemCount() > 0;
            TPGral->setTabEnabled(SolapaCertInsp, true);
        } else {
            TPGral->setTabEnabled(SolapaCertInsp, false);
            gOkCI = true;
        }
        TPGral->setCurrentIndex(SolapaBeneficios);
        AplicaReglaOk();
    } catch (const std::exception &e) {
        Dialogs::message(Inicio::textoError(e), Inicio::tituloError(), Dialogs::Icon::Critical,
                         Dialogs::Buttons::Ok, this);
    }
}

// Switching off BCancel also blocks Escape, because reject() looks at that button.
void frmPresupGral::habilitaAceptar(bool pHabilita)
{
    TPGral->setEnabled(pHabilita);
    BOk->setEnabled(pHabilita);
    BCancel->setEnabled(pHabilita);
}

// The declaration-level results, amounts and certificates, as Ok and Almacenar store them.
// False when the header's earlier complementary rows could not be dropped: nothing more may be
// written then.
bool frmPresupGral::grabaResultados()
{
    // Both callers open a transaction first and return without committing when this gives false,
    // so the rows changed up to then are undone.
    const QString iddt = iddtDDT();
    if (gArancel) {
        if (!BPresGralDb::BorraCplCaratula(iddt))
            return false;
        QList<BPresGralDb::DocumentoCaratula> documentos;
        const QTreeWidget *lista = frmPresupLQA::Carga().lstDVD;
        for (int i = 0; i < lista->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *l = lista->topLevelItem(i);
            // Columns 4, 2 and 3 of the list fill the fields of DocumentoCaratula in that order,
            // so moving a column of lstDVD means changing this line.
            documentos.append({l->text(4), l->text(2), l->text(3)});
        }
        BPresGralDb::GrabaResultadosArancel(iddt, Constantes::gIddtActual, *gAraCall,
                                            documentos);
    }
    BPresGralDb::GrabaMontosDDT(iddt, *gAraCall);
    BPresGralDb::GrabaCertInsp(iddt, CertificadosInsp());
    return true;
}

// Takes one of two paths. With gModo 1 it stores the payment and guarantee lines of the pending
// settlement gIliq and sends the payment; otherwise it stores the whole budget of the current
// declaration and then sends it for officialization. On both paths the local rows are committed
// before the send, so this method holds no transaction of its own open meanwhile.
void frmPresupGral::BOk_Click()
{
    EsperaAceptar espera;
    if (gArancel) {
        if (!gOkLQA) {
            QApplication::restoreOverrideCursor();
            Catalogo::MuestraError(2200);
            QApplication::setOverrideCursor(Qt::WaitCursor);
            return;
        }
        // EvtSetBotonW512 can enable Ok from the totals alone, without looking at gOkCI, so an
        // empty certificate list has to be refused here.
        if (gAraCall->CertifInsp && LstCertInsp->topLevelItemCount() == 0) {
            QApplication::restoreOverrideCursor();
            Catalogo::MuestraError(232);
            QApplication::setOverrideCursor(Qt::WaitCursor);
            return;
        }
    }
    const QString id = gModo == 1 ? gIliq : Constantes::gIddtActual;
    CDataBase &db = Inicio::baseDeDatos(QStringLiteral("frmPresupGral"));
    try {
        if (gModo == 1) {
            TPGral->setEnabled(false);
            BPresCar->setEnabled(false);
            BOk->setEnabled(false);
            BCancel->setEnabled(false);
            {
                Transaction t(db);
                BPresGralDb::GrabaLPP(id, LineasSubCta());
                BPresGralDb::GrabaLGP(id, LineasGarantia());
                t.commit();
            }
            // Has to exist before EnviaPago starts, since seen() is asked afterwards whether the
            // outcome of that send stayed unknown.
            const MensajeSrv::UnknownOutcomeWatch incierto;
            if (ZelSrvDb::EnviaPago(id)) {
                Dialogs::message(QStringLiteral("Pago Registrado sobre la liquidacion ") + id,
                                 QString::fromUtf16(ApplicationTitle),
                                 Dialogs::Icon::Information, Dialogs::Buttons::Ok, this);
                ItemDb::BorraDatosLiq(id);
                Constantes::gIddtActual.clear();
                gOk = true;
                TerminaPresGral();
                done(QDialog::Accepted);
                return;
            }
            habilitaAceptar(true);
            // The lines were committed before the send, so no rollback can take them back and they
            // are deleted here. The settlement itself stays.
            BPresGralDb::BorraLineasPago(id);
            // It may have been paid: a second press could pay it twice, so only Cancelar is
            // left.
            if (incierto.seen()) {
                habilitaAceptar(false);
                BCancel->setEnabled(true);
                BCancel->setFocus();
            }
            return;
        }

        habilitaAceptar(false);
        {
            // The whole budget or nothing of it: a failure leaves the earlier one stored.
            Transaction t(db);
            BPresGralDb::GrabaLPP(id, LineasSubCta());
            BPresGralDb::GrabaLGP(id, LineasGarantia());
            BPresGralDb::GrabaLIQ({id, gRsDDT->value(QStringLiteral("IDDT")),
                                   gRsDDT->value(QStringLiteral("NDDTIMMIOE")), gTipcmaDol,
                                   gTotPag, gTotGar});
            BPresGralDb::GrabaCotizTPR(id);
            // Leaving without the commit also undoes the lines, the header and the quote stored
            // above.
            if (!grabaResultados()) {
                habilitaAceptar(true);
                return;
            }
            t.commit();
        }
        // Stored: cancelling from now on keeps this budget.
        mRespaldo = BPresGralDb::Respaldo();
        QString errText;
        // The budget is already committed, so a failed send does not lose it: the state is updated
        // with false, the buttons come back and Ok can be pressed again.
        if (ZelOfic::EnviaOficializacion(id, QStringLiteral("0000"), ZelOfic::OficPresupGral,
                                         errText, false, true)) {
            KillPoint::reached("budget.after-send");
            CaratulaDb::ActualizaEstadoDDT(id, true);
            gOk = true;
            TerminaPresGral();
            done(QDialog::Accepted);
        } else {
            CaratulaDb::ActualizaEstadoDDT(id, false);
        }
        // Runs after both outcomes, because done() sets the result and hides the dialog but does
        // not leave this method.
        habilitaAceptar(true);
    } catch (const std::exception &e) {
        habilitaAceptar(true);
        QApplication::restoreOverrideCursor();
        Dialogs::message(Inicio::textoError(e), Inicio::tituloError(), Dialogs::Icon::Critical,
                         Dialogs::Buttons::Ok, this);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
}

// Stores the declaration-level results without the payment, guarantee and settlement rows that
// BOk_Click also writes, and sends nothing. The form ends as rejected even when the store worked.
void frmPresupGral::BAlacenar_Click()
{
    try {
        CDataBase &db = Inicio::baseDeDatos(QStringLiteral("frmPresupGral"));
        {
            Transaction t(db);
            if (!grabaResultados())
                return;
            t.commit();
        }
        // Emptied after the commit and not before, so a failed store still leaves Cancel the
        // earlier budget to go back to.
        mRespaldo = BPresGralDb::Respaldo();
        TerminaPresGral();
        done(QDialog::Rejected);
    } catch (const std::exception &e) {
        Dialogs::message(Inicio::textoError(e), Inicio::tituloError(), Dialogs::Icon::Critical,
                         Dialogs::Buttons::Ok, this);
    }
}

void frmPresupGral::BCancel_Click()
{
    gOk = false;
    try {
        if (gModo == 1) {
            ItemDb::BorraDatosLiq(gIliq);
            Constantes::gIddtActual.clear();
        } else {
            restauraAnterior();
        }
    } catch (const std::exception &e) {
        Dialogs::message(Inicio::textoError(e), Inicio::tituloError(), Dialogs::Icon::Critical,
                         Dialogs::Buttons::Ok, this);
    }
    // Stands after the catch, so an error while deleting or restoring is shown but does not keep
    // the form open.
    TerminaPresGral();
    done(QDialog::Rejected);
}

void frmPresupGral::reject()
{
    // Escape is the cancel button, while it is available.
    if (BCancel->isEnabled())
        BCancel_Click();
}

void frmPresupGral::TPGral_Click(int pPrevia)
{
    // The result is dropped, so a refused field does not make this method turn the tab change
    // back.
    if (pPrevia != TPGral->currentIndex())
        (void)ValidaSolapa(pPrevia);
}

// Checks the entry fields of the tab with index pSolapa; a tab without a case here, such as the
// benefits, passes.
bool frmPresupGral::ValidaSolapa(int pSolapa)
{
    QList<QObject *> campos;
    switch (pSolapa) {
    case SolapaCertInsp:
        campos = {adcNroCertInsp};
        break;
    case SolapaSubCta:
        campos = {adcYear, AcSubCta, adcMedio, adcNro, adcImporte};
        break;
    case SolapaGarantia:
        campos = {AcCLGPGAR, AcCLGPMGA, AcMLGPIMPGAR};
        break;
    default:
        return true;
    }
    return UtilFnc::ValidaControlesLista(campos);
}
