#pragma once

#include "CargasDb.h"
#include "Dialogs.h"
#include "LeeArchivo.h"
#include "Value.h"

#include <QList>
#include <QString>

#include <functional>

struct CatalogColumn;
class Recordset;
class QWidget;

// The passes of an import that check the file against the database and store it.
namespace LeeArchivo {

// Shows a text in the progress panel's label.
using Rotulo = std::function<void(const QString &)>;

// --- The field-structure pass.

// Every field line against the database's column catalogue: unknown columns and missing
// columns that may not be null are errors; TIPO written from the column's type; the identifier
// columns the insertion assigns, the first DDDTOFICIA and repeated fields of a section removed
// (a repeat is a notice). False when it recorded an error; True on a cancel request.
bool VerificaCampos(Recordset &rs, const Paso &paso = {}, const Rotulo &rotulo = {});

// --- The data pass.

// Item numbers in order (short ones padded to four digits), then every value against its
// column's type; a valid decimal gets "," as its separator. False when it recorded an error;
// True on a cancel request after the item numbers.
bool VerificaDatos(Recordset &rs, const Paso &paso = {});
// A date dd/mm/yyyy that exists, from 1800 to 3000; False with text 957 or 958.
bool ValidaFecha(const QString &texto, QString &mensaje);
// A number with "." as its decimal point and at most `enteros` integer and `decimales`
// decimal digits; False with one of the texts 959 to 962.
bool ValidaNumero(const QString &valor, int enteros, int decimales, QString &mensaje);
// The columns of ART and DDT that the clean-up against the destination's indicator rows
// always keeps. A plain search of the name followed by "|" in the list text.
bool EsCampoFijoART(const QString &campo);
bool EsCampoFijoDDT(const QString &campo);

// --- The size of a file.

// The largest file a declaration can give, from the columns of its tables in the catalogue.
qint64 TamanoMaximoArchivo(const QList<CatalogColumn> &catalogo);
// The refusal of a file past that size, naming its size and the limit.
QString ArchivoDemasiadoGrande(qint64 tamano, qint64 limite);
// The refusal of a file that another program changed while it was read: the size it had when
// measured, the size it has now (the same: rewritten; -1: it cannot be measured any more).
QString ArchivoCambiado(qint64 medido, qint64 ahora);

// --- The insertion.

// Stores the checked declaration under a new provisional number, every block in one
// transaction, its states invalid; then deletes the input file. `numero` is the new number,
// or empty when nothing was stored: any refused statement rolls the whole declaration back and
// records why in the error list. The key lines it adds stay in the work record set.
// `leido` is what the syntax pass read of the file: it is recorded with the declaration, and
// the file is deleted only while it still holds exactly that; a file changed since is kept,
// and `conservado` says so.
// A file whose content was stored before, while that declaration exists, is refused (the
// error names it) and deleted, as its load would have deleted it.
void InsertaDeclaracion(Recordset &rs, QString &numero, const QString &archivo,
                        const CargasDb::Huella &leido, QString *conservado = nullptr);
// The external number of the declaration the file's content became when it was loaded before,
// while that declaration exists; empty for a file never stored. The content looked at goes to
// `huella`.
QString DeclaracionDelArchivo(const QString &archivo, CargasDb::Huella *huella = nullptr);
// The refusal of a file loaded before: it names the file and the declaration, and whether the
// file was deleted or kept (changed since it was read).
QString YaCargado(const QString &archivo, const QString &declaracion, bool quitado = true);
// Deletes the input file when it still holds what was read; False, the file kept, when
// another program changed it since. A file already gone is no file to keep.
bool QuitaArchivoLeido(const QString &archivo, const CargasDb::Huella &leido);
// The notice of a stored file kept because it changed after it was read.
QString ArchivoConservado(const QString &archivo);
// The INSERT of one block, given its lines in order: column names from the lines (the field
// pass has checked them against the catalogue), values as bound parameters typed by TIPO.
struct Insercion
{
    QString sql;
    QList<Value> valores;
};
Insercion ArmaInsert(Recordset &rs, const QList<int> &lineas);

// --- Helpers of the checks and of the backup restore.

// The box of the header-field validators: deletes "INTERFAZ.LOG" of the work folder (a
// failure is no matter) and shows the box; returns the answer.
Dialogs::Answer MsgBoxInterfaz(const QString &texto, Dialogs::Icon icono, Dialogs::Buttons botones,
                               const QString &titulo, QWidget *parent = nullptr);
// The file dialog of the backup restore, titled `titulo`: mode 0 opens, 1 saves, any other uses
// `archivo` as it came. Starts in the setting "BAK" (else in `carpeta`) on `archivo`. On return
// `archivo` is the full path and `carpeta` that path without the file's name (the whole path
// when it names no file); a cancel (the dialog's cancel error) or any failure gives two empty
// texts.
void SeleccionaArchivo(QString &carpeta, QString &archivo, const QString &titulo, int modo,
                       const QString &filtro, QWidget *parent = nullptr);

} // namespace LeeArchivo
