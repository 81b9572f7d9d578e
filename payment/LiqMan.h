#pragma once

#include <QString>

#include <memory>

class MensajeSrv;

// The pending settlements of an officialized declaration: asked of the central system
// ("sd_liq"), brought into LIQ (the header) and LIT (its tax concept lines) for the general
// budget to pay or guarantee, and deleted again afterwards.
namespace LiqMan {

// Asks "sd_liq" for the key: mode "1" lists the settlements of a declaration number (one
// settlement number per reply row from row 1), mode "0" sends one settlement (row 1 its header,
// rows 2 on its lines). The service client shows its own failures; a reply without data rows
// shows message 7030 (mode "1") or 7027 (mode "0"). True when the grid holds data rows.
bool SrvSdLiq(std::unique_ptr<MensajeSrv> &pMsg, const QString &pClave, const QString &pModo);

// Stores a mode "0" reply: the header row in LIQ and every line in LIT, all or nothing; the
// open declaration becomes the settlement's declaration number. Raises (source
// " - LiqMan.CargaLIT_LIQ") when the reply cannot be stored: a header without the settlement
// number, a line of another settlement, a row the database refuses.
bool CargaLIT_LIQ(const MensajeSrv &pMsg);

// The settlement number that a mode "0" reply stores the rows under (LIQ.ILIQ).
QString IdentificadorLiq(const MensajeSrv &pMsg);

// Deletes the settlement's rows of LIQ and LIT together; deleting what is not there is
// harmless. False when the database refused, and then nothing was deleted.
bool BorraLiquidacion(const QString &pIliq);

} // namespace LiqMan
