#pragma once

#include <QString>

class CAraCall;
class QTreeWidget;
class Tarvel;

// The tariff control's complementary-data, advantage and cancellation inputs taken from the
// item form's lists, so that a budget uses the data being edited, stored or not. A row's tag
// (column 0, Qt::UserRole) is "S" for a value suffix. Errors gain " - AraCallFnc.<procedure>".
namespace AraCallFnc {

// The list's rows split by tag into the suffix input (always put, empty when there is none)
// and the complementary-data input, the header's complementary data after the item's rows.
bool AraLoadInfCpl(const QString &pIddt, const QTreeWidget &pLVInfAd, Tarvel &pAra);
// One AgregaClave per row's code, or "*" once when the list is empty.
bool AraLoadVen(const QTreeWidget &pLVVen, Tarvel &pAra);
// "INDNCM": the yes code when a cancellation row's NCM indicator (column 8) is the yes code.
bool AraLoadDCN(Tarvel &pAra, const QTreeWidget &pLstCancel);
// The requests to other agencies against the item form's cancellations (each row's text is
// the cancelled declaration); see VerificaSito. Errors gain " - AraCallFnc.CheckSito".
bool CheckSito(const QTreeWidget &pLstCancel, CAraCall &pAra);

} // namespace AraCallFnc
