// Storing an item's continuation sheet in the print image and emptying it for the next item.
#include "CImpCarItem.h"

#include "DbTest.h"
#include "Recordset.h"
#include "UtilFnc.h"
#include "ZelError.h"

namespace {

// Tests put fields in m_hoja with agrega, store them, and compare the whole IMP table through
// filas. Rows that must survive are planted with fila, which writes to the table directly and does
// not depend on the class being tested.
class CImpCarItemTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_hoja.BaseDeDatos(db());
        m_hoja.Corrida(m_run);
    }

    // The rows of every run as "installation/run/sheet/type/field=value", in order.
    QStringList filas()
    {
        // Reads all runs and types, not just m_run, so that damage to a neighbouring row shows up.
        // NRO_CAMPO sorts as text, which is why c125 and c143 come before c44 in the expected
        // lists.
        Recordset rs;
        db().GetRs(QStringLiteral("SELECT INSTALACION, CORRIDA, NRO_HOJA, TIPO, NRO_CAMPO, VALOR "
                                  "FROM IMP ORDER BY INSTALACION, CORRIDA, NRO_HOJA, TIPO, "
                                  "NRO_CAMPO"),
                   {}, rs);
        QStringList out;
        for (; !rs.eof(); rs.moveNext())
            out << QStringLiteral("%1/%2/%3/%4/%5=%6")
                       .arg(UtilFnc::LeeCampoTexto(rs.value(0)), UtilFnc::LeeCampoTexto(rs.value(1)))
                       .arg(rs.value(2).toInt())
                       .arg(rs.value(3).toInt())
                       .arg(UtilFnc::LeeCampoTexto(rs.value(4)), UtilFnc::LeeCampoTexto(rs.value(5)));
        return out;
    }

    void fila(const QString &corrida, int hoja, int tipo, const char *campo, const char *valor)
    {
        db().Execute(QStringLiteral("INSERT INTO IMP (INSTALACION, CORRIDA, NRO_HOJA, TIPO, "
                                    "NRO_CAMPO, VALOR) VALUES ('ZEL-A', ?, ?, ?, ?, ?)"),
                     {corrida, hoja, tipo, QString::fromLatin1(campo), QString::fromUtf8(valor)});
    }

    // Adds fields without replacing earlier ones, so a repeated position gives two entries.
    // Positions are written without the letter: 143 here is c143 in the table.
    void agrega(const QList<std::pair<const char *, const char *>> &campos)
    {
        for (const auto &[posicion, valor] : campos)
            m_hoja.Campos().Add(QStringLiteral("Campo"), QString::fromUtf8(valor),
                                QString::fromLatin1(posicion));
    }

    ImpCorrida m_run{QStringLiteral("ZEL-A"), QStringLiteral("run-1")};
    CImpCarItem m_hoja;
};
ZEL_DB_TEST_SUITE(CImpCarItemTest);

TEST_P(CImpCarItemTest, StoresTheSheetUnderItsNumberAndLeavesEveryOtherRow)
{
    // The sheet's heading, a field the collection leaves blank, the same field on another
    // sheet, a complementary sheet with the same number, and another run.
    fila(QStringLiteral("run-1"), 5, 0, "c1", "Aduana");
    fila(QStringLiteral("run-1"), 5, 0, "c143", "viejo");
    // Field 61 arrives blank below, and this row must keep its value: a blank field neither
    // overwrites nor deletes what is stored.
    fila(QStringLiteral("run-1"), 5, 0, "c61", "queda");
    fila(QStringLiteral("run-1"), 4, 0, "c143", "hoja 4");
    fila(QStringLiteral("run-1"), 5, 1, "c143", "complementaria");
    fila(QStringLiteral("run-0"), 5, 0, "c143", "otra corrida");
    // Covers the rules for values. Blank and empty ones, 61 and 52, write no row; of the two
    // entries for 125 the later one, "...", remains; and 44 keeps its outer blanks, since only a
    // wholly blank value is passed over.
    agrega({{"143", "ROJO"},
            {"61", "   "},
            {"52", ""},
            {"51", "O'Higgins"},
            {"125", "1,00"},
            {"125", "..."},
            {"44", " 1,5000 "}});
    EXPECT_TRUE(m_hoja.GuardarDatos(5));
    EXPECT_EQ(filas(), (QStringList{
                           "ZEL-A/run-0/5/0/c143=otra corrida",
                           "ZEL-A/run-1/4/0/c143=hoja 4",
                           "ZEL-A/run-1/5/0/c1=Aduana",
                           "ZEL-A/run-1/5/0/c125=...",
                           "ZEL-A/run-1/5/0/c143=ROJO",
                           "ZEL-A/run-1/5/0/c44= 1,5000 ",
                           "ZEL-A/run-1/5/0/c51=O'Higgins",
                           "ZEL-A/run-1/5/0/c61=queda",
                           "ZEL-A/run-1/5/1/c143=complementaria",
                       }));
    // Storing keeps the fields: a second store gives the same rows.
    EXPECT_EQ(m_hoja.Campos().Count(), 7);
    // The second store must replace its own rows, not add duplicates beside them.
    const QStringList antes = filas();
    EXPECT_TRUE(m_hoja.GuardarDatos(5));
    EXPECT_EQ(filas(), antes);
}

