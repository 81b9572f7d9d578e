#pragma once

#include <QList>
#include <QString>

// The declaration picker's reads. Values are bound; failures reach the caller.
namespace EligeIddtDb {

// One row of the picker's list.
struct Declaracion
{
    QString iddtext;
    QString importador; // NDDTIMMIOE
    QString vendedor;   // LDDTNOMFOD
    QString externo;    // IEXT
    QString impExp;     // CDDTIMPEXP
};

// The broker's declarations at the office in IDDTEXT order, nulls read as "". With
// conEstado false only those that carry no state (CDDTETA null).
QList<Declaracion> Declaraciones(const QString &cuit, const QString &aduana, bool conEstado);

// Whether DDT still holds a declaration with that external number.
bool Existe(const QString &iddtext);

} // namespace EligeIddtDb
