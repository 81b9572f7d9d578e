// The run's field steps from the item number to the FOB, and the spreading of the
// declaration's amounts over the item.
#include "BatchFncPasosItem.h"

#include "BCompartido.h"
#include "BCompartidoLog.h"
#include "BatchFncProrrateo.h"
#include "BatchFncTotal.h"
#include "BatchFncValida.h"
#include "CAraCall.h"
#include "CDataBase.h"
#include "CatalogoMensajes.h"
#include "Globals.h"
#include "Recordset.h"
#include "StringTable.h"
#include "UtilFnc.h"

namespace BatchFnc {

namespace {

// State 0, or state 1 with a value, runs the check; -100 clears the field.
template <class Chequeo>
bool reglaTexto(qint16 pEstado, CampoItem pCampo, Chequeo pChequeo)
{
    const QString texto = pCampo.texto();
    // State 0 hands even an empty text to the check, which then decides about it; state 1 skips
    // the check for an empty field.
    if (pEstado == 0 || (pEstado == 1 && !texto.isEmpty()))
        return pChequeo(texto);
    if (pEstado == -100)
        pCampo.asigna(QString());
    // A cleared field, an empty one in state 1 and a field in some other state all count as
    // passed, so the caller sees false only when the check itself ran and failed.
    return true;
}

} // namespace

Value CampoItem::valor() const
{
    return m_rs.value(m_nombre);
}

QString CampoItem::texto() const
{
    return UtilFnc::LeeCampoTexto(valor());
}

Decimal CampoItem::decimal() const
{
    return UtilFnc::LeeCampoDecimal(valor());
}

void CampoItem::asigna(const Value &pValor)
{
    m_rs.setValue(m_nombre, pValor);
}

bool VerifNartext(qint16 pEstado, CampoItem pCampo, QString &pErrText)
{
    return reglaTexto(pEstado, pCampo,
                      [&](const QString &texto) { return ValidaNartext(texto, pErrText); });
}

bool VerifCarttyp(qint16 pEstado, CampoItem pCampo, QString &pErrText)
{
    // The check also depends on the global gIstaActual, so the same item text can be judged
    // differently when that global changes.
    return reglaTexto(pEstado, pCampo, [&](const QString &texto) {
        return ValidaCarttyp(texto, Constantes::gIstaActual, pErrText);
    });
}

// pUnidadEst and pUnidadEsp are both input and output. When the state skips the check they keep
// the caller's values, and pAra is left untouched.
bool VerifIespnce(qint16 pEstado, CampoItem pCampo, QString &pUnidadEst, QString &pUnidadEsp,
                  CAraCall &pAra, QString &pErrText)
{
    return reglaTexto(pEstado, pCampo, [&](const QString &texto) {
        // The check regroups a 12-character position with its points; the item keeps it as
        // typed.
        QString posicion = texto;
        // fecha, mym, descripcion and titulo start empty and only receive results of the check; of
        // these just descripcion is used afterwards.
        QString fecha, sufijos, mym, descripcion, titulo;
        const bool ok = ValidaIespnce(posicion, fecha, pUnidadEst, sufijos, pUnidadEsp, mym,
                                      descripcion, pErrText, titulo);
        // Both values are stored before the result is returned, so a failed check also overwrites
        // what an earlier item left in pAra.
        pAra.DescZUR = descripcion;
        pAra.PosTieneSuf = sufijos == Constantes::gSi;
        return ok;
    });
}

bool VerifCartPagReg(qint16 pEstado, CampoItem pCampo, QString &pErrText)
{
    return reglaTexto(pEstado, pCampo,
                      [&](const QString &texto) { return ValidaCartPagReg(texto, pErrText); });
}

bool VerifCartCalDst(qint16 pEstado, CampoItem pCampo, QString &pErrText)
{
    return reglaTexto(pEstado, pCampo,
                      [&](const QString &texto) { return ValidaCartCalDst(texto, pErrText); });
}

// No state letter takes part here: the type decides. Type "D" is checked even when the field is
// empty, and with another type the field is emptied and the step passes.
bool VerifNartprdfin(const QString &pTipo, CampoItem pCampo, QString &pErrText)
{
    if (pTipo == u"D")
        return ValidaNartprdfin(pCampo.texto(), pErrText);
    pCampo.asigna(QString());
    return true;
}

bool VerifIespnalgat(qint16 pEstado, CampoItem pCampo, QString &pErrText)
{
    return reglaTexto(pEstado, pCampo, [&](const QString &texto) {
        // The check demands a place for the type it finds; this step has no use for it and drops
        // it.
        QString tipo;
        return ValidaIespnalgat(texto, tipo, pErrText);
    });
}

bool VerifLista(qint16 pEstado, CampoItem pCampo, const QString &pIespnalgat, QString &pErrText)
{
    return reglaTexto(pEstado, pCampo, [&](const QString &texto) {
        // The state goes on to the check as well. Inside this lambda it can only be 0 or 1, since
        // reglaTexto does not call it for other states.
        return ValidaLista(pEstado, texto, pIespnalgat, pErrText);
    });
}

bool VerifCartuso(qint16 pEstado, CampoItem pCampo, QString &pErrText)
{
    return reglaTexto(pEstado, pCampo, [&](const QString &texto) {
        return ValidaCartuso(pEstado, texto, pErrText);
    });
}

bool VerifCartpayori(qint16 pEstado, CampoItem pCampo, const QString &pIespnalgat,
                     QString &pErrText)
{
    return reglaTexto(pEstado, pCampo, [&](const QString &texto) {
        return ValidaCartpayori(pEstado, texto, pIespnalgat, pErrText);
    });
}

bool VerifCartpayprc(qint16 pEstado, CampoItem pCampo, QString &pErrText)
{
    return reglaTexto(pEstado, pCampo, [&](const QString &texto) {
        return ValidaCartpayprc(pEstado, texto, pErrText);
    });
}

bool VerifMartfob(qint16 pEstado, CampoItem pCampo, const Decimal &pFobDdt, const QString &pTipo,
                  const QString &pNartext, QString &pErrText)
{
    const Decimal fob = pCampo.decimal();
    // In state 1 a FOB that reads as zero counts as not given and skips the check, so a typed "0"
    // passes. In state 0 a zero reaches ValidaMartfob.
    if (pEstado == 0 || (pEstado == 1 && !fob.isZero()))
        return ValidaMartfob(fob, pFobDdt, pTipo, pNartext, pErrText);
    if (pEstado == -100)
        pCampo.asigna(Decimal(0));
    return true;
}

qint16 PasosItem::estado(const char *pColumna) const
{
    // A letter the field-rule table does not carry is no rule: the field is left alone.
    const QString columna = QString::fromLatin1(pColumna);
    // The index is looked up first, so a column absent from the rule table gives an empty letter
    // and the value is not requested from the recordset.
    const QString letra = m_nox.fieldIndex(columna) < 0
                              ? QString()
                              : UtilFnc::LeeCampoTexto(m_nox.value(columna));
    return qint16(BCompartido::PesoEstadoItem(letra));
}

QString PasosItem::texto(const char *pColumna) const
{
    return UtilFnc::LeeCampoTexto(m_item.value(QString::fromLatin1(pColumna)));
}

Decimal PasosItem::decimal(const char *pColumna) const
{
    return UtilFnc::LeeCampoDecimal(m_item.value(QString::fromLatin1(pColumna)));
}

// For errors that m_err holds as a message number: the number is logged and the catalogue supplies
// the text. toLong gives 0 for text that is not a number, so posicion tests for that before it
// calls this.
void PasosItem::registraNumerado(const QString &pOperac)
{
    BCompartido::GrabaErrorLog(texto("NARTEXT"), pOperac, m_err,
                               Catalogo::ObtieneMensaje(int(m_err.toLong())));
    m_fallo = true;
}

// For errors that m_err already holds as readable text: the number stays empty and the text goes
// into the log as it is.
void PasosItem::registraDescrito(const QString &pOperac)
{
    BCompartido::GrabaErrorLog(texto("NARTEXT"), pOperac, QString(), m_err);
    m_fallo = true;
}

// The order of the steps matters. NARTPRDFIN reads CARTTYP, LISTA and CARTPAYORI read IESPNALGAT,
// and each of those sources may have been cleared by its own earlier step. A failed step does not
// stop the run, so one item can log several errors.
void PasosItem::campos()
{
    paso(QStringLiteral("NARTEXT"), VerifNartext(estado("nart"), campo("NARTEXT"), nuevoError()));
    // Set after the NARTEXT step, so the title shows the item number as that step left it.
    m_ventana.TituloDeclaracion(StringTable::text(609) + QStringLiteral(" - ") +
                                StringTable::text(647) + texto("NARTEXT"));
    paso(QStringLiteral("CARTTYP"),
         VerifCarttyp(estado("carttyp"), campo("CARTTYP"), nuevoError()));
    // This step writes its units back and records its own errors, because its error text may be a
    // number or a plain sentence.
    posicion();
    paso(QStringLiteral("CARTPAGREG"),
         VerifCartPagReg(estado("CartPagRegS"), campo("CARTPAGREG"), nuevoError()));
    paso(QStringLiteral("CARTCALDST"),
         VerifCartCalDst(estado("CartCalDst"), campo("CARTCALDST"), nuevoError()));
    paso(QStringLiteral("NARTPRDFIN"),
         VerifNartprdfin(texto("CARTTYP"), campo("NARTPRDFIN"), nuevoError()));
    paso(QStringLiteral("Iespnalgat"),
         VerifIespnalgat(estado("Iespnalgat"), campo("IESPNALGAT"), nuevoError()));
    paso(QStringLiteral("Lista"),
         VerifLista(estado("clista"), campo("LISTA"), texto("IESPNALGAT"), nuevoError()));
    paso(QStringLiteral("CARTUSO"),
         VerifCartuso(estado("cartuso"), campo("CARTUSO"), nuevoError()));
    paso(QStringLiteral("CARTPAYORI"), VerifCartpayori(estado("cartpayori"), campo("CARTPAYORI"),
                                                       texto("IESPNALGAT"), nuevoError()));
    paso(QStringLiteral("CARTPAYPRC"),
         VerifCartpayprc(estado("cartpayprc"), campo("CARTPAYPRC"), nuevoError()));
    paso(QStringLiteral("MARTFOB"),
         VerifMartfob(estado("martfob"), campo("MARTFOB"),
                      UtilFnc::LeeCampoDecimal(m_ara.MDDTFOB), texto("CARTTYP"),
                      texto("NARTEXT"), nuevoError()));
    // Comes last because it spreads the amounts by the item's FOB, which the MARTFOB step may just
    // have cleared to 0.
    prorrateo();
}

void PasosItem::posicion()
{
    // The units start from the item's own values, so a skipped check writes CARTUNTEST back
    // unchanged instead of blanking it.
    QString unidadEst = texto("CARTUNTEST");
    QString unidadEsp = texto("CARTUNDE");
    if (!VerifIespnce(estado("iespnce"), campo("IESPNCE"), unidadEst, unidadEsp, m_ara,
                      nuevoError())) {
        // A failed tariff service answers with its own text in place of a number.
        bool numerico = false;
        // Only the flag matters here. An error such as "1043" is logged with its catalogue text,
        // while a sentence is logged as it stands under the number -9999.
        m_err.toLong(&numerico);
        if (numerico) {
            registraNumerado(QStringLiteral("ISPNCE"));
        } else {
            BCompartido::GrabaErrorLog(texto("NARTEXT"), QStringLiteral("ISPNCE"),
                                       QStringLiteral("-9999"), m_err);
            m_fallo = true;
        }
    }
    // Written even after a failed check, because the later quantity steps read their units from
    // the item.
    m_item.setValue(QStringLiteral("CARTUNTEST"), unidadEst);
    // The unit and its quantity are emptied together, so that no QARTDE stays without a unit. The
    // database is asked only when unidadEsp holds something other than "N".
    if (unidadEsp.isEmpty() || unidadEsp == u"N" ||
        Inicio::baseDeDatos().NatPtr(QStringLiteral("IMPEXP"), Constantes::gImpExp) == 1) {
        m_item.setValue(QStringLiteral("CARTUNDE"), Value::null());
        m_item.setValue(QStringLiteral("QARTDE"), Value::null());
    } else {
        m_item.setValue(QStringLiteral("CARTUNDE"), unidadEsp);
    }
    m_ventana.Progreso(StringTable::text(647) + texto("NARTEXT"), 10);
}

void PasosItem::prorrateo()
{
    // The four amounts pass through local variables: read from the item, handed to the spreading
    // and written back rounded to 2 places.
    Decimal seguro = decimal("MARTASS");
    Decimal flete = decimal("MARTFLE");
    Decimal ajuInc = decimal("MARTAJUINC");
    Decimal ajuDed = decimal("MARTAJUDED");
    ProrrateaMontosItem(m_ara, decimal("MARTFOB"), seguro, flete, ajuInc, ajuDed,
                        m_precioUnitario, decimal("QARTUNTDCL"), texto("NARTEXT"));
    m_item.setValue(QStringLiteral("MARTASS"), UtilFnc::Redondea(seguro, 2));
    m_item.setValue(QStringLiteral("MARTFLE"), UtilFnc::Redondea(flete, 2));
    m_item.setValue(QStringLiteral("MARTAJUINC"), UtilFnc::Redondea(ajuInc, 2));
    m_item.setValue(QStringLiteral("MARTAJUDED"), UtilFnc::Redondea(ajuDed, 2));
    // Only the stored price is rounded. m_precioUnitario keeps its full precision for the
    // QARTUNTDCL check in montos.
    m_item.setValue(QStringLiteral("MARTUNITAR"), UtilFnc::Redondea(m_precioUnitario, 5));
}

bool VerificaItem(VentanaValidacion &pVentana, Recordset &pItem, const Recordset &pNox,
                  CAraCall &pAra)
{
    // One PasosItem serves the three groups, since it carries the unit price and the failure mark
    // from one to the next. campos must run before montos, which checks the amounts prorrateo
    // wrote and uses the units posicion settled.
    PasosItem pasos(pVentana, pItem, pNox, pAra);
    pasos.campos();
    pasos.montos();
    pasos.listas();
    return pasos.fallo();
}

} // namespace BatchFnc
