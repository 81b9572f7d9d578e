/*
 * Runs the component's sign-in, registration, post-shipment and header requests against a
 * simulated central system, with the test database supplying table SRV. SetUp points the rows of
 * host key NODO2 at a simulator of the test's own, so a call on the component travels through the
 * server lookup and a real exchange. The tests then compare the returned values, the error raised
 * or the request row the simulator recorded. Registration and post-shipment calls need a sign-in
 * first, because the component takes the declarant from it.
 */
#include "CatalogoIdentificadores.h"
#include "DbTest.h"
#include "Globals.h"
#include "Registry.h"
#include "MensajeSrv.h"
#include "SimDeclaracionEntera.h"
#include "SimFixture.h"
#include "UnPedidoLento.h"
#include "Vorn.h"
#include "ZelError.h"

#include <QDate>

#include <functional>
#include <optional>

namespace {

// A CUIT the simulator's data knows as a declarant; the sign-in answers with its name.
const QString Declarante = QStringLiteral("20314567898");
// The simulator's day of work. It shows in the results: official numbers begin with 25 and the
// registration date reads 14/03/2025.
const QDate OperationDate(2025, 3, 14);

// The simulator and the component are optionals because both need the temporary path, and the
// component the database, that the base SetUp prepares.
class VornSesionTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function alone, so it has
        // to be asked for here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The simulator works on a copy of its data under the temporary path, so what one test
        // registers does not reach another.
        sim.emplace(SimFixture::copyData(tempPath(QStringLiteral("sim")), OperationDate));
        // The host key of office 001 points at this test's simulator.
        db().Execute(QStringLiteral("UPDATE SRV SET srvhost = ? WHERE MAINHOST = 'NODO2'"),
                     {sim->host()});
        vorn.emplace(tempPath(QStringLiteral("orlek.ini")));
        vorn->setConexion(db());
        vorn->setClaveHost(QStringLiteral("NODO2"));
    }
    void TearDown() override
    {
        // The component goes first, while the database it points to and the simulator still exist.
        // After a skipped SetUp both optionals are empty and reset does nothing.
        vorn.reset();
        sim.reset();
        DbTest::TearDown();
    }

    // Ingresa takes most of its arguments by non-const reference, so the values are copied into
    // locals that can be bound.
    QString ingresa(const QString &cuit = Declarante, const QString &aduana = QStringLiteral("001"))
    {
        QString c = cuit, user = QStringLiteral("USR1"), version = QStringLiteral("40.0"),
                a = aduana;
        return vorn->Ingresa(c, user, version, QStringLiteral("DESP"), a);
    }

    struct Registro
    {
        // numero is the returned value; the other four are the texts Oficializa fills.
        QString numero, canal, ramo, morado, fecha;
    };
    // The declaration is first left whole in the simulator's store, as the road sends it.
    Registro oficializa(const QString &iddt, int items = 2)
    {
        // Without this the simulator refuses the registration as not received, and with another
        // count of items as a mismatch.
        guardaDeclaracionEntera(sim->server(), iddt, items);
        Registro r;
        QString id = iddt;
        r.numero = vorn->Oficializa(id, items, r.canal, r.ramo, r.morado, r.fecha);
        return r;
    }

    // The error the call raises, when it raises one.
    static std::optional<ZelError> raised(const std::function<void()> &call)
    {
        // Catches ZelError alone; an exception of another type goes on and fails the test.
        try {
            call();
        } catch (const ZelError &e) {
            return e;
        }
        return std::nullopt;
    }

    std::optional<SimFixture> sim;
    std::optional<Vorn> vorn;
};
ZEL_DB_TEST_SUITE(VornSesionTest);

TEST_P(VornSesionTest, SignInGivesTheDeclarantAndTheUsersValues)
{
    EXPECT_TRUE(vorn->IdRed().isEmpty());
    EXPECT_EQ(ingresa(), u"Despachante Ejemplar, Juan");
    EXPECT_EQ(vorn->TipoAgente(), u"1");
    EXPECT_EQ(vorn->TipoUsuario(), u"T");
    EXPECT_EQ(vorn->IdRed(), u"RED0001");

    // The request row is checked cell by cell, because the service tells the values apart by
    // position. The last cell is the identifier that IdInstalacion gives again when asked here.
    const SimServer::Grid sent = sim->server().lastRequest(QStringLiteral("or_ingreso"));
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_EQ(sent[0],
              (QStringList{Declarante, "USR1", "40.0", "DESP", "001", vorn->IdInstalacion()}));
}

