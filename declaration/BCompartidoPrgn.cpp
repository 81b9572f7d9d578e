// The driver of a declaration's general budget and the benefit lines of its settlement.
#include "BCompartidoPresupuesto.h"

#include "BPrgnCaratula.h"
#include "BPrgnCertInsp.h"
#include "BPrgnConceptos.h"
#include "CAraCall.h"
#include "CDataBase.h"
#include "CLitMen.h"
#include "CatalogoIdentificadores.h"
#include "Dialogs.h"
#include "ErrorTexto.h"
#include "Globals.h"
#include "ItemDb.h"
#include "Recordset.h"
#include "UtilFnc.h"
#include "ZelError.h"

#include <QApplication>

namespace BCompartido {
namespace {

CDataBase &basePrgn()
{
    // The shared connection is looked up by name at each call and not held here, so no member of
    // it can outlive a change made by Inicio.
    return Inicio::baseDeDatos(QStringLiteral("BCompartido"));
}

// One line a tax code of the rows (ordered by it): the sum of its amounts, through pAgrega.
// True when a line was added.
template <typename Agrega>
bool sumaPorTax(Recordset &pRs, const char *pTax, const char *pMonto, Agrega pAgrega)
{
    bool agregado = false;
    // Only the inner loop advances the recordset, and it stops at a change of code, so the rows
    // must arrive sorted by pTax. Rows 010/5, 010/7, 011/3 give pAgrega (010, 12) and (011, 3);
    // unsorted rows would hand it the same code twice.
    while (!pRs.eof()) {
        const QString tax = UtilFnc::LeeCampoTexto(pRs.value(QLatin1String(pTax)));
        Decimal suma;
        while (!pRs.eof() && UtilFnc::LeeCampoTexto(pRs.value(QLatin1String(pTax))) == tax) {
            suma = suma + UtilFnc::LeeCampoDecimal(pRs.value(QLatin1String(pMonto)));
            pRs.moveNext();
        }
        pAgrega(tax, suma);
        agregado = true;
    }
    return agregado;
}

} // namespace

bool PresupuestoGeneral(CLitMen &pLineas, PresupuestoGral &pPresupuesto,
                        BPrgn::ListasCaratula &pCaratula)
{
    try {
        const QString &iddt = pPresupuesto.iddt;
        CAraCall &ara = *pPresupuesto.araCall;
        // The stored liquidation goes first, so that what the steps below store is not mixed with
        // the result of an earlier run.
        ItemDb::BorraDatosLiq(iddt);
        if (pPresupuesto.arancel)
            (void)ara.PresupuestarCaratula();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        struct Cursor
        {
            // The destructor gives the cursor back on the early false, on the normal end and on an
            // exception. In the last case it runs before the handler, so the error box already has
            // the normal cursor.
            ~Cursor() { QApplication::restoreOverrideCursor(); }
        } cursor;
        BPrgn::GrabaConceptosCaratula(iddt, ara, pCaratula);
        BPrgn::GrabaBeneficiosCaratula(iddt, ara, pCaratula);
        BPrgn::CargaDocumentosCaratula(iddt, ara, pCaratula);
        // The flag is read after the calculation and the header steps have run. When it is off,
        // certificados keeps what the caller had in it.
        if (ara.CertifInsp)
            pPresupuesto.certificados = BPrgn::CargaCertInsp(iddt);
        if (!BPrgn::CargaConceptosLiq(iddt, pLineas, pPresupuesto.tiptaxG,
                                     pPresupuesto.qddtRegSus))
            return false;
        // This comes after the settlement lines are loaded, because the BNC sums are added to
        // lines already in pLineas.
        CalculaBnf(iddt, Constantes::gSi, pLineas);
        return true;
    } catch (const std::exception &e) {
        Dialogs::message(QStringLiteral("Error [%1]: %2")
                             .arg(ErrorTexto::numero(e))
                             .arg(ErrorTexto::descripcion(e)),
                         QString::fromUtf16(ApplicationTitle) + QStringLiteral(" - Error"),
                         Dialogs::Icon::Critical);
        return false;
    }
}

void CalculaBnf(const QString &pIddt, const QString &pGraba, CLitMen &pLineas)
{
    try {
        CDataBase &db = basePrgn();
        const QDateTime cero = Value::dateZero();
        Recordset bnf;
        db.GetRs(QStringLiteral("SELECT CBNFTAX, MBNF FROM BNF WHERE IBNF = ? ORDER BY CBNFTAX"),
                 {Value(pIddt)}, bnf);
        bool agregado = sumaPorTax(bnf, "CBNFTAX", "MBNF", [&](const QString &tax, Decimal suma) {
            pLineas.AddConc(tax, QString(), Value(suma), Value(Decimal()), Value(Decimal()), cero,
                            QString());
        });
        Recordset bnc;
        db.GetRs(QStringLiteral("SELECT CBNCTAX, MBNC FROM BNC WHERE IBNC = ? ORDER BY CBNCTAX"),
                 {Value(pIddt)}, bnc);
        // BNF goes before BNC so that its lines exist when AddVerifConc runs. The |= operator does
        // not short-circuit: BNC is read and added even when BNF already gave lines.
        agregado |= sumaPorTax(bnc, "CBNCTAX", "MBNC", [&](const QString &tax, Decimal suma) {
            pLineas.AddVerifConc(tax, QString(), Value(suma), Value(Decimal()), Value(Decimal()),
                                 cero, QString());
        });
        // With no rows in either table nothing is written, whatever pGraba says.
        if (agregado && pGraba == Constantes::gSi)
            pLineas.ToArchivoBnf(pIddt);
    } catch (...) {
        rethrowWithSource(QStringLiteral("BCompartido.CalculaBnf"));
    }
}

void BorraLiquidacionGeneral(const QString &pIddt)
{
    // The same number is matched on ILIQ in LIT but on ILIQEXT in LIQ.
    Catalogo::BorraRegistros(QStringLiteral("LIT"), QStringLiteral("ILIQ"), pIddt);
    Catalogo::BorraRegistros(QStringLiteral("LIQ"), QStringLiteral("ILIQEXT"), pIddt);
}

} // namespace BCompartido
