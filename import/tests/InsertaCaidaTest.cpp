// A crash between the store of an imported declaration and the deletion of its file: the
// import runs in a child process killed right after its commit, then again on the same
// database.
#include "KilledChild.h"
#include "PasosTest.h"

#include <QFile>

#include <iostream>

namespace {

// One header, one package and two items, enough to fill DDT, BUL and ART. The tests write these
// bytes to disk and also hand them straight to lee(), so a change here alters both what is stored
// and the content by which a loaded file is recognised.
const QByteArray DeclaracionCaida = "[DDT]\r\nCDDTBUR=001\r\nISTA=ic04\r\nMDDTFOB=12.5\r\n"
                               "[BUL]\r\nCBULEXT=1\r\nQBULDECLAR=2\r\n"
                               "[ART]\r\nNARTEXT=0001\r\nQARTKGRNET=2.5\r\n"
                               "[ART]\r\nNARTEXT=0002\r\nQARTKGRNET=1\r\n";

// This has to match the suite and test name of the TEST at the end, DISABLED_ prefix included. The
// prefix keeps googletest from running the child's body in an ordinary run.
const QString HijoCarga = QStringLiteral("InsertaCaidaHijo.DISABLED_Carga");

class InsertaCaidaTest : public PasosTest
{
protected:
    // The QFile closes when it leaves scope, so the bytes are on disk before a child process or
    // DeArchivo reads the path. Without QIODevice::Text the CR LF pairs stay as written, and
    // opening an existing name truncates it, so a second call restores the same content.
    QString escribe(const QString &nombre)
    {
        const QString ruta = tempPath(nombre);
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(DeclaracionCaida);
        return ruta;
    }
    int declaraciones() { return filas(QStringLiteral("SELECT IDDT FROM DDT")).size(); }
};
ZEL_DB_TEST_SUITE(InsertaCaidaTest);

TEST_P(InsertaCaidaTest, AFileStoredBeforeACrashIsRefusedNamingItsDeclarationAndDeleted)
{
    const QString ruta = escribe(QStringLiteral("D0001.TXT"));
    // The second argument names the point where the child is killed. Here the rows are already
    // committed while the deletion of the file has not run yet, which is the gap under test.
    const KilledChild::Run caida =
        KilledChild::run(HijoCarga, QStringLiteral("import.after-commit"), {{"ARCHIVO", ruta}});
    ASSERT_TRUE(caida.killed) << caida.output.toStdString();
    ASSERT_TRUE(QFile::exists(ruta)) << "killed before the file's deletion";
    const QStringList guardadas = filas(QStringLiteral("SELECT IDDT, IDDTEXT FROM DDT"));
    ASSERT_EQ(guardadas.size(), 1);
    // filas() joins cells with "|", so section 1 is IDDTEXT and section 0 is IDDT. The load record
    // must pair the path with that same IDDT.
    const QString numero = guardadas.first().section(u'|', 1);
    EXPECT_EQ(filas(QStringLiteral("SELECT ARCHIVO, IDDT FROM ARCHIVO_CARGADO")),
              QStringList{ruta + u'|' + guardadas.first().section(u'|', 0, 0)});

    // Started again, the same file is offered again.
    const KilledChild::Run otra = KilledChild::run(HijoCarga, QString(), {{"ARCHIVO", ruta}});
    // Exit code 0 also says that the child's own assertions held, since a failed googletest run
    // exits with another code.
    ASSERT_EQ(otra.exitCode, 0) << otra.output.toStdString();
    // The newline right after the equals sign matters: the insertion left the number empty.
    // Searching for "NUMERO=" alone would also match a successful load.
    EXPECT_TRUE(otra.output.contains(QStringLiteral("NUMERO=\n"))) << otra.output.toStdString();
    EXPECT_TRUE(otra.output.contains(LeeArchivo::YaCargado(ruta, numero)))
        << otra.output.toStdString();
    EXPECT_EQ(declaraciones(), 1) << "no second declaration";
    EXPECT_FALSE(QFile::exists(ruta)) << "the deletion the crash interrupted is done";

    // The same content under another name is the same declaration.
    const QString copia = escribe(QStringLiteral("OTRO.TXT"));
    // The first file is gone by now, so the answer has to come from the stored record and the
    // content of the copy, not from its path.
    EXPECT_EQ(LeeArchivo::DeclaracionDelArchivo(copia), numero);
}

TEST_P(InsertaCaidaTest, AKillBeforeTheCommitLeavesNothingAndTheFileLoadsAfter)
{
    const QString ruta = escribe(QStringLiteral("D0002.TXT"));
    // The kill falls while the transaction is still open, so the database discards its rows.
    const KilledChild::Run caida =
        KilledChild::run(HijoCarga, QStringLiteral("import.before-commit"), {{"ARCHIVO", ruta}});
    ASSERT_TRUE(caida.killed) << caida.output.toStdString();
    EXPECT_EQ(declaraciones(), 0);
    // The load record has to share the declaration's transaction. Committed on its own, it would
    // mark as loaded a file whose declaration does not exist.
    EXPECT_TRUE(filas(QStringLiteral("SELECT IDDT FROM ARCHIVO_CARGADO")).isEmpty());

    // With an empty point name nothing kills the child, and it runs through to the deletion of the
    // file.
    const KilledChild::Run otra = KilledChild::run(HijoCarga, QString(), {{"ARCHIVO", ruta}});
    ASSERT_EQ(otra.exitCode, 0) << otra.output.toStdString();
    EXPECT_EQ(declaraciones(), 1);
    EXPECT_FALSE(QFile::exists(ruta));
}

TEST_P(InsertaCaidaTest, AFileWhoseDeclarationWasDeletedLoadsAgain)
{
    const QString ruta = escribe(QStringLiteral("D0003.TXT"));
    Recordset rs = lee(DeclaracionCaida);
    ASSERT_TRUE(LeeArchivo::VerificaCampos(rs));
    ASSERT_TRUE(LeeArchivo::VerificaDatos(rs));
    QString primero;
    // DeArchivo reads the file while the arguments are evaluated, before the insertion starts. It
    // could not be called afterwards, because a successful insertion deletes the file.
    LeeArchivo::InsertaDeclaracion(rs, primero, ruta, CargasDb::DeArchivo(ruta));
    ASSERT_FALSE(primero.isEmpty()) << errores().join(u'\n').toStdString();
    // Items and packages go before the header they belong to. ARCHIVO_CARGADO is left alone here:
    // whatever the first load recorded there must not block the second.
    db().Execute(QStringLiteral("DELETE FROM ART"));
    db().Execute(QStringLiteral("DELETE FROM BUL"));
    db().Execute(QStringLiteral("DELETE FROM DDT"));

    // The first insertion deleted the file, so it is written again with the same name and the same
    // bytes.
    escribe(QStringLiteral("D0003.TXT"));
    EXPECT_TRUE(LeeArchivo::DeclaracionDelArchivo(ruta).isEmpty());
    Recordset otra = lee(DeclaracionCaida);
    ASSERT_TRUE(LeeArchivo::VerificaCampos(otra));
    ASSERT_TRUE(LeeArchivo::VerificaDatos(otra));
    QString segundo;
    LeeArchivo::InsertaDeclaracion(otra, segundo, ruta, CargasDb::DeArchivo(ruta));
    ASSERT_FALSE(segundo.isEmpty()) << errores().join(u'\n').toStdString();
    EXPECT_NE(segundo, primero);
    // One row, with the new IDDT: the record of the first load may not remain beside it.
    EXPECT_EQ(filas(QStringLiteral("SELECT IDDT FROM ARCHIVO_CARGADO")), QStringList{segundo});
}

// The child: the import's passes and its insertion on the parent's database.
TEST(InsertaCaidaHijo, DISABLED_Carga)
{
    // Guards against a run that asks for disabled tests: without a parent there is no database to
    // open and no ARCHIVO argument.
    if (!KilledChild::inChild())
        GTEST_SKIP() << "run by InsertaCaidaTest";
    const auto dialogos = ScriptedDialogs::install();
    const std::unique_ptr<CDataBase> db = KilledChild::openParentDatabase();
    ASSERT_TRUE(db);
    // A plain TEST has no PasosTest::SetUp, so the codes the passes compare with are set here to
    // the same values. Change both places together.
    Constantes::gAduana = QStringLiteral("001");
    Constantes::gImpExp = QStringLiteral("I");
    Constantes::gNo = QStringLiteral("N");
    Constantes::gInvalido = QStringLiteral("INV");
    const QString ruta = KilledChild::arg(QStringLiteral("ARCHIVO"));
    QString numero;
    // A file stored before is refused by the insertion itself, whatever the passes say.
    if (QFile::exists(ruta)) {
        Recordset rs;
        // Filled by the syntax pass from the bytes it reads and handed to the insertion, so the
        // load is recorded for the content that was checked.
        CargasDb::Huella leido;
        ASSERT_TRUE(LeeArchivo::VerificaSintaxis(ruta, rs, {}, &leido));
        ASSERT_TRUE(LeeArchivo::VerificaTablas(rs));
        ASSERT_TRUE(LeeArchivo::VerificaCampos(rs));
        ASSERT_TRUE(LeeArchivo::VerificaDatos(rs));
        LeeArchivo::InsertaDeclaracion(rs, numero, ruta, leido);
    }
    // Standard output is how the parent learns the result: first the number, then one line per
    // recorded error. A child killed during the insertion never gets here.
    std::cout << "NUMERO=" << numero.toStdString() << "\n";
    if (LeeArchivo::gRsErrores) {
        Recordset &errores = *LeeArchivo::gRsErrores;
        for (errores.moveFirst(); !errores.eof(); errores.moveNext())
            std::cout << errores.value(QStringLiteral("DESC")).toText().toStdString() << "\n";
    }
    // db is destroyed when this function returns, so the global must not keep pointing to it.
    Inicio::gDataBase = nullptr;
}

} // namespace
