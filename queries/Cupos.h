#pragma once

#include "Quelob.h"
#include "Value.h"

#include <QString>

// The quota check of an item during its budget: asks the central system (sd_valcupos) whether
// the quotas the tariff control assigned apply. Only normal return is True; a failed send
// raises 16 and a refusal -9999, both from "Cupos.EsdCallSrv" with " - Cupos.ControlCupos"
// appended, and leave the six results empty. An empty list sends nothing.
namespace Cupos {

bool ControlCupos(const QuelobLista &pCupos, QString &pCupoV, QString &pDescCupoV,
                  QString &pCupoL, QString &pDescCupoL, QString &pCodAcu, QString &pCodAcuV,
                  const QString &pCartuntdcl, const Value &pQartuntdcl, const Value &pConvMartFob,
                  const QString &pCuitImp, const QString &pCuit, const QString &pIespnce,
                  const QString &pImpExp);

} // namespace Cupos
