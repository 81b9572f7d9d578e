// The messages to the declarant into LMSG.
#include "CMsgDesp.h"

#include "CDataBase.h"
#include "Globals.h"
#include "ZelError.h"

namespace {

QString fuente(const QString &iddt, const QString &nart)
{
    return QStringLiteral("CMsgDesp:ActualizaMsgs[%1,%2]").arg(iddt, nart);
}

} // namespace

bool CMsgDesp::ActualizaMsgs(const QString &pIddt, const QString &pNart)
{
    const QuelobListaRef &lista = MsgGrl();
    if (lista->Cantidad() == 0)
        return true;
    try {
        CDataBase &db = Inicio::baseDeDatos();
        Transaction tx(db);
        // The messages of this calculation replace those an earlier store of the same budget
        // left (an Ok repeated after a send that failed or never reached its mark).
        db.Execute(QStringLiteral("DELETE FROM LMSG WHERE IDDT = ? AND NART = ?"), {pIddt, pNart});
        for (const QuelobItemRef &msg : *lista)
            db.Execute(QStringLiteral("INSERT INTO LMSG (IDDT, NART, CLMSGTPL, CLMSGRID) "
                                      "VALUES (?, ?, ?, ?)"),
                       {pIddt, pNart, msg->Clave(), msg->Texto()});
        tx.commit();
        return true;
    } catch (const ZelError &e) {
        // The error keeps its number and description; this source takes the place of its own.
        throw ZelError(e.number(), e.description(), fuente(pIddt, pNart));
    } catch (const std::exception &e) {
        throw ZelError(ZelError::UnexpectedNumber, QString::fromLocal8Bit(e.what()),
                       fuente(pIddt, pNart));
    }
}

QuelobItemRef CMsgDesp::FindMsg(const QString &pCodMsg)
{
    return trapped(QStringLiteral("CMsgDesp.FindMsg"), [&]() -> QuelobItemRef {
        for (const QuelobItemRef &msg : *MsgGrl())
            if (msg->Clave() == pCodMsg)
                return msg;
        return nullptr;
    });
}
