/*
 * Follows the first pass of the import from bytes to work rows. Bytes are cut into lines, a line
 * is told apart as a section or a field and cleaned, and the pass turns field lines into rows that
 * carry their line, block and item numbers. Faults in the content go to the shared error record
 * set and make the pass return false, while a cancel or the batch log stops it without recording
 * anything. The tests on whole files use the fixture because that error list and the cancel flag
 * are globals.
 */
#include "ImportTest.h"

#include "Globals.h"
#include "ZelError.h"

#include <QBuffer>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using LeeArchivo::Clase;

TEST(SeparaLinea, TellsSectionsFromFieldsAndCleansTheLine)
{
    // nombre and valor are expected after cleaning. In the row with the ordinal, the sign º
    // becomes ".", ± becomes "+", ² becomes "2" and É becomes "E", so "±2²" ends as "+22". Both
    // brackets are looked for before the equals sign, which is why "[A=B]" is a section.
    const struct
    {
        const char *linea;
        bool ok;
        Clase clase;
        const char *nombre;
        const char *valor;
        const char *mensaje;
        const char *why;
    } cases[] = {
        {"[ddt]", true, Clase::Tabla, "DDT", "", "", "section name in capitals"},
        {"  [ art ]  ", true, Clase::Tabla, "ART", "", "", "outer blanks trimmed"},
        {"x[DVD]y", true, Clase::Tabla, "XDVDY", "", "", "text outside the brackets is kept"},
        {"]DDT[", true, Clase::Tabla, "DDT", "", "", "brackets in any order"},
        {"[A=B]", true, Clase::Tabla, "A=B", "", "", "both brackets win over an equals sign"},
        {"[ ]", false, Clase::Tabla, "", "", "Error de sintaxis.", "empty table name"},
        {"cddtbur = 001 ", true, Clase::Campo, "CDDTBUR", "001", "", "field trimmed"},
        {"LDVDREFDOC=a = b", true, Clase::Campo, "LDVDREFDOC", "a = b", "",
         "further equals and inner blanks kept, case kept"},
        {"\tNART=1", true, Clase::Campo, "\tNART", "1", "", "a tab is no blank"},
        {"LDDTOBS=d'Alba `x`", true, Clase::Campo, "LDDTOBS", "d\"Alba \"x\"", "",
         "quotes cleaned to double quotes"},
        {"LDDTOBS=N\u00BA 5 \u00B12\u00B2 \u00C9", true, Clase::Campo, "LDDTOBS", "N. 5 +22 E", "",
         "ordinal, plus-minus, square and accented E cleaned"},
        {"CDDTBUR=", false, Clase::Campo, "CDDTBUR", "", "CDDTBUR-Valor erroneo.",
         "empty value names the column"},
        {"CDDTBUR=   ", false, Clase::Campo, "CDDTBUR", "", "CDDTBUR-Valor erroneo.",
         "blank value"},
        {"HOLA", false, Clase::Campo, "", "", "Error de sintaxis.", "neither kind"},
        {"[DDT", false, Clase::Campo, "", "", "Error de sintaxis.", "one bracket only"},
    };
    for (const auto &c : cases) {
        QString linea = QString::fromUtf8(c.linea);
        Clase clase = Clase::Campo;
        QString nombre, valor, mensaje;
        EXPECT_EQ(LeeArchivo::SeparaLinea(linea, clase, nombre, valor, mensaje), c.ok) << c.why;
        // A refused line without a name, such as "HOLA" or "[ ]", has no class worth comparing, so
        // the one in its row is not checked. "CDDTBUR=" is refused too but still names its column,
        // so its class counts.
        if (c.ok || !QString::fromUtf8(c.nombre).isEmpty()) {
            EXPECT_EQ(clase, c.clase) << c.why;
        }
        EXPECT_EQ(nombre, QString::fromUtf8(c.nombre)) << c.why;
        EXPECT_EQ(valor, QString::fromUtf8(c.valor)) << c.why;
        EXPECT_EQ(mensaje, QString::fromUtf8(c.mensaje)) << c.why;
    }
}

