#pragma once

#include "Quelob.h"

// The messages to the declarant of one tariff calculation: message code as key, the rule
// that produced it as third field. A get gives the object's own list, creating an empty one
// when it holds none.
class CMsgDesp
{
public:
    const QuelobListaRef &MsgGrl()
    {
        if (!m_msgGrl)
            m_msgGrl = QuelobLista::nueva();
        return m_msgGrl;
    }
    void setMsgGrl(QuelobListaRef lista) { m_msgGrl = std::move(lista); }
    // Appends one LMSG row per message (code, rule) under the declaration and item; True at
    // once without messages. Failures raise with the source "CMsgDesp:ActualizaMsgs[iddt,nart]"
    // in place of their own.
    bool ActualizaMsgs(const QString &pIddt, const QString &pNart);
    // The first message whose code is exactly pCodMsg (letter case counts); null when none.
    QuelobItemRef FindMsg(const QString &pCodMsg);

private:
    QuelobListaRef m_msgGrl;
};
