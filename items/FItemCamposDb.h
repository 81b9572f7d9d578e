#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

class Recordset;

// The SQL of the item form's coded fields: their help lists and the NOX row they re-read.
namespace FItemCamposDb {

// List queries, each giving description then code.
// The states of the goods of EST (no validity dates, no order).
QString SqlListaEstados();
// The agreement lists of LST of one nomenclature, "N" or "G" (bound).
QString SqlListaAcuerdos();

// Countries of PAY valid at the operation date, by name: (LPAYABR, CPAY) rows.
QVector<QStringList> Paises();
// Provinces of PRV valid at the operation date, by name: (LPRV, CPRV) rows.
QVector<QStringList> Provincias();

// The NOX row of the open declaration's subregime and an item type at the operation date.
bool LeeNox(const QString &pTipoItem, Recordset &pRs);

// CSTRCANDDT of the STR row of the open declaration's subregime and an item type at the
// operation date; False when there is none.
bool LeeCanDdt(const QString &pTipoItem, QString &pCanDdt);

} // namespace FItemCamposDb
