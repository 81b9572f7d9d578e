/*
 * Tests how BCompartido prepares a suffix checker for a tariff position and applies it to a suffix
 * text. InitSufObj has to succeed before AplicaSufijos can use the SufObj, and Libera ends its
 * use. Both functions share one rule for errors: if the message text comes in blank they show a
 * box and leave it unchanged, otherwise they write the error into it and show nothing. The valid
 * codes come from SUFVAL, or from the simulated central system for a position without rows.
 */
#include "BCompartido.h"

#include "ChequeosFixture.h"
#include "SimFixture.h"
#include "SufObj.h"

#include <gtest/gtest.h>

namespace {

const QString Posicion = QStringLiteral("8471.30.12.000B");

class SufijosTest : public ChequeosTest
{
protected:
    void SetUp() override
    {
        ChequeosTest::SetUp();
        if (IsSkipped())
            return;
        Constantes::gMainHost = QStringLiteral("NODOT");
        // Points the services at the simulator; the host name must be set first because it is
        // passed on here.
        m_sim.routeServices(db(), Constantes::gMainHost);
        for (const char *codigo : {"QB01", "QB02", "AD"})
            db().Execute(
                QStringLiteral("INSERT INTO SUFVAL (SUFVAL, DESCRIP, ZUR) VALUES (?, '', ?)"),
                {QString::fromLatin1(codigo), Posicion});
    }

    SimFixture m_sim;
};

TEST_P(SufijosTest, InitSufObjPreparesTheCheckerAndLeavesTheMessageAlone)
{
    for (const char *modo : {"", "0"}) {
        SufObj s;
        QString msg = QString::fromLatin1(modo);
        ASSERT_TRUE(BCompartido::InitSufObj(s, Posicion, msg)) << modo;
        EXPECT_EQ(msg, QString::fromLatin1(modo));
        // Three codes give two groups, since QB01 and QB02 share the letters QB.
        EXPECT_EQ(s.grupos(), (QStringList{"QB", "AD"}));
    }
    EXPECT_TRUE(m_dialogs->messages().isEmpty());

    // A position without rows is filled through the service, with the operation date year first.
    SufObj s;
    QString msg = QStringLiteral("0");
    ASSERT_TRUE(BCompartido::InitSufObj(s, QStringLiteral("1234.56.78.9001"), msg));
    // Element 1 of the first entry in the request carries the date, here 30/12/3000 written as
    // 30001230.
    EXPECT_EQ(m_sim.server().lastRequest(QStringLiteral("sg_sufval")).value(0).value(1),
              u"30001230");
}

TEST_P(SufijosTest, InitSufObjReportsAFailureInTheCallersMode)
{
    const struct
    {
        const char *modo;
        // Three blanks count as blank, and any other text asks for the error to be returned.
        // "texto previo" shows that the old text is replaced, not added to.
        bool caja;
    } casos[] = {{"", true}, {"   ", true}, {"0", false}, {"texto previo", false}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.modo);
        m_dialogs->clear();
        SufObj s;
        QString msg = QString::fromLatin1(c.modo);
        // A blank position is refused before Inicia: nothing is asked of the central system.
        EXPECT_FALSE(BCompartido::InitSufObj(s, QStringLiteral(" "), msg));
        const QString texto = QStringLiteral("Falta la posición arancelaria.[-9999]");
        if (c.caja) {
            EXPECT_EQ(msg, QString::fromLatin1(c.modo));
            ASSERT_EQ(m_dialogs->messages().size(), 1);
            EXPECT_EQ(m_dialogs->messages().first().text, texto);
            EXPECT_EQ(m_dialogs->messages().first().icon, Dialogs::Icon::None);
            EXPECT_EQ(m_dialogs->messages().first().buttons, Dialogs::Buttons::Ok);
            EXPECT_EQ(m_dialogs->messages().first().title, u"ZUR");
        } else {
            EXPECT_EQ(msg, texto);
            EXPECT_TRUE(m_dialogs->messages().isEmpty());
        }
    }
    EXPECT_EQ(m_sim.server().requestCount(QStringLiteral("sg_sufval")), 0);

    // Inicia's own failure comes back the same way.
    m_sim.stop();
    SufObj s;
    QString msg = QStringLiteral("0");
    EXPECT_FALSE(BCompartido::InitSufObj(s, QStringLiteral("1234.56.78.9001"), msg));
    EXPECT_TRUE(msg.endsWith(u']')) << msg.toStdString();
}

TEST_P(SufijosTest, AplicaSufijosReplacesTheTextOrReportsTheRefusal)
{
    // In the first case the codes become capitals and are put in the order of the groups, QB
    // before AD, the text in brackets keeps its case, and a dash closes the result. A refusal
    // leaves the suffix text as it was: QB03 has no row in SUFVAL for this position.
    const struct
    {
        const char *nombre;
        const char *entrada;
        const char *modo;
        bool acepta;
        const char *salida;
        const char *error; // the error text after the call
        bool caja;
    } casos[] = {
        {"normalised", "ad(Rojo)-qb02", "", true, "QB02-AD(Rojo)-", "", false},
        {"already normal", "QB01-AD(X)-", "0", true, "QB01-AD(X)-", "0", false},
        {"refused, shown", "QB03-AD(X)-", "", false, "QB03-AD(X)-", "", true},
        {"refused, shown with a blank text", "QB03-AD(X)-", "   ", false, "QB03-AD(X)-", "   ",
         true},
        {"refused, returned", "QB03-AD(X)-", "0", false, "QB03-AD(X)-",
         "El sufijo QB03 no corresponde a la posición 8471.30.12.000B.", false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        m_dialogs->clear();
        SufObj s;
        // A nonblank text here keeps a failed preparation from opening a box, which would be
        // counted with those of AplicaSufijos.
        QString msg = QStringLiteral("0");
        ASSERT_TRUE(BCompartido::InitSufObj(s, Posicion, msg));
        QString sufijos = QString::fromUtf8(c.entrada);
        QString err = QString::fromLatin1(c.modo);
        EXPECT_EQ(BCompartido::AplicaSufijos(sufijos, s, err), c.acepta);
        EXPECT_EQ(sufijos, QString::fromUtf8(c.salida));
        EXPECT_EQ(err, QString::fromUtf8(c.error));
        if (c.caja) {
            ASSERT_EQ(m_dialogs->messages().size(), 1);
            EXPECT_EQ(m_dialogs->messages().first().text,
                      u"El sufijo QB03 no corresponde a la posición 8471.30.12.000B.");
            EXPECT_EQ(m_dialogs->messages().first().icon, Dialogs::Icon::Critical);
            EXPECT_EQ(m_dialogs->messages().first().title, u"ZUR");
        } else {
            EXPECT_TRUE(m_dialogs->messages().isEmpty());
        }
        if (c.acepta) {
            // After a success the checker holds the same normalised text that was written back to
            // the caller.
            EXPECT_EQ(s.Sufijo0000(), QString::fromUtf8(c.salida));
        }
        s.Libera();
    }
}

ZEL_DB_TEST_SUITE(SufijosTest);

} // namespace
