// The post-shipment budget form: the guarantee tab (guarantee lines against the balance to
// guarantee). The form keeps the tab disabled; its handlers are whole all the same. The tab
// itself is TabGarantias, shared with the general budget; here are the post-shipment budget's
// own rules.
#include "fPresupPost.h"

#include "TabGarantias.h"

class fPresupPost::Garantia final : public TabGarantias
{
public:
    explicit Garantia(fPresupPost &f)
        : TabGarantias(controlesDe(f, SolapaGarantia),
                       // The amount field has no check of its own; a guarantee number already
                       // in the list is followed by the OK rule as every insertion is; an empty
                       // motive is refused with 2306; the motive column is centred; a line
                       // taken back is not checked again, its fields being locked.
                       {.compruebaImporte = false,
                        .reglaOkTrasRepetida = true,
                        .motivoVacioPasa = false,
                        .motivoCentrado = true,
                        .motivoAlRetomar = false}),
          m_form(f)
    {
    }

protected:
    void aplicaReglaOk() override { m_form.AplicaReglaOk(); }
    QString cuitImportador() const override { return cuitPermiso(); }
    QString nombreImportador() const override { return nombrePermiso(); }
    QString tipcmaDol() const override { return m_form.gTipcmaDol; }
    QString iddt() const override { return m_form.gIddt; }
    Decimal lee(const QString &texto) const override { return fPresupPostFmt::Lee(texto); }

private:
    fPresupPost &m_form;
};

void fPresupPost::conectaGarantias()
{
    mGarantia = std::make_unique<Garantia>(*this);
    mGarantia->conecta();
}

void fPresupPost::SetIngresoGar()
{
    mGarantia->SetIngresoGar();
}

void fPresupPost::SetGarModif()
{
    mGarantia->SetGarModif();
}

bool fPresupPost::ValidaGarantia()
{
    return mGarantia->ValidaGarantia();
}

void fPresupPost::BInsGar_Click()
{
    mGarantia->BInsGar_Click();
}

void fPresupPost::BBorGar_Click()
{
    mGarantia->BBorGar_Click();
}

void fPresupPost::BConsGar_Click()
{
    mGarantia->BConsGar_Click();
}

Decimal fPresupPost::PropuestaGarantia(const Decimal &pPendiente, const Decimal &pDisponible)
{
    return TabGarantias::PropuestaGarantia(pPendiente, pDisponible);
}

void fPresupPost::LVGar_DblClick()
{
    mGarantia->LVGar_DblClick();
}
