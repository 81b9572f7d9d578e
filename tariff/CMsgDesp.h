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

private:
    QuelobListaRef m_msgGrl;
};
