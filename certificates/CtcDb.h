#pragma once

#include "Decimal.h"

#include <QList>
#include <QString>

// The certificates that await registration: KETI (header, under a provisional number) and
// KIIM (its input lines). Every read and write is limited to the declarant who owns the
// number, so that two declarants sharing an office database never touch each other's.
namespace CtcDb {

struct Certificado
{
    int kieti = 0;
    QString agr;     // KCETIAGR, the declarant who owns it
    QString impexp;  // KCETIIMPEXP
    QString ncm;     // KCETINCM
    QString clase;   // KCETICLASE
    QString univta;  // KCETIUNIVTA
    Decimal qunivta; // KQETIUNIVTA
    QString ditr;    // KCETIDITR
    QString dtcn;    // KCETDTCN
};

struct Insumo
{
    int orden = 0; // KNIIMORDEN
    QString ncm;   // KCIIMNCM
    QString umm;   // KCIIMUMM
    Decimal cantidad, merma, resid;
};

// The declarant's certificate under the number; false when he has none there.
bool LeeCertificado(int pKieti, const QString &pAgr, Certificado &pCtc);

// Its input lines by order number, lowest first.
QList<Insumo> LeeInsumos(int pKieti);

// Whether KETI holds the number, whoever owns it.
bool NumeroOcupado(int pKieti);

// Writes the certificate with its lines (numbered 1..n in the order given), replacing what the
// declarant had under the number, in one transaction: a failure keeps the earlier rows. A number
// held by another declarant is refused with error -9999 and nothing changes.
void GrabaCertificado(const Certificado &pCtc, const QList<Insumo> &pInsumos);

// Deletes the declarant's certificate under the number with its lines, in one transaction; a
// number he does not hold changes nothing.
void BorraCertificado(int pKieti, const QString &pAgr);

// The help list of the declarant's stored certificates: number, importer/exporter, class and
// position, with the one value to bind.
QString ListaCertificadosSql();

} // namespace CtcDb
