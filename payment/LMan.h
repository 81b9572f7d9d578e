#pragma once

#include "Quelob.h"

#include <QString>

class CAraCall;
class Mandro;
class QTreeWidget;
class Recordset;

// The data of an item's manual liquidation moved between the item's tariff object, the three
// lists the user edits (the concept lines of the manual liquidation form, the benefits and
// documents dialogs) and the manual-settlement control. It holds no state: every list is
// handed in. Column 0 of a list is the row's own text, columns 1 onwards its further texts.
//
// Concept lines: 0 abbreviation, 1 percentage ("*" for none), 2 base, 3 amount, 4 obligation,
// 5 guarantee motive, 6 concept code. Benefits: 0 description, 1 percentage, 2 base, 3 amount,
// 4 concept code. Documents: 0 code, 1 reference.
namespace LMan {

// The entry fields of a concept line, as the manual liquidation form holds them.
struct LineaConcepto
{
    QString concepto;
    QString coeficiente;
    QString base;
    QString obligacion;
    QString motivo;
};

// Hands the item's complementary data, value suffixes, the concept lines (code and amount) and
// the benefits (code and percentage) to the control, runs it with the window handle and merges
// its results: the computed concepts with an amount, whose code stands on a concept line, take
// the place of the item's concepts of the codes on the lines; the item's benefits are reloaded
// from its stored rows and the control's second list takes the place of those of the codes on
// the benefit lines. Run again on the same lines it gives the same lists. A control that refuses
// raises -9999 (source "ExeAra") with its reason, nothing merged; an amount or percentage that
// is no number raises before the control runs. False when the stored benefits cannot be
// reloaded; the item's concepts are then unchanged.
bool CallMandro(Mandro &pMandro, CAraCall &pAra, qint32 &hWnd, QTreeWidget &lstLiq,
                QTreeWidget &lstBNF);

// The lists filled from the collections ("LIQM" shows the concepts' bases).
void LlenarLstLQA(QTreeWidget &lstLiq, const QuelobConceptos &pConceptos, const QString &pTipoLiq);
void LlenarLstBNF(QTreeWidget &lstBNF, const QuelobConceptos &pBeneficios);
void LlenarLstDVD(QTreeWidget &lstDVD, const QuelobLista &pDocumentos);
// From DVD rows (code CDVDDOC, reference LDVDREFDOC).
void LlenarLstDVDRs(QTreeWidget &lstDVD, Recordset &pRs);

// The collections rebuilt from the lists, in list order.
void Lst2LqaItem(QuelobConceptos &pConceptos, QTreeWidget &lstLiq);
void Lst2BnfItem(QuelobConceptos &pBeneficios, QTreeWidget &lstBNF);
// Each listed document present (yes code) or not (no code) by its reference, its moment of
// presentation and the tariff's answer; documents no longer listed are dropped.
void Lst2DvdItem(QuelobLista &pDocumentos, QTreeWidget &lstDVD);

// True when every document the tariff asks for is in the documents list with what it needs;
// at the first that lacks it, a box names it and the result is False.
bool ValidaDocsExigidos(const QuelobLista &pDocumentos, QTreeWidget &lstDVD);

// Documents presented after the settlement (moment option 2 of "DOCMOM").
bool EsDocMomento2(const QString &pCodigo);
// A document of moment option 1 that can be guaranteed, which the tariff answered "NO".
bool EsDocGarantizable(const QuelobItem &pItem);

// The reference rows the manual liquidation checks, valid at the operation date: the TAX row
// of a concept, the DOC row of a document; false when there is none.
bool LeeTax(const QString &pCodigo, Recordset &pRs);
bool LeeDoc(const QString &pCodigo, Recordset &pRs);
// Internal document kinds (CODDOC options 1, 2, 4, 5 and 6) a manual liquidation does not take.
bool EsDocExcluido(const QString &pInterno);

// True when the entry fields make a concept line that may be inserted.
bool ValidaLineaConcepto(const LineaConcepto &pLinea, const QString &pTipoLiq);

} // namespace LMan
