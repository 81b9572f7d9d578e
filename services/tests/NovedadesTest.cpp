#include "TelecargaTest.h"

#include "CDataBase.h"
#include "Globals.h"
#include "Recordset.h"
#include "Registry.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// The news with the setting "Novedades" on and no reference table to load.
class TelecargaNovedades : public TelecargaTest
{
protected:
    void SetUp() override
    {
        TelecargaTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("Novedades"),
                                          QStringLiteral("ON")));
        writeCatalog({});
    }

    QString sequence(const QString &table)
    {
        Recordset rs;
        if (!db().GetRs(QStringLiteral("SELECT * FROM ") + table, {}, rs))
            return QStringLiteral("-");
        EXPECT_EQ(rs.recordCount(), 1) << table.toStdString() << " holds one row";
        return rs.value(0).toText();
    }

    SimServer::Grid lastNews() { return m_sim->server().lastRequest(QStringLiteral("sd_novara")); }
    int newsRequests() { return m_sim->server().requestCount(QStringLiteral("sd_novara")); }

    QStringList states() const
    {
        QStringList out;
        for (const char *code : {"SECPOS", "NOVPOS", "SECSUF", "NOVSUF"})
            out.append(m_panel.estado(QString::fromLatin1(code)));
        return out;
    }
};
ZEL_DB_TEST_SUITE(TelecargaNovedades);

// The first download asks from "-1" and inserts the sequence rows; the next asks from the
// number kept and updates it in place; a kind with nothing new stores nothing.
TEST_P(TelecargaNovedades, NewsAreAppendedAndTheSequenceNumberKept)
{
    ASSERT_TRUE(download());
    EXPECT_TRUE(m_dialogs->shown().isEmpty());
    EXPECT_EQ(lastNews(), (SimServer::Grid{{"-1", "S"}}));
    EXPECT_EQ(count(QStringLiteral("NOVPOS")), 4);
    EXPECT_EQ(count(QStringLiteral("NOVSUF")), 4);
    EXPECT_EQ(sequence(QStringLiteral("SECPOS")), u"104");
    EXPECT_EQ(sequence(QStringLiteral("SECSUF")), u"54");
    EXPECT_EQ(states(), (QStringList{"OK", "OK", "OK", "OK"}));
    EXPECT_EQ(m_panel.entrada(0).estados,
              (QStringList{"", "Telecargando", "Actualizando", "OK", "OK"}));

    Recordset rs;
    ASSERT_TRUE(db().GetRs(QStringLiteral("SELECT IESPNCE, CNOVPOSTIP, DNOVPOSEFF, DNOVPOSFIN, "
                                          "LNOVPOS FROM NOVPOS WHERE NNOVPOSSEC = 103"),
                           {}, rs));
    EXPECT_EQ(rs.value(0).toText(), u"3456.90.11.0000");
    EXPECT_EQ(rs.value(3).toDateTime().date(), QDate(2012, 1, 1));
    ASSERT_TRUE(
        db().GetRs(QStringLiteral("SELECT DNOVPOSFIN FROM NOVPOS WHERE NNOVPOSSEC = 101"), {}, rs));
    EXPECT_TRUE(rs.value(0).isNull()) << "an empty cell is stored as NULL";

    QFile news(dataPath(QStringLiteral("novedades_posiciones.txt")));
    ASSERT_TRUE(news.open(QIODevice::Append));
    news.write("9999.99.99.9999 | A | 01/04/2024 | | 105 | Posición nueva\n");
    news.close();

    ASSERT_TRUE(download());
    EXPECT_EQ(m_sim->server().lastRequest(QStringLiteral("sd_novara")),
              (SimServer::Grid{{"54", "S"}}));
    EXPECT_EQ(count(QStringLiteral("NOVPOS")), 5);
    EXPECT_EQ(sequence(QStringLiteral("SECPOS")), u"105");
    EXPECT_EQ(count(QStringLiteral("NOVSUF")), 4);
    EXPECT_EQ(sequence(QStringLiteral("SECSUF")), u"54");
    EXPECT_EQ(states(), (QStringList{"OK", "OK", "OK", "OK"}));
}

