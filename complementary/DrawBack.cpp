// Drawback rules of an item's cancellations.
#include "DrawBack.h"

#include "CDataBase.h"
#include "CancelacionRespuesta.h"
#include "CatalogoMensajes.h"
#include "Globals.h"
#include "ItemDb.h"
#include "Recordset.h"
#include "UtilFnc.h"
#include "ZelError.h"

namespace DrawBack {

// pMsg works both ways here. Its text on entry decides how a failure is reported, so a caller that
// wants the code back instead of a message on screen must put some non-blank text in it first.
bool ObtieneCstaDbk(const QString &pCodigo, QString &pCStaDbk, QString &pMsg)
{
    CDataBase &db = Inicio::baseDeDatos();
    QString fecha;
    Recordset rs;
    if (!db.ValidaRef(QStringLiteral("STA"), QStringLiteral("ISTA"), pCodigo, fecha,
                      QStringLiteral("DSTAEFF"), QStringLiteral("DSTAFIN"), rs)) {
        // This test has to read pMsg before anything is written to it. When the message is shown,
        // pMsg stays blank, and the return value alone tells the caller of the failure.
        if (pMsg.trimmed().isEmpty())
            Catalogo::MuestraError(410);
        else
            pMsg = QStringLiteral("410");
        return false;
    }
    pCStaDbk = UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("CSTADBK")));
    return true;
}

// False covers three cases: a kind that is not considered, codes that do not match, and a failed
// lookup. The kind is tested first, so the other kinds never cause a lookup or message 410.
bool EsCancelDbk(const QString &pCStaDbk, const QString &pIddtApu, qint16 pTipo, QString &pMsg)
{
    if (pTipo != 0 && pTipo != 2)
        return false;
    QString cancelado;
    // mid counts from zero: 24001EC01000203Y gives EC01.
    if (!ObtieneCstaDbk(pIddtApu.mid(5, 4), cancelado, pMsg))
        return false;
    CDataBase &db = Inicio::baseDeDatos();
    return pCStaDbk == db.PtrCNat(QStringLiteral("ESN"), 3) &&
           cancelado == db.PtrCNat(QStringLiteral("ESN"), 2);
}

// The query's order decides which lines count as first and second; further rows are not read. The
// position comes from the first row alone.
void ObtieneDbkDeItem(const QString &pIddt, const QString &pNart, QString &pTax1, Decimal &pMonto1,
                      QString &pTax2, Decimal &pMonto2, QString &pNcm)
{
    Recordset rs;
    if (!Inicio::baseDeDatos().GetRs(
            QStringLiteral("SELECT * FROM DBK WHERE IDBK = ? AND NDBKARTE = ? "
                           "ORDER BY IDBKAPU, NDBKARTI, NDBKSBTI"),
            {pIddt, pNart}, rs))
        return;
    pNcm = UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("CDBKNCM")));
    pTax1 = UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("CDBKTAX")));
    pMonto1 = UtilFnc::LeeCampoDecimal(rs.value(QStringLiteral("MDBKTAX")));
    rs.moveNext();
    // With a single row, pTax2 and pMonto2 keep what the caller passed in, so they need a known
    // value before the call.
    if (rs.eof())
        return;
    pTax2 = UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("CDBKTAX")));
    pMonto2 = UtilFnc::LeeCampoDecimal(rs.value(QStringLiteral("MDBKTAX")));
}

