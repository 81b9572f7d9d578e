// The settlement grid of sheet 1: the general lines, the first item's lines and its totals.
#include "ImpLiquidacion.h"

#include "CColImp.h"
#include "CDataBase.h"
#include "Decimal.h"
#include "Globals.h"
#include "Recordset.h"
#include "UtilFnc.h"
#include "UtilFncText.h"

namespace {

// The concept under which the jurisdiction taxes print.
constexpr int ConceptoJurisdicciones = 900;

// "( code ) description", with " (reason)" when the line carries one.
QString textoConcepto(HojaImp &h, const QString &codigo, const std::optional<QString> &motivo)
{
    QString texto = QStringLiteral("( ") + codigo + QStringLiteral(" ) ") +
                    h.db.NatLNat(QStringLiteral("CODTAX"), codigo);
    if (motivo)
        texto += QStringLiteral(" (") + *motivo + u')';
    return texto;
}

// A reason, when there is one to print.
std::optional<QString> conMotivo(const QString &motivo)
{
    return motivo.isEmpty() ? std::nullopt : std::optional<QString>(motivo);
}

// The guarantee reason a line prints: none for "NULO"; sheet 1 prints none for an empty one
// either, a continuation sheet prints its empty brackets.
std::optional<QString> motivoImpreso(const HojaImp &h, const QString &motivo)
{
    if (motivo == u"NULO" || (motivo.isEmpty() && !h.continuacion))
        return std::nullopt;
    return motivo;
}

// Line type of benefit and drawback lines.
QString tipoBeneficio(HojaImp &h)
{
    return h.db.PtrCNat(QStringLiteral("TIPTAX"), 2);
}

QString conceptos(int posicion)
{
    return QStringLiteral("Conceptos") + QString::number(posicion);
}

QString liqItem(int posicion)
{
    return QStringLiteral("LiqItem") + QString::number(posicion);
}

Decimal suma(HojaImp &h, const QString &sql, const QList<Value> &valores)
{
    Recordset rs;
    if (!h.db.GetRs(sql, valores, rs))
        return Decimal();
    return UtilFnc::LeeCampoDecimal(rs.value(0));
}

// The general line whose concept is `codigo`, taken out of the index: its concept position.
std::optional<int> tomaLineaGeneral(QStringList &indice, const QString &codigo)
{
    QString buscado = codigo;
    qint32 desde = 1;
    if (!UtilFnc::BuscaEnColeccion(buscado, indice, 10, desde))
        return std::nullopt;
    indice.removeAt(desde - 1);
    return UtilFnc::TrimBlancos(buscado.right(3)).toInt();
}

} // namespace

