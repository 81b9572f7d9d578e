// Drawback rules of an item's cancellations.
#include "DrawBack.h"

#include "CDataBase.h"
#include "CancelacionRespuesta.h"
#include "CatalogoMensajes.h"
#include "Globals.h"
#include "Recordset.h"
#include "UtilFnc.h"

namespace DrawBack {

// Recognises drawback cancellations, reads an item's stored drawback lines and has cancelled lines
// checked by sd_dbk. EsCancelDbk takes the subregime from pIddtApu, so "ABCDE1234F" yields "1234",
// and compares its CSTADBK and pCStaDbk with two ESN options; both must match. For the service,
// either ValidaCancelacionDbk sends a single line, or CreaRsDbk empties the lists, AgregaRegDbk
// adds lines and SrvSdDbk sends them together. Both routes build their cells with the same helpers
// and hand them to CancelacionSrv, so the layout is kept in one place.
bool EsCancelDbk(const QString &pCStaDbk, const QString &pIddtApu, qint16 pTipo, QString &pMsg)
{
    if (pTipo != 0 && pTipo != 2)
        return false;
    CDataBase &db = Inicio::baseDeDatos();
    QString fecha;
    Recordset rs;
    if (!db.ValidaRef(QStringLiteral("STA"), QStringLiteral("ISTA"), pIddtApu.mid(5, 4), fecha,
                      QStringLiteral("DSTAEFF"), QStringLiteral("DSTAFIN"), rs)) {
        if (pMsg.trimmed().isEmpty())
            Catalogo::MuestraError(410);
        else
            pMsg = QStringLiteral("410");
        return false;
    }
    const QString cancelado = UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("CSTADBK")));
    return pCStaDbk == db.PtrCNat(QStringLiteral("ESN"), 3) &&
           cancelado == db.PtrCNat(QStringLiteral("ESN"), 2);
}

// Reads at most two rows, and the ORDER BY decides which they are. With a single row, pTax2 and
// pMonto2 keep the caller's values, so a caller that reuses variables should reset them first.
void ObtieneDbkDeItem(const QString &pIddt, const QString &pNart, QString &pTax1, Decimal &pMonto1,
                      QString &pTax2, Decimal &pMonto2, QString &pNcm)
{
    Recordset rs;
    if (!Inicio::baseDeDatos().GetRs(
            QStringLiteral("SELECT * FROM DBK WHERE IDBK = ? AND NDBKARTE = ? "
                           "ORDER BY IDBKAPU, NDBKARTI, NDBKSBTI"),
            {pIddt, pNart}, rs))
        return;
    // The position is taken from the first row only; there is no output for that of the second.
    pNcm = UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("CDBKNCM")));
    pTax1 = UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("CDBKTAX")));
    pMonto1 = UtilFnc::LeeCampoDecimal(rs.value(QStringLiteral("MDBKTAX")));
    rs.moveNext();
    // Moving past the only row reaches the end, where there are no fields to read for the second
    // line.
    if (rs.eof())
        return;
    pTax2 = UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("CDBKTAX")));
    pMonto2 = UtilFnc::LeeCampoDecimal(rs.value(QStringLiteral("MDBKTAX")));
}

namespace {

// The request and reply of sd_dbk: a header with the item's data, one row per line.
QStringList cabeceraDbk(const QString &pCuit, const QString &pPosicion, const QString &pUnidad,
                        const Decimal &pCantDcl, const QString &pProcDdt)
{
    return {pCuit, pPosicion, pUnidad, pCantDcl.toDotString(), pProcDdt, QStringLiteral("0")};
}

// One request row, again fixed by position. Both quantities travel: qsbtapu in the fourth cell and
// qsbtapu_ori in the last.
QStringList lineaDbk(const LineaDbk &l)
{
    return {l.IddApu, l.NartApu, l.IsbtApu, l.qsbtapu.toDotString(), l.expte,
            QString::number(l.nroorden), l.certif, l.qsbtapu_ori.toDotString()};
}

// The order mirrors the reply's columns, since PideLineas pairs entry 0 with column 0 and so on;
// inserting a field in the middle would shift the ones after it. Entries without a length keep the
// full text. The list is built on the first call and shared afterwards.
const QList<CancelacionSrv::Campo> &camposDbk()
{
    static const QList<CancelacionSrv::Campo> campos{
        {QStringLiteral("OK"), 100}, {QStringLiteral("C1"), 16}, {QStringLiteral("C2"), 20},
        {QStringLiteral("C3"), 10},  {QStringLiteral("Q630")},   {QStringLiteral("TAX632"), 10},
        {QStringLiteral("Q632")},    {QStringLiteral("NCMS"), 1}, {QStringLiteral("QIIM")},
        {QStringLiteral("QETI")}};
    return campos;
}

} // namespace

