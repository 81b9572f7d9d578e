#pragma once

#include "Value.h"

#include <QString>

#include <memory>

class MensajeSrv;
class Vorn;

// The retrieval of officialized declarations: an officialized declaration comes down from the
// central system into the local tables (its header through the customs connection component,
// each item and its sub-items through "sd_nrec"), one reader per table. Also the check of a
// typed declaration number and the reply-cell converters, which other subsystems use.
namespace Reimpresion {

// The customs connection control through which the header comes down; the main window installs
// its own (nullptr removes it). Not owned.
void setComponente(Vorn *componente);

// Downloads the declaration of that official number in a mode ("0" post-shipment, "1" reprint,
// "2" interface files, "X" conversion) and hands back what its header says: the channel, the
// branch (cddtramo), the officialization date and the auxiliary state. A failure has been
// shown; the download is undone as a whole and a declaration that was local before is never
// touched.
bool TraeDeclaracion(const QString &pIddtext, const QString &pModo, QString &pCanal,
                     QString &pRamo, QString &pFechaOfic, QString &pEtaAux);
// The download of a reprint (mode "1"). A local copy of the number in state 2 or 3 (PTR type
// ETADDT) is deleted first; one in any other state is refused with message 405 and left as it
// is, and nothing is downloaded. True when the declaration has been downloaded: then, and only
// then, the local tables hold what this call wrote. The outputs as TraeDeclaracion's.
bool PreparaReimpresion(const QString &pIddtext, QString &pCanal, QString &pRamo,
                        QString &pFechaOfic, QString &pEtaAux);
// The header step of TraeDeclaracion: the item count and the declaration identifier as well.
bool TraeCaratula(const QString &pIddtext, const QString &pItem, const QString &pModo,
                  const QString &pCuit, qint16 &pItems, QString &pIddt, QString &pCanal,
                  QString &pRamo, QString &pFechaOfic, QString &pEtaAux);
// One item ("ART") and the sub-items of one item ("SBT") of a declaration being downloaded.
bool TraeITEM(const QString &pTabla, const QString &pIddt, const QString &pNart,
              const QString &pModo, QString &pNartGuardado);
bool TraeSubITEM(const QString &pTabla, const QString &pIddt, const QString &pNart);
// One "sd_nrec" request with cells (0,0) to (0,4) (the last two only when not empty); False,
// shown, when it fails, when its status is "ERR" or when the reply has fewer than two rows.
bool SolicitaTablas(std::unique_ptr<MensajeSrv> &grid, const QString &p0, const QString &p1, const QString &p2,
                    const QString &p3, const QString &p4);
// "Error al recuperar la información de la tabla <code>." titled "ZUR".
void ErrorTabla(const QString &pTabla);

// A typed declaration number: 16 characters (message 7031), its check letter (402) and the
// signed-in office in characters 3 to 5 (9106, titled "Reimpresión de Declaraciones").
// Each failure is shown; True when the number passed.
bool ValidaIddtext(const QString &pIddtext);

// A reply cell for a date column: the date of a dd/mm/yyyy text, Null when the cell is empty
// or no such date.
Value FechaONull(const QString &pTexto);
// A reply cell for an amount column, "." the decimal point: Null when empty or no number.
Value DecimalONull(const QString &pTexto);
// The item count of a header reply: a whole number of 16 bits, spaces around it allowed.
// Raises 13 when the cell is no whole number ("2.5", "1e3", "nan"), 6 when it does not fit.
qint16 Entero16(const QString &pTexto);
// The last four characters of "0000" and the text: "7" gives "0007".
QString FormatoItem(const QString &pTexto);

// The table readers, called in the order of ReimpresionBloques.h. Each takes the reply grid and
// the row index, raises every failure with " - Reimpresion.Get<tabla>" appended to its source,
// and returns True when its rows are stored.
// The header record: leaves the index where it was; hands back the declaration identifier,
// the channel, the branch, the officialization date (status cell 1) and the auxiliary state.
bool GetDDT(const MensajeSrv &grid, qint32 &fila, QString &pIddt, QString &pCanal,
            QString &pRamo, QString &pFechaOfic, QString &pEtaAux);
// The settlement record: reads the row after the given one and leaves the index past it.
bool GetLIQ(const MensajeSrv &grid, qint32 &fila);
// The transport record: reads the given row, leaves the index one further on.
bool GetTPR(const MensajeSrv &grid, qint32 &fila);
// The item record, with its quota descriptions: hands back the item number as stored. False,
// with the index unchanged, when a quota description cannot be stored.
bool GetART(const MensajeSrv &grid, qint32 &fila, QString &pNart);

#define REIMPRESION_BLOQUES(X)                                                                  \
    X(AFI) X(APL) X(APT) X(ARL) X(BNF) X(BUL) X(CCM) X(CIB) X(CID) X(CPL) X(DBK) X(DCM)        \
    X(DCN) X(DIB) X(DSC) X(DSN) X(DVD) X(Ict) X(LCF) X(LGP) X(LIT) X(LMsg) X(LPP) X(LQA)       \
    X(MMC) X(MRK) X(RGD) X(RTL) X(SBT) X(SRG) X(SVL) X(TDB) X(TRC)
#define REIMPRESION_DECLARA_BLOQUE(Tabla) bool Get##Tabla(const MensajeSrv &grid, qint32 &fila);
REIMPRESION_BLOQUES(REIMPRESION_DECLARA_BLOQUE)
#undef REIMPRESION_DECLARA_BLOQUE

} // namespace Reimpresion
