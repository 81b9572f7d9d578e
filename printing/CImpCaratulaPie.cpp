// Sheet 1: the footer, positions 137 to 139, 143 and 144, and the selectivity channel rule.
#include "CImpCaratulaPie.h"

#include "CImpCaratula.h"

#include "CDataBase.h"
#include "Dialogs.h"
#include "Globals.h"
#include "ImpCaratulaDb.h"
#include "MensajeSrv.h"
#include "UtilFnc.h"
#include "ZelError.h"
#include "ZelSrv.h"

namespace {

// The service name is held apart from the notice text, which spells sd_nimp out again in
// avisoServicio, so a change of service touches both places.
const QString ServicioCanal = QStringLiteral("sd_nimp");

// Fields compared with codes in the channel rule are read through this helper, while joined print
// text goes through crudo.
QString leeTexto(const Recordset &rs, const char *columna)
{
    return UtilFnc::LeeCampoTexto(rs.value(QLatin1String(columna)));
}

// A column joined as the platform joined a raw value: a Null adds nothing.
QString crudo(const Recordset &rs, const char *columna)
{
    const Value v = rs.value(QLatin1String(columna));
    return v.isNull() ? QString() : v.toText();
}

QString importe(const Value &suma)
{
    return UtilFnc::LeeCampoDecimal(suma).format(2);
}

// A detail that is empty or only spaces leaves the fixed text alone. Any other detail is trimmed
// and set on a second line, as with the refusal text that PideImprimirConCanal takes from the
// answer.
void avisoServicio(const QString &detalle = QString())
{
    QString text = QStringLiteral("Error en el servicio sd_nimp - Avisar a sistemas");
    if (!detalle.trimmed().isEmpty())
        text += QStringLiteral("\n") + detalle.trimmed();
    Dialogs::message(text, QString::fromUtf16(ApplicationTitle), Dialogs::Icon::Critical);
}

} // namespace

// The database is held by reference and must outlive this object. The callback is moved in and
// receives each footer field as name, value and position.
CaratulaPie::CaratulaPie(CDataBase &db, Caratula::AgregaCampo agrega, bool continuacion)
    : m_db(db), m_agrega(std::move(agrega)), m_continuacion(continuacion)
{
}

// Codes match exactly and in upper case, so "r" yields an empty name just as an unknown code does.
// The caller still appends the branch to an empty name.
QString CaratulaPie::NombreCanal(const QString &canal)
{
    if (canal == u"R")
        return QStringLiteral("ROJO");
    if (canal == u"V")
        return QStringLiteral("VERDE");
    if (canal == u"N")
        return QStringLiteral("NARANJA");
    return QString();
}

QString CaratulaPie::fechaHoraPedido(const QDateTime &momento)
{
    return momento.toString(QStringLiteral("dd-MM-yyyy HH:m:ss"));
}

