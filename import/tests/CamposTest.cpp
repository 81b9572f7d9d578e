/*
 * Checks the column catalogue of the database and the field pass built on it, VerificaCampos,
 * against short declarations written inline. The pass edits the Recordset that `lee` returns: it
 * sets each row's type, drops rows and reports through the error list. The tests therefore run it
 * first and then read `lineas(rs)`, one "table|field|value|type" string per remaining row, and
 * `errores()`. The result, the notice flag `gHayAvisos` and the cancel flag `gCancelar` are
 * separate signals, and the tests tell them apart.
 */
#include "PasosTest.h"

namespace {

using CamposTest = PasosTest;
ZEL_DB_TEST_SUITE(CamposTest);

TEST_P(CamposTest, TheCatalogueNamesEachColumnAsTheImportReadsIt)
{
    // Read once for the whole table of cases; the lookup compares names exactly, letter case
    // included.
    const QList<CatalogColumn> catalogo = db().CatalogoColumnas();
    const auto busca = [&](const char *tabla, const char *columna) -> QString {
        for (const CatalogColumn &c : catalogo)
            if (c.table == QLatin1String(tabla) && c.column == QLatin1String(columna))
                return QStringLiteral("%1 %2,%3 %4 %5")
                    .arg(c.dataType)
                    .arg(c.precision)
                    .arg(c.scale)
                    .arg(c.length)
                    .arg(c.nullable ? u"null" : u"not null");
        // An absent column gives text too, so the NOHAY row is compared like the others.
        return QStringLiteral("(none)");
    };
    // Expected text is type, then precision and scale, then length, then nullability. Length
    // counts for varchar; the numeric, date, int and ntext columns here report 0, and precision
    // and scale are 0,0 except for the numeric one.
    const struct
    {
        const char *tabla;
        const char *columna;
        const char *esperado;
    } cases[] = {
        {"DDT", "IDDT", "varchar 0,0 16 not null"},
        {"DDT", "CDDTBUR", "varchar 0,0 3 null"},
        {"DDT", "MDDTFOB", "numeric 18,2 0 null"},
        {"DDT", "DDDTOFICIA", "datetime 0,0 0 null"},
        {"DDT", "QDDTBULTOS", "int 0,0 0 null"},
        {"DDT", "LDDTTXT", "ntext 0,0 0 null"},
        {"ART", "NART", "varchar 0,0 4 not null"},
        {"DVD", "LDVDREFDOC", "varchar 0,0 100 not null"},
        {"DDT", "ITIT", "varchar 0,0 39 null"},
        // A retrieved package line may come without its number.
        {"BUL", "NBULLIG", "int 0,0 0 null"},
        {"DDT", "NOHAY", "(none)"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(busca(c.tabla, c.columna), QString::fromLatin1(c.esperado))
            << c.tabla << "." << c.columna;
}

TEST_P(CamposTest, KnownLinesAreTypedAndAnUnknownFieldIsAnErrorOfItsLine)
{
    Recordset rs = lee("[DDT]\r\nCDDTBUR=001\r\nMDDTFOB=10.5\r\nDDDTDJV=01/02/2005\r\n"
                       "QDDTBULTOS=3\r\nLDDTTXT=libre\r\nXYZ=1\r\n[ART]\r\nQARTKGRNET=2\r\n");
    EXPECT_FALSE(LeeArchivo::VerificaCampos(rs));
    EXPECT_EQ(errores(), QStringList{QString::fromUtf8(
                             "Verificación de Campos.|El campo XYZ, no existe en la tabla DDT. "
                             "Linea Nº 7, campo = XYZ")});
    // The bad field does not stop the pass. XYZ keeps its row with type 0, and the ART row after
    // it is still typed. The other codes follow the column type: 200 varchar, 131 numeric, 3 int,
    // 203 ntext.
    EXPECT_EQ(lineas(rs), (QStringList{"DDT|CDDTBUR|001|200", "DDT|MDDTFOB|10.5|131",
                                       "DDT|DDDTDJV|01/02/2005|135", "DDT|QDDTBULTOS|3|3",
                                       "DDT|LDDTTXT|libre|203", "DDT|XYZ|1|0",
                                       "ART|QARTKGRNET|2|131"}));
}

TEST_P(CamposTest, EachSectionMustCarryTheColumnsItsTableMayNotLeaveNull)
{
    // Two complementary sections without their code: one error each; the item without its
    // number and the document without its reference are the insertion's to complete.
    Recordset rs = lee("[DDT]\r\nCDDTBUR=001\r\n[CPL]\r\nNART=0000\r\nMCPL=a\r\n"
                       "[DVD]\r\nNART=0000\r\nCDVDDOC=FAC\r\n[ART]\r\nQARTKGRNET=2\r\n"
                       "[CPL]\r\nNART=0001\r\nMCPL=b\r\n[SBT]\r\nISBT=0001\r\n");
    // An absent field has no line of its own, so these messages carry no line number, unlike that
    // of an unknown field.
    EXPECT_FALSE(LeeArchivo::VerificaCampos(rs));
    const QString cpl = QString::fromUtf8(
        "Verificación de Campos.|El campo CCPL, no existe en la tabla CPL, campo = CCPL");
    EXPECT_EQ(errores(),
              (QStringList{cpl, cpl,
                           QString::fromUtf8("Verificación de Campos.|El campo NART, no existe "
                                             "en la tabla SBT, campo = NART")}));
}

TEST_P(CamposTest, IdentifierLinesTheInsertionWritesAreRemoved)
{
    // Of twelve field rows six remain. NART goes from the ART section but stays in DVD, where it
    // tells which item the document belongs to.
    Recordset rs = lee("[DDT]\r\nIDDT=X\r\nIDDT=Y\r\nICPL=1\r\nDDDTOFICIA=01/01/2005\r\n"
                       "DDDTOFICIA=02/01/2005\r\nCDDTBUR=001\r\n[DVD]\r\nNART=0000\r\n"
                       "CDVDDOC=FAC\r\nIDVD=7\r\n[ART]\r\nNART=0001\r\nISRG=1\r\n"
                       "QARTKGRNET=2\r\n");
    EXPECT_TRUE(LeeArchivo::VerificaCampos(rs));
    // The first IDDT goes as a column that may not be null; the second is then no repeat.
    // Only the file's first DDDTOFICIA goes.
    EXPECT_EQ(lineas(rs), (QStringList{"DDT|IDDT|Y|200", "DDT|DDDTOFICIA|02/01/2005|135",
                                       "DDT|CDDTBUR|001|200", "DVD|NART|0000|200",
                                       "DVD|CDVDDOC|FAC|200", "ART|QARTKGRNET|2|131"}));
    // These removals are silent: a file that carries such lines still counts as one without
    // notices.
    EXPECT_FALSE(LeeArchivo::gHayAvisos);
    EXPECT_TRUE(errores().isEmpty());
}

TEST_P(CamposTest, AFieldRepeatedInASectionKeepsItsFirstValueWithANotice)
{
    Recordset rs = lee("[DDT]\r\nCDDTAGR=A\r\nCDDTAGR=B\r\n[TRC]\r\nCTRCTIPDOC=1\r\n"
                       "CTRCNUMDOC=9\r\n[TRC]\r\nCTRCTIPDOC=1\r\nCTRCNUMDOC=8\r\n[ART]\r\n"
                       "QARTKGRNET=2\r\n");
    // A repeat is a notice, not an error: the result stays true and `gHayAvisos` is what records
    // it.
    EXPECT_TRUE(LeeArchivo::VerificaCampos(rs));
    EXPECT_TRUE(LeeArchivo::gHayAvisos);
    EXPECT_EQ(errores(), QStringList{QString::fromUtf8(
                             "|El campo CDDTAGR, ya se encuentra en esta tabla. Linea Nº 3, "
                             "campo = CDDTAGR")});
    EXPECT_EQ(lineas(rs).mid(0, 3),
              (QStringList{"DDT|CDDTAGR|A|200", "TRC|CTRCTIPDOC|1|200", "TRC|CTRCNUMDOC|9|200"}))
        << "the same field in two sections is no repeat";
    // Seven field rows were read and just the second CDDTAGR was dropped; both TRC sections keep
    // their two rows.
    EXPECT_EQ(lineas(rs).size(), 6);
}

TEST_P(CamposTest, TheLabelCountsTablesTimesSectionsAndACancelStopsThePass)
{
    // Two distinct tables, DDT and ART, times three sections give the total of 6; the file
    // cancelled below has two of each, hence 4.
    const QByteArray archivo = "[DDT]\r\nCDDTBUR=001\r\n[ART]\r\nQARTKGRNET=2\r\n"
                               "[ART]\r\nQARTKGRNET=3\r\n";
    Recordset rs = lee(archivo);
    QStringList rotulos;
    EXPECT_TRUE(LeeArchivo::VerificaCampos(rs, {}, [&](const QString &t) { rotulos << t; }));
    // The closing label without a counter marks a pass that ran to its end.
    EXPECT_EQ(rotulos, (QStringList{"Verificando estructura de campos ... 1 de 6",
                                    "Verificando estructura de campos ... 2 de 6",
                                    "Verificando estructura de campos ... 3 de 6",
                                    "Verificando estructura de campos ... 4 de 6",
                                    "Verificando estructura de campos ... 5 de 6",
                                    "Verificando estructura de campos ... 6 de 6",
                                    "Verificando estructura de campos ..."}));

    // The cancel button pressed while the sections are counted: True at once, the label left
    // on its counter, nothing removed past that point.
    Recordset otro = lee("[DDT]\r\nCDDTBUR=001\r\nICPL=1\r\nXYZ=1\r\n[ART]\r\nQARTKGRNET=2\r\n");
    rotulos.clear();
    // The comparison binds before the assignment, so the flag is false on calls one to four and
    // true on the fifth.
    int pasos = 0;
    EXPECT_TRUE(LeeArchivo::VerificaCampos(
        otro, [&] { LeeArchivo::gCancelar = ++pasos == 5; },
        [&](const QString &t) { rotulos << t; }));
    // A cancelled pass also returns true, so the result alone cannot tell it from a finished one.
    EXPECT_EQ(rotulos.last(), QStringLiteral("Verificando estructura de campos ... 1 de 4"));
    EXPECT_EQ(lineas(otro).size(), 4) << "the ICPL line stays";
}

} // namespace
