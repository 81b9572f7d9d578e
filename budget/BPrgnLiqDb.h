#pragma once

#include "Decimal.h"

#include <QString>

class Recordset;

// The SQL of the general budget's settlement concepts and header-level results.
namespace BPrgnLiqDb {

struct ConceptoCaratula
{
    QString codigo;
    Decimal monto;
    Decimal base;
    QString tipo;
    Decimal coeficiente;
    QString motivo;
    Decimal montoBoc;
};

// The header concepts (LQA) and benefits (BNC) of an earlier budget, before the new ones.
void BorraConceptosCaratula(const QString &pIddt);
void BorraBeneficiosCaratula(const QString &pIddt);
void InsertaConceptoCaratula(const QString &pIddt, const ConceptoCaratula &pConcepto);
void InsertaBeneficioCaratula(const QString &pIddt, const ConceptoCaratula &pBeneficio);
// The header documents but the two kept; False when the statement failed.
bool BorraDocumentosCaratula(const QString &pIddt, const QString &pCodTitulo,
                             const QString &pCodFactura);

// The settlement's concept rows, grouped by tax, type and motive (blanks around the motive do
// not count).
bool LeeConceptosLiq(const QString &pIliq, Recordset &pRs);
// The gross-income jurisdictions of the declaration valid at the operation date, with their
// tax concept.
bool LeeJurisdicciones(const QString &pIddt, Recordset &pRs);

} // namespace BPrgnLiqDb
