#pragma once

#include <QString>
#include <QStringList>

// An IC05 declaration under preparation re-keyed as IC04: its identifier, with the new
// destination type in it, rewritten across the header and the tables that hang from it.
namespace PasajeIC05Db {

struct Declaracion
{
    QString iddtext;
    QString importador;
    QString compradorVendedor;
};

// The local IC05 declarations without a state.
QList<Declaracion> Declaraciones();
// Characters 1-5 of the old identifier, "IC04", characters 10-16.
QString NuevoIdentificador(const QString &pViejo);
// Whether a declaration already has that identifier (as IDDT or IDDTEXT).
bool Existe(const QString &pIddt);
// Moves the rows of one table from the old identifier to the new one (its one identifier
// column); raises when the statement fails.
void CambiaIdentificador(const char *pTabla, const char *pColumna, const QString &pNuevo,
                         const QString &pViejo);
// Re-keys pViejo as pNuevo in one transaction: every statement must work and the header must
// change, else everything is undone and the error raised.
void Actualiza(const QString &pNuevo, const QString &pViejo);

} // namespace PasajeIC05Db
