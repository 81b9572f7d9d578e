/*
 * Runs the item's quota check: it passes at once when the database switch is off, and otherwise
 * hands the quotas, item values and reply fields to Cupos::ControlCupos.
 */
#include "AraCallDb.h"
#include "CAraCall.h"
#include "Cupos.h"
#include "Globals.h"
#include "ZelError.h"

bool CAraCall::ControlaCuposItem()
{
    return trapped(QStringLiteral("CAraCall.ControlaCuposItem"), [&] {
        if (!AraCallDb::ControlCuposActivo())
            return true;
        // The property makes an empty list when none is held, so this dereference never meets a
        // null pointer.
        return Cupos::ControlCupos(*Cupos(), CupoV, DescCupoV, CupoL, DescCupoL, CodAcu, CodAcuV,
                                   Cartuntdcl, Qartuntdcl, ConvMARTFOB, CuitImp, Inicio::gCuit,
                                   Iespnce, Constantes::gImpExp);
    });
}