bool ValidaCancelacionDbk(const QString &pIddApu, const QString &pNartApu, const QString &pIsbtApu,
                          const Decimal &pCantidad, const QString &pExpte, qint32 pNroOrden,
                          const QString &pCertif, RespuestaCancelacion &pRespuesta,
                          const QString &pCuit, const QString &pPosicion, const QString &pUnidad,
                          const Decimal &pCantDcl, const QString &pProcDdt,
                          const Decimal &pCantOri, QString &pMsg)
{
    // The braces fill LineaDbk in member order. Several neighbouring members are strings, so a
    // swapped pair would still compile and send values in the wrong cells.
    return CancelacionSrv::PideLinea(
        QStringLiteral("sd_dbk"), cabeceraDbk(pCuit, pPosicion, pUnidad, pCantDcl, pProcDdt),
        lineaDbk({pIddApu, pNartApu, pIsbtApu, pCantidad, pExpte, pNroOrden, pCertif, pCantOri}),
        camposDbk(), pRespuesta, pMsg);
}

// Call this before the first AgregaRegDbk of a new request; lines left from an earlier one would
// otherwise be sent again.
void CreaRsDbk(QList<LineaDbk> &pSolicitud, QList<RespuestaCancelacion> &pRespuesta)
{
    pSolicitud.clear();
    pRespuesta.clear();
}

void AgregaRegDbk(const QString &pIddApu, const QString &pNartApu, const QString &pIsbtApu,
                  const Decimal &pCantidad, const QString &pExpte, qint32 pNroOrden,
                  const QString &pCertif, const Decimal &pCantOri, QList<LineaDbk> &pSolicitud)
{
    // Appending keeps the order of the calls, on which SrvSdDbk depends when it matches replies to
    // lines by index.
    pSolicitud.append({pIddApu, pNartApu, pIsbtApu, pCantidad, pExpte, pNroOrden, pCertif,
                       pCantOri});
}

bool SrvSdDbk(const QString &pCuit, const QString &pPosicion, const QString &pUnidad,
              const Decimal &pCantDcl, const QString &pProcDdt,
              const QList<LineaDbk> &pSolicitud, QList<RespuestaCancelacion> &pRespuesta,
              QString &pMsg)
{
    QList<QStringList> lineas;
    for (const LineaDbk &l : pSolicitud)
        lineas.append(lineaDbk(l));
    // PideLineas empties pRespuesta before sending, so rows of an earlier reply do not mix with
    // the new ones.
    if (!CancelacionSrv::PideLineas(QStringLiteral("sd_dbk"),
                                    cabeceraDbk(pCuit, pPosicion, pUnidad, pCantDcl, pProcDdt),
                                    lineas, camposDbk(), pRespuesta, pMsg))
        return false;
    // The reply's C2 and C3 hold the line's position and first tax, so each reply row is tied
    // to the request line it answers (the service answers the lines in order).
    for (int i = 0; i < pRespuesta.size() && i < pSolicitud.size(); ++i) {
        // These three names are not among camposDbk, so they add to the row without replacing a
        // reply field. The loop stops at the shorter list: with three reply rows for two lines,
        // the third stays without them.
        pRespuesta[i].pon(QStringLiteral("IDDAPU"), pSolicitud[i].IddApu);
        pRespuesta[i].pon(QStringLiteral("NARTAPU"), pSolicitud[i].NartApu);
        pRespuesta[i].pon(QStringLiteral("ISBTAPU"), pSolicitud[i].IsbtApu);
    }
    return true;
}

} // namespace DrawBack
