#pragma once

#include "CAraCall.h"

#include <QObject>

#include <exception>
#include <functional>

// Answers a loading event of the calculation object for the window that owns the answer:
// Cancel stays set unless the answer succeeds; a failure goes to pError and stops the run.
inline void RespondeCarga(QObject *pDueno, CAraCall &pAra, void (CAraCall::*pEvento)(bool &),
                          std::function<bool()> pCuerpo,
                          std::function<void(const std::exception &)> pError)
{
    QObject::connect(
        &pAra, pEvento, pDueno,
        [cuerpo = std::move(pCuerpo), error = std::move(pError)](bool &Cancel) {
            Cancel = true;
            try {
                if (cuerpo())
                    Cancel = false;
            } catch (const std::exception &e) {
                error(e);
            }
        },
        Qt::DirectConnection);
}
