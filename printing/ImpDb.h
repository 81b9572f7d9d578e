#pragma once

#include "ImpCorrida.h"

#include <QString>

class CDataBase;
class Recordset;

// Every statement on table IMP, the print image: each reads or writes only the rows of one
// installation (and run). Failures raise.
namespace ImpDb {

// Stores one printed field, replacing the run's row of the same sheet, family and field.
void GuardarCampo(CDataBase &db, const ImpCorrida &corrida, int hoja, int tipo,
                  const QString &campo, const QString &valor);
// Deletes every row of the installation, whatever its run.
void VaciarInstalacion(CDataBase &db, const QString &instalacion);
// Deletes the rows of one run.
void VaciarCorrida(CDataBase &db, const ImpCorrida &corrida);
// The run's rows of one family for the sheets desde..hasta and for sheet 0, in sheet and
// field order, with the columns nro_hoja, nro_campo and valor.
// The number of the run's rows of one family for the sheets desde..hasta and for sheet 0.
int ContarFilas(CDataBase &db, const ImpCorrida &corrida, int tipo, int desde, int hasta);
bool LeerHojas(CDataBase &db, const ImpCorrida &corrida, int tipo, int desde, int hasta,
               Recordset &rs);

} // namespace ImpDb
