// A declaration file that another program is still writing, or rewrites, while it is imported:
// the syntax pass reads no further than the file measured and refuses one that changes under
// it; the store records what was read, and the file is deleted only while it still holds that.
#include "CargasDb.h"
#include "PasosTest.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

// Named: the test files are compiled as one unit.
namespace ArchivoQueCambiaPruebas {

void escribe(const QString &ruta, const QByteArray &bytes)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
    f.close();
    // Written a while ago, as a file waiting in the folder is: a rewrite now shows in its times.
    const timespec antes[2] = {{1'600'000'000, 0}, {1'600'000'000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(ruta).constData(), antes, 0), 0);
}

QByteArray leeTodo(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void agrega(const QString &ruta, const QByteArray &bytes)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write(bytes);
}

// A header and `items` items: some 60 bytes an item.
QByteArray declaracion(int items, const char *fob = "12.5")
{
    QByteArray bytes = "[DDT]\r\nCDDTBUR=001\r\nISTA=IC04\r\nMDDTFOB=" + QByteArray(fob) + "\r\n";
    for (int i = 1; i <= items; ++i)
        bytes += "[ART]\r\nNARTEXT=" + QByteArray::number(i).rightJustified(4, '0') +
                 "\r\nQARTKGRNET=" + QByteArray::number(i) + "\r\n";
    return bytes;
}

using ArchivoQueCambia = ImportTest;

// The syntax pass over a file that another program changes while the pass reads it (at its
// first line, or at every line for a file still being written), or that changed since the
// driver measured it: refused whole, naming what it measured, with no more rows than the
// measured bytes hold. Untouched, the pass gives the size and fingerprint of what it read.
TEST_F(ArchivoQueCambia, TheSyntaxPassReadsNoFurtherThanTheFileMeasured)
{
    const QString ruta = tempPath(QStringLiteral("D0001.TXT"));
    const QByteArray original = declaracion(500);
    const qint64 medido = original.size();
    const int filas = 3 + 500 * 2; // the field lines the measured bytes hold
    const QLocale local(QLocale::Spanish, QLocale::Argentina);
    const struct
    {
        const char *caso;
        std::function<void()> enCadaLinea; // what the other program does while the pass reads
        qint64 medidoAntes;                // what the driver measured; -1: nothing
        QString luego;                     // what the refusal says of the file now; "": none
    } casos[] = {
        {"unchanged", [] {}, -1, QString()},
        {"still being written",
         [&, veces = 0]() mutable {
             // Bounded, so that a reader that follows the file still comes to an end.
             if (++veces <= 3000)
                 agrega(ruta, "[ART]\r\nNARTEXT=0999\r\nQARTKGRNET=1\r\n");
         },
         -1, QStringLiteral("luego ")},
        {"cut short",
         [&, hecho = false]() mutable {
             if (!std::exchange(hecho, true)) {
                 ASSERT_EQ(::truncate(QFile::encodeName(ruta).constData(), medido / 2), 0);
             }
         },
         -1, QStringLiteral("luego %1").arg(local.toString(medido / 2))},
        {"rewritten to the same size",
         [&, hecho = false]() mutable {
             if (std::exchange(hecho, true))
                 return;
             QFile f(ruta);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             f.seek(medido - 20);
             f.write("QARTKGRNET=7777\r\n");
         },
         -1, QStringLiteral("luego reescrito")},
        {"grown since the driver measured it", [] {}, medido - 100,
         QStringLiteral("luego %1").arg(local.toString(medido))},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        escribe(ruta, original);
        LeeArchivo::gRsErrores.reset();
        Recordset rs;
        CargasDb::Huella leido;
        const qint64 medida = c.medidoAntes < 0 ? medido : c.medidoAntes;
        try {
            EXPECT_TRUE(LeeArchivo::VerificaSintaxis(ruta, rs, c.enCadaLinea, &leido,
                                                     c.medidoAntes));
            EXPECT_TRUE(c.luego.isEmpty()) << "read " << rs.recordCount() << " rows";
            EXPECT_EQ(rs.recordCount(), filas);
            EXPECT_EQ(leido, CargasDb::DeArchivo(ruta));
            EXPECT_EQ(leido.tamano, medido);
        } catch (const ZelError &e) {
            EXPECT_FALSE(c.luego.isEmpty()) << e.description().toStdString();
            const QString inicio =
                QStringLiteral("El archivo cambió mientras se leía (medía %1 bytes, ")
                    .arg(local.toString(medida));
            EXPECT_TRUE(e.description().startsWith(inicio + c.luego)) << e.description().toStdString();
            EXPECT_LE(e.description().size(), 100) << "the error list keeps 100 characters";
            EXPECT_LE(rs.recordCount(), filas) << "never past what was measured";
        }
    }
}

