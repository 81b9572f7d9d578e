// The run's checks of the item as a whole: its amounts and quantities together, its lists,
// its sub-items, descriptions and value suffixes.
#include "BatchFncPasosItem.h"

#include "BatchFncDesc.h"
#include "BatchFncTotal.h"
#include "BatchFncValida.h"
#include "BatchFncCertificadosBatch.h"
#include "BatchFncValidaCancelaciones.h"
#include "CAraCall.h"
#include "CatalogoMensajes.h"
#include "ChequeosItemDb.h"
#include "Globals.h"
#include "Recordset.h"
#include "StringTable.h"
#include "UtilFnc.h"
#include "ZelSrvMascara.h"

namespace BatchFnc {

// Checks the item as a whole after its single fields. PasosItem::listas drives the work and goes
// on after a refusal, so one pass can log several, while the two list readers before it stop at
// their first bad row. The order in listas carries data: the certificate object is handed from the
// local purchase check to the cancellations check, and the sub-items check sets the flag, suffixes
// and totals that the last checks read. The step's error text is reset to "0" between most checks,
// so that a number left by one is not logged for another.
bool ValidaInfCplBatch(const QString &pNart, QString &pErrText, const QString &pTipoFila)
{
    Recordset rs;
    if (!ChequeosItemDb::LeeInfCpl(Constantes::gIddtActual, pNart, pTipoFila, rs))
        return true;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString codigo = UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("CCPL")));
        QString tipo, mascara;
        qint32 tipoIngreso = 0;
        qint16 largo = 0;
        if (!ValidaCzcp(codigo, tipo, tipoIngreso, largo, mascara, pErrText)) {
            // The number is turned into its message here, with the code added, because the caller
            // logs this text as it stands.
            pErrText = Catalogo::ObtieneMensaje(int(pErrText.toLong())) + QStringLiteral(" - ") +
                       codigo;
            return false;
        }
        QString valor = UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("MCPL")));
        bool resultado = false;
        // A call that succeeds is not enough: the mask's own verdict, in resultado, must be true
        // as well.
        if (!ZelSrv::ValidaMascaraZCP(resultado, codigo, valor, pErrText) || !resultado)
            return false;
    }
    return true;
}

// Unlike the complementary data check, this one leaves the error text as ValidaCVen wrote it, and
// the caller logs it by number. An item without advantages passes.
bool ValidaVentajasBatch(const QString &pNart, QString &pErrText)
{
    Recordset rs;
    if (!ChequeosItemDb::LeeVentajas(Constantes::gIddtActual, pNart, rs))
        return true;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        QString etiqueta;
        if (!ValidaCVen(UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("CSRG"))), etiqueta,
                        pErrText))
            return false;
    }
    return true;
}

void PasosItem::listas()
{
    // The amounts rule runs on the error text the last field step left.
    if (!ValidaMontos(decimal("MARTFOB"), decimal("MARTAJUDED"), decimal("MARTAJUINC"),
                      decimal("QARTKGRNET"), texto("CARTUNTDCL"), decimal("QARTUNTDCL"),
                      texto("CARTUNTEST"), decimal("QARTUNTEST"), texto("CARTUNDE"),
                      decimal("QARTDE"), m_err)) {
        // An FOB the field rules leave alone is no refusal of the whole.
        if (!(m_err == u"2134" && estado("MARTFOB") <= -10))
            registraNumerado(QStringLiteral("MONTOS"));
    }
    const QString nart = texto("NART");
    if (!ValidaInfCplBatch(nart, nuevoError(), QStringLiteral("D")))
        registraDescrito(QStringLiteral("CZCP"));
    paso(QStringLiteral("CVEN"), ValidaVentajasBatch(nart, nuevoError()));
    const QString posicion = texto("IESPNCE");
    const QString unidad = texto("CARTUNTDCL");
    const Decimal cantidad = decimal("QARTUNTDCL");
    // Must run before the cancellations check, which receives the same certificate object.
    if (!ValidaCompradoEnPlazaBatch(nart, m_ara.CTC(), posicion, unidad, cantidad, nuevoError()))
        registraDescrito(QStringLiteral("comprado en plaza"));
    if (!ValidaCancelacionesBatch(nart, Constantes::gIstaActual, cantidad, posicion, unidad,
                                  m_ara.CStaDbk, texto("CARTTYP"), m_ara.CTC(), nuevoError()))
        registraDescrito(QStringLiteral("Cancelaciones"));
    if (!ValidaCertificadosBatch(nart, posicion, unidad, nuevoError()))
        registraDescrito(QStringLiteral("Certificados"));
    m_ventana.Progreso(StringTable::text(648), 10);

    // Both totals stay at zero when the item has no sub-items or when they are refused, because
    // ValidaSubitemsBatch writes them only at its successful end.
    Decimal fobTotal;
    Decimal cantEstTotal;
    paso(QStringLiteral("SBT"),
         ValidaSubitemsBatch(nart, texto("CARTUNDE"), texto("CARTTYP"), texto("NARTEXT"),
                             fobTotal, estado("CARTCODEAN"), cantEstTotal, m_ara, nuevoError()));
    // Read after the sub-items check, which is what sets CArtSBItem.
    const bool conSubitems = m_ara.CArtSBItem == Constantes::gSi;
    paso(QStringLiteral("Descripcion de la mercaderia"),
         ValidaDescYRotuloBatch(nart, texto("CARTTYP"), nuevoError(), conSubitems));
    // A zero total means there is nothing to compare. Otherwise the match must be exact: sub-items
    // adding up to 30 against a QARTUNTEST of 25 are refused with 2163.
    if (!cantEstTotal.isZero() && !(cantEstTotal == decimal("QARTUNTEST"))) {
        m_err = QStringLiteral("2163");
        registraNumerado(QStringLiteral("SBT"));
    }
    // The sub-items' sum replaces the item's FOB only while the pass has no failure; after refused
    // sub-items fobTotal is still zero and would wipe out the declared amount.
    if (conSubitems && !m_fallo)
        m_item.setValue(QStringLiteral("MARTFOB"), fobTotal);

    const bool sinSubitems = m_ara.CArtSBItem == Constantes::gNo;
    nuevoError();
    // The suffix rules work as a pair for items without sub-items: 1040 when the position has
    // suffixes and none was entered, 1042 when some were entered and the position has none.
    if (m_ara.PosTieneSuf && m_ara.SufijosIng.isEmpty() && sinSubitems) {
        m_err = QStringLiteral("1040");
        registraNumerado(QStringLiteral("Sufijos"));
    }
    nuevoError();
    if (!m_ara.PosTieneSuf && !m_ara.SufijosIng.isEmpty() && sinSubitems) {
        m_err = QStringLiteral("1042");
        registraNumerado(QStringLiteral("Sufijos"));
    }
}

} // namespace BatchFnc
