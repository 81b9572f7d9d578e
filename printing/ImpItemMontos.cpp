// An item's amounts: prices, units, values, documents, bases and inputs.
#include "ImpItem.h"

#include "CDataBase.h"
#include "CatalogoIdentificadores.h"
#include "Decimal.h"
#include "Globals.h"
#include "Recordset.h"
#include "UtilFnc.h"
#include "UtilFncText.h"
#include "UtilFncWindows.h"

namespace {

// The description of a unit valid at the operation date; nothing when there is none.
std::optional<QString> unidadValida(HojaImp &h, const QString &codigo)
{
    QString fecha = h.db.OperDate();
    Recordset rs;
    // The two callers treat a missing unit differently: CargarUnidadMontos prints the code
    // instead, and CargarUnidadMonto leaves its field out.
    if (!h.db.ValidaRef(QStringLiteral("UMM"), QStringLiteral("CUMMUNTMSR"), codigo, fecha,
                        QStringLiteral("DUMMEFF"), QStringLiteral("DUMMFIN"), rs))
        return std::nullopt;
    return UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("LUMMUNTMSR")));
}

// The first base stored for the item under a CODTAX option, read as text; nothing without a row.
std::optional<QString> baseLiquidacion(HojaImp &h, const QString &iddt, const QString &nart,
                                       int opcion)
{
    Recordset rs;
    // The join through PTR turns the option number into the tax code stored in LQA. Only the first
    // row is read, so the ORDER BY decides which base counts when an item has several. A row may
    // still give blank text, which is not the same as having no row.
    if (!h.db.GetRs(QStringLiteral("SELECT LQA.MLQABAS FROM LQA, PTR WHERE LQA.CLQATAX = "
                                   "PTR.CPTRNAT AND LQA.ILIQ = ? AND LQA.NART = ? AND "
                                   "PTR.CTPT = 'CODTAX' AND PTR.APTR = ? "
                                   "ORDER BY LQA.CLQATYP, LQA.CLQAMOTGAR"),
                    {iddt, nart, opcion}, rs))
        return std::nullopt;
    return UtilFnc::LeeCampoTexto(rs.value(0));
}

// One documents list of DVD, entry by entry while the text is at most 180 characters.
void documentos(Recordset &rs, QString &texto, const QString &rotulo)
{
    // The length is tested before an entry is added, so the text can pass 180: at 175 the next
    // entry still goes in whole, and at 181 the loop stops. The text is shared between calls, so a
    // first list that already passed 180 keeps out the second list and its label too.
    for (bool primera = true; !rs.eof() && texto.size() <= 180; rs.moveNext(), primera = false)
        texto += (primera ? rotulo : QString()) + UtilFnc::LeeCampoTexto(rs.value(0)) +
                 QStringLiteral(" = ") + UtilFnc::LeeCampoTexto(rs.value(1)) +
                 QStringLiteral("   ");
}

// Chosen for amounts where a Null has to stay blank, since Mascara returns empty text unchanged.
QString textoMonto(const Recordset &rs, const char *columna)
{
    return UtilFnc::LeeCampoTexto(rs.value(QLatin1String(columna)));
}

// Chosen for amounts that are compared with zero or that print a zero. Null and zero can no longer
// be told apart after this.
Decimal decimalMonto(const Recordset &rs, const char *columna)
{
    return UtilFnc::LeeCampoDecimal(rs.value(QLatin1String(columna)));
}

} // namespace

