/*
 * Feeds small declaration texts to LeeArchivo::DepuraItems and checks four results: the returned
 * bool, the entries in the error list, the warning flag and the rows left in m_rs. A test normally
 * starts from one passing item, changes a field or appends blocks, inserts the indicator row with
 * nox(), loads the text and runs the routine. Header totals, the error list, the warning flag and
 * the cancel request are LeeArchivo globals, so the loops over case tables restore those they
 * depend on before each case. The last test calls VerificaCantidades directly, without a database.
 */
#include "DepuraItemsFixture.h"

#include "StringTable.h"

namespace {

// Source text expected in the entries about items. Findings on descriptions and labels carry other
// source texts, so those tests pass their own to linea().
const QString Items = QStringLiteral("Verificación de datos de los ítems.");

// One item that passes every check: position 0101.21.00.100W has the statistical unit "01",
// no value suffixes and no specific unit; the declared unit "11" compares with nothing.
QByteArray item(const QMap<QByteArray, QByteArray> &cambios = {}, const char *resto = "")
{
    QList<std::pair<QByteArray, QByteArray>> campos{
        {"NARTEXT", "0001"},    {"CARTTYP", "N"},      {"IESPNCE", "0101.21.00.100W"},
        {"CARTUNTDCL", "11"},   {"QARTUNTDCL", "10"},  {"QARTUNTEST", "10"},
        {"QARTKGRNET", "10"},   {"MARTFOB", "100"},    {"CARTSBITEM", "N"},
    };
    QByteArray texto = "[DDT]\nMDDTFOB=100\n[ART]\n";
    for (const auto &[campo, valor] : campos) {
        // Only names in campos are looked up, so a change for another field has no effect; such
        // fields have to be passed in resto.
        const QByteArray v = cambios.value(campo, valor);
        // An empty value leaves the whole line out, which is how the cases state a missing field.
        // A field that is present but blank cannot be built this way.
        if (!v.isEmpty())
            texto += campo + '=' + v + '\n';
    }
    return texto + resto;
}

class DepuraItemsTest : public DepuraItemsFixture
{
protected:
    void SetUp() override
    {
        DepuraItemsFixture::SetUp();
        LeeArchivo::gMddtFob = 100; // the header FOB of item()
    }
    // Loads the text and runs the check without progress callbacks. The indicator row and any
    // header totals other than FOB 100 must be in place before the call.
    bool corre(const QByteArray &texto)
    {
        lee(texto.constData());
        return LeeArchivo::DepuraItems(m_rs);
    }
};
ZEL_DB_TEST_SUITE(DepuraItemsTest);

TEST_P(DepuraItemsTest, WithoutTheItemIndicatorRowNothingIsExaminedOrRemoved)
{
    // No nox() call precedes this, so the indicator row is absent. The missing CARTTYP would
    // otherwise be reported and an N line added, so unchanged rows show that the routine stopped
    // before looking at the item.
    lee(item({{"CARTTYP", ""}}).constData());
    const QStringList antes = filas(QStringLiteral("TABLA = 'ART'"));
    EXPECT_FALSE(LeeArchivo::DepuraItems(m_rs));
    // The item text is empty because the finding concerns the whole declaration and not one item.
    EXPECT_EQ(errores(), QStringList{linea(Items, QString::fromUtf8("ERROR: El código de Destinación "
                                                                    "no esta en NOX. Tiene inconsistencia en los datos."),
                                           QString())});
    EXPECT_EQ(filas(QStringLiteral("TABLA = 'ART'")), antes);
}

TEST_P(DepuraItemsTest, ACleanItemIsCompletedAndCleanedUp)
{
    nox();
    QStringList leyendas;
    int pasos = 0;
    // The second item is of type G and carries NARTPRDFIN, which only an item of type D may keep,
    // so its removal can be checked at the end.
    lee(item({}, "[ART]\nNARTEXT=0002\nCARTTYP=G\nIESPNCE=0101.21.00.100W\nCARTUNTDCL=11\n"
                 "QARTUNTDCL=1\nQARTUNTEST=1\nQARTKGRNET=1\nMARTFOB=5\nCARTSBITEM=N\n"
                 "NARTPRDFIN=0001\nMARTASS=3\n")
             .constData());
    LeeArchivo::gMddtFob = 100; // the item of type "G" does not count
    const LeeArchivo::AvanceItems avance{[&](const QString &t) { leyendas.append(t); },
                                         [&] { ++pasos; }};
    // Item 1 contributes FOB 100 and the G item's 5 is left out, so the total equals the header's
    // 100. Counting both would give 105 and an entry.
    EXPECT_TRUE(LeeArchivo::DepuraItems(m_rs, avance));
    EXPECT_EQ(errores(), QStringList());
    EXPECT_FALSE(LeeArchivo::gHayAvisos);
    // The caption is sent once per item, with the position and the total number of items; the step
    // callback also runs once per item.
    EXPECT_EQ(leyendas, (QStringList{QString::fromUtf8("Verificando los datos de los ítems ...  1 de 2"),
                                     QString::fromUtf8("Verificando los datos de los ítems ...  2 de 2")}));
    EXPECT_EQ(pasos, 2);
    // The filter must be empty again on return. In the rows below, the columns are field, value,
    // source line, block and item; an empty third column marks a row the routine added, since it
    // has no line in the text. The header is block 1, so item 1 is block 2.
    EXPECT_EQ(m_rs.filter(), QString());
    // The coefficient, the statistical unit and the internal number are added in the item's
    // block; the linked item of an item not of type "D" goes.
    EXPECT_EQ(filas(QStringLiteral("TABLA = 'ART' AND ITEM = 1")),
              (QStringList{"NARTEXT|0001|4|2|1", "CARTTYP|N|5|2|1", "IESPNCE|0101.21.00.100W|6|2|1",
                           "CARTUNTDCL|11|7|2|1", "QARTUNTDCL|10|8|2|1", "QARTUNTEST|10|9|2|1",
                           "QARTKGRNET|10|10|2|1", "MARTFOB|100|11|2|1", "CARTSBITEM|N|12|2|1",
                           "MARTCOEFIC|0||2|1", "CARTUNTEST|01||2|1", "NART|0001||2|1"}));
    EXPECT_EQ(filas(QStringLiteral("TABLA = 'ART' AND ITEM = 2 AND CAMPO = 'NARTPRDFIN'")),
              QStringList());
}

// Each case changes the passing item and states the full outcome. A blocking finding gives result
// false and no warning flag, a correction gives true with the flag set, and an item without
// findings gives true with the flag clear.
TEST_P(DepuraItemsTest, FindingsOfTheItemFields)
{
    const struct
    {
        const char *caso;
        // Quantities in the text use a decimal comma. Net kilos of 9,99 differ from the
        // statistical quantity 10 and are reported, while 10,004 rounds to 10.00 and passes.
        QMap<QByteArray, QByteArray> cambios;
        const char *resto;
        QStringList entradas;
        bool resultado;
        bool avisos;
        // An empty filter skips the look at the rows. A filter with an empty list of rows is a
        // real check: it demands that no such row exists, for example that no CARTUNTEST was added
        // after a refused position.
        QString filtro; // rows to look at afterwards
        QStringList filas;
    } casos[] = {
        {"missing type: blocking, and an N line added later",
         {{"CARTTYP", ""}},
         "",
         {"Falta el campo CARTTYP de la tabla ART., campo = CARTTYP"},
         false,
         false,
         "TABLA = 'ART' AND CAMPO = 'CARTTYP'",
         {"CARTTYP|N||2|1"}},
        {"type outside N, G and D: a correction that keeps the value",
         {{"CARTTYP", "X"}},
         "",
         {"El campo CARTTYP de la tabla ART contiene un valor erroneo. Linea Nº 5, campo = CARTTYP"},
         true,
         true,
         "TABLA = 'ART' AND CAMPO = 'CARTTYP'",
         {"CARTTYP|X|5|2|1"}},
        {"refused position",
         {{"IESPNCE", "0101.21.00.100A"}},
         "",
         {"La posición arancelaria es inválida., campo = IESPNCE"},
         false,
         false,
         "TABLA = 'ART' AND CAMPO = 'CARTUNTEST'",
         {}},
        {"missing position",
         {{"IESPNCE", ""}},
         "",
         {"Falta el campo IESPNCE de la tabla ART., campo = IESPNCE"},
         false,
         false,
         {},
         {}},
        {"missing declared unit",
         {{"CARTUNTDCL", ""}},
         "",
         {"2101 - Mensaje 2101, campo = CARTUNTDCL"},
         false,
         false,
         {},
         {}},
        {"mandatory declared quantity missing: two entries",
         {{"QARTUNTDCL", ""}},
         "",
         {"Campo no Informado: QARTUNTDCL",
          "Falta el campo QARTUNTDCL de la tabla ART., campo = QARTUNTDCL"},
         false,
         false,
         {},
         {}},
        {"mandatory declared quantity 0",
         {{"QARTUNTDCL", "0"}},
         "",
         {"QARTUNTDCL - 2135 - Mensaje 2135"},
         false,
         false,
         {},
         {}},
        {"statistical quantity missing with a statistical unit",
         {{"QARTUNTEST", ""}},
         "",
         {"Campo no Informado: QARTUNTEST"},
         false,
         false,
         "TABLA = 'ART' AND CAMPO = 'CARTUNTEST'",
         {}},
        {"net kilos differ from a quantity in kilos",
         {{"QARTKGRNET", "9,99"}},
         "",
         {"La cantidad estadística no coincide con la cantidad de kilogramos."},
         false,
         false,
         "TABLA = 'ART' AND CAMPO = 'CARTUNTEST'",
         {}},
        {"net kilos rounded to two places before the comparison",
         {{"QARTKGRNET", "10,004"}},
         "",
         {},
         true,
         false,
         {},
         {}},
        {"mandatory FOB missing",
         {{"MARTFOB", ""}},
         "",
         {"Falta el campo MARTFOB de la tabla ART., campo = MARTFOB"},
         false,
         false,
         {},
         {}},
        {"external number out of place: no internal number",
         {{"NARTEXT", "3"}},
         "",
         {"El número de ítem 0003, no corresponde en esta ubicación. Linea Nº 4, campo = NARTEXT"},
         false,
         false,
         "TABLA = 'ART' AND CAMPO = 'NART'",
         {}},
        {"external number missing",
         {{"NARTEXT", ""}},
         "",
         {"Falta el campo NARTEXT de la tabla ART, , campo = NARTEXT"},
         false,
         false,
         {},
         {}},
        {"flag missing without sub-items",
         {{"CARTSBITEM", ""}},
         "",
         {"Se agregó el campo CARTSBITEM de la tabla ART, , campo = CARTSBITEM"},
         true,
         true,
         "TABLA = 'ART' AND CAMPO = 'CARTSBITEM'",
         {"CARTSBITEM|N||2|1"}},
        {"flag S without sub-items",
         {{"CARTSBITEM", "S"}},
         "",
         // The error list keeps 100 characters of a text.
         {"El campo CARTSBITEM de la tabla ART, no contiene subítems, Ítem Nº 0001 Linea Nº 12, "
          "campo = CARTSB…"},
         true,
         true,
         "TABLA = 'ART' AND CAMPO = 'CARTSBITEM'",
         {"CARTSBITEM|N|12|2|1"}},
        {"flag N with one sub-item 0000 passes",
         {},
         "[SBT]\nNART=0001\nISBT=0000\n",
         {},
         true,
         false,
         "TABLA = 'ART' AND CAMPO = 'CARTSBITEM'",
         {"CARTSBITEM|N|12|2|1"}},
        {"flag N with one numbered sub-item: the entry names the sub-item's line",
         {{"QARTUNTEST", "10"}},
         "[SBT]\nNART=0001\nISBT=0001\nQSBTUNTDCL=10\nQSBTUNTEST=10\nMSBTFOB=100\n",
         {"El campo CARTSBITEM de la tabla ART, contiene subítems, Ítem Nº 0001 Linea Nº 15, "
          "campo = ISBT"},
         true,
         true,
         "TABLA = 'ART' AND CAMPO = 'CARTSBITEM'",
         {"CARTSBITEM|S|12|2|1"}},
        {"type D without a linked item",
         {{"CARTTYP", "D"}},
         "",
         {"Debe informar el item asociado , campo = NARTPRDFIN"},
         false,
         false,
         {},
         {}},
        {"type D linked to an item that is not of type G",
         {{"CARTTYP", "D"}},
         "NARTPRDFIN=0001\n",
         {"El item asociado de tipo G no existe: 0001"},
         false,
         false,
         {},
         {}},
        {"type D linked to a number out of range: a finding on its line",
         {{"CARTTYP", "D"}},
         "NARTPRDFIN=70000\n",
         {"El item asociado de tipo G no existe: 70000 Linea Nº 13, campo = NARTPRDFIN"},
         false,
         false,
         {},
         {}},
        {"type D linked to a text",
         {{"CARTTYP", "D"}},
         "NARTPRDFIN=A1\n",
         {"El item asociado de tipo G no existe: A1 Linea Nº 13, campo = NARTPRDFIN"},
         false,
         false,
         {},
         {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // All cases run within one test, so the error list, the warning flag and the recorded
        // dialogs would otherwise carry over into the next case.
        LeeArchivo::gRsErrores.reset();
        LeeArchivo::gHayAvisos = false;
        m_dialogs->clear();
        // nox() inserts a row, so the previous one goes first; otherwise the table would hold one
        // more indicator row with each case.
        db().Execute(QStringLiteral("DELETE FROM NOX"));
        nox();
        LeeArchivo::gMddtFob = 100;
        EXPECT_EQ(corre(item(c.cambios, c.resto)), c.resultado);
        QStringList esperadas;
        // The item text stays 0001 even where NARTEXT is missing or is 3: it comes from the item's
        // position, not from the number declared in the text.
        for (const QString &e : c.entradas)
            esperadas.append(linea(Items, e, QStringLiteral("0001")));
        EXPECT_EQ(errores(), esperadas);
        EXPECT_EQ(LeeArchivo::gHayAvisos, c.avisos);
        if (!c.filtro.isEmpty()) {
            EXPECT_EQ(filas(c.filtro), c.filas);
        }
    }
}

TEST_P(DepuraItemsTest, AnInvalidDeclaredUnitIsShownAndRecorded)
{
    nox();
    EXPECT_FALSE(corre(item({{"CARTUNTDCL", "99"}})));
    const auto cajas = m_dialogs->messages();
    // Stops the test here if no dialog was recorded, since the next lines read the first one.
    ASSERT_EQ(cajas.size(), 1);
    EXPECT_EQ(cajas[0].text, mensaje(2101));
    EXPECT_EQ(cajas[0].icon, Dialogs::Icon::Critical);
    EXPECT_EQ(errores(), QStringList{linea(Items,
                                           QString::fromUtf8("2101 - Mensaje 2101 Linea Nº 7, campo = CARTUNTDCL"),
                                           QStringLiteral("0001"))});
}

TEST_P(DepuraItemsTest, QuantitiesAreCorrectedToTheirSubItemSums)
{
    nox();
    // Declared quantities add up to 3 + 3 + 5 = 11 against the item's 10, so that one is
    // corrected. Statistical quantities give 3 + 3 + 4 = 10 and FOB gives 30 + 30 + 40 = 100, both
    // equal to the item's, so a single entry is expected.
    const char *subitems = "[SBT]\nNART=0001\nISBT=0001\nQSBTUNTDCL=3\nQSBTUNTEST=3\nMSBTFOB=30\n"
                           "[SBT]\nNART=0001\nISBT=0002\nQSBTUNTDCL=3\nQSBTUNTEST=3\nMSBTFOB=30\n"
                           "[SBT]\nNART=0001\nISBT=0003\nQSBTUNTDCL=5\nQSBTUNTEST=4\nMSBTFOB=40\n";
    EXPECT_TRUE(corre(item({{"CARTSBITEM", "S"}}, subitems)));
    EXPECT_EQ(errores(), QStringList{linea(Items,
                                           QString::fromUtf8("Se corrigió la suma de las cantidades de "
                                                             "los subítems del ítem , campo = QARTUNTDCL"),
                                           QStringLiteral("0001"))});
    EXPECT_TRUE(LeeArchivo::gHayAvisos);
    EXPECT_EQ(filas(QStringLiteral("TABLA = 'ART' AND CAMPO = 'QARTUNTDCL'")),
              QStringList{"QARTUNTDCL|11|8|2|1"});
    // Each sub-item gets its unit price from its FOB and declared quantity.
    EXPECT_EQ(filas(QStringLiteral("CAMPO = 'MSBTUNITAR'")),
              (QStringList{"MSBTUNITAR|10||3|1", "MSBTUNITAR|10||4|1", "MSBTUNITAR|8||5|1"}));
}

// The quantities handed to the unit comparison are the item's as read (after a correction):
// a quantity that needed no correction is not taken for 0.
TEST_P(DepuraItemsTest, UncorrectedQuantitiesAreComparedAsRead)
{
    nox();
    // Both sums are 10. The declared quantity is already 10 and stays; the statistical one is 9
    // and becomes 10. With unit 01 on both sides they are compared, 10 against 10. A 0 in place of
    // the untouched declared quantity would bring further entries.
    const char *subitems = "[SBT]\nNART=0001\nISBT=0001\nQSBTUNTDCL=5\nQSBTUNTEST=5\nMSBTFOB=50\n"
                           "[SBT]\nNART=0001\nISBT=0002\nQSBTUNTDCL=5\nQSBTUNTEST=5\nMSBTFOB=50\n";
    EXPECT_TRUE(corre(item({{"CARTSBITEM", "S"}, {"CARTUNTDCL", "01"}, {"QARTUNTEST", "9"}},
                           subitems)));
    EXPECT_EQ(errores(), QStringList{linea(Items,
                                           QString::fromUtf8("Se corrigió la suma de las cantidades de "
                                                             "los subítems del ítem , campo = QARTUNTEST"),
                                           QStringLiteral("0001"))});
}

TEST_P(DepuraItemsTest, FobAgainstSubItemsAndTotalsAgainstTheHeader)
{
    const struct
    {
        const char *caso;
        // The items' total is 100. A header of 100.015 is 0.015 away and is reported, while 100.01
        // is exactly a cent away and passes. With type G the total stays 0, and the header's 7
        // brings no entry because an empty total is not compared.
        Decimal fobCabecera;
        // Added to the first sub-item's 50 and held against the item's 100. 49,996 gives 99.996,
        // which rounds to 100.00 and passes; 49,98 gives 99.98 and is reported for the item, with
        // no second entry for the header.
        const char *fobSubitem2;
        const char *tipo;
        QStringList entradas; // item text first, then the description
    } casos[] = {
        {"sub-item FOB within a cent once rounded", 100, "49,996", "N", {}},
        {"sub-item FOB two cents off: no total either", 100, "49,98", "N",
         {"0001", QString::fromUtf8("La suma de los montos FOB de los subítems, campo = MARTFOB")}},
        {"header FOB a cent and a half off", Decimal::fromMantissa(100015, 3), "50", "N",
         {"", QString::fromUtf8("La suma de los montos FOB de los ítems no coincide., campo = MDDTFOB")}},
        {"header FOB within a cent", Decimal::fromMantissa(10001, 2), "50", "N", {}},
        {"an item of type G adds nothing", 7, "50", "G", {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        LeeArchivo::gRsErrores.reset();
        db().Execute(QStringLiteral("DELETE FROM NOX"));
        nox();
        LeeArchivo::gMddtFob = c.fobCabecera;
        const QByteArray subitems =
            QByteArray("[SBT]\nNART=0001\nISBT=0001\nQSBTUNTDCL=5\nQSBTUNTEST=5\nMSBTFOB=50\n"
                       "[SBT]\nNART=0001\nISBT=0002\nQSBTUNTDCL=5\nQSBTUNTEST=5\nMSBTFOB=") +
            c.fobSubitem2 + "\n";
        // A FOB difference is not corrected, neither at the item nor at the header: any entry in
        // this table goes with result false.
        EXPECT_EQ(corre(item({{"CARTSBITEM", "S"}, {"CARTTYP", c.tipo}}, subitems.constData())),
                  c.entradas.isEmpty());
        EXPECT_EQ(errores(), c.entradas.isEmpty()
                                 ? QStringList()
                                 : QStringList{linea(Items, c.entradas[1], c.entradas[0])});
    }
}

TEST_P(DepuraItemsTest, InsuranceAndFreightTotals)
{
    // Makes freight mandatory, so the first item, which has no MARTFLE, gets an entry of its own
    // besides the comparison of totals.
    nox({{"MARTFLE", "O"}});
    LeeArchivo::gMddtFob = 100;
    LeeArchivo::gMddtAss = 10;
    LeeArchivo::gMddtFle = 2;
    // The insurance amounts are chosen to expose a wrong sum: 8 plus the G item's 2 would equal
    // the header's 10 and hide the difference. The freight 2 exists only in the G item, so the
    // items' freight total stays empty.
    lee(item({}, "MARTASS=8\n"
                 "[ART]\nNARTEXT=0002\nCARTTYP=G\nIESPNCE=0101.21.00.100W\nCARTUNTDCL=11\n"
                 "QARTUNTDCL=1\nQARTUNTEST=1\nQARTKGRNET=1\nMARTFOB=5\nCARTSBITEM=N\n"
                 "MARTASS=2\nMARTFLE=2\n")
            .constData());
    // The header holds insurance and freight lines for the totals to be compared.
    m_rs.setFilter(QString());
    // The values repeat gMddtAss and gMddtFle, so the header rows and the globals agree on the
    // amounts.
    LeeArchivo::AgregaRegistro(m_rs, "DDT", "MDDTASS", "10", 1, 0, "99", 131);
    LeeArchivo::AgregaRegistro(m_rs, "DDT", "MDDTFLE", "2", 1, 0, "98", 131);
    m_rs.updateBatch();
    // The insurance totals are still compared after the first item's blocking finding on freight;
    // one bad field does not end the run.
    EXPECT_FALSE(LeeArchivo::DepuraItems(m_rs));
    // The insurance of the G item is left out (8 against 10); the freight total is empty, so it
    // is not compared; the first item lacks its mandatory freight.
    EXPECT_EQ(errores(),
              (QStringList{linea(Items, "Falta el campo MARTFLE de la tabla ART., campo = MARTFLE", "0001"),
                           linea(Items, QString::fromUtf8("La suma de los montos de los seguros de los "
                                                          "ítems no coincide., campo = MDDTASS"),
                                 "")}));
}

TEST_P(DepuraItemsTest, ACancelRequestStopsAtTheStartOfTheNextItem)
{
    nox();
    // Item 1 passes every check. Items 2 to 4 have only a number and the type X, so each of them
    // would leave entries if examined, which makes visible how far the run got.
    QByteArray texto = item();
    for (int i = 2; i <= 4; ++i)
        texto += QStringLiteral("[ART]\nNARTEXT=%1\nCARTTYP=X\n").arg(i, 4, 10, QLatin1Char('0')).toLatin1();
    lee(texto.constData());
    int visto = 0;
    // The request is raised from the caption of item 2, when that item has already begun. The step
    // callback is left empty, which the routine accepts.
    const LeeArchivo::AvanceItems avance{[&](const QString &t) {
                                             if (t.endsWith(QStringLiteral("2 de 4")))
                                                 LeeArchivo::gCancelar = true;
                                             ++visto;
                                         },
                                         {}};
    // A cancelled run returns true although item 2 lacks its position, a finding that gives false
    // in a full run. After a cancellation, true therefore does not mean that the items passed.
    EXPECT_TRUE(LeeArchivo::DepuraItems(m_rs, avance));
    // Captions for items 1 and 2 only: the request is noticed before item 3 announces itself.
    EXPECT_EQ(visto, 2);
    // Item 2 was examined to its end; items 3 and 4, the totals and the clean-up were not.
    const QStringList lineas = errores();
    // Without this the loop below would pass on an empty list and prove nothing.
    ASSERT_FALSE(lineas.isEmpty());
    for (const QString &l : lineas)
        EXPECT_TRUE(l.endsWith(QStringLiteral("\t0002"))) << l.toStdString();
    // The flag row added to item 2, without a source line, shows that its examination continued
    // after the request.
    EXPECT_EQ(filas(QStringLiteral("TABLA = 'ART' AND CAMPO = 'CARTSBITEM' AND ITEM = 2")),
              QStringList{"CARTSBITEM|N||3|2"});
}

TEST_P(DepuraItemsTest, DescriptionAndLabelLinesAgainstTheIndicatorRow)
{
    // Two description blocks for the same item, so the limits in the table are tested with 2
    // against 2, 1 and Null. A breach gives one entry for the item, not one per block.
    const char *descripciones = "[DSN]\nNART=0001\nLDSNTXT=A\n[DSN]\nNART=0001\nLDSNTXT=B\n";
    const QString fuenteDsn = QString::fromUtf8("Verificación de datos de las descripciones.");
    const QString d1 = QString::fromUtf8("No se permite infomar descripciones para esta destinacion., campo = NART");
    const QString d2 = QString::fromUtf8("Se esta superando la cantidad permidida de lineas de descripcion., campo = NART");
    const struct
    {
        const char *caso;
        // Checked before the indicators count: when it is false, descriptions are refused even
        // though the row allows them and permits 2 blocks.
        bool entrada;
        const char *desc;
        Value bloques;
        QStringList entradas;
    } casos[] = {
        {"not an entry: one D1 however many lines", false, "S", 2, {linea(fuenteDsn, d1, "0001")}},
        {"descriptions not allowed", true, "N", 2, {linea(fuenteDsn, d1, "0001")}},
        {"as many blocks as allowed", true, "S", 2, {}},
        {"more blocks than allowed", true, "S", 1, {linea(fuenteDsn, d2, "0001")}},
        {"a Null number of blocks allows none", true, "S", Value(), {linea(fuenteDsn, d2, "0001")}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        LeeArchivo::gRsErrores.reset();
        db().Execute(QStringLiteral("DELETE FROM NOX"));
        nox({{"CNOXDESC", c.desc}, {"CNOXQBLQ", c.bloques}});
        LeeArchivo::gEsEntrada = c.entrada;
        EXPECT_EQ(corre(item({}, descripciones)), c.entradas.isEmpty());
        EXPECT_EQ(errores(), c.entradas);
    }

    LeeArchivo::gRsErrores.reset();
    db().Execute(QStringLiteral("DELETE FROM NOX"));
    nox(); // labels not allowed: one entry, the blocks are not checked
    // Two label blocks, the second without an item number, still lead to a single entry.
    EXPECT_FALSE(corre(item({}, "[RTL]\nNART=0001\n[RTL]\nISBT=0001\n")));
    EXPECT_EQ(errores(), QStringList{linea(mensaje(2244), mensaje(2245) + u' ' + mensaje(2249),
                                           QStringLiteral("0001"))});
}

TEST_P(DepuraItemsTest, TheCloseRemovesItemFieldsTheDestinationTypeDoesNotCarry)
{
    nox();
    EXPECT_TRUE(corre(item({}, "CARTPAGREG=S\nCARTUSO=1\nEXT=1\nMARTVALDE=3\n")));
    // Fixed fields (also a name found inside their list) and columns of the row stay.
    EXPECT_EQ(filas(QStringLiteral("TABLA = 'ART' AND (CAMPO = 'CARTPAGREG' OR CAMPO = 'CARTUSO' "
                                   "OR CAMPO = 'EXT' OR CAMPO = 'MARTVALDE')")),
              (QStringList{"CARTPAGREG|S|13|2|1", "CARTUSO|1|14|2|1", "EXT|1|15|2|1"}));
}

// The arguments are three pairs of unit and quantity, statistical, specific and declared, followed
// by the net kilos. Pairs with the same unit are compared with each other, and quantities in unit
// 01 also with the net kilos. Two empty units do not count as the same, as the case with only a
// declared unit shows with quantities 1 and 2.
TEST(VerificaCantidades, ComparesQuantitiesOfComparableUnits)
{
    const struct
    {
        const char *caso;
        const char *ue, *ce, *up, *cp, *ud, *cd, *kg;
        // Message numbers in the order recorded. In the first case the declared 12 differs from
        // the net kilos 10 (1037), from the statistical 10 (1039) and from the specific 10 (1040).
        // Net kilos of 0 mean not given and are skipped, whereas a quantity of 0 under a shared
        // unit is compared: 5 against 0 gives 1038.
        std::vector<int> textos;
    } casos[] = {
        {"all in kilos, the declared differs", "01", "10", "01", "10", "01", "12", "10",
         {1037, 1039, 1040}},
        {"statistical kilos equal to the net kilos", "01", "100", "", "0", "", "0", "100", {}},
        {"no net kilos given", "01", "100", "", "0", "", "0", "0", {}},
        {"specific kilos differ", "", "0", "01", "7", "", "0", "8", {1036}},
        {"same units, different quantities", "07", "5", "07", "6", "", "0", "0", {1038}},
        {"same units, one quantity 0 is compared", "07", "5", "07", "0", "", "0", "0", {1038}},
        {"units all different", "07", "1", "11", "2", "12", "3", "4", {}},
        {"only the declared unit", "", "1", "", "2", "01", "3", "4", {1037}},
        {"statistical and declared units equal", "11", "3", "", "0", "11", "4", "0", {1039}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        LeeArchivo::gRsErrores.reset();
        // Dereferences the parse result unchecked, so the numbers in the table must be valid and
        // use a decimal point, not the comma of the declaration texts.
        const auto d = [](const char *t) { return *Decimal::parseDot(QString::fromLatin1(t)); };
        // The final 7 is the item number, which comes back in the entries as 0007.
        EXPECT_EQ(LeeArchivo::VerificaCantidades(c.ue, d(c.ce), c.up, d(c.cp), c.ud, d(c.cd),
                                                 d(c.kg), 7),
                  c.textos.empty());
        QStringList esperadas;
        for (int t : c.textos)
            esperadas.append(QStringLiteral("-9999\t%1\t%2\t0007").arg(Items, StringTable::text(t)));
        // The error list is created with the first finding, so it is still null after a case
        // without any; reading its lines is then skipped.
        if (!LeeArchivo::gRsErrores) {
            EXPECT_TRUE(esperadas.isEmpty());
            continue;
        }
        EXPECT_EQ(lineasErrores(), esperadas);
    }
    // This test has no fixture to clear the global list, so the entries of the last case are
    // dropped here.
    LeeArchivo::gRsErrores.reset();
}

} // namespace
