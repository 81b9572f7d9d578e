// The marks of a whole declaration, each a statistic of the values its items carry.
#include "CMarcarDesp.h"

#include "CDataBase.h"
#include "Dialogs.h"
#include "Globals.h"
#include "MarcasDespDb.h"
#include "Recordset.h"
#include "UtilFnc.h"
#include "ZelError.h"

#include <algorithm>
#include <cmath>

namespace {

using MarcasDespDb::Agregado;

// Runs one aggregate query for a code and returns its single value. No row gives the empty value,
// which comoTexto turns into an empty text. The member name only serves the trapped label.
std::optional<Decimal> agregadoDecimal(const char *miembro, Agregado agregado,
                                       const QString &pIddt, const QString &pCodigo)
{
    // The lambda names its return type because its two returns, nullopt and a Decimal, would not
    // deduce to the same type.
    return trapped(QStringLiteral("CMarcarDesp.") + QLatin1String(miembro),
                   [&]() -> std::optional<Decimal> {
                       Recordset rs;
                       if (!MarcasDespDb::AgregadoDeMarca(agregado, pIddt, pCodigo, rs))
                           return std::nullopt;
                       return UtilFnc::LeeCampoDecimal(rs.value(0));
                   });
}

// The item values of the code; Null values are left out unless given a value.
QList<Decimal> valoresDeMarca(const QString &pIddt, const QString &pCodigo,
                              std::optional<Decimal> nuloComo)
{
    QList<Decimal> valores;
    Recordset rs;
    if (!MarcasDespDb::ValoresDeMarca(pIddt, pCodigo, rs))
        return valores;
    for (; !rs.eof(); rs.moveNext()) {
        const Value v = rs.value(0);
        // With the values 3, Null and 5, an empty nuloComo gives 3 and 5, while a nuloComo of 0
        // gives 3, 0 and 5. The choice changes the count as well as the values.
        if (!v.isNull())
            valores.append(UtilFnc::LeeCampoDecimal(v));
        else if (nuloComo)
            valores.append(*nuloComo);
    }
    return valores;
}

// The sample variance, as the database's VAR gives it: Null values left out, 0 (not Null)
// for fewer than two values.
std::optional<Decimal> varianzaMuestral(const QString &pIddt, const QString &pCodigo)
{
    const QList<Decimal> valores = valoresDeMarca(pIddt, pCodigo, std::nullopt);
    // Besides giving the agreed 0, this return keeps the divisions below from dividing by zero: by
    // the count when it is 0, and by the count less one when it is 1.
    if (valores.size() < 2)
        return Decimal(0);
    Decimal suma;
    for (const Decimal &v : valores)
        suma += v;
    // For 2, 4 and 6 the mean is 12 / 3 = 4, the squared differences are 4, 0 and 4, and the
    // result is 8 / 2 = 4.
    const Decimal media = suma / Decimal(int(valores.size()));
    Decimal cuadrados;
    for (const Decimal &v : valores)
        cuadrados += (v - media) * (v - media);
    return cuadrados / Decimal(int(valores.size() - 1));
}

// The text follows the locale's number format, which is why ActualizaMarcas passes values through
// ConvierteDecimalPunto. An empty value becomes an empty text and is later stored as Null.
QString comoTexto(const std::optional<Decimal> &valor)
{
    return valor ? valor->toLocaleString() : QString();
}

} // namespace

// Works in two passes: the list is first filled with the codes and no values, then each mark is
// valued in place. After a refusal the list keeps the marks valued so far, and the rest stay
// empty.
bool CMarcarDesp::TransfMarcas(const QString &pIddt, const QString &pFecha)
{
    return trapped(QStringLiteral("CMarcarDesp.TransfMarcas"), [&] {
        {
            // The block ends the recordset's life before the second pass, in which each
            // transformation runs queries of its own.
            Recordset rs;
            if (!MarcasDespDb::CodigosDeItems(pIddt, rs))
                return true;
            Marcas()->Limpia();
            for (; !rs.eof(); rs.moveNext())
                Marcas()->Agrega(UtilFnc::LeeCampoTexto(rs.value(0)), QString(), QString());
        }
        // The index is handed on so that TransformarMarca can write to the same entry; the list
        // must not be reordered or resized during this loop.
        for (qint32 i = 0; i < Marcas()->Cantidad(); ++i) {
            QuelobItemRef marca;
            Marcas()->ItemPorIndice(i, marca);
            // Every transformation sets the flag True at its start, so the first code without
            // a valid type ends the run: nothing after it may clear the refusal.
            if (!TransformarMarca(marca->Clave(), i, pIddt, pFecha))
                return false;
        }
        return true;
    });
}

