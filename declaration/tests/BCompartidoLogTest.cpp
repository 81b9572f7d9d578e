#include "BCompartidoLog.h"

#include "ArchivoAcotado.h"
#include "Globals.h"
#include "Recordset.h"
#include "TestEnvironment.h"
#include "ZelError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

class BatchLogTest : public ZelTest
{
protected:
    QList<QStringList> rows(const QString &path)
    {
        Recordset rs = Recordset::openFile(path);
        QList<QStringList> out;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            out.append({rs.value(0).toText(), rs.value(1).toText(), rs.value(2).toText(),
                        rs.value(3).toText()});
        return out;
    }
};

TEST_F(BatchLogTest, EachCallAppendsOneRowAndKeepsTheEarlierOnesInOrder)
{
    Constantes::gArchivoBatchLog = tempPath(QStringLiteral("BATCHLOG.LOG"));
    BCompartido::GrabaErrorLog(QStringLiteral("0001"), QStringLiteral("Validando"),
                               QStringLiteral("-9999"), QStringLiteral("Falta la posición"));
    Recordset first = Recordset::openFile(Constantes::gArchivoBatchLog);
    ASSERT_EQ(first.fieldCount(), 4);
    const QList<std::pair<const char *, int>> fields = {
        {"ID", 16}, {"OPERAC", 50}, {"ERRNRO", 6}, {"ERRDESC", 150}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(first.fieldInfo(i).name, QString::fromLatin1(fields[i].first));
        EXPECT_EQ(first.fieldInfo(i).definedSize, fields[i].second);
        EXPECT_EQ(first.fieldInfo(i).type, AdType::BSTR);
    }
    BCompartido::GrabaErrorLog(QStringLiteral("0002|detalle"), QStringLiteral("Enviando Datos al Servidor"),
                               QStringLiteral("16"), QStringLiteral("Sin respuesta"));
    BCompartido::GrabaErrorLog(QStringLiteral("|0003"), QStringLiteral("Presupuestando"),
                               QStringLiteral("5"), QStringLiteral("Texto largo ") + QString(200, u'x'));
    const auto got = rows(Constantes::gArchivoBatchLog);
    ASSERT_EQ(got.size(), 3);
    EXPECT_EQ(got[0], (QStringList{"0001", "Validando", "-9999", "Falta la posición"}));
    EXPECT_EQ(got[1][0], u"0002") << "only what stands before the bar";
    EXPECT_EQ(got[2][0], u"") << "an identifier that begins with the bar";
    EXPECT_EQ(got[2][3].size(), 212) << "texts are stored unchanged";
}

TEST_F(BatchLogTest, AFolderAndNameGivenByTheCallerWinOverTheRunsLog)
{
    Constantes::gArchivoBatchLog = tempPath(QStringLiteral("BATCHLOG.LOG"));
    BCompartido::GrabaErrorLog(QStringLiteral("1"), QStringLiteral("op"), QStringLiteral("1"),
                               QStringLiteral("d"), QStringLiteral("  ") + m_dir.path() + u'/',
                               QStringLiteral("OTRO.LOG  "));
    EXPECT_TRUE(QFile::exists(tempPath(QStringLiteral("OTRO.LOG"))));
    EXPECT_FALSE(QFile::exists(Constantes::gArchivoBatchLog));
}

TEST_F(BatchLogTest, ALogThatCannotBeReadRaisesAndIsLeftAsItWas)
{
    Constantes::gArchivoBatchLog = tempPath(QStringLiteral("BATCHLOG.LOG"));
    QFile file(Constantes::gArchivoBatchLog);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("no es un registro");
    file.close();
    EXPECT_THROW(BCompartido::GrabaErrorLog(QStringLiteral("1"), QStringLiteral("op"),
                                            QStringLiteral("1"), QStringLiteral("d")),
                 ZelError);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "no es un registro");
}

