#pragma once

#include "Decimal.h"

#include <QString>
#include <QStringList>

class Recordset;

// The header check run of an imported declaration and the checks it shares with the item
// run. Every finding goes to the import's error list (AgregaError); the work record set is
// corrected in place, each change accepted at once.
namespace LeeArchivo {

// Checks the header of the declaration in the work record set: office, destination type,
// importer, agent, product code and indicator row end the run at their first finding; every
// later section always runs. True when nothing blocking was found. Sets the session's office,
// node, destination type and import/export kind to the declaration's; hold a GuardaSesion
// across the import to have them back afterwards.
bool DepuraDeclaracion(Recordset &rs);

// The session values the header run moves to the imported declaration's, put back when the
// guard goes, however the import ends.
class GuardaSesion
{
public:
    GuardaSesion();
    ~GuardaSesion();
    GuardaSesion(const GuardaSesion &) = delete;
    GuardaSesion &operator=(const GuardaSesion &) = delete;

private:
    QString m_aduana, m_mainHost, m_istaActual, m_impExp;
    bool m_esEntrada;
};

// A currency and amount pair of the header: both given, the amount not zero, the currency
// valid in DEV at the operation date. False with the reason (texts 1006 to 1009) in `mensaje`.
bool ValidaMonedaMonto(const QString &moneda, const Decimal &monto, QString &mensaje);

// The checks of one block of a header or item table. The caller filters the record set to the
// block and stands on its first line; the filter is left as it was. True when the block gave
// no blocking finding.
bool DepuraDCM(Recordset &rs); // PAC/ROM destinations of another Mercosur country
bool DepuraCCM(Recordset &rs); // export documents
bool DepuraCPL(Recordset &rs); // complementary information
bool DepuraDVD(Recordset &rs); // documents; adds the presence indicator when it is missing

// --- Helpers of the data checks.

// Removes the DDT lines whose field is not a column of the destination type's GEN row
// (CDDTBUR, CDDTIVA and IEXT always stay). False, removing nothing, without a valid GEN row.
bool DepuraCamposDDT(Recordset &rs);
// Deletes every line the current filter shows, each deletion accepted at once, then clears the
// filter.
void BorraRegistros(Recordset &rs);
// GEN.CDDTPRD of the subregime at the operation date; empty without a valid row.
QString ObtieneCddtprd(const QString &ista);

// A gross-income registration number NNN-NNNNNN-N with its check digit. Refused: the flag set
// and 9090 (form) or 9092 (check digit), the number untouched. Accepted: the number regrouped.
void ValidaNroIIBB(QString &numero, bool &error, int &nroError);
// 10 to 50 characters lose their dashes and are regrouped as NNN-NNNNNN-N...; others stay.
void FormateaNroIIBB(QString &texto);
// 9090 unless the text is NNN-NNNNNN-N, else 0.
int VerificaFormatoIIBB(const QString &texto);
// A jurisdiction adhered to the multilateral agreement in JRD at the operation date; else the
// flag and 2020. The number is written only on an error.
void ValidaJurisdiccion(const QString &codigo, bool &error, int &nroError);
// A distribution coefficient above 0 and at most 1; else the flag and 9091.
void ValidaCoeficiente(const Decimal &coeficiente, bool &error, int &nroError);
// True when the text occurs at most once in the list.
bool VerifUnico(const QString &texto, const QStringList &lista);

// A value of the file as it goes inside a description: on one line, no longer than its field.
QString ValorEnTexto(const QString &valor);

} // namespace LeeArchivo