TEST_P(VornSesionTest, SignInRefusesUnknownTaxpayersAndOffices)
{
    // A good sign-in comes first, so the empty values after each refusal show that they were
    // cleared and not merely never set.
    ingresa();
    // The first two cases fail on the taxpayer, the third on the office. The empty CUIT leaves two
    // blanks in a row in the expected text, where the number would stand.
    const struct
    {
        const char *cuit;
        const char *office;
        const char *text;
    } cases[] = {
        {"20999999990", "001", "El CUIT 20999999990 no está habilitado como declarante."},
        {"", "001", "El CUIT  no está habilitado como declarante."},
        {"20314567898", "999", "La aduana 999 no existe."},
    };
    for (const auto &c : cases) {
        const auto error =
            raised([&] { ingresa(QString::fromLatin1(c.cuit), QString::fromLatin1(c.office)); });
        ASSERT_TRUE(error) << c.cuit << c.office;
        EXPECT_EQ(error->number(), Vorn::RefusalNumber);
        EXPECT_EQ(error->description(), QString::fromUtf8(c.text));
        EXPECT_EQ(error->source(), u"Vorn.Ingresa");
        // A refused sign-in leaves no signed-in user behind.
        EXPECT_TRUE(vorn->IdRed().isEmpty());
        EXPECT_TRUE(vorn->TipoUsuario().isEmpty());
    }
}

