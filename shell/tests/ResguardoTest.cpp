/*
 * Tests the backup of the database tables into a zip archive and their restore from it, both by
 * calling Resguardo and ResguardoZip directly and by running the main window's menu commands. The
 * fixture loads a small, countable set of rows; a test then gets an archive from a backup or
 * writes one by hand, changes the database, restores, and compares the tables as sorted text. For
 * the commands, the answers to the dialogs are queued in m_dialogs beforehand, in the order the
 * boxes will ask for them, and the boxes shown are examined afterwards. Many tests also check that
 * a failure leaves tables, states and folders as they were, with no work files outside the
 * fixtures folder.
 */
#include "ArchivoAcotado.h"
#include "DbTest.h"
#include "Entrel.h"
#include "FMain.h"
#include "Globals.h"
#include "LimiteDeArchivo.h"
#include "MainMenu.h"
#include "MantenimientoDb.h"
#include "MantenimientoTestSupport.h"
#include "MenuFnc.h"
#include "QtDialogs.h"
#include "Registry.h"
#include "Resguardo.h"
#include "ResguardoZip.h"
#include "Screen.h"
#include "ShellTest.h"
#include "StringTable.h"
#include "WhenModal.h"
#include "frmInputBox.h"

#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QRandomGenerator>
#include <QTest>

#include <zip.h>

#include <optional>

namespace {

// Keys of the two declarations the fixture loads. Tests that add rows to a single declaration use
// D1.
const QString D1 = QStringLiteral("05001IC04000001K");
const QString D2 = QStringLiteral("05001IC04000002L");

using Entradas = QList<std::pair<QByteArray, QByteArray>>;

// An archive written entry by entry from memory, names as they stand.
void escribeZip(const QString &ruta, const Entradas &entradas)
{
    int error = 0;
    // ZIP_TRUNCATE drops whatever the path held, so successive cases of a test can write over the
    // same archive.
    zip_t *za = zip_open(QFile::encodeName(ruta).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_TRUE(za);
    for (const auto &[nombre, datos] : entradas) {
        // The final 0 leaves the buffer with the caller, and libzip reads it only when the archive
        // is closed. The byte arrays must therefore live until zip_close, which holds because they
        // belong to the caller's list.
        zip_source_t *src = zip_source_buffer(za, datos.constData(), zip_uint64_t(datos.size()), 0);
        ASSERT_TRUE(src);
        // With flags 0 an exact repeat of a name is refused, but names are compared with their
        // case, so "DDT" and "ddt" can both go in.
        ASSERT_GE(zip_file_add(za, nombre.constData(), src, 0), 0) << nombre.constData();
    }
    // The archive is written to disk here; before this call nothing has been compressed or saved.
    ASSERT_EQ(zip_close(za), 0);
}

// Gives the entry names in the order they stand in the archive, so that callers can check the
// order too. It also expects every entry to be deflated. The checks are EXPECT because ASSERT
// cannot be used in a function that returns a value.
QStringList nombresEnZip(const QString &ruta)
{
    int error = 0;
    zip_t *za = zip_open(QFile::encodeName(ruta).constData(), ZIP_RDONLY, &error);
    EXPECT_TRUE(za) << ruta.toStdString();
    QStringList nombres;
    if (!za)
        return nombres;
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(za, zip_uint64_t(i), 0, &st);
        EXPECT_EQ(st.comp_method, ZIP_CM_DEFLATE) << st.name;
        nombres.append(QString::fromUtf8(st.name));
    }
    // Closes the archive without writing; it was only read.
    zip_discard(za);
    return nombres;
}

// Rewrites the uncompressed size that the local header and the central directory declare
// for every entry.
void declaraTamano(const QString &ruta, quint32 tamano)
{
    // The bytes are patched in place and the file keeps its length. The compressed data and its
    // declared compressed size stay true, so the declared uncompressed size is the only thing
    // wrong with the archive.
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    // Zip numbers are little-endian, lowest byte first: a size of 10 becomes 0A 00 00 00, and 50
    // MiB (0x03200000) becomes 00 00 20 03.
    const auto pon = [&](qsizetype at) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = char((tamano >> (8 * i)) & 0xFF);
    };
    // In a local header the uncompressed size starts 22 bytes after the signature, behind the CRC
    // at 14 and the compressed size at 18.
    for (qsizetype at = bytes.indexOf("PK\3\4"); at >= 0; at = bytes.indexOf("PK\3\4", at + 4))
        pon(at + 22);
    // The central directory record has one more two-byte version field at its start, which moves
    // the same size to offset 24.
    for (qsizetype at = bytes.indexOf("PK\1\2"); at >= 0; at = bytes.indexOf("PK\1\2", at + 4))
        pon(at + 24);
    // readAll left the position at the end; without going back the patched copy would be appended
    // instead of replacing the bytes.
    f.seek(0);
    f.write(bytes);
}

