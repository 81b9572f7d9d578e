// velna-sim's official registration (or_oficializa): only a declaration it holds whole, once,
// under the office's next number; the registration is kept with the store.
#include "CatalogoIdentificadores.h"
#include "OficStore.h"
#include "SimAsk.h"
#include "SimDeclaracionEntera.h"
#include "SimFixture.h"
#include "SimServer.h"

#include <QDate>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Named: the folder's tests build as one unit, beside others' D and ddt().
namespace registro_sim {

using Grid = SimServer::Grid;

const QString D = QStringLiteral("24001IC04000101@");
const QString Cuit = QStringLiteral("20314567898");
const QString Fin = QString(QChar(8));
// The simulator's operation date: the year of the numbers and the date of the registrations.
const QDate Operacion(2024, 3, 15);

QStringList ddt()
{
    QStringList row(101, QString());
    row[1] = D;
    row[12] = QStringLiteral("001");
    for (const int i : {14, 27, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52})
        row[i] = QStringLiteral("0");
    return row;
}

class Registro : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_NE(m_server.listen(0), 0); }

    Grid oficializa(const QString &iddt, int items)
    {
        return askSim(m_server.port(), QStringLiteral("or_oficializa"),
                      {{iddt, QString::number(items), Cuit, QStringLiteral("001"),
                        QStringLiteral("instalacion")}});
    }
    // The header block alone, which every declaration message may carry.
    Grid envia(const char *servicio)
    {
        return askSim(m_server.port(), QString::fromLatin1(servicio),
                      {{D, QStringLiteral("     ZEL-1"), QStringLiteral("DDT"),
                        QStringLiteral("0000"), QStringLiteral("u")},
                       ddt(),
                       {Fin}});
    }
    void items(const QStringList &nart)
    {
        QList<OficStore::Bloque> bloques;
        for (const QString &n : nart)
            bloques.append({QStringLiteral("ART"), n, {{D}}});
        store().guarda(D, bloques);
    }
    OficStore &store() { return OficStore::of(m_server); }
    // Office 001, subregime IC04, the operation date's year: the number before its letter.
    static QString numero(int secuencia)
    {
        return QStringLiteral("24001IC04") + QString::number(secuencia).rightJustified(6, u'0');
    }

    QTemporaryDir m_datos;
    SimServer m_server{SimFixture::copyData(m_datos.path(), Operacion)};
};

// Each message the program sends on the road brings the declaration a step nearer to whole;
// until then the registration says what is missing and keeps nothing.
TEST_F(Registro, RefusesWhatItDoesNotHoldWholeAndSaysWhy)
{
    const auto refusal = [](const char *why) {
        return Grid{{QStringLiteral("ERR"),
                     QStringLiteral("La declaración %1 no se puede oficializar: %2.")
                         .arg(D, QString::fromUtf8(why))}};
    };
    EXPECT_EQ(oficializa(D, 1), refusal("no fue recibida"));
    ASSERT_EQ(envia("so_ddt_c"), Grid{{"OK"}});
    items({"0001", "0002"});
    EXPECT_EQ(oficializa(D, 2), refusal("faltan sus bultos"));
    ASSERT_EQ(envia("so_bul_c"), Grid{{"OK"}});
    EXPECT_EQ(oficializa(D, 2), refusal("falta su presupuesto general"));
    ASSERT_EQ(envia("so_prg_c"), Grid{{"OK"}});
    EXPECT_EQ(store().recibidos(D), (QStringList{"so_bul_c", "so_ddt_c", "so_prg_c"}));

    const struct
    {
        const char *caso;
        int items;
        const char *why;
    } cases[] = {
        {"an item asked for that was never received", 3, "tiene 2 ítems y se pidió con 3"},
        {"more items received than asked for", 1, "tiene 2 ítems y se pidió con 1"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(oficializa(D, c.items), refusal(c.why)) << c.caso;
    store().borraItem(D, QStringLiteral("0001"));
    EXPECT_EQ(oficializa(D, 2), refusal("tiene 1 ítems y se pidió con 2"))
        << "deleted after it was sent";
    EXPECT_TRUE(store().registros().isEmpty());

    // The item left keeps its number 0002: the declaration is whole with one item.
    const Grid reply = oficializa(D, 1);
    EXPECT_EQ(reply.value(0).value(0), u"OK") << reply.value(0).join(u'|').toStdString();
    EXPECT_EQ(store().registros().size(), 1);
}

TEST_F(Registro, RegistersAWholeDeclarationOnceAndKeepsIt)
{
    QTemporaryDir dir;
    const QString archivo = dir.filePath(QStringLiteral("recibidas.sqlite"));
    store().open(archivo);
    guardaDeclaracionEntera(m_server, D, 2);

    const Grid reply = oficializa(D, 2);
    ASSERT_EQ(reply.value(0).value(0), u"OK") << reply.value(0).join(u'|').toStdString();
    const QString base = numero(500);
    const QString esperado = base + Catalogo::CalculaLetraControl(base);
    const QString fecha = QStringLiteral("15/03/2024");
    EXPECT_EQ(reply.value(1), (QStringList{esperado, "R", "1", "N", fecha}))
        << "the office's first number with its letter, and IC04's channel, branch and morado";

    OficStore reabierto;
    reabierto.open(archivo);
    const auto r = reabierto.registro(esperado);
    ASSERT_TRUE(r) << "kept in the store's file";
    EXPECT_EQ(QStringList({r->iddt, r->aduana, r->subregimen, r->estado, r->canal, r->ramo,
                           r->morado, r->fecha, r->cuit}),
              (QStringList{D, "001", "IC04", "OFIC", "R", "1", "N", fecha, Cuit}));
    EXPECT_EQ(r->items, 2);

    EXPECT_EQ(oficializa(D, 2),
              (Grid{{"ERR", QStringLiteral("La declaración %1 ya está oficializada con el número "
                                           "%2.")
                                .arg(D, esperado)}}));
    EXPECT_EQ(store().registros().size(), 1);
}

// The office's sequence goes on after the highest number registered, also one kept from an
// earlier run of the simulator.
TEST_F(Registro, NumbersAfterTheHighestRegistered)
{
    OficStore::Registro anterior;
    anterior.numero = numero(700) + QStringLiteral("K");
    anterior.iddt = QStringLiteral("24001IC04000009@");
    store().registra(anterior);
    guardaDeclaracionEntera(m_server, D, 1);
    const Grid reply = oficializa(D, 1);
    EXPECT_TRUE(reply.value(1).value(0).startsWith(numero(701)))
        << reply.value(0).join(u'|').toStdString() << " " << reply.value(1).value(0).toStdString();
}

// A declaration registered here is one the central system knows: asked for its pending
// settlements, it has none, where one it never registered is refused.
TEST_F(Registro, ARegisteredDeclarationHasNoPendingSettlementsYet)
{
    guardaDeclaracionEntera(m_server, D, 1);
    const Grid reply = oficializa(D, 1);
    ASSERT_EQ(reply.value(0).value(0), u"OK") << reply.value(0).join(u'|').toStdString();
    const QString registrado = reply.value(1).value(0);
    const auto pendientes = [this](const QString &declaracion) {
        return askSim(m_server.port(), QStringLiteral("sd_liq"), {{declaracion, "1"}});
    };
    EXPECT_EQ(pendientes(registrado), Grid{{"OK"}});
    EXPECT_EQ(pendientes(numero(702) + QStringLiteral("X")),
              (Grid{{"ERR", QStringLiteral("La declaración %1 no está registrada")
                                .arg(numero(702) + QStringLiteral("X"))}}));
}

} // namespace registro_sim
