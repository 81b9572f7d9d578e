#pragma once

#include "DbTest.h"
#include "Globals.h"
#include "SimFixture.h"

#include <QStringList>

// A broker signed in at office 001 (velna-sim's test card: 20314567898) whose services go to a
// velna-sim of the test's own, with the texts of the messages a pending settlement can show.
// velna-sim's data: declaration 24001IC04000101S has settlements 24001LM01000007K (this
// broker's, three lines), 24001LM01000008L (another broker's) and 24033LM01000003L (office
// 033); 24001IC04000102T has only one of office 073.
class PendientesFixture : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        const std::pair<int, const char *> mensajes[] = {
            {15, "El servicio no devolvió datos."},
            {402, "La letra de control no es correcta."},
            {2100, "Consulta al sistema central"},
            {7027, "No se encontró la liquidación pendiente."},
            {7028, "La liquidación pertenece a otro despachante."},
            {7030, "La declaración no tiene liquidaciones pendientes en esta aduana."},
            {7031, "El número de declaración debe tener 16 caracteres."},
            {9106, "La declaración pertenece a otra aduana."},
        };
        for (const auto &[numero, texto] : mensajes)
            db().Execute(QStringLiteral("INSERT INTO ERR (NUMERO, MENSAJE) VALUES (?, ?)"),
                         {numero, QString::fromUtf8(texto)});
        Constantes::gMainHost = QStringLiteral("NODOT");
        Constantes::gAduana = QStringLiteral("001");
        Inicio::gCuit = QStringLiteral("20314567898");
        m_sim.routeServices(db(), Constantes::gMainHost);
    }

    // "text|title" of every box shown so far.
    QStringList cajas() const
    {
        QStringList out;
        for (const auto &m : m_dialogs->messages())
            out << m.text + u'|' + m.title;
        return out;
    }

    // The rows of a query, each row's cells joined by "|" (null as "NULL").
    QStringList filas(const QString &sql)
    {
        Recordset rs;
        QStringList out;
        db().GetRs(sql, rs);
        for (; !rs.eof(); rs.moveNext()) {
            QStringList celdas;
            for (int c = 0; c < rs.fieldCount(); ++c) {
                const Value v = rs.value(c);
                celdas << (v.isNull() ? QStringLiteral("NULL") : v.toText());
            }
            out << celdas.join(u'|');
        }
        return out;
    }

    int pedidos() { return m_sim.server().requestCount(QStringLiteral("sd_liq")); }

    SimFixture m_sim;
};
