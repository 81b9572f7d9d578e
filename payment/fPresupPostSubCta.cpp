// The post-shipment budget form: the sub-account tab (deposits that pay the difference). The
// tab itself is TabSubCuentas, shared with the general budget; here are the post-shipment
// budget's own rules.
#include "fPresupPost.h"
#include "ui_fPresupPost.h"

#include "CDataBase.h"
#include "CalculaCotiz.h"
#include "CatalogoMensajes.h"
#include "Dialogs.h"
#include "Entrel.h"
#include "FilaConEnter.h"
#include "Globals.h"
#include "Inicio.h"
#include "TabSubCuentas.h"

#include <QLabel>
#include <QTreeWidget>

class fPresupPost::SubCta final : public TabSubCuentas
{
public:
    explicit SubCta(fPresupPost &f)
        : TabSubCuentas(controlesDe(f, *f.ui, SolapaSubCta),
                        // Closing the balances writes "0"; the query's choice is always taken,
                        // marked not yet validated, and without a complete one the focus goes to
                        // the year; the amount columns are right-aligned, the dollar one always
                        // written; an empty kind or means is refused with 4020 or 4021; the dollar
                        // labels go off with the no code alone.
                        {.cero = QStringLiteral("0"),
                         .consultaSoloConSaldoDolares = false,
                         .focoAlAnioBloqueado = true,
                         .importesALaDerecha = true,
                         .codigoVacioPasa = false,
                         .dolaresSoloConSi = false,
                         .consultaSinValidar = true,
                         .dolaresSiempreEscritos = true}),
          m_form(f)
    {
    }

    // An amount of 0 is refused only while a local balance is pending, in a plain box when
    // the field is left; without the dollar part every amount is refused without a message;
    // the conversion is at the declaration's import/export indicator, unrounded.
    bool compruebaImporte(bool pAlSalir) override
    {
        const Decimal monto = lee(c.adcImporte->text());
        if (!lee(c.LaSaldoPes->text()).isZero() && monto.isZero()) {
            if (pAlSalir)
                Dialogs::message(Catalogo::ObtieneMensaje(5021),
                                 QString::fromUtf16(ApplicationTitle), Dialogs::Icon::None,
                                 Dialogs::Buttons::Ok, c.form);
            else
                Catalogo::MuestraError(5021);
            return false;
        }
        CDataBase &db = Inicio::baseDeDatos();
        if (db.PtrCNat(QStringLiteral("POSDOL"), 1) != Constantes::gSi)
            return false;
        if (c.AcSubCta->text() == db.PtrCNat(QStringLiteral("DEVDOL"), 1)) {
            c.lblSaldo->setText(monto.format(2));
            return true;
        }
        Decimal dolares;
        if (!CalculaCotiz::LocalADolar(monto, dolares, db.OperDate(), m_form.gCddtImpExp))
            return false;
        c.lblSaldo->setText(dolares.format(2));
        return true;
    }

protected:
    Decimal totalLocal() const override { return m_form.gTotPagLoc; }
    Decimal totalDolares() const override { return m_form.gTotPagDol; }
    // The declaration's own indicator, where the general budget takes the program's.
    QString indicadorImpExp() const override { return m_form.gCddtImpExp; }
    void aplicaReglaOk() override { m_form.AplicaReglaOk(); }
    QString cuitImportador() const override { return cuitPermiso(); }
    QString nombreImportador() const override { return nombrePermiso(); }
    // The balances are written "#,###.00" by the window (",50" for half a peso).
    Decimal lee(const QString &texto) const override { return fPresupPostFmt::Lee(texto); }

private:
    fPresupPost &m_form;
};

void fPresupPost::conectaSubCta()
{
    mSubCta = std::make_unique<SubCta>(*this);
    mSubCta->conecta();
    connect(adcImporte, &Entrel::Validate, this, &fPresupPost::adcImporte_Validate);
    // Enter takes the current line back as a double click on it does, the line first made the
    // selected one as the click of the double click makes it.
    new FilaConEnter(LvSubCta, [this] {
        if (QTreeWidgetItem *linea = LvSubCta->currentItem()) {
            LvSubCta->clearSelection();
            linea->setSelected(true);
        }
        LvSubCta_DblClick();
    });
    connect(LvSubCta, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { LvSubCta->setCurrentItem(item); });
}

void fPresupPost::SetIngresoSubCta()
{
    mSubCta->SetIngresoSubCta();
}

void fPresupPost::SetSubCtaModif()
{
    mSubCta->SetSubCtaModif();
}

void fPresupPost::adcImporte_CheckValue(bool &pRechaza)
{
    mSubCta->adcImporte_CheckValue(pRechaza);
}

// Leaving the amount runs the field's own validation first, then the amount check again.
void fPresupPost::adcImporte_Validate(bool &pCancel)
{
    if (pCancel)
        return;
    pCancel = !static_cast<SubCta &>(*mSubCta).compruebaImporte(true);
}

void fPresupPost::ActualizaSaldosSubCta()
{
    mSubCta->CalculaSaldos();
}

void fPresupPost::BInsSubCta_Click()
{
    mSubCta->BInsSubCta_Click();
}

void fPresupPost::BBorSubCta_Click()
{
    mSubCta->BBorSubCta_Click();
}

void fPresupPost::BConsSubCta_Click()
{
    mSubCta->BConsSubCta_Click();
}

void fPresupPost::LvSubCta_DblClick()
{
    mSubCta->LvSubCta_DblClick();
}