// A log that cannot be written raises and keeps the rows it had. Permissions would not stop
// root, which the suite may run as: the file system itself refuses these.
TEST_F(BatchLogTest, ALogThatCannotBeWrittenRaisesAndKeepsItsRows)
{
    const QString archivo = tempPath(QStringLiteral("archivo"));
    QFile file(archivo);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // A log whose name leaves no room for the temporary file written beside it.
    const QString largo = tempPath(QString(250, u'L'));
    Constantes::gArchivoBatchLog = tempPath(QStringLiteral("corto.LOG"));
    BCompartido::GrabaErrorLog(QStringLiteral("1"), QStringLiteral("op"), QStringLiteral("1"),
                               QStringLiteral("d"));
    ASSERT_TRUE(QFile::rename(Constantes::gArchivoBatchLog, largo));

    const struct
    {
        const char *caso;
        QString log;
        int filas; // rows the log keeps; -1: there is no log
    } cases[] = {
        {"a folder that is a file", archivo + QStringLiteral("/BATCHLOG.LOG"), -1},
        {"no room for the temporary file", largo, 1},
    };
    const auto archivos = [&] {
        return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    };
    const QStringList antes = archivos();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caso);
        Constantes::gArchivoBatchLog = c.log;
        try {
            BCompartido::GrabaErrorLog(QStringLiteral("2"), QStringLiteral("op"),
                                       QStringLiteral("1"), QStringLiteral("d"));
            ADD_FAILURE() << "the log was not written and nobody was told";
        } catch (const ZelError &e) {
            EXPECT_EQ(e.number(), 3004);
            EXPECT_TRUE(e.description().contains(c.log)) << e.description().toStdString();
        }
        if (c.filas < 0)
            EXPECT_FALSE(QFileInfo::exists(c.log));
        else
            EXPECT_EQ(rows(c.log).size(), c.filas);
        EXPECT_EQ(archivos(), antes) << "no temporary file is left behind";
    }
}

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// What the log held after a call when every call read the whole file, added the row and saved
// it whole: the reader's view the log keeps after each call.
void wholeRewrite(const QString &path, const QStringList &row)
{
    Recordset rs;
    if (QFileInfo::exists(path)) {
        rs = Recordset::openFile(path);
    } else {
        rs.appendField(QStringLiteral("ID"), AdType::BSTR, 16);
        rs.appendField(QStringLiteral("OPERAC"), AdType::BSTR, 50);
        rs.appendField(QStringLiteral("ERRNRO"), AdType::BSTR, 6);
        rs.appendField(QStringLiteral("ERRDESC"), AdType::BSTR, 150);
        rs.open();
    }
    rs.addNew();
    const QStringList names = {"ID", "OPERAC", "ERRNRO", "ERRDESC"};
    for (int i = 0; i < 4; ++i)
        rs.setValue(names[i], row[i]);
    rs.update();
    rs.updateBatch();
    rs.save(path);
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Every call leaves the bytes a whole rewrite would, whatever happened to the file between
// calls; `expected` follows by rewriting a copy whole.
TEST_F(BatchLogTest, AfterEachCallTheLogIsWhatAWholeRewriteWrites)
{
    const QString log = tempPath(QStringLiteral("BATCHLOG.LOG"));
    const QString expected = tempPath(QStringLiteral("expected.LOG"));
    Constantes::gArchivoBatchLog = log;
    int n = 0;
    auto call = [&](const QString &id, const QString &desc, const char *when) {
        ++n;
        const QStringList row = {id.left(id.indexOf(u'|') < 0 ? id.size() : id.indexOf(u'|')),
                                 QStringLiteral("Validando"), QString::number(-n), desc};
        wholeRewrite(expected, row);
        BCompartido::GrabaErrorLog(id, row[1], row[2], desc);
        EXPECT_EQ(bytesOf(log), bytesOf(expected)) << "call " << n << ": " << when;
    };
    const QStringList texts = {
        QStringLiteral("Falta la posición"),
        QString(),
        QStringLiteral("comillas \" y barra \\ y / y tab\t y salto\r\nfin"),
        QStringLiteral("control \x01 y nulo ") + QChar(0) + QStringLiteral(" y 😀 y \u00A0 y \uFEFF"),
        QString(400, u'x'),
        QStringLiteral("],\"zelRecordset\":1}"),
    };
    for (const QString &t : texts)
        call(QStringLiteral("%1|detalle").arg(n), t, "consecutive calls");

    QFile::remove(log);
    QFile::remove(expected);
    call(QStringLiteral("7"), texts[0], "the log removed between calls");
    call(QStringLiteral("8"), texts[2], "the log removed between calls");

    // Another writer's log with the same fields: its rows stay, in their order.
    Recordset other = Recordset::openFile(log);
    other.addNew();
    other.setValue(0, QStringLiteral("ajeno"));
    other.setValue(3, QStringLiteral("escrito por otro"));
    other.update();
    other.save(log);
    other.save(expected);
    call(QStringLiteral("9"), texts[3], "the log written by someone else");
    call(QStringLiteral("10"), texts[4], "the log written by someone else");

    // Another log in between: each keeps its own rows.
    const QString otherLog = tempPath(QStringLiteral("OTRO.LOG"));
    BCompartido::GrabaErrorLog(QStringLiteral("x"), QStringLiteral("op"), QStringLiteral("1"),
                               QStringLiteral("d"), m_dir.path() + u'/', QStringLiteral("OTRO.LOG"));
    call(QStringLiteral("11"), texts[5], "another log written in between");
    EXPECT_EQ(rows(otherLog), (QList<QStringList>{{"x", "op", "1", "d"}}));
}

// A log changed under the routine since its last call is read whole again, as on a first
// call: damage raises and leaves the file as it is; anything else a whole rewrite reads is
// rewritten as it would have been. The change shows as a later modification time, or not at
// all when the tool that made it put the time back, as copies and restores do.
TEST_F(BatchLogTest, ALogChangedBetweenCallsIsReadWholeAgain)
{
    const QString log = tempPath(QStringLiteral("BATCHLOG.LOG"));
    const QString expected = tempPath(QStringLiteral("expected.LOG"));
    Constantes::gArchivoBatchLog = log;
    const QStringList row = {"1", "op", "1", "d"};
    BCompartido::GrabaErrorLog(row[0], row[1], row[2], row[3]);
    const QByteArray good = bytesOf(log);
    const struct
    {
        const char *caso;
        QByteArray bytes;
        bool damaged;
    } cases[] = {
        {"a cell changed, same length",
         QByteArray(good).replace("[\"1\",\"op\"", "[123,\"op\""), true},
        {"garbage after the last row", good + "x", true},
        {"cut short", good.left(good.size() - 1), true},
        {"blanks after the closing brace", good + "   ", false},
        {"a field of another size",
         QByteArray(good).replace("\"ERRDESC\",\"size\":150", "\"ERRDESC\",\"size\":151"),
         false},
    };
    for (const bool horaRepuesta : {false, true}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(horaRepuesta ? "the modification time put back"
                                      : "a later modification time");
            QFile::remove(log);
            BCompartido::GrabaErrorLog(row[0], row[1], row[2], row[3]); // the log as it left it
            ASSERT_EQ(bytesOf(log), good);
            struct stat antes;
            ASSERT_EQ(stat(QFile::encodeName(log).constData(), &antes), 0);
            // A change within the same tick of the file system's clock goes unnoticed; this one
            // comes at least a tick later.
            QThread::msleep(20);
            writeFile(log, c.bytes);
            writeFile(expected, c.bytes);
            timespec horas[2] = {antes.st_atim, antes.st_mtim};
            if (!horaRepuesta)
                horas[1].tv_sec += 60;
            ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(log).constData(), horas, 0), 0);
            bool refused = false;
            try {
                wholeRewrite(expected, row);
            } catch (const ZelError &) {
                refused = true;
            }
            ASSERT_EQ(refused, c.damaged) << c.caso;
            if (refused) {
                EXPECT_THROW(BCompartido::GrabaErrorLog(row[0], row[1], row[2], row[3]), ZelError)
                    << c.caso;
                EXPECT_EQ(bytesOf(log), c.bytes) << c.caso;
            } else {
                BCompartido::GrabaErrorLog(row[0], row[1], row[2], row[3]);
                EXPECT_EQ(bytesOf(log), bytesOf(expected)) << c.caso;
            }
        }
    }
}