namespace ImpLiquidacion {

bool CargarLiquidaciones(HojaImp &h, QStringList &indice, const QString &iddt,
                         qint16 tipoOperacion, const QString &estado, bool &presupGral)
{
    // The error tag keeps the procedure's historical name.
    return h.trap("CargarLiquidacion", [&] {
        // The print run loads the item twice: lines a first pass left untaken must not draw
        // the second pass's item lines onto other rows, so each pass indexes its lines afresh.
        indice.clear();
        QString fecha;
        const QString d = h.db.DBDate(fecha);
        // A jurisdiction without a tax concept must not hide every line of the declaration.
        const QString jurisdicciones =
            QStringLiteral("SELECT CJRDTAX FROM JRD WHERE DJRDEFF <= %1 AND DJRDFIN > %1 AND "
                           "CJRDTAX IS NOT NULL")
                .arg(d);
        Recordset s1, s2, s3;
        const bool hay1 = h.db.GetRs(
            QStringLiteral("SELECT CLITTAX, CLITMOT, CLITTYP, MLIT FROM LIT WHERE ILIQ = ? AND "
                           "CLITTAX NOT IN (%1) ORDER BY CLITTAX, CLITTYP")
                .arg(jurisdicciones),
            {iddt}, s1);
        const bool hay2 = h.db.GetRs(
            QStringLiteral("SELECT '900', CLITMOT, CLITTYP, SUM(MLIT) FROM LIT WHERE ILIQ = ? AND "
                           "CLITTAX IN (%1) GROUP BY CLITMOT, CLITTYP ORDER BY CLITMOT, CLITTYP")
                .arg(jurisdicciones),
            {iddt}, s2);
        const bool hay3 = h.db.GetRs(QStringLiteral("SELECT CBNFTAX, MBNF FROM BNF WHERE IBNF = ? "
                                                    "AND NART = '0000' ORDER BY CBNFTAX"),
                                     {iddt}, s3);
        if (!hay1 && !hay2 && !hay3 && estado == Constantes::gInvalido && tipoOperacion == 0) {
            presupGral = false;
            return true;
        }

        int p = 74;
        const auto linea = [&](const QString &codigo, const QString &concepto,
                               const QString &tipo, const Decimal &monto) {
            indice << codigo.leftJustified(10, u' ', true) + QString::number(p);
            h.agrega(conceptos(p), concepto, p);
            h.agrega(conceptos(p + 1), tipo, p + 1);
            h.agrega(conceptos(p + 2), ImpItem::Mascara(monto, 2), p + 2);
            p += 6;
        };
        for (; !s1.eof() && p <= 145; s1.moveNext()) {
            const QString codigo = UtilFnc::LeeCampoTexto(s1.value(0));
            linea(codigo,
                  textoConcepto(h, codigo, motivoImpreso(h, UtilFnc::LeeCampoTexto(s1.value(1)))),
                  UtilFnc::LeeCampoTexto(s1.value(2)), UtilFnc::LeeCampoDecimal(s1.value(3)));
        }
        // Jurisdiction taxes add up under concept 900 and show any reason, "NULO" included.
        for (; !s2.eof() && p <= 145; s2.moveNext()) {
            const QString codigo = QString::number(ConceptoJurisdicciones);
            linea(codigo, textoConcepto(h, codigo, conMotivo(UtilFnc::LeeCampoTexto(s2.value(1)))),
                  UtilFnc::LeeCampoTexto(s2.value(2)), UtilFnc::LeeCampoDecimal(s2.value(3)));
        }
        for (; !s3.eof() && p <= 145; s3.moveNext()) {
            const QString codigo = UtilFnc::LeeCampoTexto(s3.value(0));
            linea(codigo, textoConcepto(h, codigo, std::nullopt), tipoBeneficio(h),
                  UtilFnc::LeeCampoDecimal(s3.value(1)));
        }
        if (p <= 145) {
            Recordset s4;
            h.db.GetRs(QStringLiteral("SELECT CDBKTAX, MDBKTAX FROM DBK WHERE IDBK = ? AND "
                                      "NDBKARTE = '0000' AND (CDBKTAX = '630' OR CDBKTAX = '632') "
                                      "ORDER BY IDBKAPU, NDBKARTI, NDBKSBTI, CDBKTAX"),
                       {iddt}, s4);
            for (; !s4.eof() && p <= 145; s4.moveNext()) {
                const QString codigo = UtilFnc::LeeCampoTexto(s4.value(0));
                linea(codigo, textoConcepto(h, codigo, std::nullopt), tipoBeneficio(h),
                      UtilFnc::LeeCampoDecimal(s4.value(1)));
            }
        }
        if (p == 146) {
            h.agrega(conceptos(146), QString(28, u'.'), 146);
            h.agrega(conceptos(147), QStringLiteral("..."), 147);
            h.agrega(conceptos(148), QStringLiteral("..."), 148);
        }
        return true;
    });
}

bool TotalesLiqItem(HojaImp &h, const QString &iddt, const QString &nart)
{
    return h.trap("TotalesLiqItem", [&] {
        const QString lqa = QStringLiteral("SELECT SUM(MLQA) FROM LQA WHERE ILIQ = ? AND NART = ? "
                                           "AND CLQATYP = ?");
        h.agrega(QStringLiteral("PagadoLiq"),
                 ImpItem::Mascara(suma(h, lqa, {iddt, nart, QStringLiteral("P")}), 2), 131);
        h.agrega(QStringLiteral("GarantizadoLiq"),
                 ImpItem::Mascara(suma(h, lqa, {iddt, nart, QStringLiteral("G")}), 2), 132);
        const Decimal cobrar =
            suma(h, QStringLiteral("SELECT SUM(MBNF) FROM BNF WHERE IBNF = ? AND NART = ?"),
                 {iddt, nart}) +
            suma(h,
                 QStringLiteral("SELECT SUM(MDBKTAX) FROM DBK WHERE IDBK = ? AND NDBKARTE = ?"),
                 {iddt, nart});
        h.agrega(QStringLiteral("ACobrarLiq"), ImpItem::Mascara(cobrar, 2), 133);
        return true;
    });
}

bool CargarLiqItem(HojaImp &h, QStringList &indice, const QString &iddt, bool presupGral,
                   const QString &nart)
{
    return h.trap("CargarLiqItem", [&] {
        TotalesLiqItem(h, iddt, nart);
        int c = presupGral ? 71 : 68;
        // One settlement or benefit line: on its general line's row, or on the next free row.
        const auto linea = [&](const QString &codigo, const Decimal &tasa, const QString &tipo,
                               const Decimal &monto, const std::optional<QString> &motivo) {
            if (presupGral) {
                const std::optional<int> k = tomaLineaGeneral(indice, codigo);
                if (!k)
                    return;
                h.agrega(liqItem(*k - 3), ImpItem::Mascara(tasa, 2), *k - 3);
                h.agrega(liqItem(*k - 2), tipo, *k - 2);
                h.agrega(liqItem(*k - 1), ImpItem::Mascara(monto, 2), *k - 1);
                c = *k - 1;
            } else {
                h.agrega(liqItem(c + 3), ImpItem::Mascara(tasa, 2), c + 3);
                h.agrega(liqItem(c + 4), tipo, c + 4);
                h.agrega(liqItem(c + 5), ImpItem::Mascara(monto, 2), c + 5);
                h.agrega(liqItem(c + 6), textoConcepto(h, codigo, motivo), c + 6);
                c += 6;
            }
        };

        Recordset lqa;
        h.db.GetRs(QStringLiteral("SELECT QLQACOEFIC, CLQATYP, MLQA, CLQATAX, CLQAMOTGAR FROM LQA "
                                  "WHERE ILIQ = ? AND NART = ? ORDER BY CLQATAX, CLQATYP, "
                                  "CLQAMOTGAR"),
                   {iddt, nart}, lqa);
        for (; !lqa.eof() && c <= 124; lqa.moveNext())
            linea(UtilFnc::TrimBlancos(UtilFnc::LeeCampoTexto(lqa.value(3))),
                  UtilFnc::LeeCampoDecimal(lqa.value(0)), UtilFnc::LeeCampoTexto(lqa.value(1)),
                  UtilFnc::LeeCampoDecimal(lqa.value(2)),
                  motivoImpreso(h, UtilFnc::LeeCampoTexto(lqa.value(4))));

        Recordset bnf;
        h.db.GetRs(QStringLiteral("SELECT MBNFCOEFIC, MBNF, CBNFTAX FROM BNF WHERE IBNF = ? AND "
                                  "NART = ? ORDER BY CBNFTAX"),
                   {iddt, nart}, bnf);
        for (; !bnf.eof() && c <= 124; bnf.moveNext())
            linea(UtilFnc::TrimBlancos(UtilFnc::LeeCampoTexto(bnf.value(2))),
                  UtilFnc::LeeCampoDecimal(bnf.value(0)), tipoBeneficio(h),
                  UtilFnc::LeeCampoDecimal(bnf.value(1)), std::nullopt);

        // Drawback shows its sum per concept, without rate or concept text.
        Recordset dbk;
        h.db.GetRs(QStringLiteral("SELECT CDBKTAX, SUM(MDBKTAX) AS SUMA FROM DBK WHERE IDBK = ? "
                                  "AND NDBKARTE = ? AND (CDBKTAX = '630' OR CDBKTAX = '632') "
                                  "GROUP BY CDBKTAX ORDER BY CDBKTAX"),
                   {iddt, nart}, dbk);
        // Without a general budget the drawback lines too stop at the last row: beyond it
        // they would land on the totals.
        for (; !dbk.eof() && (presupGral || c <= 124); dbk.moveNext()) {
            const QString tipo = tipoBeneficio(h);
            const Decimal monto = UtilFnc::LeeCampoDecimal(dbk.value(1));
            // A continuation sheet leaves a sum of Nulls blank.
            const QString importe = h.continuacion && dbk.value(1).isNull()
                                        ? QString()
                                        : ImpItem::Mascara(monto, 2);
            if (presupGral) {
                const std::optional<int> k =
                    tomaLineaGeneral(indice, UtilFnc::LeeCampoTexto(dbk.value(0)));
                if (!k)
                    continue;
                h.agrega(liqItem(*k - 2), tipo, *k - 2);
                h.agrega(liqItem(*k - 1), importe, *k - 1);
                c = *k - 1;
            } else {
                h.agrega(liqItem(c + 4), tipo, c + 4);
                h.agrega(liqItem(c + 5), importe, c + 5);
                c += 6;
            }
        }

        // The row the lines reached last shows that more may follow. Sheet 1 drops that row's
        // last fields; a continuation sheet keeps its concept beside the dots.
        if (c >= 125) {
            if (!h.continuacion)
                for (int i = 0; i < 3; ++i)
                    h.campos.Remove(h.campos.Count());
            for (int posicion : {125, 126, 127})
                h.agrega(liqItem(posicion), QStringLiteral("..."), posicion);
        }
        return true;
    });
}

} // namespace ImpLiquidacion
