/*
 * Runs the suffix checker against a test database and a simulated central server. The fixture
 * routes the host NODOT to the simulator, prepara takes a checker through its setters and Inicia,
 * and errorDe turns an expected ZelError into its description for comparison. Tests look at three
 * things together: the checker's result, the rows left in SUFVAL and the number of requests the
 * simulator received. Rows put in with sufval before prepara keep the service out of play; without
 * them Inicia has to ask it.
 */
#include "SufObj.h"

#include "DbTest.h"
#include "Globals.h"
#include "Recordset.h"
#include "SimFixture.h"
#include "ZelError.h"

#include <gtest/gtest.h>

namespace {

// The position velna-sim knows with the suffixes AA, AB (text) and ZB (numeric).
const QString PosicionSim = QStringLiteral("1234.56.78.9001");
// Far in the future, so positions whose validity has ended are refused at this date.
const QString Fecha = QStringLiteral("30001230");

class SufObjTest : public DbTest
{
protected:
    // A skip raised in the base SetUp only ends that function, so it has to be tested here before
    // the database is used.
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped())
            return;
        m_sim.routeServices(db(), QStringLiteral("NODOT"));
    }

    // Inicia may throw from here, which the failure tests rely on by wrapping the whole call in
    // errorDe. The connection text is the fixture database's own.
    void prepara(SufObj &s, const QString &posicion)
    {
        s.setClaveHost(QStringLiteral("NODOT"));
        s.setConexion(db().GetSConnectAdo(QString(), QString(), QString(), QString()));
        s.setFecha(Fecha);
        s.setPosicion(posicion);
        QString info;
        s.Inicia(info);
    }

    // Writes rows directly, without the service. The order of the codes matters, since it becomes
    // the order of the groups.
    void sufval(const QString &posicion, const QStringList &codigos)
    {
        for (const QString &c : codigos)
            db().Execute(
                QStringLiteral("INSERT INTO SUFVAL (SUFVAL, DESCRIP, ZUR) VALUES (?, ?, ?)"),
                {c, QStringLiteral("Descripción de ") + c, posicion});
    }

    // Gives each row as "position/code", so one comparison covers the owner, the codes and their
    // order, for the rows of all positions.
    QStringList filas()
    {
        QStringList out;
        Recordset rs;
        if (db().GetRs(QStringLiteral("SELECT ZUR, SUFVAL FROM SUFVAL ORDER BY NRO_SUF"), rs))
            for (rs.moveFirst(); !rs.eof(); rs.moveNext())
                out.append(rs.value(0).toText() + u'/' + rs.value(1).toText());
        return out;
    }

    // Requests the simulator has counted for the service; an unchanged number shows that the rows
    // came from the table.
    int pedidos() { return m_sim.server().requestCount(QStringLiteral("sg_sufval")); }

    SimFixture m_sim;
};

// A text that raises: its description, or the test fails.
template <typename Body> QString errorDe(Body &&body)
{
    // Only ZelError is caught; any other exception escapes and fails the test by itself.
    try {
        body();
    } catch (const ZelError &e) {
        return e.description();
    }
    ADD_FAILURE() << "no error raised";
    return QString();
}

