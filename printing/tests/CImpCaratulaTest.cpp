/*
 * Checks how a cover sheet's fields are stored in the IMP table, and how codes are swapped for
 * names. Test texts enter through Campos(), GuardarDatos() writes them for the current
 * installation and run, and filas() reads the table back with its own query, so the stored rows
 * are judged apart from the class that wrote them. BaseDeDatos() and Corrida() have to be called
 * before a store. The failure tests then look at the error's source and at what is left in the
 * table.
 */
#include "CImpCaratula.h"

#include "DbTest.h"
#include "ImpDb.h"
#include "Recordset.h"
#include "UtilFnc.h"
#include "ZelError.h"

namespace {

// Each test gets its own object, already bound to the database and to run ZEL-A / run-1. Tests
// that need another run or an incomplete setup build their own CImpCaratula.
class CImpCaratulaDb : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The base SetUp can skip or fail the test and still return here, so db() must not be
        // touched in that case.
        if (IsSkipped() || HasFatalFailure())
            return;
        m_car.BaseDeDatos(db());
        m_car.Corrida(m_run);
    }

    // The run's rows as "sheet/type/field=value", in sheet and field order.
    QStringList filas(const ImpCorrida &corrida)
    {
        Recordset rs;
        // The explicit order lets the tests compare whole lists. NRO_CAMPO is text, so c10 would
        // sort before c5.
        db().GetRs(QStringLiteral("SELECT NRO_HOJA, TIPO, NRO_CAMPO, VALOR FROM IMP WHERE "
                                  "INSTALACION = ? AND CORRIDA = ? ORDER BY NRO_HOJA, TIPO, "
                                  "NRO_CAMPO"),
                   {corrida.instalacion, corrida.corrida}, rs);
        QStringList out;
        for (; !rs.eof(); rs.moveNext())
            out << QStringLiteral("%1/%2/%3=%4")
                       .arg(rs.value(0).toInt())
                       .arg(rs.value(1).toInt())
                       .arg(UtilFnc::LeeCampoTexto(rs.value(2)),
                            UtilFnc::LeeCampoTexto(rs.value(3)));
        return out;
    }

    // Pairs are written position first, while Add takes the value before the position. Position 5
    // with text X is read back as 1/0/c5=X.
    void agrega(const QList<std::pair<QString, QString>> &campos)
    {
        for (const auto &[posicion, valor] : campos)
            m_car.Campos().Add(QStringLiteral("Campo"), valor, posicion);
    }

    ImpCorrida m_run{QStringLiteral("ZEL-A"), QStringLiteral("run-1")};
    CImpCaratula m_car;
};

TEST_P(CImpCaratulaDb, StoresSheetOneAsTheLoadersLeftIt)
{
    struct Caso
    {
        const char *nombre;
        QList<std::pair<QString, QString>> campos;
        QStringList filas;
    };
    // The two cases on position 38 belong together: a second text replaces the first, but a second
    // blank is passed over and does not erase it. The last case shows that a store without fields
    // still returns true.
    const QList<Caso> casos = {
        {"blank texts leave no row", {{"5", ""}, {"6", "   "}, {"7", "X"}}, {"1/0/c7=X"}},
        {"an apostrophe is stored once", {{"5", "D'Angelo"}}, {"1/0/c5=D'Angelo"}},
        {"leading blanks stay", {{"9", "  12,50 "}}, {"1/0/c9=  12,50 "}},
        {"the last text of a position wins", {{"38", "A"}, {"38", "B"}}, {"1/0/c38=B"}},
        {"a later blank keeps the earlier text", {{"38", "A"}, {"38", " "}}, {"1/0/c38=A"}},
        {"nothing to store", {}, {}},
    };
    for (const Caso &c : casos) {
        // The cases share one object and one table, so both the rows and the fields of the
        // previous case must go first.
        db().Execute(QStringLiteral("DELETE FROM IMP"));
        m_car.Campos().Clear();
        agrega(c.campos);
        EXPECT_TRUE(m_car.GuardarDatos()) << c.nombre;
        EXPECT_EQ(filas(m_run), c.filas) << c.nombre;
    }
}

TEST_P(CImpCaratulaDb, StoringTwiceGivesTheSameRows)
{
    agrega({{"5", "IMPORTADOR SA"}, {"6", "20-12345678-6"}});
    m_car.GuardarDatos();
    // The second store must replace the rows of the first; if it only added, each field would be
    // listed twice.
    m_car.GuardarDatos();
    EXPECT_EQ(filas(m_run), (QStringList{"1/0/c5=IMPORTADOR SA", "1/0/c6=20-12345678-6"}));
}

TEST_P(CImpCaratulaDb, AFailingStatementFailsTheStoreAndLeavesTheImageAsItWas)
{
    agrega({{"5", "viejo"}});
    m_car.GuardarDatos();
    // An IMP that refuses one text makes the second statement of the store fail.
    db().Execute(QStringLiteral("DROP TABLE IMP"));
    // The CHECK lets nuevo in and refuses rechazado, so the store fails after work it has to undo.
    db().Execute(QStringLiteral("CREATE TABLE IMP (INSTALACION VARCHAR(64), CORRIDA VARCHAR(40), "
                                "NRO_HOJA INTEGER, TIPO INTEGER, NRO_CAMPO VARCHAR(10), "
                                "VALOR VARCHAR(200) CHECK (VALOR <> 'rechazado'))"));
    // Dropping the table also dropped the row stored above, so it is put back by hand. The values
    // follow the column order of the CREATE.
    db().Execute(QStringLiteral("INSERT INTO IMP VALUES ('ZEL-A', 'run-1', 1, 0, 'c5', 'viejo')"));
    m_car.Campos().Clear();
    agrega({{"5", "nuevo"}, {"6", "rechazado"}});

    try {
        m_car.GuardarDatos();
        // FAIL returns from the test instead of throwing, so the catch below does not swallow it.
        FAIL() << "the store reported success";
    } catch (const ZelError &e) {
        // Just the end of the source is fixed here; the part before it is left open.
        EXPECT_TRUE(e.source().endsWith(QStringLiteral(" - CImpCaratula.GuardarDatos")))
            << e.source().toStdString();
        EXPECT_FALSE(e.description().isEmpty());
    }
    // The rows are read on the same connection, so an open transaction could show half-done
    // changes. Finding viejo alone proves that nuevo was rolled back too.
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(filas(m_run), QStringList{"1/0/c5=viejo"});
}