// The bytes of a record-set file.
QByteArray archivoDe(const Recordset &rs, const QString &ruta)
{
    // The record set writes itself, so the bytes have the same format as a real backup entry. The
    // file stays at the path given, which is why callers pass one from fixture().
    rs.save(ruta);
    QFile f(ruta);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// Every row of the tables, as text, in a stable order, one line each.
std::string contenido(CDataBase &db, const QStringList &tablas)
{
    // Null fields are left out while empty texts appear as "NAME=", so a restore that turned one
    // into the other would show. A table without rows adds no line. Column names go to upper case
    // so that the text does not depend on how the database spells them.
    QStringList lineas;
    for (const QString &t : tablas) {
        Recordset rs;
        db.GetRs(QStringLiteral("SELECT * FROM ") + t, rs);
        QStringList deTabla;
        for (; !rs.eof(); rs.moveNext()) {
            QStringList valores;
            for (int i = 0; i < rs.fieldCount(); ++i)
                if (!rs.value(i).isNull())
                    valores.append(rs.fieldInfo(i).name.toUpper() + u'=' + rs.value(i).toText());
            deTabla.append(t + u':' + valores.join(u'|'));
        }
        // The query has no ORDER BY and a refilled table may return its rows in another order.
        // Sorting within each table makes the texts comparable and keeps the tables in the order
        // asked for.
        deTabla.sort();
        lineas += deTabla;
    }
    return lineas.join(u'\n').toStdString();
}

// The tables that are compared as a whole. The fixture puts no rows in DVD and BUL, so they serve
// for the cases of a table that is empty when the backup is made.
const QStringList Tablas = {"ART", "SBT", "DVD", "BUL", "CIB", "DDT", "PRM"};

// Two declarations with items, sub-items, gross-income data and parameters; the main window
// is loaded (hidden) for the commands.
class ResguardoTest : public VentanaPrincipalTest
{
protected:
    void SetUp() override
    {
        // A skip or a fatal failure in the base class returns only from its own SetUp, so it has
        // to be asked about here before the database is used.
        VentanaPrincipalTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The tests look for this 'N' in the states after a backup, and for 'I' after a restore,
        // so the two cannot be confused.
        Constantes::gInvalido = QStringLiteral("N");
        // Two declarations with two items each: 2 rows in DDT, 4 in ART, 4 in SBT and 2 in CIB,
        // plus the single parameter below. The counts in the tests rest on these numbers, and all
        // states start as 'V'.
        for (const QString &id : {D1, D2}) {
            db().Execute(QStringLiteral("INSERT INTO DDT (IDDT, IDDTEXT, CDDTSTUDEV, CDDTSTUBUL, "
                                        "CDDTSTUSGG) VALUES (?, ?, 'V', 'V', 'V')"),
                         {id, id});
            for (const char *nart : {"0001", "0002"}) {
                db().Execute(QStringLiteral("INSERT INTO ART (IDDT, NART, CARTETA, CARTSTUDEV) "
                                            "VALUES (?, ?, 'V', 'V')"),
                             {id, QString::fromLatin1(nart)});
                db().Execute(QStringLiteral("INSERT INTO SBT (IDDT, NART, ISBT) VALUES (?, ?, "
                                            "'0000')"),
                             {id, QString::fromLatin1(nart)});
            }
            db().Execute(QStringLiteral("INSERT INTO CIB (IDDT, CCIBSTUIB) VALUES (?, 'V')"), {id});
        }
        db().Execute(QStringLiteral("INSERT INTO PRM (CPRMPARAM, CPRMVAL) VALUES ('NroInt', '7')"));
        // Some tests write their archives here directly, without a backup that could create the
        // folder first.
        QDir().mkpath(carpeta());
    }

    // The folder the archives go to, apart from the fixtures so that a test can list it and find
    // nothing but archives.
    QString carpeta() const { return tempPath(QStringLiteral("resguardos")); }
    // Files the test makes for itself.
    QString fixture(const QString &nombre) const
    {
        QDir().mkpath(tempPath(QStringLiteral("fixtures")));
        return tempPath(QStringLiteral("fixtures/") + nombre);
    }
    QString archivo(const QString &nombre = QStringLiteral("Copia")) const
    {
        return QDir(carpeta()).filePath(nombre + QStringLiteral(".zip"));
    }

    // The whole restore of the rules: check, unpack, refill.
    bool recupera(const QString &ruta, Resguardo::Avance avance = {})
    {
        // The reader must outlive both the listing and the unpacking, since each takes it. The
        // files are unpacked under the fixtures folder, where archivosSueltos does not count them
        // as left behind.
        const ResguardoZip::Lector lector(ruta);
        const QStringList tablas = Resguardo::ListarArchivosResguardo(lector);
        const QString destino = fixture(QStringLiteral("extraidos"));
        QDir().mkpath(destino);
        Resguardo::ExtraeArchivosResguardo(lector, tablas, destino);
        return Resguardo::RecuperarTablas(db(), tablas, destino, avance);
    }

    // Files under the test folder, other than the settings, the database and the archives.
    QStringList archivosSueltos()
    {
        // Whatever this returns after a command is a work file that was not cleaned up. The
        // database is recognised by ".sqlite" anywhere in the path, not just at the end, because
        // SQLite keeps companions such as "-wal" beside it.
        QStringList sueltos;
        QDirIterator it(m_dir.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            if (!f.endsWith(QStringLiteral(".ini")) && !f.contains(QStringLiteral(".sqlite")) &&
                !f.endsWith(QStringLiteral(".zip")) && !f.contains(QStringLiteral("/fixtures/")))
                sueltos.append(f);
        }
        return sueltos;
    }
};
ZEL_DB_TEST_SUITE(ResguardoTest);

TEST_P(ResguardoTest, TheBackupPacksEveryTableWithRowsAndInvalidatesTheStates)
{
    Resguardo::Guarda(db(), carpeta(), QStringLiteral("Copia"));

    // List order, tables without rows left out.
    EXPECT_EQ(nombresEnZip(archivo()), (QStringList{"ART", "SBT", "CIB", "DDT", "PRM"}));
    // All 4 items went from 'V' to 'N' in both states and got the 'X' mark.
    EXPECT_EQ(filas(db(), QStringLiteral("ART"),
                    QStringLiteral("CARTCIRVIS = 'X' AND CARTSTUDEV = 'N' AND CARTETA = 'N'")),
              4);
    // In the declarations CDDTSTUDEV changes to 'N' while CDDTSTUBUL keeps its 'V'.
    EXPECT_EQ(filas(db(), QStringLiteral("DDT"),
                    QStringLiteral("CDDTCIRVIS = 'X' AND CDDTSTUDEV = 'N' AND CDDTSTUBUL = 'V'")),
              2);
    EXPECT_TRUE(archivosSueltos().isEmpty()) << archivosSueltos().join(u' ').toStdString();

    // The archive holds the rows as the database has them after the invalidation.
    const std::string despues = contenido(db(), Tablas);
    db().Execute(QStringLiteral("UPDATE ART SET CARTETA = 'V'"));
    ASSERT_TRUE(recupera(archivo()));
    // The restore has reset every state.
    db().Execute(QStringLiteral("UPDATE ART SET CARTETA = 'N', CARTSTUDEV = 'N'"));
    // The restore leaves 'I' in these states. They are put back to what the backup stored, so that
    // the comparison covers all the other columns of the tables as well.
    db().Execute(QStringLiteral(
        "UPDATE DDT SET CDDTSTUBUL = 'V', CDDTSTUSGG = 'V', CDDTSTUDEV = 'N'"));
    EXPECT_EQ(contenido(db(), Tablas), despues);
}

TEST_P(ResguardoTest, ARestoreReplacesTheTablesOfTheArchiveOnly)
{
    Resguardo::Guarda(db(), carpeta(), QStringLiteral("Copia"));
    // SBT and PRM have no state that the restore resets, so they can be compared as text without
    // adjustment. ART and DDT are checked by counts below.
    const std::string guardado = contenido(db(), {"SBT", "PRM"});
    // Three kinds of change that the restore has to undo: a row gone, a row too many and a value
    // altered.
    db().Execute(QStringLiteral("DELETE FROM ART WHERE NART = '0002'"));
    db().Execute(QStringLiteral("INSERT INTO SBT (IDDT, NART, ISBT) VALUES (?, '0009', '0000')"),
                 {D1});
    db().Execute(QStringLiteral("UPDATE PRM SET CPRMVAL = '99'"));
    // Empty at backup time: no entry, so its rows now stay.
    db().Execute(QStringLiteral("INSERT INTO BUL (IDDT, NBULLIG) VALUES (?, 1)"), {D1});

    QList<std::pair<QString, int>> pasos;
    Resguardo::Avance avance;
    // Records each report of the restore, table and percentage, to compare the whole sequence at
    // the end.
    avance.tabla = [&](const QString &t, int p) { pasos.append({t, p}); };
    ASSERT_TRUE(recupera(archivo(), avance));

    EXPECT_EQ(contenido(db(), {"SBT", "PRM"}), guardado);
    EXPECT_EQ(filas(db(), QStringLiteral("ART")), 4);
    EXPECT_EQ(filas(db(), QStringLiteral("BUL")), 1);
    // Every declaration and item is to be validated again.
    EXPECT_EQ(filas(db(), QStringLiteral("DDT"),
                    QStringLiteral("CDDTSTUDEV = 'I' AND CDDTSTUBUL = 'I' AND CDDTSTUSGG = 'I'")),
              2);
    EXPECT_EQ(filas(db(), QStringLiteral("ART"),
                    QStringLiteral("CARTETA = 'I' AND CARTSTUDEV = 'I'")),
              4);
    // The archive has five tables, so each is worth 20 percent and is reported with the share
    // reached once it is counted: CIB, the third, gives 3 * 100 / 5 = 60.
    const QList<std::pair<QString, int>> esperados = {
        {"ART", 20}, {"SBT", 40}, {"CIB", 60}, {"DDT", 80}, {"PRM", 100}};
    EXPECT_EQ(pasos, esperados);
    // At this level a successful restore shows no box; the success message belongs to the menu
    // command.
    EXPECT_TRUE(m_dialogs->shown().isEmpty());
}

TEST_P(ResguardoTest, ColumnsDroppedSinceTheBackupAreSkippedAndNewOnesDefaulted)
{
    // A record set with the columns of another time: CDVDVIEJA is not in the table, and
    // LDVDREFDOC, which the table has, is not in the record set.
    Recordset viejo;
    for (const char *c : {"IDVD", "NART", "CDVDDOC", "CDVDPRSDOC", "CDVDVIEJA"})
        viejo.appendField(QString::fromLatin1(c), AdType::VarChar, 16);
    viejo.open();
    for (const char *doc : {"FACT", "CERT"}) {
        viejo.addNew();
        viejo.setValue(QStringLiteral("IDVD"), D1);
        viejo.setValue(QStringLiteral("NART"), QStringLiteral("0001"));
        viejo.setValue(QStringLiteral("CDVDDOC"), QString::fromLatin1(doc));
        viejo.setValue(QStringLiteral("CDVDPRSDOC"), QStringLiteral("S"));
        viejo.setValue(QStringLiteral("CDVDVIEJA"), QStringLiteral("ya no existe"));
        viejo.update();
    }
    escribeZip(archivo(), {{"DVD", archivoDe(viejo, fixture(QStringLiteral("DVD")))}});

    ASSERT_TRUE(recupera(archivo()));
    // In SQL a null does not equal '', so finding both rows proves that the new column was filled
    // with an empty text and not left null.
    EXPECT_EQ(filas(db(), QStringLiteral("DVD"),
                    QStringLiteral("LDVDREFDOC = '' AND CDVDPRSDOC = 'S' AND NART = '0001'")),
              2);
}

TEST_P(ResguardoTest, ARestoreThatFailsOnItsFifthTableLeavesEverythingAsItWas)
{
    // PRM is the fifth and last entry, after ART, SBT, CIB and DDT. When it fails, four tables
    // have already been refilled, and all of them must go back.
    Resguardo::Guarda(db(), carpeta(), QStringLiteral("Copia"));
    // The database is made to differ from the archive. If it were still equal, four refilled
    // tables that were not rolled back could pass unnoticed.
    db().Execute(QStringLiteral("DELETE FROM ART WHERE NART = '0002'"));
    db().Execute(QStringLiteral("UPDATE PRM SET CPRMVAL = '99'"));
    db().Execute(QStringLiteral("UPDATE DDT SET CDDTSTUBUL = 'V'"));
    const std::string antes = contenido(db(), Tablas);

    // Each case prepares one way for PRM to fail, and "dice" is a piece of text that the error box
    // must contain.
    const struct
    {
        const char *como;
        std::function<void()> prepara;
        const char *dice;
    } cases[] = {
        {"a row the table refuses",
         [&] {
             // A parameter row with a value but without CPRMPARAM, which stays null.
             Recordset prm;
             prm.appendField(QStringLiteral("CPRMPARAM"), AdType::VarChar, 20);
             prm.appendField(QStringLiteral("CPRMVAL"), AdType::VarChar, 100);
             prm.open();
             prm.addNew();
             prm.setValue(QStringLiteral("CPRMVAL"), QStringLiteral("sin clave"));
             prm.update();
             const ResguardoZip::Lector lector(archivo());
             Entradas entradas;
             const QString extraidos = fixture(QStringLiteral("rehecho"));
             QDir().mkpath(extraidos);
             // Entries 0 to 3 are carried over with their bytes unchanged, so the first four
             // tables refill normally and the failure comes only at the fifth.
             for (int i = 0; i < 4; ++i) {
                 const QString nombre = lector.entradas()[i].nombre;
                 lector.extrae(i, QDir(extraidos).filePath(nombre));
                 QFile f(QDir(extraidos).filePath(nombre));
                 ASSERT_TRUE(f.open(QIODevice::ReadOnly));
                 entradas.append({nombre.toUtf8(), f.readAll()});
             }
             entradas.append({"PRM", archivoDe(prm, fixture(QStringLiteral("PRM")))});
             escribeZip(archivo(), entradas);
         },
         "CPRMPARAM"},
        {"a table that cannot be emptied",
         [&] { protegeDelBorrado(db(), QStringLiteral("PRM")); }, "protegida"},
    };
    // The second case runs on the archive that the first one rewrote, with the bad PRM row still
    // in it. That its message speaks of the protection shows that the table is emptied before its
    // rows are put in.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.como);
        m_dialogs->clear();
        c.prepara();
        EXPECT_FALSE(recupera(archivo()));
        EXPECT_EQ(contenido(db(), Tablas), antes);
        // The failed restore must also close its transaction; one left open would take in whatever
        // the program did next.
        EXPECT_FALSE(db().inTransaction());
        ASSERT_EQ(m_dialogs->messages().size(), 1);
        const Dialogs::MessageBox box = m_dialogs->messages()[0];
        // The text opens with an error number in brackets, as in the "[3709]" of a later test.
        EXPECT_TRUE(box.text.startsWith(u'[')) << box.text.toStdString();
        // Case is ignored because the text comes from the database, which may write the column
        // name in lower case.
        EXPECT_TRUE(box.text.contains(QLatin1String(c.dice), Qt::CaseInsensitive))
            << box.text.toStdString();
        EXPECT_EQ(box.title, StringTable::text(100));
        EXPECT_EQ(box.icon, Dialogs::Icon::Critical);
    }
}

