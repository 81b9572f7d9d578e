#pragma once

#include <QString>

class CColImp;
class CDataBase;
class Decimal;
class QWidget;
class Recordset;

// What an item's field loaders need of the sheet they print on: its database, its field
// collection, the surface that measures printed text, and the class whose name their errors
// carry (" - CImpCaratula.CargarEstado"). Sheet 1 prints the first item with them; the
// continuation sheets print every further item with the same loaders at their own positions.
struct HojaImp
{
    CDataBase &db;
    CColImp &campos;
    QWidget *medida;
    QString clase;
    // An item's continuation sheet: its blocks are laid out wider and its texts are fitted
    // as that sheet prints them (see each loader).
    bool continuacion = false;

    void agrega(const QString &nombre, const QString &valor, int posicion);
    // Runs body; a failure leaves with " - <clase>.<procedimiento>" appended to its source.
    template <typename Body> auto trap(const char *procedimiento, Body &&body) -> decltype(body());
};

// Loaders of one item's printed fields. Each appends its field at the position it is given
// and reads the item's rows by the declaration and the item's internal number (NART).
namespace ImpItem {

// A number typed under the regional convention, as a "#,##0.0..." mask with `decimales`
// places prints it: "" stays "", a text that is no number comes back unchanged.
QString Mascara(const QString &numero, int decimales);
QString Mascara(const Decimal &numero, int decimales);

// The item's heading, positions 38 to 50, from its ART row.
void CargarCabItem(HojaImp &h, const QString &iddt, const Recordset &art);
// The item's amounts, positions 53 to 70 and 145, from its ART row.
void CargarMontos(HojaImp &h, const QString &iddt, const QString &impExp, const Recordset &art);

// Heading fields.
void CargarNroItem(HojaImp &h, const QString &nartext, int posicion);
void CargarTipoItem(HojaImp &h, const QString &carttyp, int posicion);
void CargarPosicionZUR(HojaImp &h, const QString &iespnce, int posicion);
void CargarPosicionNALADISA(HojaImp &h, const QString &iespnalgat, int posicion);
void CargarLista(HojaImp &h, const QString &cartpro, const QString &lista, int posicion);
void CargarEstado(HojaImp &h, const QString &cartuso, int posicion);
void CargarTotalKg(HojaImp &h, const QString &qartkgrnet, int posicion);
void CargarPaisOrigen(HojaImp &h, const QString &cartpayori, int posicion);
void CargarPaisDestino(HojaImp &h, const QString &cartpayprc, int posicion);
void CargarUnidad(HojaImp &h, const QString &cartuntest, int posicion);
void CargarCantUnidad(HojaImp &h, const QString &qartuntest, int posicion);
// The short additional information at `corta` (at most 14 characters) and the long one,
// fitted to two lines, at `larga` (10765 twips wide on a continuation sheet, whatever the
// printer).
void CargarInfoAdicional(HojaImp &h, const QString &iddt, const QString &nart, int corta,
                         int larga);

// The tariff description and the value suffixes.
// On a continuation sheet the description is fitted to 8265 twips instead of 8000.
void CargarSufijos(HojaImp &h, const QString &iddt, const QString &nart, int posicion);
// The declaration's and the item's options and the item's advantages. A continuation sheet
// lists only the item's options (a) and advantages (b), and shows "..." only when a row is
// left out.
void CargarInfoCpl(HojaImp &h, const QString &iddt, const QString &nart, int posicion);

// Amounts.
void CargarUnitarioDivisa(HojaImp &h, const QString &cartsbitem, const Decimal &martunitar,
                          int posicion);
void CargarUnidadMontos(HojaImp &h, const QString &cartuntdcl, int posicion);
void CargarCantidadUnidades(HojaImp &h, const QString &qartuntdcl, int posicion);
void CargarFOBTotalDivisa(HojaImp &h, const Decimal &martfob, int posicion);
void CargarFOBTotalDolares(HojaImp &h, const Decimal &martfobdol, int posicion);
void CargarPrecioUnit(HojaImp &h, const Decimal &qartde, const Decimal &martpreofi,
                      const Decimal &martvalde, int posicion);
void CargarUnidadMonto(HojaImp &h, const Decimal &qartde, const QString &cartuntofi,
                       const QString &cartunde, int posicion);
void CargarCoeficiente(HojaImp &h, const Decimal &qartde, const Decimal &martcoefic,
                       const QString &impExp, int posicion);
// A continuation sheet fits the item's own documents before the declaration's follow.
void CargarDocumentosAPresentar(HojaImp &h, const QString &iddt, const QString &nart,
                                int posicion);
void CargarAutoliquidacion(HojaImp &h, const QString &cartlman, int posicion);
void CargarAjusteDivisa(HojaImp &h, const QString &martajuinc, int posicion);
void CargarValorAduanaDivisa(HojaImp &h, const QString &martbasdiv, int posicion);
void CargarBaseIVA(HojaImp &h, const QString &iddt, const QString &nart, int posicion);
void CargarBaseImpuestos(HojaImp &h, const QString &iddt, const QString &nart, int posicion);
void CargarInsumosImport(HojaImp &h, const Decimal &martinstmp, int posicion);
void CargarReintegros(HojaImp &h, const QString &iddt, const QString &nart, int posicion);
void CargarAjusteDeducir(HojaImp &h, const QString &martajuded, int posicion);
void CargarValorAduanaDolar(HojaImp &h, const QString &martbasimp, int posicion);
void CargarInsumos(HojaImp &h, double martinscon, int posicion);
// The inputs as read from the item: "" (a Null column) prints nothing, a zero prints "0,00".
void CargarInsumos(HojaImp &h, const QString &martinscon, int posicion);

} // namespace ImpItem

#include "ZelError.h"

template <typename Body> auto HojaImp::trap(const char *procedimiento, Body &&body) -> decltype(body())
{
    return trapped(clase + u'.' + QLatin1String(procedimiento), std::forward<Body>(body));
}