TEST_P(CImpCaratulaDb, RunsOfTwoWorkstationsNeverMeet)
{
    const ImpCorrida otra{QStringLiteral("ZEL-B"), QStringLiteral("run-9")};
    CImpCaratula segunda;
    segunda.BaseDeDatos(db());
    segunda.Corrida(otra);
    agrega({{"5", "de A"}});
    // Both runs use sheet 1, position 5, so installation and run are all that keep the two texts
    // apart.
    segunda.Campos().Add(QStringLiteral("Campo"), QStringLiteral("de B"), QStringLiteral("5"));
    m_car.GuardarDatos();
    segunda.GuardarDatos();
    EXPECT_EQ(filas(m_run), QStringList{"1/0/c5=de A"});
    EXPECT_EQ(filas(otra), QStringList{"1/0/c5=de B"});

    // A new run of the first installation empties only that installation's image.
    m_car.ClearImp();
    EXPECT_TRUE(filas(m_run).isEmpty());
    EXPECT_EQ(filas(otra), QStringList{"1/0/c5=de B"});
}

TEST_P(CImpCaratulaDb, StoringNeedsADatabaseAndARun)
{
    // This object has no fields either. A store without fields succeeds when a database is set, so
    // the missing database has to be reported even with nothing to write.
    CImpCaratula sinBase;
    sinBase.Corrida(m_run);
    try {
        sinBase.GuardarDatos();
        FAIL();
    } catch (const ZelError &e) {
        EXPECT_EQ(e.number(), 91);
        EXPECT_EQ(e.source(), QStringLiteral("CImpCaratula - CImpCaratula.GuardarDatos"));
    }
    CImpCaratula sinCorrida;
    sinCorrida.BaseDeDatos(db());
    // One field is added so that there is something to store when the missing run is detected.
    sinCorrida.Campos().Add(QStringLiteral("Campo"), QStringLiteral("X"), QStringLiteral("5"));
    EXPECT_THROW(sinCorrida.GuardarDatos(), ZelError);
    EXPECT_TRUE(filas(m_run).isEmpty());
}

TEST_P(CImpCaratulaDb, LooksUpNamesValidAtTheOperationDate)
{
    const auto fila = [&](const QString &sql, const QList<Value> &valores) {
        db().Execute(sql, valores);
    };
    const QDateTime desde(QDate(1990, 1, 1), QTime(0, 0));
    const QDateTime hasta(QDate(3000, 12, 31), QTime(0, 0));
    const QDateTime vencido(QDate(2000, 1, 1), QTime(0, 0));
    const QString pay = QStringLiteral("INSERT INTO PAY (CPAY, DPAYEFF, DPAYFIN, LPAYABR) "
                                       "VALUES (?, ?, ?, ?)");
    fila(pay, {"200", desde, hasta, "ARGENTINA"});
    fila(pay, {"203", desde, hasta, "BRASIL"});
    // Country 212 ended before the operation date, so its code must come back as an empty name
    // even though the row exists.
    fila(pay, {"212", desde, vencido, "VENCIDO"});
    const QString dev = QStringLiteral("INSERT INTO DEV (CDEV, DDEVEFF, DDEVFIN, CDEVR) "
                                       "VALUES (?, ?, ?, ?)");
    fila(dev, {"DOL", desde, hasta, "USD"});
    fila(dev, {"060", desde, hasta, "EUR"});

    QString pais1 = QStringLiteral("200"), pais2 = QStringLiteral("212"),
            aduana = QStringLiteral("073"), div1 = QStringLiteral("060"),
            div2 = QStringLiteral("XXX"), div3 = QStringLiteral("DOL");
    // The six arguments go in as codes and come out as names in the same variables. Unknown
    // currency XXX empties its own place and does not shift its neighbours.
    m_car.DameSelectRef(pais1, pais2, aduana, div1, div2, div3);
    EXPECT_EQ(QStringList({pais1, pais2, aduana, div1, div2, div3}),
              (QStringList{"ARGENTINA", "", "EZEIZA", "EUR", "", "USD"}));

    // The same code twice gets its name in both places.
    QString a = QStringLiteral("203"), b = QStringLiteral("203"), c, d, e, f;
    m_car.DameSelectRef(a, b, c, d, e, f);
    EXPECT_EQ(QStringList({a, b, c, d, e, f}), (QStringList{"BRASIL", "BRASIL", "", "", "", ""}));
}

TEST_P(CImpCaratulaDb, GeneralLineIndexIsTheObjectsOwn)
{
    EXPECT_TRUE(m_car.GetColLiq().isEmpty());
    // Appending through the returned reference must change the object's list; with a returned copy
    // the next call would still be empty.
    m_car.GetColLiq().append(QStringLiteral("900       74"));
    EXPECT_EQ(m_car.GetColLiq(), QStringList{"900       74"});
}

ZEL_DB_TEST_SUITE(CImpCaratulaDb);

} // namespace
