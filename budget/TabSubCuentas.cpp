// The sub-accounts tab that the general budget and the post-shipment budget share.
#include "TabSubCuentas.h"

#include "BPrgnListas.h"
#include "CDataBase.h"
#include "CajaError.h"
#include "CalculaCotiz.h"
#include "CatAyuda.h"
#include "CatalogoIdentificadores.h"
#include "CatalogoMensajes.h"
#include "Dialogs.h"
#include "Entrel.h"
#include "ErrorTexto.h"
#include "Globals.h"
#include "Inicio.h"
#include "Reloj.h"
#include "SubCuentaDb.h"
#include "UtilFncValidation.h"
#include "ZelSrvConsultas.h"
#include "frmSubCuenta.h"

#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

// The balance computation's own error box.
void muestraErrorSaldos(QWidget *form, const std::exception &e)
{
    // Used by CalculaSaldos alone; the click handlers show their errors through
    // muestraErrorGarantias.
    Dialogs::message(
        QStringLiteral("Error [%1]: %2").arg(ErrorTexto::numero(e)).arg(ErrorTexto::descripcion(e)),
        QString::fromUtf16(ApplicationTitle) + QStringLiteral(" - Error"), Dialogs::Icon::Critical,
        Dialogs::Buttons::Ok, form);
}

} // namespace

TabSubCuentas::TabSubCuentas(const Controles &controles, const Reglas &r) : c(controles), reglas(r)
{
}

// Does nothing in this class. SetIngresoSubCta calls it with whether option 1 of POSDOL equals
// gSi.
void TabSubCuentas::muestraTotales(bool) {}

void TabSubCuentas::conecta()
{
    c.adcYear->setAlignment(2);
    for (Entrel *codigo : {c.AcSubCta, c.adcMedio}) {
        codigo->setUpperCase(true);
        codigo->setButtonVisible(true);
        codigo->setTypeOfList(Entrel::ListCodes);
    }
    c.adcNro->setAlignment(1);
    c.adcImporte->setTypeMask(7);
    c.adcImporte->setNIntegers(14);
    c.adcImporte->setNDecimals(2);
    c.adcImporte->setMaxLength(21);
    c.adcImporte->setAlignment(1);
    // The tab bar is included, so the user can change tabs without first passing the check of the
    // field being left.
    for (QWidget *w :
         {static_cast<QWidget *>(c.BBorSubCta), static_cast<QWidget *>(c.BConsSubCta),
          static_cast<QWidget *>(c.LvSubCta), static_cast<QWidget *>(c.TPGral->tabBar())})
        Entrel::setCausesValidation(w, false);
    // The form is the context of the connections and the lambdas keep this tab's address, so the
    // tab must last while the form's controls can send signals.
    QObject *form = c.form;
    QObject::connect(c.AcSubCta, &Entrel::CheckValue, form,
                     [this](bool &rechaza) { AcSubCta_CheckValue(rechaza); });
    QObject::connect(c.adcMedio, &Entrel::CheckValue, form,
                     [this](bool &rechaza) { adcMedio_CheckValue(rechaza); });
    QObject::connect(c.adcImporte, &Entrel::CheckValue, form,
                     [this](bool &rechaza) { adcImporte_CheckValue(rechaza); });
    // Turns the insert button back on after BInsSubCta_Click has switched it off: a new line needs
    // an amount, and typing it enables the button.
    QObject::connect(c.adcImporte, &Entrel::Changed, form,
                     [this] { c.BInsSubCta->setEnabled(true); });
    QObject::connect(c.adcNro, &Entrel::Changed, form, [this] { adcNro_Changed(); });
    QObject::connect(c.AcSubCta, &Entrel::ListRequest, form, [this](EntrelListRequest &request) {
        c.TPGral->setCurrentIndex(c.solapa);
        BPrgn::CargaListaPTR(*c.AcSubCta, QStringLiteral("TIPCMA"), request, 800, 2000);
    });
    QObject::connect(c.adcMedio, &Entrel::ListRequest, form, [this](EntrelListRequest &request) {
        c.TPGral->setCurrentIndex(c.solapa);
        QString fecha = Inicio::baseDeDatos().OperDate();
        CatAyuda::ArmaListaCatalogo(*c.adcMedio, QStringLiteral("MPA"), QStringLiteral("CMPA"),
                                    QStringLiteral("LMPAABR"), fecha, QStringLiteral("DMPAEFF"),
                                    QStringLiteral("DMPAFIN"), request, 800, 2000, 1, 0);
    });
    QObject::connect(c.BInsSubCta, &QPushButton::clicked, form, [this] { BInsSubCta_Click(); });
    QObject::connect(c.BBorSubCta, &QPushButton::clicked, form, [this] { BBorSubCta_Click(); });
    QObject::connect(c.BConsSubCta, &QPushButton::clicked, form, [this] { BConsSubCta_Click(); });
    QObject::connect(c.LvSubCta, &QTreeWidget::itemDoubleClicked, form,
                     [this] { LvSubCta_DblClick(); });
}

