// The general budget form: the sub-accounts tab (deposits applied to the amount to pay). The
// tab itself is TabSubCuentas, shared with the post-shipment budget; here are the general
// budget's own rules.
#include "frmPresupGral.h"
#include "ui_frmPresupGral.h"

#include "CDataBase.h"
#include "CajaError.h"
#include "CalculaCotiz.h"
#include "CatalogoIdentificadores.h"
#include "CatalogoMensajes.h"
#include "Entrel.h"
#include "Globals.h"
#include "Inicio.h"
#include "TabSubCuentas.h"

#include <QLabel>
#include <QTreeWidget>

class frmPresupGral::SubCta final : public TabSubCuentas
{
public:
    explicit SubCta(frmPresupGral &f)
        : TabSubCuentas(controlesDe(f, *f.ui, SolapaSubCta),
                        // Closing the balances writes "0,00"; the query's choice is taken only
                        // while dollars are pending and it names a deposit, keeps the fields'
                        // validation as it was, and a locked year keeps the focus off it; the
                        // amount columns stay left-aligned as all columns are, the dollar one empty
                        // when no dollar amount was worked out; an empty kind or means is left to
                        // the insertion; the dollar labels are on with the yes code alone.
                        {.cero = Decimal().format(2),
                         .consultaSoloConSaldoDolares = true,
                         .focoAlAnioBloqueado = false,
                         .importesALaDerecha = false,
                         .codigoVacioPasa = true,
                         .dolaresSoloConSi = true,
                         .consultaSinValidar = false,
                         .dolaresSiempreEscritos = false}),
          m_form(f)
    {
    }

protected:
    // Any amount of 0 or less is refused; with the dollar part on, an amount equal to the
    // local pending balance takes the whole dollar pending balance as its dollar value, and
    // the conversion is rounded to cents at the program's import/export indicator.
    bool compruebaImporte(bool) override
    {
        const Decimal monto = lee(c.adcImporte->text());
        if (monto <= Decimal()) {
            Catalogo::MuestraError(5021);
            return false;
        }
        CDataBase &db = Inicio::baseDeDatos();
        if (db.PtrCNat(QStringLiteral("POSDOL"), 1) != Constantes::gSi) {
            // Without the dollar part there is no dollar amount; the line stores it as zero.
            c.lblSaldo->setText(Decimal().format(2));
            return true;
        }
        if (c.AcSubCta->text() == db.PtrCNat(QStringLiteral("DEVDOL"), 1)) {
            c.lblSaldo->setText(c.adcImporte->text());
        } else if (monto == lee(c.LaSaldoPes->text())) {
            c.lblSaldo->setText(c.LaTotSubCta->text());
        } else {
            Decimal dolares;
            if (!CalculaCotiz::LocalADolar(monto, dolares, db.OperDate(), Constantes::gImpExp))
                return false;
            c.lblSaldo->setText(dolares.rounded(2).format(2));
        }
        return true;
    }

    Decimal totalLocal() const override { return m_form.gTotPagLoc; }
    Decimal totalDolares() const override { return m_form.gTotPagDol; }
    QString indicadorImpExp() const override { return Constantes::gImpExp; }
    void aplicaReglaOk() override { m_form.AplicaReglaOk(); }
    QString cuitImportador() const override { return m_form.cuitImportador(); }
    QString nombreImportador() const override { return m_form.nombreImportador(); }

    // Insert mode shows the totals to pay unmasked, the dollar one only with the dollar part.
    void muestraTotales(bool dolares) override
    {
        c.LaSaldoPes->setText(m_form.gTotPagLoc.toLocaleString());
        if (dolares)
            c.LaTotSubCta->setText(m_form.gTotPagDol.toLocaleString());
    }

private:
    frmPresupGral &m_form;
};

void frmPresupGral::conectaSubCta()
{
    mSubCta = std::make_unique<SubCta>(*this);
    mSubCta->conecta();
}

void frmPresupGral::SetIngresoSubCta()
{
    mSubCta->SetIngresoSubCta();
}

void frmPresupGral::SetSubCtaModif()
{
    mSubCta->SetSubCtaModif();
}

void frmPresupGral::BInsSubCta_Click()
{
    mSubCta->BInsSubCta_Click();
}

void frmPresupGral::BBorSubCta_Click()
{
    mSubCta->BBorSubCta_Click();
}

void frmPresupGral::BConsSubCta_Click()
{
    mSubCta->BConsSubCta_Click();
}

void frmPresupGral::LvSubCta_DblClick()
{
    mSubCta->LvSubCta_DblClick();
}

void frmPresupGral::CalculaSaldosSubCta()
{
    mSubCta->CalculaSaldos();
}

QList<BPresGralDb::LineaPago> frmPresupGral::LineasSubCta() const
{
    QList<BPresGralDb::LineaPago> lineas;
    for (int i = 0; i < LvSubCta->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *l = LvSubCta->topLevelItem(i);
        lineas.append({l->text(0), l->text(1), l->text(2), l->text(3), l->text(4), l->text(5)});
    }
    return lineas;
}
