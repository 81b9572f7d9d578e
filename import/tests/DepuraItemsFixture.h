/*
 * Common ground for the item check tests: it prepares the database rows and globals the checks
 * read, turns a short text into the work record set, and reads back what a check left. A test
 * usually adds its own rows with ptr(), nox() or exec(), calls lee() to fill m_rs, narrows it with
 * bloque(), runs the check and compares errores() and filas() with the expected texts. The import
 * globals outlive a test, so reinicia() clears them before and after each one.
 */
#pragma once

#include "CDataBase.h"
#include "Cp1252.h"
#include "DbTest.h"
#include "DepuraItems.h"
#include "Globals.h"
#include "LeeArchivo.h"
#include "LeeArchivoCaratula.h"
#include "Recordset.h"
#include "SimFixture.h"
#include "TextoLegible.h"

#include <QDate>
#include <QMap>
#include <QStringList>

#include <ostream>

// The error file's lines, "number<TAB>source<TAB>text<TAB>item".
inline QStringList lineasErrores()
{
    // Without an error record set there are no errors, which lets tests compare with an empty
    // list.
    if (!LeeArchivo::gRsErrores)
        return {};
    const QByteArray bytes = LeeArchivo::TextoArchivoErrores(*LeeArchivo::gRsErrores);
    // The error file is in code page 1252, so its bytes are decoded before they are compared with
    // the Unicode texts of the tests.
    QString texto = QString::fromStdU16String(
        Cp1252::toUtf16(std::string_view(bytes.constData(), std::size_t(bytes.size()))));
    // Drops the line end after the last entry, which would otherwise give an empty entry at the
    // end. The empty text is tested separately, because splitting it would return a list with one
    // empty string.
    texto.chop(2);
    return texto.isEmpty() ? QStringList() : texto.split(QStringLiteral("\r\n"));
}