// Prepares the tab for a new line. It leaves the list and the two balances alone; those belong to
// CalculaSaldos.
void TabSubCuentas::SetIngresoSubCta()
{
    CDataBase &db = Inicio::baseDeDatos();
    c.adcYear->setTypeUse(2);
    // The last two characters of the operation date: one that ends in 2024 gives "24".
    c.adcYear->setText(db.OperDate().right(2));
    for (Entrel *campo : {c.adcImporte, c.adcMedio}) {
        campo->setTypeUse(2);
        campo->setText(QString());
    }
    for (Entrel *campo : {c.adcNro, c.AcSubCta}) {
        campo->setText(QString());
        campo->setTypeUse(0);
    }
    // Empty fields are marked as ok here; a missing value is caught on insertion, by
    // ValidaControlesInformados.
    for (Entrel *campo : {c.adcYear, c.AcSubCta, c.adcMedio, c.adcNro, c.adcImporte})
        campo->setIsTextOk(true);
    // Built afresh from the fixed text, so that a second opening does not repeat the currency.
    c.lblCartPes->setText(QStringLiteral("Saldo pendiente a pagar en ") +
                          db.PtrLNat(QStringLiteral("DEVLOC"), 1));
    const QString posdol = db.PtrCNat(QStringLiteral("POSDOL"), 1);
    muestraTotales(posdol == Constantes::gSi);
    // The rule matters when POSDOL is neither gSi nor gNo: with dolaresSoloConSi the dollar
    // captions are then disabled, without it they are enabled. muestraTotales gets the strict test
    // in both cases.
    const bool conDolares =
        reglas.dolaresSoloConSi ? posdol == Constantes::gSi : posdol != Constantes::gNo;
    for (QWidget *w : {static_cast<QWidget *>(c.lblCartImporte), static_cast<QWidget *>(c.lblSaldo),
                       static_cast<QWidget *>(c.lblCartDol), static_cast<QWidget *>(c.LaTotSubCta)})
        w->setEnabled(conDolares);
    c.lblSaldo->clear();
    c.BInsSubCta->setEnabled(true);
    c.BConsSubCta->setEnabled(true);
    c.BBorSubCta->setEnabled(c.LvSubCta->topLevelItemCount() > 0);
}

// Leaves just the amount open. Unlike SetGarModif it does not empty the texts; LvSubCta_DblClick
// writes over them next.
void TabSubCuentas::SetSubCtaModif()
{
    for (Entrel *campo : {c.adcYear, c.AcSubCta, c.adcMedio, c.adcNro})
        campo->setTypeUse(3);
    c.adcImporte->setTypeUse(0);
    for (Entrel *campo : {c.adcYear, c.AcSubCta, c.adcMedio, c.adcNro, c.adcImporte})
        campo->setIsTextOk(true);
    c.BInsSubCta->setEnabled(true);
    c.BBorSubCta->setEnabled(c.LvSubCta->topLevelItemCount() > 0);
}

void TabSubCuentas::AcSubCta_CheckValue(bool &pRechaza)
{
    // NatPtr gives -1 for a code that is no option of TIPCMA. An empty code reaches it only when
    // the rule does not let empties pass.
    if ((reglas.codigoVacioPasa && c.AcSubCta->text().isEmpty()) ||
        Inicio::baseDeDatos().NatPtr(QStringLiteral("TIPCMA"), c.AcSubCta->text()) != -1)
        return;
    Catalogo::MuestraError(4020);
    c.AcSubCta->setIsTextOk(false);
    pRechaza = true;
}

void TabSubCuentas::adcMedio_CheckValue(bool &pRechaza)
{
    // The same pattern as AcSubCta_CheckValue: under codigoVacioPasa an empty code is accepted
    // without asking MedioVigente.
    if ((reglas.codigoVacioPasa && c.adcMedio->text().isEmpty()) ||
        SubCuentaDb::MedioVigente(c.adcMedio->text()))
        return;
    Catalogo::MuestraError(4021);
    pRechaza = true;
}