// Works in three steps: the channel (143) unless the print is provisional, then the caption (144),
// then the totals (137 to 139) on sheet 1. Fields go out through the callback as they are
// computed, so a failure halfway leaves the earlier ones already added. On sheet 1 the channel
// step may open a question and call the central system before any total is read.
void CaratulaPie::CargarPie(const Recordset &pDdt, qint16 pTipoOp, const QString &pCanal,
                            const QString &pMorado, const QString &pRotulo, const QString &pRamo,
                            const QString &pFecOfi)
{
    trapped(m_continuacion ? QStringLiteral("CImpCarItem.CargarPie")
                           : QStringLiteral("CImpCaratula.CargarPie"),
            [&] {
        const QString iddt = crudo(pDdt, "iddt");
        if (pTipoOp != Provisoria) {
            QString canal;
            const QString destinacion = leeTexto(pDdt, "Ista");
            const QString procedimiento = leeTexto(pDdt, "cddtprd");
            const QString estado = leeTexto(pDdt, "cddteta");
            const QString impExp = leeTexto(pDdt, "cddtimpexp");
            // The two sides differ in more than the negation. A continuation sheet tests the rule
            // alone, so it never asks or sends anything, while sheet 1 goes through
            // ImprimirConCanal, which may do both.
            if (m_continuacion
                    ? !ReglaCanal(destinacion, procedimiento, iddt, estado, impExp)
                    : ImprimirConCanal(pTipoOp, destinacion, procedimiento, iddt, estado, impExp)) {
                // At the official filing the channel comes from the arguments, at other prints
                // from the declaration's row. With pCanal "R", pMorado "M" and pRamo "2" the text
                // is "ROJO (M) 2"; with an empty pMorado it is "ROJO 2".
                if (pTipoOp == Oficializacion) {
                    canal = NombreCanal(pCanal);
                    if (!pMorado.isEmpty())
                        canal += QStringLiteral(" (") + pMorado + u')';
                    canal += u' ' + pRamo;
                } else {
                    canal = NombreCanal(pDdt.value(QStringLiteral("cddtcirvis")).toText());
                    const QString rotulo = crudo(pDdt, "rotddt");
                    if (!rotulo.isEmpty())
                        canal += QStringLiteral(" (") + rotulo + u')';
                    canal += u' ' + crudo(pDdt, "cddtramo");
                }
            }
            // When the channel may not print, the field is still added with an empty text. A
            // provisional print adds no field 143 at all.
            m_agrega(QStringLiteral("CanalAsignado"), canal, 143);
        }
        // Shares the name CanalAsignado with the channel field, so only the position, 144 against
        // 143, tells the two apart. A provisional print has the caption without the four blanks
        // and the official date.
        m_agrega(QStringLiteral("CanalAsignado"),
                 pTipoOp == Provisoria ? pRotulo : pRotulo + QStringLiteral("    ") + pFecOfi, 144);
        // Leaves the lambda, and with it the method's work, before the total queries run for a
        // continuation sheet.
        if (m_continuacion)
            return;

        // A settlement of its own counts, else the general lines of the type.
        m_agrega(QStringLiteral("TotalPagado"),
                 importe(ImpCaratulaDb::tieneLiquidacion(m_db, iddt)
                             ? ImpCaratulaDb::sumaLiquidacion(m_db, iddt, QStringLiteral("MLIQ"))
                             : ImpCaratulaDb::sumaLineas(m_db, iddt, QStringLiteral("P"))),
                 137);
        // Repeats the test used for the total paid, so both totals follow the same choice:
        // "MLIQGAR" from a settlement, or the "G" lines where there is none.
        m_agrega(QStringLiteral("TotalGarantizado"),
                 importe(ImpCaratulaDb::tieneLiquidacion(m_db, iddt)
                             ? ImpCaratulaDb::sumaLiquidacion(m_db, iddt, QStringLiteral("MLIQGAR"))
                             : ImpCaratulaDb::sumaLineas(m_db, iddt, QStringLiteral("G"))),
                 138);
        // The two sums are added as decimals and formatted once, so the two-decimal text is made
        // from the full total and not from two shortened parts.
        const Decimal aCobrar =
            UtilFnc::LeeCampoDecimal(ImpCaratulaDb::sumaBeneficios(m_db, iddt)) +
            UtilFnc::LeeCampoDecimal(ImpCaratulaDb::sumaDrawback(m_db, iddt));
        m_agrega(QStringLiteral("TotalACobrar"), aCobrar.format(2), 139);
    });
}

// True when any one of three conditions holds: option 1 of IMPEXP, the destination check, or the
// procedure of option 2 of PROCDDT together with the TPR flag. A matching procedure without the
// flag is not enough. The lookups are done before the conditions are joined, so they all run even
// when the first one decides, and a failure in any of them ends the footer.
bool CaratulaPie::ReglaCanal(const QString &destinacion, const QString &procedimiento,
                             const QString &iddt, const QString &estado, const QString &impExp)
{
    const QString procedimientoRegla = m_db.PtrCNat(QStringLiteral("PROCDDT"), 2);
    const bool tprDapReg = VerificaTprDapReg(iddt);
    const bool porDestinacion = VerificaDestinacion(destinacion, estado);
    const qint16 opcionImpExp = m_db.NatPtr(QStringLiteral("IMPEXP"), impExp);
    return opcionImpExp == 1 || porDestinacion ||
           (procedimiento == procedimientoRegla && tprDapReg);
}

