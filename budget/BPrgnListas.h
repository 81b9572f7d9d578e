#pragma once

#include <QString>

class Entrel;
struct EntrelListRequest;

namespace BPrgn {

// The help list of a field that takes the national codes of one PTR type: every option of
// the type, description first and code second, run on the database's own connection.
void CargaListaPTR(Entrel &pCampo, const QString &pTipo, EntrelListRequest &pLista,
                   qint32 pAnchoCodigo, qint32 pAnchoDesc);

} // namespace BPrgn
