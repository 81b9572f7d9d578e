// The tariff control's declaration, gross-income and item inputs, and the value forms that
// every input list shares.
#include "AraCallFnc.h"

#include "AraCallFncDb.h"
#include "CAraCall.h"
#include "CDataBase.h"
#include "CatalogoServidor.h"
#include "Globals.h"
#include "Recordset.h"
#include "Tarvel.h"
#include "UtilFnc.h"
#include "ZelError.h"

#include <QDate>
#include <QRegularExpression>

namespace AraCallFnc {

// An empty value reads as 0, so it goes out as the text of zero and never as an empty text.
QString Numero(const Value &pValor, int pDecimales)
{
    return pValor.toDecimal().toDotString(pDecimales);
}

// Turns a dd/mm/yyyy text into eight digits without separators. Day and month may have one digit
// and spaces around the date are accepted: 5/3/2024 gives 05032024.
QString FechaOchoDigitos(const QString &pFecha)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{4})\\s*$"));
    const auto m = re.match(pFecha);
    const QDate date = m.hasMatch() ? QDate(m.captured(3).toInt(), m.captured(2).toInt(),
                                            m.captured(1).toInt())
                                    : QDate();
    // A text of another shape, an empty one and a day that does not exist, such as 31/02/2024, all
    // leave the date invalid and raise the same type error 13.
    if (!date.isValid())
        throw ZelError(13, QStringLiteral("No coinciden los tipos"), QStringLiteral("Zel"));
    return date.toString(QStringLiteral("ddMMyyyy"));
}

namespace {

QString texto(const Recordset &rs, const char *column)
{
    return UtilFnc::LeeCampoTexto(rs.value(QString::fromLatin1(column)));
}

// The number of a decimal column, Null read as 0.
QString decimalColumna(const Recordset &rs, const char *column, int decimals)
{
    return Numero(UtilFnc::LeeCampoDecimal(rs.value(QString::fromLatin1(column))), decimals);
}

QString siNo(bool si)
{
    return si ? Constantes::gSi : Constantes::gNo;
}

} // namespace

// Adds the declaration's header keys to the list. pParaMandro selects the forms for the settlement
// control, which differ in the format of NDDTNUMCVT and in how a Null amount is treated; the other
// keys are the same for both controls.
void AgregaCaratula(const Recordset &pDdt, QuelobLista &pLista, bool pParaMandro)
{
    auto agrega = [&](const char *key, const QString &value) {
        pLista.Agrega(QString::fromLatin1(key), value, QString());
    };
    for (const char *key : {"CDDTBUR", "ISTA", "CDDTIMPEXP", "CDDTAGR", "NDDTIMMIOE", "CDDTMOT"})
        agrega(key, texto(pDdt, key));
    // Unlike the codes around it, CDDTIVA is not copied from the row: its value is first looked up
    // through NatLNat under CONTRI.
    agrega("CDDTIVA",
           Inicio::baseDeDatos().NatLNat(QStringLiteral("CONTRI"), texto(pDdt, "CDDTIVA")));
    // A longer text is cut to its first 40 characters; a shorter one passes unchanged, without
    // padding.
    agrega("LDDTNOMFOD", texto(pDdt, "LDDTNOMFOD").left(40));
    for (const char *key : {"CDDTDEVFOB", "CDDTDEVFLE", "CDDTDEVASS", "CDDTBURDST", "CDDTPAIDST"})
        agrega(key, texto(pDdt, key));
    agrega("QDDTREGSUS", Catalogo::FormatoCampo(pDdt.value(QStringLiteral("QDDTREGSUS")), 3));
    agrega("CDDTINCOTE", texto(pDdt, "CDDTINCOTE"));
    agrega("IDAL", texto(pDdt, "IDAL"));
    agrega("NDDTNUMCVT",
           Catalogo::FormatoCampo(pDdt.value(QStringLiteral("NDDTNUMCVT")), pParaMandro ? 3 : 0));
    agrega("DDDTDJV", texto(pDdt, "DDDTDJV"));
    for (const char *key : {"MDDTFOB", "MDDTASS", "MDDTFLE"}) {
        const Value amount = pDdt.value(QString::fromLatin1(key));
        // The settlement control takes the amount as stored: a Null one cannot be formatted.
        agrega(key, pParaMandro ? Numero(UtilFnc::Redondea(amount, 2), 2)
                                : Numero(UtilFnc::LeeCampoDecimal(amount), 2));
    }
    agrega("CDDTFACPAG", texto(pDdt, "CDDTFACPAG"));
}