namespace {

// The request of sd_dbk: a header with the export item's data, one row per line. The
// declared quantity goes as a regional number; item numbers without leading zeros (one that is
// no number raises the conversion error); quantities with two places.
QStringList cabeceraDbk(const QString &pCuit, const QString &pPosicion, const QString &pUnidad,
                        const Decimal &pCantDcl, const QString &pProcDdt)
{
    // The order of the cells matters inside this file too: pideDbk reads the position back from
    // index 1 to work out NCMS.
    return {pCuit, pPosicion, pUnidad, pCantDcl.toLocaleString(), pProcDdt, QStringLiteral("0")};
}

QStringList lineaDbk(const LineaDbk &l)
{
    // An item 0001 is sent as 1. The conversion error can leave from here, and pideDbk catches it.
    return {l.IddApu,
            CancelacionSrv::NumeroSinCeros(l.NartApu),
            CancelacionSrv::NumeroSinCeros(l.IsbtApu),
            ItemDb::FormateaNumero(l.qsbtapu, 2),
            l.expte,
            QString::number(l.nroorden),
            l.certif,
            ItemDb::FormateaNumero(l.qsbtapu_ori, 2)};
}

// The reply's cells in order; a refused line fills OK and C1 to C3 only.
const QList<CancelacionSrv::Campo> &camposDbk()
{
    using Tipo = CancelacionSrv::Campo::Tipo;
    static const QList<CancelacionSrv::Campo> campos{
        {QStringLiteral("OK"), 100},
        {QStringLiteral("C1"), 16},
        {QStringLiteral("C2"), 20},
        {QStringLiteral("C3"), 10},
        {QStringLiteral("Q630"), 0, Tipo::Decimal},
        {QStringLiteral("TAX632"), 10},
        {QStringLiteral("Q632"), 0, Tipo::Decimal},
        {QStringLiteral("QETI"), 0, Tipo::Decimal},
        {QStringLiteral("QIIM"), 0, Tipo::Decimal}};
    return campos;
}

// Asks sd_dbk; an accepted line's NCMS is TABON yes when its position C2 is not the export
// item's, TABON no when it is.
bool pideDbk(const QStringList &pCabecera, const QList<LineaDbk> &pSolicitud,
             QList<RespuestaCancelacion> &pRespuesta, QString &pMsg)
{
    // The rows are all built before the request is made, so one unreadable item number stops the
    // whole request and nothing is sent.
    QList<QStringList> lineas;
    try {
        for (const LineaDbk &l : pSolicitud)
            lineas.append(lineaDbk(l));
    } catch (const ZelError &e) {
        // Rows from an earlier request must not remain beside a False result.
        pRespuesta.clear();
        CancelacionSrv::Informa(e.description(), pMsg);
        return false;
    }
    if (!CancelacionSrv::PideLineas(QStringLiteral("sd_dbk"), pCabecera, lineas, camposDbk(),
                                    pRespuesta, pMsg, CancelacionSrv::LecturaDeLineas()))
        return false;
    CDataBase &db = Inicio::baseDeDatos();
    for (RespuestaCancelacion &r : pRespuesta) {
        // Refused rows are skipped because their C2 carries an item number, not a position, as the
        // matching in Enlaza shows.
        if (r.aceptada())
            r.pon(QStringLiteral("NCMS"),
                  db.PtrCNat(QStringLiteral("TABON"),
                             r.campo(QStringLiteral("C2")) != pCabecera.value(1) ? 1 : 2));
    }
    return true;
}

// The whole number a line's item or sub-item text stands for; -1 when it is none.
int numeroDeLinea(const QString &texto)
{
    // Comparing numbers rather than text lets an item held as 0001 match a reply that says 1.
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    return ok ? n : -1;
}

} // namespace

