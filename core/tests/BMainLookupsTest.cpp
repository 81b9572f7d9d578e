#include "BMainLookups.h"
#include "Globals.h"
#include "TestEnvironment.h"
#include "ZelError.h"

#include <QDir>
#include <QFile>

namespace {

TEST(BMainHelpers, BuscaValorClave)
{
    const BMain::ParesClaveValor pares = {
        {QStringLiteral("UMM"), QStringLiteral("07")},
        {QStringLiteral("SUFV"), QStringLiteral("AA(1)")},
        {QStringLiteral("UMM"), QStringLiteral("99")},
        {QStringLiteral("MyM"), QStringLiteral("S")},
    };
    const struct
    {
        const char *key;
        const char *value;
    } cases[] = {
        {"UMM", "07"},  // the first of two pairs with the key
        {"SUFV", "AA(1)"},
        {"MyM", "S"},
        {"MYM", ""},    // keys compare with case
        {"UDE", ""},    // missing
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(BMain::BuscaValorClave(pares, QString::fromUtf8(c.key)), QString::fromUtf8(c.value))
            << c.key;
    EXPECT_EQ(BMain::BuscaValorClave({}, QStringLiteral("UMM")), QString());
}

TEST(BMainHelpers, QuitaBarrasFecha)
{
    EXPECT_EQ(BMain::QuitaBarrasFecha(QStringLiteral("15/03/2005")), u"15032005");
    EXPECT_EQ(BMain::QuitaBarrasFecha(QStringLiteral("30/12/3000")), u"30123000");
}

class BMainWorkFiles : public ZelTest
{
protected:
    static void touch(const QString &path)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
};

TEST_F(BMainWorkFiles, CompletesThePathsAndDeletesWhatExists)
{
    const QString folder = tempPath(QStringLiteral("work/"));
    touch(folder + QStringLiteral("BATCHLOG.LOG"));
    Constantes::gArchivoBatchLog = folder;
    Constantes::gArchivoPresupDoc = folder;
    BMain::BorraArchivosTrabajo();
    EXPECT_EQ(Constantes::gArchivoBatchLog, folder + QStringLiteral("BATCHLOG.LOG"));
    EXPECT_EQ(Constantes::gArchivoPresupDoc, folder + QStringLiteral("PRESUPDOC.ZEL"));
    EXPECT_FALSE(QFile::exists(Constantes::gArchivoBatchLog));

    // Neither file there: nothing to delete, no failure.
    Constantes::gArchivoBatchLog = tempPath(QStringLiteral("work"));
    Constantes::gArchivoPresupDoc = tempPath(QStringLiteral("work"));
    EXPECT_NO_THROW(BMain::BorraArchivosTrabajo());
    EXPECT_EQ(Constantes::gArchivoPresupDoc, folder + QStringLiteral("PRESUPDOC.ZEL"));
}

TEST_F(BMainWorkFiles, EmptyFolderMeansTheWorkFolder)
{
    // The setting "EXE" of the fixture names the work folder.
    touch(tempPath(QStringLiteral("work/PRESUPDOC.ZEL")));
    BMain::BorraArchivosTrabajo();
    EXPECT_EQ(Constantes::gArchivoBatchLog, tempPath(QStringLiteral("work/BATCHLOG.LOG")));
    EXPECT_EQ(Constantes::gArchivoPresupDoc, tempPath(QStringLiteral("work/PRESUPDOC.ZEL")));
    EXPECT_FALSE(QFile::exists(Constantes::gArchivoPresupDoc));
}

TEST_F(BMainWorkFiles, AFileThatCannotBeDeletedReachesTheCaller)
{
    // A folder in the place of the file cannot be removed as a file, also by root.
    ASSERT_TRUE(QDir().mkpath(tempPath(QStringLiteral("work/BATCHLOG.LOG/inner"))));
    Constantes::gArchivoBatchLog = tempPath(QStringLiteral("work/"));
    EXPECT_THROW(BMain::BorraArchivosTrabajo(), ZelError);
}

} // namespace
