// The general budget form: the guarantees tab (guarantee lines against the balance to
// guarantee). The tab itself is TabGarantias, shared with the post-shipment budget; here are
// the general budget's own rules.
#include "frmPresupGral.h"

#include "Recordset.h"
#include "TabGarantias.h"
#include "UtilFnc.h"

#include <QTreeWidget>

class frmPresupGral::Garantia final : public TabGarantias
{
public:
    explicit Garantia(frmPresupGral &f)
        : TabGarantias(controlesDe(f, SolapaGarantia),
                       // The amount field refuses 0 or less; a guarantee number already in
                       // the list stops before the OK rule; an empty motive is left to the
                       // insertion; the motive column is centred; a line taken back has its
                       // motive checked again.
                       {.compruebaImporte = true,
                        .reglaOkTrasRepetida = false,
                        .motivoVacioPasa = true,
                        .motivoCentrado = true,
                        .motivoAlRetomar = true}),
          m_form(f)
    {
    }

protected:
    void aplicaReglaOk() override { m_form.AplicaReglaOk(); }
    QString cuitImportador() const override { return m_form.cuitImportador(); }
    QString nombreImportador() const override { return m_form.nombreImportador(); }
    QString tipcmaDol() const override { return m_form.gTipcmaDol; }

private:
    frmPresupGral &m_form;
};

void frmPresupGral::conectaGarantias()
{
    mGarantia = std::make_unique<Garantia>(*this);
    mGarantia->conecta();
}

void frmPresupGral::SetIngresoGar()
{
    mGarantia->SetIngresoGar();
}

void frmPresupGral::SetGarModif()
{
    mGarantia->SetGarModif();
}

void frmPresupGral::BInsGar_Click()
{
    mGarantia->BInsGar_Click();
}

void frmPresupGral::BBorGar_Click()
{
    mGarantia->BBorGar_Click();
}

void frmPresupGral::BConsGar_Click()
{
    mGarantia->BConsGar_Click();
}

void frmPresupGral::LVGar_DblClick()
{
    mGarantia->LVGar_DblClick();
}

// The importer: of the declaration's DDT row, or of the pending settlement.
QString frmPresupGral::cuitImportador() const
{
    return gModo == 1 ? gCuitImpExp
                      : UtilFnc::LeeCampoTexto(gRsDDT->value(QStringLiteral("NDDTIMMIOE")));
}

QString frmPresupGral::nombreImportador() const
{
    return gModo == 1 ? QString()
                      : UtilFnc::LeeCampoTexto(gRsDDT->value(QStringLiteral("LDDTNOMIOE")));
}

QList<BPresGralDb::LineaGarantia> frmPresupGral::LineasGarantia() const
{
    QList<BPresGralDb::LineaGarantia> lineas;
    for (int i = 0; i < LVGar->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *l = LVGar->topLevelItem(i);
        lineas.append({l->text(0), l->text(1), l->text(2)});
    }
    return lineas;
}
