// The help lists of the fields that take codes of a PTR type, on every form that has them.
#include "BPrgnListas.h"

#include "CDataBase.h"
#include "Entrel.h"
#include "Globals.h"
#include "StringTable.h"

namespace BPrgn {

void CargaListaPTR(Entrel &pCampo, const QString &pTipo, EntrelListRequest &pLista,
                   qint32 pAnchoCodigo, qint32 pAnchoDesc)
{
    pLista.sql = QStringLiteral("SELECT LPTRNAT, CPTRNAT FROM PTR WHERE CTPT = ?");
    pLista.params = {pTipo};
    pLista.codeColumn = 1;
    pLista.descColumn = 0;
    while (pLista.columns.size() < 2)
        pLista.columns.append(EntrelColumn{});
    const QString codigo = StringTable::text(158);
    const QString descripcion = StringTable::text(159);
    pLista.columns[1].header = codigo;
    pLista.columns[1].description = codigo;
    pLista.columns[1].width = pAnchoCodigo;
    pLista.columns[0].header = descripcion;
    pLista.columns[0].description = descripcion;
    pLista.columns[0].width = pAnchoDesc;
    pCampo.setListConnection(Inicio::baseDeDatos().Connection());
}

} // namespace BPrgn
