#pragma once

#include "Recordset.h"

#include <QString>

class CDataBase;

// The statements of the sheet-1 header and footer loaders. Each answers the record set it
// read (read-only, possibly empty); the declaration identifier and every code go in bound.
namespace ImpCaratulaDb {

// Descriptions of the transport mode (kind "A", PTR "MODTRN") and of the IVA condition
// (kind "B", PTR "CONTRI"): columns LPTRNAT and KIND.
Recordset descripcionesCabecera(CDataBase &db, const QString &modoTransporte, const QString &iva);
// The declaration's TPR row, with the one column asked for.
Recordset tpr(CDataBase &db, const QString &iddt, const QString &columna);
Recordset embalajes(CDataBase &db, const QString &iddt); // BUL: cbulnatemb
Recordset garantias(CDataBase &db, const QString &iddt); // LGP: clgpgar
Recordset pagos(CDataBase &db, const QString &iddt);     // LPP: year, number, account, medium
// The header's complementary data (ICPLDIF "D"): ccpl, mcpl, in the database's order.
Recordset datosComplementarios(CDataBase &db, const QString &iddt);
// The document types of options 1, 4 and 5 of PTR "CODDOC" valid at the operation date:
// CDOC, APTR, by option.
Recordset tiposDocumento(CDataBase &db);
// The header's documents of the three codes, by code: cdvddoc, ldvdrefdoc.
Recordset documentos(CDataBase &db, const QString &iddt, const QString &factura,
                     const QString &certificado, const QString &tercero);

// Footer.
bool tieneLiquidacion(CDataBase &db, const QString &iddt);
// The sum of a settlement column, or of the general lines of one type; Null when no row adds.
Value sumaLiquidacion(CDataBase &db, const QString &iddt, const QString &columna);
Value sumaLineas(CDataBase &db, const QString &iddt, const QString &tipo);
Value sumaBeneficios(CDataBase &db, const QString &iddt);
Value sumaDrawback(CDataBase &db, const QString &iddt);
// The IMPCCN row of a destination type: lptrnat.
Recordset umbralCanal(CDataBase &db, const QString &destinacion);
bool pidioImprimirConCanal(CDataBase &db, const QString &iddt);
Recordset fechaOficializacion(CDataBase &db, const QString &iddt); // dddtoficia
// Records, once, that the declaration prints with its channel (CPL option IMPRIMECONCANAL)
// with the central system's receipt. Raises when it cannot be stored.
void guardaImprimirConCanal(CDataBase &db, const QString &iddt, const QString &recibo);

} // namespace ImpCaratulaDb