TEST_P(VornSesionTest, SignInRefusesAMissingUser)
{
    // user is left empty, so the second cell of the request goes out blank, while the other values
    // are good ones.
    QString cuit = Declarante, user, version = QStringLiteral("40.0"),
            aduana = QStringLiteral("001");
    const auto error =
        raised([&] { vorn->Ingresa(cuit, user, version, QStringLiteral("DESP"), aduana); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->description(), u"Falta el identificador del usuario.");
}

TEST_P(VornSesionTest, NoServerOrNoAnswerIsAnError)
{
    // No SRV row has this key, so the host stays empty and pide refuses before anything is sent,
    // naming the key.
    vorn->setClaveHost(QStringLiteral("NODO-SIN-SERVIDOR"));
    auto error = raised([&] { ingresa(); });
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->description().contains(QStringLiteral("NODO-SIN-SERVIDOR")));

    vorn->setClaveHost(QStringLiteral("NODO2"));
    // Now the lookup succeeds and the exchange fails. The error keeps its own number, and its
    // source gets the member appended, hence the test on the ending.
    sim->stop();
    error = raised([&] { ingresa(); });
    ASSERT_TRUE(error);
    EXPECT_NE(error->number(), Vorn::RefusalNumber);
    EXPECT_TRUE(error->source().endsWith(QStringLiteral(" - Vorn.Ingresa")));

    // SRV is filled again from sim->host(), so the rows name the restarted simulator whatever its
    // address.
    sim->restart();
    db().Execute(QStringLiteral("UPDATE SRV SET srvhost = ? WHERE MAINHOST = 'NODO2'"),
                 {sim->host()});
    // The exchange works here but the reply's status is not an acceptance, so the number is that
    // of a refusal again.
    sim->server().injectFailure(QStringLiteral("or_ingreso"), SimServer::Failure::NotOk,
                                QStringLiteral("x"));
    error = raised([&] { ingresa(); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->number(), Vorn::RefusalNumber);
}

// A refusal without a reason still tells the broker which request was refused.
TEST_P(VornSesionTest, ARefusalWithoutReasonNamesTheRequest)
{
    // Three blanks must give the same text as no reason at all, because pide trims the reason
    // before testing it.
    for (const char *motivo : {"", "   "}) {
        sim->server().injectFailure(QStringLiteral("or_ingreso"), SimServer::Failure::Err,
                                    QString::fromLatin1(motivo));
        const auto error = raised([&] { ingresa(); });
        ASSERT_TRUE(error);
        EXPECT_EQ(error->number(), Vorn::RefusalNumber);
        EXPECT_EQ(error->description(),
                  u"El sistema central rechazó el pedido or_ingreso sin decir el motivo.");
        sim->server().clearFailures();
    }
}

TEST_P(VornSesionTest, TheServicesOwnServerRowComesBeforeTheDefault)
{
    // The rows that SetUp changed still point at the first simulator, which keeps running. A wrong
    // choice would therefore sign in there without an error, and only the two request counts tell
    // which server was called.
    SimFixture other;
    db().Execute(QStringLiteral("INSERT INTO SRV (MAINHOST, service, srvhost, port, instance) "
                                "VALUES ('NODO2', 'or_ingreso', ?, '', 'PRUEBA')"),
                 {other.host()});
    ingresa();
    EXPECT_EQ(other.server().requestCount(QStringLiteral("or_ingreso")), 1);
    EXPECT_EQ(sim->server().requestCount(QStringLiteral("or_ingreso")), 0);
}

TEST_P(VornSesionTest, RegistrationGivesANewOfficialNumberWithItsCheckLetter)
{
    // With nobody signed in the component itself refuses, before a request goes out.
    const auto before = raised([&] { oficializa(QStringLiteral("24001IC04000001@")); });
    ASSERT_TRUE(before) << "nobody signed in";
    EXPECT_EQ(before->number(), Vorn::RefusalNumber);

    ingresa();
    const Registro first = oficializa(QStringLiteral("24001IC04000001@"));
    const Registro second = oficializa(QStringLiteral("24001IC04000002@"));
    // The number has 16 characters. In "25001IC04000500" 25 is the year of the operation date, 001
    // the office and IC04 the subregime, followed by a running number, so the second registration
    // gets 000501. The 16th is the check letter.
    EXPECT_EQ(first.numero.left(15), u"25001IC04000500");
    EXPECT_EQ(second.numero.left(15), u"25001IC04000501");
    for (const Registro &r : {first, second}) {
        ASSERT_EQ(r.numero.size(), 16);
        // The letter depends on the number, so it is computed from the first 15 characters with
        // the catalogue's routine instead of being written out.
        EXPECT_EQ(r.numero.right(1), Catalogo::CalculaLetraControl(r.numero.left(15)));
        EXPECT_EQ(r.canal, u"R");
        EXPECT_EQ(r.ramo, u"1");
        EXPECT_EQ(r.morado, u"N");
        EXPECT_EQ(r.fecha, u"14/03/2025");
    }
    // The last request is that of the second declaration. The count of items travels as text, and
    // the CUIT and office are those of the sign-in.
    const SimServer::Grid sent = sim->server().lastRequest(QStringLiteral("or_oficializa"));
    EXPECT_EQ(sent[0],
              (QStringList{"24001IC04000002@", "2", Declarante, "001", vorn->IdInstalacion()}));
}

TEST_P(VornSesionTest, RegistrationRefusesWhatItCannotRegister)
{
    ingresa();
    // Registered once so that the first case meets a declaration already official; the number it
    // got is part of the expected text.
    const QString yaOficial = oficializa(QStringLiteral("24001IC04000001@")).numero;
    // Stored with 2 items and not registered, for the case that asks for 3.
    guardaDeclaracionEntera(sim->server(), QStringLiteral("24001IC04000004@"), 2);
    const QString ya = QStringLiteral("La declaración 24001IC04000001@ ya está oficializada con el "
                                      "número %1.")
                           .arg(yaOficial);
    // Kept in a variable because the table below holds a bare pointer into these bytes.
    const QByteArray yaTexto = ya.toUtf8();
    // Each row fails for a reason of its own. "24001IC0400001@" is one digit short, with 15
    // characters instead of 16, and "24073IC04000001@" names office 073 where the sign-in was for
    // 001.
    const struct
    {
        const char *iddt;
        int items;
        const char *text;
    } cases[] = {
        {"24001IC04000001@", 2, yaTexto.constData()},
        {"24001IC04000004@", 3, "La declaración 24001IC04000004@ no se puede oficializar: "
                                "tiene 2 ítems y se pidió con 3."},
        {"24001IC04000005@", 1, "La declaración 24001IC04000005@ no se puede oficializar: no "
                                "fue recibida."},
        {"24001IC0400001@", 2, "Identificador de declaración inválido: 24001IC0400001@"},
        {"24073IC04000001@", 2, "La declaración 24073IC04000001@ no es de la aduana del ingreso."},
        {"24001ZZ99000001@", 2, "El subrégimen ZZ99 no se puede oficializar."},
        {"24001IC04000003@", 0, "La declaración 24001IC04000003@ no tiene ítems."},
    };
    for (const auto &c : cases) {
        // The dashes are marks: a text still reading "-" after the call was not written.
        Registro r{"-", "-", "-", "-", "-"};
        QString id = QString::fromLatin1(c.iddt);
        // Calls the member directly, because the oficializa helper would first store the
        // declaration with the count asked for, and the missing one and the one with a different
        // count would no longer be refused for those reasons.
        const auto error = raised(
            [&] { r.numero = vorn->Oficializa(id, c.items, r.canal, r.ramo, r.morado, r.fecha); });
        ASSERT_TRUE(error) << c.iddt;
        EXPECT_EQ(error->number(), Vorn::RefusalNumber);
        EXPECT_EQ(error->description(), QString::fromUtf8(c.text));
        EXPECT_EQ(error->source(), u"Vorn.Oficializa");
        EXPECT_EQ(r.canal, u"-") << "nothing filled";
    }
}

// The central system may have registered a declaration whose answer never came: the error
// says so and what to check, where a dropped request (refused connection) stays a failure.
TEST_P(VornSesionTest, ARegistrationWithoutAnswerHasAnUnknownOutcome)
{
    ingresa();
    for (const auto failure : {SimServer::Failure::Slow, SimServer::Failure::Drop}) {
        // Declared inside the loop, so the slow request ends with its round and does not reach
        // into the next.
        std::optional<UnPedidoLento> lento;
        if (failure == SimServer::Failure::Slow)
            lento.emplace(sim->server(), QStringLiteral("or_oficializa"));
        else
            sim->server().injectFailure(QStringLiteral("or_oficializa"), failure);
        const auto error = raised([&] { oficializa(QStringLiteral("24001IC04000001@")); });
        ASSERT_TRUE(error);
        EXPECT_TRUE(error->description().contains(QStringLiteral("No se sabe si")))
            << error->what();
        // This part of the text is the advice pide sets for or_oficializa, with the identifier
        // taken from the first cell of the request.
        EXPECT_TRUE(error->description().contains(
            QStringLiteral("si la declaración 24001IC04000001@ quedó oficializada")))
            << error->what();
        sim->server().clearFailures();
    }
    // With the simulator stopped the connection is refused and the request cannot have arrived, so
    // the outcome is known.
    sim->stop();
    const auto refused = raised([&] {
        QString id = QStringLiteral("24001IC04000001@"), canal, ramo, morado, fecha;
        vorn->Oficializa(id, 2, canal, ramo, morado, fecha);
    });
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->description().contains(QStringLiteral("No se sabe si")));
}

