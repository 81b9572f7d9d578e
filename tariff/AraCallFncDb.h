#pragma once

#include <QString>

class Recordset;

// The SQL of the tariff calculation inputs. Each reader is True when it found a row.
namespace AraCallFncDb {

// The declaration's DDT row, by its identifier.
bool LeeDDT(const QString &pIddt, Recordset &pRs);
// The declaration's gross-income row (CCIBEXENTO, CCIBINSCON).
bool LeeCIB(const QString &pIddt, Recordset &pRs);
// Every jurisdiction valid at the operation date (cjrd) with the declaration's coefficient
// for it (qdibcoefic, null without a DIB row of the declaration).
bool LeeJurisdicciones(const QString &pIddt, Recordset &pRs);
// The STA row of the subregime valid at the operation date.
bool LeeSTA(const QString &pIsta, Recordset &pRs);
// The declaration-level complementary data (item "0000", origin "D").
bool LeeCplGral(const QString &pIddt, Recordset &pRs);
// Every CPL row of the item (or of the header for "0000").
bool LeeCpl(const QString &pIddt, const QString &pNart, Recordset &pRs);
// The advantages of the item.
bool LeeSRG(const QString &pIddt, const QString &pNart, Recordset &pRs);
// Whether a cancellation of the declaration, of any of its items, carries the NCM indicator
// given.
bool CancelacionNcm(const QString &pIddt, const QString &pSi);

} // namespace AraCallFncDb