void TabSubCuentas::adcNro_Changed()
{
    // Also ends the second round: the setText below that empties the number can raise Changed
    // again, and that call returns here.
    if (c.adcNro->text().isEmpty())
        return;
    // The number comes last: the first of the three that is empty gets the focus and the number is
    // wiped. Locked fields (use 3) are passed over, since the user could not fill them.
    for (Entrel *previo : {c.adcYear, c.AcSubCta, c.adcMedio}) {
        if (previo->text().isEmpty() && previo->typeUse() != 3) {
            Catalogo::MuestraError(7018);
            previo->SetFocus();
            c.adcNro->setText(QString());
            c.adcNro->setIsTextOk(false);
            return;
        }
    }
}

void TabSubCuentas::adcImporte_CheckValue(bool &pRechaza)
{
    // compruebaImporte answers whether the amount is accepted, so it is reversed. pRechaza is
    // written in both outcomes here, while the two checks above write it only on refusal.
    pRechaza = !compruebaImporte(false);
}

// Works out both balances anew from the totals and the list, so inserting, deleting or taking back
// a line needs no arithmetic of its own: change the list, then call this.
void TabSubCuentas::CalculaSaldos()
{
    try {
        CDataBase &db = Inicio::baseDeDatos();
        const QString local = db.PtrCNat(QStringLiteral("DEVLOC"), 1);
        Decimal dolares;
        Decimal locales;
        bool hayOtras = false;
        for (int i = 0; i < c.LvSubCta->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *l = c.LvSubCta->topLevelItem(i);
            // The dollar column is summed for each line, local ones included; an empty one reads
            // as 0. Column 4 is in the line's own currency, so it is added up for local lines
            // only.
            dolares += lee(l->text(5));
            if (l->text(1) == local)
                locales += lee(l->text(4));
            else
                hayOtras = true;
        }
        c.LaTotSubCta->setText((totalDolares() - dolares).rounded(2).format(2));
        // One line in another currency is enough to take the local balance from the converted
        // dollar sum. With a local total of 1000, a local line worth 3 dollars, another of 5
        // dollars and a rate of 100, 8 dollars convert to 800 and 200 remain.
        if (hayOtras) {
            Decimal convertido;
            if (!CalculaCotiz::DolarALocal(dolares, convertido, db.OperDate(), indicadorImpExp()))
                convertido = Decimal();
            c.LaSaldoPes->setText((totalLocal() - convertido).rounded(2).format(2));
        } else {
            // With local lines alone the typed amounts are subtracted as they are, so no rate or
            // rounding of a conversion comes in.
            c.LaSaldoPes->setText((totalLocal() - locales).rounded(2).format(2));
        }
    } catch (const std::exception &e) {
        // The error ends here and is not passed on: the handler that called goes on with its next
        // step after the box.
        muestraErrorSaldos(c.form, e);
    }
}

