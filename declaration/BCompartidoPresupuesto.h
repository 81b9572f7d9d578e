#pragma once

#include "BPresGralDb.h"
#include "Decimal.h"
#include "Value.h"

#include <QString>

class CAraCall;
class CLitMen;
class Recordset;

namespace BPrgn {
struct ListasCaratula;
}

// The declaration services around its general budget: the checks before it opens and the
// driver that prepares its settlement.
namespace BCompartido {

// The checks before a general budget of the declaration (by its external number). False: the
// budget is not opened, pMensaje says why. True: pOk tells whether the declaration-level
// tariff calculation may run, and pMensaje, when not empty, is a notice to show. Nothing is
// shown here; the drawback step may write the declaration's drawback columns.
bool VerifOkPrgn(const QString &pIddt, bool &pOk, QString &pMensaje);

// The items of the declaration against its header: numbering, states, final products, the
// header amounts (to 1 decimal), the gross weight and the advantage's dollar FOB ceiling.
// pCodigo names the last finding (1 item not valid, 2 amounts, 3 weight, 4 advantage FOB, 5
// none); pMensaje gets the finding's text (not cleared on entry). False stops the budget.
bool ValItemsSec(const QString &pIddt, const Decimal &pFob, const Decimal &pFlete,
                 const Decimal &pSeguro, const Decimal &pPesoBruto, QString &pMensaje,
                 qint16 &pCodigo, const QString &pIbul);

// Whether the declaration's subregime requires product certificates and no cancellation line
// carries one.
bool FaltanCertificados(const QString &pIddt);

// What the driver works on: the declaration's IDDT and suspension term (QDDTREGSUS) from the
// budget window's DDT row, the tariff switch, the TIPTAX code of the lines to guarantee and the
// window's calculation object.
struct PresupuestoGral
{
    QString iddt;
    Value qddtRegSus;
    bool arancel = false;
    QString tiptaxG;
    CAraCall *araCall = nullptr;
    // Filled when the calculation asks for inspection certificates: the stored ones.
    QList<BPresGralDb::CertInsp> certificados;
};

// The settlement of the declaration: its stored liquidation deleted, the declaration-level
// calculation run (when the switch allows it), the header concepts, benefits and documents
// stored and listed into pCaratula, the certificates loaded when the calculation asks for them,
// the settlement lines loaded into pLineas and one benefit line a tax code added. False after
// the error box, or when the lines cannot be loaded (their routine told why).
bool PresupuestoGeneral(CLitMen &pLineas, PresupuestoGral &pPresupuesto,
                        BPrgn::ListasCaratula &pCaratula);

// One benefit line a tax code of BNF, then the BNC sums added to the line of their tax code;
// with pGraba the yes code, the benefit lines go to BNF as header rows.
void CalculaBnf(const QString &pIddt, const QString &pGraba, CLitMen &pLineas);

// Drops the general liquidation stored for the declaration (a header that was changed).
// Failures are not reported.
void BorraLiquidacionGeneral(const QString &pIddt);

} // namespace BCompartido
