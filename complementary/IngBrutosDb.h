#pragma once

#include "Decimal.h"
#include "Value.h"

#include <QList>
#include <QString>

#include <optional>

// The gross-income tables of a declaration: its registration (CIB), its distribution over
// jurisdictions (DIB) and the importer/exporter's register of the last distribution (VIB).
// Codes are Constantes' yes/no and valid/invalid codes. Every failure raises; the writers
// take part in the caller's transaction.
namespace IngBrutosDb {

struct Registro
{
    QString exento;  // CCIBEXENTO: the yes code, the no code or "E"
    QString inscon;  // CCIBINSCON
    QString numins;  // CCIBNUMINS
};

struct Distribucion
{
    QString jurisdiccion;
    Decimal coeficiente;
    QString ven; // CDIBVEN / CVIBVEN; "" for a null
};

// The declaration's CIB row, when it has one.
std::optional<Registro> LeeCib(const QString &pIddt);
// DDT.NDDTIMMIOE of the declaration whose external number is pIddt; "" when none.
QString LeeNroImpExp(const QString &pIddt);
// The rows in the order the database returns them (by jurisdiction code).
QList<Distribucion> LeeDib(const QString &pIddt);
QList<Distribucion> LeeVib(const QString &pNroImpExp);

// Each replaces every row of its key with the given ones. CIB takes the invalid state code;
// the distribution rows carry pVen in their CDIBVEN/CVIBVEN only when it is the yes code.
void GrabaCib(const QString &pIddt, const Registro &pRegistro);
void GrabaDib(const QString &pIddt, const QList<Distribucion> &pFilas, const QString &pVen);
void GrabaVib(const QString &pNroImpExp, const QList<Distribucion> &pFilas, const QString &pVen);

// CCIBSTUIB of the declaration's CIB row, valid.
void MarcaValido(const QString &pIddt);

// True when the declaration has a CIB row whose state is the invalid code or null.
bool ExisteIngBrutosInvalido(const QString &pIddt);

// True when the JRD row of the code valid at the operation date says it is not adhered
// (CJRDINDADH the no code); a code without a valid row counts as adhered.
bool EsJurisdiccionNoAdherida(const QString &pCodigo);
// True when the code has a JRD row valid at the operation date.
bool JurisdiccionVigente(const QString &pCodigo);

} // namespace IngBrutosDb

namespace IngBrutosDb {
// The help list of the jurisdiction field: the adhered jurisdictions valid at the operation
// date by description (description, code); binds its values into pParams.
QString SqlJurisdicciones(QList<Value> &pParams);
} // namespace IngBrutosDb