// --- the commands -----------------------------------------------------------------------------

TEST_P(ResguardoTest, BackupIntoTheDefaultFolderWithATypedName)
{
    // The folder is set with a final slash here and without one in the tests further on, so both
    // forms have to work.
    Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("BAK"), carpeta() + u'/');
    // Outer blanks and dots are taken out of the name before ".zip" is added: "Copia.2005" becomes
    // Copia2005.zip, while "..." has nothing left and is refused. A name with a slash is refused
    // too.
    const struct
    {
        const char *tecleado;
        const char *archivo; // nullptr: no archive, message 820
    } cases[] = {
        {"Copia.2005", "Copia2005.zip"},
        {"  Nueva  ", "Nueva.zip"},
        {"...", nullptr},
        {"a/b", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tecleado);
        m_dialogs->clear();
        m_dialogs->answerMessage(Dialogs::Answer::Yes); // go on
        m_dialogs->answerMessage(Dialogs::Answer::Yes); // the default folder
        m_dialogs->answerInput(QString::fromUtf8(c.tecleado));
        FMain::instance()->MnuCopiaResg_Click();
        const QList<Dialogs::MessageBox> boxes = m_dialogs->messages();
        // Two questions and the result. The name box is an input, so messages() does not count it.
        ASSERT_EQ(boxes.size(), 3);
        EXPECT_EQ(boxes[0].icon, Dialogs::Icon::Question);
        if (c.archivo) {
            const QString archivo = QDir(carpeta()).filePath(QLatin1String(c.archivo));
            EXPECT_TRUE(QFileInfo::exists(archivo));
            // Success says so with the exclamation icon, and where the archive is.
            EXPECT_TRUE(boxes[2].text.startsWith(
                u"La Copia de Resguardo se ha realizado con éxito."));
            EXPECT_TRUE(boxes[2].text.contains(QDir::toNativeSeparators(archivo)));
            EXPECT_EQ(boxes[2].icon, Dialogs::Icon::Exclamation);
        } else {
            EXPECT_EQ(boxes[2].text, StringTable::text(820));
            EXPECT_EQ(boxes[2].icon, Dialogs::Icon::Critical);
        }
        // shown() holds every kind of dialog in order, so index 2 is the name box here, while
        // index 2 of messages() is the final result.
        ASSERT_EQ(m_dialogs->shown()[2].kind, ScriptedDialogs::Shown::Kind::Input);
        // Its own box: the backup's title and prompt.
        const Dialogs::InputBox nombre = m_dialogs->shown()[2].input;
        EXPECT_EQ(nombre.title, u"Backup ZUR");
        EXPECT_EQ(nombre.prompt, u"Ingese el nombre del archivo.");
        EXPECT_EQ(nombre.defaultText, u"Backup");
    }
    // Four names were typed, but the two refused ones left no file.
    EXPECT_EQ(QDir(carpeta()).entryList(QDir::Files).size(), 2);
}

