#pragma once

#include "DbTest.h"
#include "SimFixture.h"
#include "Vorn.h"

#include <memory>
#include <optional>

// A declaration made the way the item road makes it, against velna-sim with its data as it
// ships: the reference tables downloaded from it, the header stored and sent, three items
// stored and validated (budgeted by velna-sim's calculation, their documents answered, sent),
// the general budget stored from its window.
class DeclaracionDelCamino : public DbTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The header as the walk types it (importer, FOB 3000, freight 300, insurance 30 in
    // dollars), sent.
    void cabecera();
    // Three items as "&Almacenar" leaves them: the walk's position of chapter 45 with its
    // advantage, and two of the position with models.
    void items();
    // F11's run: every item budgeted by velna-sim, stored and sent; the certificate the
    // chapter-45 item must present is answered absent at the documents stage.
    void validacion();
    // Ctrl+G's window, stored with "&Almacenar" as it comes.
    void presupuestoGeneral();

    // Rows of a query, each as its cells joined with "|".
    QStringList filas(const char *sql);
    // The rows of a table of the declaration's header (item "0000") velna-sim received.
    QList<QStringList> recibido(const char *tabla);
    // How many declaration sends (so_ddt_c) velna-sim has answered.
    int envios();

    const QString Id = QStringLiteral("25001IC04000102M");
    std::optional<SimFixture> m_sim;
    std::unique_ptr<Vorn> m_vorn;
};
