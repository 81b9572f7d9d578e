#pragma once

#include "Decimal.h"

#include <QString>

class Recordset;

// The SQL of the total validation run.
namespace ValidacionDb {

// The declaration's items in the invalid state, by NARTEXT, open for writing. False when none.
bool ItemsInvalidos(const QString &pIddt, Recordset &pRs);
// The field-rule row (NOX) of the subregime and item type valid at the operation date.
bool FilaNox(const QString &pIsta, const QString &pCarttyp, Recordset &pRs);
// The item's row, open for writing. False when missing.
bool AbreItem(const QString &pIddt, const QString &pNart, Recordset &pRs);

// Procedure sp_BorraBatch: removes the rows an item's budget left (benefits, tax concepts,
// description, value suffixes, marks, rules, messages and models), so that storing a new
// budget leaves one set. What the broker typed for the item (sub-items, complementary data,
// advantages, cancellations, documents) stays.
void sp_BorraBatch(const QString &pIddt, const QString &pNart);

// FOB, freight and insurance summed over the declaration's items not of type "G" (0 without
// any).
struct Sumas
{
    Decimal fob;
    Decimal flete;
    Decimal seguro;
};
Sumas SumasItems(const QString &pIddt);
// The declaration's freight and insurance. False without its DDT row.
bool FleteSeguroDeclaracion(const QString &pIddt, Decimal &pFlete, Decimal &pSeguro);
// Adds the remainders to the freight and insurance of the first item (by number) not of type
// "G". False when there is none.
bool SumaRestosPrimerItem(const QString &pIddt, const Decimal &pFlete, const Decimal &pSeguro);

} // namespace ValidacionDb