// The item checks over a work record set read from a small file, on a fresh database of each
// back end with the reference rows they read, at the operation date 15/03/2026, against a
// velna-sim of the test's own. ERR n reads "Mensaje n".
class DepuraItemsFixture : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or fatal failure in the base SetUp does not stop this one by itself, and the
        // statements below need the database.
        if (IsSkipped() || HasFatalFailure())
            return;
        reinicia();
        db().setOperDate(QStringLiteral("15/03/2026"));
        Constantes::gSi = QStringLiteral("S");
        Constantes::gNo = QStringLiteral("N");
        Constantes::gIstaActual = QStringLiteral("IC04");
        Constantes::gMainHost = QStringLiteral("NODOT");
        ptr("TABON", 1, "S");
        ptr("TABON", 2, "N");
        for (int n : {1063, 2041, 2043, 2077, 2101, 2135, 2242, 2244, 2245, 2246, 2247, 2248, 2249,
                      9189, 9196})
            exec(QStringLiteral("INSERT INTO ERR (NUMERO, MENSAJE) VALUES (?, ?)"),
                 {n, QStringLiteral("Mensaje %1").arg(n)});
        // The validity runs from 2000 to the year 3000, so the units are in force at the operation
        // date.
        for (const char *unidad : {"01", "07", "11"})
            exec(QStringLiteral("INSERT INTO UMM (CUMMUNTMSR, LUMMUNTMSR, DUMMEFF, DUMMFIN) "
                                "VALUES (?, 'Unidad', ?, ?)"),
                 {QString::fromLatin1(unidad), Value(QDate(2000, 1, 1)), Value(QDate(3000, 12, 31))});
        m_sim.routeServices(db(), Constantes::gMainHost);
    }
    void TearDown() override
    {
        reinicia();
        DbTest::TearDown();
    }

    static void reinicia()
    {
        // These are globals of the import code; a value left by one test would change the outcome
        // of the next.
        LeeArchivo::gCancelar = false;
        LeeArchivo::gHayAvisos = false;
        LeeArchivo::gRsErrores.reset();
        LeeArchivo::gMddtFob = LeeArchivo::gMddtFle = LeeArchivo::gMddtAss = 0;
        LeeArchivo::gIdalDDT.clear();
        LeeArchivo::gEsEntrada = false;
        LeeArchivo::gItemConCancelaciones = false;
    }

    void exec(const QString &sql, const QList<Value> &params = {}) { db().Execute(sql, params); }
    // Adds one PTR row. A null objeto binds a default Value, while an empty text is stored as
    // text, so a caller can tell the two apart.
    void ptr(const char *tipo, int opcion, const char *codigo, const char *descripcion = "",
             const char *objeto = nullptr)
    {
        exec(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT, LPTRNAT, LPTRNATOBJ) "
                            "VALUES (?, ?, ?, ?, ?)"),
             {QString::fromUtf8(tipo), opcion, QString::fromUtf8(codigo),
              QString::fromUtf8(descripcion), objeto ? Value(QString::fromUtf8(objeto)) : Value()});
    }

    // The item indicator row of IC04: the letters of a plain import, then the test's own.
    void nox(const QMap<QString, Value> &propias = {})
    {
        QMap<QString, Value> columnas{
            {"CNOXDESC", "N"},   {"CNOXQBLQ", 0},     {"CNOXROTU", "N"},    {"IESPNCE", "O"},
            {"MARTFOB", "O"},    {"MARTASS", "V"},    {"MARTFLE", "V"},     {"MARTCOEFIC", "V"},
            {"MARTAJUINC", "P"}, {"MARTAJUDED", "P"}, {"CARTUNTDCL", "O"},  {"QARTUNTDCL", "O"},
            {"QARTKGRNET", "O"}, {"CARTSBITEM", "V"}, {"CARTUNTEST", "V"},  {"CARTUNDE", "V"},
        };
        // A column named by the test replaces the default of the same name, and one that is not
        // among the defaults is added to the row.
        for (auto it = propias.begin(); it != propias.end(); ++it)
            columnas[it.key()] = it.value();
        QString nombres = QStringLiteral("ISTA, CARTTYP, DNOXEFF, DNOXFIN");
        QString marcas = QStringLiteral("'IC04', 'N', ?, ?");
        QList<Value> valores{Value(QDate(1995, 1, 1)), Value(QDate(3000, 12, 31))};
        // Name, placeholder and value are appended in the same pass, so their positions agree. The
        // two dates come first, for the two marks already in the text; the 16 defaults then make
        // 18 bound values.
        for (auto it = columnas.begin(); it != columnas.end(); ++it) {
            nombres += QStringLiteral(", ") + it.key();
            marcas += QStringLiteral(", ?");
            valores.append(it.value());
        }
        exec(QStringLiteral("INSERT INTO NOX (%1) VALUES (%2)").arg(nombres, marcas), valores);
    }

    // The work record set of a file written with "\n" line ends.
    void lee(const char *texto)
    {
        // Each line feed gets a carriage return, so the text must not contain CRLF already.
        QByteArray bytes = QByteArray(texto).replace("\n", "\r\n");
        const QString utf = QString::fromUtf8(bytes);
        // Test sources are UTF-8 while the reader takes code page 1252, so accented letters are
        // converted before the bytes are handed over.
        const std::string cp = Cp1252::fromUtf16(utf.toStdU16String());
        ASSERT_TRUE(LeeArchivo::VerificaSintaxisBytes(QByteArray(cp.data(), qsizetype(cp.size())), m_rs));
    }

    static QStringList errores() { return lineasErrores(); }
    // The number defaults to -9999, which the tests expect for entries without a message number of
    // their own.
    static QString linea(const QString &fuente, const QString &texto, const QString &item,
                         const QString &numero = QStringLiteral("-9999"))
    {
        return numero + u'\t' + fuente + u'\t' + texto + u'\t' + item;
    }
    // The place marker occurs twice and one arg() fills both: mensaje(2077) gives "2077 - Mensaje
    // 2077".
    static QString mensaje(int n) { return QStringLiteral("%1 - Mensaje %1").arg(n); }

    // The rows shown under a filter, "CAMPO|VALOR|LINEA|BLOQUE|ITEM"; the filter is cleared.
    QStringList filas(const QString &filtro)
    {
        QStringList out;
        m_rs.setFilter(QString());
        m_rs.setFilter(filtro);
        // Moves the cursor of m_rs to the end. A test that wants to run another check afterwards
        // has to call bloque() again.
        for (; !m_rs.eof(); m_rs.moveNext())
            out.append(QStringList{m_rs.value(1).toText(), m_rs.value(2).toText(),
                                   m_rs.value(3).toText(), QString::number(m_rs.value(4).toInt()),
                                   QString::number(m_rs.value(5).toInt())}
                           .join(u'|'));
        m_rs.setFilter(QString());
        return out;
    }
    // Filters the work set to one block of an item table, as the run hands it to a check.
    void bloque(const char *tabla, int item, int numero)
    {
        m_rs.setFilter(QString());
        // For RTL, 1 and 3 the filter reads TABLA = 'RTL' AND ITEM = 1 AND BLOQUE = 3.
        m_rs.setFilter(QStringLiteral("TABLA = '%1' AND ITEM = %2 AND BLOQUE = %3")
                           .arg(QString::fromLatin1(tabla))
                           .arg(item)
                           .arg(numero));
    }

    SimFixture m_sim;
    Recordset m_rs;
};
