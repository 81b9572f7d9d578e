#pragma once

#include "Decimal.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class QCryptographicHash;
class QIODevice;
class Recordset;

namespace CargasDb {
struct Huella;
}

// Reading of the declaration files written by other broker software.
namespace LeeArchivo {

// Whether a typed or read text is a well-formed number under the mask "#,##0.0" or
// "#.##0,0" (its second character groups, its sixth is the decimal separator): only digits,
// a leading "-", at most one decimal separator, and the same number whether read digit by
// digit or by the regional conversion. A text with grouping characters, or with more
// significant digits than a double holds, is refused; nothing is ever raised.
bool EsNumeroValido(const QString &text, const QString &mask);

// State of the running import.
extern bool gCancelar;  // the user asked the import to stop
extern bool gHayAvisos; // a check corrected or noted something that does not stop the import
// The errors of the running import; null until the first one is recorded and again once
// they are written.
extern std::unique_ptr<Recordset> gRsErrores;

// One step of a pass over a line or a row: the caller advances its activity bar and lets
// the message loop run, so that the cancel button is seen.
using Paso = std::function<void()>;

// What the header check run keeps for the item check run of the same import; the driver
// clears all but gIdalDDT before each import.
extern QString gIndBul; // the destination type's indicator of the package table
extern QString gIndTrc; // the destination type's indicator of the third-party table
extern Decimal gMddtFob; // the header's amounts whose currency pairs were accepted
extern Decimal gMddtFle;
extern Decimal gMddtAss;
extern QString gIdalDDT;

// --- The work record set: one row per field line of the file.

// Declared sizes of its text fields.
inline constexpr int TamTabla = 10;
inline constexpr int TamCampo = 20;
inline constexpr int TamValor = 200;
inline constexpr int TamLinea = 10;

// Fields TABLA, CAMPO, VALOR, LINEA, BLOQUE, ITEM, TIPO on a new, empty, disconnected set.
void CreaEstructura(Recordset &rs);
// Appends one row, its edit ended; the caller accepts its added rows with updateBatch() once
// it has added them all. A text longer than its field is cut with a visible mark.
void AgregaRegistro(Recordset &rs, const QString &tabla, const QString &campo, const QString &valor,
                    int bloque, int item, const QString &linea, int tipo);

// A text cut to `size` characters, its last one the mark "…" when anything was cut.
QString Recorta(const QString &text, int size);

// --- The syntax pass.

enum class Clase { Tabla, Campo };

// Cleans one line and tells a section line (kind Tabla, its table name) from a field line
// (kind Campo, column name and value). False, with the message, for anything else, for an
// empty table name and for an empty value ("<COLUMN>-Valor erroneo.").
bool SeparaLinea(QString &linea, Clase &clase, QString &nombre, QString &valor, QString &mensaje);

// The lines of a device read a piece at a time, so that a file is never held whole: each
// ends at CR LF or at a lone CR; a lone LF stays inside its line. A last line without an end
// counts too.
class LectorLineas
{
public:
    static constexpr qsizetype TamPieza = 64 * 1024;
    // Reads no more than `tope` bytes (none: to the end), each fed to `suma` when given.
    explicit LectorLineas(QIODevice &device, qsizetype tamPieza = TamPieza, qint64 tope = -1,
                          QCryptographicHash *suma = nullptr);
    // The next line without its end; False at the end of the device.
    bool siguiente(QByteArray &linea);
    // The device stopped giving bytes before its end.
    bool fallo() const { return m_fallo; }
    // The bytes taken from the device so far.
    qint64 leidos() const { return m_leidos; }

private:
    QIODevice &m_device;
    qsizetype m_tamPieza;
    qint64 m_tope;
    QCryptographicHash *m_suma;
    qint64 m_leidos = 0;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    qsizetype m_buscado = 0; // where the search for the next CR goes on
    bool m_fin = false;
    bool m_fallo = false;
};

// The lines of a file's bytes, as LectorLineas splits them.
QList<QByteArray> SeparaLineas(const QByteArray &bytes);

// Reads the file into the work record set a line at a time; False when it recorded an error,
// was cancelled, or the batch-run log appeared. Bytes are Windows-1252; a NUL or a byte that
// page leaves undefined is an error of its line. It reads no more than the file measured when
// it was opened (or `medido`, what the caller measured before), and raises when the file does
// not measure that, or changes, while it is read: another program is still writing it. What
// it read, size and fingerprint, goes to `leido`.
bool VerificaSintaxis(const QString &archivo, Recordset &rs, const Paso &paso = {},
                      CargasDb::Huella *leido = nullptr, qint64 medido = -1);
// The same over bytes already read.
bool VerificaSintaxisBytes(const QByteArray &bytes, Recordset &rs, const Paso &paso = {});

// True when the bytes hold letters past ASCII and read as UTF-8 throughout: a file saved in
// UTF-8 rather than Windows-1252, whose accents would be stored garbled ("Ã‘" for "Ñ").
bool EsUtf8(const QByteArray &bytes);
// The same for a file, of its first `medido` bytes at most (none: what it measures when
// opened); False when it cannot be read (the syntax pass reports that).
bool ArchivoEnUtf8(const QString &archivo, qint64 medido = -1);

// --- The table-structure and repeated-record passes.

// DDT first and once, then the header tables, the first ART, then the item tables. Records
// only the first finding.
bool VerificaTablas(Recordset &rs, const Paso &paso = {});
// Every table with keys, each checked by VerificaRepetidos; False when one held a repeat.
bool VerificaClaves(Recordset &rs);
// On a set filtered to the key rows of one table: records the first block whose joined key
// equals an earlier block's, and sets `encontrado`.
void VerificaRepetidos(Recordset &rs, bool &encontrado);

// --- The error list and the error file.

// Records one error; an empty number text is -9999. Texts longer than their field are cut
// with a visible mark.
void AgregaError(const QString &item, const QString &source, const QString &numero,
                 const QString &texto);
// The error file beside an input file: its own extension ".TXT" (any case) replaced by
// ".ERR", or ".ERR" appended; the folder and the case are kept.
QString NombreArchivoErrores(const QString &archivo);
// The error file's content for the list: one line per error, tab-separated number, source,
// text and item, CR LF at each end, Windows-1252. A tab or line break inside a text is
// written as a blank.
QByteArray TextoArchivoErrores(Recordset &errores);
// Shows the error list in its window (title, list); the caller gives the window.
using VerErrores = std::function<void(const QString &titulo, Recordset &errores)>;
// Deletes an earlier error file, writes the list there, shows it and drops it. A failure asks
// Retry or Cancel; Cancel drops the list unshown.
void EscribeMensajes(const QString &archivoErrores, const VerErrores &verErrores);

// Splits a path at its last "/": the folder keeps it (empty when there is none), the file
// name is the rest.
void SeparaRuta(const QString &ruta, QString &carpeta, QString &archivo);

} // namespace LeeArchivo
