/*
 * Checks the value rules of the import on single texts, without a Recordset. ValidaFecha and
 * ValidaNumero return whether a text is accepted and put the reason for a refusal in mensaje;
 * EsCampoFijoART and EsCampoFijoDDT tell whether a column name is found in a fixed list.
 */
#include "ImportTest.h"
#include "LeeArchivoPasos.h"

#include <gtest/gtest.h>

namespace {

using ValoresTest = ImportTest;

TEST_F(ValoresTest, DatesMustExistBeWrittenDayFirstWithSlashesAndLieInRange)
{
    // Both ends of the range are accepted and the day beyond each is refused. 29/02 exists in
    // 2004, a leap year, but not in 2005. Day and month need two digits, so 1/2/2005 fails as a
    // date; the format message is for dashes or points between the parts.
    const struct
    {
        const char *fecha;
        const char *mensaje; // empty: accepted
    } cases[] = {
        {"29/02/2004", ""},
        {"01/01/1800", ""},
        {"31/12/3000", ""},
        {"29/02/2005", "no contiene una fecha válida."},
        {"31/04/2005", "no contiene una fecha válida."},
        {"00/01/2005", "no contiene una fecha válida."},
        {"01/13/2005", "no contiene una fecha válida."},
        {"1/2/2005", "no contiene una fecha válida."},
        {"31/12/1799", "no contiene una fecha válida."},
        {"01/01/3001", "no contiene una fecha válida."},
        {"AB/01/2005", "no contiene una fecha válida."},
        {"", "no contiene una fecha válida."},
        {"01-02-2005", "no contiene un formato de fecha válido."},
        {"01.02.2005", "no contiene un formato de fecha válido."},
    };
    for (const auto &c : cases) {
        QString mensaje;
        const bool ok = LeeArchivo::ValidaFecha(QString::fromUtf8(c.fecha), mensaje);
        // The expected message decides the expected result too: an empty C string starts with its
        // zero byte.
        EXPECT_EQ(ok, *c.mensaje == 0) << c.fecha;
        EXPECT_EQ(mensaje, QString::fromUtf8(c.mensaje)) << c.fecha;
    }
}

TEST_F(ValoresTest, NumbersAreCheckedForSeparatorSignAndDigits)
{
    // Before the point zeros count as well: 0000012345 has 10 characters and fits, 00012345678 has
    // 11 and does not. After it 050 counts as 50, two digits, and 500 as three; a lone 0 counts as
    // one, so 5.0 fails where no decimals are allowed.
    const struct
    {
        const char *valor;
        int enteros;
        int decimales;
        const char *mensaje; // empty: accepted
    } cases[] = {
        {"1234567890.12", 10, 2, ""},
        {"0000012345", 10, 0, ""},
        {"1.050", 10, 2, ""}, // leading zeros of the fraction do not count
        {"0.5", 1, 1, ""},
        {"12345678901", 10, 2, "contiene demasiados números enteros."},
        {"00012345678.5", 10, 2, "contiene demasiados números enteros."}, // characters before "."
        {"1.234", 10, 2, "contiene demasiados números decimales."},
        {"1.500", 10, 2, "contiene demasiados números decimales."}, // trailing zeros count
        {"5.0", 10, 0, "contiene demasiados números decimales."},
        {"12,5", 10, 2, "contiene un separador numérico inválido."},
        {"-1", 10, 2, "no contiene un número válido."},
        {"5.", 10, 2, "no contiene un número válido."},
        {"ABC", 10, 2, "no contiene un número válido."},
        {"1e5", 10, 2, "no contiene un número válido."},
        {"1.2.3", 10, 2, "no contiene un número válido."},
        {"", 10, 2, "no contiene un número válido."},
    };
    for (const auto &c : cases) {
        QString mensaje;
        const bool ok =
            LeeArchivo::ValidaNumero(QString::fromUtf8(c.valor), c.enteros, c.decimales, mensaje);
        EXPECT_EQ(ok, *c.mensaje == 0) << c.valor;
        EXPECT_EQ(mensaje, QString::fromUtf8(c.mensaje)) << c.valor;
    }
}

TEST_F(ValoresTest, KeptColumnsAreFoundInTheListText)
{
    // ISTA is found for ART because LISTA ends in it, and EXT for both because IEXT does. Case
    // matters, so nart is not found.
    const struct
    {
        const char *campo;
        bool art;
        bool ddt;
    } cases[] = {
        {"NART", true, false},   {"NARTEXT", true, false}, {"LISTA", true, false},
        {"IEXT", true, true},    {"CDDTBUR", false, true}, {"CDDTIVA", false, true},
        {"CDDTAGR", false, false}, {"QARTKGRNET", false, false},
        // A plain search of the text: the tail of a listed name counts too.
        {"ISTA", true, false},   {"EXT", true, true},      {"ART", true, false},
        {"nart", false, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(LeeArchivo::EsCampoFijoART(QString::fromLatin1(c.campo)), c.art) << c.campo;
        EXPECT_EQ(LeeArchivo::EsCampoFijoDDT(QString::fromLatin1(c.campo)), c.ddt) << c.campo;
    }
}

} // namespace
