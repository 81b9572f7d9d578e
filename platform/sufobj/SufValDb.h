#pragma once

#include <QList>
#include <QString>

class CDataBase;

// Table SUFVAL: the value suffixes of one tariff position at a time.
namespace SufValDb {

struct Sufijo
{
    QString codigo;
    QString descripcion;
};

// The suffixes stored for the position (compared exactly), in the order they were stored.
QList<Sufijo> Lee(CDataBase &db, const QString &posicion);

// Replaces every row of the table by the position's suffixes, in one transaction: a failure
// leaves the rows that were there.
void Reemplaza(CDataBase &db, const QString &posicion, const QList<Sufijo> &sufijos);

} // namespace SufValDb
