#pragma once

#include "FItemSimFixture.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <string>

// The item form's buttons driven with the keyboard against a velna-sim of the test's own that
// has received the declaration's header: the item typed, budgeted in the budget window and
// accepted, then read back here and in velna-sim's store.
class FItemAceptaFixture : public FItemSimFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Alt and the button's underlined letter on the active form.
    static void pulsa(FItem &f, Qt::Key letra);
    // "&Presupuesto" and the budget window accepted with its own button: the item is then
    // valid and "Ac&eptar" enabled.
    void presupuesta(FItem &f);
    // The form opened for the stored item in modify (1) or delete (2) mode, its number typed.
    FItem &abre(int modo);
    // A new item typed as in insert mode, where its number is given and not typed.
    FItem &itemNuevo();
    // The stored item in the form in modify mode with its FOB changed to 800.
    FItem &itemModificado();
    // The item typed, budgeted and accepted: stored here and in velna-sim.
    void itemAceptado();
    // The item's row as velna-sim keeps it.
    QList<QStringList> enviado() const;
    // CARTETA/CARTSTUDEV of the stored item, "" when there is none.
    QString estadoGuardado();
    // The first column of the statement's first row, the declaration bound to its one "?".
    int cuenta(const QString &sql);
    // Every box shown, "title: text", joined.
    std::string mostrados() const;
};