TEST_P(SufObjTest, NormalisesACompleteSuffixText)
{
    // Groups QB (QB01, QB02), AD (text), QC (QC01), ZE (numeric), in that order.
    sufval(QStringLiteral("POS1"), {"QB01", "QB02", "AD", "QC01", "ZE"});
    const struct
    {
        const char *nombre;
        const char *texto;
        const char *resultado; // nullptr: refused, with the description below
        const char *error;
    } casos[] = {
        {"as the dialog writes it", "QB02-AD(ROJO)-QC00-ZE(120)-", "QB02-AD(ROJO)-QC00-ZE(120)-",
         nullptr},
        {"blanks, lower-case codes, no closing dash", " qb02 - AD(ROJO) -qc01- ZE(120)",
         "QB02-AD(ROJO)-QC01-ZE(120)-", nullptr},
        {"answers in another order", "ZE(7.5)-QC01-AD(Rojo oscuro)-QB01-",
         "QB01-AD(Rojo oscuro)-QC01-ZE(7.5)-", nullptr},
        {"a text of 20 characters", "QB01-AD(ABCDEFGHIJKLMNOPQRST)-QC00-ZE(123456)-",
         "QB01-AD(ABCDEFGHIJKLMNOPQRST)-QC00-ZE(123456)-", nullptr},
        {"a code the group lacks", "QB03-AD(X)-QC00-ZE(1)-", nullptr,
         "El sufijo QB03 no corresponde a la posición POS1."},
        {"a group the position lacks", "QB01-QX01-AD(X)-QC00-ZE(1)-", nullptr,
         "El sufijo QX01 no corresponde a la posición POS1."},
        {"two answers for a group", "QB01-QB02-AD(X)-QC00-ZE(1)-", nullptr,
         "El grupo de sufijos QB tiene más de una respuesta."},
        {"a group left out", "QB01-AD(X)-ZE(1)-", nullptr,
         "Faltan los sufijos de los grupos QC de la posición POS1."},
        {"nothing at all", "", nullptr,
         "Faltan los sufijos de los grupos QB, AD, QC, ZE de la posición POS1."},
        {"none for a text group", "QB01-AD00-QC00-ZE(1)-", nullptr,
         "El sufijo AD00 debe escribirse AD(valor)."},
        {"an empty text", "QB01-AD()-QC00-ZE(1)-", nullptr,
         "El texto del sufijo AD debe tener de 1 a 20 caracteres, sin paréntesis ni guiones."},
        {"a blank text", "QB01-AD(   )-QC00-ZE(1)-", nullptr,
         "El texto del sufijo AD debe tener de 1 a 20 caracteres, sin paréntesis ni guiones."},
        {"a text of 21 characters", "QB01-AD(ABCDEFGHIJKLMNOPQRSTU)-QC00-ZE(1)-", nullptr,
         "El texto del sufijo AD debe tener de 1 a 20 caracteres, sin paréntesis ni guiones."},
        {"a dash inside a text", "QB01-AD(A-B)-QC00-ZE(1)-", nullptr,
         "El sufijo AD(A debe escribirse AD(valor)."},
        {"a number of seven digits", "QB01-AD(X)-QC00-ZE(1234567)-", nullptr,
         "El valor del sufijo ZE debe ser un número de hasta 6 caracteres."},
        {"a number with a comma", "QB01-AD(X)-QC00-ZE(12,5)-", nullptr,
         "El valor del sufijo ZE debe ser un número de hasta 6 caracteres."},
        {"letters for a number", "QB01-AD(X)-QC00-ZE(ABC)-", nullptr,
         "El valor del sufijo ZE debe ser un número de hasta 6 caracteres."},
    };
    // All cases share the stored rows of POS1, but each gets a new checker, so no result carries
    // over from the case before.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        SufObj s;
        prepara(s, QStringLiteral("POS1"));
        const QString texto = QString::fromUtf8(c.texto);
        if (c.resultado) {
            s.setSufijos(texto);
            EXPECT_EQ(s.Resultado(), QString::fromUtf8(c.resultado));
            EXPECT_EQ(s.Sufijo0000(), QString::fromUtf8(c.resultado));
        } else {
            // The whole description is compared, which also shows which check refused the text:
            // "AD(A-B)" is reported as "AD(A", the piece left by the split at the dash.
            EXPECT_EQ(errorDe([&] { s.setSufijos(texto); }), QString::fromUtf8(c.error));
            // Holds because this checker has accepted nothing yet; a refusal does not clear an
            // earlier result.
            EXPECT_TRUE(s.Resultado().isEmpty());
        }
        s.Libera();
    }
    // POS1 had rows from the start, so no case needed the service.
    EXPECT_EQ(pedidos(), 0);
}