// Take request lines A/1 and A/2, and a reply with an accepted row for A followed by a refusal of
// A/1. The first pass ties the refusal to A/1, and the second gives A/2 to the accepted row. In a
// single pass the accepted row would take A/1 and leave the refusal without a line.
void Enlaza(const QList<LineaDbk> &pSolicitud, QList<RespuestaCancelacion> &pRespuesta)
{
    // One flag per request line, under the same index, shared by both passes; it keeps a line from
    // being given to two rows.
    QList<bool> atendida(pSolicitud.size(), false);
    const auto pon = [&](RespuestaCancelacion &r, qsizetype i) {
        atendida[i] = true;
        r.pon(QStringLiteral("IDDAPU"), pSolicitud[i].IddApu);
        r.pon(QStringLiteral("NARTAPU"), pSolicitud[i].NartApu);
        r.pon(QStringLiteral("ISBTAPU"), pSolicitud[i].IsbtApu);
    };
    // The search goes from the start of the request, so among equal candidates the line added
    // earliest wins.
    const auto primera = [&](auto &&cumple) -> qsizetype {
        for (qsizetype i = 0; i < pSolicitud.size(); ++i) {
            if (!atendida[i] && cumple(pSolicitud[i]))
                return i;
        }
        return -1;
    };
    // Refused rows name their line whole; they are tied first, so that an accepted row never
    // takes a line that a refusal names.
    for (RespuestaCancelacion &r : pRespuesta) {
        if (r.aceptada())
            continue;
        const qsizetype i = primera([&r](const LineaDbk &l) {
            return l.IddApu == r.campo(QStringLiteral("C1")) &&
                   numeroDeLinea(l.NartApu) == numeroDeLinea(r.campo(QStringLiteral("C2"))) &&
                   numeroDeLinea(l.IsbtApu) == numeroDeLinea(r.campo(QStringLiteral("C3")));
        });
        // A refusal that matches no line does not fall back to another one; its line stays free
        // for the second pass.
        if (i >= 0)
            pon(r, i);
    }
    for (RespuestaCancelacion &r : pRespuesta) {
        if (!r.aceptada())
            continue;
        qsizetype i = primera(
            [&r](const LineaDbk &l) { return l.IddApu == r.campo(QStringLiteral("C1")); });
        // Reached only when no free line has the row's declaration.
        if (i < 0)
            i = primera([](const LineaDbk &) { return true; });
        // The index is still -1 when the lines have run out, and pon must not be called with it.
        if (i >= 0)
            pon(r, i);
    }
}

bool ValidaCancelacionDbk(const QString &pIddApu, const QString &pNartApu, const QString &pIsbtApu,
                          const Decimal &pCantidad, const QString &pExpte, qint32 pNroOrden,
                          const QString &pCertif, RespuestaCancelacion &pRespuesta,
                          const QString &pCuit, const QString &pPosicion, const QString &pUnidad,
                          const Decimal &pCantDcl, const QString &pProcDdt,
                          const Decimal &pCantOri, QString &pMsg)
{
    pRespuesta.limpia();
    QList<RespuestaCancelacion> respuesta;
    if (!pideDbk(cabeceraDbk(pCuit, pPosicion, pUnidad, pCantDcl, pProcDdt),
                 {{pIddApu, pNartApu, pIsbtApu, pCantidad, pExpte, pNroOrden, pCertif, pCantOri}},
                 respuesta, pMsg))
        return false;
    // An answer without rows still returns True and leaves pRespuesta as limpia left it. The row
    // does not go through Enlaza, so it gets no IDDAPU, NARTAPU or ISBTAPU here.
    if (!respuesta.isEmpty())
        pRespuesta = respuesta.first();
    return true;
}

// Starts a request: then AgregaRegDbk once per line, and SrvSdDbk to send them.
void CreaRsDbk(QList<LineaDbk> &pSolicitud, QList<RespuestaCancelacion> &pRespuesta)
{
    pSolicitud.clear();
    pRespuesta.clear();
}

void AgregaRegDbk(const QString &pIddApu, const QString &pNartApu, const QString &pIsbtApu,
                  const Decimal &pCantidad, const QString &pExpte, qint32 pNroOrden,
                  const QString &pCertif, const Decimal &pCantOri, QList<LineaDbk> &pSolicitud)
{
    // The values fill LineaDbk by position, so they must follow the order of its fields. The order
    // of the calls also matters, since Enlaza prefers earlier lines.
    pSolicitud.append({pIddApu, pNartApu, pIsbtApu, pCantidad, pExpte, pNroOrden, pCertif,
                       pCantOri});
}

bool SrvSdDbk(const QString &pCuit, const QString &pPosicion, const QString &pUnidad,
              const Decimal &pCantDcl, const QString &pProcDdt,
              const QList<LineaDbk> &pSolicitud, QList<RespuestaCancelacion> &pRespuesta,
              QString &pMsg)
{
    // True means that the central system answered, not that it accepted the lines; each row has to
    // be asked with aceptada.
    if (!pideDbk(cabeceraDbk(pCuit, pPosicion, pUnidad, pCantDcl, pProcDdt), pSolicitud,
                 pRespuesta, pMsg))
        return false;
    Enlaza(pSolicitud, pRespuesta);
    return true;
}

} // namespace DrawBack
