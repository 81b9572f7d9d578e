#include "PasosTest.h"

#include <QFile>

namespace {

// The bound over small catalogues, worked out by hand: a section line "[T]" with its CR LF,
// then one line "NAME=value" with its CR LF for each column at its widest value, times the
// rows the format allows (999 items; 300 sub-items an item; 131 description blocks an item).
TEST(TamanoMaximoArchivo, CountsEveryColumnAtItsWidestValueTimesTheRowsAllowed)
{
    const auto col = [](const char *tabla, const char *columna, const char *tipo, int precision,
                        int escala, int largo) {
        CatalogColumn c;
        c.table = QLatin1String(tabla);
        c.column = QLatin1String(columna);
        c.dataType = QLatin1String(tipo);
        c.precision = precision;
        c.scale = escala;
        c.length = largo;
        return c;
    };
    const struct
    {
        QList<CatalogColumn> catalogo;
        qint64 esperado;
        const char *why;
    } cases[] = {
        {{col("DDT", "CDDTBUR", "varchar", 0, 0, 3)}, 7 + (7 + 1 + 3 + 2), "one header row"},
        {{col("DDT", "MDDTFOB", "numeric", 18, 2, 0)}, 7 + (7 + 1 + 19 + 2),
         "a number: its digits and the point"},
        {{col("DDT", "QDDTBULTOS", "numeric", 5, 0, 0), col("DDT", "DDDTOFICIA", "datetime", 0, 0, 0)},
         7 + (10 + 1 + 5 + 2) + (10 + 1 + 10 + 2), "a whole number has no point; a date is dd/mm/yyyy"},
        {{col("ART", "NART", "int", 0, 0, 0)}, 999 * (7 + (4 + 1 + 10 + 2)), "one row an item"},
        {{col("SBT", "ISBT", "varchar", 0, 0, 4)}, 999LL * 300 * (7 + (4 + 1 + 4 + 2)),
         "300 sub-items an item"},
        {{col("DSN", "CDSNDSC", "varchar", 0, 0, 255)}, 999LL * 131 * (7 + (7 + 1 + 200 + 2)),
         "description blocks; no value is wider than the work set's 200"},
        {{col("DSN", "LTXT", "ntext", 0, 0, 0)}, 999LL * 131 * (7 + (4 + 1 + 200 + 2)),
         "a text without width"},
        {{col("RTL", "CRTLROT", "varchar", 0, 0, 20)}, 999LL * 301 * (7 + (7 + 1 + 20 + 2)),
         "a label for each sub-item and the item's own"},
        {{col("PRM", "CPRMVAL", "varchar", 0, 0, 100)}, 0, "a table no declaration holds"},
        {{col("DDT", "A", "varchar", 0, 0, 1), col("ART", "B", "varchar", 0, 0, 1)},
         (7 + 5) + 999 * (7 + 5), "tables add up"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LeeArchivo::TamanoMaximoArchivo(c.catalogo), c.esperado) << c.why;
}

using TamanoTest = PasosTest;
ZEL_DB_TEST_SUITE(TamanoTest);

// A file exactly as large as a declaration can be is read: a declaration, then blank lines up
// to the last byte of the bound.
TEST_P(TamanoTest, AFileAtTheBoundPassesTheSyntaxPass)
{
    const qint64 limite = LeeArchivo::TamanoMaximoArchivo(db().CatalogoColumnas());
    ASSERT_GT(limite, 999LL * 300 * 100) << "999 items of 300 sub-items of 100 bytes each fit";
    const QByteArray declaracion =
        "[DDT]\r\nCDDTBUR=001\r\nISTA=IC04\r\n[ART]\r\nNARTEXT=0001\r\n[SBT]\r\nISBT=0001\r\n";
    const QString ruta = tempPath(QStringLiteral("LIMITE.TXT"));
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(declaracion), declaracion.size());
    const QByteArray blancos = QByteArray(1 << 20, ' ') + "\r\n";
    while (f.size() + blancos.size() <= limite) {
        ASSERT_EQ(f.write(blancos), blancos.size());
    }
    const qint64 resto = limite - f.size();
    ASSERT_EQ(f.write(QByteArray(resto, ' ')), resto) << "a last line without its end";
    f.close();
    ASSERT_EQ(QFileInfo(ruta).size(), limite);

    Recordset rs;
    ASSERT_TRUE(LeeArchivo::VerificaSintaxis(ruta, rs)) << errores().join(u'\n').toStdString();
    QStringList filas;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        filas << rs.value(0).toText() + u'|' + rs.value(1).toText() + u'|' + rs.value(2).toText();
    EXPECT_EQ(filas, (QStringList{"DDT|CDDTBUR|001", "DDT|ISTA|IC04", "ART|NARTEXT|0001",
                                  "SBT|ISBT|0001"}));
}

} // namespace
