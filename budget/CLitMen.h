#pragma once

#include "Decimal.h"
#include "Recordset.h"
#include "Value.h"

#include <QDateTime>
#include <QString>

// The settlement lines of one general liquidation, held in memory while its budget is shown:
// one line per tax concept with its obligation type ("P" to pay, "G" to guarantee, blank for a
// benefit), amount, balance, BOCREX amount, due date (date zero: none) and motive. The lines
// go to LIT (to pay or guarantee) and to BNF at declaration level (benefits).
//
// The codes are fixed-width texts: they read back padded with blanks (concept 3, type 1,
// motive 4), so a line added with an empty type reads back as " ". The writers store them
// without the padding. Amounts stay exact decimals; a Null amount (only from a LIT row that
// had none) stays Null for GetMonto and reads as 0 everywhere else.
//
// One cursor is shared by every member, as the budget window walks it: PrimerConcepto, then
// GetConceptos and AvanzaConcepto until FinLiquidacion. A reader at no line raises.
class CLitMen
{
public:
    CLitMen();
    ~CLitMen();
    CLitMen(const CLitMen &) = delete;
    CLitMen &operator=(const CLitMen &) = delete;

    // Appends a line and leaves the cursor on it.
    void AddConc(const QString &pCtax, const QString &pTipo, const Value &pMonto,
                 const Value &pSaldo, const Value &pMontoboc, const QDateTime &pFVencim,
                 const QString &pMotivo);
    // Adds the amounts to the first line of the same concept code, whatever its type (its type,
    // date and motive stay), leaving the cursor after it; appends a line when none has the code.
    void AddVerifConc(const QString &pCtax, const QString &pTipo, const Value &pMonto,
                      const Value &pSaldo, const Value &pMontoboc, const QDateTime &pFVencim,
                      const QString &pMotivo);
    void AvanzaConcepto();
    // Appends the LIT lines of the liquidation whose type is pTipo ("*": all); False, adding
    // nothing, when LIT holds no line for it.
    bool Carga(const QString &pIddtext, const QString &pTipo);
    bool FinLiquidacion() const;
    QString GetCodigo() const;
    void GetConceptos(QString &pCtax, QString &pClittyp, Decimal &pMlit, Decimal &pMlitsal,
                      Decimal &pMlitboc, QDateTime &pDlitven, QString &pClitmot) const;
    Value GetMonto() const;
    Value GetMontoboc() const;
    Value GetSaldo() const;
    QString GetSMonto() const; // "1234,5": the regional form, no thousands separator
    // Leaves the cursor on the first line.
    bool HayConcepto(const QString &pCtax);
    // True when there is no line at all.
    bool HayLiquidacion() const;
    void PrimerConcepto();
    // Write the benefit lines to BNF (item "0000"), and the other lines to LIT, each all or
    // nothing: a line that cannot be stored fails the whole call and stores none. Both join
    // the caller's transaction when one is open, and leave the cursor past the last line.
    void ToArchivoBnf(const QString &pIddt);
    void ToArchivoLit(const QString &pIddt);

    // Whether a type read from a line or from LIT marks a benefit line (empty, blank or Null).
    static bool EsBeneficio(const Value &tipo);

private:
    void agrega(const QString &ctax, const QString &tipo, const Value &monto, const Value &saldo,
                const Value &montoboc, const QDateTime &vencim, const QString &motivo);

    Recordset m_rs;
};