// The amounts come from the Conv fields and not from MARTFOB and its like, so they must be filled
// before the inputs are sent. One left empty goes out as zero without an error.
void AgregaMercaderia(QuelobLista &pLista, const CAraCall &pObj)
{
    auto agrega = [&](const char *key, const QString &value) {
        pLista.Agrega(QString::fromLatin1(key), value, QString());
    };
    agrega("CARTPAYORI", pObj.Cartpayori);
    agrega("CARTUSO", pObj.Cartuso);
    agrega("CARTPAYPRC", pObj.Cartpayprc);
    agrega("QARTUNTDCL", Numero(pObj.Qartuntdcl, 2));
    agrega("CARTUNTDCL", pObj.Cartuntdcl);
    agrega("QARTKGRNET", Numero(pObj.Qartkgrnet, 4));
    agrega("MARTFOB", Numero(pObj.ConvMARTFOB, 2));
    agrega("MARTASS", Numero(pObj.ConvMARTASS, 2));
    agrega("MARTFLE", Numero(pObj.ConvMARTFLE, 2));
    agrega("MARTAJUDED", Numero(pObj.ConvMARTJUDED, 2));
    agrega("MARTAJUINC", Numero(pObj.ConvMARTAJUINC, 2));
}

// pSi and pNo are the codes written for INDVALARA alone, so each caller can give the pair its
// control expects; AraLoadInfoART passes S and N.
void AgregaValores(QuelobLista &pLista, const CAraCall &pObj, const QString &pSi,
                   const QString &pNo)
{
    auto agrega = [&](const char *key, const QString &value) {
        pLista.Agrega(QString::fromLatin1(key), value, QString());
    };
    // A QartValst that is empty or 0 falls back to QartUnst. With QartValst empty and QartUnst
    // 12.5, both this key and QARTVALDST carry 12.5.
    agrega("QARTVALPST",
           Numero(pObj.QartValst.toDecimal().isZero() ? pObj.QartUnst : pObj.QartValst, 4));
    agrega("QARTVALDST", Numero(pObj.QartUnst, 4));
    agrega("TOTFOBST", Numero(pObj.gTotFobgarst, 2));
    // gTotFobRecom counts only when it is above 0. If it is 0 and gTotFobgarst is 900, FOBVELNA
    // repeats the 900 already sent as TOTFOBST.
    agrega("FOBVELNA", Numero(pObj.gTotFobRecom.toDecimal() > Decimal(0) ? pObj.gTotFobRecom
                                                                         : pObj.gTotFobgarst,
                              2));
    agrega("INDVALARA", pObj.InvalidARA ? pSi : pNo);
    agrega("MARTCOEFIC", CoeficienteItem(pObj.Martcoefic));
    agrega("MARTUNITAR", UnitarioItem(pObj.ConvMARTFOB, pObj.Qartuntdcl));
    agrega("QARTDE", Numero(pObj.Qartunde, 4));
    agrega("QARTUNTEST", Numero(pObj.QartuntEst, 2));
    agrega("NARTPRDFIN", pObj.Nartprdfin);
    agrega("CARTTYP", pObj.Carttyp);
}

void AgregaPosicion(QuelobLista &pLista, const CAraCall &pObj)
{
    // An empty position has no check letter to drop.
    if (pObj.Iespnce.isEmpty())
        throw ZelError(5, QStringLiteral("Llamada a procedimiento o argumento no válido"),
                       QStringLiteral("Zel"));
    // CallNumber is 0 until the item's own run has been made and 1 after it, so only that first
    // run sends the two agreement-related values below; a later run sends them as empty texts.
    const bool primera = pObj.CallNumber == 0;
    pLista.Agrega(QStringLiteral("IESPNCE"), pObj.Iespnce.chopped(1), QString());
    // On the first run an empty CArtAcu goes out as an asterisk, while a later run sends an empty
    // text. The two forms are distinct and should not be merged.
    pLista.Agrega(QStringLiteral("IESPNALGAT"), primera ? pObj.Iespnalgat : QString(), QString());
    pLista.Agrega(QStringLiteral("CARTACU"),
                  primera ? (pObj.CArtAcu.isEmpty() ? QStringLiteral("*") : pObj.CArtAcu)
                          : QString(),
                  QString());
}

// The list is filled completely before it is handed over, so a missing row or an error on the way
// leaves the control's header data as it was.
bool AraLoadInfoDDT(const QString &pIddt, Tarvel &pAra)
{
    return trapped(QStringLiteral("AraCallFnc.AraLoadInfoDDT"), [&] {
        Recordset rs;
        if (!AraCallFncDb::LeeDDT(pIddt, rs))
            return false;
        auto lista = QuelobLista::nueva();
        AgregaCaratula(rs, *lista, false);
        pAra.setDatosCaratula(lista);
        return true;
    });
}

