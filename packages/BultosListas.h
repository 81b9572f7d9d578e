#pragma once

class Entrel;
struct EntrelListRequest;

namespace BultosDb {

// The help list of a title-prefix field: the ports whose name begins with the field's value
// when the signed-in office handles maritime transport, then every airline when it handles
// air transport, each section opened by its row of asterisks. Adds the rows itself.
void CargaListaPrefijo(Entrel &pCampo, EntrelListRequest &pLista);

} // namespace BultosDb
