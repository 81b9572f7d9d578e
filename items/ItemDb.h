#pragma once

#include "Decimal.h"

#include <QList>
#include <QString>

class QuelobItem;

// Persistence of the item form.
namespace ItemDb {

// True when PTR holds a row with that code type and national code (and description object,
// when lptrnatobj is not empty), whatever its validity dates. A database failure reaches the
// caller.
bool ExistePTR(const QString &ctpt, const QString &cptrnat, const QString &lptrnatobj);

// True when the declaration has items; pEncontrado tells whether one of them has both state
// columns at the invalid code. An empty identifier has no items. Errors reach the caller.
bool HayItemsModificados(const QString &pIddt, bool &pEncontrado);

// The notation of a regional-nomenclature position: 1 for Naladisa (NNNN.NN.NN), 2 for GATT
// (NN.NN.NN.NN), 0 for any other text.
qint16 FormatoPosicion(const QString &pPosicion);

// Whether an item's amount fits the declaration total beside the other items of the open
// declaration: the amount (0 for an item of type "G") plus the column's sum over the other
// items that are not of type "G" does not exceed the total, or equals it once both are cut
// after two decimals. The column is one of the item's amount columns. Errors reach the caller.
bool VerifSumaItems(const Decimal &pValor, const QString &pColumna, const Decimal &pTotal,
                    const QString &pTipo, const QString &pNartext);

// The description of a tariff position (without its check letter) from the central system
// (sd_desczur). A failed service call is reported by the client in the error text's mode; a
// reply without a description gives message 2042: in a box titled with message 59 when
// pMuestra is set, else as "2042" in the error text.
bool ObtieneDescPosicion(const QString &pPosicion, const QString &pFecha, QString &pDescripcion,
                         QString &pErrText, bool pMuestra);

} // namespace ItemDb

// Item numbering and the checks the item form's indicator rules ask of the database.
namespace ItemDb {

// The next internal (NART) and external (NARTEXT) item numbers of the declaration: each the
// highest of its own column among the declaration's items plus one, as four digits; "0001"
// for a declaration without items. Errors reach the caller.
void ProximoItem(const QString &pIddt, QString &pNart, QString &pNartext);

// 2090 when the country is no PAY row valid at the operation date; 2091 when the position has
// the form NNNN.NN.NN, the open declaration is an import (IMPEXP option 0) and the country's
// CPAYALA is not the yes code; otherwise 0. Shows nothing.
qint16 ValidaPaisNalad(const QString &pPais, const QString &pPosicion);

// The highest item number of the declaration: NARTEXT when pCual is 0, else NART; 0 without
// items. Errors reach the caller.
qint16 UltimoItem(const QString &pIddt, qint16 pCual);

// Whether the declaration named in the open declaration's IDAL may be cancelled by it (PTR
// lists CANBI, TRCANBI and ECANBI by subregime); pIdal receives IDAL, "" when the open
// subregime is in neither list or the row is missing.
bool ObtieneIdalCancelable(QString &pIdal);

} // namespace ItemDb

// The value suffixes of one tariff position, the documents to present and the settlement.
namespace ItemDb {

// Makes SUFVAL hold the suffixes of the position (the key compared exactly as given): kept
// when they are there already, otherwise asked of the central system (sg_sufval) and stored in
// place of every row of the table in one transaction, so that a failure keeps the old set. A
// failed service call is reported in the error text's mode; False then, and when the old rows
// cannot be deleted. Other failures are raised with " - ItemDb.ActualizaSUFVAL" appended.
bool ActualizaSUFVAL(const QString &pPosicion, QString &pErrText);

// The suffix text of the item as a whole for the position: empty without suffixes, otherwise
// the checker's normalised form of pSufijos. A refused text is raised as -9999 with source
// "InitSufObj - ItemDB.CheckSuf0000"; pSufijos is emptied on every failure. Always True.
bool CheckSuf0000(const QString &pPosicion, QString &pSufijos, bool pTieneSufijos,
                  QString &pErrText);

// True when the document may not be declared absent: the tariff control asks for it ("SI"),
// or it is a mother-moment document (DOCMOM option 1) without a guarantee; a guaranteed one
// may be absent when the control answered "NO". A code DOC does not hold may be absent.
bool DocObligatorio(const QuelobItem &pDoc);

// The number rounded half away from zero to pDecimales places, with "." as decimal point and
// no grouping: the form the tariff control and the services read.
QString FormateaNumero(const Decimal &pValor, qint16 pDecimales);

// One row of SUFVAL.
struct FilaSufval
{
    QString sufval;
    QString descrip;
    QString zur;
    qint64 nroSuf = 0;
};

// Every row of SUFVAL (the suffixes of one position at most) in NRO_SUF order.
QList<FilaSufval> LeeSUFVAL();

// Deletes the stored settlement of the declaration (procedure sp_BorraDatosLiq).
void BorraDatosLiq(const QString &pIddt);

} // namespace ItemDb

// The importer of another declaration and the cancellation rules between destination types.
namespace ItemDb {

// The importer/exporter CUIT of the declaration with that official number, "" when the local
// tables do not hold it.
QString ObtieneCuitImpExp(const QString &pIddtext);

// 0 when a declaration of subregime pPropio may cancel one of subregime pCancelado at the date
// (dd/mm/yyyy); otherwise the number of the ERR message that says why: 491 (no STA row),
// 2075, 2076, 2077 (lists, nature, groups), 9085, 9086, 9087 (free zone) or 9152.
qint16 ValidaCancelacionDestinacion(const QString &pPropio, const QString &pCancelado,
                                    const QString &pFecha);

} // namespace ItemDb