TEST_P(CImpCarItemTest, AnEmptySheetStoresNothing)
{
    EXPECT_TRUE(m_hoja.GuardarDatos(2));
    EXPECT_FALSE(db().inTransaction());
    EXPECT_TRUE(filas().isEmpty());
}

TEST_P(CImpCarItemTest, EmptyingPreparesTheNextItem)
{
    agrega({{"38", "0002"}, {"39", "A"}});
    m_hoja.GuardarDatos(2);
    m_hoja.LimpiarColCampos();
    EXPECT_EQ(m_hoja.Campos().Count(), 0);
    m_hoja.LimpiarColCampos();
    EXPECT_EQ(m_hoja.Campos().Count(), 0);
    // Field 39 is left out for this item, so a c39 row under sheet 3 would betray a field kept
    // from the item before.
    agrega({{"38", "0003"}});
    m_hoja.GuardarDatos(3);
    EXPECT_EQ(filas(), (QStringList{"ZEL-A/run-1/2/0/c38=0002", "ZEL-A/run-1/2/0/c39=A",
                                    "ZEL-A/run-1/3/0/c38=0003"}));
}

TEST_P(CImpCarItemTest, ARejectedStatementFailsTheStoreAndLeavesTheImageAsItWas)
{
    db().Execute(QStringLiteral("DROP TABLE IMP"));
    // The CHECK gives the database one value to refuse, so the store fails inside a statement.
    db().Execute(QStringLiteral("CREATE TABLE IMP (INSTALACION VARCHAR(64), CORRIDA VARCHAR(40), "
                                "NRO_HOJA INTEGER, TIPO INTEGER, NRO_CAMPO VARCHAR(10), "
                                "VALOR VARCHAR(200) CHECK (VALOR <> 'rechazado'))"));
    fila(QStringLiteral("run-1"), 3, 0, "c38", "viejo");
    // The refused value stands between two acceptable ones. Field 38 may already have been
    // replaced when 39 fails, so the old row "viejo" comes back only if the whole store is undone.
    agrega({{"38", "nuevo"}, {"39", "rechazado"}, {"40", "después"}});
    try {
        m_hoja.GuardarDatos(3);
        FAIL() << "the store reported success";
    } catch (const ZelError &e) {
        EXPECT_TRUE(e.source().endsWith(QStringLiteral(" - CImpCarItem.GuardarDatos")))
            << e.source().toStdString();
        EXPECT_FALSE(e.description().isEmpty());
    }
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(filas(), QStringList{"ZEL-A/run-1/3/0/c38=viejo"});
}

TEST_P(CImpCarItemTest, StoringNeedsADatabaseAndARun)
{
    CImpCarItem sinBase;
    sinBase.Corrida(m_run);
    // A field is added so that there is something to write; a sheet without fields stores nothing
    // and would not show what the missing database does.
    sinBase.Campos().Add(QStringLiteral("Campo"), QStringLiteral("X"), QStringLiteral("38"));
    try {
        sinBase.GuardarDatos(2);
        FAIL();
    } catch (const ZelError &e) {
        EXPECT_EQ(e.number(), 91);
        // The source is compared in full, unlike in the test above, because here the error starts
        // in the class itself and has no earlier origin in front.
        EXPECT_EQ(e.source(), QStringLiteral("CImpCarItem - CImpCarItem.GuardarDatos"));
    }
    CImpCarItem sinCorrida;
    sinCorrida.BaseDeDatos(db());
    sinCorrida.Campos().Add(QStringLiteral("Campo"), QStringLiteral("X"), QStringLiteral("38"));
    EXPECT_THROW(sinCorrida.GuardarDatos(2), ZelError);
    EXPECT_TRUE(filas().isEmpty());
}

} // namespace
