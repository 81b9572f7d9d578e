// The help list of the destination-regime field of the conversion forms.
#include "LAPI.h"

#include "CDataBase.h"
#include "CatAyuda.h"
#include "Globals.h"

namespace LAPI {

void CargaListaRegimenes(Entrel &pCampo, EntrelListRequest &pPedido, int pAnchoCodigo,
                         int pAnchoDescripcion)
{
    // An empty date stands for the operation date.
    QString fecha;
    QString si = Constantes::gSi;
    CatAyuda::ArmaListaCatalogoFiltro(pCampo, QStringLiteral("STA"), QStringLiteral("ISTA"),
                                      QStringLiteral("LSTA"), fecha, QStringLiteral("DSTAEFF"),
                                      QStringLiteral("DSTAFIN"), QStringLiteral("CSTASAL"),
                                      QStringLiteral("="),
                                      u'\'' + si.replace(u'\'', QStringLiteral("''")) + u'\'',
                                      pPedido, pAnchoCodigo, pAnchoDescripcion, 1, 0);
}

} // namespace LAPI
