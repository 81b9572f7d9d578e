// The item totals: statistical values of the item or of its sub-items, the value test and
// the sums the tariff control receives.
#include "AraCallFnc.h"

#include "AraCallDb.h"
#include "BCompartido.h"
#include "CAraCall.h"
#include "CDataBase.h"
#include "CalculaCotiz.h"
#include "CatalogoIdentificadores.h"
#include "CatalogoMensajes.h"
#include "Globals.h"
#include "Recordset.h"
#include "SufObj.h"
#include "UtilFnc.h"
#include "ZelError.h"
#include "ZelSrvConsultas.h"

#include <memory>

namespace AraCallFnc {
namespace {

// Option 0 of IMPEXP means import. The answer decides which way the value test runs.
bool esImportacionTotales()
{
    return Inicio::baseDeDatos(QStringLiteral("AraCallFnc"))
               .NatPtr(QStringLiteral("IMPEXP"), Constantes::gImpExp) == 0;
}

// What the central system gave for one sub-item.
struct Refresco
{
    Decimal fobLiq; // FOB in the settlement currency
    Decimal valor;  // statistical unit value, 0 when none
    QString indicador;
};

// The suffix checker of one call, prepared for the item's position when it has suffixes. It is
// let go whatever happens; only a run that ends well calls Libera first.
std::unique_ptr<SufObj> preparaChequeo(const CAraCall &pAra)
{
    // A null checker means the position takes no suffixes; the callers then skip the check and
    // pass the sub-item's suffixes on as they stand.
    if (!pAra.PosTieneSuf)
        return nullptr;
    auto chequeo = std::make_unique<SufObj>();
    QString msg = QStringLiteral("0");
    if (!BCompartido::InitSufObj(*chequeo, pAra.Iespnce, msg))
        throw ZelError(ZelError::DomainNumber, msg, QStringLiteral("InitSufObj"));
    return chequeo;
}

// The sub-item's suffixes as the checker normalises them; False with the checker's reason.
bool sufijosAceptados(SufObj &pChequeo, QString &pSufijos, QString &pErrText)
{
    // On success pSufijos is replaced by the checker's own form, and that form is what the callers
    // store in the row and send to the central system.
    pErrText = QStringLiteral("0");
    if (!BCompartido::AplicaSufijos(pSufijos, pChequeo, pErrText))
        return false;
    pSufijos = pChequeo.Sufijo0000();
    return true;
}

[[noreturn]] void rechazaSufijos(const QString &pErrText)
{
    throw ZelError(ZelError::DomainNumber, pErrText, QStringLiteral("CheckSuf"));
}

// The statistical value of the item (or one of its sub-items, with its suffixes).
void consultaValorEst(const CAraCall &pAra, const QString &pSufijos, Decimal &pValor,
                      QString &pIndicador)
{
    Value valor;
    QString errText = QStringLiteral("0");
    if (!ZelSrv::ConsultaEDT(pAra.Iespnce, pSufijos, pAra.Cartpayori, pAra.Cartpayprc, pAra.Cartuso,
                             pAra.CartPagReg, pAra.CartCalDst, Constantes::gImpExp, valor,
                             pIndicador, errText)) {
        // On failure errText carries a message number, not a message; the text comes from the
        // catalogue. A text that is no number becomes 0.
        const int numero = errText.toInt();
        throw ZelError(numero, Catalogo::ObtieneTextoMensaje(numero), QStringLiteral("CallEdt"));
    }
    pValor = valor.toDecimal();
}

// Statistical value and FOB in the settlement currency of one sub-item. CotDivisa is 0 while
// the quote is asked and becomes the quote once it is known.
Refresco consultaSubitem(CAraCall &pAra, const QString &pSufijos, const Decimal &pFobDivisa)
{
    Refresco r;
    // The statistical value is asked first, so a failure there leaves CotDivisa untouched, while a
    // failure of the quote leaves it at 0.
    consultaValorEst(pAra, pSufijos, r.valor, r.indicador);
    CDataBase &db = Inicio::baseDeDatos(QStringLiteral("AraCallFnc"));
    pAra.CotDivisa = Decimal();
    Decimal cotiz;
    QString errText = QStringLiteral("0");
    const bool ok = CalculaCotiz::SrvSdImpco(
        pAra.cddtdevfob, db.PtrCNat(QStringLiteral("DEVLIQ"), 1), db.OperDate(), pFobDivisa,
        QStringLiteral("LIQ"), Constantes::gImpExp, r.fobLiq, cotiz, errText);
    // A quote of 0 counts as a failure even when the call succeeded, and gets its own message;
    // when the call failed, the service's text is kept.
    if (ok && cotiz.isZero())
        errText = QStringLiteral("La cotización de %1 es 0").arg(pAra.cddtdevfob);
    if (!ok || cotiz.isZero())
        throw ZelError(ZelError::DomainNumber, errText, QStringLiteral("CalculoCotizacion"));
    pAra.CotDivisa = cotiz;
    return r;
}

// The running sums of one call.
struct Sumas
{
    bool importacion = true;
    // valorDcl and valorEst are quantity times unit value, declared and statistical; diferencia
    // adds up statistical value less FOB and can be negative.
    Decimal fob, cantidad, valorDcl, valorEst, diferencia;
    // These take in only the sub-items that fail the value test.
    Decimal fobFalla, estFalla, cantFalla;
    bool hayFalla = false;
    bool revisar = false; // some sub-item's indicator is "S"