// A log that cannot grow (a file size limit, which holds for root too) raises and keeps its
// bytes, on the call that writes in place and on one that rewrites the file; once it can
// grow again, the next call adds its row after the others.
TEST_F(BatchLogTest, ALogThatCannotGrowKeepsItsRows)
{
    Constantes::gArchivoBatchLog = tempPath(QStringLiteral("BATCHLOG.LOG"));
    const QString expected = tempPath(QStringLiteral("expected.LOG"));
    for (const char *id : {"1", "2"}) {
        BCompartido::GrabaErrorLog(QString::fromLatin1(id), QStringLiteral("op"),
                                   QStringLiteral("1"), QStringLiteral("d"));
        wholeRewrite(expected, {QString::fromLatin1(id), "op", "1", "d"});
    }
    const QByteArray before = bytesOf(Constantes::gArchivoBatchLog);

    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tight = old;
    tight.rlim_cur = rlim_t(before.size() + 10);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    int raised = 0;
    for (int i = 0; i < 2; ++i) {
        try {
            BCompartido::GrabaErrorLog(QStringLiteral("3"), QStringLiteral("op"),
                                       QStringLiteral("1"), QString(100, u'x'));
        } catch (const ZelError &e) {
            ++raised;
            EXPECT_EQ(e.number(), 3004);
        }
    }
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(bytesOf(Constantes::gArchivoBatchLog), before);

    BCompartido::GrabaErrorLog(QStringLiteral("4"), QStringLiteral("op"), QStringLiteral("1"),
                               QStringLiteral("d"));
    wholeRewrite(expected, {"4", "op", "1", "d"});
    EXPECT_EQ(bytesOf(Constantes::gArchivoBatchLog), bytesOf(expected));
}

