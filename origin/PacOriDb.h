#pragma once

#include "Decimal.h"
#include "Value.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Every SQL text of the origin certification: its three tables CCM (export documents), DCM
// (PAC/ROM certificate lines) and MMC (certification marks), and what the acceptance checks
// read of the declaration's items, marks and the PTR lists CCMLST, MRCCCM and MRCMER.
// Item numbers come and go as the lists show them: the external number NARTEXT with four
// digits, "0000" for a row not assigned to an item.
namespace PacOriDb {

// The rows of a list: one text per cell, in the order of the list's columns.
using Filas = QList<QStringList>;

// "0000" format of an item number; a text that is no number stays as it is.
QString Item4(const QString &numero);

// The rows of assigned items first (item, code, value, item of the export document), then the
// rows not assigned ("0000"). Rows of items the declaration no longer has are left out.
Filas CargaCCM(const QString &iddt);
// The same for DCM: item, destination, its item, country, unit, quantity as stored.
Filas CargaDCM(const QString &iddt);

// Replace the declaration's rows by the rows of the list, all or nothing. An item number of a
// row that the declaration does not have raises (the acceptance checks admit none).
void GrabaCCM(const QString &iddt, const Filas &filas);
void GrabaDCM(const QString &iddt, const Filas &filas);

// Items of the declaration carrying the mark "DOCEX", by NARTEXT.
QStringList ItemsDocex(const QString &iddt);

// A mark of an item that asks for an export document (PTR "MRCCCM"), by internal item number.
struct MarcaDocumento
{
    QString item;    // the item's NARTEXT, four digits
    QString ordinal; // CPTRORI of its MRCCCM row: the ordinal of its CCMLST document
};
QList<MarcaDocumento> MarcasDocumento(const QString &iddt);

// The document code (CPTRNAT) of the CCMLST row with that ordinal; empty when none.
QString DocumentoDeOrdinal(const QString &ordinal);
// The ordinal (APTR) of the CCMLST row of that code; False when there is none.
bool OrdinalDeDocumento(const QString &codigo, QString &ordinal);
// The mark (CPTRNAT) of the MRCCCM row that asks for the document of that ordinal.
bool MarcaDeOrdinal(const QString &ordinal, QString &marca);

// The mark of an item (by its four-digit number), with the item's country of provenance.
struct MarcaItem
{
    Value valor;
    QString pais;    // CARTPAYPRC
    QString nartext; // as stored
};
bool MarcaDeItem(const QString &iddt, const QString &item, const QString &marca, MarcaItem &m);

// A certified item: a mark of value 1 from PTR "MRCMER" whose national code is neither "EE" nor
// "RC"; one entry per such mark, by NARTEXT.
struct ItemCertificado
{
    QString item;
    Value cantidad; // QARTUNTEST
};
QList<ItemCertificado> ItemsCertificados(const QString &iddt);

// An MMC row of an item paired with a MRCMER mark of the same item, by internal item number.
struct ParMarca
{
    Value valor;   // MMC.VALOR
    QString marca; // MRK.MARCA
    QString item;
};
QList<ParMarca> ParesMarcas(const QString &iddt);
// The item (four digits) has a MRCMER mark of value 1.
bool TieneMarcaActiva(const QString &iddt, const QString &item);

// Every item of the declaration with its statistical unit, by NARTEXT.
struct ItemUnidad
{
    QString item;
    Value unidad; // CARTUNTEST
};
QList<ItemUnidad> UnidadesItems(const QString &iddt);

// The picker's rows: item (NARTEXT as stored) and tariff position, one per qualifying mark.
// Kind 1: the items with mark "DOCEX"; kind 2: those with a MRCMER mark of value 1 other than
// national code "EE".
Filas ItemsAsignables(const QString &iddt, int tipo);

// What the tabs' entry fields and inserts read. Items are NARTEXT in "0000" form.
// The help list of an item field: position, item, state description, external identifier.
// Kind 1: items with mark "DOCEX"; kind 2: one row per MRCMER mark of value 1 whose national
// code is neither "EE" nor "RC".
Filas ListaItems(const QString &iddt, int tipo);
// The item has a mark of PTR "MRCCCM" (any value).
bool TieneMarcaDocumentoItem(const QString &iddt, const QString &item);
// The item has a MRCMER mark of value 1 whose national code is neither "EE" nor "RC".
bool TieneMarcaPacRom(const QString &iddt, const QString &item);
// A code of PTR "CCMLST".
bool EsDocumento(const QString &codigo);
// Some CCMLST row has LPTRNATOBJ null: inserts then ask for the item's MRCCCM mark.
bool DocumentosPidenMarca();
// VALOR of the first MRCCCM mark of the item; nullopt when it has none.
std::optional<Value> ValorMarcaDocumento(const QString &iddt, const QString &item);
// CARTPAYPRC and CARTUNTEST of the item; False when the declaration has no such item.
bool DatosItem(const QString &iddt, const QString &item, QString &pais, QString &unidad);
// The FORMRC row of the country: mask (LPTRNAT) and rule (LPTRORI); False when none.
bool FormatoPais(const QString &pais, QString &mascara, QString &regla);
// The code and description of every row of a PTR list, by code.
Filas ListaPtr(const QString &tipo);
// Every unit of table UMM (code, description), by code, whatever its dates.
Filas ListaUnidades();
// PTR "CTRDUA" option 1 is "S": a DUA may certify for country "200".
bool AdmiteDua();
// STA has the subregime as an import subregime still valid today.
bool SubregimenImportacion(const QString &ista);

} // namespace PacOriDb
