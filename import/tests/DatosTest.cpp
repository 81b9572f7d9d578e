/*
 * Feeds small import files as bytes to VerificaSintaxisBytes, which fills a record set, and then
 * lets VerificaDatos check the item numbers and the values it holds. The syntax step must succeed
 * before the data step has anything to work on, so it is asserted first. Findings are compared as
 * full texts that cite the file's line, so adding or moving a line in a test file shifts the
 * expected numbers. VerificaDatos also rewrites accepted values in the record set, which the tests
 * read back through lineas().
 */
#include "PasosTest.h"

namespace {

using DatosTest = PasosTest;
// TEST_P takes the suite name from its first argument, so the alias lists these tests as DatosTest
// while they run on the PasosTest fixture.
ZEL_DB_TEST_SUITE(DatosTest);

// The item-number errors of a run ("El ítem ..."), without the type checks' errors.
QStringList erroresDeItem(const QStringList &todos)
{
    QStringList out;
    for (const QString &e : todos)
        if (e.contains(QString::fromUtf8("El ítem ")))
            out << e.section(u'|', 1);
    return out;
}

TEST_P(DatosTest, ItemNumbersMustFollowEachOtherAndStandInTheirPlace)
{
    // A wrong order reads "no es válido en esta posición", while a value that is no whole number
    // from 0 to 9999 reads just "no es válido".
    const struct
    {
        const char *archivo; // sections after the header, one line each: "TABLA:NART"
        QStringList errores;
        const char *why;
    } cases[] = {
        {"ART:0001 SBT:0001 ART:0002 SBT:0002", {}, "items and their sub-items in order"},
        {"ART:0001 ART:0003", {"El ítem 0003, no es válido en esta posición. Linea Nº 6"},
         "a skipped number"},
        {"ART:0001 SBT:0002", {"El ítem 0002, no es válido en esta posición. Linea Nº 6"},
         "an item not yet opened"},
        {"ART:0001 ART:0002 SBT:0001 ART:0003",
         {"El ítem 0003, no es válido en esta posición. Linea Nº 10"},
         "the sub-item took the last number back to 1"},
        {"ART:1 ART:0002", {"El ítem 0002, no es válido en esta posición. Linea Nº 6"},
         "a padded number is not counted"},
        {"DDT:0000 ART:0001", {}, "the header is item 0"},
        {"DDT:0001 ART:0001", {"El ítem 0001, no es válido en esta posición. Linea Nº 2"},
         "the header with an item's number"},
        {"ART:0000", {"El ítem 0000, no es válido en esta posición. Linea Nº 4"},
         "an item numbered 0"},
        {"ART:0", {}, "0 is padded and takes no part in the order"},
        {"CPL:0000 DVD:0000 ART:0001 CPL:0001 DVD:0001", {}, "lists of either kind"},
        {"ART:A1", {"El ítem A1, no es válido. Linea Nº 4"}, "not a number"},
        {"ART:10000", {"El ítem 10000, no es válido. Linea Nº 4"}, "above 9999"},
        {"ART:-1", {"El ítem -1, no es válido. Linea Nº 4"}, "negative"},
        {"ART:1,5", {"El ítem 1,5, no es válido. Linea Nº 4"}, "no whole number"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        // The error list is global and would carry one case's findings into the next.
        LeeArchivo::gRsErrores.reset();
        // The header's own NART goes on its first line when the case gives one.
        QByteArray archivo = "[DDT]\r\n";
        QByteArray resto;
        bool cabecera = false;
        for (const QString &s : QString::fromLatin1(c.archivo).split(u' ')) {
            const QString tabla = s.section(u':', 0, 0);
            const QByteArray nart = s.section(u':', 1).toLatin1();
            if (tabla == u"DDT") {
                // Takes the place of the CDDTBUR line, so the header has two lines either way and
                // the counts of the later sections hold.
                archivo += "NART=" + nart + "\r\n";
                cabecera = true;
            } else {
                resto += "[" + tabla.toLatin1() + "]\r\nNART=" + nart + "\r\n";
            }
        }
        if (!cabecera)
            archivo += "CDDTBUR=001\r\n";
        archivo += resto;
        Recordset rs;
        ASSERT_TRUE(LeeArchivo::VerificaSintaxisBytes(archivo, rs));
        // The result is left unchecked because the cases compare the item errors alone.
        LeeArchivo::VerificaDatos(rs);
        EXPECT_EQ(erroresDeItem(errores()), c.errores) << errores().join(u'\n').toStdString();
    }
}

TEST_P(DatosTest, ShortItemNumbersArePaddedToFourDigits)
{
    Recordset rs;
    ASSERT_TRUE(LeeArchivo::VerificaSintaxisBytes(
        "[DDT]\r\nCDDTBUR=001\r\n[ART]\r\nNART=7\r\n[SBT]\r\nNART=0007\r\n", rs));
    LeeArchivo::VerificaDatos(rs);
    // Row 0 is the CDDTBUR line; row 1 is the item, whose 7 was stored as 0007.
    EXPECT_EQ(lineas(rs)[1], QStringLiteral("ART|NART|0007|0"));
}

TEST_P(DatosTest, ValuesAreCheckedAgainstTheirColumnsTypes)
{
    Recordset rs;
    ASSERT_TRUE(LeeArchivo::VerificaSintaxisBytes(
        "[DDT]\r\nMDDTFOB=1234567890.12\r\nMDDTFLE=12,5\r\nMDDTASS=1.234\r\n"
        "DDDTDJV=29/02/2004\r\nDDDTBAE=29/02/2005\r\nDDDTPRESEN=01-02-2005\r\n"
        "QDDTBULTOS=0000012345\r\nQDDTDPL=5.0\r\nISTA=ABC\r\nCDDTBUR=ABCD\r\n"
        "LDDTTXT=" + QByteArray(190, 'x') + "\r\n[ART]\r\nQARTKGRNET=2.5\r\n",
        rs));
    EXPECT_FALSE(LeeArchivo::VerificaDatos(rs));
    const auto f = [](const char *texto) {
        return enLista(QString::fromUtf8("Verificación de datos."),
                       QString::fromUtf8("El campo ") + QString::fromUtf8(texto));
    };
    EXPECT_EQ(errores(),
              (QStringList{
                  f("MDDTFLE, de la tabla DDT, contiene un separador numérico inválido. Linea "
                    "Nº 3, campo = MDDTFLE"),
                  f("MDDTASS, de la tabla DDT, contiene demasiados números decimales. Linea Nº "
                    "4, campo = MDDTASS"),
                  f("DDDTBAE, de la tabla DDT, no contiene una fecha válida. Linea Nº 6, campo = "
                    "DDDTBAE"),
                  f("DDDTPRESEN, de la tabla DDT, no contiene un formato de fecha válido. Linea "
                    "Nº 7, campo = DDDTPRESEN"),
                  f("QDDTDPL, de la tabla DDT, contiene demasiados números decimales. Linea Nº "
                    "9, campo = QDDTDPL"),
                  f("CDDTBUR, de la tabla DDT, es mayor que lo permitido. Linea Nº 11, campo = "
                    "CDDTBUR"),
              }))
        << errores().join(u'\n').toStdString();
    // Valid decimals take the program's separator; nothing else changes.
    const QStringList l = lineas(rs);
    EXPECT_EQ(l[0], QStringLiteral("DDT|MDDTFOB|1234567890,12|0"));
    // A refused value stays as the file wrote it. This comma is the file's own, refused on input
    // although the program stores its decimals with one.
    EXPECT_EQ(l[1], QStringLiteral("DDT|MDDTFLE|12,5|0"));
    EXPECT_EQ(l[2], QStringLiteral("DDT|MDDTASS|1.234|0"));
    EXPECT_EQ(l[6], QStringLiteral("DDT|QDDTBULTOS|0000012345|0"));
    EXPECT_EQ(l.last(), QStringLiteral("ART|QARTKGRNET|2,5|0"));
}

// The title line is the manifest title's whole line of 39 characters.
TEST_P(DatosTest, TheHeadersTitleLineTakesThirtyNineCharacters)
{
    // 13 characters, 20 blanks and 6 digits make the 39.
    const QByteArray linea = "ARBUE HBL5501" + QByteArray(20, ' ') + "000001";
    ASSERT_EQ(linea.size(), 39);
    Recordset rs;
    ASSERT_TRUE(LeeArchivo::VerificaSintaxisBytes(
        "[DDT]\r\nITIT=" + linea + "\r\n[DDT]\r\nITIT=" + linea + "X\r\n", rs));
    EXPECT_FALSE(LeeArchivo::VerificaDatos(rs));
    EXPECT_EQ(errores(), QStringList{enLista(QString::fromUtf8("Verificación de datos."),
                                             QString::fromUtf8(
                                                 "El campo ITIT, de la tabla DDT, es mayor que "
                                                 "lo permitido. Linea Nº 4, campo = ITIT"))})
        << errores().join(u'\n').toStdString();
}

TEST_P(DatosTest, ACancelAfterTheItemNumbersSkipsTheValues)
{
    Recordset rs;
    ASSERT_TRUE(LeeArchivo::VerificaSintaxisBytes(
        "[DDT]\r\nMDDTFLE=12,5\r\n[ART]\r\nNART=0001\r\n", rs));
    // The callback runs between the item numbers and the values. MDDTFLE=12,5 would be an error if
    // the values were still checked, so the empty list shows that they were skipped; a cancelled
    // run returns true.
    EXPECT_TRUE(LeeArchivo::VerificaDatos(rs, [] { LeeArchivo::gCancelar = true; }));
    EXPECT_TRUE(errores().isEmpty());
}

} // namespace
