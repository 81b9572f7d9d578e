// The run's check of an item's sub-items.
#include "BatchFncVerif.h"

#include "BatchFncValida.h"
#include "CAraCall.h"
#include "ChequeosItemDb.h"
#include "FItemSubitemsDb.h"
#include "Globals.h"
#include "ItemDb.h"
#include "Recordset.h"
#include "UtilFnc.h"

namespace BatchFnc {

namespace {

// Checks an item's sub-items one by one and then their FOB sum against the item. The results
// travel in two ways: the totals through output parameters written only at the end, and the
// sub-item flag, catalogued flag and entered suffixes through the calculation object. Rows are
// updated during the pass with the unit price, quantity and EAN code. The first refusal ends the
// check with its number in the error text.
constexpr int MaximoSubitems = 300;

// Sets the number and answers False, so that a check can refuse in a single return.
bool rehusaSubitem(const char *pNumero, QString &pErrText)
{
    pErrText = QString::fromLatin1(pNumero);
    return false;
}

QString columnaTexto(const Recordset &pRs, const char *pColumna)
{
    return UtilFnc::LeeCampoTexto(pRs.value(QString::fromLatin1(pColumna)));
}

Decimal columnaDecimal(const Recordset &pRs, const char *pColumna)
{
    return UtilFnc::LeeCampoDecimal(pRs.value(QString::fromLatin1(pColumna)));
}

// The sub-item's EAN code under the item's field state; a sub-item without a code leaves the
// item not catalogued.
bool codigoEan(Recordset &pRs, qint32 pEstado, CAraCall &pAra, QString &pErrText)
{
    // From -100 down the field does not apply: a stored code is removed and the item is no longer
    // catalogued.
    if (pEstado <= -100) {
        pRs.setValue(QStringLiteral("CSBTCODEAN"), Value::null());
        pAra.CArtCatal = false;
        return true;
    }
    const QString codigo = columnaTexto(pRs, "CSBTCODEAN");
    // State 0 validates the code even when it is empty, state 1 only when there is one. In other
    // states the code is left unvalidated.
    if (pEstado == 0 || (pEstado == 1 && !codigo.isEmpty())) {
        if (!ValidaCodEAN(codigo, pErrText))
            return false;
        pRs.setValue(QStringLiteral("CSBTCODEAN"), UtilFnc::ConvierteNulo(codigo));
    }
    if (codigo.isEmpty())
        pAra.CArtCatal = false;
    return true;
}

} // namespace

QString ObtieneSufijosItem(const QString &pNart)
{
    QString sufijos;
    if (!FItemSubitemsDb::LeeSufijosItem(Constantes::gIddtActual, pNart, sufijos))
        return QString();
    return sufijos;
}

bool VerifSubitemUnico(const Recordset &pSubitem)
{
    return !ChequeosItemDb::HaySubitemIgual(Constantes::gIddtActual, columnaTexto(pSubitem, "NART"),
                                            columnaTexto(pSubitem, "CSBTSVL"),
                                            columnaDecimal(pSubitem, "MSBTUNITAR"),
                                            columnaTexto(pSubitem, "ISBT"));
}

bool VerifSCantEsp(const Decimal &pCantidad, const QString &pUnidadEsp, QString &pErrText)
{
    // Without a specific unit, or with "N", there is no specific quantity to check.
    if (pUnidadEsp.isEmpty() || pUnidadEsp == u"N")
        return true;
    return ValidaSCantEsp(pCantidad, pErrText);
}

bool ValidaSubitemsBatch(const QString &pNart, const QString &pUnidadEsp, const QString &pTipo,
                         const QString &pNartext, Decimal &pFobTotal, qint32 pEstadoEan,
                         Decimal &pCantEstTotal, CAraCall &pAra, QString &pErrText)
{
    pAra.CArtSBItem = Constantes::gSi;
    Recordset rs;
    if (!ChequeosItemDb::LeeSubitems(Constantes::gIddtActual, pNart, rs)) {
        pAra.CArtSBItem = Constantes::gNo;
        // With no sub-items the suffixes come from the item itself, so SufijosIng is filled on
        // either path.
        pAra.SufijosIng = ObtieneSufijosItem(pNart);
        return true;
    }
    // A single sub-item is refused: an item has none or at least two. The upper limit is
    // inclusive, so 300 pass and 301 do not.
    if (rs.recordCount() == 1)
        return rehusaSubitem("2136", pErrText);
    if (rs.recordCount() > MaximoSubitems)
        return rehusaSubitem("9082", pErrText);

    // Taken as catalogued until codigoEan meets a sub-item without a code; no later row sets it
    // back to true.
    pAra.CArtCatal = true;
    Decimal fobTotal;
    Decimal cantEstTotal;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        // Runs before this row's MSBTUNITAR is recomputed below, so the comparison uses the price
        // stored until now.
        if (!VerifSubitemUnico(rs))
            return rehusaSubitem("2139", pErrText);
        const Decimal cantDcl = columnaDecimal(rs, "QSBTUNTDCL");
        const Decimal fob = columnaDecimal(rs, "MSBTFOB");
        const Decimal cantEst = columnaDecimal(rs, "QSBTUNTEST");
        // The checks stop at the first failure, which leaves its own number in pErrText. The
        // declared quantity goes first because the unit price below divides by it.
        if (!ValidaSCant(cantDcl, pErrText) ||
            !VerifSCantEsp(columnaDecimal(rs, "QSBTDE"), pUnidadEsp, pErrText) ||
            !ValidaFobSubitem(fob, pErrText) || !ValidaQsbtUntEst(cantEst, pErrText) ||
            !codigoEan(rs, pEstadoEan, pAra, pErrText))
            return false;
        fobTotal += fob;
        cantEstTotal += cantEst;
        // An FOB of 150 over a declared quantity of 3 stores a unit price of 50.
        rs.setValue(QStringLiteral("MSBTUNITAR"), fob / cantDcl);
        rs.setValue(QStringLiteral("QSBTUNTDSP"), cantDcl);
        pAra.SufijosIng += columnaTexto(rs, "CSBTSVL");
        rs.update();
        rs.updateBatch();
    }
    if (!ItemDb::VerifSumaItems(fobTotal, QStringLiteral("MARTFOB"),
                                UtilFnc::LeeCampoDecimal(pAra.MDDTFOB), pTipo, pNartext))
        return rehusaSubitem("2131", pErrText);
    // Reached only when every row and the sum have passed, so on a refusal the caller's totals
    // stay as they were.
    pFobTotal = fobTotal;
    pCantEstTotal = cantEstTotal;
    return true;
}

} // namespace BatchFnc
