// Files that another program changes while the program reads them, and files the program
// writes to read back: read no further than they measured, refused with a message when they
// change under the reader, never the end of the process; never written past the limit they are
// read with.
#include "ArchivoAcotado.h"
#include "Recordset.h"
#include "ZelError.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <thread>

// Named: the test files are compiled as one unit.
namespace ArchivosQueCambianPruebas {

// What another program does to a file.
enum class Cambio { Ninguno, Corta, Crece, Reescribe };

QByteArray leeTodo(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void escribe(const QString &ruta, const QByteArray &bytes)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
    f.close();
    // Written long ago, as a file waiting in a folder is: a rewrite now shows in its times.
    const timespec antes[2] = {{1'600'000'000, 0}, {1'600'000'000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(ruta).constData(), antes, 0), 0);
}

void cambia(const QString &ruta, Cambio cambio)
{
    const QByteArray nombre = QFile::encodeName(ruta);
    const qint64 tamano = QFileInfo(ruta).size();
    switch (cambio) {
    case Cambio::Ninguno:
        return;
    case Cambio::Corta:
        ASSERT_EQ(::truncate(nombre.constData(), tamano / 2), 0);
        return;
    case Cambio::Crece: {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(QByteArray(4096, 'x'));
        return;
    }
    case Cambio::Reescribe: {
        // Another content of the same size.
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.write(QByteArray(int(std::min<qint64>(tamano, 64)), 'z'));
        return;
    }
    }
}

// A file that another program changes the moment its reader first reads from it.
class CambiaAlLeer : public QFile
{
public:
    CambiaAlLeer(const QString &ruta, Cambio cambio) : QFile(ruta), m_cambio(cambio) {}

protected:
    qint64 readData(char *data, qint64 maximo) override
    {
        if (!m_hecho) {
            m_hecho = true;
            cambia(fileName(), m_cambio);
        }
        return QFile::readData(data, maximo);
    }

private:
    Cambio m_cambio;
    bool m_hecho = false;
};

// Every bounded reader of an open file, handed one that changes as it reads: the whole content
// when nothing changed; otherwise a refusal naming the file and what it measured, whatever it
// read discarded (a copy leaves no file behind).
TEST(ArchivosQueCambian, AFileChangedWhileReadIsRefusedNamingWhatItMeasured)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("lista.TMP"));
    const QString copia = dir.filePath(QStringLiteral("copia.TMP"));
    QByteArray contenido;
    for (int i = 0; i < 20000; ++i)
        contenido += "fila " + QByteArray::number(i) + '\n';
    const QString medido = QString::number(contenido.size());

    const struct
    {
        const char *lector;
        std::function<QByteArray(QFile &)> lee;
    } lectores[] = {
        {"whole file",
         [](QFile &f) {
             return ArchivoAcotado::Lee(f, ArchivoAcotado::MaxConjunto, QStringLiteral("T"));
         }},
        {"copy",
         [&](QFile &f) {
             ArchivoAcotado::Copia(f, copia, ArchivoAcotado::MaxImpresion, QStringLiteral("T"));
             return leeTodo(copia);
         }},
    };
    const struct
    {
        const char *caso;
        Cambio cambio;
        QString ahora; // what the refusal says it measures now; empty: no refusal
    } casos[] = {
        {"unchanged", Cambio::Ninguno, QString()},
        {"cut short", Cambio::Corta, QStringLiteral("mide %1").arg(contenido.size() / 2)},
        {"grown", Cambio::Crece, QStringLiteral("mide %1").arg(contenido.size() + 4096)},
        {"rewritten to the same size", Cambio::Reescribe, QStringLiteral("fue reescrito")},
    };
    for (const auto &l : lectores) {
        for (const auto &c : casos) {
            SCOPED_TRACE(std::string(l.lector) + ", " + c.caso);
            escribe(ruta, contenido);
            QFile::remove(copia);
            CambiaAlLeer archivo(ruta, c.cambio);
            ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
            try {
                const QByteArray leido = l.lee(archivo);
                EXPECT_TRUE(c.ahora.isEmpty()) << "read " << leido.size() << " bytes";
                EXPECT_EQ(leido, contenido);
            } catch (const ZelError &e) {
                const QString dicho = e.description();
                EXPECT_FALSE(c.ahora.isEmpty()) << dicho.toStdString();
                EXPECT_TRUE(dicho.contains(ruta) && dicho.contains(u"cambió mientras se leía") &&
                            dicho.contains(QStringLiteral("medía %1 bytes").arg(medido)) &&
                            dicho.contains(c.ahora))
                    << dicho.toStdString();
                EXPECT_FALSE(QFile::exists(copia)) << "no half copy";
            }
        }
    }
}

