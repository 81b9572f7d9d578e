// The general budget's checks and totals for the declaration-level tariff input.
#include "BPrgn.h"

#include "BPrgnDb.h"
#include "CDataBase.h"
#include "CatalogoIdentificadores.h"
#include "CatalogoMensajes.h"
#include "CatalogoSubregimen.h"
#include "Dialogs.h"
#include "Fechas.h"
#include "Globals.h"
#include "Plazos.h"
#include "Recordset.h"
#include "UtilFnc.h"
#include "ZelError.h"
#include "ZelSrvConsultas.h"

#include <limits>
#include <optional>

namespace BPrgn {
namespace {

CDataBase &baseChequeos()
{
    return Inicio::baseDeDatos(QStringLiteral("BPrgn"));
}

// A column (null-safe text) of the reference row of the code valid at the operation date;
// nothing without one.
std::optional<QString> campoVigente(const QString &pTabla, const QString &pCampo,
                                    const QString &pCodigo, const QString &pDesde,
                                    const QString &pHasta, const QString &pColumna)
{
    CDataBase &db = baseChequeos();
    QString fecha = db.OperDate();
    Recordset rs;
    if (!db.ValidaRef(pTabla, pCampo, pCodigo, fecha, pDesde, pHasta, rs))
        return std::nullopt;
    // A valid row whose column is Null gives an empty text, which callers can tell apart from the
    // nullopt of no valid row.
    return UtilFnc::LeeCampoTexto(rs.value(pColumna));
}

// Rounds the finished sum, not each line: three benefits of 0.004 add up to 0.012 and give 0.01,
// where rounding each first would give zero.
QString totalTexto(const Decimal &pSuma)
{
    return UtilFnc::Redondea(Value(pSuma), 2).toDotString();
}

} // namespace

void PrgnAraCalcula(const QString &pIddt, QString &pTotal1, QString &pTotal0,
                    QString &pTotalBeneficios)
{
    // Set outside the trapped body so that the outputs are defined even if a query throws. If the
    // second sum fails, pTotal1 keeps its total and the other two stay "0".
    pTotal1 = QStringLiteral("0");
    pTotal0 = QStringLiteral("0");
    pTotalBeneficios = QStringLiteral("0");
    trapped(QStringLiteral("BPrgn.PrgnAraCalcula"), [&] {
        pTotal1 = totalTexto(BPrgnDb::SumaLiquidacionItems(pIddt, 1));
        pTotal0 = totalTexto(BPrgnDb::SumaLiquidacionItems(pIddt, 0));
        pTotalBeneficios = totalTexto(BPrgnDb::SumaBeneficiosItems(pIddt));
    });
}

bool CalculaMultaPlazo(const QString &pIddt, const QString &pArribo, QString &pMulta,
                       QString &pIgco)
{
    // Both answers start as no, so each early return below leaves them with a usable code.
    pMulta = Constantes::gNo;
    pIgco = Constantes::gNo;
    return trapped(QStringLiteral("BPrgn.CalculaMultaPlazo"), [&] {
        CDataBase &db = baseChequeos();
        Recordset tpr;
        if (!BPrgnDb::LeeIgco(pIddt, tpr))
            return false;
        const QString igco = UtilFnc::LeeCampoTexto(tpr.value(0));
        tpr.close();
        // Done before the arrival date is looked at, because the IGCO answer does not depend on
        // it.
        if (db.NatPtr(QStringLiteral("TABON"), igco) == 1)
            pIgco = Constantes::gSi;
        // Without an arrival date there is no term to count, so the constants are not requested
        // and pMulta stays no.
        if (pArribo.isEmpty())
            return true;

        ZelSrv::ConstantesCST cst;
        qint32 msgNro = 0;
        if (!ZelSrv::ConsultaConstantes(cst, msgNro)) {
            // A failed request has shown its own box already.
            if (msgNro != 0)
                Dialogs::message(Catalogo::ObtieneMensaje(msgNro), Catalogo::ObtieneMensaje(15),
                                 Dialogs::Icon::Critical);
            return false;
        }
        // The term is Campo13 days, plus Campo16 when the IGCO code is neither empty nor gNo. With
        // 10 and 5, a declaration with IGCO gets 15 days and one without gets 10.
        int dias = cst.Campo13;
        if (!igco.isEmpty() && igco != Constantes::gNo)
            dias += cst.Campo16;
        // The sum is held in an int so that it can be tested before the narrowing to qint16 below:
        // 30000 plus 10000 raises error 6 here instead of turning into a wrong term.
        if (dias > std::numeric_limits<qint16>::max() || dias < std::numeric_limits<qint16>::min())
            throw ZelError(6, QStringLiteral("Desbordamiento"), QStringLiteral("Zel"));
        // The term starts on the day after arrival; an empty result means no start date could be
        // formed, and raises error 13 rather than going on to CalculaPlazo.
        QString desde = Fechas::SumaDias(pArribo, 1);
        if (desde.isEmpty())
            throw ZelError(13, QStringLiteral("No coinciden los tipos"), QStringLiteral("Zel"));
        const QString vence = Plazos::CalculaPlazo(Constantes::gAduana, desde, qint16(dias));
        // Both sides are converted to dates, so the texts are not compared as such. The limit is
        // inclusive: a term ending on 10 May brings the fine on an operation date of 10 May, but
        // one ending on 11 May does not.
        if (UtilFnc::ConvierteFecha(vence) <= UtilFnc::ConvierteFecha(db.OperDate()))
            pMulta = Constantes::gSi;
        return true;
    });
}

// The yes code is passed down as the presented value to match, so a document that is held with
// another code answers no, just like an absent one.
QString DocumentoPresentado(const QString &pIddt, const QString &pCodDoc)
{
    return BPrgnDb::DocumentoPresentado(pIddt, pCodDoc, Constantes::gSi) ? Constantes::gSi
                                                                         : Constantes::gNo;
}

// Yes here means "nothing missing": when the subregime does not ask for an invoice at pFecha, the
// answer is yes without looking at the documents.
QString VerifFactura(const QString &pIsta, const QString &pIddt, const QString &pFecha)
{
    if (Catalogo::TieneCstaFac(pIsta, pFecha))
        return DocumentoPresentado(pIddt, Catalogo::ObtieneCodDoc1());
    return Constantes::gSi;
}

// Follows the same rule as VerifFactura, with its own requirement test and document code.
QString VerifTituloTransporte(const QString &pIsta, const QString &pIddt, const QString &pFecha)
{
    if (Catalogo::TieneCstaTit(pIsta, pFecha))
        return DocumentoPresentado(pIddt, Catalogo::ObtieneCodDoc2());
    return Constantes::gSi;
}

// Compares the internal code CDOCINT of the document's row, not pCodDoc itself, so different
// document codes can count as certificates. A code with no row valid at the operation date is not
// one.
bool EsCertificadoOrigen(const QString &pCodDoc)
{
    const auto interno = campoVigente(QStringLiteral("DOC"), QStringLiteral("CDOC"), pCodDoc,
                                      QStringLiteral("DDOCINI"), QStringLiteral("DDOCFIN"),
                                      QStringLiteral("CDOCINT"));
    return interno && *interno == baseChequeos().PtrCNat(QStringLiteral("CODDOC"), 3);
}

QString VerifCertOrigen(const QString &pIddt)
{
    Recordset dvd;
    BPrgnDb::LeeDocumentos(pIddt, dvd);
    for (; !dvd.eof(); dvd.moveNext()) {
        // Only an explicit no code counts as not presented; an empty one does not. Testing it
        // first also spares the reference lookup for the other rows.
        if (UtilFnc::LeeCampoTexto(dvd.value(QStringLiteral("CDVDPRSDOC"))) == Constantes::gNo &&
            EsCertificadoOrigen(UtilFnc::LeeCampoTexto(dvd.value(QStringLiteral("CDVDDOC")))))
            return Constantes::gNo;
    }
    return Constantes::gSi;
}

QString ObtieneTipoTLD(const QString &pIddt)
{
    QString tld;
    if (!BPrgnDb::LeeTransferencia(pIddt, tld))
        return QString();
    // Takes the sixth to ninth characters: "ABCDE1234F" gives "1234". A code of five characters or
    // fewer gives an empty type.
    const QString destino = tld.mid(5, 4);
    const QString fecha = baseChequeos().OperDate();
    // The order decides the answer for a type that passes both tests: "T" wins.
    if (TipoDest::EsTipoDest1(destino, fecha))
        return QStringLiteral("T");
    if (TipoDest::EsTipoDest3(destino, fecha))
        return QStringLiteral("C");
    return QString();
}

bool EsRegimenSuspensivo(const QString &pIsta)
{
    const auto suspensivo = campoVigente(QStringLiteral("STA"), QStringLiteral("ISTA"), pIsta,
                                         QStringLiteral("DSTAEFF"), QStringLiteral("DSTAFIN"),
                                         QStringLiteral("CSTASUSPEN"));
    // The optional is tested before it is read, so a subregime without a valid row is not
    // suspensive.
    return suspensivo && (*suspensivo == Constantes::gSi || *suspensivo == u"E");
}

// Validity is judged at pFecha, whereas campoVigente uses the operation date.
bool ObtieneZcpEspecial(const QString &pFecha, QString &pCodigo)
{
    CDataBase &db = baseChequeos();
    // pCodigo serves twice: it first receives the marker, which is the search key for CZCPESP, and
    // is then overwritten with the CZCP of the row found.
    db.PtrNat(QStringLiteral("ZCPESP"), 2, pCodigo);
    QString fecha = pFecha;
    Recordset zcp;
    if (!db.ValidaRef(QStringLiteral("ZCP"), QStringLiteral("CZCPESP"), pCodigo, fecha,
                      QStringLiteral("DZCPINI"), QStringLiteral("DZCPFIN"), zcp))
        return false;
    pCodigo = UtilFnc::LeeCampoTexto(zcp.value(QStringLiteral("CZCP")));
    zcp.close();
    return true;
}

// "VAR" stands only for the lack of a package row; a first package with no nature recorded gives
// an empty text instead.
QString ObtieneNatEmbalaje(const QString &pIddt)
{
    QString nat;
    if (!BPrgnDb::LeeNatEmbalaje(pIddt, nat))
        return QStringLiteral("VAR");
    return nat;
}

} // namespace BPrgn
