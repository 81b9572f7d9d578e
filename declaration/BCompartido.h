#pragma once

#include "Decimal.h"
#include "Value.h"

#include <QDate>
#include <QList>
#include <QString>

#include <memory>

class CCtc;
class Recordset;
class SufObj;

// Shared declaration services.
namespace BCompartido {

// The numeric state code of a field-state letter: "O" 0, "P" -100, "F" 1, "V" -10, "S" -11,
// "D" -12, "C" -5, "1" to "5" give 2 to 6; any other text (lower case and empty included)
// gives -10000. Exact, case-sensitive comparison.
qint32 PesoEstadoItem(const QString &letter);

// The record set of the lines of a manifest title: in memory, no connection, empty and open,
// with the 13 fields cldsnatemb, nldsnbrpar, nldsnbrcls, nldsmsrbrt, tldsuntmsr, lldsnumcls,
// nldsdspded, tldsext, nldsnumlin, nldsfalsob, cant_total, peso_total and sob_total, in that
// order. Whatever the variable held is dropped.
void CreaRsLineas(Recordset &pRs);

// A provisional identifier for a new declaration: the year of the operation date (2 digits),
// the signed-in office, the open declaration's subregime, the next "NroInt" counter (6 digits)
// and "@". Every call consumes a counter value. Errors of the counter reach the caller.
QString NuevoIddtProvisorio();

// dd/mm/yyyy gives yyyymmdd; any text without "/" is read as ddmmyyyy and gives dd/mm/yyyy.
// Nothing is checked: another length is cut by the same positions.
QString ConvierteFecha(const QString &pFecha);

// The date of a dd/mm/yyyy text. A day or month out of range carries into the neighbouring
// month or year (30/02/2023 is 2 March 2023). Parts that are no numbers raise error 13.
QDate TextoAFecha(const QString &pFecha);

// Stores the operation date in PRM row "FecUltCx". False, with nothing shown, when it fails.
bool GrabaFecUltCx();

// The network node of the office valid at the operation date. Without such a row, or with
// a row without a node, shows message 1 or 2 of table ERR and answers False, leaving pNodo
// as it was. Database errors reach the caller.
bool ObtieneNodoAduana(const QString &pAduana, QString &pNodo);

// Runs sp_BorraComplement, which deletes an item's dependent rows before the item is stored
// again. Always True; errors reach the caller.
bool BorraComplement(const QString &pIddt, const QString &pNart);

// --- Manifest titles and package lines -------------------------------------------------------

// The quantity and weight to declare for the current line of a manifest-lines record set,
// from what entered the deposit. A surplus on a subregime of none of the destination types 1-3
// asks the user whether to declare it; a shortage is shown. pResultado receives
// Constantes::gNo for a shortage, else Constantes::gSi. pProcedimiento is the PROCDDT option of
// the declaration's procedure code; with option 2 outside free zone type 1, or option 1 inside
// it, the weight is the manifested gross weight. The record set is not moved.
void CalculaFaltaSobra(QString &pResultado, Recordset &pRsLineas, Decimal &pCantidad,
                       qint16 pProcedimiento, bool pZonaFranca, Decimal &pPeso);

// Whether the current title row may be assigned to the open declaration; False with the
// number of the ERR message in pError (200-226). pCandso receives the subregime's CSTACANDSO;
// pSiNo, on the import path of procedure option 1 in free zone or 2 outside it, the yes code
// when the document is in ETADSO state 2, else the no code.
bool ValidaTituloManifiesto(Recordset &pRsTitulos, QString &pCandso, const QString &pProcedimiento,
                            QString &pSiNo, qint32 &pError);

// Criteria of the in-memory filter (title rows, transfers), with the values quoted so that no
// value can change them: a field compared with a text, one fraction group, one manifest.
QString CriterioTexto(const QString &pCampo, const QString &pOperador, const QString &pValor);
QString FiltroFraccion(const QString &pNumero, const QString &pLetra);
QString FiltroManifiesto(const QString &pManifiesto);

// Whether some row of the current row's fraction is in a state that allows it. Leaves no
// filter in force.
bool VerifEstadoTitulo(Recordset &pRsTitulos);

// Whether the current row's fraction is also found under another document than pIdDocumento.
// The filter in force is put back.
bool FraccionEnOtraDeclaracion(const QString &pIdDocumento, Recordset &pRsTitulos);

// Whether the signed-in declarant is a user of the deposit at the signed-in office, at the
// operation date.
bool ValidaUsuarioDeposito(const QString &pDeposito);

// One package line of an imported declaration. False with the field's label and the number of
// the ERR message. A quantity text that is not a number raises.
bool ValidaLineaBulto(const QString &pEmbalaje, const QString &pTipoEmbalaje,
                      const QString &pTipoRechazado, const QString &pCantManifiesto,
                      const QString &pCantDeclarada, const QString &pCantUnidad,
                      const QString &pNaturaleza, bool pExporta, const QString &pTipoUnitario,
                      QString &pEtiqueta, qint32 &pError);

// --- Tariff positions and declaration numbers --------------------------------------------------

// Whether the last character is the check letter of the position's other characters (dots
// skipped). More than 12 such characters raise error 9.
bool VerifLetraPosicion(const QString &pPosicion);

// Checks a position and brings the compact form (12 characters) to the full one; on False the
// text is replaced by "Formato incorrecto." or "Dígito verificador incorrecto.".
bool ValidaPosicionArancelaria(QString &pPosicion);

// Whether the text has the full form NNNN.NN.NN.NNNL (the letter not checked).
bool ValidaFormatoPosicion(const QString &pPosicion);

// The number of a cancelled declaration: 1 accepted (12 characters, or a number from outside
// the national system with its check digit, after a notice), 0 a national number with its check
// letter, -1 malformed, -2 wrong check letter, -3 unknown office, -4 unknown subregime.
qint16 ValidaDestinacionCancelada(const QString &pAduana, const QString &pDestinacion);

// The control number of a stored benefit or settlement line, from its values in order:
// 0 to 32748.
qint16 CalculaChecksum(const QList<Value> &pValores);

// --- Verified FOB, transit deadline, item certificate ------------------------------------------

// The dollar FOB of the verified items, in local currency at the operation date; 0 without
// verified items. False after a message box.
bool TotalFobVerificado(const QString &pIddt, Decimal &pTotal);

// The transit deadline in days from the signed-in office to the destination; -1 without a row,
// shown as message 2222 when pErrText is blank, else pErrText becomes "2222".
qint16 PlazoTransito(const QString &pDestino, QString &pErrText);

// The product certificate of an item's cancellation lines: pCtc always receives a new object,
// with an empty identifier when none; the identifier is returned.
QString GetICtc(const QString &pIddt, const QString &pNart, std::shared_ptr<CCtc> &pCtc);

// --- Value suffixes ---------------------------------------------------------------------------

// Prepares the checker for the position: host key, connection, operation date, position, then
// Inicia. On failure False: pMsg blank shows "<description>[<number>]" in a box, anything
// else is replaced by that text.
bool InitSufObj(SufObj &pSufObj, const QString &pPosicion, QString &pMsg);

// Hands the suffix text to a prepared checker and replaces it with the checker's reply. On a
// refusal False: pErrText blank shows the description in a box, anything else is replaced by
// it; the suffix text keeps its value.
bool AplicaSufijos(QString &pSufijos, SufObj &pSufObj, QString &pErrText);

} // namespace BCompartido
