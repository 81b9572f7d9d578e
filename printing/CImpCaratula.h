#pragma once

#include "CColImp.h"
#include "ImpCorrida.h"

#include <QString>
#include <QStringList>

class CDataBase;
class Recordset;

// Sheet 1 of the printed declaration. The loaders turn each printed field into a text at a
// numbered position and append it to the field collection; GuardarDatos stores the
// collection as sheet 1 of the print run's image in table IMP. The print run creates one
// object per declaration, hands it the database and the run, calls the loaders and stores.
class CImpCaratula
{
public:
    CImpCaratula();
    ~CImpCaratula();
    CImpCaratula(const CImpCaratula &) = delete;
    CImpCaratula &operator=(const CImpCaratula &) = delete;

    // The database the loaders read and GuardarDatos writes; not owned.
    void BaseDeDatos(CDataBase &db);
    // The print run whose rows GuardarDatos writes and ClearImp deletes.
    void Corrida(const ImpCorrida &corrida);
    const ImpCorrida &Corrida() const { return m_corrida; }

    // The general settlement lines printed so far, each its concept code padded to 10
    // characters followed by its concept position; the object's own list, not a copy.
    QStringList &GetColLiq();

    // Header block, positions 5 to 37.
    bool CargarCabecera(Recordset &pDdt, qint16 pTipoOp);
    // First item: heading, suffixes, complementary data, amounts and settlement.
    bool CargarDatosItem(const QString &pIddt, const QString &pImpExp, qint16 pTipoOp,
                         const QString &pEstado, bool &pPresupGral);
    // General settlement lines and the general-line index.
    bool CargarLiquidaciones(const QString &pIddt, const QString &pNart, qint16 pTipoOperacion,
                             const QString &pEstado, bool &pPresupGral);
    // Footer: settlement totals and selectivity channel.
    bool CargarPie(Recordset &pDdt, qint16 pTipoOp, const QString &pCanal, const QString &pMorado,
                   const QString &pRotulo, const QString &pRamo, const QString &pFecOfi);
    // Empties this installation's print image, every run of it.
    void ClearImp();
    void CargarValorAduanaDivisa(const QString &pMartbasdiv);
    void CargarValorAduanaDolar(const QString &pMartbasdol);
    // Stores the field collection as sheet 1 (TIPO 0) of the run, in one transaction: blank
    // texts are left out and the last text of a position wins. A failing statement raises
    // and leaves the image as it was.
    bool GuardarDatos();
    // The first item's settlement lines and totals.
    bool CargarLiqItem(const QString &pIddt, bool pPresupGral, const QString &pNartext);

    // What the loaders of each block work on: the printed fields and the database.
    CColImp &Campos() { return m_campos; }
    const CColImp &Campos() const { return m_campos; }
    // Raises error 91 when no database was set.
    CDataBase &Base() const;

    // The abbreviations of two countries, the name of a customs office and the short codes
    // of three currencies valid at the operation date, each looked up by its code; a code
    // without a valid row gives an empty text.
    void DameSelectRef(QString &pPais1, QString &pPais2, QString &pAduana, QString &pDivisa1,
                       QString &pDivisa2, QString &pDivisa3);

private:
    CColImp m_campos;
    QStringList m_colLiq;
    CDataBase *m_db = nullptr;
    ImpCorrida m_corrida;
};