// Extends the item list the control already holds instead of making its own, so AraLoadInfoART
// must have run before; otherwise ListaItem raises error 91.
bool AraLoadIngBr(const QString &pIddt, Tarvel &pAra)
{
    return trapped(QStringLiteral("AraCallFnc.AraLoadIngBr"), [&] {
        auto agrega = [&](const QString &key, const QString &value) {
            ListaItem(pAra).Agrega(key, value, QString());
        };
        Recordset cib;
        // Without a CIB row the asterisk is the only entry added: the jurisdictions are not read
        // and the result is True.
        if (!AraCallFncDb::LeeCIB(pIddt, cib)) {
            agrega(QStringLiteral("CCIBEXENTO"), QStringLiteral("*"));
            return true;
        }
        agrega(QStringLiteral("CCIBEXENTO"), texto(cib, "CCIBEXENTO"));
        agrega(QStringLiteral("CCIBINSCON"), texto(cib, "CCIBINSCON"));

        // Once a CIB row exists, at least one jurisdiction is required and its absence is an
        // error. The two keys added above are then already in the control's list.
        Recordset jrd;
        if (!AraCallFncDb::LeeJurisdicciones(pIddt, jrd))
            throw ZelError::domain(QStringLiteral("No hay registros en la tabla de jurisdicciones."),
                                   QStringLiteral("GetRs"));
        // Each jurisdiction gets a key of its own, made of CJRD and its code: code 01 gives the
        // key CJRD01, with its coefficient to 4 decimals as the value.
        for (; !jrd.eof(); jrd.moveNext())
            agrega(QStringLiteral("CJRD") + texto(jrd, "cjrd"), decimalColumna(jrd, "qdibcoefic", 4));
        return true;
    });
}

// Builds the whole item list locally and gives it to the control at the end. A missing STA row
// returns False, and a bad date or an empty position raises, in each case before the control's
// item data is touched.
bool AraLoadInfoART(const QString &pIsta, const QString &pFechaFutura,
                    const QString &pDartimponi, Tarvel &pAra, const CAraCall &pObj)
{
    return trapped(QStringLiteral("AraCallFnc.AraLoadInfoART"), [&] {
        Recordset sta;
        if (!AraCallFncDb::LeeSTA(pIsta, sta))
            return false;
        auto lista = QuelobLista::nueva();
        auto agrega = [&](const char *key, const QString &value) {
            lista->Agrega(QString::fromLatin1(key), value, QString());
        };
        // The position is checked before anything is handed over.
        auto posicion = QuelobLista::nueva();
        AgregaPosicion(*posicion, pObj);

        agrega("CSTAREGARA", texto(sta, "CSTAREGARA"));
        agrega("NIVEL", QStringLiteral("I"));
        // A future date, when given, takes the place of the taxable-moment date. If both are
        // empty, FechaOchoDigitos raises error 13.
        agrega("DDDTOFICIA",
               FechaOchoDigitos(pFechaFutura.isEmpty() ? pDartimponi : pFechaFutura));
        lista->AgregaLista(*posicion);
        agrega("SLLAMA", QStringLiteral("1"));
        agrega("MODELO", QStringLiteral("0"));
        AgregaMercaderia(*lista, pObj);
        AgregaValores(*lista, pObj, QStringLiteral("S"), QStringLiteral("N"));
        agrega("CARTUNTEST", pObj.CArtUntEst);
        agrega("CARTUNDE", pObj.CArtUnDE);
        agrega("CARTSBITEM", pObj.CArtSBItem);
        agrega("LAPI", siNo(!pObj.IddtApu.isEmpty()));
        agrega("CARTCATAL", siNo(pObj.CArtCatal));
        agrega("CARTCODEAN", pObj.CartcodEan.isEmpty() ? QStringLiteral("*") : pObj.CartcodEan);

        Recordset cib;
        // Here a declaration without a CIB row gives an empty text, not the asterisk that
        // AraLoadIngBr sends for the same case.
        agrega("IBINSCR",
               AraCallFncDb::LeeCIB(pObj.Iddt, cib) ? texto(cib, "CCIBEXENTO") : QString());
        agrega("MARTINSTMP", Numero(pObj.Martinstmp, 2));
        agrega("MARTINSCON", Numero(pObj.Martinscon, 2));

        pAra.setDatosItem(nullptr);
        // From here on this is the list that ListaItem returns, to which the cancellation and
        // gross-income inputs are added.
        pAra.setDatosItem(lista);
        return true;
    });
}

// A coefficient that is 0 or empty becomes 1 only when NatPtr gives 0 for the current gImpExp. For
// other values of gImpExp it stays zero.
QString CoeficienteItem(const Value &pCoeficiente)
{
    if (pCoeficiente.toDecimal().isZero() &&
        Inicio::baseDeDatos().NatPtr(QStringLiteral("IMPEXP"), Constantes::gImpExp) == 0)
        return QStringLiteral("1.000000");
    return Numero(pCoeficiente, 6);
}

// FOB per declared unit, rounded to 5 decimals: 100 over 3 units gives 33.33333. A quantity that
// is 0 or empty gives zero, since it cannot be divided by.
QString UnitarioItem(const Value &pFob, const Value &pCantidad)
{
    const Decimal cantidad = pCantidad.toDecimal();
    if (cantidad.isZero())
        return QStringLiteral("0.00000");
    return Numero(UtilFnc::Redondea(Value(pFob.toDecimal() / cantidad), 5), 5);
}

} // namespace AraCallFnc