// The log is read back with the limit of a record-set file: a row that would take it past that
// limit is refused as a row the disk cannot take, and the log keeps its rows, whether the row
// goes in place or the log is written whole. The limit is lowered for the test.
TEST_F(BatchLogTest, ALogIsNotGrownPastTheLimitItIsReadWith)
{
    Constantes::gArchivoBatchLog = tempPath(QStringLiteral("BATCHLOG.LOG"));
    BCompartido::GrabaErrorLog(QStringLiteral("1"), QStringLiteral("op"), QStringLiteral("1"),
                               QStringLiteral("d"));
    const QByteArray before = bytesOf(Constantes::gArchivoBatchLog);
    const ArchivoAcotado::Rebaja rebaja(ArchivoAcotado::MaxConjunto, before.size() + 60);
    for (const bool enSuLugar : {true, false}) {
        SCOPED_TRACE(enSuLugar ? "in place" : "whole");
        if (!enSuLugar) {
            // Another program touched it: the log is read and written whole.
            const timespec antes[2] = {{1'600'000'000, 0}, {1'600'000'000, 0}};
            ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(Constantes::gArchivoBatchLog).constData(),
                                  antes, 0),
                      0);
        }
        try {
            BCompartido::GrabaErrorLog(QStringLiteral("2"), QStringLiteral("op"),
                                       QStringLiteral("1"), QString(100, u'x'));
            ADD_FAILURE() << "written";
        } catch (const ZelError &e) {
            EXPECT_TRUE(e.description().contains(Constantes::gArchivoBatchLog) &&
                        e.description().contains(QString::number(before.size() + 60)))
                << e.description().toStdString();
        }
        EXPECT_EQ(bytesOf(Constantes::gArchivoBatchLog), before);
    }
    BCompartido::GrabaErrorLog(QStringLiteral("3"), QStringLiteral("op"), QStringLiteral("1"),
                               QStringLiteral("d"));
    EXPECT_EQ(rows(Constantes::gArchivoBatchLog).size(), 2) << "a row that fits goes in";
}

TEST(TextoAntesDeBarra, TheWordsBeforeTheFirstBarOnTheirLine)
{
    const struct
    {
        const char *texto;
        const char *esperado;
    } cases[] = {
        {"", ""},
        {"sin barra", ""},
        {"|al principio", ""},
        {"Item 3|falta la posición", "Item 3"},
        {"encabezado\r\nItem 3|falta", "Item 3"},
        {"encabezado\nItem 3|falta|otra", "Item 3"},
        {"encabezado\r|falta", ""},
        {"uno\ndos\rtres|x", "tres"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(BCompartido::TextoAntesDeBarra(QString::fromUtf8(c.texto)),
                  QString::fromUtf8(c.esperado))
            << c.texto;
}

} // namespace
