// Sheet 1's first item: its heading, suffixes, options, amounts and the settlement block.
#include "CImpCaratula.h"

#include "CDataBase.h"
#include "FuentesImpresion.h"
#include "ImpItem.h"
#include "ImpLiquidacion.h"
#include "Recordset.h"
#include "UtilFnc.h"

namespace {

// Prints the item numbered '0001' and the settlement on sheet 1. Every method packs the object's
// database, fields, measuring surface and class name into a HojaImp and leaves the formatting to
// ImpItem or ImpLiquidacion. CargarDatosItem runs the whole sequence from one ART row, and both
// settlement steps work on the list returned by GetColLiq.
const QString Clase = QStringLiteral("CImpCaratula");

QString textoCampo(const Recordset &rs, const char *columna)
{
    return UtilFnc::LeeCampoTexto(rs.value(QLatin1String(columna)));
}

// Base() is called here, so a missing database raises error 91 before any field is added and
// outside h.trap.
HojaImp hoja(CImpCaratula &caratula)
{
    return HojaImp{caratula.Base(), caratula.Campos(), FuentesImpresion::SuperficieMedida(),
                   Clase};
}

} // namespace

bool CImpCaratula::CargarDatosItem(const QString &pIddt, const QString &pImpExp, qint16 pTipoOp,
                                   const QString &pEstado, bool &pPresupGral)
{
    HojaImp h = hoja(*this);
    return h.trap("CargarDatosItem", [&] {
        Recordset art;
        // Without this item the method returns false with nothing appended and pPresupGral
        // untouched.
        if (!h.db.GetRs(QStringLiteral("SELECT * FROM ART WHERE IDDT = ? AND NARTEXT = '0001'"),
                        {pIddt}, art))
            return false;
        ImpItem::CargarCabItem(h, pIddt, art);
        ImpItem::CargarSufijos(h, pIddt, textoCampo(art, "NART"), 51);
        ImpItem::CargarInfoCpl(h, pIddt, textoCampo(art, "NART"), 52);
        ImpItem::CargarMontos(h, pIddt, pImpExp, art);
        // The general settlement must come first: it receives pPresupGral by reference, and
        // CargarLiqItem then takes the resulting value by copy.
        CargarLiquidaciones(pIddt, textoCampo(art, "NART"), pTipoOp, pEstado, pPresupGral);
        CargarLiqItem(pIddt, pPresupGral, textoCampo(art, "NART"));
        return true;
    });
}

// The item number is ignored because the general lines are loaded for the declaration as a whole.
bool CImpCaratula::CargarLiquidaciones(const QString &pIddt, const QString & /*pNart*/,
                                       qint16 pTipoOperacion, const QString &pEstado,
                                       bool &pPresupGral)
{
    HojaImp h = hoja(*this);
    return ImpLiquidacion::CargarLiquidaciones(h, GetColLiq(), pIddt, pTipoOperacion, pEstado,
                                               pPresupGral);
}

bool CImpCaratula::CargarLiqItem(const QString &pIddt, bool pPresupGral, const QString &pNartext)
{
    HojaImp h = hoja(*this);
    return ImpLiquidacion::CargarLiqItem(h, GetColLiq(), pIddt, pPresupGral, pNartext);
}

void CImpCaratula::CargarValorAduanaDivisa(const QString &pMartbasdiv)
{
    HojaImp h = hoja(*this);
    ImpItem::CargarValorAduanaDivisa(h, pMartbasdiv, 63);
}

void CImpCaratula::CargarValorAduanaDolar(const QString &pMartbasdol)
{
    HojaImp h = hoja(*this);
    ImpItem::CargarValorAduanaDolar(h, pMartbasdol, 68);
}
