#pragma once

#include "CAraCall.h"
#include "MontosFixture.h"
#include "Tarvel.h"
#include "Vorn.h"

#include <QStringList>

// An item budget against velna-sim's calculation engine: a declaration in the settlement
// currency, the taxable-moment rule "operation date" for items of type N, the quota check
// switched off, and an owner that
// answers every event of the calculation object with the real input loaders, recording the
// events and the progress it sees. cancelaEn names an event whose answer fails (Cancel left
// True).
class PresupuestoFixture : public MontosFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The item of the position: FOB 1000, freight 100, insurance 10, adjustments 50 and 20.
    void item(const QString &pPosicion);
    // The item input of the key as it stood when the control was run the n-th time (0 the
    // item's own run), or as it stands in the last run.
    QString enviado(const QString &pClave, int pCorrida = -1) const;

    std::unique_ptr<Vorn> m_vorn; // the connection control that names the installation
    Tarvel m_tarvel;
    CAraCall m_ara;
    QStringList m_eventos;
    QList<int> m_avance;
    QStringList m_textos;
    QList<QuelobListaRef> m_entradas; // copies of the item inputs of each run
    QString cancelaEn;
    std::function<void()> alCargarTotales;
};