// Typed into the program's own one-field dialog, the name keeps its case: "Copia.2005" is the
// archive Copia2005.zip, and the proposed "Backup" is Backup.zip.
TEST_P(ResguardoTest, TheTypedNameKeepsItsCase)
{
    Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("BAK"), carpeta() + u'/');
    // The boxes stay scripted; the name is asked in the real dialog.
    struct NombreEnElDialogo : Dialogs::Backend
    {
        // Gets every dialog except the input box, so the queued answers and the record of shown
        // boxes go on working.
        std::shared_ptr<ScriptedDialogs> guion;
        QtDialogs qt;
        Dialogs::Answer message(QWidget *p, const Dialogs::MessageBox &b) override
        {
            return guion->message(p, b);
        }
        // The one call that opens a real dialog. It blocks until the dialog is closed, so
        // something must already be waiting to type into it.
        std::optional<QString> input(QWidget *p, const Dialogs::InputBox &b) override
        {
            return qt.input(p, b);
        }
        void errorWindow(QWidget *p, const Dialogs::ErrorWindow &w) override
        {
            guion->errorWindow(p, w);
        }
        QString chooseFile(QWidget *p, const Dialogs::FileChooser &c) override
        {
            return guion->chooseFile(p, c);
        }
    };
    auto mixto = std::make_shared<NombreEnElDialogo>();
    mixto->guion = m_dialogs;
    // install() hands back the backend that was in place, which has to be kept in order to restore
    // it.
    const std::shared_ptr<Dialogs::Backend> previo = Dialogs::install(mixto);
    // Puts the earlier backend back from a destructor, so it happens on any way out of the test
    // and later tests do not inherit the real input dialog.
    struct Restituye
    {
        std::shared_ptr<Dialogs::Backend> previo;
        ~Restituye() { Dialogs::install(previo); }
    } restituye{previo};

    const struct
    {
        const char *tecleado; // nullptr: Enter on the proposed name
        const char *archivo;
    } cases[] = {
        {"Copia.2005", "Copia2005.zip"},
        {nullptr, "Backup.zip"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.archivo);
        m_dialogs->clear();
        m_dialogs->answerMessage(Dialogs::Answer::Yes); // go on
        m_dialogs->answerMessage(Dialogs::Answer::Yes); // the default folder
        // Must exist before the command starts: the command stays inside the modal dialog, and
        // this is what types the name and closes it meanwhile.
        const WhenModalOf<frmInputBox> nombre([&](frmInputBox &f) {
            QLineEdit *edit = f.campo()->lineEdit();
            if (c.tecleado) {
                // The field opens with the proposed "Backup"; selecting it makes the typed text
                // replace it instead of being added to it.
                edit->selectAll();
                QTest::keyClicks(edit, QString::fromLatin1(c.tecleado));
            }
            QTest::keyClick(edit, Qt::Key_Return);
        });
        FMain::instance()->MnuCopiaResg_Click();
        Screen::setMousePointer(Screen::MousePointer::Default);
        // The folder's listing is searched instead of asking whether the file exists, because a
        // file system that ignores case would also find "backup.zip".
        EXPECT_TRUE(QDir(carpeta()).entryList(QDir::Files).contains(QLatin1String(c.archivo)))
            << QDir(carpeta()).entryList(QDir::Files).join(u' ').toStdString();
    }
}

TEST_P(ResguardoTest, AnExistingArchiveIsReplacedOnlyWhenTheUserSaysSo)
{
    Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("BAK"), carpeta());
    QFile viejo(archivo());
    ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
    // Five bytes, too few for any zip archive, so the size alone tells later whether the old file
    // is still there.
    viejo.write("viejo");
    viejo.close();

    // The refusal goes first, since the acceptance replaces the five-byte file that the refusal
    // needs to find.
    for (Dialogs::Answer respuesta : {Dialogs::Answer::No, Dialogs::Answer::Yes}) {
        m_dialogs->clear();
        m_dialogs->answerMessage(Dialogs::Answer::Yes);
        m_dialogs->answerMessage(Dialogs::Answer::Yes);
        m_dialogs->answerInput(QStringLiteral("Copia"));
        m_dialogs->answerMessage(respuesta);
        FMain::instance()->MnuCopiaResg_Click();
        const QList<Dialogs::MessageBox> boxes = m_dialogs->messages();
        // One box more than for a new name: the question about replacing comes after the name box
        // and before the result.
        ASSERT_EQ(boxes.size(), 4);
        EXPECT_EQ(boxes[2].text, u"El archivo ya existe, ¿ Desea sobre escribir ?");
        EXPECT_TRUE(
            boxes[3].text.startsWith(StringTable::text(respuesta == Dialogs::Answer::Yes ? 819 : 820)));
        // The size is still 5 exactly when the answer was No.
        EXPECT_EQ(QFileInfo(archivo()).size() == 5, respuesta == Dialogs::Answer::No);
    }
    EXPECT_EQ(nombresEnZip(archivo()).size(), 5);
}

