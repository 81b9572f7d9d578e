// The post-shipment's value sums and the comparison of the items with their snapshot.
#include "BPost.h"

#include "CDataBase.h"
#include "Decimal.h"
#include "Globals.h"
#include "Quelob.h"
#include "Recordset.h"
#include "Tarvel.h"
#include "UtilFnc.h"
#include "ZelError.h"

#include <QRegularExpression>

#include <array>

namespace BPost {
namespace {

// ArtIguales reads each of these as a decimal, so a column added here has to be numeric.
constexpr std::array<const char16_t *, 9> Comparadas = {
    u"MARTFOB",    u"MARTAJUINC", u"MARTAJUDED", u"MARTINSTMP", u"MARTINSCON",
    u"QARTUNTDCL", u"QARTUNTEST", u"QARTDE",     u"QARTKGRNET",
};

// Names that go into the statement's text: the callers' own constants, never typed input.
const QString &identificador(const QString &nombre)
{
    // Statement marks can stand for values but not for table or column names, so the names are
    // checked before they are put into the text. "ART" passes; "ART A" or an empty name throws.
    // The expression is static and built once.
    static const QRegularExpression valido(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!valido.match(nombre).hasMatch())
        throw ZelError(5, QStringLiteral("Nombre de tabla o columna inválido: %1").arg(nombre),
                       QStringLiteral("BPost.SumaCampo"));
    return nombre;
}

} // namespace

Decimal SumaCampo(const QString &pTabla, const QString &pCampo, const QString &pCampoClave,
                  const QString &pValorClave, const QString &pNart)
{
    // For the table ART, the column MARTFOB, the key IDDT and an item number, the result is
    // "SELECT SUM(MARTFOB) FROM ART WHERE IDDT = ? AND NART = ?".
    QString sql = QStringLiteral("SELECT SUM(%1) FROM %2 WHERE %3 = ?")
                      .arg(identificador(pCampo), identificador(pTabla),
                           identificador(pCampoClave));
    // The values must be added in the order of their marks: the key first, then the item number.
    QList<Value> params{pValorClave};
    if (!pNart.isEmpty()) {
        sql += QStringLiteral(" AND NART = ?");
        params.append(pNart);
    }
    Recordset rs;
    if (!Inicio::gDataBase->GetRs(sql, params, rs))
        return Decimal(0);
    // SUM over no rows still returns one row, holding Null, which reads as 0.
    const Decimal suma = UtilFnc::LeeCampoDecimal(rs.value(0));
    rs.close();
    return suma;
}

bool ArtModificado(const QString &pIddt, Recordset &pSnapshot)
{
    // An earlier comparison may have left the snapshot on a later row or past its end.
    if (pSnapshot.recordCount() > 0)
        pSnapshot.moveFirst();
    Recordset actual;
    // Rows are paired by position and not by item number, so the snapshot must have been read in
    // this same order.
    if (!Inicio::gDataBase->GetRs(
            QStringLiteral("SELECT * FROM ART WHERE IDDT = ? ORDER BY NARTEXT"), {pIddt}, actual,
            CDataBase::Updatable))
        return false;
    actual.moveFirst();
    // Equal counts let both sets move in step below, so the end of the snapshot is the end of
    // both.
    if (actual.recordCount() != pSnapshot.recordCount())
        return false;
    while (!pSnapshot.eof()) {
        if (!ArtIguales(pSnapshot, actual))
            return true;
        pSnapshot.moveNext();
        actual.moveNext();
    }
    actual.close();
    return false;
}

bool ArtIguales(const Recordset &pRs1, const Recordset &pRs2)
{
    for (const char16_t *columna : Comparadas) {
        const QString nombre = QString::fromUtf16(columna);
        if (!(UtilFnc::LeeCampoDecimal(pRs1.value(nombre)) ==
              UtilFnc::LeeCampoDecimal(pRs2.value(nombre))))
            return false;
    }
    return true;
}

bool RequiereLiqManual(const Tarvel &pAra, QString &pTipo)
{
    // Without variables the answer is false and the kind is not touched.
    return pAra.Variables() && RequiereLiqManual(*pAra.Variables(), pTipo);
}

bool RequiereLiqManual(const QuelobLista &pVariables, QString &pTipo)
{
    for (const QuelobItemRef &item : pVariables) {
        // An entry with another value does not end the search: "LMAN" with "N" followed by "LIQM"
        // with "S" gives "LIQM".
        if ((item->Clave() == u"LMAN" || item->Clave() == u"LIQM") && item->Valor() == u"S") {
            pTipo = item->Clave();
            return true;
        }
    }
    return false;
}

QString FactorPonderacion(QString &pTexto)
{
    // A text refused here is left as it was typed; the rewriting starts only after this check.
    if (!UtilFnc::leeNumeroRegional(pTexto))
        return QStringLiteral("El campo solo admite valores numéricos.");
    const QString formato = QStringLiteral("Formato numérico incorrecto. ( Formato NNN,NN ) ");
    pTexto.replace(u'.', u',');
    // A text with both separators no longer reads as a number once its "." became ",".
    const std::optional<Decimal> numero = UtilFnc::leeNumeroRegional(pTexto);
    if (!numero)
        return formato;
    // The two decimals may come with group separators, as in "1.234,50", so each "." is removed
    // afterwards.
    pTexto = numero->format(2);
    pTexto.remove(u'.');
    if (!UtilFnc::esNumeroConMascara(pTexto, QStringLiteral("#.##0,0")))
        return formato;
    // The limits are tested on the rewritten text and not on what was typed: 0,001 has become 0,00
    // by now and is not accepted, while 100 is.
    const Decimal v = UtilFnc::leeNumeroRegional(pTexto).value_or(Decimal());
    if (!(v > Decimal()) || v > Decimal(100))
        return QStringLiteral("El valor ingresado debe ser mayor a cero y menor o igual a 100.");
    return QString();
}

} // namespace BPost
