/*
 * Checks how import errors are collected, named and written out. AgregaError adds rows to the
 * shared list gRsErrores; EscribeMensajes writes that list to the error file, hands it to a
 * callback that stands for the window, and then drops it. The file's name comes from
 * NombreArchivoErrores, and SeparaRuta splits a path into folder and name. The failure tests queue
 * dialog answers first, because EscribeMensajes asks for Retry or Cancel while it runs.
 */
#include "ImportTest.h"

#include "ZelError.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(NombreArchivoErrores, ReplacesOnlyTheFilesOwnExtension)
{
    // Only a final .TXT in any case is exchanged; any other name gets .ERR appended. So the result
    // always differs from the input, and writing the errors cannot replace the file being
    // imported: D0001.ERR leads to D0001.ERR.ERR.
    const struct
    {
        const char *archivo;
        const char *errores;
        const char *why;
    } cases[] = {
        {"/desp/D0001.TXT", "/desp/D0001.ERR", "the usual name"},
        {"/desp/d0001.txt", "/desp/d0001.ERR",
         "any case of the extension; the path keeps its case"},
        {"/datos.TXT/D1.TXT", "/datos.TXT/D1.ERR", "a folder named .TXT is left alone"},
        {"/desp/D1.TXT.TXT", "/desp/D1.TXT.ERR", "only the last extension"},
        {"/desp/D0001", "/desp/D0001.ERR", "no extension: appended, never the input itself"},
        {"/desp/D0001.DAT", "/desp/D0001.DAT.ERR", "another extension: appended"},
        {"/desp/D0001.ERR", "/desp/D0001.ERR.ERR", "an input named .ERR is not overwritten"},
        {"D1.TXT", "D1.ERR", "no folder"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LeeArchivo::NombreArchivoErrores(QString::fromUtf8(c.archivo)),
                  QString::fromUtf8(c.errores))
            << c.why;
}

TEST(SeparaRuta, SplitsAtTheLastSlash)
{
    // The folder keeps its closing slash, so joining the two parts gives the path back. Without a
    // slash the folder is empty, and with nothing behind the slash the name is.
    const struct
    {
        const char *ruta, *carpeta, *archivo;
    } cases[] = {
        {"/a/b/C.TXT", "/a/b/", "C.TXT"},
        {"C.TXT", "", "C.TXT"},
        {"/a/", "/a/", ""},
    };
    for (const auto &c : cases) {
        QString carpeta, archivo;
        LeeArchivo::SeparaRuta(QString::fromUtf8(c.ruta), carpeta, archivo);
        EXPECT_EQ(carpeta, QString::fromUtf8(c.carpeta)) << c.ruta;
        EXPECT_EQ(archivo, QString::fromUtf8(c.archivo)) << c.ruta;
    }
}

class ErroresTest : public ImportTest
{
protected:
    QString leeArchivo(const QString &ruta)
    {
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << ruta.toStdString();
        // Joining with a bar puts the line boundaries into one comparable string, so two error
        // lines read as first|second.
        return decodifica(f.readAll()).join(u'|');
    }
};

TEST_F(ErroresTest, TheErrorLinesFormNumberSourceTextAndItem)
{
    // The arguments are item, source, number and text, but the line is written as number, source,
    // text and item. An empty number becomes -9999.
    LeeArchivo::AgregaError(QString(), QStringLiteral("Archivo"), QString(),
                            QStringLiteral("No se encuentra el archivo."));
    LeeArchivo::AgregaError(QStringLiteral("0003"), QStringLiteral("Datos"), QStringLiteral("9090"),
                            QStringLiteral("Fecha inválida"));
    LeeArchivo::AgregaError(QStringLiteral("0001"), QStringLiteral("Con\ttab"),
                            QStringLiteral("-5"), QStringLiteral("dos\r\nlíneas\ry\nmás"));
    // Each text is one or more characters too long. The mark counts towards the width: 201
    // characters become 199 plus the mark, 101 become 99 plus it, and the item CDDTBUR becomes CDD
    // plus it, which gives widths of 200, 100 and 4.
    LeeArchivo::AgregaError(QStringLiteral("CDDTBUR"), QString(200 + 1, u's'), QString(),
                            QString(100, u'd') + QStringLiteral("X"));
    const QStringList lineas = lineasErr();
    ASSERT_EQ(lineas.size(), 4);
    EXPECT_EQ(lineas[0], QStringLiteral("-9999\tArchivo\tNo se encuentra el archivo.\t"));
    EXPECT_EQ(lineas[1], QString::fromUtf8("9090\tDatos\tFecha inválida\t0003"));
    // Each control character becomes one blank, so the pair of carriage return and line feed
    // leaves two.
    EXPECT_EQ(lineas[2], QString::fromUtf8("-5\tCon tab\tdos  líneas y más\t0001"))
        << "a tab or line break inside a text forges no column or line";
    EXPECT_EQ(lineas[3], QStringLiteral("-9999\t") + QString(199, u's') + QString::fromUtf8("…\t") +
                             QString(99, u'd') + QString::fromUtf8("…\tCDD…"))
        << "texts cut to their fields with a mark";
}

TEST_F(ErroresTest, ANumberTextThatIsNoWholeNumberRaises)
{
    EXPECT_THROW(LeeArchivo::AgregaError(QString(), QStringLiteral("x"), QStringLiteral("9a"),
                                         QStringLiteral("t")),
                 ZelError);
}

TEST_F(ErroresTest, WritingReplacesTheOldFileShowsTheListAndDropsIt)
{
    // The old file has three lines and the new one two, so a file overwritten without being cut
    // would show its old tail. The inner scope closes it before EscribeMensajes opens the same
    // path.
    const QString ruta = tempPath(QStringLiteral("D1.ERR"));
    {
        QFile viejo(ruta);
        ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
        viejo.write("linea vieja 1\r\nlinea vieja 2\r\nlinea vieja 3\r\n");
    }
    LeeArchivo::AgregaError(QString(), QStringLiteral("Archivo"), QString(), QStringLiteral("uno"));
    LeeArchivo::AgregaError(QStringLiteral("0002"), QStringLiteral("Archivo"), QString(),
                            QStringLiteral("dos"));
    QString titulo;
    int filasVistas = 0;
    // The row count is taken inside the callback because the list is dropped once EscribeMensajes
    // has finished.
    LeeArchivo::EscribeMensajes(ruta, [&](const QString &t, Recordset &errores) {
        titulo = t;
        filasVistas = errores.recordCount();
    });
    EXPECT_EQ(leeArchivo(ruta), QStringLiteral("-9999\tArchivo\tuno\t|-9999\tArchivo\tdos\t0002"));
    EXPECT_EQ(titulo, ruta);
    EXPECT_EQ(filasVistas, 2);
    EXPECT_FALSE(LeeArchivo::gRsErrores);
    EXPECT_TRUE(m_dialogs->shown().isEmpty());
}

TEST_F(ErroresTest, NothingRecordedWritesNoFileAndShowsNoWindow)
{
    const QString ruta = tempPath(QStringLiteral("D1.ERR"));
    bool visto = false;
    LeeArchivo::EscribeMensajes(ruta, [&](const QString &, Recordset &) { visto = true; });
    EXPECT_FALSE(QFile::exists(ruta));
    EXPECT_FALSE(visto);
}

TEST_F(ErroresTest, AFailureAsksRetryOrCancelAndCancelDropsTheList)
{
    // The folder NOHAY does not exist, so opening the file fails on both attempts.
    const QString ruta = tempPath(QStringLiteral("NOHAY/D1.ERR"));
    LeeArchivo::AgregaError(QString(), QStringLiteral("Archivo"), QString(), QStringLiteral("uno"));
    m_dialogs->answerMessage(Dialogs::Answer::Retry);
    m_dialogs->answerMessage(Dialogs::Answer::Cancel);
    bool visto = false;
    LeeArchivo::EscribeMensajes(ruta, [&](const QString &, Recordset &) { visto = true; });
    const QList<Dialogs::MessageBox> cajas = m_dialogs->messages();
    // Fatal on purpose, since the next lines index into the list of boxes.
    ASSERT_EQ(cajas.size(), 2) << "asked once, retried, asked again";
    EXPECT_TRUE(cajas[0].text.startsWith(QStringLiteral("Error al Escribir Mensajes - ")));
    EXPECT_EQ(cajas[0].title, u"Lectura de Archivos");
    EXPECT_EQ(cajas[0].icon, Dialogs::Icon::Critical);
    EXPECT_EQ(cajas[0].buttons, Dialogs::Buttons::RetryCancel);
    // The window comes after the file, so a write that never succeeded must not show it.
    EXPECT_FALSE(visto);
    EXPECT_FALSE(LeeArchivo::gRsErrores) << "the next import starts with an empty list";
}

TEST_F(ErroresTest, RetryRepeatsTheStepThatFailed)
{
    const QString ruta = tempPath(QStringLiteral("D1.ERR"));
    LeeArchivo::AgregaError(QString(), QStringLiteral("Archivo"), QString(), QStringLiteral("uno"));
    // A single answer is queued: the first attempt of the window fails, Retry is given, and the
    // second attempt must succeed without another question.
    m_dialogs->answerMessage(Dialogs::Answer::Retry);
    int intentos = 0;
    LeeArchivo::EscribeMensajes(ruta, [&](const QString &, Recordset &) {
        if (++intentos == 1)
            throw ZelError(1, QStringLiteral("ventana ocupada"));
    });
    EXPECT_EQ(intentos, 2);
    ASSERT_EQ(m_dialogs->messages().size(), 1);
    EXPECT_EQ(m_dialogs->messages()[0].text, u"Error al Escribir Mensajes - ventana ocupada");
    EXPECT_EQ(leeArchivo(ruta), QStringLiteral("-9999\tArchivo\tuno\t"))
        << "the file was written once";
}

} // namespace
