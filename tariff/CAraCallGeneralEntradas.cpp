// The tariff control's header input of the general budget: the declaration, its amounts and
// the general budget's checks and totals.
#include "AraCallFnc.h"

#include "AraCallFncDb.h"
#include "BCompartido.h"
#include "BPrgn.h"
#include "CAraCall.h"
#include "CDataBase.h"
#include "CatalogoServidor.h"
#include "Globals.h"
#include "Recordset.h"
#include "Tarvel.h"
#include "UtilFnc.h"
#include "ZelError.h"

namespace AraCallFnc {
namespace {

// Builds the header list that the tariff control receives for a general budget. Most values are
// columns of the declaration row passed on as text; around them go the amounts held by the calling
// object, the totals worked out by BPrgn, and the checks on invoices, certificate of origin and
// transport document. The list is assembled in full before the control is touched, so a missing
// declaration leaves the control's header input as it was. MDDTFOB and MDdtBasImp must be set in
// the object beforehand.
QString textoPrgn(const Recordset &rs, const char *column)
{
    return UtilFnc::LeeCampoTexto(rs.value(QString::fromLatin1(column)));
}

// An amount of the object with two decimals; nothing when the owner left it unset.
QString montoPrgn(const Value &pMonto)
{
    return pMonto.isEmpty() ? QString() : pMonto.toDecimal().toDotString(2);
}

// Translates the declaration's one-letter indicator into the control's code: "S" gives "SI", "N"
// gives "NO", and everything else, an empty column included, gives "MT".
QString ivaPrgn(const QString &pIva)
{
    if (pIva == u"S")
        return QStringLiteral("SI");
    if (pIva == u"N")
        return QStringLiteral("NO");
    return QStringLiteral("MT");
}

} // namespace

// Returns false when the declaration cannot be read. The STA row is optional here, whereas
// MandroLoadInfo refuses to go on without it.
bool AraLoadInfoPrgn(CAraCall &pObj, const QString &pIsta, const QString &pFechaFutura)
{
    return trapped(QStringLiteral("AraCallFnc.AraLoadInfoPrgn"), [&] {
        CDataBase &db = Inicio::baseDeDatos(QStringLiteral("AraCallFnc"));
        auto lista = QuelobLista::nueva();
        auto agrega = [&](const char *key, const QString &value) {
            lista->Agrega(QString::fromLatin1(key), value, QString());
        };

        Recordset sta;
        // Without an STA row the two keys are left out of the list altogether, not sent empty.
        if (AraCallFncDb::LeeSTA(pIsta, sta)) {
            agrega("CSTAREGARA", textoPrgn(sta, "CSTAREGARA"));
            agrega("CSTAGOPER", textoPrgn(sta, "CSTAGOPER"));
        }
        sta.close();

        Recordset ddt;
        if (!AraCallFncDb::LeeDDT(pObj.Iddt, ddt))
            return false;
        auto texto = [&](const char *column) { return textoPrgn(ddt, column); };
        auto fecha = [&](const char *column) {
            return Catalogo::FormatoCampo(ddt.value(QString::fromLatin1(column)), 1);
        };
        const Value arribo = ddt.value(QStringLiteral("DDDTARVTRN"));
        // A null arrival date has to become empty text before the date conversion; this text goes
        // to the late-filing calculation further down.
        const QString arriboTexto =
            arribo.isNull() ? QString()
                            : UtilFnc::LeeCampoFecha(arribo).toString(QStringLiteral("dd/MM/yyyy"));
        // The owner sets the FOB only; freight and insurance it leaves unset go as the
        // declaration's own totals, as the item budget sends them.
        auto montoDdt = [&](const Value &pMonto, const char *column) {
            // For example, with freight unset in the object and 1234.5 in the declaration, the
            // control gets 1234.50; a freight set by the owner wins over the column.
            return pMonto.isEmpty()
                       ? UtilFnc::LeeCampoDecimal(ddt.value(QString::fromLatin1(column)))
                             .toDotString(2)
                       : montoPrgn(pMonto);
        };

        agrega("NIVEL", QStringLiteral("C"));
        // Without a future date the operation date is used, so this key is based on one of the two
        // and not on the object's taxable-moment date.
        agrega("DDDTOFICIA",
               FechaOchoDigitos(pFechaFutura.isEmpty() ? db.OperDate() : pFechaFutura));
        for (const char *key :
             {"CDDTBUR", "ISTA", "CDDTIMPEXP", "CDDTAGR", "NDDTIMMIOE", "CDDTMOT"})
            agrega(key, texto(key));
        agrega("CDDTIVA", ivaPrgn(texto("CDDTIVA")));
        agrega("CDDTTRANSP", texto("CDDTTRANSP"));
        agrega("DDDTARVTRN", fecha("DDDTARVTRN"));
        agrega("CDDTMEDTRN", texto("CDDTMDETRN"));
        for (const char *key :
             {"CDDTPAYTRN", "CDDTBURDST", "CDDTPAIDST", "CDDTMRQNUM", "NDDTIMMTRN"})
            agrega(key, texto(key));
        agrega("DDDTVENEMB", fecha("DDDTVENEMB"));
        agrega("QDDTREGSUS",
               UtilFnc::LeeCampoDecimal(ddt.value(QStringLiteral("QDDTREGSUS"))).toDotString());
        for (const char *key : {"CDDTINCOTE", "CDDTDEP", "IDAL", "NDDTNUMCVT"})
            agrega(key, texto(key));
        agrega("DDDTDJV", fecha("DDDTDJV"));
        // The FOB has no fallback to the declaration's column: when the object leaves it unset,
        // the key goes empty.
        agrega("MDDTFOB", montoPrgn(pObj.MDDTFOB));
        agrega("MDDTASS", montoDdt(pObj.MDdtAss, "MDDTASS"));
        agrega("MDDTFLE", montoDdt(pObj.MDDTFLE, "MDDTFLE"));
        agrega("CDDTFACPAG", texto("CDDTFACPAG"));
        // Cut to the first 40 characters; a shorter name passes whole.
        agrega("LDDTNOMFOD", texto("LDDTNOMFOD").left(40));
        for (const char *key : {"CDDTDEVFOB", "CDDTDEVFLE", "CDDTDEVASS", "ITIT", "CDDTPFXTIT",
                                "IDSO", "CDDTFALSOB", "CDDTFRAAFE"})
            agrega(key, texto(key));

        const QString iddt = texto("IDDT");
        // TOTP carries the total of TIPTAX option 1 and TOTG that of option 0, as the control
        // reads them.
        QString total1, total0, totc;
        BPrgn::PrgnAraCalcula(iddt, total1, total0, totc);
        agrega("TOTP", total1);
        agrega("TOTG", total0);
        agrega("TOTC", totc);

        QString multa, igco;
        // The document checks and the verified FOB hang on this result: when the calculation
        // returns false, none of the keys in this block reach the list, while those after it are
        // still added.
        if (BPrgn::CalculaMultaPlazo(iddt, arriboTexto, multa, igco)) {
            agrega("MPLAZO", multa);
            agrega("MIGCO", igco);
            const QString ista = texto("ISTA");
            agrega("FACTURAS", BPrgn::VerifFactura(ista, iddt, db.OperDate()));
            agrega("CORIGEN", BPrgn::VerifCertOrigen(iddt));
            agrega("TITULO", BPrgn::VerifTituloTransporte(ista, iddt, db.OperDate()));
            Decimal verificado;
            // Zero is written as a bare "0"; other amounts are rounded to two decimals and
            // formatted for the locale, unlike the dot-separated amounts elsewhere in this list.
            if (BCompartido::TotalFobVerificado(iddt, verificado))
                agrega("FOBVERIF", verificado.isZero() ? QStringLiteral("0")
                                                       : verificado.rounded(2).toLocaleString());
        }

        // The base is what MontosArancelPrg summed earlier in the run, so that step has to come
        // before the inputs are sent.
        agrega("MDDTBASIMP", UtilFnc::Redondea(pObj.MDdtBasImp, 2).toDotString());
        agrega("TLD", BPrgn::ObtieneTipoTLD(iddt));
        agrega("CBULNATEMB", BPrgn::ObtieneNatEmbalaje(iddt));

        // The control is checked here because the list is handed over just below; a null AraObj
        // raises error 91 instead of being dereferenced.
        if (!pObj.AraObj)
            throw ZelError(91, QStringLiteral("Variable de tipo objeto no establecida"),
                           QStringLiteral("Zel"));
        pObj.AraObj->setDatosCaratula(lista);
        return true;
    });
}

} // namespace AraCallFnc