TEST_P(ResguardoTest, TheSaveBoxGivesTheFolderAndTheName)
{
    // The chosen title also appears in the folder's name: the folder is the path's directory.
    const QString elegida = tempPath(QStringLiteral("a.zip.d"));
    // The ending is recognised in any case and removed before the dots are: "Mi.Copia.ZIP" becomes
    // "MiCopia" and then MiCopia.zip.
    const struct
    {
        const char *elegido;
        const char *archivo;
    } cases[] = {
        {"a.zip", "a.zip.d/a.zip"},
        {"Mi.Copia.ZIP", "a.zip.d/MiCopia.zip"},
        {"nueva/Copia", "a.zip.d/nueva/Copia.zip"}, // one level is created
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.elegido);
        m_dialogs->clear();
        m_dialogs->answerMessage(Dialogs::Answer::Yes);
        m_dialogs->answerMessage(Dialogs::Answer::No); // the save box
        m_dialogs->answerFile(QDir(elegida).filePath(QLatin1String(c.elegido)));
        // Only the outer folder is made by the test; "nueva" does not exist, and the command has
        // to create it.
        QDir().mkpath(elegida);
        FMain::instance()->MnuCopiaResg_Click();
        EXPECT_TRUE(QFileInfo::exists(tempPath(QLatin1String(c.archivo))));
        EXPECT_TRUE(m_dialogs->messages().last().text.startsWith(StringTable::text(819)));
    }
    // A cancelled save box: the failure message, nothing changed.
    db().Execute(QStringLiteral("UPDATE ART SET CARTETA = 'V'"));
    m_dialogs->clear();
    m_dialogs->answerMessage(Dialogs::Answer::Yes);
    // No file is queued after this, and a file box without an answer counts as cancelled.
    m_dialogs->answerMessage(Dialogs::Answer::No);
    FMain::instance()->MnuCopiaResg_Click();
    EXPECT_EQ(m_dialogs->messages().last().text, StringTable::text(820));
    // A backup would have turned these into 'N', so 4 rows with 'V' show that none began.
    EXPECT_EQ(filas(db(), QStringLiteral("ART"), QStringLiteral("CARTETA = 'V'")), 4);
}

TEST_P(ResguardoTest, ABackupThatCannotBeWrittenChangesNothing)
{
    // The archive's path is taken by a folder.
    QDir().mkpath(archivo());
    Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("BAK"), carpeta());
    m_dialogs->answerMessage(Dialogs::Answer::Yes);
    m_dialogs->answerMessage(Dialogs::Answer::Yes);
    m_dialogs->answerInput(QStringLiteral("Copia"));
    // The folder standing at the archive's path counts as an existing file, so the command asks
    // about replacing it.
    m_dialogs->answerMessage(Dialogs::Answer::Yes); // replace it
    FMain::instance()->MnuCopiaResg_Click();
    // The failure message, and why.
    const QString dicho = m_dialogs->messages().last().text;
    EXPECT_TRUE(dicho.startsWith(StringTable::text(820) + QStringLiteral("\n\n")) &&
                dicho.contains(archivo()))
        << dicho.toStdString();
    // The states still have the fixture's values and CDDTCIRVIS is still null: they are not left
    // invalidated when there is no archive to show for it.
    EXPECT_EQ(filas(db(), QStringLiteral("ART"), QStringLiteral("CARTETA = 'V'")), 4);
    EXPECT_EQ(filas(db(), QStringLiteral("DDT"), QStringLiteral("CDDTCIRVIS IS NULL")), 2);
    EXPECT_TRUE(archivosSueltos().isEmpty()) << archivosSueltos().join(u' ').toStdString();
}

