// Whether a declaration whose general budget was accepted may be officialized.
#include "BPresGralDb.h"

#include "CDataBase.h"
#include "CatalogoMensajes.h"
#include "Dialogs.h"
#include "Globals.h"
#include "Recordset.h"
#include "StringTable.h"
#include "UtilFnc.h"

namespace BPresGralDb {

namespace {

// Always answers False, so a check can show its message and leave in one return statement.
bool rechaza(int numero)
{
    Dialogs::current().message(nullptr, {Catalogo::ObtieneMensaje(numero), StringTable::text(100),
                                         Dialogs::Icon::Critical});
    return false;
}

QDate fecha(const Value &campo)
{
    return UtilFnc::ConvierteFecha(UtilFnc::LeeCampoTexto(campo)).date();
}

} // namespace

// The checks stop at the first refusal, so one message at most is shown. A missing declaration and
// one whose state is not gValido share message 1110.
bool VerifOficializable(const QString &pIddtext)
{
    CDataBase &db = Inicio::baseDeDatos();
    Recordset rs;
    db.GetRs(QStringLiteral("SELECT CDDTSTUDEV, DDDTARVTRN, CDDTPRD, DDDTDJV FROM DDT "
                            "WHERE IDDTEXT = ?"),
             {pIddtext}, rs);
    if (rs.eof())
        return rechaza(1110);
    if (UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("CDDTSTUDEV"))) != Constantes::gValido)
        return rechaza(1110);

    const QDate operacion = UtilFnc::ConvierteFecha(db.OperDate()).date();
    const Value llegada = rs.value(QStringLiteral("DDDTARVTRN"));
    // An arrival on the operation date passes; one a day later is refused unless the procedure
    // code maps to option 2 of PROCDDT. That option is looked up only when the date is late.
    if (fecha(llegada) > operacion
        && db.NatPtr(QStringLiteral("PROCDDT"),
                     UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("CDDTPRD"))))
               != 2)
        return rechaza(1112);

    const Value djv = rs.value(QStringLiteral("DDDTDJV"));
    // A blank DJV date is accepted before any conversion is tried.
    if (!UtilFnc::LeeCampoTexto(djv).trimmed().isEmpty() && fecha(djv) > operacion)
        return rechaza(1113);
    return true;
}

} // namespace BPresGralDb
