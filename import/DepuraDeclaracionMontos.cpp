// The header run's indicator sweep, currency and amount pairs, codes, and the motive, deposit,
// sale-closing, payment-facility and incoterm fields.
#include "DepuraCabecera.h"
#include "DepuraDeclaracionCorrida.h"

#include "CDataBase.h"
#include "CatalogoIdentificadores.h"
#include "CatalogoMensajes.h"
#include "FCaratulaValida.h"
#include "Globals.h"
#include "StringTable.h"
#include "UtilFnc.h"
#include "Value.h"

#include <QDate>

namespace LeeArchivo {

// Checks the general DDT fields of the header against reference tables and against each other. The
// sections share one recordset, so the last `filtraDDT` decides which line `valor()` and
// `enLinea()` speak of. SeccionIndicadores must come first: it removes forbidden fields and fills
// `noObligatorias`, which later sections consult before reporting an absence. SeccionMontos leaves
// the accepted amounts in globals that the item run compares with its sums. ValidaMonedaMonto has
// a separate text for both missing, no currency and no amount, and looks the currency up only when
// both are present.
bool ValidaMonedaMonto(const QString &moneda, const Decimal &monto, QString &mensaje)
{
    mensaje.clear();
    const bool sinMonto = monto == Decimal(0);
    const bool sinMoneda = moneda.isEmpty();
    if (sinMonto && sinMoneda)
        mensaje = StringTable::text(1006);
    else if (sinMoneda)
        mensaje = StringTable::text(1007);
    else if (sinMonto)
        mensaje = StringTable::text(1008);
    else {
        Recordset dev;
        QString hoy = Inicio::gDataBase->OperDate();
        if (!Inicio::gDataBase->ValidaRef(QStringLiteral("DEV"), QStringLiteral("CDEV"), moneda, hoy,
                                          QStringLiteral("DDEVEFF"), QStringLiteral("DDEVFIN"),
                                          dev))
            mensaje = StringTable::text(1009);
    }
    return mensaje.isEmpty();
}

namespace Cabecera {

namespace {

QString fuenteMontos()
{
    return StringTable::text(981);
}

// A refusal of a header code on the current line: the message, the line, the value between
// brackets when `conValor`, and the field.
void rehusaEnLinea(Corrida &c, int numero, bool conValor = false)
{
    // Built by hand instead of with `enLinea()` because the value has to stand between the line
    // and the field.
    QString texto = Catalogo::ObtieneMensaje(numero) + StringTable::text(955) + c.linea();
    if (conValor)
        texto += QStringLiteral(" ( ") + ValorEnTexto(c.valor()) + QStringLiteral(" )");
    c.bloquea(fuenteMontos(), QString(), texto + QStringLiteral(", campo = ") + c.campo());
}

// Whether the current line's value is a code of `tabla` valid at the operation date. A failing
// look-up is raised to the driver, never taken for a code the file got wrong.
bool vigente(Corrida &c, const char *tabla, const char *columna, const char *desde,
             const char *hasta)
{
    QString hoy = Inicio::gDataBase->OperDate();
    return Inicio::gDataBase->ValidaRefSimple(QLatin1String(tabla), QLatin1String(columna),
                                              c.valor(), hoy, QLatin1String(desde),
                                              QLatin1String(hasta));
}

} // namespace

// `gen` is read as one row whose columns are field names and whose values are indicators. Columns
// with a value other than "F" or "P" are passed over.
void SeccionIndicadores(Corrida &c, Recordset &gen)
{
    for (int i = 0; i < gen.fieldCount(); ++i) {
        // PostgreSQL names the columns in lower case; the file names fields in upper case.
        const QString columna = gen.fieldInfo(i).name.toUpper();
        const QString indicador = UtilFnc::LeeCampoTexto(gen.value(i));
        if (indicador != u"F" && indicador != u"P")
            continue;
        // A "P" field is listed too: its lines are deleted below, and a later section such as
        // `deposito` would otherwise report it as missing.
        c.noObligatorias.append(columna);
        if (indicador == u"F")
            continue;
        // A forbidden field leaves the declaration without a trace.
        c.filtra(QStringLiteral("TABLA = 'DDT'"));
        // Each deletion restarts the walk, so repeated lines of the field all go. It ends because
        // every restart leaves one line fewer: for A, X, X it deletes X twice and then passes A to
        // the end.
        while (!c.rs.eof()) {
            if (c.campo() == columna) {
                c.rs.deleteCurrent();
                c.rs.updateBatch();
                c.rs.moveFirst();
            } else {
                c.rs.moveNext();
            }
        }
    }
}

void SeccionMontos(Corrida &c)
{
    // Each row holds the currency field, the amount field, the text for when only one of them
    // came, and the global that takes the accepted amount.
    const struct
    {
        const char *moneda, *monto;
        int faltaUno;
        Decimal *aceptado;
    } pares[] = {
        {"CDDTDEVFOB", "MDDTFOB", 991, &gMddtFob},
        {"CDDTDEVFLE", "MDDTFLE", 992, &gMddtFle},
        {"CDDTDEVASS", "MDDTASS", 993, &gMddtAss},
    };
    for (const auto &p : pares) {
        const QString moneda = QLatin1String(p.moneda);
        const QString monto = QLatin1String(p.monto);
        c.filtra(QStringLiteral("CAMPO = '") + moneda + QStringLiteral("' OR CAMPO = '") + monto +
                 u'\'');
        // Both fields absent is accepted, as a pair may be left out whole; one alone is refused.
        const int lineas = c.rs.recordCount();
        if (lineas == 0)
            continue;
        if (lineas == 1) {
            c.bloquea(fuenteMontos(), QString(), StringTable::text(p.faltaUno));
            continue;
        }
        // The joint filter does not tell which line is which, so each field is selected again
        // before its value is read.
        c.filtraDDT(p.moneda);
        const QString divisa = c.valor();
        c.filtraDDT(p.monto);
        const Decimal importe = Catalogo::ConvierteDecimal(c.valor());
        // The global is written only for an accepted pair. An empty currency with an amount of
        // 1500 gives text 1007 followed by "CDDTDEVFOB, MDDTFOB".
        if (ValidaMonedaMonto(divisa, importe, c.mensaje))
            *p.aceptado = importe;
        else
            c.bloquea(fuenteMontos(), QString(), c.mensaje + moneda + QStringLiteral(", ") + monto);
    }
}

// The three codes are optional. The `&&` matters: the look-up runs only when the filter found a
// line, and that line is the one the refusal then names.
void SeccionCodigos(Corrida &c)
{
    if (c.filtraDDT("CDDTIVA") &&
        Inicio::gDataBase->NatPtr(QStringLiteral("CONTRI"), c.valor()) == -1)
        rehusaEnLinea(c, 2020);
    if (c.filtraDDT("CDDTPAIDST") && !vigente(c, "PAY", "CPAY", "DPAYEFF", "DPAYFIN"))
        rehusaEnLinea(c, 440);
    // Only its validity: another office than the declaration's is a valid destination.
    if (c.filtraDDT("CDDTBURDST") && !vigente(c, "BUR", "CBUR", "DBUREFF", "DBURFIN"))
        rehusaEnLinea(c, 430);
}

namespace {

// Motive and term come together or not at all: a term alone gives text 995, a motive alone 994.
// Only a complete pair is looked up in MOT.
void motivoYPlazo(Corrida &c)
{
    CDataBase &db = *Inicio::gDataBase;
    if (!c.filtraDDT("CDDTMOT")) {
        if (c.filtraDDT("QDDTREGSUS"))
            c.bloquea(fuenteMontos(), QString(), FaltaCampo(995, "QDDTREGSUS"));
        return;
    }
    // Kept in a local because the next filter moves to the term's line. From there on `enLinea()`
    // speaks of the term.
    const QString motivo = c.valor();
    if (!c.filtraDDT("QDDTREGSUS")) {
        c.bloquea(fuenteMontos(), QString(), FaltaCampo(994, "QDDTREGSUS"));
        return;
    }
    QString plazo = c.valor();
    if (plazo.isEmpty())
        plazo = QStringLiteral("0");
    Recordset mot;
    QString hoy = db.OperDate();
    if (!db.ValidaRef(QStringLiteral("MOT"), QStringLiteral("CMOTMOT"), motivo, hoy,
                      QStringLiteral("DMOTEFF"), QStringLiteral("DMOTFIN"), mot)) {
        c.bloquea(fuenteMontos(), QString(),
                  Catalogo::ObtieneMensaje(450) + StringTable::text(955) + c.linea() +
                      QStringLiteral(" ( ") + ValorEnTexto(motivo) + QStringLiteral(" )") +
                      QStringLiteral(", campo = ") + c.campo());
        return;
    }
    // A motive without a maximum sets no limit on the term.
    const Value maximo = mot.value(QStringLiteral("NMOTPLA"));
    if (maximo.isNull() || maximo.isEmpty())
        return;
    // The term is rounded to whole days before the comparison. With a maximum of 30, a term of 30
    // passes and 31 is refused.
    const Decimal dias = Catalogo::ConvierteDecimal(plazo).roundedEven(0);
    if (UtilFnc::LeeCampoDecimal(maximo) < dias)
        c.bloquea(fuenteMontos(), QString(), Catalogo::ObtieneMensaje(452) + c.enLinea());
}

void deposito(Corrida &c)
{
    // Cleared first so that a missing or refused IDAL cannot leave the value of an earlier
    // declaration in the global.
    gIdalDDT.clear();
    if (!c.filtraDDT("IDAL")) {
        if (!c.noObligatorias.contains(QStringLiteral("IDAL")))
            c.bloquea(fuenteMontos(), QString(), FaltaCampo(996, "IDAL"));
        return;
    }
    // ValidaMonedaMonto may have changed `mensaje` in an earlier section, so the "0" that asks the
    // validator for its text is set again.
    c.mensaje = QStringLiteral("0");
    bool rechazo = false;
    const QString idal = c.valor();
    ValidaIdal(idal, rechazo, nullptr, c.mensaje);
    if (rechazo)
        c.bloquea(fuenteMontos(), QString(), c.mensaje + c.enLinea());
    else
        gIdalDDT = idal;
}

void cierreDeVenta(Corrida &c)
{
    if (!c.filtraDDT("DDDTDJV")) {
        if (!c.noObligatorias.contains(QStringLiteral("DDDTDJV")))
            c.bloquea(fuenteMontos(), QString(), FaltaCampo(997, "DDDTDJV"));
        return;
    }
    // Only the dates count, not the time of day. A closing on the operation date itself passes;
    // one on the day after is refused.
    const QDate cierre = Value(c.valor()).toDateTime().date();
    const QDate hoy = Value(Inicio::gDataBase->OperDate()).toDateTime().date();
    if (hoy < cierre)
        c.bloquea(fuenteMontos(), QString(), Catalogo::ObtieneMensaje(460) + c.enLinea());
}

} // namespace

// The calls add their entries in this order. Each one selects its own lines, so none relies on the
// filter the previous one left.
void SeccionesGenerales(Corrida &c)
{
    motivoYPlazo(c);
    deposito(c);
    cierreDeVenta(c);
    if (!c.filtraDDT("CDDTFACPAG")) {
        if (!c.noObligatorias.contains(QStringLiteral("CDDTFACPAG")))
            c.bloquea(fuenteMontos(), QString(), FaltaCampo(998, "CDDTFACPAG"));
    } else if (Inicio::gDataBase->NatPtr(QStringLiteral("TABON"), c.valor()) < 0) {
        rehusaEnLinea(c, 510);
    }
    // Unlike CDDTFACPAG above, an absent incoterm is accepted without consulting `noObligatorias`.
    // A refused one shows its value in brackets.
    if (c.filtraDDT("CDDTINCOTE") && !vigente(c, "INC", "CINC", "DINCEFF", "DINCFIN"))
        rehusaEnLinea(c, 470, true);
}

} // namespace Cabecera

} // namespace LeeArchivo
