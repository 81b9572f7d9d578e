/*
 * Saves database tables as one file each inside a zip and loads them back. Guarda invalidates the
 * item and declaration tables, writes the table files to a temporary folder and zips them, all
 * within one transaction. The way back goes in steps: ListarArchivosResguardo checks the entries
 * and yields the table names, ExtraeArchivosResguardo writes the files to a folder,
 * RecuperarTablas empties and refills the tables in one transaction, and BorrarArchivosResguardo
 * removes the files. The table list from the catalogue decides both what is saved and which
 * entries are accepted.
 */
#include "Resguardo.h"

#include "BMainLookups.h"
#include "CDataBase.h"
#include "CatalogoIdentificadores.h"
#include "Dialogs.h"
#include "ErrorTexto.h"
#include "Globals.h"
#include "MantenimientoDb.h"
#include "Registry.h"
#include "ResguardoZip.h"
#include "StringTable.h"
#include "TelecargaDb.h"
#include "ZelError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>

#include <vector>

namespace Resguardo {

namespace {

ZelError fallaResguardo(const QString &texto)
{
    return ZelError(ZelError::DomainNumber, texto, QStringLiteral("Resguardo"));
}

// The prepared inserts of a restore live until its transaction has ended: on PostgreSQL a
// statement cannot be released inside a failed transaction.
using Sentencias = std::vector<std::unique_ptr<TelecargaDb::Insercion>>;

// The strict copy: a column of the file must be listed in omitir or match a local column, and only
// once, or it throws before inserting anything. Local columns the file lacks are simply not named
// in the insert.
void insertaFilas(CDataBase &db, Recordset &filas, const QString &tabla, const QStringList &omitir,
                  const Avance &avance, Sentencias &sentencias)
{
    // Each saved column that is kept goes to the local column of that name, spelled as the
    // local table spells it: the names in the file never reach a statement.
    QHash<QString, QString> locales;
    for (const QString &c : MantenimientoDb::Columnas(db, tabla))
        locales.insert(c.trimmed().toUpper(), c);
    // indices and columnas run in parallel. With file columns A, X, B and X omitted, they become
    // {0, 2} and {A, B}, so the second value of each insert comes from field 2.
    QList<int> indices;
    QStringList columnas;
    QSet<QString> usadas;
    for (int i = 0; i < filas.fieldCount(); ++i) {
        const QString nombre = filas.fieldInfo(i).name;
        if (ExisteEnColeccion(omitir, nombre))
            continue;
        const QString clave = nombre.trimmed().toUpper();
        const QString local = locales.value(clave);
        // Runs before the exit for an empty file, so a surplus or repeated column is refused even
        // when there are no rows.
        if (local.isEmpty() || usadas.contains(clave))
            throw fallaResguardo(
                QStringLiteral("El archivo de la tabla %1 trae la columna «%2» de más.")
                    .arg(tabla, nombre));
        usadas.insert(clave);
        indices.append(i);
        columnas.append(local);
    }
    // Both flags together mean a file without rows, for which no statement is prepared.
    if (filas.eof() && filas.bof())
        return;
    if (columnas.isEmpty())
        throw fallaResguardo(
            QStringLiteral("Ninguna columna del archivo de la tabla %1 existe en la tabla.").arg(tabla));

    sentencias.push_back(std::make_unique<TelecargaDb::Insercion>(db, tabla, columnas));
    // The vector holds pointers, so this reference stays good while the vector grows.
    TelecargaDb::Insercion &insercion = *sentencias.back();
    QList<Value> valores(indices.size());
    qint64 copiadas = 0;
    for (filas.moveFirst(); !filas.eof(); filas.moveNext()) {
        for (qsizetype j = 0; j < indices.size(); ++j)
            valores[j] = filas.value(indices[j]);
        try {
            insercion.inserta(valores);
        } catch (ZelError &e) {
            e.appendSource(QStringLiteral("FMain.InsertoEnTabla"));
            throw;
        }
        ++copiadas;
        if (avance.filas)
            avance.filas(copiadas);
    }
    insercion.termina();
}

// The tolerant copy: columns the table no longer has go into omitir, so a file with a different
// set of columns still loads. What insertaFilas can still refuse is a repeated column, or rows
// with no column in common.
void copiaColumnasPresentes(CDataBase &db, Recordset &filas, const QString &tabla,
                            const Avance &avance, Sentencias &sentencias)
{
    QStringList locales;
    for (const QString &c : MantenimientoDb::Columnas(db, tabla))
        locales.append(c);
    QStringList omitir;
    for (int i = 0; i < filas.fieldCount(); ++i) {
        const QString nombre = filas.fieldInfo(i).name;
        if (!ExisteEnColeccion(locales, nombre))
            omitir.append(nombre);
    }
    insertaFilas(db, filas, tabla, omitir, avance, sentencias);
}

// The state code the backup writes: the invalid code of the sign-in, else the one every
// state reset writes.
QString codigoInvalido()
{
    return Constantes::gInvalido.isEmpty() ? QStringLiteral("I") : Constantes::gInvalido;
}

} // namespace

QStringList TablasResguardo()
{
    QStringList tablas;
    QStringList claves;
    Catalogo::ListaTablas(tablas, claves, 3);
    return tablas;
}

// QTemporaryDir replaces the six X with characters of its own. BorraCarpetasAbandonadas searches
// for the same prefix plus six characters, so the two patterns must change together.
QString CarpetaDeTrabajo(const QString &carpeta, QStringView prefijo)
{
    return QDir(carpeta).filePath(prefijo.toString() + QStringLiteral("XXXXXX"));
}

// Matches by name alone and cannot tell a folder in use from a leftover, so call it only while no
// backup or restore is working in this folder.
void BorraCarpetasAbandonadas(const QString &carpeta)
{
    const QDir dir(carpeta);
    for (const QStringView prefijo : {QStringView(CarpetaResguardo), QStringView(CarpetaRecuperacion)}) {
        const QFileInfoList restos =
            dir.entryInfoList({prefijo.toString() + QStringLiteral("??????")},
                              QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        for (const QFileInfo &resto : restos) {
            // Only the folders a backup or a restore makes; a link may lead anywhere.
            if (resto.isSymLink() || !resto.isDir())
                continue;
            QDir(resto.filePath()).removeRecursively();
        }
    }
}

void Guarda(CDataBase &db, const QString &carpeta, const QString &nombre)
{
    // Declared before the transaction and so destroyed after it; its destructor removes the table
    // files on every way out, exceptions included.
    const QTemporaryDir trabajo(CarpetaDeTrabajo(Paths::workFolder(), CarpetaResguardo));
    if (!trabajo.isValid())
        throw fallaResguardo(QStringLiteral("No se puede crear la carpeta de trabajo: ") +
                             trabajo.errorString());
    const QString estado = codigoInvalido();
    Transaction transaccion(db);
    QList<std::pair<QString, QString>> entradas;
    for (const QString &tabla : TablasResguardo()) {
        if (!MantenimientoDb::ExisteTabla(db, tabla))
            continue;
        // Must come before LeeTabla, so that the saved rows already carry the invalid state. The
        // same change reaches the live tables with the commit.
        if (tabla == u"ART" || tabla == u"ART_MOD")
            MantenimientoDb::InvalidaItems(db, tabla, estado);
        else if (tabla == u"DDT" || tabla == u"DDT_MOD")
            MantenimientoDb::InvalidaDeclaraciones(db, tabla, estado);
        Recordset rs;
        // A table for which this gives false gets no entry, and a restore from this archive then
        // leaves that table untouched.
        if (MantenimientoDb::LeeTabla(db, tabla, rs)) {
            const QString archivo = trabajo.filePath(tabla);
            try {
                rs.save(archivo);
            } catch (const ZelError &e) {
                // Above all a table whose file the restore would refuse: no archive is written.
                throw ZelError(e.number(),
                               QStringLiteral("La tabla %1 no se puede resguardar. %2")
                                   .arg(tabla, e.description()),
                               e.source());
            }
            entradas.append({tabla, archivo});
        }
    }
    // Written before the commit: if the archive fails, the exception skips the commit of the
    // invalidated states.
    ResguardoZip::Escribe(QDir(carpeta).filePath(nombre + QStringLiteral(".zip")), entradas);
    transaccion.commit();
}

// Turns exceptions into a false result. motivo may be null, and it is filled only for a
// std::exception; after any other exception it keeps its old content, so callers should initialise
// it.
bool GuardarResguardo(const QString &carpeta, const QString &nombre, QString *motivo)
{
    try {
        Q_ASSERT(Inicio::gDataBase);
        Guarda(*Inicio::gDataBase, carpeta, nombre);
        return true;
    } catch (const std::exception &e) {
        if (motivo)
            *motivo = ErrorTexto::descripcion(e);
        return false;
    } catch (...) {
        return false;
    }
}

// Checks the whole archive before anything is extracted. The result keeps the order of the
// entries, which ExtraeArchivosResguardo relies on, and uses the catalogue's spelling: entries
// "ART" and "art" count as the same table twice.
QStringList ListarArchivosResguardo(const ResguardoZip::Lector &archivo)
{
    QHash<QString, QString> delResguardo;
    for (const QString &t : TablasResguardo())
        delResguardo.insert(t.toUpper(), t);
    QStringList tablas;
    for (const ResguardoZip::Entrada &e : archivo.entradas()) {
        // Only a bare table name: a folder, an absolute path or ".." never names one.
        const QString tabla = delResguardo.value(e.nombre.toUpper());
        if (tabla.isEmpty())
            throw fallaResguardo(QStringLiteral("El archivo contiene la entrada «%1», que no es "
                                                "una tabla del resguardo.")
                                     .arg(e.nombre));
        if (tablas.contains(tabla))
            throw fallaResguardo(
                QStringLiteral("El archivo contiene la tabla %1 más de una vez.").arg(tabla));
        // An empty text means the size is acceptable; otherwise it is the end of the error
        // message.
        if (const QString absurdo = ResguardoZip::TamanoAbsurdo(e); !absurdo.isEmpty())
            throw fallaResguardo(QStringLiteral("La entrada %1 del archivo ").arg(e.nombre) +
                                 absurdo);
        tablas.append(tabla);
    }
    return tablas;
}

// Position i in tablas must be entry i of the archive, so pass the list exactly as
// ListarArchivosResguardo returned it. Files are named after the catalogue's table, not after the
// entry.
void ExtraeArchivosResguardo(const ResguardoZip::Lector &archivo, const QStringList &tablas,
                             const QString &carpeta)
{
    Q_ASSERT(tablas.size() == archivo.entradas().size());
    for (int i = 0; i < tablas.size(); ++i)
        archivo.extrae(i, QDir(carpeta).filePath(tablas[i]));
}

bool RecuperarTablas(CDataBase &db, const QStringList &tablas, const QString &carpeta,
                     const Avance &avance)
{
    // Outside the try block on purpose: when an exception unwinds the block, the transaction ends
    // first and the statements are released later.
    Sentencias sentencias;
    try {
        Transaction transaccion(db);
        const int n = int(tablas.size());
        for (int i = 1; i <= n; ++i) {
            const QString &tabla = tablas[i - 1];
            if (!MantenimientoDb::ExisteTabla(db, tabla))
                throw fallaResguardo(
                    QStringLiteral("La tabla %1 no existe en la base de datos.").arg(tabla));
            // The table is emptied before its file is opened, so a damaged file is found only
            // afterwards; the commit after the loop is what makes the emptying final.
            MantenimientoDb::VaciaTabla(db, tabla);
            // Reported when a table starts loading, not when it is done: with three tables the
            // values are 33, 66 and 100.
            if (avance.tabla)
                avance.tabla(tabla, 100 * i / n);
            Recordset filas;
            try {
                filas = Recordset::openFile(QDir(carpeta).filePath(tabla));
            } catch (const ZelError &e) {
                throw ZelError(e.number(),
                               QStringLiteral("El archivo de la tabla %1 está dañado: %2")
                                   .arg(tabla, e.description()),
                               e.source());
            }
            copiaColumnasPresentes(db, filas, tabla, avance, sentencias);
        }
        // Needs all tables loaded, and comes before the commit so that an exception here abandons
        // the restore.
        BMain::ReseteaEstados();
        transaccion.commit();
        return true;
    } catch (const std::exception &e) {
        // The transaction object is already destroyed at this point, so it is not held open while
        // the user reads the message.
        Dialogs::message(QStringLiteral("[%1] %2")
                             .arg(ErrorTexto::numero(e))
                             .arg(ErrorTexto::descripcion(e)),
                         StringTable::text(100), Dialogs::Icon::Critical);
        return false;
    }
}

// Adds the rows to those already in the table: unlike RecuperarTablas it empties nothing, and it
// neither opens nor commits a transaction.
void ColumnasAusentes(CDataBase &db, Recordset &filas, const QString &tabla, const Avance &avance)
{
    Sentencias sentencias;
    copiaColumnasPresentes(db, filas, tabla, avance, sentencias);
}

// As strict as insertaFilas: the caller must list in omitir each file column the table lacks.
// Transaction and emptying are left to the caller.
void InsertoEnTabla(CDataBase &db, Recordset &filas, const QString &tabla,
                    const QStringList &omitir, const Avance &avance)
{
    Sentencias sentencias;
    insertaFilas(db, filas, tabla, omitir, avance, sentencias);
}

// Ignores case and surrounding blanks, so " art " matches "ART". insertaFilas builds its keys the
// same way, and the two must stay alike.
bool ExisteEnColeccion(const QStringList &lista, const QString &nombre)
{
    const QString buscado = nombre.trimmed().toUpper();
    for (const QString &s : lista)
        if (s.trimmed().toUpper() == buscado)
            return true;
    return false;
}

// A file that is not there is passed over, so the full list can be given even after an extraction
// that stopped halfway.
void BorrarArchivosResguardo(const QStringList &tablas, const QString &carpeta)
{
    for (const QString &t : tablas)
        QFile::remove(QDir(carpeta).filePath(t));
}

} // namespace Resguardo
