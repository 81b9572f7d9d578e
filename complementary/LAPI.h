#pragma once

#include <QString>

class Entrel;
struct EntrelListRequest;

// The conversion of an officialized declaration, just downloaded into the local tables, into
// a new declaration under preparation of another destination regime: its rows re-keyed in
// place under a new identifier, the rest of the download deleted.
namespace LAPI {

// The help list of a destination-regime field: the exit regimes valid at the operation date
// (description, code). Lives with the forms.
void CargaListaRegimenes(Entrel &pCampo, EntrelListRequest &pPedido, int pAnchoCodigo,
                         int pAnchoDescripcion);

// The whole conversion: a new provisional number, the re-keying, the clean-up. True when the
// declaration was converted; pNuevo then holds its identifier. Every failure has been shown;
// after one nothing half-converted stays, and neither does the download unless the origin
// was never found or no number could be drawn.
bool ConvierteDeclaracion(const QString &pOrigen, const QString &pRegimen, QString &pNuevo,
                          bool pConCancelaciones);

// The re-keying in one transaction. False, with its message shown, when the origin is not
// local (1103) or the regime has no header indicators (492); pViejo receives the old
// identifier once read. A failed statement raises, with " - LAPI.ConviertoGral" appended,
// and leaves nothing changed.
bool ConviertoGral(const QString &pOrigen, const QString &pRegimen, qint32 pContador,
                   const QString &pNuevo, QString &pViejo, bool pConCancelaciones);

} // namespace LAPI
