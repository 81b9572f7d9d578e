#pragma once

#include <QList>
#include <QString>

#include <optional>

class CDataBase;
class Value;

// Every SQL text of the free zone: the reference descriptions and the deposits of a direct
// user. Codes and dates come from replies and typed fields: always bound values.
namespace ZonaFrancaDb {

// Description columns valid at a date given as its SQL literal (CDataBase::DBDate). `desdeEstricto`
// asks for a valid-from strictly before the date.
QString descripcion(CDataBase &db, const QString &tabla, const QString &columnaDesc,
                    const QString &columnaCodigo, const QString &codigo,
                    const QString &columnaDesde, const QString &columnaHasta,
                    const QString &fechaSql, bool desdeEstricto,
                    const QString &columnaAduana = QString(), const QString &aduana = QString());

// The deposits of an office valid at the operation date and related in UDD to the CUIT at that
// office, for the help list: the query text and its bound values, columns lmag, cmag.
QString consultaDepositos(CDataBase &db, QList<Value> &params, const QString &aduana,
                          const QString &cuit);
// The description of one of those deposits; nullopt when the code is not one of them.
std::optional<QString> depositoDelUsuario(CDataBase &db, const QString &codigo,
                                          const QString &aduana, const QString &cuit);

} // namespace ZonaFrancaDb
