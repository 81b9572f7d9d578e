#pragma once

#include <QString>

// The error log of batch runs ("BATCHLOG.LOG") and the source text helper of the error lists.
namespace BCompartido {

// Appends one row (ID, OPERAC, ERRNRO, ERRDESC) to the log at pCarpeta + pArchivo, trimmed;
// when that is empty, at Constantes::gArchivoBatchLog. The identifier keeps only what stands
// before its first "|". The file is a record-set file (Recordset::save). A log this routine
// left as it was gets the row in place; any other is read whole and written whole again
// through a temporary file. Either way a failure keeps the rows already logged: errors reach
// the caller and the row is not stored.
void GrabaErrorLog(const QString &pId, const QString &pOperac, const QString &pErrNro,
                   const QString &pErrDesc, const QString &pCarpeta = QString(),
                   const QString &pArchivo = QString());

// The text between the last line break before the first "|" and that "|"; empty when the text
// has no "|" or begins with it.
QString TextoAntesDeBarra(const QString &pTexto);

} // namespace BCompartido
