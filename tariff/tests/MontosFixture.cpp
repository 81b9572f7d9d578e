/*
 * Prepares the database and session globals that the amount tests share, then sends the service
 * calls to a simulator owned by the test. SetUp runs the base fixture first, adds the error texts
 * and code rows, and ends with the IC04 row. The two request helpers read back what the simulator
 * received, so a test can check both the results and the traffic behind them.
 */
#include "MontosFixture.h"

#include "Globals.h"

#include <QDate>

void MontosFixture::SetUp()
{
    DbTest::SetUp();
    // The return leaves just this function, so a derived SetUp has to repeat the check before it
    // touches the database.
    if (IsSkipped() || HasFatalFailure())
        return;
    for (const auto &[numero, texto] : std::initializer_list<std::pair<int, const char *>>{
             {15, "No se pudo obtener la cotización"},
             {16, "No se pudo enviar el pedido"},
             {30, "Cotizaciones"},
             {39, "Valor estadístico"},
             {491, "El subrégimen no está vigente"},
             {2100, "Consulta al sistema central"}})
        db().Execute(QStringLiteral("INSERT INTO ERR (NUMERO, MENSAJE) VALUES (?, ?)"),
                     {numero, QString::fromUtf8(texto)});
    Constantes::gMainHost = QStringLiteral("NODOT");
    Constantes::gAduana = QStringLiteral("001");
    Constantes::gIstaActual = QStringLiteral("IC04");
    Constantes::gImpExp = QStringLiteral("I");
    Constantes::gSi = QStringLiteral("S");
    Constantes::gNo = QStringLiteral("N");
    // Takes gMainHost as an argument, so the global must be assigned before this call.
    m_sim.routeServices(db(), Constantes::gMainHost);
    ptr("DEVLIQ", 1, "PES");
    ptr("IMPEXP", 0, "I");
    ptr("IMPEXP", 1, "E");
    ptr("ESN", 1, "NS");
    ptr("ESN", 2, "SU");
    subregimen("NS", "NS");
}

void MontosFixture::ptr(const char *tipo, int opcion, const char *codigo)
{
    db().Execute(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT) VALUES (?, ?, ?)"),
                 {QString::fromLatin1(tipo), opcion, QString::fromLatin1(codigo)});
}

void MontosFixture::subregimen(const char *sustrs, const char *suspen)
{
    // Deleting first lets a test call this again with other codes and still have one IC04 row.
    // Columns that a derived fixture updated on the old row are lost with it.
    db().Execute(QStringLiteral("DELETE FROM STA WHERE ISTA = 'IC04'"));
    db().Execute(QStringLiteral("INSERT INTO STA (ISTA, DSTAEFF, DSTAFIN, CSTASUSTRS, CSTASUSPEN) "
                                "VALUES ('IC04', ?, ?, ?, ?)"),
                 {Value(QDate(2000, 1, 1)), Value(QDate(3999, 1, 1)), QString::fromLatin1(sustrs),
                  QString::fromLatin1(suspen)});
}

int MontosFixture::pedidos(const char *servicio)
{
    // The count is a running total, so tests take it before and after a step and compare the two.
    return m_sim.server().requestCount(QString::fromLatin1(servicio));
}

SimServer::Grid MontosFixture::ultimoPedido(const char *servicio)
{
    return m_sim.server().lastRequest(QString::fromLatin1(servicio));
}

Decimal decimalDe(const char *texto)
{
    // The text must parse, because the result is dereferenced without a check.
    return *Decimal::parseDot(QString::fromLatin1(texto));
}