// The checks run from the window outwards: missing fields, the pending balance, the central query,
// the owner and funds of the deposit, then repeats. The list is not touched until all have passed.
void TabSubCuentas::BInsSubCta_Click()
{
    Reloj reloj;
    try {
        if (!UtilFnc::ValidaControlesInformados(
                {c.adcYear, c.AcSubCta, c.adcMedio, c.adcNro, c.adcImporte}))
            return;
        CDataBase &db = Inicio::baseDeDatos();
        const Decimal monto = lee(c.adcImporte->text());
        const bool local = c.AcSubCta->text() == db.PtrCNat(QStringLiteral("DEVLOC"), 1);
        // A local sub-account is measured against the local balance, any other against the dollar
        // one. Paying the exact balance is allowed: with 500 pending, 500 passes and 500,01 gives
        // 4028.
        if (monto > lee(local ? c.LaSaldoPes->text() : c.LaTotSubCta->text())) {
            reloj.pausa();
            Catalogo::MuestraError(4028);
            return;
        }
        // The deposit's key is one text without separators, in this fixed order; only the year is
        // trimmed.
        const QString deposito = c.adcYear->text().trimmed() +
                                 db.PtrCNat(QStringLiteral("ADUCEN"), 0) + c.AcSubCta->text() +
                                 c.adcMedio->text() + c.adcNro->text();
        const QString cuit = cuitImportador();
        QString cuitIE, cuitDesp, moneda, cuarto, disponible;
        reloj.pausa();
        // The output texts are read only after a True; on False the insertion ends with the entry
        // fields as they were.
        if (!ZelSrv::ConsultaCMA(deposito, cuit, Inicio::gCuit, cuitIE, cuitDesp, moneda, cuarto,
                                 disponible))
            return;
        // The deposit must match on two sides: cuitDesp with the CUIT in Inicio::gCuit, and below
        // it cuitIE with the window's importer. When both differ, just 4025 is shown.
        if (cuitDesp != Inicio::gCuit) {
            Catalogo::MuestraError(4025);
            return;
        }
        if (cuitIE != cuit) {
            Catalogo::MuestraError(4024);
            return;
        }
        // The available amount arrives as text and goes through lee, so an empty one counts as 0
        // and any amount above that is refused.
        if (lee(disponible) < monto) {
            Catalogo::MuestraError(4027);
            return;
        }
        for (int i = 0; i < c.LvSubCta->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *l = c.LvSubCta->topLevelItem(i);
            // Year, sub-account, means and number together identify a deposit; the amount does not
            // count. To change an amount the line is taken back by double click, which removes it
            // from the list first.
            if (l->text(0) == c.adcYear->text() && l->text(1) == c.AcSubCta->text() &&
                l->text(2) == c.adcMedio->text() && l->text(3) == c.adcNro->text()) {
                Catalogo::MuestraError(4029);
                return;
            }
        }
        reloj.reanuda();
        // An empty equivalent stays empty in the list unless dolaresSiempreEscritos asks for a
        // figure, in which case it is written as a zero with 2 places.
        const QString enDolares = c.lblSaldo->text().isEmpty() && !reglas.dolaresSiempreEscritos
                                      ? QString()
                                      : lee(c.lblSaldo->text()).format(2);
        // Built with the list as its parent, the line is in it at once, so the CalculaSaldos below
        // already counts it.
        auto *linea = new QTreeWidgetItem(c.LvSubCta, {c.adcYear->text(), c.AcSubCta->text(),
                                                       c.adcMedio->text(), c.adcNro->text(),
                                                       monto.format(2), enDolares});
        if (reglas.importesALaDerecha) {
            linea->setTextAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
            linea->setTextAlignment(5, Qt::AlignRight | Qt::AlignVCenter);
        }
        CalculaSaldos();
        // The conversion may leave a few cents in the other currency: paid in one is paid.
        const bool dolares = db.PtrCNat(QStringLiteral("POSDOL"), 1) == Constantes::gSi;
        // For example, with POSDOL at gSi, 0 left in dollars and 0,03 in local currency, both
        // captions are set to the rule's zero text. Without gSi only a local balance of zero does
        // this.
        if ((dolares && lee(c.LaTotSubCta->text()).isZero()) ||
            lee(c.LaSaldoPes->text()).isZero()) {
            c.LaSaldoPes->setText(reglas.cero);
            c.LaTotSubCta->setText(reglas.cero);
        }
        c.adcYear->setText(db.OperDate().right(2));
        for (Entrel *campo : {c.adcImporte, c.adcMedio, c.adcNro, c.AcSubCta})
            campo->setText(QString());
        c.lblSaldo->clear();
        // Opens the fields again in case this line was a take-back, which had locked all but the
        // amount.
        for (Entrel *campo : {c.adcYear, c.AcSubCta, c.adcMedio, c.adcNro, c.adcImporte})
            campo->setTypeUse(2);
        c.BBorSubCta->setEnabled(true);
        // Must follow the clearing of the fields: emptying adcImporte can raise Changed, whose
        // handler enables this button.
        c.BInsSubCta->setEnabled(false);
        aplicaReglaOk();
        c.adcYear->SetFocus();
    } catch (const std::exception &e) {
        muestraErrorGarantias(c.form, e);
    }
}

// A sub-account line has no counterpart of the motive memory, so there is nothing to release:
// removing it and recomputing the balances undoes it fully.
void TabSubCuentas::BBorSubCta_Click()
{
    try {
        QTreeWidgetItem *linea = c.LvSubCta->currentItem();
        // The current item may be one that is not selected; only a selected line is deleted.
        if (!linea || !linea->isSelected())
            return;
        delete linea;
        CalculaSaldos();
        aplicaReglaOk();
    } catch (const std::exception &e) {
        muestraErrorGarantias(c.form, e);
    }
}