// A failed request of the positions: a box, the suffixes not asked for, nothing stored, and
// the sign-in goes on.
TEST_P(TelecargaNovedades, FailedPositionsSkipTheSuffixesAndTheSignInGoesOn)
{
    struct Case
    {
        const char *name;
        SimServer::Failure failure;
        int boxes; // the client's own box comes first when the server is not reached
    };
    for (const Case &c : {Case{"status !OK", SimServer::Failure::NotOk, 1},
                          Case{"server gone", SimServer::Failure::Drop, 2}}) {
        SCOPED_TRACE(c.name);
        m_sim->server().clearFailures();
        m_sim->server().injectFailure(QStringLiteral("sd_novara"), c.failure);
        m_dialogs->clear();
        const int before = newsRequests();

        EXPECT_TRUE(download());

        EXPECT_EQ(newsRequests() - before, 1);
        EXPECT_EQ(count(QStringLiteral("NOVPOS")), 0);
        EXPECT_EQ(sequence(QStringLiteral("SECPOS")), u"-");
        EXPECT_EQ(states(), (QStringList{"Telecargando", "", "", ""}));
        const auto boxes = m_dialogs->messages();
        ASSERT_EQ(boxes.size(), c.boxes);
        EXPECT_EQ(boxes.last().title, u"Servicio Novedades");
        EXPECT_EQ(boxes.last().text, u"16 - No se pudo enviar el pedido al sistema central.");
        EXPECT_EQ(boxes.last().icon, Dialogs::Icon::Critical);
    }
}

// A status that is neither "OK" nor "!OK" stores nothing and says nothing; the kind counts as
// answered, so the suffixes are asked for too.
TEST_P(TelecargaNovedades, AnotherStatusStoresNothingSilently)
{
    m_sim->server().setHandler(
        QStringLiteral("sd_novara"), [](const QString &, const SimServer::Grid &) {
            return SimServer::Grid{{QStringLiteral("XX")}, {"a", "b", "c", "d", "7", "f"}};
        });
    EXPECT_TRUE(download());
    EXPECT_EQ(newsRequests(), 2);
    EXPECT_TRUE(m_dialogs->shown().isEmpty());
    EXPECT_EQ(count(QStringLiteral("NOVPOS")) + count(QStringLiteral("NOVSUF")), 0);
    EXPECT_EQ(sequence(QStringLiteral("SECPOS")), u"-");
    EXPECT_EQ(states(), (QStringList{"OK", "OK", "OK", "OK"}));
}

// A news row that cannot be stored rolls back the rows before it and keeps the sequence
// number; the sign-in goes on, and the next download asks again from the same number.
TEST_P(TelecargaNovedades, AFailedRowRollsBackTheKind)
{
    struct Case
    {
        const char *name;
        const char *header;
        const char *rows;
        const char *says;
    };
    const char *header = "posicion | tipo | desde | hasta | secuencia | descripcion\n";
    const QList<Case> cases = {
        {"a date that is none", header,
         "1111.11.11.1111 | A | 01/01/2000 | | 201 | uno\n"
         "2222.22.22.2222 | A | 01/01/2000 | | 202 | dos\n"
         "3333.33.33.3333 | A | 31/02/2000 | | 203 | tres\n",
         "Descripción: Novedad 3 de NOVPOS: El valor «31/02/2000» no es válido para la columna "},
        {"a sequence number twice", header,
         "1111.11.11.1111 | A | 01/01/2000 | | 201 | uno\n"
         "2222.22.22.2222 | A | 01/01/2000 | | 201 | dos\n",
         "Descripción: Novedad 2 de NOVPOS: "},
        {"a cell more than the table's columns",
         "posicion | tipo | desde | hasta | secuencia | descripcion | otra\n",
         "1111.11.11.1111 | A | 01/01/2000 | | 201 | uno | x\n",
         "Descripción: Novedad 1 de NOVPOS: trae 7 valores para 6 columnas."},
    };
    db().Execute(QStringLiteral("INSERT INTO SECPOS (NSECPOS) VALUES (200)"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeData(QStringLiteral("novedades_posiciones.txt"),
                  QString::fromUtf8(c.header) + QString::fromUtf8(c.rows));
        m_dialogs->clear();
        const int before = newsRequests();

        EXPECT_TRUE(download());

        EXPECT_EQ(lastNews(), (SimServer::Grid{{"200", "P"}}));
        EXPECT_EQ(newsRequests() - before, 1) << "the suffixes are not asked for";
        EXPECT_EQ(count(QStringLiteral("NOVPOS")), 0);
        EXPECT_EQ(sequence(QStringLiteral("SECPOS")), u"200");
        // The store failed: both entries stay as it left them.
        EXPECT_EQ(states(), (QStringList{"Actualizando", "Actualizando", "", ""}));
        const auto boxes = m_dialogs->messages();
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_EQ(boxes[0].title, u"Servicio Novedades");
        EXPECT_TRUE(boxes[0].text.startsWith(QString::fromUtf8(c.says)))
            << boxes[0].text.toStdString();
    }
}

} // namespace