// Cuts the file to a tenth of its size from another thread the moment a reader opens it, as a
// program on a network share would while the reader is at it.
class CortaAlAbrir
{
public:
    explicit CortaAlAbrir(const QString &ruta)
        : m_ruta(QFile::encodeName(ruta)), m_tamano(QFileInfo(ruta).size()),
          m_aviso(::inotify_init1(IN_CLOEXEC))
    {
        ::inotify_add_watch(m_aviso, m_ruta.constData(), IN_OPEN);
        m_hilo = std::thread([this] {
            pollfd espera{m_aviso, POLLIN, 0};
            if (::poll(&espera, 1, 10000) == 1) {
                [[maybe_unused]] const int r = ::truncate(m_ruta.constData(), m_tamano / 10);
            }
        });
    }
    ~CortaAlAbrir()
    {
        m_hilo.join();
        ::close(m_aviso);
    }

private:
    QByteArray m_ruta;
    qint64 m_tamano;
    int m_aviso;
    std::thread m_hilo;
};

// A table of a backup or a work list cut short while the record-set reader has it open: a
// message, never the end of the process (a file mapped into memory and cut short kills it at
// the first page past the new end). Run in a child process, whose death the test sees; a few
// times, since the cut comes from another thread at its own pace.
TEST(ArchivosQueCambian, ARecordSetFileCutShortWhileReadEndsNoProcess)
{
    QTemporaryDir dir;
    const QString original = dir.filePath(QStringLiteral("TABLA.orig"));
    {
        Recordset rs;
        rs.appendField(QStringLiteral("ID"), AdType::Integer);
        rs.appendField(QStringLiteral("TEXTO"), AdType::VarChar, 200);
        rs.open();
        for (int i = 0; i < 200000; ++i)
            rs.appendAccepted({Value(i), Value(QStringLiteral("texto de la fila %1 con algo más "
                                                              "de largo para ocupar")
                                                   .arg(i))});
        rs.save(original);
    }
    ASSERT_GT(QFileInfo(original).size(), 8 << 20);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            for (int vez = 0; vez < 5; ++vez) {
                const QString ruta = dir.filePath(QStringLiteral("TABLA%1").arg(vez));
                if (!QFile::copy(original, ruta))
                    std::_Exit(2);
                const CortaAlAbrir corta(ruta);
                try {
                    Recordset::openFile(ruta);
                } catch (const ZelError &) {
                    // Told: a message, the process goes on.
                }
            }
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

// A record set whose file would pass the limit its reader takes is refused before anything is
// written, naming the file and the limit, also when only its last row (and the file's end) takes
// it past by a byte; an earlier file of that name stays as it was. One that measures the limit
// exactly is written and reads back. The limit is lowered for the test.
TEST(ArchivosQueCambian, ARecordSetPastTheReadersLimitIsNotWritten)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("lista.TMP"));
    const auto conjunto = [](int filas) {
        Recordset rs;
        rs.appendField(QStringLiteral("TEXTO"), AdType::VarChar, 200);
        rs.open();
        for (int i = 0; i < filas; ++i)
            rs.appendAccepted({Value(QStringLiteral("fila %1").arg(i))});
        return rs;
    };
    // What 50 rows measure, their last row included.
    conjunto(50).save(ruta);
    const qint64 cincuenta = QFileInfo(ruta).size();
    ASSERT_LT(cincuenta, 4096);
    const struct
    {
        int filas;
        qint64 limite;
    } pasados[] = {{1000, 4096}, {100000, 4096}, {50, cincuenta - 1}};
    escribe(ruta, "lo que había");
    for (const auto &c : pasados) {
        SCOPED_TRACE(std::to_string(c.filas) + " rows, limit " + std::to_string(c.limite));
        const ArchivoAcotado::Rebaja rebaja(ArchivoAcotado::MaxConjunto, c.limite);
        try {
            conjunto(c.filas).save(ruta);
            FAIL() << "written: " << QFileInfo(ruta).size() << " bytes";
        } catch (const ZelError &e) {
            const QString dicho = e.description();
            EXPECT_TRUE(dicho.contains(ruta) && dicho.contains(QString::number(c.limite)) &&
                        dicho.contains(u"no se escribió"))
                << dicho.toStdString();
        }
        EXPECT_EQ(leeTodo(ruta), "lo que había");
    }
    const ArchivoAcotado::Rebaja rebaja(ArchivoAcotado::MaxConjunto, cincuenta);
    conjunto(50).save(ruta);
    EXPECT_EQ(QFileInfo(ruta).size(), cincuenta);
    EXPECT_EQ(Recordset::openFile(ruta).recordCount(), 50);
}

} // namespace ArchivosQueCambianPruebas