namespace ImpItem {

// Fills positions 53 to 70, plus 145 for the self-assessment mark, from one ART row. Settlement
// bases, refunds and documents are not in that row, so their loaders query by iddt and nart.
void CargarMontos(HojaImp &h, const QString &iddt, const QString &impExp, const Recordset &art)
{
    h.trap("CargarMontos", [&] {
        // The choice between these two readers also selects the Mascara overload, and so whether a
        // Null prints blank or as zero. Swapping one for the other changes the printed sheet.
        const auto texto = [&](const char *c) { return textoMonto(art, c); };
        const auto decimal = [&](const char *c) { return decimalMonto(art, c); };
        const QString nart = texto("NART");
        CargarUnitarioDivisa(h, texto("CARTSBITEM"), decimal("MARTUNITAR"), 53);
        CargarUnidadMontos(h, texto("CARTUNTDCL"), 54);
        CargarCantidadUnidades(h, texto("QARTUNTDCL"), 55);
        CargarFOBTotalDivisa(h, decimal("MARTFOB"), 56);
        CargarFOBTotalDolares(h, decimal("MARTFOBDOL"), 57);
        CargarPrecioUnit(h, decimal("QARTDE"), decimal("MARTPREOFI"), decimal("MARTVALDE"), 58);
        CargarUnidadMonto(h, decimal("QARTDE"), texto("CARTUNTOFI"), texto("CARTUNDE"), 59);
        CargarCoeficiente(h, decimal("QARTDE"), decimal("MARTCOEFIC"), impExp, 60);
        CargarDocumentosAPresentar(h, iddt, nart, 61);
        CargarAutoliquidacion(h, texto("CARTLMAN"), 145);
        CargarAjusteDivisa(h, texto("MARTAJUINC"), 62);
        CargarValorAduanaDivisa(h, texto("MARTBASDIV"), 63);
        CargarBaseIVA(h, iddt, nart, 64);
        CargarBaseImpuestos(h, iddt, nart, 69);
        CargarInsumosImport(h, decimal("MARTINSTMP"), 65);
        CargarReintegros(h, iddt, nart, 66);
        CargarAjusteDeducir(h, texto("MARTAJUDED"), 67);
        CargarValorAduanaDolar(h, texto("MARTBASIMP"), 68);
        // Sheet 1 reads the inputs as an amount (Null and zero print nothing); a continuation
        // sheet as text (Null prints nothing, zero "0,00").
        if (h.continuacion)
            CargarInsumos(h, texto("MARTINSCON"), 70);
        else
            CargarInsumos(h, decimal("MARTINSCON").toDouble(), 70);
    });
}

void CargarUnitarioDivisa(HojaImp &h, const QString &cartsbitem, const Decimal &martunitar,
                          int posicion)
{
    h.trap("CargarUnitarioDivisa", [&] {
        // An item marked as having subitems prints the word SUBITEM in place of a unit price.
        // Otherwise the price keeps five decimals, where the totals have two.
        const QString texto = cartsbitem == Constantes::gSi ? QStringLiteral("SUBITEM")
                                                              : Mascara(martunitar, 5);
        h.agrega(QStringLiteral("UnitarioDivisa"), texto, posicion);
    });
}

void CargarUnidadMontos(HojaImp &h, const QString &cartuntdcl, int posicion)
{
    h.trap("CargarUnidadMontos", [&] {
        // A unit without a valid description prints its code, so this field is added either way.
        h.agrega(QStringLiteral("UnidadMontos"), unidadValida(h, cartuntdcl).value_or(cartuntdcl),
                 posicion);
    });
}

void CargarCantidadUnidades(HojaImp &h, const QString &qartuntdcl, int posicion)
{
    h.trap("CargarCantidadUnidades", [&] {
        h.agrega(QStringLiteral("CantidadUnidades"), Mascara(qartuntdcl, 2), posicion);
    });
}

void CargarFOBTotalDivisa(HojaImp &h, const Decimal &martfob, int posicion)
{
    h.trap("CargarFOBTotalDivisa",
           [&] { h.agrega(QStringLiteral("FOBTotalDivisa"), Mascara(martfob, 2), posicion); });
}

void CargarFOBTotalDolares(HojaImp &h, const Decimal &martfobdol, int posicion)
{
    h.trap("CargarFOBTotalDolares",
           [&] { h.agrega(QStringLiteral("FOBTotalDolares"), Mascara(martfobdol, 2), posicion); });
}

void CargarPrecioUnit(HojaImp &h, const Decimal &qartde, const Decimal &martpreofi,
                      const Decimal &martvalde, int posicion)
{
    h.trap("CargarPrecioUnit", [&] {
        // A zero qartde selects MARTPREOFI, any other value MARTVALDE. With qartde 0 and prices
        // 12.5 and 40, the 12.5 prints; with qartde 3, the 40 does. CargarUnidadMonto makes the
        // same test, and the two have to agree or the price would stand beside the wrong unit.
        h.agrega(QStringLiteral("PrecioUnit"),
                 Mascara(qartde.isZero() ? martpreofi : martvalde, 2), posicion);
    });
}

void CargarUnidadMonto(HojaImp &h, const Decimal &qartde, const QString &cartuntofi,
                       const QString &cartunde, int posicion)
{
    h.trap("CargarUnidadMonto", [&] {
        // Follows the choice made in CargarPrecioUnit, so that the unit belongs to the printed
        // price.
        const QString codigo = qartde.isZero() ? cartuntofi : cartunde;
        // With no code, or with a code not valid at the operation date, no field is added at all,
        // not even a blank one.
        if (codigo.isEmpty())
            return;
        if (const std::optional<QString> descripcion = unidadValida(h, codigo))
            h.agrega(QStringLiteral("UnidadMonto"), *descripcion, posicion);
    });
}

void CargarCoeficiente(HojaImp &h, const Decimal &qartde, const Decimal &martcoefic,
                       const QString &impExp, int posicion)
{
    h.trap("CargarCoeficiente", [&] {
        QString texto;
        // A nonzero qartde prints here itself, with two decimals. Only when it is zero does the
        // operation type matter: if impExp equals the code of IMPEXP option 1, the coefficient
        // prints with five decimals, and otherwise the field is blank.
        if (!qartde.isZero()) {
            texto = Mascara(qartde, 2);
        } else {
            QString exportacion;
            h.db.PtrNat(QStringLiteral("IMPEXP"), 1, exportacion);
            if (impExp == exportacion)
                texto = Mascara(martcoefic, 5);
        }
        h.agrega(QStringLiteral("Coeficiente"), texto, posicion);
    });
}

void CargarDocumentosAPresentar(HojaImp &h, const QString &iddt, const QString &nart,
                                int posicion)
{
    // Builds one text from the item's own documents, then the header's, stored under NART '0000'.
    // Both lists share the 180 character limit, so the item's documents have priority.
    h.trap("CargarDocumentosAPresentar", [&] {
        QString texto;
        Recordset item;
        h.db.GetRs(QStringLiteral("SELECT CDVDDOC, LDVDREFDOC FROM DVD WHERE IDVD = ? AND "
                                  "NART = ? ORDER BY CDVDDOC, LDVDREFDOC"),
                   {iddt, nart}, item);
        documentos(item, texto, QString());
        // On a continuation sheet a long item list is fitted before the header's documents are
        // tried. If 200 characters shrink to 180 or fewer, header entries can still follow. On
        // sheet 1 the same 200 characters keep them out, and only the final fit applies.
        if (h.continuacion && texto.size() > 180)
            texto = UtilFnc::AjustaTexto(h.medida, texto, 5295, 3);
        // The header's invoice, transport title and inspection certificates print elsewhere;
        // a code that is not defined excludes nothing.
        QString sql = QStringLiteral("SELECT CDVDDOC, LDVDREFDOC FROM DVD WHERE IDVD = ? AND "
                                     "NART = '0000'");
        // Values are bound in the order of the question marks: iddt first, then one code for each
        // condition added below.
        QList<Value> valores = {iddt};
        for (const QString &codigo :
             {Catalogo::ObtieneCodDoc1(), Catalogo::ObtieneCodDoc2(), Catalogo::ObtieneCodDoc4(),
              Catalogo::ObtieneCodDoc5(), Catalogo::ObtieneCodDoc6()})
            if (!codigo.isEmpty()) {
                // The condition and its value have to be added together, or the marks and the
                // bound values would no longer match.
                sql += QStringLiteral(" AND CDVDDOC <> ?");
                valores << codigo;
            }
        Recordset caratula;
        h.db.GetRs(sql + QStringLiteral(" ORDER BY CDVDDOC, LDVDREFDOC"), valores, caratula);
        documentos(caratula, texto, QStringLiteral("Docs. Carátula: "));
        if (texto.size() > 180)
            texto = UtilFnc::AjustaTexto(h.medida, texto, 5295, 3);
        h.agrega(QStringLiteral("DocumentosAPresentar"), texto, posicion);
    });
}

void CargarAutoliquidacion(HojaImp &h, const QString &cartlman, int posicion)
{
    h.trap("CargarAutoliquidacion", [&] {
        // Either letter prints the mark; any other value adds the field blank.
        const bool manual = cartlman == u"S" || cartlman == u"M";
        h.agrega(QStringLiteral("Autoliquidacion"),
                 manual ? QStringLiteral("<<AUTOLIQUIDACIÓN>>") : QString(), posicion);
    });
}

void CargarAjusteDivisa(HojaImp &h, const QString &martajuinc, int posicion)
{
    h.trap("CargarAjusteDivisa",
           [&] { h.agrega(QStringLiteral("AjusteDivisa"), Mascara(martajuinc, 2), posicion); });
}

void CargarValorAduanaDivisa(HojaImp &h, const QString &martbasdiv, int posicion)
{
    h.trap("CargarValorAduanaDivisa", [&] {
        h.agrega(QStringLiteral("ValorAduanaDivisa"), Mascara(martbasdiv, 2), posicion);
    });
}

void CargarBaseIVA(HojaImp &h, const QString &iddt, const QString &nart, int posicion)
{
    h.trap("CargarBaseIVA", [&] {
        // The options are tried in this order, which is not numeric, and the first base that is
        // not blank wins. Sorting the list could change the printed base of an item that has
        // several. A base of "0" is not blank, so it ends the search. When none is found, no field
        // is added.
        for (const int opcion : {9, 11, 12, 14, 10, 24, 26, 27, 28, 49, 92, 93, 35, 94}) {
            const std::optional<QString> base = baseLiquidacion(h, iddt, nart, opcion);
            if (base && !UtilFnc::TrimBlancos(*base).isEmpty()) {
                h.agrega(QStringLiteral("BaseIVA"), Mascara(*base, 2), posicion);
                return;
            }
        }
    });
}

void CargarBaseImpuestos(HojaImp &h, const QString &iddt, const QString &nart, int posicion)
{
    h.trap("CargarBaseImpuestos", [&] {
        // A missing row and an empty base end alike: the field is added with blank text, where
        // CargarBaseIVA would add none.
        QString texto = baseLiquidacion(h, iddt, nart, 13).value_or(QString());
        // A base stored as zero prints as it reads.
        if (texto != u"0" && !UtilFnc::TrimBlancos(texto).isEmpty())
            texto = Mascara(texto, 2);
        h.agrega(QStringLiteral("BaseImpuestos"), texto, posicion);
    });
}

void CargarInsumosImport(HojaImp &h, const Decimal &martinstmp, int posicion)
{
    h.trap("CargarInsumosImport",
           [&] { h.agrega(QStringLiteral("InsumosImport"), Mascara(martinstmp, 2), posicion); });
}

void CargarReintegros(HojaImp &h, const QString &iddt, const QString &nart, int posicion)
{
    h.trap("CargarReintegros", [&] {
        QString texto;
        // Option 39 goes before 142, and the existence of a row decides, not its amount: a row
        // with zero under 39 prints zero and 142 is not read. Without a row under either, the
        // field is blank.
        for (const int opcion : {39, 142}) {
            Recordset rs;
            if (h.db.GetRs(QStringLiteral("SELECT BNF.MBNFBAS FROM BNF, PTR WHERE BNF.CBNFTAX = "
                                          "PTR.CPTRNAT AND BNF.IBNF = ? AND BNF.NART = ? AND "
                                          "PTR.CTPT = 'CODTAX' AND PTR.APTR = ?"),
                           {iddt, nart, opcion}, rs)) {
                texto = Mascara(UtilFnc::LeeCampoDecimal(rs.value(0)), 2);
                break;
            }
        }
        h.agrega(QStringLiteral("ValorReintegros"), texto, posicion);
    });
}

void CargarAjusteDeducir(HojaImp &h, const QString &martajuded, int posicion)
{
    h.trap("CargarAjusteDeducir",
           [&] { h.agrega(QStringLiteral("AjusteDeducir"), Mascara(martajuded, 2), posicion); });
}

void CargarValorAduanaDolar(HojaImp &h, const QString &martbasimp, int posicion)
{
    h.trap("CargarValorAduanaDolar", [&] {
        h.agrega(QStringLiteral("ValorAduanaDolar"), Mascara(martbasimp, 2), posicion);
    });
}

void CargarInsumos(HojaImp &h, double martinscon, int posicion)
{
    h.trap("CargarInsumos", [&] {
        // Zero becomes empty text before formatting, because Mascara would print it as a zero
        // amount.
        const QString texto =
            martinscon != 0 ? Mascara(Decimal::fromDouble(martinscon), 2) : QString();
        h.agrega(QStringLiteral("InsumosImport"), texto, posicion);
    });
}

// The overload for continuation sheets. Both overloads write the name InsumosImport, which
// CargarInsumosImport also uses; the position, 70 here and 65 there, tells the fields apart.
void CargarInsumos(HojaImp &h, const QString &martinscon, int posicion)
{
    h.trap("CargarInsumos",
           [&] { h.agrega(QStringLiteral("InsumosImport"), Mascara(martinscon, 2), posicion); });
}

} // namespace ImpItem
