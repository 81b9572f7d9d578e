#pragma once

#include <QString>

class CDataBase;
class Recordset;

// The reads of the complementary sheets. Every read answers
// True when it found rows; rs then stands on the first.
namespace CImpCompDb {

bool LeeCancelaciones(CDataBase &db, const QString &iddt, const QString &nart, Recordset &rs);
bool LeeInsumosPlaza(CDataBase &db, const QString &iddt, const QString &nart, Recordset &rs);
// The item's ART row; conSubitems: only when it is marked as having sub-items.
bool LeeItem(CDataBase &db, const QString &iddt, const QString &nart, bool conSubitems,
             Recordset &rs);
bool LeeSubitems(CDataBase &db, const QString &iddt, const QString &nart, Recordset &rs);
// The description of an item's value suffix: by its whole code, or by its first two
// characters (the first matching code in code order).
bool LeeSufijo(CDataBase &db, const QString &iddt, const QString &nart, const QString &codigo,
               bool porPrefijo, Recordset &rs);
bool LeeTerceros(CDataBase &db, const QString &iddt, Recordset &rs);
bool LeeInfoCatalogada(CDataBase &db, const QString &iddt, const QString &nart, Recordset &rs);
bool LeeCupos(CDataBase &db, const QString &iddt, const QString &nart, Recordset &rs);
bool LeeCertificados(CDataBase &db, const QString &iddt, const QString &nart, Recordset &rs);
bool LeeMarcasOrigen(CDataBase &db, const QString &iddt, Recordset &rs);
bool LeeCertificadosOrigen(CDataBase &db, const QString &iddt, Recordset &rs);
bool LeePais(CDataBase &db, const QString &codigo, Recordset &rs);
bool LeeMarcaItem(CDataBase &db, const QString &iddt, const QString &nart, Recordset &rs);
bool LeeDocumentosExportacion(CDataBase &db, const QString &iddt, Recordset &rs);
// The jurisdictions valid at the operation date that have a settlement line of their tax.
bool LeeDistribucionIBrutos(CDataBase &db, const QString &iddt, Recordset &rs);
bool LeeInscripcionIBrutos(CDataBase &db, const QString &iddt, Recordset &rs);

} // namespace CImpCompDb
