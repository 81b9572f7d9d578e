// The models of an item: the walk over the models the control returned, one run of the
// control per model with the model's inputs, and the liquidation that merges each model run's
// concepts with those held before it.
#include "CAraCall.h"
#include "Tarvel.h"
#include "ZelError.h"

bool CAraCall::GetInfoAraMod()
{
    return trapped(QStringLiteral("CAraCall.GetInfoAraMod"), [&] {
        if (CallNumber == 1)
            gUltimoModelo->setClave(QStringLiteral("0"));
        if (!AraObj || !AraObj->Modelos())
            throw ZelError(91, QStringLiteral("Variable de objeto o bloque With no establecida"),
                           QStringLiteral("Zel"));
        Modelos()->AgregaLista(*AraObj->Modelos());
        Modelos()->setOpcion12(true);
        return true;
    });
}