class ArchivoQueCambiaAlCargar : public PasosTest
{
protected:
    // The file read by every pass before the insertion; what the syntax pass read goes to
    // `leido`.
    Recordset verificado(const QString &ruta, const QByteArray &bytes, CargasDb::Huella &leido)
    {
        escribe(ruta, bytes);
        Recordset rs;
        EXPECT_TRUE(LeeArchivo::VerificaSintaxis(ruta, rs, {}, &leido));
        EXPECT_TRUE(LeeArchivo::VerificaTablas(rs));
        EXPECT_TRUE(LeeArchivo::VerificaCampos(rs));
        EXPECT_TRUE(LeeArchivo::VerificaDatos(rs));
        EXPECT_TRUE(errores().isEmpty()) << errores().join(u'\n').toStdString();
        return rs;
    }
};
ZEL_DB_TEST_SUITE(ArchivoQueCambiaAlCargar);

// Rewritten by another program after the passes read it and before the store: the declaration
// is what was read, the content recorded as loaded is what was read, and the file, which holds
// what was never imported, stays in its folder with a notice. Untouched, it goes.
TEST_P(ArchivoQueCambiaAlCargar, AFileRewrittenAfterItWasReadIsStoredAsReadAndKept)
{
    const QString ruta = tempPath(QStringLiteral("D0002.TXT"));
    const QByteArray leidoAntes = declaracion(2, "12.5");
    const QByteArray escritoDespues = declaracion(3, "99");
    for (const bool reescrito : {true, false}) {
        SCOPED_TRACE(reescrito ? "rewritten" : "untouched");
        db().Execute(QStringLiteral("DELETE FROM ARCHIVO_CARGADO"));
        CargasDb::Huella leido;
        Recordset rs = verificado(ruta, leidoAntes, leido);
        if (reescrito)
            escribe(ruta, escritoDespues);
        QString numero;
        QString conservado = QStringLiteral("(nada)");
        LeeArchivo::InsertaDeclaracion(rs, numero, ruta, leido, &conservado);
        ASSERT_EQ(numero.size(), 16) << errores().join(u'\n').toStdString();
        EXPECT_EQ(filas(QStringLiteral("SELECT MDDTFOB FROM DDT WHERE IDDT = ?"), {numero}),
                  QStringList{QStringLiteral("12,5")});
        EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM ART WHERE IDDT = ?"), {numero}),
                  QStringList{QStringLiteral("2")});
        EXPECT_EQ(filas(QStringLiteral("SELECT SUMA, TAMANO FROM ARCHIVO_CARGADO WHERE IDDT = ?"),
                        {numero}),
                  QStringList{QString::fromLatin1(
                                  QCryptographicHash::hash(leidoAntes, QCryptographicHash::Sha256)
                                      .toHex()) +
                              u'|' + QString::number(leidoAntes.size())});
        if (reescrito) {
            EXPECT_EQ(leeTodo(ruta), escritoDespues) << "what was never imported stays";
            EXPECT_EQ(conservado, LeeArchivo::ArchivoConservado(ruta));
            EXPECT_TRUE(conservado.contains(u"D0002.TXT"));
            EXPECT_TRUE(LeeArchivo::DeclaracionDelArchivo(ruta).isEmpty())
                << "the new content was never loaded";
            const QString copia = tempPath(QStringLiteral("OTRO.TXT"));
            escribe(copia, leidoAntes);
            EXPECT_EQ(LeeArchivo::DeclaracionDelArchivo(copia), filas(
                QStringLiteral("SELECT IDDTEXT FROM DDT WHERE IDDT = ?"), {numero}).value(0));
            QFile::remove(copia);
        } else {
            EXPECT_FALSE(QFile::exists(ruta)) << "stored as it stands: the input goes";
            EXPECT_EQ(conservado, u"(nada)");
        }
    }
}

// Content loaded before, read again, and the file rewritten before the store: refused as loaded
// before, and the file, which no longer holds that content, stays.
TEST_P(ArchivoQueCambiaAlCargar, AFileLoadedBeforeAndRewrittenSinceStaysWhereItIs)
{
    const QString ruta = tempPath(QStringLiteral("D0003.TXT"));
    const QByteArray contenido = declaracion(1);
    CargasDb::Huella leido;
    Recordset primera = verificado(ruta, contenido, leido);
    QString numero;
    LeeArchivo::InsertaDeclaracion(primera, numero, ruta, leido);
    ASSERT_EQ(numero.size(), 16) << errores().join(u'\n').toStdString();
    ASSERT_FALSE(QFile::exists(ruta));
    const QString externo =
        filas(QStringLiteral("SELECT IDDTEXT FROM DDT WHERE IDDT = ?"), {numero}).value(0);

    Recordset segunda = verificado(ruta, contenido, leido);
    escribe(ruta, declaracion(4));
    QString otro = QStringLiteral("viejo");
    LeeArchivo::InsertaDeclaracion(segunda, otro, ruta, leido);
    EXPECT_TRUE(otro.isEmpty());
    EXPECT_EQ(errores(), QStringList{enLista(QString::fromUtf8("Inserción de la Declaración."),
                                             LeeArchivo::YaCargado(ruta, externo, false))});
    EXPECT_EQ(leeTodo(ruta), declaracion(4));
    EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM DDT")), QStringList{QStringLiteral("1")});
}

} // namespace ArchivoQueCambiaPruebas
