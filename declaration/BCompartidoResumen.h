#pragma once

#include <QString>

class QWidget;

// The summary of an existing declaration before it is opened for modification.
namespace BCompartido {

// The declaration picker's mode when a declaration was last chosen: 0 to record, 1 to modify,
// 2 to delete.
extern qint32 gModoEleccion;

// What to open for the declaration with that external number:
// -1 its destination is not allowed for the user's agent type (message 409 has been shown);
//  0 the header form: no such declaration, picked for deletion, header not stored on the
//    operation date or not valid, or the user wants to change it;
//  1 the declaration, without officialization: the user keeps the header and the summary says
//    it cannot be officialized;
//  2 the same, ready to be officialized.
// For 1 and 2 the summary has been shown in the description window over the main window
// (pPrincipal) and closed by the user. Errors reach the caller.
qint16 ResumenDeclaracion(const QString &pIddtext, QWidget *pPrincipal = nullptr);

// Appends the items section of the summary for the declaration pIddt: their count, how many
// are valid and invalid, and the invalid ones' numbers five to a line. True when the
// declaration has at least one item, whatever their states. Errors reach the caller.
bool ResumenItems(const QString &pIddt, QString &pResumen);

} // namespace BCompartido
