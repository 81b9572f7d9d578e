#pragma once

#include "Decimal.h"

#include <QString>

class CAraCall;

// The owners' answers to the calculation object's events: the item totals with their
// statistical values.
namespace AraCallFnc {

// The rows of the item form's sub-item list, as the totals read and write them: column n of a
// row is its n-th text. The form hands its list view over through this.
class FilasSubitem
{
public:
    virtual ~FilasSubitem() = default;
    virtual int Filas() const = 0;
    virtual QString Texto(int pFila, int pColumna) const = 0;
    virtual void PoneTexto(int pFila, int pColumna, const QString &pTexto) = 0;
};

// Columns of the sub-item list that the totals use.
enum ColumnaSubitem {
    ColFob = 2,          // FOB in the declaration's FOB currency
    ColFobDol = 6,       // FOB in the settlement currency, "#,##0.00"
    ColCantEst = 7,      // quantity in statistical units
    ColValorEst = 8,     // statistical unit value of the central system
    ColIndicador = 9,    // the central system's review indicator
    ColSufijos = 10,     // value suffixes
    ColActualizado = 11, // the affirmative code while columns 6, 8 and 9 are current
};

// The value test of a sub-item: on an import declaration its statistical unit value is above
// the declared one, on any other below it.
bool CheckValorEst(const Decimal &pValorEst, const Decimal &pValorDcl);

// The statistical totals of an item with sub-items, from the item form's list. Rows whose
// column 11 is not the affirmative code are refreshed first: suffixes checked, statistical
// value asked of the central system ("sd_edt"), FOB quoted into the settlement currency; the
// results are written back into the row, which becomes current. Every failure is raised
// (" - AraCallFnc.TotalAraSBT").
bool TotalAraSBT(FilasSubitem &pLista, CAraCall &pAra);

// The same for the item's SBT rows, every one refreshed and written back as soon as it is
// done. Failures gain " - AraCallFnc.TotalAraSBT_DB".
bool TotalAraSBT_DB(CAraCall &pAra);

// The statistical totals of an item without sub-items, from the object's own fields.
// Failures gain " - AraCallFnc.TotalARANoSBT".
bool TotalARANoSBT(CAraCall &pAra);

} // namespace AraCallFnc
