// The item run's sub-item flag, insurance and freight, item numbers, EAN code and linked item.
#include "DepuraItemsCorrida.h"

#include "BatchFncValida.h"
#include "CatalogoIdentificadores.h"

#include <limits>

namespace LeeArchivo::Items {

// Brings the item's flag CARTSBITEM into line with the number of ISBT lines found. Its findings
// are all corrections with a notice; none of them blocks.
void Corrida::indicadorSubitems()
{
    const bool haySubitems = filtra(m_rs, QStringLiteral("TABLA = 'SBT' AND CAMPO = 'ISBT' AND ITEM = ") +
                                              QString::number(m_i));
    const int n = haySubitems ? m_rs.recordCount() : 0;
    // The value and position of a lone sub-item are kept now, because the search for the flag line
    // replaces the filter.
    const QString numeroUnico = n == 1 ? m_rs.value(QStringLiteral("VALOR")).toText() : QString();
    const Recordset::Bookmark lineaUnica = n == 1 ? m_rs.bookmark() : Recordset::Bookmark();
    const QString mensaje = texto(1016) + cuatro(m_i);

    if (!lineaArt(QStringLiteral("CARTSBITEM"))) {
        corrige(formaCampo(texto(1026), QStringLiteral("CARTSBITEM")));
        agregaLinea(QStringLiteral("CARTSBITEM"), n == 0 ? QStringLiteral("N") : QStringLiteral("S"),
                    AdType::VarChar);
        return;
    }
    const Recordset::Bookmark bandera = m_rs.bookmark();
    const QString valor = m_rs.value(QStringLiteral("VALOR")).toText();
    // A lone sub-item numbered "0000" is compatible with "N" and the flag stands; with any other
    // number it becomes "S". A flag other than "N" is left alone when there is exactly one
    // sub-item.
    if (valor == u"N" && n == 1) {
        if (numeroUnico == u"0000")
            return;
        // The entry quotes the sub-item number's line; the flag line is the one corrected.
        filtra(m_rs, QStringLiteral("TABLA = 'SBT' AND CAMPO = 'ISBT' AND ITEM = ") +
                         QString::number(m_i));
        m_rs.setBookmark(lineaUnica);
        corrige(formaLinea(texto(1027) + mensaje, m_rs));
        // The filter has to show the flag line again before its bookmark is restored, otherwise
        // the write would not land on it.
        lineaArt(QStringLiteral("CARTSBITEM"));
        m_rs.setBookmark(bandera);
        escribeValor(m_rs, QStringLiteral("S"));
    } else if (valor != u"S" && n > 1) {
        corrige(formaLinea(texto(1027) + mensaje, m_rs));
        escribeValor(m_rs, QStringLiteral("S"));
    } else if (valor != u"N" && n == 0) {
        corrige(formaLinea(texto(1028) + mensaje, m_rs));
        escribeValor(m_rs, QStringLiteral("N"));
    }
}

// Adds the amount to the total the caller passes, except for items of type G. A missing line
// blocks only when the column's indicator is "O", and then with the message the caller chose.
void Corrida::montoArt(const QString &columna, int textoFalta, Decimal &total)
{
    const bool hay = lineaArt(columna);
    if (!hay) {
        if (estadoNox(columna) == u"O")
            bloquea(formaCampo(texto(textoFalta), columna));
        return;
    }
    if (m_tipo != u"G")
        total += Catalogo::ConvierteDecimal(m_rs.value(QStringLiteral("VALOR")).toText());
}

// The external number must equal the item's place in the run. Only a matching item receives its
// NART line; a mismatch blocks.
void Corrida::numeroExterno()
{
    if (!lineaArt(QStringLiteral("NARTEXT"))) {
        bloquea(formaCampo(texto(1032), QStringLiteral("NARTEXT")));
        return;
    }
    const QString valor = m_rs.value(QStringLiteral("VALOR")).toText();
    // Compared as numbers, so both "3" and "0003" are right for item 3; the line added holds
    // "0003" in either case.
    if (Catalogo::ConvierteDecimal(valor) == Decimal(m_i)) {
        agregaLinea(QStringLiteral("NART"), cuatro(m_i), AdType::VarChar);
        return;
    }
    const Decimal numero = Catalogo::ConvierteDecimal(valor);
    // A whole number is quoted with four digits, 7 as "0007"; one with decimals, such as 7.5, is
    // quoted as it was written.
    const QString mostrado =
        numero == numero.truncated() ? cuatro(numero.toLongLong()) : valor;
    bloquea(formaLinea(texto(1033) + mostrado + QStringLiteral(", no corresponde en esta ubicación."),
                       m_rs));
}

void Corrida::codigoEan()
{
    if (!lineaArt(QStringLiteral("CARTCODEAN")))
        return;
    QString errText = QStringLiteral("0");
    BatchFnc::ValidaCodEAN(m_rs.value(QStringLiteral("VALOR")).toText(), errText);
}

// Only an item of type D may keep a linked item, and it must name an existing item of type G. For
// the other types the line is deleted without an entry.
void Corrida::itemAsociado()
{
    const bool hay = lineaArt(QStringLiteral("NARTPRDFIN"));
    if (m_tipo != u"D") {
        if (hay)
            borraActual(m_rs);
        return;
    }
    if (!hay) {
        bloquea(formaCampo(QStringLiteral("Debe informar el item asociado "),
                           QStringLiteral("NARTPRDFIN")));
        return;
    }
    const QString valor = m_rs.value(QStringLiteral("VALOR")).toText();
    // Built while the item's own line is current, since the search below moves to another item.
    const QString noExiste = QStringLiteral("El item asociado de tipo G no existe: ") + valor;
    qint64 numero = 0;
    // enteroDe fills `numero` before the range is tested. A value such as 40000 is a whole number
    // but exceeds the 16-bit limit of 32767, so it is refused here.
    if (!enteroDe(valor, numero) || numero < std::numeric_limits<qint16>::min() ||
        numero > std::numeric_limits<qint16>::max()) {
        // Not a position in the file: reported on its own line rather than ending the run.
        bloquea(formaLinea(noExiste, m_rs));
        return;
    }
    // The type is compared exactly: a "g" does not make a final product.
    const bool esG = filtra(m_rs, QStringLiteral("TABLA = 'ART' AND CAMPO = 'CARTTYP' AND ITEM = ") +
                                      QString::number(numero)) &&
                     m_rs.value(QStringLiteral("VALOR")).toText() == u"G";
    // The record set no longer shows the line that named the item, so this entry carries no line
    // number.
    if (!esG)
        bloquea(noExiste);
}

} // namespace LeeArchivo::Items
