// The restore of a backup archive over any file: the archive is refused (nothing changed) or
// its tables are refilled, each with the rows of its entry, in one transaction that a failure
// rolls back whole.
#include "Dialogs.h"
#include "FuzzDatabase.h"
#include "MantenimientoDb.h"
#include "Recordset.h"
#include "Resguardo.h"
#include "ResguardoZip.h"
#include "ZelError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <map>
#include <memory>

namespace {

// The restore tells its failure in a box; the box is answered and its text kept.
class Cajas : public Dialogs::Backend
{
public:
    // Stores the text before giving the default answer, so the restore goes on without waiting for
    // anyone and the harness can still see that it complained.
    Dialogs::Answer message(QWidget *, const Dialogs::MessageBox &box) override
    {
        textos.append(box.text);
        return box.defaultAnswer;
    }
    std::optional<QString> input(QWidget *, const Dialogs::InputBox &) override
    {
        return std::nullopt;
    }
    void errorWindow(QWidget *, const Dialogs::ErrorWindow &window) override
    {
        textos.append(window.shortDescription);
    }
    QString chooseFile(QWidget *, const Dialogs::FileChooser &) override { return QString(); }

    // Holds the texts of message boxes and error windows alike. It is emptied before each restore,
    // since whether it is empty afterwards is compared with the restore's result.
    QStringList textos;
};

QTemporaryDir &carpeta()
{
    // One folder serves the whole run. QTemporaryDir deletes it when the static is destroyed, so
    // what is made inside it per input needs no other root.
    static QTemporaryDir dir;
    return dir;
}

CDataBase &prepare(Cajas *&cajas)
{
    static Cajas *instaladas = nullptr;
    CDataBase &db = Fuzz::database();
    // The backend and the two rows go in on the first call only; later calls just hand back the
    // same pointer and database. The local shared_ptr ends with this block, so the raw pointer
    // relies on Dialogs keeping the backend it was given.
    if (!instaladas) {
        auto backend = std::make_shared<Cajas>();
        instaladas = backend.get();
        Dialogs::install(backend);
        db.Execute(QStringLiteral("INSERT INTO DDT (IDDT, IDDTEXT, CDDTSTUDEV) VALUES "
                                  "('09001IC04000009X', '09001IC04000009X', 'V')"));
        db.Execute(QStringLiteral("INSERT INTO ART (IDDT, NART, CARTSTUDEV) VALUES "
                                  "('09001IC04000009X', '0001', 'V')"));
    }
    cajas = instaladas;
    return db;
}

// Every row of every table of the backup, as text.
QStringList contenido(CDataBase &db)
{
    QStringList lineas;
    for (const QString &tabla : Resguardo::TablasResguardo()) {
        Recordset rs;
        // A table that is absent or cannot be read adds no lines, so losing a table that had rows
        // shows up as a difference between two snapshots.
        if (!MantenimientoDb::ExisteTabla(db, tabla) || !MantenimientoDb::LeeTabla(db, tabla, rs))
            continue;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            QString linea = tabla;
            for (int i = 0; i < rs.fieldCount(); ++i) {
                const Value v = rs.value(i);
                // Null gets its own mark so that it differs from an empty text: a DDT row holding
                // V and a null becomes "DDT|V|<null>".
                linea += u'|' + (v.isNull() ? QStringLiteral("<null>") : v.toText());
            }
            lineas.append(linea);
        }
    }
    // Sorting makes two snapshots equal whatever order the rows were read in, while repeated rows
    // still count.
    lineas.sort();
    return lineas;
}

int filasDe(Recordset &rs)
{
    int n = 0;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        ++n;
    return n;
}

} // namespace

// Set up before the first input, so that no input's time limit pays for the set-up.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Cajas *cajas = nullptr;
    prepare(cajas);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Cajas *cajas = nullptr;
    CDataBase &db = prepare(cajas);
    const QString archivo = carpeta().filePath(QStringLiteral("Backup.zip"));
    {
        // The inner block closes the file, which flushes it, before the archive reader opens it.
        // Truncate keeps the tail of a longer earlier input out of this one.
        QFile file(archivo);
        Fuzz::require(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "archive file");
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    // Taken anew for each input, because nothing here puts the tables back after a restore that
    // succeeds.
    const QStringList antes = contenido(db);
    cajas->textos.clear();
    QTemporaryDir trabajo(carpeta().filePath(QStringLiteral("recuperacion-XXXXXX")));
    Fuzz::require(trabajo.isValid(), "work folder");

    QStringList tablas;
    // Rows counted in each extracted entry before the restore runs, with -1 for an entry that does
    // not open.
    std::map<QString, int> filas;
    bool recuperado = false;
    try {
        const ResguardoZip::Lector lector(archivo);
        tablas = Resguardo::ListarArchivosResguardo(lector);
        Resguardo::ExtraeArchivosResguardo(lector, tablas, trabajo.path());
        for (const QString &t : std::as_const(tablas)) {
            try {
                Recordset entrada = Recordset::openFile(QDir(trabajo.path()).filePath(t));
                filas[t] = filasDe(entrada);
            } catch (const ZelError &) {
                filas[t] = -1; // the restore must refuse it
            }
        }
        recuperado = Resguardo::RecuperarTablas(db, tablas, trabajo.path());
        Fuzz::require(recuperado == cajas->textos.isEmpty(), "a failed restore says so");
    } catch (const ZelError &) {
        // The flag is set only when RecuperarTablas returns, so an error raised while listing,
        // extracting or restoring leaves it false and goes on to the unchanged-contents check
        // below.
        Fuzz::require(!recuperado, "an archive is refused before anything changes");
    }
    Fuzz::require(!db.inTransaction(), "the restore leaves no transaction open");
    if (!recuperado) {
        Fuzz::require(contenido(db) == antes, "a refused restore changes nothing");
        return 0;
    }
    for (const QString &t : std::as_const(tablas)) {
        Fuzz::require(filas.at(t) >= 0, "an entry that does not open fails the restore");
        Recordset rs;
        // A table that cannot be read counts as 0 rows, which agrees only with an entry that had
        // none.
        const int n = MantenimientoDb::LeeTabla(db, t, rs) ? filasDe(rs) : 0;
        Fuzz::require(n == filas.at(t), "each table holds the rows of its entry");
    }
    return 0;
}
