#pragma once

#include "LeeArchivo.h"
#include "Recordset.h"

#include <QString>
#include <QStringList>

// The state of one header check run and the idioms its sections share.
namespace LeeArchivo::Cabecera {

struct Corrida
{
    explicit Corrida(Recordset &work) : rs(work) {}

    Recordset &rs;
    bool resultado = true;
    // Validators hand their refusal back through it; "0" asks them to.
    QString mensaje = QStringLiteral("0");
    QString cuitImportador;
    // GEN columns marked "F" or "P": fields that may be absent.
    QStringList noObligatorias;

    // Clears the filter, sets `criterio` and stands on the first line it shows; false when it
    // shows none.
    bool filtra(const QString &criterio);
    bool filtraDDT(const char *campo);
    bool hay() const { return !rs.eof(); }
    QString valor() const;
    QString linea() const;
    QString campo() const;

    // " Linea Nº <LINEA>, campo = <CAMPO>" of the current line.
    QString enLinea() const;
    // An entry of the header (empty item); a blocking one makes the result False.
    void agrega(const QString &fuente, const QString &numero, const QString &texto);
    void bloquea(const QString &fuente, const QString &numero, const QString &texto)
    {
        agrega(fuente, numero, texto);
        resultado = false;
    }
};

// A missing field: a fixed text, ", campo = " and the field.
QString FaltaCampo(int texto, const char *campo);

// The distinct blocks of the lines the current filter shows, in the order of their first line.
QList<int> Bloques(Recordset &rs);

// The sections after the destination-type row, in the run's order.
void SeccionIndicadores(Corrida &c, Recordset &gen);
void SeccionMontos(Corrida &c);
void SeccionCodigos(Corrida &c);
void SeccionesGenerales(Corrida &c);
void SeccionIngresosBrutos(Corrida &c);
void SeccionBultos(Corrida &c);
void SeccionTerceros(Corrida &c);
void SeccionTablas(Corrida &c);

} // namespace LeeArchivo::Cabecera
