#pragma once

#include "Decimal.h"
#include "TabPresupuesto.h"

// The sub-accounts tab ("Subcuenta") that the general budget and the post-shipment budget
// share: deposits of the importer's sub-accounts applied to the amount to pay, each checked
// with the central system before its line is accepted, and the two pending balances. Both
// windows follow one rule for the fields, the insertion, the take-back and the removal; what
// they do differently is a member of Reglas or a virtual function, each saying which window's
// rule it follows.
class TabSubCuentas : public TabPresupuesto
{
public:
    struct Controles : Solapa
    {
        Entrel *adcYear = nullptr;
        Entrel *AcSubCta = nullptr;
        Entrel *adcMedio = nullptr;
        Entrel *adcNro = nullptr;
        Entrel *adcImporte = nullptr;
        QLabel *lblSaldo = nullptr;
        QLabel *LaSaldoPes = nullptr;
        QLabel *LaTotSubCta = nullptr;
        QLabel *lblCartPes = nullptr;
        QLabel *lblCartImporte = nullptr;
        QLabel *lblCartDol = nullptr;
        QTreeWidget *LvSubCta = nullptr;
        QPushButton *BInsSubCta = nullptr;
        QPushButton *BBorSubCta = nullptr;
        QPushButton *BConsSubCta = nullptr;
    };
    // The controls of a budget window whose widgets bear the tab's names; ui: its designer
    // part, which holds the captions.
    template <class Ventana, class Ui>
    static Controles controlesDe(Ventana &f, const Ui &ui, int solapa)
    {
        return {{&f, f.TPGral, solapa}, f.adcYear,     f.AcSubCta,   f.adcMedio,    f.adcNro,
                f.adcImporte,           f.lblSaldo,    f.LaSaldoPes, f.LaTotSubCta, ui.lblCartPes,
                ui.lblCartImporte,      ui.lblCartDol, f.LvSubCta,   f.BInsSubCta,  f.BBorSubCta,
                f.BConsSubCta};
    }

    struct Reglas
    {
        // The caption both balances get when an insertion closes them.
        QString cero;
        // The query's choice is taken only while a dollar balance is pending and it names a
        // year, kind or means (else it is always taken).
        bool consultaSoloConSaldoDolares = false;
        // Without a complete choice the focus goes to the year even when it is locked.
        bool focoAlAnioBloqueado = false;
        // The two amount columns of a new line are right-aligned.
        bool importesALaDerecha = false;
        // An empty kind or means passes its own check, left to the insertion's "Falta
        // Informar Datos"; else it is refused with 4020 or 4021 as any unknown code is.
        bool codigoVacioPasa = false;
        // The dollar labels are on with the yes code of PTR POSDOL only; else they go off
        // with the no code only.
        bool dolaresSoloConSi = false;
        // The query's choice is marked not yet validated, so that the insertion checks it.
        bool consultaSinValidar = false;
        // A line with no dollar amount worked out writes 0 in the dollar column, not nothing.
        bool dolaresSiempreEscritos = false;
    };

    TabSubCuentas(const Controles &c, const Reglas &r);

    // The fields' settings and the handlers of the tab.
    void conecta();

    void SetIngresoSubCta();
    void SetSubCtaModif();
    void BInsSubCta_Click();
    void BBorSubCta_Click();
    void BConsSubCta_Click();
    void LvSubCta_DblClick();
    void adcImporte_CheckValue(bool &pRechaza);
    // Both pending balances again from the lines: the dollar one from the dollar column; the
    // local one from the local lines' amounts, or, once a line is of another kind, from the
    // dollar total converted to the local currency.
    void CalculaSaldos();

protected:
    // The amount against the balances and its dollar value into lblSaldo; True when accepted.
    // pAlSalir: the check runs on leaving the field.
    virtual bool compruebaImporte(bool pAlSalir) = 0;
    // The totals to pay in the local currency and in dollars, and the import/export
    // indicator the conversions use.
    virtual Decimal totalLocal() const = 0;
    virtual Decimal totalDolares() const = 0;
    virtual QString indicadorImpExp() const = 0;
    // The totals to pay into the balances when the tab is put into insert mode; dolares: the
    // dollar part is on.
    virtual void muestraTotales(bool dolares);

    Controles c;
    Reglas reglas;

private:
    void AcSubCta_CheckValue(bool &pRechaza);
    void adcMedio_CheckValue(bool &pRechaza);
    void adcNro_Changed();
};
