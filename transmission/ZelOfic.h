#pragma once

#include <QString>

#include <functional>

class MensajeSrv;

// Officialization: a declaration, or one part of it, sent to the central system as request
// grids built block by block, one block per local table. A block is a header row, one data row
// per record and an end-of-block row, which the builder writes. Nothing is trapped here: a
// failure while a message is built reaches the caller, and that message is not sent.
namespace ZelOfic {

enum TipoOficializacion {
    OficDeclaracion = 0,
    OficItem = 1,
    OficIngBrutos = 2,
    OficBultos = 3,
    OficPresupGral = 4,
    OficBorraItem = 6,
};

// The network user identifier of the signed-in user, as the customs connection control of the
// main window answers it. The main window installs the source; without one it is empty.
void setIdRed(std::function<QString()> source);
QString IdRed();

// The one entry of the forms: builds and sends the messages of the operation type. True when
// the service call (both, for an item) succeeded. An empty error text lets the service client
// show failures; a non-empty one keeps it silent and receives the failure's number.
bool EnviaOficializacion(const QString &pIddt, const QString &pNart, int pTipo,
                         const QString &pIdRed, QString &pErrText, bool pPostCar,
                         bool pLiquidacion);
// The same for a form: the network user identifier of the signed-in user (IdRed above).
bool EnviaOficializacion(const QString &pIddt, const QString &pNart, int pTipo,
                         QString &pErrText, bool pPostCar = false, bool pLiquidacion = true);

// The message builders, reached through the dispatcher.
bool EnviaDeclaracion(const QString &pIddt, const QString &pIdRed, bool pPostCar,
                      QString &pErrText, bool pLiquidacion);
bool EnviaItem(const QString &pIddt, const QString &pNart, const QString &pIdRed,
               QString &pErrText, bool pPostCar);
bool EnviaDatosItem(const QString &pIddt, const QString &pNart, const QString &pIdRed,
                    QString &pErrText, bool pPostCar);
bool EnviaCancelaciones(const QString &pIddt, const QString &pNart, const QString &pIdRed,
                        QString &pErrText, bool pPostCar);
bool EnviaIngBrutos(const QString &pIddt, const QString &pIdRed, bool pPostCar,
                    QString &pErrText);
bool EnviaBultos(const QString &pIddt, const QString &pIdRed, bool pPostCar, QString &pErrText);
bool EnviaPresupGral(const QString &pIddt, const QString &pIdRed, bool pPostCar);
bool EnviaBorraItem(const QString &pIdRed, const QString &pNart);

// PAC/origin certification. EnviaCertPacOri sends every marked item of the open declaration
// and is True when all were accepted or none is marked. EnviaCertPacPost does the same for the
// items with destination documents of the post-shipment form's declaration (its local
// identifier). Each item travels through EnviaCertPacItem, whose blocks carry the rows of the
// declaration it is given. A block travels when its table holds rows of the whole declaration:
// the marks and export documents under the open declaration, the destination documents under
// pIddtPost (the post-shipment form's declaration) or, when that is empty, the open one. An
// item for which no block is written sends nothing and counts as accepted.
bool EnviaCertPacOri();
bool EnviaCertPacPost(const QString &pIddtPost);
bool EnviaCertPacItem(const QString &pIddt, const QString &pNart, const QString &pIdRed,
                      QString &pErrText, bool pOmiteVacio, const QString &pIddtPost = QString());

// The block serializers. With pOmiteVacio set the query runs first and a table without rows
// writes nothing and gives False; clear, the header row is written first and the result is
// True. The row counter names the next row and advances with every row written.
void AgregaFinBloque(MensajeSrv &grid, qint32 &fila);

// Header row at row 0, data row at row 1; True when the record exists.
bool AgregaDDT(MensajeSrv &grid, const QString &pIddt, const QString &pIdRed);
bool AgregaART(MensajeSrv &grid, const QString &pIddt, const QString &pIdRed,
               const QString &pNart);

// The tables of the blocks below, for the declarations here and the definitions.
#define ZELOFIC_TABLAS_DECLARACION(X)                                                          \
    X(TRC) X(APL) X(APT) X(DEP) X(BUL) X(LIT) X(LPP) X(LGP) X(LCF) X(CIB) X(DIB)
#define ZELOFIC_TABLAS_ITEM(X)                                                                 \
    X(CID) X(AFI) X(BNF) X(CDB) X(CPL) X(DBK) X(DCN) X(DVD) X(ICT) X(LQA) X(SBT) X(SRG)     \
    X(TDB) X(LMSG) X(MRK) X(RGD) X(MAPL) X(DSN) X(RTL) X(DCM) X(MMC) X(CCM)

// Declaration-level blocks: no item number (header cell 3 is "0000").
#define ZELOFIC_AGREGA_DECLARACION(Tabla)                                                       \
    bool Agrega##Tabla(qint32 &fila, MensajeSrv &grid, const QString &pIddt,                   \
                       const QString &pIdRed, bool pOmiteVacio);
ZELOFIC_TABLAS_DECLARACION(ZELOFIC_AGREGA_DECLARACION)
#undef ZELOFIC_AGREGA_DECLARACION
// With pOmiteVacio set the block needs the liquidation flag as well.
bool AgregaLIQ(qint32 &fila, MensajeSrv &grid, const QString &pIddt, const QString &pIdRed,
               bool pOmiteVacio, bool pLiquidacion);
// Always a block, a header row alone when the table has no rows.
bool AgregaBNC(qint32 &fila, MensajeSrv &grid, const QString &pIddt, const QString &pIdRed);

// Blocks of one item, or of the declaration with item number "0000".
#define ZELOFIC_AGREGA_ITEM(Tabla)                                                              \
    bool Agrega##Tabla(qint32 &fila, MensajeSrv &grid, const QString &pIddt,                   \
                       const QString &pNart, const QString &pIdRed, bool pOmiteVacio);
ZELOFIC_TABLAS_ITEM(ZELOFIC_AGREGA_ITEM)
#undef ZELOFIC_AGREGA_ITEM

// An item block by its table's name (one of the tables above), for a builder that asked
// beforehand which tables hold rows (ZelOficDb::TablasConFilas): with conFilas clear the
// table is taken as empty and not read.
bool AgregaItem(const QString &tabla, bool conFilas, qint32 &fila, MensajeSrv &grid,
                const QString &pIddt, const QString &pNart, const QString &pIdRed,
                bool pOmiteVacio);

} // namespace ZelOfic