TEST_P(SufObjTest, FillsTheTableFromTheCentralSystemOncePerPosition)
{
    // A row of another position does not count as loaded, and it must be gone after the fill.
    sufval(QStringLiteral("OTRA"), {"QB01"});
    SufObj primero;
    prepara(primero, PosicionSim);
    EXPECT_EQ(primero.grupos(), (QStringList{"AA", "AB", "ZB"}));
    // Row 0 of the request carries the position and the date, in that order.
    EXPECT_EQ(m_sim.server().lastRequest(QStringLiteral("sg_sufval")).value(0),
              (QStringList{PosicionSim, Fecha}));
    // The table holds one position at a time, in the order of the reply.
    EXPECT_EQ(filas(),
              (QStringList{PosicionSim + "/AA", PosicionSim + "/AB", PosicionSim + "/ZB"}));
    // The answers come in another order and without a closing dash; the result follows the groups
    // AA, AB, ZB.
    primero.setSufijos(QStringLiteral("ZB(3)-AA(ACME)-AB(X1)"));
    EXPECT_EQ(primero.Sufijo0000(), u"AA(ACME)-AB(X1)-ZB(3)-");
    primero.Libera();
    // Released, it checks nothing more; the last answer can still be read.
    EXPECT_EQ(errorDe([&] { primero.setSufijos(QStringLiteral("AA(X)-AB(Y)-ZB(1)-")); }),
              u"El verificador de sufijos no fue iniciado.");
    EXPECT_EQ(primero.Sufijo0000(), u"AA(ACME)-AB(X1)-ZB(3)-");

    SufObj segundo;
    prepara(segundo, PosicionSim);
    // The second checker finds the rows the first one stored, so the count stays at one.
    EXPECT_EQ(pedidos(), 1);

    // A position without suffixes: the table is left empty and only the empty text passes.
    SufObj sinSufijos;
    prepara(sinSufijos, QStringLiteral("1234.56.78.9002"));
    // An empty reply is stored as well: the rows of PosicionSim are deleted and nothing takes
    // their place.
    EXPECT_TRUE(filas().isEmpty());
    sinSufijos.setSufijos(QString());
    EXPECT_EQ(sinSufijos.Resultado(), u"");
    // With no groups, no prefix can match, so any answer is refused.
    EXPECT_FALSE(errorDe([&] { sinSufijos.setSufijos(QStringLiteral("AA(X)-")); }).isEmpty());
    // One request for PosicionSim and one for the position without suffixes.
    EXPECT_EQ(pedidos(), 2);
}

// The central system answers the suffixes of the position at the checker's date.
TEST_P(SufObjTest, AsksForTheSuffixesAtItsDate)
{
    const QString vencida = QStringLiteral("3456.90.11.0000"); // in force from 2000 to 2012
    const struct
    {
        const char *fecha;
        bool existe;
    } casos[] = {{"20100615", true}, {"20120101", false}, {"30001230", false}};
    // The position never gets rows, since its one accepted reply holds no suffixes; each case
    // therefore asks the service again with its own date.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.fecha);
        SufObj s;
        s.setClaveHost(QStringLiteral("NODOT"));
        s.setConexion(db().GetSConnectAdo(QString(), QString(), QString(), QString()));
        s.setFecha(QString::fromLatin1(c.fecha));
        s.setPosicion(vencida);
        QString info;
        if (c.existe) {
            s.Inicia(info);
            // Zero groups is a success: the position exists at that date but has no suffixes.
            EXPECT_EQ(info, u"0");
        } else {
            // This description is not one of the checker's own texts; it reaches the caller
            // unchanged.
            EXPECT_EQ(errorDe([&] { s.Inicia(info); }),
                      QStringLiteral("La posición %1 no existe a la fecha").arg(vencida));
        }
    }
}