TEST_P(VornSesionTest, PostShipmentFilingOpensAndCloses)
{
    ingresa();
    QString numero = oficializa(QStringLiteral("24001IC04000001@")).numero;
    // Takes the declaration by value, so literals can be passed although OficializaPost wants a
    // reference to a variable.
    auto post = [&](QString declaracion, int valor) {
        return raised([&] { vorn->OficializaPost(declaracion, valor); });
    };
    // Opens with -1, then closes with 3 items sent. The closing count is accepted although the
    // declaration was registered with 2, so the two are independent. A second closing is refused.
    EXPECT_FALSE(post(numero, -1));
    EXPECT_FALSE(post(numero, 3));
    const auto closedTwice = post(numero, 3);
    ASSERT_TRUE(closedTwice);
    EXPECT_EQ(closedTwice->source(), u"Vorn.OficializaPost");
    // A declaration of the central system's own list.
    EXPECT_FALSE(post(QStringLiteral("24001IC04000101S"), -1));
    // Not officialized, or not at all.
    EXPECT_TRUE(post(QStringLiteral("24033IC05000210C"), -1));
    EXPECT_TRUE(post(QStringLiteral("24001IC04999999X"), -1));
    // -2 is neither the opening value nor a count of items.
    EXPECT_TRUE(post(numero, -2));
}