    // Adds one sub-item. On an import, FOB 100, quantity 10 and a statistical unit value of 12
    // give a declared unit value of 10: valorEst grows by 120 and diferencia by 20, and as 12 is
    // above 10 the failing sums grow by 100, 120 and 10.
    void suma(const Decimal &pFob, const Decimal &pCantidad, const Decimal &pServicio,
              const QString &pIndicador)
    {
        // The item form refuses a quantity of 0; a stored one values the sub-item at 0.
        const Decimal unitarioDcl = pCantidad.isZero() ? Decimal() : pFob / pCantidad;
        // Without a statistical value the declared one stands in, so the sub-item cannot fail the
        // strict comparison below.
        const Decimal unitarioEst = pServicio.isZero() ? unitarioDcl : pServicio;
        fob += pFob;
        cantidad += pCantidad;
        valorDcl += pCantidad * unitarioDcl;
        valorEst += pCantidad * unitarioEst;
        // With quantity 0 the product is 0, so the whole FOB is taken off the difference.
        diferencia += pCantidad * unitarioEst - pFob;
        if (CheckValorEst(unitarioEst, unitarioDcl)) {
            hayFalla = true;
            fobFalla += pFob;
            estFalla += pCantidad * unitarioEst;
            cantFalla += pCantidad;
        }
        if (pIndicador == u"S")
            revisar = true;
    }
};

// Releases the checker and turns the sums into the object's totals. It runs after the last row, so
// a failure on the way leaves these totals as they were. Take the import sub-item above and a
// second with FOB 300, quantity 10 and statistical unit value 20: the second passes, as 20 is
// below 30. The difference is 20 - 100 = -80 and MontoFOBEstadistico 400 - 80 = 320.
void cierra(CAraCall &pAra, const Sumas &s, std::unique_ptr<SufObj> &pChequeo)
{
    if (pChequeo)
        pChequeo->Libera();
    pChequeo.reset();
    // Stays 0 when the differences add up to 0; it does not then hold the plain FOB.
    pAra.MontoFOBEstadistico = Decimal();
    if (!s.diferencia.isZero())
        pAra.MontoFOBEstadistico = s.fob + s.diferencia;
    if (s.cantidad.isZero()) {
        pAra.QartUnst = Decimal();
        pAra.QartValst = Decimal();
    } else if (s.hayFalla) {
        // Only sub-items of quantity 0 failing leave nothing to divide by.
        pAra.QartValst = s.cantFalla.isZero() ? Decimal() : s.estFalla / s.cantFalla;
        pAra.QartUnst = s.cantFalla.isZero() ? Decimal() : s.fobFalla / s.cantFalla;
    } else {
        // As for an item without sub-items: declared and statistical unit value of the whole.
        pAra.QartUnst = s.fob / s.cantidad;
        pAra.QartValst = s.valorEst / s.cantidad;
    }
    // Both are 0 when no sub-item failed.
    pAra.gTotFobgarst = s.fobFalla;
    pAra.gTotFobRecom = s.estFalla;
    // Set by the central system's indicator, not by the value test.
    pAra.InvalidARA = s.revisar;
}

} // namespace

// Both comparisons are strict: equal values pass in either direction.
bool CheckValorEst(const Decimal &pValorEst, const Decimal &pValorDcl)
{
    if (esImportacionTotales())
        return pValorEst > pValorDcl;
    return pValorEst < pValorDcl;
}

bool TotalAraSBT(FilasSubitem &pLista, CAraCall &pAra)
{
    return trapped(QStringLiteral("AraCallFnc.TotalAraSBT"), [&] {
        Sumas sumas;
        std::unique_ptr<SufObj> chequeo = preparaChequeo(pAra);
        for (int fila = 0; fila < pLista.Filas(); ++fila) {
            // A current row skips the suffix check and both queries; its stored texts go straight
            // into the sums.
            if (pLista.Texto(fila, ColActualizado) != Constantes::gSi) {
                QString sufijos = pLista.Texto(fila, ColSufijos);
                QString errText;
                if (chequeo && !sufijosAceptados(*chequeo, sufijos, errText)) {
                    // The refused suffixes are wiped from the row before the error is raised. Rows
                    // finished earlier stay current, so a repeated run does not ask for them
                    // again.
                    pLista.PoneTexto(fila, ColSufijos, QString());
                    rechazaSufijos(errText);
                }
                if (chequeo)
                    pLista.PoneTexto(fila, ColSufijos, sufijos);
                const Refresco r = consultaSubitem(
                    pAra, sufijos, Catalogo::ConvierteDecimal(pLista.Texto(fila, ColFob)));
                // Reached only when value and quote have both arrived; a row whose query failed
                // stays marked as not current.
                pLista.PoneTexto(fila, ColActualizado, Constantes::gSi);
                pLista.PoneTexto(fila, ColFobDol, r.fobLiq.format(2));
                pLista.PoneTexto(fila, ColValorEst, r.valor.toLocaleString());
                pLista.PoneTexto(fila, ColIndicador, r.indicador);
            }
            // The sums read the texts back from the list, so a row just refreshed counts with its
            // FOB at 2 decimals, the same as it will on a later run.
            sumas.suma(Catalogo::ConvierteDecimal(pLista.Texto(fila, ColFobDol)),
                       Catalogo::ConvierteDecimal(pLista.Texto(fila, ColCantEst)),
                       Catalogo::ConvierteDecimal(pLista.Texto(fila, ColValorEst)),
                       pLista.Texto(fila, ColIndicador));
        }
        cierra(pAra, sumas, chequeo);
        return true;
    });
}

bool TotalAraSBT_DB(CAraCall &pAra)
{
    return trapped(QStringLiteral("AraCallFnc.TotalAraSBT_DB"), [&] {
        Recordset rs;
        if (!AraCallDb::LeeSubitems(pAra.Iddt, pAra.Nart, rs))
            throw ZelError(ZelError::DomainNumber,
                           QStringLiteral("No se encuentra la información de los subítems"),
                           QStringLiteral("GetRs"));
        Sumas sumas;
        std::unique_ptr<SufObj> chequeo = preparaChequeo(pAra);
        for (; !rs.eof(); rs.moveNext()) {
            QString sufijos = UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("CSBTSVL")));
            QString errText;
            if (chequeo) {
                if (!sufijosAceptados(*chequeo, sufijos, errText))
                    rechazaSufijos(errText);
                // The checker's form goes into the row before the queries; updateBatch below
                // writes it together with the amounts.
                rs.setValue(QStringLiteral("CSBTSVL"), sufijos);
            }
            const Refresco r = consultaSubitem(
                pAra, sufijos, UtilFnc::LeeCampoDecimal(rs.value(QStringLiteral("MSBTFOB"))));
            rs.setValue(QStringLiteral("MSBTFOBDOL"), r.fobLiq);
            rs.setValue(QStringLiteral("QSBTVALST"), r.valor);
            // One write per row, before the next is asked for, so a failure further on comes after
            // the finished rows were written.
            rs.updateBatch();
            // The amounts are read back from the row, while the indicator comes from the answer
            // because no column is set with it here.
            sumas.suma(UtilFnc::LeeCampoDecimal(rs.value(QStringLiteral("MSBTFOBDOL"))),
                       UtilFnc::LeeCampoDecimal(rs.value(QStringLiteral("QSBTUNTEST"))),
                       UtilFnc::LeeCampoDecimal(rs.value(QStringLiteral("QSBTVALST"))),
                       r.indicador);
        }
        cierra(pAra, sumas, chequeo);
        return true;
    });
}

