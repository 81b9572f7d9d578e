#pragma once

#include <QString>

// The error log of batch runs ("BATCHLOG.LOG") and the source text helper of the error lists.
namespace BCompartido {

// Appends one row (ID, OPERAC, ERRNRO, ERRDESC) to the log at pCarpeta + pArchivo, trimmed;
// when that is empty, at Constantes::gArchivoBatchLog. The identifier keeps only what stands
// before its first "|". Each call reads the whole log and writes it whole again through a
// temporary file, so that a failure never loses the rows already logged. Errors reach the
// caller and the row is not stored.
void GrabaErrorLog(const QString &pId, const QString &pOperac, const QString &pErrNro,
                   const QString &pErrDesc, const QString &pCarpeta = QString(),
                   const QString &pArchivo = QString());

// The text between the last line break before the first "|" and that "|"; empty when the text
// has no "|" or begins with it.
QString TextoAntesDeBarra(const QString &pTexto);

} // namespace BCompartido
