#pragma once

#include "Quelob.h"

#include <QList>
#include <QString>
#include <QStringList>

class CAraCall;

// The results of the declaration-level tariff calculation stored as header rows (item "0000")
// and listed for the header budget form, where the user later confirms the documents.
namespace BPrgn {

// A row of a list of the header budget form: its text and its sub-items 1 to 5.
struct FilaCaratula
{
    QString texto;
    QStringList subItems;
    bool operator==(const FilaCaratula &) const = default;
};

// What the header budget form shows of the header-level results: lstLQA ("Concepto",
// "Importe", "Base Imponible", "Porcentaje", "Obligación", "Motivo"), lstDVD ("Documento",
// "Descripción", "Presencia", "Referencia", "Valor") and its documents list gDoc. The routines
// append to the lists as they stand.
struct ListasCaratula
{
    QList<FilaCaratula> lstLQA;
    QList<FilaCaratula> lstDVD;
    QuelobListaRef gDoc;
};

// The calculation's concepts into LQA, replacing the header rows of an earlier budget (one
// transaction), and into lstLQA, in list order.
void GrabaConceptosCaratula(const QString &pIddt, CAraCall &pAra, ListasCaratula &pCaratula);
// The calculation's benefits into BNC, replacing an earlier budget's (one transaction), and
// into lstLQA, after the concepts.
void GrabaBeneficiosCaratula(const QString &pIddt, CAraCall &pAra, ListasCaratula &pCaratula);
// The documents to present: gDoc takes the calculation's list; the header documents other than
// the invoice and the transport title are dropped (a failed delete leaves them and goes on);
// lstDVD gets one row a document.
void CargaDocumentosCaratula(const QString &pIddt, CAraCall &pAra, ListasCaratula &pCaratula);

} // namespace BPrgn
