/*
 * Seeds PTR rows, has CargaListaPTR turn an EntrelListRequest into a query, then runs that query
 * to check what the user would be offered. The column settings are checked on the request itself;
 * the rows come from executing its sql and params on the field's own listConnection.
 */
#include "BPrgnListas.h"

#include "DbTest.h"
#include "Entrel.h"
#include "Globals.h"
#include "StringTable.h"

class CargaListaPTRTest : public DbTest
{
protected:
    void ptr(const char *tipo, int opcion, const char *codigo, const char *descripcion)
    {
        db().Execute(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT, LPTRNAT) "
                                    "VALUES (?, ?, ?, ?)"),
                     {tipo, opcion, codigo, descripcion});
    }
};

TEST_P(CargaListaPTRTest, OffersEveryOptionOfTheTypeDescriptionFirst)
{
    ptr("TABON", 1, "S", "Sí");
    ptr("TABON", 2, "N", "No");
    // Belongs to another type, so a result of exactly two rows proves the filter on CTPT.
    ptr("MODTRN", 1, "1", "Marítimo");
    Entrel campo;
    EntrelListRequest lista;
    lista.columns = {EntrelColumn{}, EntrelColumn{},
                     EntrelColumn{QStringLiteral("x"), 7, 3, QString()}};
    BPrgn::CargaListaPTR(campo, QStringLiteral("TABON"), lista, 800, 2000);

    EXPECT_EQ(lista.codeColumn, 1);
    EXPECT_EQ(lista.descColumn, 0);
    ASSERT_EQ(lista.columns.size(), 3);
    EXPECT_EQ(lista.columns[0].header, StringTable::text(159));
    EXPECT_EQ(lista.columns[0].description, StringTable::text(159));
    EXPECT_EQ(lista.columns[0].width, 2000);
    EXPECT_EQ(lista.columns[1].header, StringTable::text(158));
    EXPECT_EQ(lista.columns[1].width, 800);
    EXPECT_EQ(lista.columns[2].width, 7) << "columns beyond the two are left as they were";

    const EntrelRows filas = EntrelQuery::run(campo.listConnection(), lista.sql, lista.params);
    ASSERT_EQ(filas.rows.size(), 2);
    // Sorted before comparing, so the test doesn't depend on the order of the query's rows.
    QStringList codigos;
    for (const QStringList &fila : filas.rows)
        codigos << fila.value(1);
    codigos.sort();
    EXPECT_EQ(codigos, (QStringList{QStringLiteral("N"), QStringLiteral("S")}));
}

TEST_P(CargaListaPTRTest, TypeTextIsBoundNotPasted)
{
    ptr("TABON", 1, "S", "Sí");
    Entrel campo;
    EntrelListRequest lista;
    // Pasted into the SQL, this quote would make the condition true and return the TABON row;
    // bound, it is just a type no row has.
    BPrgn::CargaListaPTR(campo, QStringLiteral("X' OR '1'='1"), lista, 800, 2000);
    const EntrelRows filas = EntrelQuery::run(campo.listConnection(), lista.sql, lista.params);
    EXPECT_TRUE(filas.rows.isEmpty());
}

ZEL_DB_TEST_SUITE(CargaListaPTRTest);