void TabSubCuentas::BConsSubCta_Click()
{
    try {
        frmSubCuenta consulta(c.form);
        consulta.gpCuitImp = cuitImportador();
        consulta.gpDescImp = nombreImportador();
        // Over this window rather than the main one: this one is modal and must stay beneath it.
        consulta.InitForm(QStringLiteral("OTRO"), QString(), c.form, false);
        // Under this rule the entry fields stay untouched when no dollars are pending, or when
        // year, sub-account and means all come back empty. Without it the query's texts are copied
        // even if they are empty.
        if (reglas.consultaSoloConSaldoDolares &&
            (lee(c.LaTotSubCta->text()) <= Decimal() ||
             (consulta.gpYear.isEmpty() && consulta.gpSubCta.isEmpty() &&
              consulta.gpMedioDep.isEmpty())))
            return;
        c.adcYear->setText(consulta.gpYear);
        c.adcMedio->setText(consulta.gpMedioDep);
        c.AcSubCta->setText(consulta.gpSubCta);
        c.adcNro->setText(consulta.gpNroDep);
        // Comes after the texts are set, and leaves the four fields as still to be checked.
        if (reglas.consultaSinValidar)
            for (Entrel *campo : {c.adcYear, c.adcMedio, c.AcSubCta, c.adcNro})
                campo->setIsTextOk(false);
        const Decimal disponible = consulta.gpSaldo;
        Decimal monto;
        // The proposal is capped by the balance in the sub-account's own currency: the dollar one
        // for option 1 of DEVDOL, the local one for any other code.
        if (c.AcSubCta->text() == Inicio::baseDeDatos().PtrCNat(QStringLiteral("DEVDOL"), 1)) {
            const Decimal pendiente = lee(c.LaTotSubCta->text());
            monto = (disponible <= pendiente ? disponible : pendiente).rounded(2);
        } else {
            const Decimal pendiente = lee(c.LaSaldoPes->text());
            // With 300 available and 500 pending it proposes 300; with 800 available, the 500
            // pending.
            monto = disponible <= pendiente ? disponible.rounded(2) : pendiente;
        }
        c.adcImporte->setText(monto.format(2));
        if (reglas.consultaSinValidar)
            c.adcImporte->setIsTextOk(false);
        bool veredicto = false; // fills lblSaldo; its verdict is not used
        adcImporte_CheckValue(veredicto);
        // A complete deposit with funds counts as checked, which overrides the marks of
        // consultaSinValidar on these four fields, though not on the amount. The user then has
        // just the amount to confirm.
        if (!disponible.isZero() && !consulta.gpYear.isEmpty() && !consulta.gpMedioDep.isEmpty() &&
            !consulta.gpNroDep.isEmpty() && !consulta.gpSubCta.isEmpty()) {
            for (Entrel *campo : {c.adcYear, c.adcMedio, c.adcNro, c.AcSubCta})
                campo->setIsTextOk(true);
            c.adcImporte->SetFocus();
        } else if (reglas.focoAlAnioBloqueado || c.adcYear->typeUse() != 3) {
            c.adcYear->SetFocus();
        }
    } catch (const std::exception &e) {
        muestraErrorGarantias(c.form, e);
    }
}

void TabSubCuentas::LvSubCta_DblClick()
{
    try {
        // Sub-account and means both filled count as an entry under way, which the double click
        // must not overwrite.
        if (!c.AcSubCta->text().isEmpty() && !c.adcMedio->text().isEmpty())
            return;
        QTreeWidgetItem *linea = c.LvSubCta->currentItem();
        if (!linea || !linea->isSelected())
            return;
        SetSubCtaModif();
        bool cancela = false;
        c.adcYear->setText(linea->text(0));
        c.adcYear->NewValidate(cancela);
        c.AcSubCta->setText(linea->text(1));
        c.AcSubCta->NewValidate(cancela);
        c.adcMedio->setText(linea->text(2));
        c.adcMedio->NewValidate(cancela);
        // The number is opened for a moment because a locked field is not really checked, and it
        // is marked as pending so that NewValidate has something to do. It is written after the
        // other three, which adcNro_Changed expects to find filled.
        c.adcNro->setTypeUse(2);
        c.adcNro->setText(linea->text(3));
        c.adcNro->setIsTextOk(false);
        c.adcNro->NewValidate(cancela);
        c.adcNro->setTypeUse(3);
        c.adcImporte->setText(lee(linea->text(4)).format(2));
        // An empty equivalent stays empty instead of becoming 0, since BInsSubCta_Click treats the
        // two differently.
        c.lblSaldo->setText(linea->text(5).isEmpty() ? QString() : lee(linea->text(5)).format(2));
        // The line must be gone before CalculaSaldos runs: that is how its amount returns to the
        // balances. Its texts have all been read above.
        delete linea;
        CalculaSaldos();
        aplicaReglaOk();
        if (c.LvSubCta->topLevelItemCount() == 0)
            c.BBorSubCta->setEnabled(false);
        // One flag serves the four NewValidate calls and is read only here, after the take-back is
        // complete: it decides where the focus goes, not whether the line comes back.
        if (cancela) {
            c.adcNro->SetFocus();
        } else {
            c.adcNro->setTypeUse(3);
            c.adcImporte->SetFocus();
        }
    } catch (const std::exception &e) {
        muestraErrorGarantias(c.form, e);
    }
}