// Works without a quote or a suffix check: the FOB is ConvMARTFOB and CotDivisa is not touched. On
// an import, FOB 500, quantity 20 and a statistical unit value of 30 give 25 declared against 30,
// so the test fails with gTotFobgarst 500 and gTotFobRecom 600.
bool TotalARANoSBT(CAraCall &pAra)
{
    return trapped(QStringLiteral("AraCallFnc.TotalARANoSBT"), [&] {
        Decimal servicio;
        QString indicador;
        consultaValorEst(pAra, pAra.SufijosIng, servicio, indicador);
        const Decimal fob = pAra.ConvMARTFOB.toDecimal();
        const Decimal cantidad = pAra.QartuntEst.toDecimal();
        const Decimal unitarioDcl = cantidad.isZero() ? Decimal() : fob / cantidad;
        const Decimal unitarioEst = servicio.isZero() ? unitarioDcl : servicio;
        // Stored whether or not the test fails; with sub-items, a failure narrows these two to the
        // failing ones.
        pAra.QartUnst = unitarioDcl;
        pAra.QartValst = unitarioEst;
        // The same test as CheckValorEst, except that outside imports a unit value of 0 does not
        // fail.
        const bool falla = esImportacionTotales()
                               ? unitarioEst > unitarioDcl
                               : !unitarioEst.isZero() && unitarioEst < unitarioDcl;
        pAra.gTotFobgarst = falla ? fob : Decimal();
        pAra.gTotFobRecom = falla ? cantidad * unitarioEst : Decimal();
        pAra.InvalidARA = indicador == u"S";
        // Filled even when statistical and declared value agree, unlike the total with sub-items;
        // quantity 0 makes it 0 whatever the FOB.
        pAra.MontoFOBEstadistico = cantidad * unitarioEst;
        return true;
    });
}

} // namespace AraCallFnc
