// The run's field steps for the item's insurance, freight, adjustments, inputs, currency,
// units, quantities, net kilos and EAN code.
#include "BatchFncPasosItem.h"

#include "BatchFncValida.h"
#include "CAraCall.h"
#include "Globals.h"
#include "Recordset.h"
#include "UtilFnc.h"

namespace BatchFnc {

namespace {

// State 0, or state 1 with a value ("0" is one), runs the check; -100 clears the field to 0.
template <class Chequeo>
bool reglaMonto(qint16 pEstado, CampoItem pCampo, Chequeo pChequeo)
{
    // The text, not the amount, tells whether there is a value. VerifMartfob differs: there a zero
    // amount in state 1 skips the check.
    if (pEstado == 0 || (pEstado == 1 && !pCampo.texto().isEmpty()))
        return pChequeo(pCampo.decimal());
    if (pEstado == -100)
        pCampo.asigna(Decimal(0));
    return true;
}

// The same rule for codes: the check receives the text as read, and -100 leaves an empty text
// instead of 0.
template <class Chequeo>
bool reglaCodigo(qint16 pEstado, CampoItem pCampo, Chequeo pChequeo)
{
    const QString codigo = pCampo.texto();
    if (pEstado == 0 || (pEstado == 1 && !codigo.isEmpty()))
        return pChequeo(codigo);
    if (pEstado == -100)
        pCampo.asigna(QString());
    return true;
}

} // namespace

bool VerifMartass(qint16 pEstado, CampoItem pCampo, const Decimal &pSeguroDdt,
                  const QString &pTipo, const QString &pNartext, QString &pErrText)
{
    return reglaMonto(pEstado, pCampo, [&](const Decimal &monto) {
        // The state is passed on, so the check can still tell a field in state 0 from one in state
        // 1 that happens to be filled.
        return ValidaMartass(pEstado, monto, pSeguroDdt, pTipo, pNartext, pErrText);
    });
}

bool VerifMartfle(qint16 pEstado, CampoItem pCampo, const Decimal &pFleteDdt,
                  const QString &pTipo, const QString &pNartext, QString &pErrText)
{
    return reglaMonto(pEstado, pCampo, [&](const Decimal &monto) {
        return ValidaMartfle(pEstado, monto, pFleteDdt, pTipo, pNartext, pErrText);
    });
}

bool VerifMartajuinc(qint16 pEstado, CampoItem pCampo, QString &pErrText)
{
    return reglaMonto(pEstado, pCampo,
                      [&](const Decimal &monto) { return ValidaMartajuinc(monto, pErrText); });
}

bool VerifMartajuded(qint16 pEstado, CampoItem pCampo, QString &pErrText)
{
    return reglaMonto(pEstado, pCampo,
                      [&](const Decimal &monto) { return ValidaMartjuded(monto, pErrText); });
}

bool VerifMartinstmp(qint16 pEstado, CampoItem pCampo, QString &pErrText)
{
    return reglaMonto(pEstado, pCampo,
                      [&](const Decimal &monto) { return ValidaMartinstmp(monto, pErrText); });
}

bool VerifMartinscon(qint16 pEstado, CampoItem pCampo, QString &pErrText)
{
    return reglaMonto(pEstado, pCampo,
                      [&](const Decimal &monto) { return ValidaMartinscon(monto, pErrText); });
}

// Only state 0 runs the check. In state 1 the unit is left alone even when it is filled, which is
// why this step does not use reglaCodigo.
bool VerifCartuntofi(qint16 pEstado, CampoItem pCampo, QString &pErrText)
{
    if (pEstado == 0)
        return ValidaCartuntofi(pCampo.texto(), pErrText);
    if (pEstado == -100)
        pCampo.asigna(QString());
    return true;
}

bool VerifCartuntdcl(qint16 pEstado, CampoItem pCampo, QString &pErrText)
{
    return reglaCodigo(pEstado, pCampo, [&](const QString &unidad) {
        return ValidaUnidadMedida(unidad, pErrText);
    });
}

bool VerifQartuntdcl(qint16 pEstado, CampoItem pCampo, const Decimal &pFob,
                     Decimal &pPrecioUnitario, const QString &pUnidadDcl,
                     const QString &pUnidadEst, const Decimal &pCantEst, const Decimal &pKilos,
                     const Decimal &pCantEsp, const QString &pUnidadEsp, QString &pErrText)
{
    return reglaMonto(pEstado, pCampo, [&](const Decimal &cantidad) {
        // What the check derives for the other quantities stays out of the item.
        Decimal cantEst = pCantEst;
        Decimal kilos = pKilos;
        Decimal cantEsp = pCantEsp;
        // pPrecioUnitario is handed on directly while the three quantities are copies, so a new
        // unit price reaches the caller and changed quantities do not.
        return ValidaQartuntdcl(cantidad, pFob, pPrecioUnitario, pUnidadDcl, pUnidadEst, cantEst,
                                kilos, pUnidadEsp, cantEsp, pErrText);
    });
}

// This step has no state and therefore runs for every item, even with an empty quantity. It may
// also change a second field, the net kilos.
bool VerifQartuntest(CampoItem pCampo, CampoItem pCantDcl, const QString &pUnidadEst,
                     const QString &pUnidadDcl, CampoItem pKilos, QString &pErrText)
{
    Decimal kilos = pKilos.decimal();
    Decimal copiaDcl;
    if (!ValidaQartuntest(pCampo.decimal(), pUnidadDcl, pUnidadEst, kilos, copiaDcl, pErrText))
        return false;
    // Stored once the check has passed but before the comparison below, so an item that then fails
    // with 1043 keeps the new kilos.
    pKilos.asigna(kilos);
    // With the same unit on both sides the two quantities must agree: a declared 10 against a
    // copiaDcl of 12 fails with 1043. Different units, or an empty declared quantity, are not
    // compared.
    if (pUnidadEst == pUnidadDcl && !pCantDcl.texto().isEmpty() &&
        !(pCantDcl.decimal() == copiaDcl)) {
        pErrText = QStringLiteral("1043");
        return false;
    }
    return true;
}

bool VerifQartkgrnet(qint16 pEstado, CampoItem pCampo, const QString &pUnidadEst,
                     const Decimal &pCantEst, QString &pErrText)
{
    return reglaMonto(pEstado, pCampo, [&](const Decimal &kilos) {
        return ValidaQartkgrnet(kilos, pUnidadEst, pCantEst, pErrText);
    });
}

bool VerifCartcodean(qint16 pEstado, CampoItem pCampo, CAraCall &pAra, QString &pErrText)
{
    return reglaCodigo(pEstado, pCampo, [&](const QString &codigo) {
        const bool ok = ValidaCodEAN(codigo, pErrText);
        // The text goes back into the field and CArtCatal is set whether or not the code is valid.
        // When the state skips the check, neither happens.
        pCampo.asigna(codigo);
        pAra.CArtCatal = true;
        return ok;
    });
}

// Relies on campos having run on the same object: the insurance, freight and adjustments checked
// here are the spread amounts rounded to 2 places, and m_precioUnitario comes from prorrateo. As
// there, a failed step does not stop the ones after it.
void PasosItem::montos()
{
    const QString tipo = texto("CARTTYP");
    paso(QStringLiteral("MARTASS"),
         VerifMartass(estado("MARTASS"), campo("MARTASS"), UtilFnc::LeeCampoDecimal(m_ara.MDdtAss),
                      tipo, texto("NARTEXT"), nuevoError()));
    paso(QStringLiteral("MARTFLE"),
         VerifMartfle(estado("MARTFLE"), campo("MARTFLE"), UtilFnc::LeeCampoDecimal(m_ara.MDDTFLE),
                      texto("CARTTYP"), texto("NARTEXT"), nuevoError()));
    paso(QStringLiteral("MARTAJUINC"),
         VerifMartajuinc(estado("MARTAJUINC"), campo("MARTAJUINC"), nuevoError()));
    paso(QStringLiteral("MARTJUDED"),
         VerifMartajuded(estado("MARTAJUDED"), campo("MARTAJUDED"), nuevoError()));
    paso(QStringLiteral("MARTINSTMP"),
         VerifMartinstmp(estado("MARTINSTMP"), campo("MARTINSTMP"), nuevoError()));
    paso(QStringLiteral("MARTINSCON"),
         VerifMartinscon(estado("MARTINSCON"), campo("MARTINSCON"), nuevoError()));
    paso(QStringLiteral("CARTUNTOFI"),
         VerifCartuntofi(estado("MARTPREOFI"), campo("CARTUNTOFI"), nuevoError()));
    // Comes before the quantity because the QARTUNTDCL check takes this unit from the item, and
    // state -100 may empty it here.
    paso(QStringLiteral("CARTUNTDCL"),
         VerifCartuntdcl(estado("CARTUNTDCL"), campo("CARTUNTDCL"), nuevoError()));

    paso(QStringLiteral("QARTUNTDCL"),
         VerifQartuntdcl(estado("QARTUNTDCL"), campo("QARTUNTDCL"), decimal("MARTFOB"),
                         m_precioUnitario, texto("CARTUNTDCL"), texto("CARTUNTEST"),
                         decimal("QARTUNTEST"), decimal("QARTKGRNET"), decimal("QARTDE"),
                         texto("CARTUNDE"), nuevoError()));
    // The quantity check may have changed the unit price, so the value stored by prorrateo is
    // replaced. If the check was skipped, the same price is simply written again.
    m_item.setValue(QStringLiteral("MARTUNITAR"), UtilFnc::Redondea(m_precioUnitario, 5));
    // Taken after the QARTUNTDCL step, so a quantity cleared by state -100 is copied as 0. An item
    // whose CARTSBITEM is gSi starts at 0 whatever it declares.
    m_item.setValue(QStringLiteral("QARTUNTDSP"), texto("CARTSBITEM") == Constantes::gSi
                                                      ? Value(Decimal(0))
                                                      : m_item.value(QStringLiteral("QARTUNTDCL")));

    // Must come before QARTKGRNET, because it can rewrite the kilos that the next step checks. It
    // also compares with QARTUNTDCL, whose own step has to be finished by now.
    paso(QStringLiteral("QARTUNTEST"),
         VerifQartuntest(campo("QARTUNTEST"), campo("QARTUNTDCL"), texto("CARTUNTEST"),
                         texto("CARTUNTDCL"), campo("QARTKGRNET"), nuevoError()));
    paso(QStringLiteral("QARTKGRNET"),
         VerifQartkgrnet(estado("QARTKGRNET"), campo("QARTKGRNET"), texto("CARTUNTEST"),
                         decimal("QARTUNTEST"), nuevoError()));
    // A checked code marks m_ara as well as the item, so the effect outlasts this row.
    paso(QStringLiteral("CARTCODEAN"),
         VerifCartcodean(estado("CARTCODEAN"), campo("CARTCODEAN"), m_ara, nuevoError()));
}

} // namespace BatchFnc
