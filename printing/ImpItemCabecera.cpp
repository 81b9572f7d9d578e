// An item's heading fields: number, type, positions, list, state, weights, origin and
// destination, units and the additional information.
#include "ImpItem.h"

#include "CColImp.h"
#include "CDataBase.h"
#include "Decimal.h"
#include "Globals.h"
#include "Recordset.h"
#include "Registry.h"
#include "UtilFnc.h"
#include "UtilFncText.h"
#include "UtilFncWindows.h"

// The item loaders store their fields through here. The position goes along as decimal text, so 38
// is passed as "38". Fields are added in call order, and CargarLiqItem depends on that order when
// it removes the last ones by count.
void HojaImp::agrega(const QString &nombre, const QString &valor, int posicion)
{
    campos.Add(nombre, valor, QString::number(posicion), QString());
}

namespace {

// Reads as text even the weight and quantity columns, because Mascara parses and formats them
// later and leaves an empty one empty.
QString textoArt(const Recordset &rs, const char *columna)
{
    return UtilFnc::LeeCampoTexto(rs.value(QLatin1String(columna)));
}

} // namespace

namespace ImpItem {

// One ART row supplies the fields at positions 38 to 48, so it has to carry each column named
// here. The additional information takes two positions, 49 and 50, and needs iddt and NART because
// it runs its own queries. Each loader has its own trap and tag inside this one.
void CargarCabItem(HojaImp &h, const QString &iddt, const Recordset &art)
{
    h.trap("CargarCabItem", [&] {
        CargarNroItem(h, textoArt(art, "NARTEXT"), 38);
        CargarTipoItem(h, textoArt(art, "CARTTYP"), 39);
        CargarPosicionZUR(h, textoArt(art, "IESPNCE"), 40);
        CargarPosicionNALADISA(h, textoArt(art, "IESPNALGAT"), 41);
        CargarLista(h, textoArt(art, "CARTPRO"), textoArt(art, "LISTA"), 42);
        CargarEstado(h, textoArt(art, "CARTUSO"), 43);
        CargarTotalKg(h, textoArt(art, "QARTKGRNET"), 44);
        CargarPaisOrigen(h, textoArt(art, "CARTPAYORI"), 45);
        CargarPaisDestino(h, textoArt(art, "CARTPAYPRC"), 46);
        CargarUnidad(h, textoArt(art, "CARTUNTEST"), 47);
        CargarCantUnidad(h, textoArt(art, "QARTUNTEST"), 48);
        // Part of the key, never null.
        CargarInfoAdicional(h, iddt, art.value(QStringLiteral("NART")).toText(), 49, 50);
    });
}

// Formats text that holds a number. Empty text stays empty, so a missing amount prints blank
// instead of zero, and text that does not parse comes back unchanged instead of being lost.
QString Mascara(const QString &numero, int decimales)
{
    if (numero.isEmpty())
        return numero;
    const std::optional<Decimal> d = Decimal::parseLocale(numero);
    return d ? d->format(decimales) : numero;
}

// A Decimal has no empty state, so zero prints as a formatted zero here. A caller that wants a
// blank has to decide it first, as CargarInsumos does.
QString Mascara(const Decimal &numero, int decimales)
{
    return numero.format(decimales);
}

void CargarNroItem(HojaImp &h, const QString &nartext, int posicion)
{
    h.trap("CargarNroItem", [&] { h.agrega(QStringLiteral("NroItem"), nartext, posicion); });
}

void CargarTipoItem(HojaImp &h, const QString &carttyp, int posicion)
{
    h.trap("CargarTipoItem", [&] { h.agrega(QStringLiteral("TipoItem"), carttyp, posicion); });
}

void CargarPosicionZUR(HojaImp &h, const QString &iespnce, int posicion)
{
    h.trap("CargarPosicionZUR",
           [&] { h.agrega(QStringLiteral("PosicionZUR"), iespnce, posicion); });
}

void CargarPosicionNALADISA(HojaImp &h, const QString &iespnalgat, int posicion)
{
    h.trap("CargarPosicionNALADISA",
           [&] { h.agrega(QStringLiteral("PosicionNALADISA"), iespnalgat, posicion); });
}

void CargarLista(HojaImp &h, const QString &cartpro, const QString &lista, int posicion)
{
    h.trap("CargarLista", [&] {
        // The trim serves only the test; the value is joined as it came. List "L1" with product
        // "P2" gives "L1 / P2", while a blank product gives "L1" without the separator.
        const QString texto = UtilFnc::TrimBlancos(cartpro).isEmpty()
                                  ? lista
                                  : lista + QStringLiteral(" / ") + cartpro;
        h.agrega(QStringLiteral("Lista"), texto, posicion);
    });
}

void CargarEstado(HojaImp &h, const QString &cartuso, int posicion)
{
    h.trap("CargarEstado", [&] {
        Recordset rs;
        QString texto;
        // Without a matching row the text stays empty, and the field is still added at its
        // position.
        if (h.db.GetRs(QStringLiteral("SELECT LDESCRI FROM EST WHERE CESTCOD = ?"), {cartuso}, rs))
            texto = UtilFnc::LeeCampoTexto(rs.value(0));
        h.agrega(QStringLiteral("Estado"), texto, posicion);
    });
}

void CargarTotalKg(HojaImp &h, const QString &qartkgrnet, int posicion)
{
    h.trap("CargarTotalKg",
           [&] { h.agrega(QStringLiteral("TotalKg"), Mascara(qartkgrnet, 4), posicion); });
}

void CargarPaisOrigen(HojaImp &h, const QString &cartpayori, int posicion)
{
    h.trap("CargarPaisOrigen", [&] {
        QString fecha;
        // The date enters the statement as SQL text, not as a bound value, and arg() replaces all
        // four %1 marks at once. The code is bound twice, once for each half of the UNION. A row
        // is valid from its start date up to, but not including, its end date.
        const QString d = h.db.DBDate(fecha);
        // The origin names a country or a province; a valid country wins.
        const QString sql =
            QStringLiteral("SELECT LPAYABR, 'A' FROM PAY WHERE CPAY = ? AND DPAYEFF <= %1 AND "
                           "DPAYFIN > %1 UNION SELECT LPRV, 'B' FROM PRV WHERE CPRV = ? AND "
                           "DPRVEFF <= %1 AND DPRVFIN > %1")
                .arg(d);
        Recordset rs;
        QString texto;
        h.db.GetRs(sql, {cartpayori, cartpayori}, rs);
        // The UNION has no ORDER BY, so the loop does not rely on which row comes first. A
        // province read first is overwritten by the country after it; a province alone stays as
        // the result; no rows leave the text empty.
        for (; !rs.eof(); rs.moveNext()) {
            // Read plainly: a country or province without a name is an error of the data.
            texto = rs.value(0).toText();
            // 'A' marks the country half. Stopping here keeps a province row that follows from
            // replacing the country's name.
            if (UtilFnc::LeeCampoTexto(rs.value(1)) == u"A")
                break;
        }
        h.agrega(QStringLiteral("PaisOrigen"), texto, posicion);
    });
}

void CargarPaisDestino(HojaImp &h, const QString &cartpayprc, int posicion)
{
    h.trap("CargarPaisDestino", [&] {
        QString fecha = h.db.OperDate();
        Recordset rs;
        QString texto;
        // ValidaRef both checks the code at the operation date and fills rs, so the name may be
        // read only after it succeeds. An unknown country prints blank, unlike an unknown unit in
        // CargarUnidad.
        if (h.db.ValidaRef(QStringLiteral("PAY"), QStringLiteral("CPAY"), cartpayprc, fecha,
                           QStringLiteral("DPAYEFF"), QStringLiteral("DPAYFIN"), rs))
            texto = UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("LPAYABR")));
        h.agrega(QStringLiteral("PaisDestino"), texto, posicion);
    });
}

