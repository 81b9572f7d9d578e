#pragma once

#include "CColImp.h"
#include "ImpItem.h"
#include "ImpCorrida.h"

#include <QString>

class CDataBase;
class Recordset;

// The continuation sheet of one item after the first: its heading, description and value
// suffixes, complementary data, amounts, settlement lines and footer. The print run keeps one
// object for the declaration and, per item, loads the sheet, stores it under its sheet number
// and empties the collection for the next item.
class CImpCarItem
{
public:
    CImpCarItem();
    ~CImpCarItem();
    CImpCarItem(const CImpCarItem &) = delete;
    CImpCarItem &operator=(const CImpCarItem &) = delete;

    // The database the loaders read and GuardarDatos writes; not owned.
    void BaseDeDatos(CDataBase &db);
    // The print run whose rows GuardarDatos writes.
    void Corrida(const ImpCorrida &corrida);
    const ImpCorrida &Corrida() const { return m_corrida; }

    // The item block, positions 38 to 70, 145 and the settlement 71 to 133, of the item on
    // which pRsArt stands (a row of ART). pPresupGral and pNroHoja do not change the sheet.
    void CargarDatosItem(const QString &pIddt, const QString &pImpExp, const Recordset &pRsArt,
                         bool pPresupGral, qint32 pNroHoja);
    // The footer: assigned channel (143) and caption with the official date (144).
    void CargarPie(const Recordset &pDdt, qint16 pTipoOp, const QString &pCanal,
                   const QString &pMorado, const QString &pRotulo, const QString &pRamo,
                   const QString &pFecOfi);
    // Stores the collection as sheet pNroHoja (TIPO 0) of the run in one transaction: blank
    // texts are left out and the last text of a position wins. A statement the database
    // rejects raises and leaves the image as it was.
    bool GuardarDatos(qint32 pNroHoja);
    // Empties the collection for the next item.
    void LimpiarColCampos();

    // The item's settlement lines and totals, positions 71 to 133.
    bool CargarLiqItem(const QString &pIddt, const QString &pNart, bool pPresupGral);
    void CargarValorAduanaDivisa(const QString &pMartbasdiv);
    void CargarValorAduanaDolar(const QString &pMartbasimp);

    // The printed fields of the sheet being built.
    CColImp &Campos() { return m_campos; }
    const CColImp &Campos() const { return m_campos; }

private:
    CDataBase &Base() const;
    // What the shared item loaders work on, laid out as a continuation sheet.
    HojaImp Hoja();

    CColImp m_campos;
    CDataBase *m_db = nullptr;
    ImpCorrida m_corrida;
};