TEST(SeparaLineas, EndsLinesAtCrLfOrALoneCr)
{
    // In "a\r\r\nb" the first CR ends "a" and the CR LF after it ends an empty line. A final line
    // end does not open another line, so "a\r\nb\r\n" gives two lines and not three.
    const struct
    {
        QByteArray bytes;
        QList<QByteArray> lineas;
        const char *why;
    } cases[] = {
        {"a\r\nb\r\n", {"a", "b"}, "CR LF"},
        {"a\rb\r", {"a", "b"}, "lone CR"},
        {"a\nb\r\nc", {"a\nb", "c"}, "a lone LF stays in its line; a last line without end"},
        {"\r\n\r\nx", {"", "", "x"}, "blank lines count"},
        {"", {}, "empty file"},
        {"a\r\r\nb", {"a", "", "b"}, "CR then CR LF: an empty line between"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(LeeArchivo::SeparaLineas(c.bytes), c.lineas) << c.why;
        // Read a piece at a time, a CR LF split between two pieces is still one line end.
        for (qsizetype pieza = 1; pieza <= 3; ++pieza) {
            // With pieces of 2, "a\r\nb\r\n" arrives as "a\r", "\nb" and "\r\n": the reader must
            // remember the CR that closed the first piece, or the LF would turn up at the start of
            // "b". Pieces of 1 split every pair.
            QByteArray bytes = c.bytes;
            QBuffer buffer(&bytes);
            ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
            LeeArchivo::LectorLineas lector(buffer, pieza);
            QList<QByteArray> lineas;
            QByteArray linea;
            while (lector.siguiente(linea))
                lineas.append(linea);
            EXPECT_EQ(lineas, c.lineas) << c.why << ", pieces of " << pieza;
            // siguiente() returning false ends the loop, and fallo() then tells the end of the
            // data from a read error.
            EXPECT_FALSE(lector.fallo());
        }
    }
}

// Takes the reset of the error list and the cancel flag from ImportTest, under a suite name of its
// own.
class VerificaSintaxisTest : public ImportTest
{
};

TEST_F(VerificaSintaxisTest, ACleanFileBecomesOneRowPerFieldLine)
{
    Recordset rs;
    ASSERT_TRUE(LeeArchivo::VerificaSintaxis(dato("LIMPIO.TXT"), rs));
    EXPECT_FALSE(LeeArchivo::gRsErrores);
    const QStringList esperadas = {
        "DDT|CDDTBUR|001|2|1|0",
        "DDT|ISTA|A|3|1|0",
        // CDDTIMPEXP on line 4 adds nothing; the quote of line 5 arrives as a double quote
        QString::fromUtf8("DDT|LDDTOBS|Envío d\"Alba|5|1|0"),
        "BUL|CBULEXT|CAJ|8|2|0",
        "BUL|NBULLIG|1|9|2|0",
        "DVD|CDVDDOC|FAC|11|3|0",
        "DVD|LDVDREFDOC|A = B|12|3|0",
        "ART|NART|0001|14|4|1",
        "CPL|CCPL|1|16|5|1",
        "CPL|NART|0001|17|5|1",
        "ART|NART|0002|19|6|2",
        "CPL|CCPL|1|21|7|2",
        "CPL|NART|0002|22|7|2",
        "SBT|NART|0002|24|8|2",
        "SBT|ISBT|1|25|8|2",
    };
    EXPECT_EQ(filas(rs), esperadas);
    // Column 1 is CAMPO; this width is the limit at which longer field names are cut and refused.
    EXPECT_EQ(rs.fieldInfo(1).definedSize, 20);
    // The pass must leave its rows written to the record set, with no batch still waiting for
    // updateBatch().
    EXPECT_FALSE(rs.hasPendingChanges());
}

TEST_F(VerificaSintaxisTest, EachSyntaxFaultIsOneErrorLineAndReadingGoesOn)
{
    Recordset rs;
    EXPECT_FALSE(LeeArchivo::VerificaSintaxis(dato("SINTAXIS.TXT"), rs));
    // An error line has four parts separated by tabs: number, source, description with the line
    // number, and item. This is the start the expected lines share.
    const QString fuente = QString::fromUtf8("-9999\tVerificación de Sintaxis.\t");
    EXPECT_EQ(lineasErr(),
              QStringList({
                  // the column name does not fit the four characters of the item
                  fuente + QString::fromUtf8("Valor erroneo. Linea Nº 2\tCDD…"),
                  fuente + QString::fromUtf8("Error de sintaxis. Linea Nº 4\t"),
                  fuente + QString::fromUtf8("Error de sintaxis. Linea Nº 5\t"),
                  fuente + QString::fromUtf8("Valor erroneo. Linea Nº 6\tNART"),
                  fuente + QString::fromUtf8("Carácter no válido en el archivo. Linea Nº 7\t"),
                  fuente + QString::fromUtf8("Carácter no válido en el archivo. Linea Nº 8\t"),
              }));
    // the good lines after the faults were still read
    EXPECT_EQ(filas(rs), QStringList({"DDT|ISTA|A|9|1|0", "ART|NART|1|11|2|1"}));
}

TEST_F(VerificaSintaxisTest, AFileWithoutFieldLinesIsEmptyOrCorrupt)
{
    // With no rows at all there is one general error, and it carries neither a line number nor an
    // item.
    Recordset rs;
    EXPECT_FALSE(LeeArchivo::VerificaSintaxis(dato("VACIO.TXT"), rs));
    EXPECT_EQ(lineasErr(),
              QStringList(QString::fromUtf8(
                  "-9999\tVerificación de Sintaxis.\tEl archivo esta vacio o corrupto.\t")));
}

TEST_F(VerificaSintaxisTest, BlocksAndItemsFollowTheSectionLines)
{
    // A section takes a new block number only if a field line came since the previous section. In
    // the first case CIB therefore gets block 1, not 2. Items follow another rule: an ART line
    // counts at once, so two ART lines in a row end in block 2 but item 2. CDDTIMPEXP gives no row
    // yet counts as a field line for the blocks.
    const struct
    {
        QByteArray bytes;
        QStringList filas;
        const char *why;
    } cases[] = {
        {"[DDT]\r\n[CIB]\r\nA=1\r\n",
         {"CIB|A|1|3|1|0"},
         "a section without fields leaves no trace: the next one takes its block"},
        {"A=1\r\n[DDT]\r\nB=2\r\n",
         {"|A|1|1|0|0", "DDT|B|2|3|1|0"},
         "fields before any section: empty table, block 0"},
        {"[DDT]\r\nA=1\r\n[ART]\r\n[ART]\r\nB=2\r\n",
         {"DDT|A|1|2|1|0", "ART|B|2|5|2|2"},
         "an ART without fields still counts an item"},
        {"[DDT]\r\nA=1\r\nCDDTIMPEXP=E\r\n[CIB]\r\nB=2\r\n",
         {"DDT|A|1|2|1|0", "CIB|B|2|5|2|0"},
         "CDDTIMPEXP adds no row but still closes the row"},
        {"[DDT]\r\nCDDTIMPEXP=E\r\n[CIB]\r\nB=2\r\n",
         {"CIB|B|2|4|2|0"},
         "CDDTIMPEXP alone: the next section opens a new block"},
        {"[DDT]\r\n\r\n\r\nA=1\r\n", {"DDT|A|1|4|1|0"}, "blank lines count in the numbers"},
        {"[DDT]\rA=x\ny\r", {"DDT|A|x\ny|2|1|0"}, "a lone LF stays inside the value"},
        {"[DDT]\r\nA=\xe9\x80\x8a\r\n",
         {QString::fromUtf8("DDT|A|é€Š|2|1|0")},
         "bytes read as Windows-1252"},
    };
    for (const auto &c : cases) {
        // The error list is global and would carry over from one case to the next, so it is
        // emptied here.
        LeeArchivo::gRsErrores.reset();
        Recordset rs;
        EXPECT_TRUE(LeeArchivo::VerificaSintaxisBytes(c.bytes, rs)) << c.why;
        EXPECT_EQ(filas(rs), c.filas) << c.why;
    }
}

TEST_F(VerificaSintaxisTest, TextsLongerThanTheirFieldsAreCutWithAMarkAndRefused)
{
    // One character over the limit of 200, the shortest value that must be refused.
    const QByteArray valor(201, 'v');
    const QByteArray bytes =
        "[DDT]\r\nA=" + valor + "\r\n[TABLALARGA1]\r\nCAMPOMUYLARGODEVEINTEYUNO=1\r\n";
    Recordset rs;
    EXPECT_FALSE(LeeArchivo::VerificaSintaxisBytes(bytes, rs));
    const QString fuente = QString::fromUtf8("-9999\tVerificación de Sintaxis.\t");
    // The error on a value names its column in the last part; those on an overlong table or field
    // name leave it empty.
    EXPECT_EQ(lineasErr(),
              QStringList({
                  fuente + QString::fromUtf8("Texto de más de 200 caracteres. Linea Nº 2\tA"),
                  fuente + QString::fromUtf8("Texto de más de 10 caracteres. Linea Nº 3\t"),
                  fuente + QString::fromUtf8("Texto de más de 20 caracteres. Linea Nº 4\t"),
              }));
    // The row is kept although the pass returns false. The mark counts towards the width: 199
    // characters of the value and the ellipsis make 200.
    rs.moveFirst();
    const QString corto = rs.value(QStringLiteral("VALOR")).toText();
    EXPECT_EQ(corto.size(), 200);
    EXPECT_TRUE(corto.endsWith(QChar(0x2026)));
    // The same cut at the other widths: 9 characters and the mark for a table name, 19 and the
    // mark for a field name.
    rs.moveLast();
    EXPECT_EQ(rs.value(QStringLiteral("TABLA")).toText(), QString::fromUtf8("TABLALARG…"));
    EXPECT_EQ(rs.value(QStringLiteral("CAMPO")).toText(),
              QString::fromUtf8("CAMPOMUYLARGODEVEIN…"));
}

TEST_F(VerificaSintaxisTest, ACancelRequestStopsBeforeTheNextLine)
{
    Recordset rs;
    int pasos = 0;
    const bool ok = LeeArchivo::VerificaSintaxisBytes("[DDT]\r\nA=1\r\nB=2\r\nC=3\r\n", rs, [&] {
        if (++pasos == 2)
            LeeArchivo::gCancelar = true;
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(filas(rs), QStringList{"DDT|A|1|2|1|0"});
    EXPECT_FALSE(LeeArchivo::gRsErrores) << "a cancel records nothing";
}

TEST_F(VerificaSintaxisTest, TheBatchRunLogAppearingMeanwhileStopsThePassSilently)
{
    // The path lies in the test's temporary folder, where the log does not exist when the pass
    // starts.
    Constantes::gArchivoBatchLog = tempPath(QStringLiteral("BATCHLOG.LOG"));
    Recordset rs;
    // The step function creates the log in the middle of the pass, as another process would. The
    // pass must notice it and return false although the content has no fault.
    const bool ok = LeeArchivo::VerificaSintaxisBytes("[DDT]\r\nA=1\r\n", rs, [] {
        QFile log(Constantes::gArchivoBatchLog);
        ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    });
    EXPECT_FALSE(ok);
    EXPECT_FALSE(LeeArchivo::gRsErrores);
}

TEST_F(VerificaSintaxisTest, AFileThatCannotBeReadRaises)
{
    Recordset rs;
    // A file that cannot be opened is an exception and not a false result, which callers can take
    // to mean that the content was refused or the pass was stopped.
    EXPECT_THROW(LeeArchivo::VerificaSintaxis(tempPath(QStringLiteral("NOESTA.TXT")), rs),
                 ZelError);
}

} // namespace
