#pragma once

#include "Recordset.h"
#include "Value.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

#include <memory>

class CDataBase;

// The SQL of the reference download: table INI, the emptying and filling of a downloaded
// table, and the news with their sequence numbers. Every value is bound; every table and
// column name has been checked against the local schema before it reaches a statement text.
namespace TelecargaDb {

// One row of INI: the version and the office of the copy last loaded.
struct FilaIni
{
    QString tabla;
    Value fecini; // Null until the first complete load
    Value aduini;
};
// Every INI row, keyed by the table code in capitals.
QHash<QString, FilaIni> LeeIni(CDataBase &db);
// A table listed for the first time: its row, without a version.
void AgregaIni(CDataBase &db, const QString &tabla, const QString &aduana);
// The version date and office of a table just loaded (inside its transaction).
void GrabaVersion(CDataBase &db, const QString &tabla, const QDate &fecha, const QString &aduana);

// Whether the download may replace a table the central system names.
enum class Destino {
    Referencia,  // a local table that holds reference data
    NoExiste,    // not a table of the local database (or not a name at all)
    DelPrograma, // a table of the program's own work: declarations, counters, bookkeeping
};
Destino DestinoDeTabla(CDataBase &db, const QString &tabla);

// The local columns of a table, in order, with their types.
QList<FieldInfo> ColumnasLocales(CDataBase &db, const QString &tabla);

// Empties a table, or only the rows of one office when an office column is given.
void VaciaTabla(CDataBase &db, const QString &tabla, const QString &columnaAduana,
                const QString &aduana);
// The INSERT of a row of these columns, with one bound value per column.
QString TextoInsert(const QString &tabla, const QStringList &columnas);

// The rows of one table, through one statement prepared once: a downloaded table brings
// thousands of rows of one shape. Made before the transaction it inserts in, and released
// after it: on PostgreSQL a statement cannot be released inside a failed transaction. A row
// that fails leaves rolling back to the caller.
class Insercion
{
public:
    Insercion(CDataBase &db, const QString &tabla, const QStringList &columnas);
    ~Insercion();
    Insercion(const Insercion &) = delete;
    Insercion &operator=(const Insercion &) = delete;
    // Raises with the database's text when the row is refused.
    void inserta(const QList<Value> &valores);
    // Done inserting: the statement no longer holds the transaction up.
    void termina();

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

// The value a reply field stands for in a column of the given ADO type: the empty text is
// Null, numbers come with "." as decimal point, dates as dd/mm/yyyy or yyyymmdd, texts as they
// are. Raises (error 13) when the text is not a value of the type.
Value ValorDeCampo(QStringView texto, int tipo, const QString &columna);

// The last sequence number loaded of a kind of news; "-1" when the table has no row.
QString LeeSecuencia(CDataBase &db, const QString &tabla, const QString &columna);
// The new sequence number: the table's one row, inserted the first time.
void GrabaSecuencia(CDataBase &db, const QString &tabla, const QString &columna,
                    const Value &numero, bool primera);

} // namespace TelecargaDb
