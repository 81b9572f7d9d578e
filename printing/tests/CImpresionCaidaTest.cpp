// A print to files killed at each step of its store (the new file written, renamed into place,
// its row committed), then the program started again on the same database: no registered print
// without its file, no earlier print lost, nothing unfinished left in the folder.
#include "CImpresion.h"
#include "CImpresionFixture.h"
#include "DbTest.h"
#include "FilasTexto.h"
#include "Globals.h"
#include "ImpDb.h"
#include "ImpFileDb.h"
#include "KilledChild.h"
#include "Registry.h"
#include "frmImpArchivo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTreeWidget>

namespace {

const QString NumeroCaida = QStringLiteral("24001IC04000123@");
const QString HijoImprime = QStringLiteral("CImpresionCaidaHijo.DISABLED_Imprime");
const QString ClCaida = QStringLiteral("CL") + NumeroCaida + QStringLiteral(".imp");
const QString SlCaida = QStringLiteral("SL") + NumeroCaida + QStringLiteral(".imp");
const QString CpCaida = QStringLiteral("CP") + NumeroCaida + QStringLiteral(".imp");

QString carpetaSalida()
{
    return Registry::RegGetValor(Constantes::gAplicacion, QStringLiteral("ZelOut"));
}

class CImpresionCaidaTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Constantes::gAplicacion = QString::fromUtf16(ApplicationName);
        ASSERT_TRUE(Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("ZelOut"),
                                          carpeta()));
        QDir().mkpath(carpeta());
    }

    QString carpeta() const { return tempPath(QStringLiteral("salida")) + u'/'; }

    // An earlier print file of the declaration, registered and on disk.
    void previo(const QString &tipo)
    {
        const QString nombre = tipo + NumeroCaida + QStringLiteral(".imp");
        ImpFileDb::Registra(db(), NumeroCaida, tipo, nombre, carpeta(), QStringLiteral("antes"));
        QFile f(carpeta() + nombre);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("antes");
    }

    // Every registered file is on disk, whole; returns the rows as "name|description".
    QStringList registradosPresentes()
    {
        QStringList out;
        for (const QString &fila : registroDeArchivos(db())) {
            const QStringList c = fila.split(u'|');
            const QString ruta = c[3] + c[2];
            EXPECT_TRUE(QFileInfo(ruta).isFile()) << "registered without its file: " << ruta.toStdString();
            if (c[4] != u"antes") {
                QFile f(ruta);
                EXPECT_TRUE(f.open(QIODevice::ReadOnly));
                EXPECT_TRUE(f.readAll().startsWith("%PDF")) << ruta.toStdString();
            }
            out << c[2] + u'|' + c[4];
        }
        return out;
    }

    QString contenido(const QString &nombre) const
    {
        QFile f(carpeta() + nombre);
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.read(5)) : QString();
    }

    // The stored-print list opened as at the next start.
    QStringList lista()
    {
        frmImpArchivo f;
        QStringList out;
        for (int i = 0; i < f.lstArchivos->topLevelItemCount(); ++i)
            out << f.lstArchivos->topLevelItem(i)->text(frmImpArchivo::ColNombre) + u'|' +
                       f.lstArchivos->topLevelItem(i)->text(frmImpArchivo::ColDescri);
        out.sort();
        return out;
    }
};
ZEL_DB_TEST_SUITE(CImpresionCaidaTest);

