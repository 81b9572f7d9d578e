#pragma once

#include "FItemCamposFixture.h"
#include "SimFixture.h"
#include "Vorn.h"

#include <memory>

// The item form against a velna-sim of the test's own, whose calculation engine knows
// position 4501.10.00.0000 (chapter 45: duties on the FOB and on the freight, one document to
// present; also in its 15-character form with a check letter), with the declaration's header
// and the reference rows a budget of that position needs.
class FItemSimFixture : public FItemCamposFixture
{
protected:
    static inline const QString PosicionCap45 = QStringLiteral("4501.10.00.0000A");

    void SetUp() override;
    void TearDown() override;
    // Rows a test adds to its copy of velna-sim's data before the server starts.
    virtual void agregaDatos(const QString &datos) { (void)datos; }

    // The same position in the form the item form checks (15 characters with its check letter):
    // velna-sim knows its tariff data and description too.
    static QString posicionConLetra();

    // The item "0001" typed field by field into a new form.
    FItem &itemTecleado();

    std::unique_ptr<SimFixture> m_sim;
    std::unique_ptr<Vorn> m_vorn;
};