TEST_P(SufObjTest, AFailedFillRaisesAndKeepsTheRowsThatWereThere)
{
    sufval(QStringLiteral("OTRA"), {"QB01", "QB02"});
    // Taken once and compared after each failure, since none of them may touch the table.
    const QStringList antes = filas();

    SufObj desconocida;
    EXPECT_EQ(errorDe([&] { prepara(desconocida, QStringLiteral("9999.99.99.9999")); }),
              u"La posición 9999.99.99.9999 no existe a la fecha");
    EXPECT_EQ(filas(), antes);

    // Replaces the simulator's answer with an accepted status followed by a code of one character,
    // too short to hold a group prefix.
    m_sim.server().setHandler(QStringLiteral("sg_sufval"),
                              [](const QString &, const SimServer::Grid &) {
                                  return SimServer::Grid{{"OK"}, {"Q", "un código de un carácter"}};
                              });
    SufObj malformada;
    EXPECT_EQ(
        errorDe([&] { prepara(malformada, PosicionSim); }),
        QStringLiteral("El sistema central devolvió un sufijo inválido ('Q') para la posición %1.")
            .arg(PosicionSim));
    // The bad code is found while the reply is being read, before the old rows are deleted.
    EXPECT_EQ(filas(), antes);

    m_sim.stop();
    SufObj sinServidor;
    // With the server stopped only the fact of an error is checked, not its wording.
    EXPECT_FALSE(errorDe([&] { prepara(sinServidor, PosicionSim); }).isEmpty());
    EXPECT_EQ(filas(), antes);

    // Set up by hand because prepara always uses NODOT. The lookup of the server fails before any
    // request is made, so the stopped simulator plays no part.
    SufObj sinNodo;
    sinNodo.setClaveHost(QStringLiteral("OTRO"));
    sinNodo.setConexion(db().GetSConnectAdo(QString(), QString(), QString(), QString()));
    sinNodo.setFecha(Fecha);
    sinNodo.setPosicion(PosicionSim);
    QString info;
    EXPECT_EQ(errorDe([&] { sinNodo.Inicia(info); }),
              u"No hay servidor para el servicio sg_sufval del nodo 'OTRO'.");
}

TEST_P(SufObjTest, RefusesWhatItCannotWorkWith)
{
    SufObj s;
    QString info;
    // Nothing has been set, so Inicia stops before it opens a database.
    EXPECT_FALSE(errorDe([&] { s.Inicia(info); }).isEmpty());
    EXPECT_FALSE(errorDe([&] { s.setSufijos(QStringLiteral("AA(X)-")); }).isEmpty());
    // Covers both halves of the date check: "30001232" has eight digits but names no calendar day,
    // the others fail on their form.
    for (const char *fecha : {"30/12/3000", "3000-12-30", "30001232", "3000123", ""})
        EXPECT_EQ(errorDe([&] { s.setFecha(QString::fromLatin1(fecha)); }),
                  QStringLiteral("Fecha inválida para los sufijos: '%1' (se espera aaaammdd).")
                      .arg(QString::fromLatin1(fecha)));
    // Blanks alone count as missing.
    EXPECT_EQ(errorDe([&] { s.setPosicion(QStringLiteral("  ")); }),
              u"Falta la posición arancelaria.");
    EXPECT_EQ(errorDe([&] { s.setConexion(QString()); }), u"Falta la conexión a la base de datos.");
    try {
        s.setPosicion(QString());
    } catch (const ZelError &e) {
        // errorDe returns only the description, so the number is read in a catch of its own.
        EXPECT_EQ(e.number(), ZelError::DomainNumber);
    }
}

// Another database than the program's is opened on its own connection and filled there.
TEST_P(SufObjTest, WorksOnTheDatabaseItIsGiven)
{
    if (isPostgres())
        GTEST_SKIP() << "a second PostgreSQL database would need creating first";
    SufObj s;
    s.setClaveHost(QStringLiteral("NODOT"));
    // The changed argument gives a text unlike the program's, so the checker opens a connection of
    // its own instead of sharing.
    s.setConexion(db().GetSConnectAdo(QString(), QStringLiteral("otra"), QString(), QString()));
    s.setFecha(Fecha);
    s.setPosicion(PosicionSim);
    QString info;
    // The other database has no SRV rows: the main host has no server there.
    EXPECT_EQ(errorDe([&] { s.Inicia(info); }),
              u"No hay servidor para el servicio sg_sufval del nodo 'NODOT'.");
    // This reads the program's database, which must stay untouched by work on the other one.
    EXPECT_TRUE(filas().isEmpty());
}

// TEST_P cases run only for a suite that is instantiated, so the fixture has to be named here.
ZEL_DB_TEST_SUITE(SufObjTest);

} // namespace