TEST_P(CImpresionCaidaTest, EachKillLeavesEveryRowWithItsFileAndTheEarlierPrintWhole)
{
    const struct
    {
        const char *punto;
        // The rows after the kill; the earlier print is CL and SL ("antes") or CP.
        QStringList tras;
        bool previoCp;
    } casos[] = {
        // Killed once the new file was complete beside its place: the earlier print is as it was.
        {"print.before-rename", {ClCaida + QStringLiteral("|antes"), SlCaida + QStringLiteral("|antes")}, false},
        // Renamed into place, not committed: the earlier row names the new, whole file.
        {"print.after-rename", {ClCaida + QStringLiteral("|antes"), SlCaida + QStringLiteral("|antes")}, false},
        {"print.after-rename", {CpCaida + QStringLiteral("|antes")}, true},
        // Committed, the replaced file not yet removed: only the new row.
        {"print.after-commit", {ClCaida + QStringLiteral("|nueva")}, true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.punto) + (c.previoCp ? " over CP" : " over CL and SL"));
        db().Execute(QStringLiteral("DELETE FROM IMP_FILE"));
        QDir(carpeta()).removeRecursively();
        QDir().mkpath(carpeta());
        if (c.previoCp) {
            previo(QStringLiteral("CP"));
        } else {
            previo(QStringLiteral("CL"));
            previo(QStringLiteral("SL"));
        }
        const KilledChild::Run caida = KilledChild::run(HijoImprime, QString::fromLatin1(c.punto));
        ASSERT_TRUE(caida.killed) << caida.output.toStdString();
        EXPECT_EQ(registradosPresentes(), c.tras);
        if (QString::fromLatin1(c.punto) == u"print.before-rename") {
            EXPECT_EQ(contenido(ClCaida), QStringLiteral("antes"));
            EXPECT_TRUE(QFile::exists(carpeta() + ClCaida + QStringLiteral(".nuevo")));
        }

        const bool cpSuelto = c.previoCp && !c.tras.contains(CpCaida + QStringLiteral("|antes"));
        EXPECT_EQ(QFile::exists(carpeta() + CpCaida), c.previoCp) << "replaced files go after";

        // Started again: the list finishes what the crash left and shows every row.
        EXPECT_EQ(lista(), c.tras);
        if (cpSuelto) {
            EXPECT_FALSE(QFile::exists(carpeta() + CpCaida)) << "the replaced file, left behind";
        }
        EXPECT_TRUE(m_dialogs->messages().isEmpty());
        EXPECT_TRUE(QDir(carpeta()).entryList({QStringLiteral("*.nuevo")}, QDir::Files).isEmpty());

        // The print repeated goes through and replaces what was there.
        const KilledChild::Run otra = KilledChild::run(HijoImprime, QString());
        ASSERT_EQ(otra.exitCode, 0) << otra.output.toStdString();
        EXPECT_EQ(registradosPresentes(),
                  (QStringList{ClCaida + QStringLiteral("|nueva"),
                               SlCaida + QStringLiteral("|Subitems, Terceros, Cancelaciones")}));
        EXPECT_FALSE(QFile::exists(carpeta() + CpCaida)) << "the replaced file goes";
        EXPECT_TRUE(FilasTexto(db(), QStringLiteral("SELECT * FROM IMP_FILE_BAJA")).isEmpty());
    }
}

TEST_P(CImpresionCaidaTest, ARegisteredFileThatIsMissingIsListedAndReported)
{
    previo(QStringLiteral("CL"));
    ImpFileDb::Registra(db(), NumeroCaida, QStringLiteral("SL"), SlCaida, carpeta(), QStringLiteral("hojas"));
    EXPECT_EQ(lista(), (QStringList{ClCaida + QStringLiteral("|antes"),
                                    SlCaida + QStringLiteral("|(No se encuentra el archivo) hojas")}));
    const QList<Dialogs::MessageBox> vistos = m_dialogs->messages();
    ASSERT_EQ(vistos.size(), 1);
    EXPECT_TRUE(vistos[0].text.contains(SlCaida)) << vistos[0].text.toStdString();
    EXPECT_FALSE(vistos[0].text.contains(ClCaida));
}

// The child: sheets 1 to 5 staged and printed to files, laser, one copy, described "nueva".
TEST(CImpresionCaidaHijo, DISABLED_Imprime)
{
    if (!KilledChild::inChild())
        GTEST_SKIP() << "run by CImpresionCaidaTest";
    const auto dialogos = ScriptedDialogs::install();
    const std::unique_ptr<CDataBase> db = KilledChild::openParentDatabase();
    ASSERT_TRUE(db);
    ASSERT_FALSE(carpetaSalida().isEmpty());
    Constantes::gOrigenImp = QStringLiteral("B");
    CImpresion imp(QStringLiteral("ZEL-A"));
    for (int hoja = 1; hoja <= 5; ++hoja)
        ImpDb::GuardarCampo(*db, imp.Corrida(), hoja, hoja <= 3 ? 0 : 1, QStringLiteral("c4"),
                            QStringLiteral("%1 de 5").arg(hoja));
    imp.gCaratula_Hasta = 3;
    imp.gNro_Hojas = 5;
    imp.gIddtext_Int = NumeroCaida;
    imp.Copias = 1;
    imp.gTipo_Impresion = 0;
    dialogos->answerMessage(Dialogs::Answer::Yes); // replace the earlier files
    dialogos->answerInput(QStringLiteral("nueva"));
    ASSERT_TRUE(imp.PrintCaratulaLaser(1, 5));
    imp.PrintSubItemLaser(1, 5);
    Inicio::gDataBase = nullptr;
}

} // namespace
