// The header-field validators of the general page: motive and authorisation, deadline,
// storage-deposit declaration and the date of the sale's closing.
#include "FCaratulaValida.h"

#include "CDataBase.h"
#include "CatalogoIdentificadores.h"
#include "CatalogoMensajes.h"
#include "FCaratulaValidaComun.h"
#include "Globals.h"
#include "Recordset.h"
#include "UtilFnc.h"
#include "Value.h"

#include <QDate>

namespace LeeArchivo {

using namespace Valida;

namespace {

// The MOT row of a motive valid at the operation date.
bool filaMotivo(const QString &motivo, Recordset &mot)
{
    // The date goes into a named local that is handed to the lookup, and a motive outside its
    // DMOTEFF to DMOTFIN period counts as not found.
    QString fecha = Inicio::gDataBase->OperDate();
    return Inicio::gDataBase->ValidaRef(QStringLiteral("MOT"), QStringLiteral("CMOTMOT"), motivo,
                                        fecha, QStringLiteral("DMOTEFF"), QStringLiteral("DMOTFIN"),
                                        mot);
}

QString textoMotivo(const Recordset &mot, const char *columna)
{
    return UtilFnc::LeeCampoTexto(mot.value(QString::fromLatin1(columna)));
}

} // namespace

// Accepts a motive only when its MOT row is valid at the operation date and its kind matches
// Constantes::gImpExp, so the destination type has to be validated first, which is what sets that
// global. Both failures give the same number, 450.
void ValidaCddtmot(const QString &motivo, bool &rechazo, qint16 &plazo, CaratulaForm *form,
                   QString &mensaje)
{
    if (form)
        form->setDDTModif(true);
    if (vacioSinRevisar(motivo.isEmpty(), form, "AcCddtmot"))
        return;
    try {
        // Refused until the lookup proves otherwise, so only the accepting branch clears the flag.
        rechazo = true;
        Recordset mot;
        if (filaMotivo(motivo, mot) && textoMotivo(mot, "CMOTIMPEXP") == Constantes::gImpExp) {
            rechazo = false;
            // The term of the motive is handed out only to the form; without one `plazo` keeps the
            // caller's value.
            if (form)
                plazo = qint16(
                    UtilFnc::LeeCampoDecimal(mot.value(QStringLiteral("NMOTPLA"))).toLongLong());
            return;
        }
        rehusa(450, rechazo, form, mensaje);
    } catch (const std::exception &e) {
        falla(e, rechazo, form, mensaje);
    }
}

// Returns the message number instead of showing it, 0 meaning accepted. There is no try here, so a
// database error travels on to the caller.
int ValidaMotivoAutorizacion(const QString &motivo, const QString &autorizacion)
{
    Recordset mot;
    if (!filaMotivo(motivo, mot))
        return 450;
    // An empty authorisation is refused only when the motive's own row demands one.
    if (autorizacion.isEmpty() && textoMotivo(mot, "CMOTAUT") == Constantes::gSi)
        return 451;
    return 0;
}

// Accepts a term that reads as a number above 0, so 0, a negative or a non-number is refused with
// 2135. A blank `mensaje` asks for the dialog; any other text is replaced by the number.
bool ValidaQddtregsus(const Value &plazo, QString &mensaje)
{
    const std::optional<Decimal> dias = Valida::numeroDe(plazo);
    if (dias && *dias > Decimal(0))
        return true;
    if (mensaje.trimmed().isEmpty())
        Catalogo::MuestraError(2135);
    else
        mensaje = QStringLiteral("2135");
    return false;
}

// Checks the number from the cheapest test to the database ones, and each refusal ends the method.
// In 24001IC04000007K the office is 001 (positions 2 to 4), the destination type IC04 (5 to 8) and
// the control letter K (15).
void ValidaIdal(const QString &numero, bool &rechazo, CaratulaForm *form, QString &mensaje)
{
    if (form)
        form->setDDTModif(true);
    if (vacioSinRevisar(numero.isEmpty(), form, "AcIdal"))
        return;
    try {
        rechazo = true;
        // The length is tested first, so the slices taken below always find their characters.
        if (numero.size() != 16 ||
            numero.mid(15, 1) != Catalogo::CalculaLetraControl(numero.left(15)))
            return rehusa(402, rechazo, form, mensaje);
        if (numero.mid(2, 3) != Constantes::gAduana)
            return rehusa(9106, rechazo, form, mensaje);
        CDataBase &db = *Inicio::gDataBase;
        Recordset sta;
        QString fecha = db.OperDate();
        if (!db.ValidaRef(QStringLiteral("STA"), QStringLiteral("ISTA"), numero.mid(5, 4), fecha,
                          QStringLiteral("DSTAEFF"), QStringLiteral("DSTAFIN"), sta))
            return rehusa(410, rechazo, form, mensaje);
        // The deposit code to compare with is read from position 2 of the ESN list, not written
        // here.
        QString deposito;
        db.PtrNat(QStringLiteral("ESN"), 2, deposito);
        if (UtilFnc::LeeCampoTexto(sta.value(QStringLiteral("CSTADEPALM"))) != deposito)
            return rehusa(9076, rechazo, form, mensaje);
        rechazo = false;
    } catch (const std::exception &e) {
        falla(e, rechazo, form, mensaje);
    }
}

// The closing may fall on the operation date but not after it: with 15/03/2024 as operation date,
// 16/03/2024 is refused with 460. An empty or null date is accepted unseen.
void ValidaDddtdjv(const Value &fecha, bool &rechazo, CaratulaForm *form, QString &mensaje)
{
    if (form)
        form->setDDTModif(true);
    if (fecha.isEmpty() || fecha.isNull())
        return;
    try {
        const QDate cierre = fecha.toDateTime().date();
        // The operation date is text, so it is parsed to compare by calendar; as strings,
        // dd/MM/yyyy would sort by day first.
        const QDate hoy =
            QDate::fromString(Inicio::gDataBase->OperDate(), QStringLiteral("dd/MM/yyyy"));
        if (cierre > hoy)
            rehusa(460, rechazo, form, mensaje);
    } catch (const std::exception &e) {
        falla(e, rechazo, form, mensaje);
    }
}

} // namespace LeeArchivo
