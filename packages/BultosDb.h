#pragma once

#include "Decimal.h"
#include "Value.h"

#include <QString>
#include <QStringList>
#include <QVector>

class Recordset;

// The database layer of the packages window: its package lines (BUL), the manifest and
// transport columns of the declaration (DDT), the header's transport document (DVD) and the
// transport row (TPR), and the reference look-ups of its fields. It sees the window's data as
// plain values; the window passes and takes them.
//
// A package line is the nine texts of one row of the window's list, as shown: 0 packaging
// nature, 1 packaging type, 2 available quantity, 3 gross weight, 4 quantity to clear,
// 5 package numbers, 6 unit of measure, 7 quantity QBULDSP, 8 line number.
namespace BultosDb {

using LineaBulto = QStringList;

// "#,##": thousands grouped, no decimals, an empty text for 0 ("1.234", 2,7 shows "3").
QString FormatoCantidad(const Decimal &value);
// "#,##0.000": three decimals, thousands grouped.
QString FormatoPeso(const Decimal &value);
// "0.000": three decimals, no grouping.
QString FormatoTresDecimales(const Decimal &value);

// --- Storing ----------------------------------------------------------------------------------
// The four stores show an unexpected error's description in a box titled with the
// application name and answer their failure value; each is one transaction.

// Replaces the declaration's package lines by the list's lines whose quantity to clear is not
// 0. 0 for an empty list (nothing touched), a failed store or a line number that is no whole
// number of 16 bits; otherwise the line count plus one.
qint32 GrabaBultos(const QString &pIddt, const QVector<LineaBulto> &pLineas);

// What the window holds for the declaration's DDT row.
struct DatosDDT
{
    QString prefijo;           // AcCddtpfxtit
    QString numero;            // AcCddtcrpzn1
    QString manifiesto;        // LaIdsoDesc
    QString numeroManifiesto;  // LaCddtcrpzn2Desc, stored as a whole number
    QString letraManifiesto;   // LaCddtcrpzn3Desc
    QString marcas;            // AcCddtmrqnum
    QString deposito;          // AcCddtdep
    QString via;               // AcCddtmdetrn
    QString nombreTransporte;  // AcNddtimmtrn
    QString bandera;           // AcCddtpaytrn
    QString transportista;     // AcCddttransp
    Value vencimientoEmbarque; // AcDddtvenemb, kept as stored when empty
    Value arribo;              // AcDdtarvtrn, kept as stored when empty
    QString fraccionado;       // gFraccionado
    Decimal bultos;            // gBulDeclar
    Decimal pesoBruto;         // gPesoBruto
    QString afectaFraccion;    // gAfectaFraccion
    QString faltaSobra;        // gFalSob
};

// Writes the manifest, transport and package-total columns of the declaration and sets its
// package state invalid. The title line (prefix, number, blanks, manifest identifier ending
// in column 39) is rebuilt into pItit and ITIT only when prefix or number is filled. pIddtLeido
// receives the row's IDDT. False when there is no such row or the title does not fit.
bool GrabaDDT(const QString &pIddt, QString &pIddtLeido, const DatosDDT &pDatos, QString &pItit);

// Replaces the header's transport-document row. Without the subregime's title flag the row is
// only deleted. With it: a presence other than the yes code stores an empty reference and the
// no code; under the deposit flag the reference is the TPR row's ITIT (False, and the old row
// kept, when the declaration has no TPR row); else the title line pItit.
bool GrabaDVD(const QString &pIddt, const QString &pPresencia, const QString &pItit);

struct DatosTPR
{
    QString igco;       // gIgco
    QString transporte; // gltransp
    QString dapreg;     // gCtprdapreg
    Decimal pesoLineas; // gNldsmsrbrt
    QString tld;        // gctprtld
};

// Writes the transport columns of the declaration's TPR row, creating the row when missing;
// False without writing when table TPR holds no row at all.
bool GrabaTPR(const QString &pIddt, const DatosTPR &pDatos);

// The totals of the list: declared packages (column 4) and gross weight (column 3). False,
// after message 5010, when either is 0.
bool TotalizaBultos(const QVector<LineaBulto> &pLineas, Decimal &pBulDeclar, Decimal &pPesoBruto);

// The open declaration's subregime, valid at the operation date, has its deposit flag set.
bool TieneCstaDepalm();

// The package state of the declaration's row by its external number; False without the row.
bool MarcaEstadoBultos(const QString &pIddtext, const QString &pEstado);

// --- Loading ----------------------------------------------------------------------------------

// The declaration's stored package lines, as the list shows them.
QVector<LineaBulto> LeeBultos(const QString &pIddt);
// The declaration's stored package lines as the manifest loader lists them (Disponible from
// QBULDSO, "A Despachar" and QBULDSP with "#,##0").
QVector<LineaBulto> LeeBultosManifiesto(const QString &pIddt);

// Replaces the declaration's package lines by the rows of a packages reply (nine cells: line,
// nature, type, weight, unit, declared, to clear, package numbers, available; numbers with
// "." as decimal point), in one transaction. A cell that is no number raises and stores
// nothing. Answers the lines as the list shows a reply's rows, and in pTotal the sum of the
// quantities to clear, rounded to a whole number after each addition.
QVector<LineaBulto> ReemplazaBultos(const QString &pIddt, const QList<QStringList> &pFilas,
                                    Decimal &pTotal);

// The open declaration's DDT row by its external number, and its TPR row: False when missing.
bool LeeDeclaracion(const QString &pIddtext, Recordset &pRs);
bool LeeTransporte(const QString &pIddt, Recordset &pRs);
// Marks the declaration's general budget (by its external number) to be made again; a failure
// is ignored, as every check of the manifest title does it again.
void InvalidaPresupuesto(const QString &pIddtext);
// The presence code of the header's transport-document row; "" without such a row.
QString PresenciaDocumento(const QString &pIddt);
// The destination office (CDDTBURDST) of the declaration by its external number.
QString OficinaDestino(const QString &pIddtext);

// --- Look-ups ---------------------------------------------------------------------------------

// Whether the signed-in office, valid at the operation date, handles maritime (MODTRN option 2)
// or air transport (option 3).
bool AduanaOperaMaritimo();
bool AduanaOperaAereo();

// The help list of the deposits of the signed-in office valid at the operation date, by name:
// the query (name, code) with its values appended to pParams.
QString SqlDepositos(QList<Value> &pParams);

// Ports whose name begins with the text (taken literally: "%" and "_" are no wildcards),
// valid at the operation date, and every airline: rows of description and code.
QVector<QStringList> Puertos(const QString &pPrefijo);
QVector<QStringList> Aerolineas();

// The checks of a package line's nature and type. False with the ERR message in pError;
// pError untouched when accepted.
bool ValidaNatEmbalaje(const QString &pNaturaleza, const QString &pVia, const QString &pImpExp,
                       qint32 &pError);
bool ValidaTipoEmbalaje(const QString &pNaturaleza, const QString &pTipo,
                        const QString &pContenedor, const QString &pImpExp, qint32 &pError);

} // namespace BultosDb
