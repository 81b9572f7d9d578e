/*
 * Decides whether the lists of export documents and PAC/ROM lines may be stored, stopping at the
 * first failure and leaving its text in the message. The export-document check works on the
 * caller's rows and can rewrite them, while the PAC checks only read theirs. Each PAC check has a
 * form that compares rows with data handed to it, and a thin form that first reads that data for a
 * declaration through PacOriDb. A check goes through the whole list, so a result depends on all
 * the rows present and not on a single one.
 */
#include "PacOriValida.h"

#include "BatchFncMercosur.h"
#include "CatalogoIdentificadores.h"

namespace PacOriValida {

namespace {

const QString SolapaDoc = QStringLiteral("Solapa 'Documentos de Exportacion'. ");
const QString SolapaPac = QStringLiteral("Solapa 'Certificado PAC/ROM'. ");

// A row may be shorter than the list's columns; a missing cell reads as empty text instead of
// indexing past the end.
QString celdaLista(const QStringList &fila, int c)
{
    return c < fila.size() ? fila[c] : QString();
}

// Brings column 0 to the four-digit form, so a row holding "7" matches an item number given as
// "0007".
QString item(const QStringList &fila)
{
    return PacOriDb::Item4(celdaLista(fila, 0));
}

bool hayFilaDe(const Filas &filas, const QString &numero)
{
    for (const QStringList &f : filas)
        if (item(f) == numero)
            return true;
    return false;
}

// The result is False in every case, which lets a check set its message and leave in one return
// statement.
bool falla(QString &mensaje, const QString &texto)
{
    mensaje = texto;
    return false;
}

// Shared first step of both lists. The eligible numbers must come in four-digit form, because they
// are compared as text with the normalized number of the row. An empty list passes: whether a row
// is lacking is for other checks to tell.
bool asignadas(const Filas &filas, const QStringList &elegibles, const QString &solapa,
               QString &mensaje)
{
    for (const QStringList &f : filas) {
        const QString n = item(f);
        // Tested before eligibility so that an unassigned row gets its own message and not the one
        // for a wrong item.
        if (n == u"0000")
            return falla(mensaje, solapa + QStringLiteral(
                                      "Existen elementos sin ser asignados a un ítem"));
        if (!elegibles.contains(n))
            return falla(mensaje, solapa + QStringLiteral(
                                      "Existen elementos asignados a ítems erróneos"));
    }
    return true;
}

} // namespace

bool Numerico(const QString &texto)
{
    if (texto.isEmpty())
        return false;
    for (const QChar c : texto)
        if (!c.isDigit())
            return false;
    return true;
}

// Works in three passes: assignment of the rows, then from marks to rows (is a required document
// lacking?), then from rows to marks (is a document superfluous or badly formed?). The rows are
// changed in place during the last pass, so after a False result the rows before the failing one
// may already carry their rewritten column 3.
bool ValidaDocExportacion(const QString &iddt, Filas &filas, QString &mensaje)
{
    if (!asignadas(filas, PacOriDb::ItemsDocex(iddt), SolapaDoc, mensaje))
        return false;

    // Follows each mark to its document: the mark's ordinal leads to a CCMLST code, and some row
    // must pair that code with the item. A missing link in the PTR tables is reported as a table
    // error, not as a missing row.
    for (const PacOriDb::MarcaDocumento &m : PacOriDb::MarcasDocumento(iddt)) {
        if (m.ordinal.isEmpty())
            return falla(mensaje, SolapaDoc + QStringLiteral("Error en PTR 'MRCCCM'"));
        const QString documento = PacOriDb::DocumentoDeOrdinal(m.ordinal);
        if (documento.isEmpty())
            return falla(mensaje, SolapaDoc + QStringLiteral("Error en PTR 'CCMLST'"));
        bool esta = false;
        for (const QStringList &f : filas)
            esta = esta || (item(f) == m.item && celdaLista(f, 1) == documento);
        if (!esta)
            return falla(mensaje, SolapaDoc + QStringLiteral("Falta ingresar para el item ") +
                                      m.item + QStringLiteral(" el documento ") + documento +
                                      QStringLiteral("."));
    }

    for (QStringList &f : filas) {
        // Columns 1 to 3 are indexed directly below and column 3 is written, so a short row is
        // filled up to four cells first.
        while (f.size() < 4)
            f << QString();
        const QString n = item(f);
        const QString codigo = f[1];
        const QString valor = f[2];
        QString ordinal;
        // The way back from the row: document code to ordinal, ordinal to mark, and then the item
        // must carry that mark. The lookup of the item's mark also brings the country and the
        // stored item number used further down.
        if (!PacOriDb::OrdinalDeDocumento(codigo, ordinal))
            return falla(mensaje, SolapaDoc + QStringLiteral("Error en PTR 'CCMLST'"));
        QString marca;
        if (!PacOriDb::MarcaDeOrdinal(ordinal, marca))
            return falla(mensaje, SolapaDoc + QStringLiteral("Error en PTR 'MRCCCM'"));
        PacOriDb::MarcaItem m;
        if (!PacOriDb::MarcaDeItem(iddt, n, marca, m))
            return falla(mensaje, SolapaDoc + QStringLiteral("No es necesario ingresar para el item ") +
                                      n + QStringLiteral(" el documento ") + codigo +
                                      QStringLiteral("."));
        QString texto;
        // The value is checked as a certificate only for a mark of value 1. Null and empty are
        // ruled out before the conversion to a number, and any other value skips this check but
        // not the ones on column 3.
        if (!m.valor.isNull() && !m.valor.isEmpty() && m.valor.toDecimal() == Decimal(1) &&
            !BatchFnc::ValidaCertOrigenMercosur(valor, m.pais, texto))
            return falla(mensaje, texto + QStringLiteral("\n\r Item: ") + m.nartext +
                                      QStringLiteral(" Valor: ") + valor);
        QString itemDoc = f[3];
        if (!BatchFnc::FormateaNroDocExport(m.pais, itemDoc, texto))
            return falla(mensaje, texto + QStringLiteral(" Item: ") + m.nartext +
                                      QStringLiteral(" Item: ") + itemDoc);
        // Stored before the format check, so the row keeps this form even if the next step refuses
        // it.
        f[3] = itemDoc;
        QString formato;
        // A country with a format of its own is judged by that format; the digits-only rule
        // applies just to countries without one.
        if (BatchFnc::ObtieneFormatoDocExport(m.pais, formato)) {
            if (!BatchFnc::ValidaFormatoNumerico(itemDoc, m.pais, formato, texto))
                return falla(mensaje, texto + QStringLiteral(" Item: ") + m.nartext +
                                          QStringLiteral(" Item: ") + itemDoc);
            f[3] = itemDoc;
        } else if (!Numerico(itemDoc)) {
            return falla(mensaje, QStringLiteral("814 - Este campo solo puede ser numérico"));
        }
    }
    return true;
}

bool ValidaItemsPAC(const Filas &filas, const QList<PacOriDb::ItemCertificado> &certificados,
                    QString &mensaje)
{
    QStringList elegibles;
    for (const auto &c : certificados)
        elegibles << c.item;
    return asignadas(filas, elegibles, SolapaPac, mensaje);
}

// An item may appear in several pairs, and each pair is judged separately. The active-mark test
// comes in as a function and is asked only when a row exists where the pair speaks against one.
bool ValidaMarcasPAC(const Filas &filas, const QList<PacOriDb::ParMarca> &pares,
                     const std::function<bool(const QString &)> &tieneMarcaActiva,
                     QString &mensaje)
{
    for (const PacOriDb::ParMarca &p : pares) {
        // These two marks never demand a line, even with value 1. They fall to the second branch
        // instead: with "CCPACEZ" on item "0003", a line for "0003" is refused unless the item has
        // an active mark.
        const bool exenta = p.marca == u"CCPACEZ" || p.marca == u"CCROMCO";
        const bool conValor = !p.valor.isNull() && !p.valor.isEmpty();
        const bool uno = conValor && p.valor.toDecimal() == Decimal(1);
        // A null or empty value is neither one nor zero, so such a pair asks nothing of the list
        // unless its mark is exempt.
        const bool cero = conValor && p.valor.toDecimal().isZero();
        if (uno && !exenta) {
            if (!hayFilaDe(filas, p.item))
                return falla(mensaje, SolapaPac +
                                          QStringLiteral("Debe ingresar un valor para el item ") +
                                          p.item);
        } else if (cero || exenta) {
            if (hayFilaDe(filas, p.item) && !tieneMarcaActiva(p.item))
                return falla(mensaje,
                             SolapaPac + QStringLiteral("NO debe ingresar un valor para el item ") +
                                 p.item);
        }
    }
    return true;
}

// Compares the unit cell (column 4) as text. An item without lines passes, since only its existing
// lines are compared.
bool ValidaUnidadesPAC(const Filas &filas, const QList<PacOriDb::ItemUnidad> &items,
                       QString &mensaje)
{
    for (const PacOriDb::ItemUnidad &i : items) {
        // An item without a unit has nothing to compare with.
        if (i.unidad.isNull() || i.unidad.isEmpty())
            continue;
        const QString unidad = i.unidad.toText();
        for (const QStringList &f : filas)
            if (celdaLista(f, 0) == i.item && celdaLista(f, 4) != unidad)
                return falla(mensaje,
                             SolapaPac +
                                 QStringLiteral("Error en el codigo de unidad estadistica.Item:") +
                                 i.item);
    }
    return true;
}

// The lines of an item must add up exactly to its statistical quantity; a smaller sum is refused
// just like a larger one. An item without lines goes through the same comparison.
bool ValidaCantidadesPAC(const Filas &filas, const QList<PacOriDb::ItemCertificado> &certificados,
                         QString &mensaje)
{
    for (const PacOriDb::ItemCertificado &c : certificados) {
        if (c.cantidad.isNull() || c.cantidad.isEmpty())
            continue;
        // Each line counts as the list shows it, with two decimals.
        Decimal suma;
        // Rounding comes before adding: lines of 1.004 and 2.004 count as 1.00 + 2.00 = 3.00 and
        // match a quantity of 3, while rounding only the total would give 3.01.
        for (const QStringList &f : filas)
            if (celdaLista(f, 0) == c.item)
                suma += Catalogo::ConvierteDecimal(celdaLista(f, 5)).rounded(2);
        if (suma != c.cantidad.toDecimal())
            return falla(mensaje,
                         SolapaPac +
                             QStringLiteral("Error en las cantidades estadisticas para el Item:") +
                             c.item);
    }
    return true;
}

bool ValidaItemsPAC(const QString &iddt, const Filas &filas, QString &mensaje)
{
    return ValidaItemsPAC(filas, PacOriDb::ItemsCertificados(iddt), mensaje);
}

bool ValidaMarcasPAC(const QString &iddt, const Filas &filas, QString &mensaje)
{
    // The function captures iddt by reference, which holds because it is called only while this
    // call runs. It queries the database per item, and only for the pairs that need it.
    return ValidaMarcasPAC(filas, PacOriDb::ParesMarcas(iddt),
                           [&](const QString &item) {
                               return PacOriDb::TieneMarcaActiva(iddt, item);
                           },
                           mensaje);
}

bool ValidaUnidadesPAC(const QString &iddt, const Filas &filas, QString &mensaje)
{
    return ValidaUnidadesPAC(filas, PacOriDb::UnidadesItems(iddt), mensaje);
}

bool ValidaCantidadesPAC(const QString &iddt, const Filas &filas, QString &mensaje)
{
    return ValidaCantidadesPAC(filas, PacOriDb::ItemsCertificados(iddt), mensaje);
}

} // namespace PacOriValida
