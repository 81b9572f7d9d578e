#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

class SimServer;

// The guarantees and bank deposits as the central system keeps them while it runs: read from
// garantias.txt, depositos.txt and garantias_depositos.txt on first use, then changed by the
// constitution, change and deletion of cash guarantees (sd_cge). The queries of guarantees and
// deposits answer from here, so that they see those changes. Kept in memory only: a new start
// of the simulator begins again from its data.
class GarStore : public QObject
{
    Q_OBJECT
public:
    // A row: its cells by the column names of its data file.
    using Fila = QHash<QString, QString>;

    // The store of a server, made on first use.
    static GarStore &of(SimServer &server);

    QList<Fila> &garantias() { return m_garantias; }
    QList<Fila> &depositos() { return m_depositos; }
    // One row per deposit a guarantee takes from: numero, deposito, moneda, importe.
    QList<Fila> &aplicaciones() { return m_aplicaciones; }

    Fila *garantia(const QString &numero);
    Fila *deposito(const QString &identificador);
    // A deposit's identifier: anio, aduana, cuenta, medio and numero joined.
    static QString identificador(const Fila &deposito);

private:
    explicit GarStore(SimServer &server);

    QList<Fila> m_garantias;
    QList<Fila> m_depositos;
    QList<Fila> m_aplicaciones;
};
