#pragma once

#include "DbTest.h"
#include "SimFixture.h"

#include <QString>

// A database with the codes the item amounts read (settlement currency "PES", import/export
// indicators, suspension codes, taxable-moment rules, subregime IC04) and a velna-sim of the
// test's own answering the quotes and the statistical values.
class MontosFixture : public DbTest
{
protected:
    void SetUp() override;

    void ptr(const char *tipo, int opcion, const char *codigo);
    // The STA row of IC04, valid now, with its two suspension codes.
    void subregimen(const char *sustrs, const char *suspen);
    int pedidos(const char *servicio);
    SimServer::Grid ultimoPedido(const char *servicio);

    SimFixture m_sim;
};

Decimal decimalDe(const char *texto);
