// The value-suffix checker's set-up and the check of a suffix text.
#include "BCompartido.h"

#include "CDataBase.h"
#include "ChequeosDb.h"
#include "Dialogs.h"
#include "Globals.h"
#include "SufObj.h"
#include "ZelError.h"

#include <QDate>

namespace BCompartido {
namespace {

ZelError comoZelError(const std::exception &failure)
{
    // A ZelError keeps its own number and text; any other exception gets the general number and
    // its what() text.
    if (const auto *e = dynamic_cast<const ZelError *>(&failure))
        return *e;
    return ZelError(ZelError::UnexpectedNumber, QString::fromLocal8Bit(failure.what()));
}

} // namespace

bool InitSufObj(SufObj &pSufObj, const QString &pPosicion, QString &pMsg)
{
    try {
        CDataBase &db = ChequeosDb::baseDatos();
        pSufObj.setClaveHost(Constantes::gMainHost);
        pSufObj.setConexion(db.GetSConnectAdo(QString(), QString(), QString(), QString()));
        // "05/03/2024" becomes "20240305". A date that does not parse is passed on as it came.
        const QDate operacion = QDate::fromString(db.OperDate(), QStringLiteral("dd/MM/yyyy"));
        pSufObj.setFecha(operacion.isValid() ? operacion.toString(QStringLiteral("yyyyMMdd"))
                                             : db.OperDate());
        pSufObj.setPosicion(pPosicion);
        QString info;
        // Runs after the key, connection, date and position are set. The text it returns in info
        // is not used.
        pSufObj.Inicia(info);
        return true;
    } catch (const std::exception &failure) {
        const ZelError e = comoZelError(failure);
        const QString texto = e.description() + u'[' + QString::number(e.number()) + u']';
        // The text pMsg holds on entry picks the channel: blank shows a box and leaves it alone,
        // anything else is replaced by the error.
        if (pMsg.trimmed().isEmpty())
            Dialogs::message(texto, QString::fromUtf16(ApplicationTitle));
        else
            pMsg = texto;
        return false;
    }
}

bool AplicaSufijos(QString &pSufijos, SufObj &pSufObj, QString &pErrText)
{
    try {
        pSufObj.setSufijos(pSufijos);
        // The assignment happens only once Resultado has returned, so after a failure pSufijos
        // still holds the caller's text.
        pSufijos = pSufObj.Resultado();
        return true;
    } catch (const std::exception &failure) {
        const QString descripcion = comoZelError(failure).description();
        if (pErrText.trimmed().isEmpty())
            Dialogs::message(descripcion, QString::fromUtf16(ApplicationTitle),
                             Dialogs::Icon::Critical);
        else
            pErrText = descripcion;
        return false;
    }
}

} // namespace BCompartido
