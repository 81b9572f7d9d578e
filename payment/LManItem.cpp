// The item's manual liquidation opened from the tariff object's request.
#include "LManItem.h"

#include "CAraCall.h"
#include "CDataBase.h"
#include "FrmLMan.h"
#include "Globals.h"
#include "FItemErrores.h"

#include <QTreeWidget>

namespace AraCallFnc {
namespace {

// The last concept of the base code gives the item's taxable base in both currencies.
void tomaBaseImponible(CAraCall &pAra)
{
    CDataBase &db = Inicio::baseDeDatos();
    QString importacion;
    db.PtrNat(QStringLiteral("IMPEXP"), 0, importacion);
    // The base concept's code depends on the direction of the operation: entry 1 of CODTAX when
    // IMPEXP matches gImpExp, entry 15 otherwise.
    const QString codigoBase = db.PtrCNat(QStringLiteral("CODTAX"),
                                          importacion == Constantes::gImpExp ? 1 : 15);
    const bool mismaDivisa = db.PtrCNat(QStringLiteral("DEVLIQ"), 1) == pAra.cddtdevfob;
    // The loop goes on after a match, so a later concept with the same code overwrites an earlier
    // one. Without a match both bases keep their values.
    for (const QuelobConceptoRef &c : *pAra.Conceptos()) {
        if (c->Codigo() != codigoBase)
            continue;
        pAra.MArtBasImp = c->Base();
        if (mismaDivisa) {
            pAra.MArtBasDiv = c->Base();
        } else if (!pAra.CotDivisa.toDecimal().isZero()) {
            // The base is in the settlement currency and is divided by the rate: 1000 at a rate of
            // 4 gives 250.
            pAra.MArtBasDiv = c->Base() / pAra.CotDivisa.toDecimal();
        } else {
            // Without a rate there is nothing to divide by, so both bases become zero, including
            // the one assigned just above.
            pAra.MArtBasDiv = Decimal();
            pAra.MArtBasImp = Decimal();
        }
    }
}

} // namespace

bool AbreLiqManualItem(const QString &pTipo, CAraCall &pAra)
{
    try {
        // The reloads stop at the first failure. This exit comes before the window is touched, and
        // it leaves LMan and LiqM as they were.
        if (!pAra.CargaConceptos() || !pAra.CargaBeneficios() || !pAra.CargaDocumentos())
            return false;
        FrmLMan &ventana = FrmLMan::Default();
        // The window works on the caller's object through this pointer, so it is set before
        // InitForm.
        ventana.gAraSrc = &pAra;
        if (pAra.MandroObj)
            ventana.MandroGral = pAra.MandroObj;
        QString norma = pAra.CArtNorma;
        // Starts as true, so the opening counts as cancelled only if InitForm sets it to false.
        bool confirmada = true;
        ventana.InitForm(QStringLiteral("ITEM"), norma, pTipo, confirmada);
        if (!confirmada) {
            pAra.LMan.clear();
            pAra.LiqM.clear();
            FrmLMan::Descarga();
            return false;
        }
        // The list belongs to the window, so it is consulted before Descarga. With no rows in it
        // the taxable base stays as it was.
        if (ventana.lstLiq->topLevelItemCount() > 0)
            tomaBaseImponible(pAra);
        FrmLMan::Descarga();
        return true;
    } catch (const std::exception &e) {
        pAra.LMan.clear();
        pAra.LiqM.clear();
        FrmLMan::Descarga();
        FItemErrores::muestra(nullptr, e, true);
        return false;
    }
}

} // namespace AraCallFnc