TEST_P(VornSesionTest, TheHeaderOfAnOfficializedDeclarationLoadsIntoAReplyGrid)
{
    ingresa();
    const Registro r = oficializa(QStringLiteral("24001IC04000001@"), 3);
    // Loads the returned text into a fresh grid as a caller would, so the checks below also prove
    // that the text can be read back.
    auto header = [&](const QString &numero, const QString &modo) {
        QString n = numero, item = QStringLiteral("0000"), m = modo, cuit = Declarante;
        MensajeSrv grid;
        grid.setTexto(vorn->ObtieneDeclaracion(n, item, m, cuit));
        return grid;
    };

    // Row 0 is the status row with the date, row 1 holds the count of items, rows 2 and 3 are
    // records of 93 and 23 columns, and the blocks start at row 4.
    const MensajeSrv full = header(r.numero, QStringLiteral("0"));
    EXPECT_EQ(full.Celda(0, 1), r.fecha);
    EXPECT_EQ(full.Celda(1, 0), u"3");
    EXPECT_EQ(full.Columnas(2), 93);
    EXPECT_EQ(full.Celda(2, 0), r.numero);
    EXPECT_EQ(full.Celda(2, 1), u"24001IC04000001@") << "the declaration's own identifier";
    EXPECT_EQ(full.Celda(2, 23), r.canal);
    EXPECT_EQ(full.Celda(2, 24), r.ramo);
    EXPECT_EQ(full.Celda(2, 69), r.fecha);
    EXPECT_EQ(full.Columnas(3), 23);
    // The blocks, each an opening and a closing row, with the TPR record among them.
    QStringList order;
    // A row of 7 columns is the TPR record and takes one step; a block takes two. The five blocks
    // before TPR fill rows 4 to 13, so TPR is row 14 and LIT opens at row 15.
    for (int row = 4; row < full.Filas(); row += full.Columnas(row) == 7 ? 1 : 2) {
        if (full.Columnas(row) == 7) {
            order << QStringLiteral("TPR");
            continue;
        }
        // The opening and the closing row carry the same name in their first cell. A step gone
        // wrong would pair rows of different blocks and fail here.
        EXPECT_EQ(full.Celda(row, 0), full.Celda(row + 1, 0));
        order << full.Celda(row, 0);
    }
    EXPECT_EQ(order.join(u' '), u"LCF APT APL ARL TDB TPR LIT TRC BUL LPP LGP CPL DVD BNF DIB "
                                u"CIB DBK MRK RGD LMSG");

    const MensajeSrv reprint = header(r.numero, QStringLiteral("1"));
    // TPR moves from row 14 to row 4, and the whole grid is shorter by the same 10 rows.
    EXPECT_EQ(reprint.Columnas(4), 7) << "in mode 1 the TPR record follows the LIQ record";
    EXPECT_EQ(reprint.Filas(), full.Filas() - 10);

    // A declaration of the central system's own list.
    EXPECT_EQ(header(QStringLiteral("24001IC04000101S"), QStringLiteral("2")).Celda(0, 1),
              u"18/03/2024");

    // One declaration that is not officialized and one that does not exist: both come back as
    // refusals, not as an empty header.
    for (const char *refused : {"24033IC05000210C", "24001IC04999999X"}) {
        QString n = QString::fromLatin1(refused), item = QStringLiteral("0000"),
                m = QStringLiteral("0"), cuit = Declarante;
        const auto error = raised([&] { vorn->ObtieneDeclaracion(n, item, m, cuit); });
        ASSERT_TRUE(error) << refused;
        EXPECT_EQ(error->number(), Vorn::RefusalNumber);
        EXPECT_EQ(error->source(), u"Vorn.ObtieneDeclaracion");
    }
}

} // namespace
