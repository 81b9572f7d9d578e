/*
 * Builds declaration numbers that carry their check letter, and prepares the importer register
 * that the header validation tests query. The database rows go in first, then a private copy of
 * the simulator's data files is extended, and only then is the simulator started on that copy and
 * its services routed.
 */
#include "CaratulaValidaDatos.h"

#include "CatalogoIdentificadores.h"

QString numeroDeposito(const char *aduana, const char *destino, const char *numero)
{
    // Fifteen characters come before the letter: "05" + "001" + "AL01" + "000001" gives
    // "05001AL01000001".
    const QString base = QStringLiteral("05") + QString::fromLatin1(aduana) +
                         QString::fromLatin1(destino) + QString::fromLatin1(numero);
    return base + Catalogo::CalculaLetraControl(base);
}

void CaratulaValidaTest::SetUp()
{
    CaratulaDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
        return;
    cargaDatosValida(db());
    ASSERT_TRUE(m_datosSim.isValid());
    SimFixture::copyData(m_datosSim.path());
    QFile registro(m_datosSim.path() + QStringLiteral("/importadores.txt"));
    ASSERT_TRUE(registro.open(QIODevice::Append));
    registro.write(
        "30722222225 | IE | S | J | 4610 | 02 | Reciente S.A. | Calle 1 | A | 16/03/2004 | N\n"
        "30733333339 | IE | S | J | 4610 | 02 | Antigua S.A. | Calle 2 | A | 15/03/2004 | N\n"
        "30744444442 | IE | N | J | 4610 | 02 | Del Grupo S.A. | Calle 3 | A |  | S\n"
        "30711111111 | IE | N | J | 4610 | 02 | Tercero S.R.L. | Av. Tercera 3 | A | 01/01/2000 "
        "| N\n");
    // Closing flushes the appended rows to disk before the simulator is built on this directory.
    registro.close();
    m_sim = std::make_unique<SimFixture>(m_datosSim.path());
    Constantes::gMainHost = QStringLiteral("NODOT");
    m_sim->routeServices(db(), Constantes::gMainHost);
}