void CargarUnidad(HojaImp &h, const QString &cartuntest, int posicion)
{
    h.trap("CargarUnidad", [&] {
        QString fecha = h.db.OperDate();
        Recordset rs;
        // The code itself is the fallback: it prints when the unit has no valid row at the
        // operation date.
        QString texto = cartuntest;
        if (h.db.ValidaRef(QStringLiteral("UMM"), QStringLiteral("CUMMUNTMSR"), cartuntest, fecha,
                           QStringLiteral("DUMMEFF"), QStringLiteral("DUMMFIN"), rs))
            texto = UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("LUMMUNTMSR")));
        h.agrega(QStringLiteral("Unidad"), texto, posicion);
    });
}

void CargarCantUnidad(HojaImp &h, const QString &qartuntest, int posicion)
{
    h.trap("CargarCantUnidad",
           [&] { h.agrega(QStringLiteral("CantUnidades"), Mascara(qartuntest, 2), posicion); });
}

// Splits the complements and the product code over a short field, for at most 14 characters, and a
// long one. The texts are built first, then assigned to the fields by length, and the long one is
// fitted to its width last.
void CargarInfoAdicional(HojaImp &h, const QString &iddt, const QString &nart, int corta,
                         int larga)
{
    h.trap("CargarInfoAdicional", [&] {
        Recordset rs;
        QString complementos;
        // Takes only the rows marked 'D' and drops codes that begin with VNME in upper or lower
        // case. Ordering by code keeps the printed sequence stable.
        h.db.GetRs(QStringLiteral("SELECT CCPL, MCPL FROM CPL WHERE ICPL = ? AND NART = ? AND "
                                  "ICPLDIF = 'D' AND UPPER(SUBSTR(CCPL, 1, 4)) <> 'VNME' "
                                  "ORDER BY CCPL"),
                   {iddt, nart}, rs);
        for (; !rs.eof(); rs.moveNext()) {
            const QString codigo = UtilFnc::LeeCampoTexto(rs.value(0));
            // The buyer's own data never prints, only that it was declared.
            const QString entrada = codigo == u"DATO-COMPRADOR"
                                        ? codigo + QStringLiteral(" = Comprador Declarado ")
                                        : codigo + QStringLiteral(" = ") +
                                              UtilFnc::LeeCampoTexto(rs.value(1));
            complementos += u' ' + entrada + QStringLiteral("     ");
        }
        // The trim has to come before the length tests below, which measure this text against 14
        // characters.
        complementos = UtilFnc::TrimBlancos(complementos);

        QString producto;
        Recordset art;
        if (h.db.GetRs(QStringLiteral("SELECT CARTCODEAN FROM ART WHERE IDDT = ? AND NART = ?"),
                       {iddt, nart}, art)) {
            const QString codigo = UtilFnc::LeeCampoTexto(art.value(0));
            if (!codigo.isEmpty())
                producto = QStringLiteral("Cód. Prod. = ") + codigo;
        }

        // Unset and empty differ here: unset adds no short field at all, while an empty string
        // adds a blank one.
        std::optional<QString> textoCorto;
        QString textoLargo;
        // "AB = 12" has 7 characters, so it goes to the short field and the product code to the
        // long one. Longer complements share the long field with the product, and the short field
        // is not added.
        if (!complementos.isEmpty() && complementos.size() <= 14) {
            textoCorto = complementos;
            textoLargo = producto;
        } else if (!complementos.isEmpty()) {
            textoLargo = complementos + QStringLiteral("     ") + producto;
        } else if (!producto.isEmpty() && producto.size() <= 14) {
            // The label "Cód. Prod. = " already takes 13 characters, so only a product code of one
            // character fits the short field. A longer one goes to the long field beside a blank
            // short field.
            textoCorto = producto;
        } else {
            textoCorto = QString();
            textoLargo = producto;
        }
        if (textoCorto)
            h.agrega(QStringLiteral("InfoAdicional1"), *textoCorto, corta);
        if (!textoLargo.isEmpty()) {
            // A continuation sheet takes the wider limit without reading the registry. Sheet 1
            // takes it only when IMP is "L"; otherwise the text is fitted to 10000.
            const bool laser =
                h.continuacion ||
                Registry::RegGetValor(Constantes::gAplicacion, QStringLiteral("IMP")) == u"L";
            h.agrega(QStringLiteral("InfoAdicional2"),
                     UtilFnc::AjustaTexto(h.medida, textoLargo, laser ? 10765 : 10000, 2), larga);
        }
    });
}

} // namespace ImpItem
