#pragma once

#include "SimFixture.h"
#include "TextoLegible.h"
#include "ValidaFixture.h"

#include <QDate>
#include <QStringList>
#include <QTemporaryDir>

#include <ostream>

class QTreeWidget;

// The signed-in declarant 20314567898 at office 001 against a velna-sim of the test's own,
// with the codes of guarantees and sub-accounts in PTR, the means of deposit in MPA and the
// texts of the messages these windows show.
class GarantiasFixture : public ValidaFixture
{
protected:
    GarantiasFixture() = default;
    // velna-sim answering this operation date (its numbering follows it) instead of today's.
    explicit GarantiasFixture(const QDate &operacion)
        : m_sim(SimFixture::copyData(m_datosSim.path(), operacion))
    {
    }

    void SetUp() override;

    // Every box shown since the last call, as "title|text", and forgets them.
    QStringList cajas();
    static QStringList filas(const QTreeWidget *lista);
    // A click and a double click on a row, as the user selects and opens it.
    static void dobleClic(QTreeWidget *lista, int fila);
    // The same row reached with the arrows and taken with Enter, as a broker does.
    static void enterEnFila(QTreeWidget *lista, int fila);

    QTemporaryDir m_datosSim;
    SimFixture m_sim;
};
