// The messages to the declarant into LMSG.
#include "CMsgDesp.h"

#include "CDataBase.h"
#include "Globals.h"
#include "ZelError.h"

bool CMsgDesp::ActualizaMsgs(const QString &pIddt, const QString &pNart)
{
    const QuelobListaRef &lista = MsgGrl();
    if (lista->Cantidad() == 0)
        return true;
    return trapped(QStringLiteral("CMsgDesp:ActualizaMsgs[%1, %2]").arg(pIddt, pNart), [&] {
        CDataBase &db = Inicio::baseDeDatos();
        Transaction tx(db);
        for (const QuelobItemRef &msg : *lista)
            db.Execute(QStringLiteral("INSERT INTO LMSG (IDDT, NART, CLMSGTPL, CLMSGRID) "
                                      "VALUES (?, ?, ?, ?)"),
                       {pIddt, pNart, msg->Clave(), msg->Texto()});
        tx.commit();
        return true;
    });
}