// A table whose file the restore would refuse as past its limit is not backed up: the command
// says which table and the limit, leaves no archive (an earlier one of that name as it was), no
// work file, and the states as they were. Within the limit the same tables are backed up and
// restored. The limit is lowered for the test.
TEST_P(ResguardoTest, ATableTheRestoreWouldRefuseIsNotBackedUp)
{
    // The lowered limit lasts as long as this object, so it needs a name and must stay at the
    // level of the whole test. Its value, 64 * 1024 = 65536, is the number looked for in the
    // message.
    const ArchivoAcotado::Rebaja rebaja(ArchivoAcotado::MaxConjunto, 64 * 1024);
    {
        // The numbers run from 0001 to 1500 and do not clash with the fixture's "0000". To pass
        // 65536 bytes, 1500 rows need no more than 44 bytes each in the file. A single transaction
        // spares a commit for each row.
        Transaction t(db());
        for (int i = 1; i <= 1500; ++i)
            db().Execute(QStringLiteral("INSERT INTO SBT (IDDT, NART, ISBT) VALUES (?, '0001', ?)"),
                         {D1, QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'))});
        t.commit();
    }
    Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("BAK"), carpeta());
    // Queues the answers for one run of the command and returns its last box. The extra Yes is for
    // the question about replacing, which comes up only when an archive of that name exists, so
    // the argument must match what is on disk.
    const auto copia = [this](bool reemplaza) {
        m_dialogs->clear();
        m_dialogs->answerMessage(Dialogs::Answer::Yes);
        m_dialogs->answerMessage(Dialogs::Answer::Yes);
        m_dialogs->answerInput(QStringLiteral("Copia"));
        if (reemplaza)
            m_dialogs->answerMessage(Dialogs::Answer::Yes);
        FMain::instance()->MnuCopiaResg_Click();
        return m_dialogs->messages().last();
    };
    for (const bool habia : {false, true}) {
        SCOPED_TRACE(habia ? "over an earlier archive" : "a new archive");
        if (habia) {
            QFile viejo(archivo());
            ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
            // The text is on disk once the file object goes out of scope, before the command looks
            // at it.
            viejo.write("el resguardo de ayer");
        }
        const Dialogs::MessageBox caja = copia(habia);
        EXPECT_EQ(caja.icon, Dialogs::Icon::Critical);
        EXPECT_TRUE(caja.text.startsWith(StringTable::text(820) + QStringLiteral("\n\n")) &&
                    caja.text.contains(u"La tabla SBT no se puede resguardar") &&
                    caja.text.contains(u"65536"))
            << caja.text.toStdString();
        if (habia) {
            QFile viejo(archivo());
            ASSERT_TRUE(viejo.open(QIODevice::ReadOnly));
            EXPECT_EQ(viejo.readAll(), "el resguardo de ayer");
        } else {
            EXPECT_FALSE(QFileInfo::exists(archivo())) << "no half backup";
        }
        EXPECT_EQ(filas(db(), QStringLiteral("ART"), QStringLiteral("CARTETA = 'V'")), 4);
        EXPECT_EQ(filas(db(), QStringLiteral("DDT"), QStringLiteral("CDDTCIRVIS IS NULL")), 2);
        EXPECT_TRUE(archivosSueltos().isEmpty()) << archivosSueltos().join(u' ').toStdString();
    }

    // Leaves just the fixture's four rows in SBT, which puts its file within the limit again.
    db().Execute(QStringLiteral("DELETE FROM SBT WHERE ISBT <> '0000'"));
    // The file from the last pass is still there, so the command will ask about replacing it.
    EXPECT_TRUE(copia(true).text.startsWith(StringTable::text(819)));
    const std::string respaldado = contenido(db(), Tablas);
    // Empties the table so that equality at the end can come only from the restore.
    db().Execute(QStringLiteral("DELETE FROM SBT"));
    ASSERT_TRUE(recupera(archivo())) << "what was backed up is restored";
    db().Execute(QStringLiteral("UPDATE ART SET CARTETA = 'N', CARTSTUDEV = 'N'"));
    db().Execute(QStringLiteral(
        "UPDATE DDT SET CDDTSTUBUL = 'V', CDDTSTUSGG = 'V', CDDTSTUDEV = 'N'"));
    EXPECT_EQ(contenido(db(), Tablas), respaldado);
}

// A backup past a file size limit (ulimit -f, a quota) gets the failure box with why, leaves
// no archive (an earlier one as it was), no work file and the states as they were. The archive
// itself past the limit leaves neither it nor a part of it.
TEST_P(ResguardoTest, ABackupPastAFileSizeLimitIsToldAndLeavesNothingBehind)
{
    {
        Transaction t(db());
        // Number and sub-number are split so that no pair repeats: 1 gives 0001/0002, 999 gives
        // 0001/1000, 1000 gives 0002/0001 and 6000 gives 0007/0001. The sub-number is never 0000,
        // which the fixture already uses.
        for (int i = 1; i <= 6000; ++i)
            db().Execute(QStringLiteral("INSERT INTO SBT (IDDT, NART, ISBT) VALUES (?, ?, ?)"),
                         {D1, QStringLiteral("%1").arg(i / 1000 + 1, 4, 10, QLatin1Char('0')),
                          QStringLiteral("%1").arg(i % 1000 + 1, 4, 10, QLatin1Char('0'))});
        t.commit();
    }
    // The embedded database's log of changes starts empty, within the limit.
    if (!isPostgres())
        db().Execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    Recordset sbt;
    // The table is saved once without any limit, just to learn how large its file is.
    MantenimientoDb::LeeTabla(db(), QStringLiteral("SBT"), sbt);
    // The file of SBT passes the limit; those of the other tables do not.
    const qsizetype limite = archivoDe(sbt, fixture(QStringLiteral("SBT"))).size() / 2;
    // The limit holds for every file the process writes, the database's own included. It must be
    // wide enough for those, so that SBT is the one to fail.
    ASSERT_GT(limite, 256 * 1024);
    Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("BAK"), carpeta());
    {
        QFile viejo(archivo());
        ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
        viejo.write("el resguardo de ayer");
    }
    m_dialogs->answerMessage(Dialogs::Answer::Yes);
    m_dialogs->answerMessage(Dialogs::Answer::Yes);
    m_dialogs->answerInput(QStringLiteral("Copia"));
    m_dialogs->answerMessage(Dialogs::Answer::Yes); // replace it
    {
        // The limit ends with this block, so that the checks and the files written afterwards are
        // not held to it.
        const LimiteDeArchivo tope{rlim_t(limite)};
        ASSERT_TRUE(tope);
        FMain::instance()->MnuCopiaResg_Click();
    }
    const Dialogs::MessageBox caja = m_dialogs->messages().last();
    EXPECT_EQ(caja.icon, Dialogs::Icon::Critical);
    EXPECT_TRUE(caja.text.startsWith(StringTable::text(820) + QStringLiteral("\n\n")) &&
                caja.text.contains(u"La tabla SBT no se puede resguardar"))
        << caja.text.toStdString();
    QFile viejo(archivo());
    ASSERT_TRUE(viejo.open(QIODevice::ReadOnly));
    EXPECT_EQ(viejo.readAll(), "el resguardo de ayer");
    EXPECT_EQ(filas(db(), QStringLiteral("ART"), QStringLiteral("CARTETA = 'V'")), 4);
    EXPECT_EQ(filas(db(), QStringLiteral("DDT"), QStringLiteral("CDDTCIRVIS IS NULL")), 2);
    EXPECT_TRUE(archivosSueltos().isEmpty()) << archivosSueltos().join(u' ').toStdString();

    // The archive past the limit: of two entries within it, random bytes, which do not shrink;
    // of no entry, its end record alone (22 bytes).
    QList<std::pair<QString, QString>> entradas;
    // The fixed seed gives the same bytes on every run.
    QRandomGenerator azar(7);
    for (const QString &tabla : {QStringLiteral("ART"), QStringLiteral("SBT")}) {
        // Each file of 6 KiB fits within the 8 KiB limit of its case, but the two together need 12
        // KiB, so it is the archive that passes it.
        QByteArray bytes(6 * 1024, Qt::Uninitialized);
        for (char &b : bytes)
            b = char(azar.bounded(256));
        QFile f(fixture(tabla));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        entradas.append({tabla, f.fileName()});
    }
    // The second case has a limit of 10 bytes, less than the 22 that even an empty archive takes.
    const struct
    {
        const char *caso;
        QList<std::pair<QString, QString>> entradas;
        rlim_t limite;
    } archivos[] = {{"two entries", entradas, 8 * 1024}, {"no entry", {}, 10}};
    for (const auto &c : archivos) {
        SCOPED_TRACE(c.caso);
        const QString nuevo = archivo(QStringLiteral("Nuevo"));
        {
            const LimiteDeArchivo tope(c.limite);
            ASSERT_TRUE(tope);
            try {
                // Called without the command around it, so the failure arrives as an exception and
                // not as a box.
                ResguardoZip::Escribe(nuevo, c.entradas);
                ADD_FAILURE() << "written past the limit";
            } catch (const ZelError &e) {
                EXPECT_TRUE(e.description().contains(nuevo)) << e.description().toStdString();
            }
        }
        // Hidden files are listed too, so a partly written archive under a temporary name would
        // also show. Only the archive of the first half of the test may remain.
        EXPECT_EQ(QDir(carpeta()).entryList(QDir::Files | QDir::Hidden), QStringList{"Copia.zip"});
    }
}

