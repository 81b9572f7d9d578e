#pragma once

#include "Decimal.h"
#include "TabPresupuesto.h"

// The guarantees tab ("Garantía") that the general budget and the post-shipment budget share:
// guarantee lines applied against the balance to guarantee, each checked with the central
// system and reserved in the guarantee motive memory. What the two windows do differently is
// a member of Reglas or a virtual function, each saying which window's rule it follows.
class TabGarantias : public TabPresupuesto
{
public:
    struct Controles : Solapa
    {
        Entrel *AcCLGPGAR = nullptr;
        Entrel *AcCLGPMGA = nullptr;
        Entrel *AcMLGPIMPGAR = nullptr;
        QTreeWidget *LVGar = nullptr;
        QLabel *LaTotGar = nullptr;
        QPushButton *BInsGar = nullptr;
        QPushButton *BBorGar = nullptr;
        QPushButton *BConsGar = nullptr;
    };
    // The controls of a budget window whose widgets bear the tab's names.
    template <class Ventana> static Controles controlesDe(Ventana &f, int solapa)
    {
        return {{&f, f.TPGral, solapa},
                f.AcCLGPGAR,
                f.AcCLGPMGA,
                f.AcMLGPIMPGAR,
                f.LVGar,
                f.LaTotGar,
                f.BInsGar,
                f.BBorGar,
                f.BConsGar};
    }

    struct Reglas
    {
        // The amount field refuses 0 or less by itself.
        bool compruebaImporte = false;
        // A guarantee number already in the list is followed by the OK rule too.
        bool reglaOkTrasRepetida = false;
        // An empty motive passes its own check, left to the insertion; else it is refused
        // with 2306 as any motive not in force.
        bool motivoVacioPasa = false;
        // The motive column of a new line is centred.
        bool motivoCentrado = false;
        // Taking a line back checks its motive again though the field is locked (2306 for one
        // no longer in force); else the locked fields are validated as fields, which checks
        // nothing.
        bool motivoAlRetomar = false;
    };

    TabGarantias(const Controles &c, const Reglas &r);

    // The fields' settings and the handlers of the tab.
    void conecta();

    void SetIngresoGar();
    void SetGarModif();
    // The check of the line in the entry fields and its reservation; True when accepted.
    bool ValidaGarantia();
    void BInsGar_Click();
    void BBorGar_Click();
    void BConsGar_Click();
    void LVGar_DblClick();

    // The amount the guarantee query proposes: the balance, or the guarantee's available
    // total when that is smaller.
    static Decimal PropuestaGarantia(const Decimal &pPendiente, const Decimal &pDisponible);

protected:
    // PTR TIPCMA option 1, the currency every guarantee must be in.
    virtual QString tipcmaDol() const = 0;
    // The budget's identifier; empty: the open declaration's.
    virtual QString iddt() const;

    Controles c;
    Reglas reglas;

private:
    void AcCLGPMGA_CheckValue(bool &pRechaza);
    void AcMLGPIMPGAR_CheckValue(bool &pRechaza);
};
