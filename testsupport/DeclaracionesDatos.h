#pragma once

#include "CDataBase.h"
#include "Globals.h"

#include <QDate>
#include <QStringList>

#include <utility>

// Declarations of one broker at one office as the picker and the summary read them, signed in
// at office 001 as broker 20314567898 with agent type "D" (PTR TYPAGR 7), operation date
// 15/03/2005. Subregimes valid then:
//   IC04  with gross-income data
//   EC01  without gross-income data
//   ZF01  free zone of type 1, which agent type "D" may not declare (message 409)
// State codes: "V" valid, "X" invalid.
namespace DeclaracionesDatos {

inline const QString Cuit = QStringLiteral("20314567898");
inline const QDate FechaOperacion = QDate(2005, 3, 15);

inline void cargaReferencias(CDataBase &db)
{
    db.setOperDate(FechaOperacion.toString(QStringLiteral("dd/MM/yyyy")));
    Constantes::gSi = QStringLiteral("S");
    Constantes::gNo = QStringLiteral("N");
    Constantes::gValido = QStringLiteral("V");
    Constantes::gInvalido = QStringLiteral("X");
    Constantes::gTipoAgente = QStringLiteral("D");
    Constantes::gAduana = QStringLiteral("001");
    Inicio::gCuit = Cuit;
    const std::pair<const char *, std::pair<int, const char *>> ptr[] = {
        {"TABON", {1, "S"}},  {"TABON", {2, "N"}},   {"STADDT", {1, "V"}}, {"STADDT", {2, "X"}},
        {"TYPAGR", {7, "D"}}, {"TYPAGR", {13, "Z"}}, {"TIPEMS", {1, "Z1"}},
    };
    for (const auto &[tipo, opcion] : ptr)
        db.Execute(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT, LPTRNAT) "
                                  "VALUES (?, ?, ?, ?)"),
                   {QString::fromLatin1(tipo), opcion.first, QString::fromLatin1(opcion.second),
                    QString::fromLatin1(opcion.second)});
    db.Execute(QStringLiteral("INSERT INTO ERR (NUMERO, MENSAJE) VALUES (409, ?)"),
               {QStringLiteral("Destinación no permitida para el tipo de agente")});
    const char *const sta[][4] = {
        // ISTA, CSTAINGBT, CSTAREGZF, CSTATIPZF
        {"IC04", "S", "N", "N"},
        {"EC01", "N", "N", "N"},
        {"ZF01", "N", "S", "Z1"},
    };
    for (const auto &s : sta)
        db.Execute(QStringLiteral("INSERT INTO STA (ISTA, DSTAEFF, DSTAFIN, CSTAINGBT, CSTAREGZF, "
                                  "CSTATIPZF) VALUES (?, ?, ?, ?, ?, ?)"),
                   {QString::fromLatin1(s[0]), Value(QDate(1995, 1, 1)), Value(QDate(3000, 12, 31)),
                    QString::fromLatin1(s[1]), QString::fromLatin1(s[2]),
                    QString::fromLatin1(s[3])});
}

// A DDT row: the identifier as both IDDT and IDDTEXT, then the named columns. Columns are
// the test's own literals.
inline void insertaDdt(CDataBase &db, const QString &id,
                       const QList<std::pair<const char *, Value>> &columnas = {})
{
    QStringList nombres = {QStringLiteral("IDDT"), QStringLiteral("IDDTEXT")};
    QStringList marcas = {QStringLiteral("?"), QStringLiteral("?")};
    QList<Value> valores = {id, id};
    for (const auto &[nombre, valor] : columnas) {
        nombres << QString::fromLatin1(nombre);
        marcas << QStringLiteral("?");
        valores << valor;
    }
    db.Execute(QStringLiteral("INSERT INTO DDT (%1) VALUES (%2)")
                   .arg(nombres.join(u','), marcas.join(u',')),
               valores);
}

// Items 0001, 0002, ... of the declaration, one per letter of the states: "V" valid (both
// state columns), "X" invalid, "-" without states (nulls).
inline void insertaItems(CDataBase &db, const QString &id, const QString &estados)
{
    for (int i = 0; i < estados.size(); ++i) {
        const Value estado = estados[i] == u'-' ? Value::null() : Value(QString(estados[i]));
        db.Execute(QStringLiteral("INSERT INTO ART (IDDT, NART, NARTEXT, CARTETA, CARTSTUDEV) "
                                  "VALUES (?, ?, ?, ?, ?)"),
                   {id, QStringLiteral("%1").arg(i + 1, 4, 10, QLatin1Char('0')),
                    QStringLiteral("%1").arg(i + 1, 4, 10, QLatin1Char('0')), estado,
                    estado});
    }
}

} // namespace DeclaracionesDatos