// Returns whether the channel prints, and the order of the tests matters. Outside the rule it
// prints at once. Under the rule, a missing threshold row stops it, a request already recorded
// allows it, and only then do the date and the kind of print decide whether the user is asked.
bool CaratulaPie::ImprimirConCanal(qint16 &pTipoOp, const QString &destinacion,
                                   const QString &procedimiento, const QString &iddt,
                                   const QString &estado, const QString &impExp)
{
    if (!ReglaCanal(destinacion, procedimiento, iddt, estado, impExp))
        return true;

    const Recordset umbral = ImpCaratulaDb::umbralCanal(m_db, destinacion);
    if (umbral.eof())
        return false;
    // Stands before the date and kind tests so that a reprint of a declaration with a recorded
    // request shows its channel without a new question.
    if (ImpCaratulaDb::pidioImprimirConCanal(m_db, iddt))
        return true;

    // A Null or blank threshold becomes the zero date, which sets no lower limit. A threshold of
    // 01-04-2007 stops a declaration filed on 05-03-2007, while one filed exactly at the threshold
    // passes.
    const Value desde = umbral.value(0);
    const QDateTime fechaDesde = desde.isNull() || desde.toText().trimmed().isEmpty()
                                     ? Value::dateZero()
                                     : desde.toDateTime();
    const Recordset ddt = ImpCaratulaDb::fechaOficializacion(m_db, iddt);
    if (ddt.eof())
        Dialogs::message(QStringLiteral("ERROR - Avise a sistemas"),
                         QString::fromUtf16(ApplicationTitle));
    // The zero date is tested by itself because a zero threshold would let it through the
    // comparison that follows.
    const QDateTime oficial = UtilFnc::LeeCampoFecha(ddt.value(0));
    if (oficial == Value::dateZero() || oficial < fechaDesde)
        return false;
    // Reprints and post-shipment prints never open the question; they depend on the request
    // recorded earlier.
    if (pTipoOp == Reimpresion || pTipoOp == PostEmbarque)
        return false;

    Dialogs::MessageBox pregunta;
    pregunta.text = QStringLiteral("¿Desea obtener la impresión con conocimiento del canal de "
                                   "selectividad asignado conforme la normativa vigente?");
    pregunta.title = QStringLiteral("Impresión con Canal de Selectividad  -   Zel Velna");
    pregunta.icon = Dialogs::Icon::Exclamation;
    pregunta.buttons = Dialogs::Buttons::YesNo;
    pregunta.defaultAnswer = Dialogs::Answer::Yes;
    // Any answer other than Yes prints without the channel, and nothing is sent or recorded.
    if (Dialogs::message(pregunta) != Dialogs::Answer::Yes)
        return false;
    return PideImprimirConCanal(iddt);
}

