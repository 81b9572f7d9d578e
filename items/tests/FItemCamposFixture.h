#pragma once

#include "BatchFncItem.h"
#include "FItemFixture.h"
#include "TecleaCampo.h"

#include <QStringList>

class SimFixture;

// The item form shown with its fields open for typing, and what the checks showed.
class FItemCamposFixture : public FItemFixture
{
protected:
    void SetUp() override;

    // The default form, shown and active, with the declaration's totals in its tariff object,
    // every amount, quantity and coded field optional, and the item marked unchanged.
    FItem &form();
    // The default form opened in modify (1) or delete (2) mode as the item commands open it,
    // shown and active, before an item number is typed.
    FItem &abreGuardado(int modo);
    // The numbers of the messages shown so far (the leading number of each box's text).
    QList<int> mensajesMostrados() const;
    // The item is marked modified: both state codes are the invalid one.
    static bool modificado(const FItem &form);
    // The open declaration as the sim's lines know it: services routed to the sim, customs
    // office 001, the importer's CUIT 20123456786 and operation date 15/05/2025.
    void declaracionEnSim(const SimFixture &sim);
    // ERR texts for the numbers the tests show.
    void mensajes(std::initializer_list<int> numeros);

    FItem *m_form = nullptr;
};
