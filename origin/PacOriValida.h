#pragma once

#include "PacOriDb.h"

#include <functional>

// The acceptance checks of the certification window's two lists, as a whole. Each answers
// True when the tab may be stored, or False with the message of its first failure; none shows
// anything. Database errors reach the caller.
namespace PacOriValida {

using PacOriDb::Filas;

// An export-document item that is a number: digits only, at least one.
bool Numerico(const QString &texto);

// Export documents (item, code, value, item of the export document): every row assigned to an
// item with mark "DOCEX", every document a mark asks for present, no document without its
// mark, the values and export-document items in the form of the item's country. Column 3 of
// the rows that pass may have been rewritten in that form.
bool ValidaDocExportacion(const QString &iddt, Filas &filas, QString &mensaje);

// PAC/ROM lines (item, destination, its item, country, unit, quantity), in the order the
// window runs them.
bool ValidaItemsPAC(const Filas &filas, const QList<PacOriDb::ItemCertificado> &certificados,
                    QString &mensaje);
bool ValidaMarcasPAC(const Filas &filas, const QList<PacOriDb::ParMarca> &pares,
                     const std::function<bool(const QString &item)> &tieneMarcaActiva,
                     QString &mensaje);
bool ValidaUnidadesPAC(const Filas &filas, const QList<PacOriDb::ItemUnidad> &items,
                       QString &mensaje);
bool ValidaCantidadesPAC(const Filas &filas, const QList<PacOriDb::ItemCertificado> &certificados,
                         QString &mensaje);

// The same, reading the declaration's items and marks.
bool ValidaItemsPAC(const QString &iddt, const Filas &filas, QString &mensaje);
bool ValidaMarcasPAC(const QString &iddt, const Filas &filas, QString &mensaje);
bool ValidaUnidadesPAC(const QString &iddt, const Filas &filas, QString &mensaje);
bool ValidaCantidadesPAC(const QString &iddt, const Filas &filas, QString &mensaje);

} // namespace PacOriValida
