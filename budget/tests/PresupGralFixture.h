#pragma once

#include "DbTest.h"
#include "SimFixture.h"
#include "Vorn.h"

#include <QString>
#include <QStringList>

#include <functional>

#include <memory>

class frmPresupGral;

// The general budget form against a velna-sim of the test's own, on a declaration of three
// budgeted items (IC04, FOB 1000 dollars, late arrival) as the main window opens it. The items'
// stored budget: 200 and 100 to pay (concept 010), 50 to guarantee (030, motive 01). velna-sim
// adds the header concepts 011 (0.5 % of the taxable base, 5), 090 (1 % of the FOB, 10) and 031
// (10 % of what the items pay, 30, motive 03), and asks for the transport title (BL) at header
// level. The settlement currency is the local one (quote 1); no dollar balance.
class PresupGralFixture : public DbTest
{
protected:
    static inline const QString Id = QStringLiteral("04001IC04000011C");

    void SetUp() override;
    void TearDown() override;

    void ptr(const char *tipo, int opcion, const char *codigo, const char *descripcion = "");
    // The items' budget rows at nothing: the declaration owes nothing once the header is free
    // too (FOB 0).
    void sinMontos();

    // Opens the form as the main window does (mode 0) and runs `act` on it while it is shown.
    void abre(bool arancel, const std::function<void(frmPresupGral &)> &act);
    // "&Presup. Caratula": the transport title marked presented under reference "T-1", accepted.
    void confirmaDocumentos(frmPresupGral &f);

    // The rows of the query, %1 standing for the declaration (sorted, "|" between cells).
    QStringList filas(const QString &sql);

    std::unique_ptr<SimFixture> m_sim;
    std::unique_ptr<Vorn> m_vorn;
};
