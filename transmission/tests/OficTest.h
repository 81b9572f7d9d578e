#pragma once

#include "DbTest.h"
#include "OficStore.h"
#include "SimFixture.h"
#include "ZelInfo.h"

#include <QStringList>

#include <utility>
#include <vector>

// A fresh database whose services go to a velna-sim of the test's own, this workstation's
// installation identifier "ZEL-1", and declaration D open.
class OficTest : public DbTest
{
public:
    using Grid = SimServer::Grid;
    using Fila = std::vector<std::pair<const char *, Value>>;

protected:

    static inline const QString D = QStringLiteral("24001IC04000101@");
    static inline const QString ZelId = QStringLiteral("     ZEL-1");
    static inline const QString Fin = QString(QChar(8));

    void SetUp() override;
    void TearDown() override;

    // One row of a local table, its columns as given.
    void inserta(const char *tabla, const Fila &fila);
    // The header of declaration D with its office, and item 0001 of a known position.
    void declaracion();
    void item(const QString &nart = QStringLiteral("0001"),
              const QString &posicion = QStringLiteral("1234.56.78.9001A"));

    OficStore &store() { return OficStore::of(m_sim.server()); }
    Grid sent(const QString &service) { return m_sim.server().lastRequest(service); }
    int count(const QString &service) { return m_sim.server().requestCount(service); }

    // The blocks of a grid as "TABLE/item:data rows", checking that every block is closed.
    static QStringList blocks(const Grid &grid);
    static Value dec(const char *text);

    class Installation : public ZelInfo::Control
    {
    public:
        QString IdInstalacion() override { return id; }
        QString TipoUsuario() override { return QString(); }
        QString id = QStringLiteral("ZEL-1");
    };

    SimFixture m_sim;
    Installation m_installation;
};
