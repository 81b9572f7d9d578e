#pragma once

#include "Globals.h"
#include "MensajeSrv.h"
#include "Registry.h"
#include "SimServer.h"

#include <QMetaObject>
#include <QPointer>

#include <gtest/gtest.h>

// The next request of one service is the only one the time-out ends: velna-sim does its work
// and keeps the answer far longer than the time-out, which is `Segundos` for that exchange
// alone. The setting "VelnaTimeout" takes it when the object is made, right before the request,
// and gets back what it had as velna-sim receives the request, so that every other exchange of
// the test keeps its own time-out and nothing else depends on the machine's speed. A request of
// another service that goes out meanwhile, which would run under the short time-out, fails the
// test.
class UnPedidoLento
{
public:
    // Enough for one request to reach velna-sim on a loaded machine; each time-out tried costs
    // as much.
    static constexpr int Segundos = 2;
    // What the client's time-out says.
    static QString motivo()
    {
        static_assert(Segundos == 2);
        return QStringLiteral("no respondió en 2 segundos");
    }

    // `respondeTrasMs`, when given, is when velna-sim writes the answer after all, the client
    // gone: some time after the time-out.
    UnPedidoLento(SimServer &sim, const QString &servicio, int respondeTrasMs = 0)
        : m_sim(&sim), m_servicio(servicio.toLower()),
          m_antes(Registry::RegGetValor(Constantes::gAplicacion, nombre()))
    {
        sim.injectFailureOnce(m_servicio, SimServer::Failure::Slow,
                              respondeTrasMs > 0 ? respondeTrasMs : 60 * Segundos * 1000);
        m_recibido = QObject::connect(&sim, &SimServer::requestReceived, &sim,
                                      [this](const QString &servicio) { recibe(servicio); });
        EXPECT_TRUE(Registry::RegSetValor(Constantes::gAplicacion, nombre(),
                                          QString::number(Segundos)));
    }

    // A request that never came leaves neither its time-out nor its slowness to the next.
    ~UnPedidoLento()
    {
        QObject::disconnect(m_recibido);
        if (m_llego)
            return;
        vuelve();
        if (m_sim)
            m_sim->clearFailure(m_servicio);
    }

    UnPedidoLento(const UnPedidoLento &) = delete;
    UnPedidoLento &operator=(const UnPedidoLento &) = delete;

    // Whether the slow request reached velna-sim.
    bool llego() const { return m_llego; }

private:
    static QString nombre() { return QString::fromUtf16(MensajeSrv::TimeoutSetting); }

    void recibe(const QString &servicio)
    {
        if (m_llego)
            return;
        if (servicio != m_servicio) {
            ADD_FAILURE() << servicio.toStdString() << " was asked under the time-out meant for "
                          << m_servicio.toStdString() << " alone";
            return;
        }
        m_llego = true;
        vuelve();
    }

    void vuelve()
    {
        EXPECT_TRUE(Registry::RegSetValor(Constantes::gAplicacion, nombre(), m_antes));
    }

    QPointer<SimServer> m_sim;
    QString m_servicio;
    QString m_antes;
    QMetaObject::Connection m_recibido;
    bool m_llego = false;
};
