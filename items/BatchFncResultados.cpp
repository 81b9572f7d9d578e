// The budget results that are not lists, carried into the item tables.
#include "BatchFncResultados.h"

#include "AraCallResultadosDb.h"
#include "BatchFncResultadosDb.h"
#include "CAraCall.h"
#include "Globals.h"
#include "Recordset.h"
#include "UtilFnc.h"
#include "ZelError.h"

namespace BatchFnc {

void CopiaResultadosART(const CAraCall &pAra, Recordset &pRs)
{
    pRs.setValue(QStringLiteral("NART"), Value(pAra.Nart));
    pRs.setValue(QStringLiteral("CARTPRO"), Value(pAra.CArtPro));
    pRs.setValue(QStringLiteral("QARTVALST"), pAra.QartValst);
    pRs.setValue(QStringLiteral("CARTVERIF"), Value(pAra.CArtVerif));
    pRs.setValue(QStringLiteral("CARTREGLA"), Value(pAra.CArtRegla));
    // The key comes from the open declaration's global, whereas Actualiza_DSC and Actualiza_DCP
    // take theirs from pAra.Iddt; both must name the same declaration for the item's rows to
    // belong together.
    pRs.setValue(QStringLiteral("IDDT"), Value(Constantes::gIddtActual));
    pRs.setValue(QStringLiteral("MARTFOBDOL"), pAra.ConvMARTFOB);
    // An empty date text is stored as Null and does not reach ConvierteFecha.
    pRs.setValue(QStringLiteral("DARTIMPONI"),
                 pAra.Dartimponi.isEmpty() ? Value::null()
                                           : Value(UtilFnc::ConvierteFecha(pAra.Dartimponi)));
    pRs.setValue(QStringLiteral("CARTNORMA"), Value(pAra.CArtNorma));
    pRs.setValue(QStringLiteral("MARTBASIMP"), Value(UtilFnc::Redondea(pAra.MArtBasImp, 2)));
    pRs.setValue(QStringLiteral("MARTBASDIV"), Value(UtilFnc::Redondea(pAra.MArtBasDiv, 2)));
    pRs.setValue(QStringLiteral("MARTVALDE"), pAra.Martvalde);
    pRs.setValue(QStringLiteral("CARTCIRVIS"), Value(pAra.CArtCirvis));
    pRs.setValue(QStringLiteral("LARTTXT"), pAra.LArtTXT);
    // LiqM "S" takes precedence: the column then gets "M" whatever LMan holds.
    pRs.setValue(QStringLiteral("CARTLMAN"),
                 Value(pAra.LiqM == u"S" ? QStringLiteral("M") : pAra.LMan));
    pRs.setValue(QStringLiteral("CARTSBITEM"), Value(pAra.CArtSBItem));
    pRs.setValue(QStringLiteral("MARTMONDSP"), pAra.MArtMonDsp);
}

// An empty text still gives one empty block, so Actualiza_DSC writes at least line "00". With 600
// characters n is 2: two blocks of 250, then a last one of 100.
QStringList DivideEnBloques(const QString &pTexto)
{
    constexpr int Bloque = 250;
    const qsizetype largo = pTexto.size();
    // The number of whole blocks, rounded half to even.
    qsizetype n = largo / Bloque;
    const qsizetype resto = largo % Bloque;
    // Rounding up makes the loop take the partial block itself: 700 characters give n = 3, the
    // third pass takes the last 200 and nothing is left for the final block. At exactly half, 375
    // goes from 1 to 2, while 625 stays at 2 and leaves its 125 characters to the final block.
    if (2 * resto > Bloque || (2 * resto == Bloque && n % 2 == 1))
        ++n;
    // With 99 blocks at most from the loop plus the final one, the line numbers stay within two
    // digits.
    n = std::min<qsizetype>(n, 99);

    QStringList bloques{pTexto.left(Bloque)};
    for (qsizetype k = 2; k <= n; ++k)
        bloques.append(pTexto.mid(Bloque * (k - 1), Bloque));
    // The first block is taken unconditionally, so the rest starts at 250 even when n is 0; a
    // start beyond the end gives an empty text.
    const QString ultimo = pTexto.mid(Bloque * std::max<qsizetype>(n, 1));
    if (!ultimo.trimmed().isEmpty())
        bloques.append(ultimo);
    return bloques;
}

bool Actualiza_DSC(const CAraCall &pAra)
{
    return trapped(QStringLiteral("BatchFnc.Actualiza_DSC"), [&] {
        const QStringList bloques = DivideEnBloques(pAra.DescZUR);
        // One transaction holds all the lines, so that a failure part-way does not leave a
        // truncated description. The block's index, padded to two digits, is its line number.
        AraCallResultadosDb::EnUnaTransaccion([&] {
            for (int i = 0; i < bloques.size(); ++i)
                BatchFncResultadosDb::AgregaLineaDSC(
                    pAra.Iddt, pAra.Nart, QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')),
                    bloques[i]);
        });
        return true;
    });
}

bool Actualiza_SBT_ITEM(const QString &pIddt, const QString &pNart, const QString &pSufijos,
                        const Value &pCodEan)
{
    return trapped(QStringLiteral("BatchFnc.Actualiza_SBT_ITEM"), [&] {
        // ConvierteNulo runs here because GrabaSBTItem binds the EAN code just as it receives it.
        BatchFncResultadosDb::GrabaSBTItem(pIddt, pNart, pSufijos,
                                           UtilFnc::ConvierteNulo(pCodEan));
        return true;
    });
}

bool Actualiza_SVL(const QString &pIddt, const QString &pNart)
{
    return trapped(QStringLiteral("BatchFnc.Actualiza_SVL"), [&] {
        Recordset sufval;
        // An empty SUFVAL leaves before a transaction is opened.
        if (!BatchFncResultadosDb::LeeSUFVAL(sufval))
            return false;
        AraCallResultadosDb::EnUnaTransaccion([&] {
            for (; !sufval.eof(); sufval.moveNext())
                BatchFncResultadosDb::AgregaSVL(
                    pIddt, pNart, UtilFnc::LeeCampoTexto(sufval.value(QStringLiteral("SUFVAL"))),
                    UtilFnc::LeeCampoTexto(sufval.value(QStringLiteral("DESCRIP"))));
        });
        return true;
    });
}

bool Actualiza_DCP(const CAraCall &pAra)
{
    return trapped(QStringLiteral("BatchFnc.Actualiza_DCP"), [&] {
        // Without a quota code there is nothing to replace, and the declaration's existing rows
        // stay.
        if (pAra.CupoL.isEmpty() && pAra.CupoV.isEmpty())
            return true;
        AraCallResultadosDb::EnUnaTransaccion([&] {
            // The old rows go first, or the inserts would add to them. Both codes are deleted
            // before either insert, so the second quota's delete cannot remove the first one's new
            // row.
            BatchFncResultadosDb::BorraCupos(pAra.Iddt, pAra.CupoL, pAra.CupoV);
            if (!pAra.CupoL.isEmpty())
                BatchFncResultadosDb::AgregaCupo(pAra.Iddt, pAra.CupoL, pAra.DescCupoL);
            if (!pAra.CupoV.isEmpty())
                BatchFncResultadosDb::AgregaCupo(pAra.Iddt, pAra.CupoV, pAra.DescCupoV);
        });
        return true;
    });
}

} // namespace BatchFnc