// Sends the request, judges the answer and stores the receipt, in that order. The request carries
// the global gNroOficializacion while the receipt is stored under iddt, so both must stand for the
// same declaration when this is called.
bool CaratulaPie::PideImprimirConCanal(const QString &iddt)
{
    auto msg = std::make_unique<MensajeSrv>();
    msg->Limpia();
    msg->PoneCelda(0, 0, Inicio::gNroOficializacion);
    msg->PoneCelda(0, 1, fechaHoraPedido(QDateTime::currentDateTime()));
    msg->setUnknownOutcomeAdvice(
        QStringLiteral("esta impresión sale sin el canal; si el sistema central registró el "
                       "pedido, la declaración %1 se imprime con su canal desde Destinación, "
                       "Reimpresión.")
            .arg(Inicio::gNroOficializacion));
    QString errText;
    // Created before the call so that seen() can tell whether an unknown outcome was already shown
    // to the user during it; otherwise the user would get a second box.
    const MensajeSrv::UnknownOutcomeWatch incierto;
    if (!ZelSrv::LlamaServicio(ServicioCanal, msg, errText)) {
        // The box of the exchange has said what happened and where to look.
        if (!incierto.seen())
            avisoServicio();
        return false;
    }
    // Only an answer of the central system prints the channel: a refusal, an error or an
    // empty status leaves the print without it, and nothing is recorded.
    const QString estado = msg->Celda(0, 0);
    // The same message object now holds the answer: status in cell (0, 0), detail in (0, 1),
    // receipt in (1, 0). A status other than these three counts as accepted.
    if (estado.isEmpty() || estado == u"!OK" || estado == u"ERR") {
        avisoServicio(msg->Celda(0, 1));
        return false;
    }
    // The store has its own handler so that a local ZelError does not reach trapped and end the
    // footer after the central system has accepted the request.
    try {
        ImpCaratulaDb::guardaImprimirConCanal(m_db, iddt, msg->Celda(1, 0));
    } catch (const ZelError &e) {
        // The central system has recorded the request: this print shows the channel; the
        // declaration does not remember it, so its later prints go without.
        Dialogs::message(QStringLiteral("No se pudo registrar la impresión con canal de la "
                                        "declaración %1: %2")
                             .arg(iddt, e.description()),
                         QString::fromUtf16(ApplicationTitle), Dialogs::Icon::Critical);
    }
    return true;
}

// A declaration without a TPR row gives false, and so does a flag whose TABON option is other than
// 1.
bool CaratulaPie::VerificaTprDapReg(const QString &iddt)
{
    const Recordset rs = ImpCaratulaDb::tpr(m_db, iddt, QStringLiteral("CTPRDAPREG"));
    if (rs.eof())
        return false;
    return m_db.NatPtr(QStringLiteral("TABON"), leeTexto(rs, "CTPRDAPREG")) == 1;
}

// Looks the destination up in STA as valid on the operation date; one that does not validate gives
// false. Option 2 of ESN in cstadepalm is enough by itself, whatever the state. Otherwise
// cstalicaut must be option 1 of TABON and the state either empty or option 2 of ETADDT, so a
// filled state with another option gives false.
bool CaratulaPie::VerificaDestinacion(const QString &destinacion, const QString &estado)
{
    QString fecha = m_db.OperDate();
    Recordset sta;
    if (!m_db.ValidaRef(QStringLiteral("STA"), QStringLiteral("ISTA"), destinacion, fecha,
                        QStringLiteral("DSTAEFF"), QStringLiteral("DSTAFIN"), sta))
        return false;
    if (m_db.NatPtr(QStringLiteral("ESN"), sta.value(QStringLiteral("cstadepalm")).toText()) == 2)
        return true;
    return m_db.NatPtr(QStringLiteral("TABON"), leeTexto(sta, "cstalicaut")) == 1 &&
           (estado.isEmpty() || m_db.NatPtr(QStringLiteral("ETADDT"), estado) == 2);
}

// Runs the footer for sheet 1, since the continuation flag keeps its default of false. The
// callback turns the position into text, 143 into "143", for the field collection. The result is
// true whenever the method returns; failures leave as exceptions.
bool CImpCaratula::CargarPie(Recordset &pDdt, qint16 pTipoOp, const QString &pCanal,
                             const QString &pMorado, const QString &pRotulo, const QString &pRamo,
                             const QString &pFecOfi)
{
    CColImp &campos = Campos();
    CaratulaPie(Base(), [&campos](const QString &n, const QString &v, int p) {
        campos.Add(n, v, QString::number(p));
    }).CargarPie(pDdt, pTipoOp, pCanal, pMorado, pRotulo, pRamo, pFecOfi);
    return true;
}
