#pragma once

#include "DbTest.h"
#include "TextoLegible.h"
#include "Value.h"

#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>

#include <ostream>
#include <utility>

class CImpCaratula;

// Sheet 1 of declaration "D1" (operation date 15/03/2005) whose first item, NART "0007" shown
// as "0001", has nothing but its key; each case adds the rows it is about. Reference rows:
// TABON S/N, IMPEXP I (import) and E (export), TIPTAX P, G and B (benefits), and the CODTAX
// concepts 010 "Derecho" (1), 011 "Tasa" (2), 020 "IVA" (9), 021 "IVA adicional" (11),
// 030 "Ganancias" (13), 050 "Reintegro" (39), 051 "Reembolso" (142), 630 and 632 (drawback).
class ImpItemFixture : public DbTest
{
protected:
    static inline const QString Id = QStringLiteral("D1");
    static inline const QString Nart = QStringLiteral("0007");
    // Validity of reference rows: valid at the operation date, or expired before it.
    static inline const Value Desde = Value(QDate(2000, 1, 1));
    static inline const Value Hasta = Value(QDate(3000, 1, 1));
    static inline const Value Vencido = Value(QDate(2004, 1, 1));

    // A decimal written with a point.
    static Value dec(const char *texto);

    void SetUp() override;

    // One row of a table, its columns named as in the schema.
    void fila(const char *tabla, const QList<std::pair<const char *, Value>> &columnas);
    // Sets columns of the first item.
    void item(const QList<std::pair<const char *, Value>> &columnas);
    void ptr(const char *tipo, int opcion, const char *codigo, const char *descripcion = "");

    // Runs the first item's loaders on a new sheet (import, provisional print, valid state,
    // with a general budget unless told) and keeps the sheet's fields.
    void carga(const QString &impExp = QStringLiteral("I"), qint16 tipoOp = 0,
               const QString &estado = QStringLiteral("V"));

    // The text appended last at a position; "(none)" when nothing was appended there.
    QString en(int posicion) const;
    // Every text appended at a position, in order.
    QStringList todos(int posicion) const;
    // "position=text" of every field, in the order appended.
    QStringList campos() const;

    QList<std::pair<int, QString>> m_campos;
    bool m_presupGral = true;
    QStringList m_colLiq;
};