TEST_P(ResguardoTest, TheRestoreCommandShowsItsProgressAndCleansUp)
{
    Resguardo::Guarda(db(), carpeta(), QStringLiteral("Copia"));
    // With ART empty, finding 4 rows afterwards can only be the work of the restore.
    db().Execute(QStringLiteral("DELETE FROM ART"));
    FMain &w = *FMain::instance();
    QList<int> barra;
    QStringList carteles;
    QObject::connect(w.pgrImp, &QProgressBar::valueChanged, [&](int v) {
        barra.append(v);
        // The label is read at the moment the bar moves, so the lists run in parallel: entry 1
        // goes with the 20 and shows that the text already named ART by then.
        carteles.append(w.lblImp->text());
    });
    m_dialogs->answerMessage(Dialogs::Answer::Yes);
    m_dialogs->answerFile(archivo());
    w.MnuRecResg_Click();

    EXPECT_EQ(filas(db(), QStringLiteral("ART")), 4);
    EXPECT_EQ(barra, (QList<int>{0, 20, 40, 60, 80, 100}));
    EXPECT_EQ(carteles.value(1), u"Recuperando Backup:  Copia.zip ... Tabla:  ART");
    // The last text also counts records, and PRM has a single row.
    EXPECT_TRUE(w.lblImp->text().endsWith(QStringLiteral("Tabla:  PRM - Reg.: 1")))
        << w.lblImp->text().toStdString();
    EXPECT_FALSE(w.picImp->isVisible());
    const QList<Dialogs::MessageBox> boxes = m_dialogs->messages();
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[0].text, u"¿ Esta seguro que desea perder los datos de la Base de Datos actual ?");
    // Losing the current database is not the answer of a careless Enter.
    EXPECT_EQ(boxes[0].defaultAnswer, Dialogs::Answer::No);
    EXPECT_EQ(boxes[1].text,
              u"La Recuperación de la Copia de Resguardo se ha realizado con éxito.");
    EXPECT_EQ(boxes[1].icon, Dialogs::Icon::Exclamation);
    // The file box comes between the question and the result, and it is the one for opening, not
    // for saving.
    ASSERT_EQ(m_dialogs->shown()[1].kind, ScriptedDialogs::Shown::Kind::FileChooser);
    EXPECT_EQ(m_dialogs->shown()[1].chooser.mode, Dialogs::FileChooser::Mode::Open);
    EXPECT_TRUE(archivosSueltos().isEmpty()) << archivosSueltos().join(u' ').toStdString();
}

TEST_P(ResguardoTest, ARestoreNotConfirmedOrWithoutAFileChangesNothing)
{
    Resguardo::Guarda(db(), carpeta(), QStringLiteral("Copia"));
    db().Execute(QStringLiteral("DELETE FROM ART"));
    m_dialogs->answerMessage(Dialogs::Answer::No);
    FMain::instance()->MnuRecResg_Click();
    // After a No there is only the question itself; the file box does not even open.
    EXPECT_EQ(m_dialogs->shown().size(), 1);

    m_dialogs->clear();
    m_dialogs->answerMessage(Dialogs::Answer::Yes); // the file box is cancelled
    FMain::instance()->MnuRecResg_Click();
    EXPECT_EQ(m_dialogs->messages().last().text, StringTable::text(822));
    // The archive holds 4 items, so 0 rows means that nothing was restored.
    EXPECT_EQ(filas(db(), QStringLiteral("ART")), 0);
}

// Archives that must be refused as a whole before any table changes.
TEST_P(ResguardoTest, HostileArchivesAreRefusedBeforeAnythingChanges)
{
    // A valid declaration that the database does not have. It goes first in the archives with a
    // bad name, so restoring the good entry before refusing the bad one would change the tables
    // and be noticed.
    Recordset ddt;
    ddt.appendField(QStringLiteral("IDDT"), AdType::VarChar, 16);
    ddt.open();
    ddt.addNew();
    ddt.setValue(QStringLiteral("IDDT"), QStringLiteral("09001IC04000009X"));
    ddt.update();
    const QByteArray filaDdt = archivoDe(ddt, fixture(QStringLiteral("DDT")));
    // The archive sits one folder below the others, so "../ART" taken from there would land in
    // carpeta(), where the end of the loop looks for it.
    const QString hostil = QDir(carpeta()).filePath(QStringLiteral("sub/hostil.zip"));
    QDir().mkpath(QFileInfo(hostil).path());

    // Each case writes its archive to the same path, and "motivo" is the piece of text that tells
    // why that one is refused.
    const struct
    {
        const char *caso;
        std::function<void()> escribe;
        const char *motivo;
    } cases[] = {
        {"a parent folder", [&] { escribeZip(hostil, {{"DDT", filaDdt}, {"../ART", filaDdt}}); },
         "../ART"},
        {"an absolute path", [&] { escribeZip(hostil, {{"DDT", filaDdt}, {"/tmp/ART", filaDdt}}); },
         "/tmp/ART"},
        {"a folder", [&] { escribeZip(hostil, {{"DDT", filaDdt}, {"x/ART", filaDdt}}); }, "x/ART"},
        {"a folder entry", [&] { escribeZip(hostil, {{"DDT", filaDdt}, {"ART/", {}}}); }, "ART/"},
        {"a backslash", [&] { escribeZip(hostil, {{"DDT", filaDdt}, {"..\\ART", filaDdt}}); },
         "..\\ART"},
        {"another table", [&] { escribeZip(hostil, {{"DDT", filaDdt}, {"SRV", filaDdt}}); }, "SRV"},
        {"an extension", [&] { escribeZip(hostil, {{"DDT", filaDdt}, {"ART.xml", filaDdt}}); },
         "ART.xml"},
        {"one table twice", [&] { escribeZip(hostil, {{"DDT", filaDdt}, {"ddt", filaDdt}}); },
         "DDT"},
        {"a size no table has",
         [&] {
             // An ordinary small archive that declares almost 4 GiB. The value stays below
             // 0xFFFFFFFF, which in a zip header means that the real size is kept elsewhere.
             escribeZip(hostil, {{"DDT", filaDdt}});
             declaraTamano(hostil, 0xFFFFFFF0u);
         },
         "declara"},
        // Compressed data that could hold the size, so that only the bound on a table's size
        // refuses it: about 1.2 MB of deflated hexadecimal digits may unpack to 1 GiB.
        {"a size beyond the largest table that its compressed data could hold",
         [&] {
             QByteArray cifras(2'400'000, Qt::Uninitialized);
             QRandomGenerator azar(55);
             for (char &c : cifras)
                 c = "0123456789abcdef"[azar.bounded(16)];
             escribeZip(hostil, {{"DDT", cifras}});
             {
                 // The block closes the reader before the file is patched below.
                 const ResguardoZip::Lector lector(hostil);
                 ASSERT_EQ(lector.entradas().size(), 1);
                 // Makes sure that the ratio between compressed and declared size cannot be what
                 // refuses the archive. With some 1.2 MB of data, MaxRazon has to be about 895 or
                 // more to reach 1073741825.
                 ASSERT_GT(lector.entradas()[0].comprimido * ResguardoZip::MaxRazon,
                           ResguardoZip::MaxEntrada() + 1);
             }
             // One byte past the largest entry accepted: 1073741824 + 1.
             declaraTamano(hostil, quint32(ResguardoZip::MaxEntrada() + 1));
         },
         "más de los 1073741824"},
        {"a size its compressed data cannot hold",
         [&] {
             // The opposite of the case before: 50 MiB is well within the bound for a table, but a
             // single short row cannot unpack to that much.
             escribeZip(hostil, {{"DDT", filaDdt}});
             declaraTamano(hostil, 50u * 1024 * 1024);
         },
         "declara"},
        {"more data than it declares",
         [&] {
             // Here the declared size is small enough to pass both bounds, so the excess shows
             // only when the data is unpacked and goes on after 10 bytes.
             escribeZip(hostil, {{"DDT", filaDdt}});
             declaraTamano(hostil, 10);
         },
         "más datos"},
        {"a damaged archive",
         [&] {
             // It starts with the signature of a local header but has no central directory, so it
             // cannot even be opened.
             QFile f(hostil);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("PK\3\4 esto no es un zip");
         },
         "abrir"},
    };
    const std::string antes = contenido(db(), Tablas);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caso);
        m_dialogs->clear();
        c.escribe();
        m_dialogs->answerMessage(Dialogs::Answer::Yes);
        m_dialogs->answerFile(hostil);
        FMain::instance()->MnuRecResg_Click();

        EXPECT_EQ(contenido(db(), Tablas), antes);
        const QList<Dialogs::MessageBox> boxes = m_dialogs->messages();
        // The confirmation and one failure box, with no second message on top.
        ASSERT_EQ(boxes.size(), 2);
        EXPECT_TRUE(boxes[1].text.startsWith(StringTable::text(822))) << boxes[1].text.toStdString();
        EXPECT_TRUE(boxes[1].text.contains(QString::fromUtf8(c.motivo))) << boxes[1].text.toStdString();
        EXPECT_EQ(boxes[1].icon, Dialogs::Icon::Critical);
        EXPECT_TRUE(archivosSueltos().isEmpty()) << archivosSueltos().join(u' ').toStdString();
        // The place where "../ART" would have been written.
        EXPECT_FALSE(QFileInfo::exists(QDir(carpeta()).filePath(QStringLiteral("ART"))));
        EXPECT_FALSE(FMain::instance()->picImp->isVisible());
    }
}

