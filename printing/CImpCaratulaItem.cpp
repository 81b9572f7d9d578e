// Sheet 1's first item: its heading, suffixes, options, amounts and the settlement block.
#include "CImpCaratula.h"

#include "CDataBase.h"
#include "FuentesImpresion.h"
#include "ImpItem.h"
#include "ImpLiquidacion.h"
#include "Recordset.h"
#include "UtilFnc.h"

namespace {

const QString Clase = QStringLiteral("CImpCaratula");

QString texto(const Recordset &rs, const char *columna)
{
    return UtilFnc::LeeCampoTexto(rs.value(QLatin1String(columna)));
}

Decimal decimal(const Recordset &rs, const char *columna)
{
    return UtilFnc::LeeCampoDecimal(rs.value(QLatin1String(columna)));
}

// Positions 38 to 50.
bool CargarCabItem(HojaImp &h, const QString &iddt, const Recordset &art)
{
    return h.trap("CargarCabItem", [&] {
        using namespace ImpItem;
        CargarNroItem(h, texto(art, "NARTEXT"), 38);
        CargarTipoItem(h, texto(art, "CARTTYP"), 39);
        CargarPosicionZUR(h, texto(art, "IESPNCE"), 40);
        CargarPosicionNALADISA(h, texto(art, "IESPNALGAT"), 41);
        CargarLista(h, texto(art, "CARTPRO"), texto(art, "LISTA"), 42);
        CargarEstado(h, texto(art, "CARTUSO"), 43);
        CargarTotalKg(h, texto(art, "QARTKGRNET"), 44);
        CargarPaisOrigen(h, texto(art, "CARTPAYORI"), 45);
        CargarPaisDestino(h, texto(art, "CARTPAYPRC"), 46);
        CargarUnidad(h, texto(art, "CARTUNTEST"), 47);
        CargarCantUnidad(h, texto(art, "QARTUNTEST"), 48);
        // Part of the key, never null.
        CargarInfoAdicional(h, iddt, art.value(QStringLiteral("NART")).toText(), 49, 50);
        return true;
    });
}

// Positions 53 to 70 and 145.
void CargarMontos(HojaImp &h, const QString &iddt, const QString &impExp, const Recordset &art)
{
    h.trap("CargarMontos", [&] {
        using namespace ImpItem;
        const QString nart = texto(art, "NART");
        CargarUnitarioDivisa(h, texto(art, "CARTSBITEM"), decimal(art, "MARTUNITAR"), 53);
        CargarUnidadMontos(h, texto(art, "CARTUNTDCL"), 54);
        CargarCantidadUnidades(h, texto(art, "QARTUNTDCL"), 55);
        CargarFOBTotalDivisa(h, decimal(art, "MARTFOB"), 56);
        CargarFOBTotalDolares(h, decimal(art, "MARTFOBDOL"), 57);
        CargarPrecioUnit(h, decimal(art, "QARTDE"), decimal(art, "MARTPREOFI"),
                         decimal(art, "MARTVALDE"), 58);
        CargarUnidadMonto(h, decimal(art, "QARTDE"), texto(art, "CARTUNTOFI"),
                          texto(art, "CARTUNDE"), 59);
        CargarCoeficiente(h, decimal(art, "QARTDE"), decimal(art, "MARTCOEFIC"), impExp, 60);
        CargarDocumentosAPresentar(h, iddt, nart, 61);
        CargarAutoliquidacion(h, texto(art, "CARTLMAN"), 145);
        CargarAjusteDivisa(h, texto(art, "MARTAJUINC"), 62);
        ImpItem::CargarValorAduanaDivisa(h, texto(art, "MARTBASDIV"), 63);
        CargarBaseIVA(h, iddt, nart, 64);
        CargarBaseImpuestos(h, iddt, nart, 69);
        CargarInsumosImport(h, decimal(art, "MARTINSTMP"), 65);
        CargarReintegros(h, iddt, nart, 66);
        CargarAjusteDeducir(h, texto(art, "MARTAJUDED"), 67);
        ImpItem::CargarValorAduanaDolar(h, texto(art, "MARTBASIMP"), 68);
        CargarInsumos(h, decimal(art, "MARTINSCON").toDouble(), 70);
    });
}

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
        if (!h.db.GetRs(QStringLiteral("SELECT * FROM ART WHERE IDDT = ? AND NARTEXT = '0001'"),
                        {pIddt}, art))
            return false;
        CargarCabItem(h, pIddt, art);
        ImpItem::CargarSufijos(h, pIddt, texto(art, "NART"), 51);
        ImpItem::CargarInfoCpl(h, pIddt, texto(art, "NART"), 52);
        CargarMontos(h, pIddt, pImpExp, art);
        CargarLiquidaciones(pIddt, texto(art, "NART"), pTipoOp, pEstado, pPresupGral);
        CargarLiqItem(pIddt, pPresupGral, texto(art, "NART"));
        return true;
    });
}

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
