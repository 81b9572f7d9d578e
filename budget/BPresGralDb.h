#pragma once

#include "Decimal.h"
#include "Value.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

class CLitMen;
class Recordset;

// What the general budget stores besides its settlement lines: the settlement header and its
// quote, the payment and guarantee lines, the inspection certificates, and the readiness of
// the declaration for officialization. The window hands over what it shows as plain values;
// every store replaces the rows of its identifier in one transaction (joining the caller's
// when one is open), so a failure leaves the earlier rows as they were.
namespace BPresGralDb {

// --- settlement header and quote ------------------------------------------------------------

// The declaration's DDT row by its external number; False when there is none.
bool LeeDDT(const QString &pIddtext, Recordset &pRs);

// The header benefits (BNF) and then the header drawback amounts (DBK) of the declaration.
struct Beneficio
{
    QString tax;
    Decimal monto;
};
QList<Beneficio> LeeBeneficiosCaratula(const QString &pIddt);

// What the window knows of the header when the budget is accepted.
struct CabeceraLiq
{
    QString iddt;      // the open declaration's identifier, 16 characters
    Value ddtIddt;     // IDDT of the declaration row
    Value ddtImmioe;   // NDDTIMMIOE of the declaration row (importer or exporter)
    QString tipcmaDol; // PTR TIPCMA option 1, read when the window opened
    Decimal totPag;    // sum of the lines to pay
    Decimal totGar;    // sum of the lines to guarantee
};

// Replaces the declaration's LIQ row. With lines, their LIT rows are replaced in the same
// transaction: a header is never stored beside a partial set of its lines.
void GrabaLIQ(const CabeceraLiq &pCab, CLitMen *pLineas = nullptr);

// The document a pending settlement refers to (CLIQDOCREF of its LIQ row); nothing when the
// settlement has no row.
std::optional<QString> DocumentoReferidoLiq(const QString &pIliq);

// Writes the held local quote of the settlement currency (CalculaCotiz) into the declaration's
// TPR row, creating the row when missing. Failures, and a quote never obtained, are shown in
// an error box and leave TPR as it was; the call then returns normally.
void GrabaCotizTPR(const QString &pIddt);

// --- payment and guarantee lines ------------------------------------------------------------

// A line of the sub-account list as shown: year, account, means, deposit number, and the two
// amounts in the "#,##0.00" form.
struct LineaPago
{
    QString exe, tipcta, mdpago, bol;
    QString impPag, impCon;
};

// A line of the guarantee list as shown: guarantee number, motive, amount "#,##0.00".
struct LineaGarantia
{
    QString gar, mot;
    QString impGar;
};

// Replace the LPP (LGP) rows of the identifier with the lines. An amount that is not a number
// raises (type mismatch) and stores nothing.
void GrabaLPP(const QString &pIddt, const QList<LineaPago> &pLineas);
void GrabaLGP(const QString &pIddt, const QList<LineaGarantia> &pLineas);
// Removes the LPP, LCF and LGP rows of the identifier (after a refused payment).
void BorraLineasPago(const QString &pIddt);

// --- inspection certificates ----------------------------------------------------------------

// A line of the certificate list: the number with dashes (d-dd-dddddd-d) and "1" when its
// serial is of the 900000 series, else "0".
struct CertInsp
{
    QString numero;
    QString marca;
};

// The number's marker: "1" when its six-digit serial is above 900000. Takes the number with
// or without dashes.
QString MarcaCertInsp(const QString &pNumero);
// Whether the tenth digit of a ten-digit number is the check digit of the first nine.
bool VerifDigitoCertInsp(const QString &pNumero);
// Whether a line of the list is marked "1".
bool HayActaInspeccion(const QList<CertInsp> &pLista);
// Replaces the declaration's header-level certificate rows of DVD (document codes of CODDOC
// options 4, 5 and 6) with the list; one option 5 row closes the list when a line is marked.
void GrabaCertInsp(const QString &pIddt, const QList<CertInsp> &pLista);
// The list as stored: the rows of the option 4 and 6 codes, marked "0" and "1".
QList<CertInsp> LeeCertInsp(const QString &pIddt);

// --- officialization readiness --------------------------------------------------------------

// Whether the declaration (by IDDTEXT) may be officialized now: its budget is valid, its
// arrival and DJV dates are not after the operation date. A refusal shows message 1110, 1112
// or 1113 and answers False.
bool VerifOficializable(const QString &pIddtext);

// --- what a budget replaces -----------------------------------------------------------------

// The declaration's stored liquidation and header results as they were before a general
// budget opened: its LIQ and LIT rows, and its header LQA, BNC, BNF, DVD, MRK, RGD and LMSG
// rows.
class Respaldo
{
public:
    Respaldo();
    ~Respaldo();
    Respaldo(Respaldo &&) noexcept;
    Respaldo &operator=(Respaldo &&) noexcept;

private:
    struct Tablas;
    QString m_iddt;
    std::unique_ptr<Tablas> m_tablas;
    friend Respaldo TomaRespaldo(const QString &pIddt);
    friend void RestauraRespaldo(Respaldo &pRespaldo);
};

Respaldo TomaRespaldo(const QString &pIddt);
// Puts the rows back in one transaction, replacing what the budget wrote since; the snapshot is
// then spent. Nothing happens for a spent or empty one.
void RestauraRespaldo(Respaldo &pRespaldo);

} // namespace BPresGralDb