TEST_P(ResguardoTest, AnUnreadableRecordSetFailsTheRestoreCleanly)
{
    const std::string antes = contenido(db(), Tablas);
    // Both entries are unreadable: PRM breaks off in the middle of its JSON and ART is not JSON at
    // all. PRM stands first in the archive, and it is the table the message has to name.
    escribeZip(archivo(), {{"PRM", "{\"zelRecordset\": 1, \"fields\": [{\"name\": \"CPRMPARAM\""},
                           {"ART", "ni siquiera JSON"}});
    m_dialogs->answerMessage(Dialogs::Answer::Yes);
    m_dialogs->answerFile(archivo());
    FMain::instance()->MnuRecResg_Click();
    EXPECT_EQ(contenido(db(), Tablas), antes);
    const QList<Dialogs::MessageBox> boxes = m_dialogs->messages();
    ASSERT_EQ(boxes.size(), 2) << "the refill's own message, and no other";
    EXPECT_TRUE(boxes[1].text.contains(u"PRM")) << boxes[1].text.toStdString();
    EXPECT_EQ(boxes[1].title, StringTable::text(100));
    EXPECT_TRUE(archivosSueltos().isEmpty()) << archivosSueltos().join(u' ').toStdString();
}

// An entry that parses but is not a whole record set would empty its table as if the backup
// had held no rows: the restore is refused with what is missing, and every table stays.
TEST_P(ResguardoTest, AnEntryThatIsNotAWholeRecordSetFailsTheRestore)
{
    const std::string antes = contenido(db(), Tablas);
    // A well-formed field description, shared by the cases so that each entry is wrong in one
    // place only.
    const QByteArray campo = R"({"name":"CPRMPARAM","type":200,"size":20})";
    // Each entry gets one step further than the one before: no field list, then rows that are an
    // object and not a list, then a row with no values. Rows are counted from 1 in the message.
    const struct
    {
        const char *caso;
        QByteArray entrada;
        const char *motivo;
    } casos[] = {
        {"only the marker", R"({"zelRecordset":1})", "falta la lista de campos"},
        {"rows that are no list", R"({"zelRecordset":1,"fields":[)" + campo + R"(],"rows":{}})",
         "falta la lista de filas"},
        {"a row without its values",
         R"({"zelRecordset":1,"fields":[)" + campo + R"(],"rows":[{"s":"U"}]})",
         "la fila 1 no está completa"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        m_dialogs->clear();
        escribeZip(archivo(), {{"PRM", c.entrada}});
        m_dialogs->answerMessage(Dialogs::Answer::Yes);
        m_dialogs->answerFile(archivo());
        FMain::instance()->MnuRecResg_Click();
        // The fixture's parameter must still be there; an entry taken as a record set without rows
        // would have emptied PRM.
        EXPECT_EQ(contenido(db(), Tablas), antes);
        const QList<Dialogs::MessageBox> boxes = m_dialogs->messages();
        ASSERT_EQ(boxes.size(), 2);
        EXPECT_TRUE(boxes[1].text.startsWith(u"[3709]")) << boxes[1].text.toStdString();
        EXPECT_TRUE(boxes[1].text.contains(u"PRM")) << boxes[1].text.toStdString();
        EXPECT_TRUE(boxes[1].text.contains(QString::fromUtf8(c.motivo)))
            << boxes[1].text.toStdString();
        EXPECT_TRUE(archivosSueltos().isEmpty()) << archivosSueltos().join(u' ').toStdString();
    }
}

TEST_P(ResguardoTest, BothCommandsAreOnTheAuxiliaryMenuWhenNotConnected)
{
    FMain &w = *FMain::instance();
    MenuFnc::HabilitaMenuSinConexion();
    for (const char *nombre : {"MnuCopiaResg", "MnuRecResg"}) {
        QAction *a = MainMenu::Accion(*w.menuBar(), QString::fromLatin1(nombre));
        // Fatal, because the next line uses the pointer.
        ASSERT_TRUE(a);
        EXPECT_TRUE(a->isEnabled()) << nombre;
    }
    // The menu command reaches the restore: its first question comes up.
    m_dialogs->answerMessage(Dialogs::Answer::No);
    MainMenu::Accion(*w.menuBar(), QStringLiteral("MnuRecResg"))->trigger();
    ASSERT_EQ(m_dialogs->messages().size(), 1);
    // The icon tells which command ran: the restore asks with the exclamation icon, the backup
    // with the question one.
    EXPECT_EQ(m_dialogs->messages()[0].icon, Dialogs::Icon::Exclamation);
}

} // namespace
