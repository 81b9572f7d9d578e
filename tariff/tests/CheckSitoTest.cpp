/*
 * Checks that the requests collected in CAraCall::gSito are covered by the item's cancelled
 * declarations. AraCallFnc::CheckSito takes the cancellations from a form's tree widget and
 * CheckSito_DB reads them from DCN; both strike covered requests off gSito and raise error -9999
 * naming those left. The fixture fills widget and table with the same ids, so one case table
 * serves both. A last test takes its requests from a real PresupuestarItem run instead of a
 * hand-made list.
 */
#include "AraCallFnc.h"
#include "AraCallFncVistas.h"
#include "CAraCall.h"

#include "DbTest.h"
#include "Globals.h"
#include "PresupuestoFixture.h"
#include "ZelError.h"

#include <QDate>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

const QString IddtSito = QStringLiteral("04001EC01000003C");

// A cancelled declaration whose destination type (characters 6 to 9) is the code.
QString cancelacion(const char *tipo, int contador)
{
    // The counter is padded to six digits, which keeps the code at characters 6 to 9:
    // cancelacion("SENA", 1) gives "04001SENA000001A".
    return QStringLiteral("04001") + QString::fromLatin1(tipo) +
           QStringLiteral("%1A").arg(contador, 6, 10, QLatin1Char('0'));
}

class CheckSitoTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Must name the STA row that salida() writes, because the exit flag is looked up for the
        // current subregime.
        Constantes::gIstaActual = QStringLiteral("EC01");
        db().Execute(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT) VALUES "
                                    "('TABON', 0, 'N'), ('TABON', 1, 'S')"));
        salida(true);
    }

    // Replaces the STA contents, so a single row decides whether EC01 is an exit subregime.
    // Requests are demanded only when it is.
    void salida(bool esSalida)
    {
        db().Execute(QStringLiteral("DELETE FROM STA"));
        db().Execute(QStringLiteral("INSERT INTO STA (ISTA, DSTAEFF, DSTAFIN, CSTASAL) "
                                    "VALUES ('EC01', ?, ?, ?)"),
                     {Value(QDate(2000, 1, 1)), Value(QDate(3999, 1, 1)),
                      esSalida ? QStringLiteral("S") : QStringLiteral("N")});
    }

    // The item's cancellations, on the form's list and in DCN.
    void cancelaciones(const QStringList &ids)
    {
        // Clearing the widget also deletes its items, which the tree owns from the moment they are
        // added.
        m_lista.clear();
        db().Execute(QStringLiteral("DELETE FROM DCN"));
        for (int i = 0; i < ids.size(); ++i) {
            m_lista.addTopLevelItem(new QTreeWidgetItem(QStringList{ids[i]}));
            db().Execute(QStringLiteral("INSERT INTO DCN (IDCN, NDCNART, IDCNAPU, NDCNARTAPU, "
                                        "NDCNSBTAPU) VALUES (?, '0001', ?, ?, '0000')"),
                         {IddtSito, ids[i], QStringLiteral("%1").arg(i + 1, 4, 10, QLatin1Char('0'))});
        }
    }

    // A null list and an empty one both give an empty result, so a caller that must tell them
    // apart has to test the reference itself.
    static QStringList claves(const QuelobListaRef &lista)
    {
        QStringList out;
        if (lista) {
            for (const QuelobItemRef &item : *lista)
                out.append(item->Clave());
        }
        return out;
    }

    QTreeWidget m_lista;
};
ZEL_DB_TEST_SUITE(CheckSitoTest);

// Each cancellation strikes off at most one request with its code. Two SENA requests against one
// SENA cancellation leave one SENA missing, while a second SENA cancellation with no request left
// to match is ignored.
TEST_P(CheckSitoTest, EachCancellationCoversOneRequestOfItsDestinationType)
{
    const QString falta = QStringLiteral("Falta informar las siguientes solicitudes :\r\n");
    const struct
    {
        const char *nombre;
        // Leaves gSito null, which must pass just as an empty list does.
        bool sinLista;
        QStringList pedidos;
        bool esSalida;
        QStringList cancelaciones;
        QString error;        // empty: True
        QStringList quedan;   // the requests left in the list
    } casos[] = {
        {"no requests list", true, {}, true, {}, QString(), {}},
        {"an empty list", false, {}, true, {}, QString(), {}},
        {"not an exit subregime", false, {"SENA", "SEMI"}, false, {}, QString(), {"SENA", "SEMI"}},
        {"one covered, one missing", false, {"SENA", "SEMI"}, true, {cancelacion("SENA", 1)},
         falta + QStringLiteral("SEMI"), {"SEMI"}},
        {"two missing, in list order", false, {"SENA", "SEMI"}, true, {cancelacion("INAL", 1)},
         falta + QStringLiteral("SENA, SEMI"), {"SENA", "SEMI"}},
        {"one cancellation removes one request", false, {"SENA", "SENA"}, true,
         {cancelacion("SENA", 1)}, falta + QStringLiteral("SENA"), {"SENA"}},
        {"a second cancellation of a code listed once", false, {"SENA", "SEMI"}, true,
         {cancelacion("SENA", 1), cancelacion("SENA", 2), cancelacion("SEMI", 3)}, QString(), {}},
    };
    for (const auto &c : casos) {
        salida(c.esSalida);
        cancelaciones(c.cancelaciones);
        for (const bool tabla : {false, true}) {
            SCOPED_TRACE(std::string(c.nombre) + (tabla ? " (DCN)" : " (form)"));
            // A new object for each variant, because the check shortens gSito and the second
            // variant would otherwise start from what the first one left.
            CAraCall ara;
            ara.Iddt = IddtSito;
            ara.Nart = QStringLiteral("0001");
            if (!c.sinLista) {
                ara.gSito = QuelobLista::nueva();
                for (const QString &p : c.pedidos)
                    ara.gSito->Agrega(p, QStringLiteral("descripción"), QString());
            }
            const QString sufijo =
                tabla ? QStringLiteral(" - AraCallFnc.CheckSito_DB") : QStringLiteral(" - AraCallFnc.CheckSito");
            try {
                EXPECT_TRUE(tabla ? AraCallFnc::CheckSito_DB(ara) : AraCallFnc::CheckSito(m_lista, ara));
                // Reached only when nothing was raised, so a case that expects an error fails
                // here. An unexpected error fails below, where its description is compared with an
                // empty text.
                EXPECT_TRUE(c.error.isEmpty()) << "no error";
            } catch (const ZelError &e) {
                EXPECT_EQ(e.number(), -9999);
                EXPECT_EQ(e.description(), c.error);
                // The whole source is the suffix: the error starts without a source of its own and
                // only the procedure name is appended.
                EXPECT_EQ(e.source(), sufijo);
            }
            // Holds after an error too: with SENA covered and SEMI missing, SENA is already gone
            // from the list although the check failed.
            EXPECT_EQ(claves(ara.gSito), c.quedan);
            EXPECT_EQ(c.sinLista, !ara.gSito);
        }
    }
}

