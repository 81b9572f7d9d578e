// The item run's quantities and FOB against the sub-items, and the quantity consistency by unit.
#include "DepuraItemsCorrida.h"

#include "CatalogoIdentificadores.h"
#include "Globals.h"
#include "UtilFnc.h"

namespace LeeArchivo {
namespace Items {

// Adds up the column over this item's SBT lines and counts the lines in `lineas`, zero values
// included. It replaces the record set's filter and ends past the last line, so the callers run it
// first and only then position themselves with lineaArt.
Decimal Corrida::sumaSubitems(const QString &campo, int &lineas)
{
    Decimal suma;
    lineas = 0;
    filtra(m_rs, QStringLiteral("TABLA = 'SBT' AND CAMPO = '") + campo +
                     QStringLiteral("' AND ITEM = ") + QString::number(m_i));
    for (; !m_rs.eof(); m_rs.moveNext()) {
        suma += Catalogo::ConvierteDecimal(m_rs.value(QStringLiteral("VALOR")).toText());
        ++lineas;
    }
    return suma;
}

// Expects the item's own ART line to be current. The sub-items win only when there is more than
// one line: with 10 and 15 against an item value of 20, the line is rewritten to 25 and a notice
// is recorded. With a single line of 10 the 20 stays. The correction does not block the insertion.
void Corrida::corrigeCantidad(const QString &columna, const Decimal &suma, int lineas,
                              Decimal &cantidad)
{
    const Decimal valor = Catalogo::ConvierteDecimal(m_rs.value(QStringLiteral("VALOR")).toText());
    if (lineas > 1 && suma != valor) {
        escribeValor(m_rs, suma.toLocaleString());
        corrige(formaCampo(texto(1021), columna));
    }
    // The consistency check gets the quantity as the line holds it, corrected or not.
    cantidad = Catalogo::ConvierteDecimal(m_rs.value(QStringLiteral("VALOR")).toText());
}

// The line must be there whatever the indicator says; "O" adds an entry of its own and also
// forbids a zero. Without the line m_cantDcl is not touched.
void Corrida::cantidadDeclarada()
{
    int lineas = 0;
    // Taken before lineaArt, because summing would move the record set away from the item's line.
    const Decimal suma = sumaSubitems(QStringLiteral("QSBTUNTDCL"), lineas);
    const bool obligatorio = estadoNox(QStringLiteral("QARTUNTDCL")) == u"O";
    if (!lineaArt(QStringLiteral("QARTUNTDCL"))) {
        if (obligatorio)
            bloquea(QStringLiteral("Campo no Informado: QARTUNTDCL"));
        bloquea(formaCampo(texto(1022), QStringLiteral("QARTUNTDCL")));
        return;
    }
    // A zero blocks but does not stop the correction: with sub-items of 5 and 7 the line still
    // becomes 12, while the result stays False.
    if (obligatorio &&
        Catalogo::ConvierteDecimal(m_rs.value(QStringLiteral("VALOR")).toText()).isZero())
        bloquea(QStringLiteral("QARTUNTDCL - ") + err(2135));
    corrigeCantidad(QStringLiteral("QARTUNTDCL"), suma, lineas, m_cantDcl);
}

// Here the position's unit, not the field indicator, decides whether a missing or zero quantity
// blocks. A quantity that is present is checked against the sub-items either way.
void Corrida::cantidadEstadistica()
{
    int lineas = 0;
    const Decimal suma = sumaSubitems(QStringLiteral("QSBTUNTEST"), lineas);
    const bool conUnidad = m_unidadEst != Constantes::gNo;
    if (!lineaArt(QStringLiteral("QARTUNTEST"))) {
        if (conUnidad)
            bloquea(QStringLiteral("Campo no Informado: QARTUNTEST"));
        return;
    }
    if (conUnidad &&
        Catalogo::ConvierteDecimal(m_rs.value(QStringLiteral("VALOR")).toText()).isZero())
        bloquea(QStringLiteral("QARTUNTEST - ") + err(2135));
    corrigeCantidad(QStringLiteral("QARTUNTEST"), suma, lineas, m_cantEst);
}

void Corrida::cantidadEspecifica()
{
    // A quantity informed for such a position is deleted without an entry, and m_cantEsp keeps the
    // value it had. In the other case a missing line is not reported.
    if (m_unidadEsp == u"N") {
        // The position has no specific unit.
        if (lineaArt(QStringLiteral("QARTDE")))
            borraActual(m_rs);
        return;
    }
    int lineas = 0;
    const Decimal suma = sumaSubitems(QStringLiteral("QSBTDE"), lineas);
    if (lineaArt(QStringLiteral("QARTDE")))
        corrigeCantidad(QStringLiteral("QARTDE"), suma, lineas, m_cantEsp);
}

// Only the copy used for the comparison is rounded, so 12.344 compares as 12.34 while the line
// keeps its value.
void Corrida::kilosNetos()
{
    if (lineaArt(QStringLiteral("QARTKGRNET")))
        m_kilos = UtilFnc::Redondea(
            Catalogo::ConvierteDecimal(m_rs.value(QStringLiteral("VALOR")).toText()), 2);
}

// Has to run after the four quantity sections, since it compares what they left in the members.
// Any disagreement ends it before the unit lines are added.
void Corrida::consistencia()
{
    if (!VerificaCantidades(m_unidadEst, m_cantEst, m_unidadEsp, m_cantEsp, m_unidadDcl,
                            m_cantDcl, m_kilos, m_i)) {
        m_resultado = false;
        return;
    }
    // The unit line is added only beside a nonzero quantity and when the item has none yet; an
    // existing line is kept even if its unit differs. lineaArt comes last because it changes the
    // filter.
    if (!m_unidadEst.isEmpty() && !m_cantEst.isZero() && !lineaArt(QStringLiteral("CARTUNTEST")))
        agregaLinea(QStringLiteral("CARTUNTEST"), m_unidadEst, AdType::VarChar);
    if (!m_unidadEsp.isEmpty() && !m_cantEsp.isZero() && !lineaArt(QStringLiteral("CARTUNDE")))
        agregaLinea(QStringLiteral("CARTUNDE"), m_unidadEsp, AdType::VarChar);
}

// Only the presence of a mandatory adjustment line is tested; its amount is not looked at.
void Corrida::ajustes()
{
    if (estadoNox(QStringLiteral("MARTAJUINC")) == u"O" && !lineaArt(QStringLiteral("MARTAJUINC")))
        bloquea(formaCampo(texto(1023), QStringLiteral("MARTAJUINC")));
    if (estadoNox(QStringLiteral("MARTAJUDED")) == u"O" && !lineaArt(QStringLiteral("MARTAJUDED")))
        bloquea(formaCampo(texto(1024), QStringLiteral("MARTAJUDED")));
}

// Unlike the quantities, a FOB that differs from its sub-items is never rewritten: it blocks, and
// the item then stays out of the running total.
void Corrida::fob()
{
    int lineas = 0;
    const Decimal suma = sumaSubitems(QStringLiteral("MSBTFOB"), lineas);
    if (!lineaArt(QStringLiteral("MARTFOB"))) {
        if (estadoNox(QStringLiteral("MARTFOB")) == u"O")
            bloquea(formaCampo(texto(1025), QStringLiteral("MARTFOB")));
        return;
    }
    const Decimal valor = Catalogo::ConvierteDecimal(m_rs.value(QStringLiteral("VALOR")).toText());
    Decimal diferencia = UtilFnc::Redondea(valor - suma, 2);
    if (diferencia < Decimal())
        diferencia = -diferencia;
    // One hundredth of difference is tolerated. An item of 100.00 with sub-items of 60.00 and
    // 39.99 passes, with 60.00 and 39.98 it blocks. With one sub-item line or none the sums are
    // not compared.
    if (lineas > 1 && diferencia > Decimal::fromMantissa(1, 2)) {
        bloquea(formaCampo(QStringLiteral("La suma de los montos FOB de los subítems"),
                           QStringLiteral("MARTFOB")));
        return;
    }
    // Items of type G get the same check but do not count towards the total.
    if (m_tipo != u"G")
        m_sumaFob += valor;
}

} // namespace Items

bool VerificaCantidades(const QString &unidadEst, const Decimal &cantEst,
                        const QString &unidadEsp, const Decimal &cantEsp,
                        const QString &unidadDcl, const Decimal &cantDcl, const Decimal &kilos,
                        int item)
{
    const QString kilo = QStringLiteral("01");
    // A zero on either side means there is nothing to compare, so it does not count as a
    // disagreement.
    const auto distintaDeKilos = [&](const QString &unidad, const Decimal &cantidad) {
        return unidad == kilo && !cantidad.isZero() && !kilos.isZero() && kilos != cantidad;
    };
    // Two empty units are not taken as the same unit.
    const auto iguales = [](const QString &a, const QString &b) {
        return !a.isEmpty() && !b.isEmpty() && a == b;
    };
    // Three comparisons against the net kilos, then three between quantities that share a unit.
    // The last three do not excuse a zero: 0 against 5 in the same unit fails. With every unit
    // "01", 10 kilos and quantities of 10, 12 and 12, the entries are 1036, 1037, 1038 and 1039.
    const struct
    {
        bool falla;
        int texto;
    } chequeos[] = {
        {distintaDeKilos(unidadEst, cantEst), 1035},
        {distintaDeKilos(unidadEsp, cantEsp), 1036},
        {distintaDeKilos(unidadDcl, cantDcl), 1037},
        {iguales(unidadEst, unidadEsp) && cantEsp != cantEst, 1038},
        {iguales(unidadEst, unidadDcl) && cantDcl != cantEst, 1039},
        {iguales(unidadEsp, unidadDcl) && cantDcl != cantEsp, 1040},
    };
    bool resultado = true;
    for (const auto &c : chequeos) {
        if (!c.falla)
            continue;
        AgregaError(Items::cuatro(item), Items::texto(1019), QString(), Items::texto(c.texto));
        resultado = false;
    }
    return resultado;
}

} // namespace LeeArchivo
