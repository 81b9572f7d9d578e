#include "BCompartidoLog.h"

#include "Globals.h"
#include "Recordset.h"
#include "TestEnvironment.h"
#include "ZelError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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
