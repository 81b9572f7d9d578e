#pragma once

#include <QString>

class CDataBase;

// What the item field checks share: how a refusal is reported and the open declaration's
// direction.
namespace BatchFncProtocolo {

// An empty or blank error text asks for the message to be shown.
bool esInteractivo(const QString &pErrText);

// Reports a refusal in the error text's mode and answers False: shows the message of table ERR
// in an error box, or writes its number into the error text.
bool rechaza(int pNumero, QString &pErrText);

// The one database object; error 91 when there is none.
CDataBase &base();

// The open declaration is an import: its indicator is the code of option 0 of PTR "IMPEXP".
bool esImportacion();

} // namespace BatchFncProtocolo