// The two variants differ when there is no cancellation at all: the form version reports the
// missing requests, the table version stops earlier with its own message. Neither strikes anything
// off, so the same object serves all three calls.
TEST_P(CheckSitoTest, AnItemWithoutCancellationsAndPendingRequests)
{
    cancelaciones({});
    CAraCall ara;
    ara.Iddt = IddtSito;
    ara.Nart = QStringLiteral("0001");
    ara.gSito = QuelobLista::nueva();
    ara.gSito->Agrega(QStringLiteral("SENA"), QString(), QString());
    ara.gSito->Agrega(QStringLiteral("SEMI"), QString(), QString());
    // The form lists every missing request ...
    try {
        AraCallFnc::CheckSito(m_lista, ara);
        ADD_FAILURE() << "no error";
    } catch (const ZelError &e) {
        EXPECT_TRUE(e.description().endsWith(QStringLiteral("\r\nSENA, SEMI")));
    }
    // ... the run over the tables finds no cancellation at all.
    try {
        AraCallFnc::CheckSito_DB(ara);
        ADD_FAILURE() << "no error";
    } catch (const ZelError &e) {
        EXPECT_EQ(e.number(), -9999);
        EXPECT_EQ(e.source(), u"GetRs - AraCallFnc.CheckSito_DB");
        EXPECT_EQ(e.description(), u"No se encuentra la información de los cancelaciones");
    }
    // A database failure keeps its own number and gains the procedure's name.
    db().Execute(QStringLiteral("DROP TABLE DCN"));
    // With DCN dropped the query itself fails, so only the end of the source is fixed; what comes
    // before it belongs to the database layer.
    try {
        AraCallFnc::CheckSito_DB(ara);
        ADD_FAILURE() << "no error";
    } catch (const ZelError &e) {
        EXPECT_TRUE(e.source().endsWith(u" - AraCallFnc.CheckSito_DB")) << e.source().toStdString();
    }
}

// The requests of a real run against the item's stored cancellations.
using CheckSitoPresupuestoTest = PresupuestoFixture;
ZEL_DB_TEST_SUITE(CheckSitoPresupuestoTest);

TEST_P(CheckSitoPresupuestoTest, TheRequestsOfABudgetAreCheckedAgainstTheStoredCancellations)
{
    db().Execute(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT) VALUES ('TABON', 1, 'S')"));
    db().Execute(QStringLiteral("UPDATE STA SET CSTASAL = 'S'"));
    item(QStringLiteral("2345.10.00.0100A")); // the control asks for a request to SEMI
    for (const bool cubierta : {false, true}) {
        SCOPED_TRACE(cubierta ? "covered" : "not covered");
        // The uncovered pass also stores a cancellation, of type IC04. The item therefore has one,
        // and the error comes from its code not matching SEMI.
        db().Execute(QStringLiteral("DELETE FROM DCN"));
        db().Execute(QStringLiteral("INSERT INTO DCN (IDCN, NDCNART, IDCNAPU, NDCNARTAPU, "
                                    "NDCNSBTAPU) VALUES (?, ?, ?, '0001', '0000')"),
                     {m_ara.Iddt, m_ara.Nart,
                      cubierta ? QStringLiteral("04001SEMI000001A")
                               : QStringLiteral("04001IC04000001A")});
        // Run again in each pass to build the requests anew; the count of 1 in the second pass
        // shows that they replace the earlier ones instead of adding to them.
        ASSERT_TRUE(m_ara.PresupuestarItem());
        ASSERT_TRUE(m_ara.gSito);
        ASSERT_EQ(m_ara.gSito->Cantidad(), 1);
        if (cubierta) {
            EXPECT_TRUE(AraCallFnc::CheckSito_DB(m_ara));
        } else {
            EXPECT_THROW(AraCallFnc::CheckSito_DB(m_ara), ZelError);
        }
    }
}

} // namespace