// Finds the type that applies to the code at the date, translates it into a statistic name,
// computes that statistic over the item marks and writes it as text into the entry at pIndice.
bool CMarcarDesp::TransformarMarca(const QString &pCodigo, int pIndice, const QString &pIddt,
                                   const QString &pFecha)
{
    return trapped(QStringLiteral("CMarcarDesp.TransformarMarca"), [&] {
        Constantes::gMarcasOk = true;
        qint16 tipo = 0;
        {
            Recordset rs;
            // Without a valid type the user gets a message and the entry keeps its empty value.
            if (!MarcasDespDb::TipoDeMarca(pCodigo, pFecha, rs)) {
                Dialogs::message(QStringLiteral("TransformarMarca - CMarcarDesp.TransformarMarca"),
                                 QStringLiteral("MARCAS"), Dialogs::Icon::Critical,
                                 Dialogs::Buttons::Ok);
                Constantes::gMarcasOk = false;
                return false;
            }
            tipo = qint16(UtilFnc::LeeCampoDecimal(rs.value(0)).toLongLong());
        }
        const QString codigo = Inicio::baseDeDatos().PtrCNat(QStringLiteral("TIPOMARCA"), tipo);
        // Stays empty when the statistic has no value or when the name matches none of the
        // branches. Note that MEDIA selects the median, while the average is PROME.
        QString valor;
        if (codigo == u"SUMA")
            valor = comoTexto(Suma(pIddt, pCodigo));
        else if (codigo == u"MINI")
            valor = comoTexto(Minimo(pIddt, pCodigo));
        else if (codigo == u"MAXI")
            valor = comoTexto(Maximo(pIddt, pCodigo));
        else if (codigo == u"PROME")
            valor = comoTexto(Promedio(pIddt, pCodigo));
        else if (codigo == u"MODA")
            valor = comoTexto(ModA(pIddt, pCodigo));
        else if (codigo == u"DESES")
            valor = comoTexto(DesvStd(pIddt, pCodigo));
        else if (codigo == u"VAR")
            valor = comoTexto(Varianza(pIddt, pCodigo));
        else if (codigo == u"MEDIA")
            valor = comoTexto(Mediana(pIddt, pCodigo));
        else if (codigo == u"QMRKS")
            valor = QString::number(Cantidad(pIddt, pCodigo));
        QuelobItemRef marca;
        // The item is a shared reference to the list's own entry, so setValor changes the mark
        // that ActualizaMarcas will later store.
        Marcas()->ItemPorIndice(qint32(pIndice), marca);
        marca->setValor(valor);
        return true;
    });
}

std::optional<Decimal> CMarcarDesp::Suma(const QString &pIddt, const QString &pCodigo)
{
    return agregadoDecimal("Suma", Agregado::Suma, pIddt, pCodigo);
}

std::optional<Decimal> CMarcarDesp::Minimo(const QString &pIddt, const QString &pCodigo)
{
    return agregadoDecimal("Minimo", Agregado::Minimo, pIddt, pCodigo);
}

std::optional<Decimal> CMarcarDesp::Maximo(const QString &pIddt, const QString &pCodigo)
{
    return agregadoDecimal("Maximo", Agregado::Maximo, pIddt, pCodigo);
}

std::optional<Decimal> CMarcarDesp::Promedio(const QString &pIddt, const QString &pCodigo)
{
    return agregadoDecimal("Promedio", Agregado::Promedio, pIddt, pCodigo);
}

// Unlike the other statistics, a missing result becomes 0, so a QMRKS mark carries a number even
// when nothing was counted.
qint32 CMarcarDesp::Cantidad(const QString &pIddt, const QString &pCodigo)
{
    const std::optional<Decimal> n = agregadoDecimal("Cantidad", Agregado::Cantidad, pIddt, pCodigo);
    return n ? qint32(n->toLongLong()) : 0;
}

// Only the first row is read, so the order in which RepetidosDeMarca returns its rows decides the
// value, also when several values are equally frequent.
std::optional<Decimal> CMarcarDesp::ModA(const QString &pIddt, const QString &pCodigo)
{
    return trapped(QStringLiteral("CMarcarDesp.ModA"), [&]() -> std::optional<Decimal> {
        Recordset rs;
        if (!MarcasDespDb::RepetidosDeMarca(pIddt, pCodigo, rs))
            return std::nullopt;
        return UtilFnc::LeeCampoDecimal(rs.value(QStringLiteral("VALOR")));
    });
}

// Shares varianzaMuestral with DesvStd, so both leave out Null values and give 0 for fewer than
// two.
std::optional<Decimal> CMarcarDesp::Varianza(const QString &pIddt, const QString &pCodigo)
{
    return trapped(QStringLiteral("CMarcarDesp.Varianza"),
                   [&] { return varianzaMuestral(pIddt, pCodigo); });
}

std::optional<Decimal> CMarcarDesp::DesvStd(const QString &pIddt, const QString &pCodigo)
{
    return trapped(QStringLiteral("CMarcarDesp.DesvStd"), [&]() -> std::optional<Decimal> {
        const std::optional<Decimal> varianza = varianzaMuestral(pIddt, pCodigo);
        if (!varianza)
            return std::nullopt;
        // The variance is a sum of squares over a positive count, so the root never gets a
        // negative number. It is taken in double, and the result has that precision: the values 2,
        // 4 and 6, with variance 4, give 2.
        return Decimal::fromDouble(std::sqrt(varianza->toDouble()));
    });
}

std::optional<Decimal> CMarcarDesp::Mediana(const QString &pIddt, const QString &pCodigo)
{
    return trapped(QStringLiteral("CMarcarDesp.Mediana"), [&]() -> std::optional<Decimal> {
        // Null marks count as 0 here, unlike in the variance, so they shift the middle of the
        // list.
        QList<Decimal> valores = valoresDeMarca(pIddt, pCodigo, Decimal(0));
        if (valores.isEmpty())
            return std::nullopt;
        // The middle can be picked by position only once the values are in order.
        std::sort(valores.begin(), valores.end());
        const qsizetype n = valores.size();
        // The values 5, Null and 2 sort to 0, 2, 5, and index 3 / 2 = 1 gives 2. With four values
        // 0, 2, 5, 9 the entries at 1 and 2 are averaged: (2 + 5) / 2 = 3.5.
        if (n % 2 == 1)
            return valores[n / 2];
        return (valores[n / 2 - 1] + valores[n / 2]) / Decimal(2);
    });
}
