// Manifest titles and package lines.
#include "BCompartido.h"

#include "CDataBase.h"
#include "CatalogoSubregimen.h"
#include "ChequeosDb.h"
#include "Dialogs.h"
#include "Globals.h"
#include "Recordset.h"
#include "UtilFnc.h"
#include "ZelError.h"

namespace BCompartido {
namespace {

QString texto(const Recordset &rs, const QString &campo)
{
    return UtilFnc::LeeCampoTexto(rs.value(campo));
}

Decimal numero(const Recordset &rs, const QString &campo)
{
    return UtilFnc::LeeCampoDecimal(rs.value(campo));
}

// The description of a packaging code valid at the operation date; "" without a row.
QString descripcionEmbalaje(const QString &codigo)
{
    QString fecha;
    Recordset neb;
    if (!ChequeosDb::baseDatos().ValidaRef(QStringLiteral("NEB"), QStringLiteral("TNEBNATEMB"),
                                           codigo, fecha, QStringLiteral("DNEBEFF"),
                                           QStringLiteral("DNEBFIN"), neb))
        return QString();
    return UtilFnc::LeeCampoTexto(neb.value(QStringLiteral("LNEBNATEMB")));
}

// Asks how much of a surplus to declare; sets the quantity and returns the weight.
Decimal PreguntaSobrantes(const Recordset &rs, Decimal &pCantidad)
{
    const Decimal cantTotal = numero(rs, QStringLiteral("cant_total"));
    const Decimal pesoTotal = numero(rs, QStringLiteral("peso_total"));
    const Decimal sobTotal = numero(rs, QStringLiteral("sob_total"));
    const Decimal manifestado = numero(rs, QStringLiteral("nldsmsrbrt"));
    // A quantity compared with a weight: that is how the rule has always read.
    if (cantTotal == manifestado) {
        pCantidad = cantTotal;
        return pesoTotal - manifestado;
    }
    const QString crlf = QStringLiteral("\r\n");
    const QString pregunta =
        QStringLiteral("Hay sobrantes por ") + sobTotal.toLocaleString() +
        QStringLiteral(" para la línea :") + crlf + crlf + QStringLiteral("Embalaje: ") +
        descripcionEmbalaje(texto(rs, QStringLiteral("cldsnatemb"))) + crlf +
        QStringLiteral("Número: ") + numero(rs, QStringLiteral("nldsnumlin")).toLocaleString() +
        crlf + crlf + QStringLiteral("Si desea afectar la cantidad total (") +
        (cantTotal - sobTotal).toLocaleString() + QStringLiteral(") dé 'SI'") + crlf +
        QStringLiteral("y si desea afectar la cantidad total más los sobrantes (") +
        cantTotal.toLocaleString() + QStringLiteral(") dé 'NO'") + crlf;
    // With cant_total 12, sob_total 2, nldsmsrbrt 500 and peso_total 600, Yes gives quantity 10
    // and weight 500, while No gives 12 and 600. The weight thus follows the quantity chosen: the
    // manifested one without the surplus, the total one with it.
    if (Dialogs::message(pregunta, QStringLiteral("Elección"), Dialogs::Icon::Question,
                         Dialogs::Buttons::YesNo) == Dialogs::Answer::Yes) {
        pCantidad = cantTotal - sobTotal;
        return manifestado;
    }
    pCantidad = cantTotal;
    return pesoTotal;
}

// Called only with a negative sob_total, so the sign is turned for display: -3 is shown as 3. It
// informs and changes no value.
void AvisaFaltantes(const Recordset &rs)
{
    const QString crlf = QStringLiteral("\r\n");
    const QString aviso =
        QStringLiteral("Faltantes: ") +
        (-numero(rs, QStringLiteral("sob_total"))).toLocaleString() + crlf +
        QStringLiteral("Manifestado: ") + crlf + QStringLiteral("\tCantidad: ") +
        numero(rs, QStringLiteral("nldsnbrpar")).toLocaleString() + crlf +
        QStringLiteral("\tPeso: \t") + numero(rs, QStringLiteral("nldsmsrbrt")).toLocaleString() +
        crlf + QStringLiteral("Ing. a Depósito: ") + crlf + QStringLiteral("\tCantidad: ") +
        numero(rs, QStringLiteral("cant_total")).toLocaleString() + crlf +
        QStringLiteral("\tPeso: \t") + numero(rs, QStringLiteral("peso_total")).toLocaleString() +
        crlf;
    Dialogs::message(aviso, QStringLiteral("Mensaje"), Dialogs::Icon::Information);
}

// A quantity of a package line as the regional settings read it; anything else raises.
Decimal cantidad(const QString &valor)
{
    // The result is empty when the text cannot be read as a number, and that case raises error 13
    // instead of counting as zero.
    const auto n = UtilFnc::leeNumeroRegional(valor);
    if (!n)
        throw ZelError(
            13, QStringLiteral("No coinciden los tipos: '%1' no es una cantidad.").arg(valor));
    return *n;
}

} // namespace

// Starts from the totals of the current line and corrects them by the sign of sob_total. The
// outputs are set in every case, also after a shortage, so the caller must look at pResultado and
// not at the amounts to tell the cases apart.
void CalculaFaltaSobra(QString &pResultado, Recordset &pRsLineas, Decimal &pCantidad,
                       qint16 pProcedimiento, bool pZonaFranca, Decimal &pPeso)
{
    pResultado = Constantes::gNo;
    pPeso = numero(pRsLineas, QStringLiteral("peso_total"));
    pCantidad = numero(pRsLineas, QStringLiteral("cant_total"));
    const Decimal sobTotal = numero(pRsLineas, QStringLiteral("sob_total"));
    const QString fecha = ChequeosDb::baseDatos().OperDate();
    const QString &sta = Constantes::gIstaActual;
    // For these three destination types a surplus is not asked about: it falls to the last branch,
    // which accepts the totals as they are.
    const bool destino123 = TipoDest::EsTipoDest1(sta, fecha) ||
                            TipoDest::EsTipoDest2(sta, fecha) || TipoDest::EsTipoDest3(sta, fecha);
    if (!destino123 && sobTotal > Decimal(0)) {
        pPeso = PreguntaSobrantes(pRsLineas, pCantidad);
        // Either answer to the question accepts the line; the answer only changes quantity and
        // weight.
        pResultado = Constantes::gSi;
    } else if (sobTotal < Decimal(0)) {
        // The one branch that leaves pResultado at gNo. Quantity and weight keep the totals read
        // above.
        AvisaFaltantes(pRsLineas);
    } else {
        pResultado = Constantes::gSi;
    }
    // Must stay last, since it replaces the weight whichever branch set it, while the quantity
    // stays. With procedure 2 outside a zone, the answer No from a total of 12 and 600 against a
    // manifested weight of 500 ends as 12 and 500.
    if ((pProcedimiento == 2 && !pZonaFranca) || (pProcedimiento == 1 && pZonaFranca))
        pPeso = numero(pRsLineas, QStringLiteral("nldsmsrbrt"));
}

// Runs its checks in a fixed order and stops at the first that fails, so pError names only that
// one and is untouched on success. pRsTitulos must stand on the title to check. pCandso is filled
// as soon as the STA row is found, even if a later check fails.
bool ValidaTituloManifiesto(Recordset &pRsTitulos, QString &pCandso, const QString &pProcedimiento,
                            QString &pSiNo, qint32 &pError)
{
    CDataBase &db = ChequeosDb::baseDatos();
    QString fecha;
    qint16 impExp = -1;
    {
        Recordset sta;
        if (!db.ValidaRef(QStringLiteral("STA"), QStringLiteral("ISTA"), Constantes::gIstaActual,
                          fecha, QStringLiteral("DSTAEFF"), QStringLiteral("DSTAFIN"), sta)) {
            pError = 200;
            return false;
        }
        impExp = db.NatPtr(QStringLiteral("IMPEXP"),
                           UtilFnc::LeeCampoTexto(sta.value(QStringLiteral("cstaimpexp"))));
        pCandso = UtilFnc::LeeCampoTexto(sta.value(QStringLiteral("cstacandso")));
    }
    // -1 is also the starting value of impExp; here it means that cstaimpexp gave no usable
    // option, and the choice of checks below depends on it.
    if (impExp == -1) {
        pError = 205;
        return false;
    }
    const bool zonaFranca = TipoDest::EsTipoZF1(Constantes::gIstaActual, db.OperDate());
    const qint16 procedimiento = db.NatPtr(QStringLiteral("PROCDDT"), pProcedimiento);
    const QString &si = Constantes::gSi;
    const QString &no = Constantes::gNo;

    // The checks on cdsoeta, transfer and entry apply to option 0 only; other options go straight
    // to the title checks at the end.
    if (impExp == 0) {
        const qint16 estado =
            db.NatPtr(QStringLiteral("ETADSO"), texto(pRsTitulos, QStringLiteral("cdsoeta")));
        if (estado == 4 || estado == 5 || estado == 6) {
            pError = 202;
            return false;
        }
        if (estado == 1) {
            pError = 203;
            return false;
        }
        if (estado == 7 || estado == 8 || estado == 10) {
            pError = 204;
            return false;
        }
        const QString hayTraslado = texto(pRsTitulos, QStringLiteral("haytraslado"));
        // Here a transfer is an obstacle only while etatraslado is gNo; in the next case its mere
        // presence is enough.
        if (procedimiento == 1 && !zonaFranca) {
            if (hayTraslado == si && texto(pRsTitulos, QStringLiteral("etatraslado")) == no) {
                pError = 226;
                return false;
            }
        }
        // The same pairs of procedure and zone for which CalculaFaltaSobra takes the manifested
        // weight.
        if ((procedimiento == 1 && zonaFranca) || (procedimiento == 2 && !zonaFranca)) {
            if (texto(pRsTitulos, QStringLiteral("evsingreso")) == si) {
                pError = 224;
                return false;
            }
            if (hayTraslado == si) {
                pError = 225;
                return false;
            }
            // The only place that writes pSiNo. In all other cases the caller's value stays, so it
            // has to be set before the call.
            pSiNo = estado == 2 ? si : no;
        }
    }
    // Reached for every IMPEXP option, not just 0, but skipped for procedure 2 and inside a zone.
    if (procedimiento != 2 && !zonaFranca) {
        const QString tabon = QStringLiteral("TABON");
        if (db.NatPtr(tabon, texto(pRsTitulos, QStringLiteral("ttitindcie"))) == 2) {
            pError = 215;
            return false;
        }
        if (db.NatPtr(tabon, texto(pRsTitulos, QStringLiteral("ctiteta"))) == 1) {
            // The title is refused either way; ttitietgrp only decides which error is reported,
            // 216 for option 1 and 212 for the rest.
            pError =
                db.NatPtr(tabon, texto(pRsTitulos, QStringLiteral("ttitietgrp"))) == 1 ? 216 : 212;
            return false;
        }
    }
    return true;
}

// Builds one condition for a record-set filter. A quote inside the value is doubled so that it
// does not end the literal: the value A'B with = gives CAMPO = 'A''B'.
QString CriterioTexto(const QString &pCampo, const QString &pOperador, const QString &pValor)
{
    QString v = pValor;
    v.replace(u'\'', QStringLiteral("''"));
    return pCampo + u' ' + pOperador + QStringLiteral(" '") + v + u'\'';
}

// Number and letter are both compared as texts, and a title matches only when both agree.
QString FiltroFraccion(const QString &pNumero, const QString &pLetra)
{
    return CriterioTexto(QStringLiteral("NTITNUMFRA"), QStringLiteral("="), pNumero) +
           QStringLiteral(" AND ") +
           CriterioTexto(QStringLiteral("CTITLTCFRA"), QStringLiteral("="), pLetra);
}

QString FiltroManifiesto(const QString &pManifiesto)
{
    return CriterioTexto(QStringLiteral("ITITDECPER"), QStringLiteral("="), pManifiesto);
}

// True when at least one title with the number and letter of the current row qualifies. The record
// set must stand on a row at the call, because the filter is built from it. Afterwards the filter
// is off, whatever it was before, and the position has moved.
bool VerifEstadoTitulo(Recordset &pRsTitulos)
{
    CDataBase &db = ChequeosDb::baseDatos();
    pRsTitulos.setFilter(FiltroFraccion(texto(pRsTitulos, QStringLiteral("ntitnumfra")),
                                        texto(pRsTitulos, QStringLiteral("ctitltcfra"))));
    // Stays false when the filter leaves no rows.
    bool respuesta = false;
    // The loop ends at the first title that qualifies, but moveNext still runs before that is
    // tested, so the cursor is already past it.
    for (pRsTitulos.moveFirst(); !respuesta && !pRsTitulos.eof(); pRsTitulos.moveNext()) {
        // Which field decides depends on ttitindcie: with gNo the title qualifies unless its
        // ETADSO option is 6, otherwise ctiteta has to be gSi.
        if (texto(pRsTitulos, QStringLiteral("ttitindcie")) == Constantes::gNo)
            respuesta = db.NatPtr(QStringLiteral("ETADSO"),
                                  texto(pRsTitulos, QStringLiteral("cdsoeta"))) != 6;
        else
            respuesta = texto(pRsTitulos, QStringLiteral("ctiteta")) == Constantes::gSi;
    }
    pRsTitulos.setFilter(Recordset::FilterNone);
    return respuesta;
}

// Looks for the fraction of the current row under another ITITDECPER. Unlike VerifEstadoTitulo, it
// puts the caller's filter back, though not the row the caller stood on.
bool FraccionEnOtraDeclaracion(const QString &pIdDocumento, Recordset &pRsTitulos)
{
    const QString numeroFraccion = texto(pRsTitulos, QStringLiteral("ntitnumfra"));
    const QString letra = texto(pRsTitulos, QStringLiteral("ctitltcfra"));
    // A title with neither number nor letter is no fraction; searching for two empty texts would
    // match other titles without a fraction.
    if (numeroFraccion.isEmpty() && letra.isEmpty())
        return false;
    const QString anterior = pRsTitulos.filter();
    // The caller's filter is dropped first, because it may hide the very declarations looked for.
    pRsTitulos.setFilter(Recordset::FilterNone);
    pRsTitulos.setFilter(
        FiltroFraccion(numeroFraccion, letra) + QStringLiteral(" AND ") +
        CriterioTexto(QStringLiteral("ITITDECPER"), QStringLiteral("<>"), pIdDocumento));
    const bool hay = !pRsTitulos.eof();
    pRsTitulos.setFilter(Recordset::FilterNone);
    pRsTitulos.setFilter(anterior);
    return hay;
}

bool ValidaUsuarioDeposito(const QString &pDeposito)
{
    return ChequeosDb::ExisteUsuarioDeposito(Constantes::gAduana, Inicio::gCuit, pDeposito);
}

// Checks one package line, from the packaging code to the quantities, and stops at the first
// failure. pEtiqueta then names the field and pError the message; on success both keep their
// values. A quantity that cannot be read as a number raises error 13 instead of returning False.
bool ValidaLineaBulto(const QString &pEmbalaje, const QString &pTipoEmbalaje,
                      const QString &pTipoRechazado, const QString &pCantManifiesto,
                      const QString &pCantDeclarada, const QString &pCantUnidad,
                      const QString &pNaturaleza, bool pExporta, const QString &pTipoUnitario,
                      QString &pEtiqueta, qint32 &pError)
{
    CDataBase &db = ChequeosDb::baseDatos();
    const QString embalaje = QStringLiteral("Codigo de embalaje");
    const QString tipo = QStringLiteral("Tipo de embalaje");
    const QString declarada = QStringLiteral("Cantidad declarada");
    const QString unidad = QStringLiteral("Cantidad Unidad de medida");
    // Sets both outputs together and returns false, so no check can report a number without its
    // field.
    auto falla = [&](const QString &etiqueta, qint32 numeroError) {
        pEtiqueta = etiqueta;
        pError = numeroError;
        return false;
    };

    QString naturalezaNeb;
    {
        QString fecha;
        Recordset neb;
        if (!db.ValidaRef(QStringLiteral("NEB"), QStringLiteral("TNEBNATEMB"), pEmbalaje, fecha,
                          QStringLiteral("DNEBEFF"), QStringLiteral("DNEBFIN"), neb))
            return falla(embalaje, 5016);
        naturalezaNeb = UtilFnc::LeeCampoTexto(neb.value(QStringLiteral("cnebnatemb")));
    }
    // A packaging whose EMBTRN option is 0 goes with any nature; any other must have the nature of
    // the line.
    if (db.NatPtr(QStringLiteral("EMBTRN"), naturalezaNeb) != 0 && pNaturaleza != naturalezaNeb)
        return falla(embalaje, 5017);
    if (pExporta && pEmbalaje != u"99" && pEmbalaje != u"32")
        return falla(embalaje, 5029);
    const qint16 opcionTipo = db.NatPtr(QStringLiteral("TIPEMB"), pTipoEmbalaje);
    if (opcionTipo == -1)
        return falla(tipo, 5018);
    if (pTipoEmbalaje == pTipoRechazado)
        return falla(tipo, 5019);
    // Code 99 ties the type to option 2 only when exporting, while code 32 asks for option 1 in
    // both directions.
    if (pEmbalaje == u"99") {
        if (pExporta && opcionTipo != 2)
            return falla(embalaje, 5025);
    } else if (pEmbalaje == u"32") {
        if (opcionTipo != 1)
            return falla(embalaje, 9069);
    }
    // Compared as texts, not as numbers: 10 and 10,0 differ and give 5024.
    if (pCantManifiesto != pCantDeclarada)
        return falla(declarada, 5024);
    // The manifested quantity needs no check of its own, since its text is equal to this one by
    // now.
    if (cantidad(pCantDeclarada) <= Decimal(0))
        return falla(declarada, 5022);
    if (cantidad(pCantUnidad) <= Decimal(0))
        return falla(unidad, 5021);
    // Also a comparison of texts: 10 declared and 10 units are refused only when the type is
    // pTipoUnitario.
    if (pCantDeclarada == pCantUnidad && pTipoEmbalaje == pTipoUnitario)
        return falla(unidad, 5015);
    return true;
}

} // namespace BCompartido
