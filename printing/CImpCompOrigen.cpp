// The complementary sheets: the origin certification of the declaration's items.
#include "CImpComp.h"

#include "CDataBase.h"
#include "CImpCompDb.h"
#include "CImpCompTexto.h"
#include "Recordset.h"
#include "ZelError.h"

using namespace CImpCompTexto;

namespace {

// The item number as the sheet shows it: 7 becomes "0007", and a longer number keeps its first
// four characters.
QString itemMostrado(const Recordset &rs)
{
    return primeros(cuatroDigitos(rs.value(QStringLiteral("NARTEXT"))), 4);
}

} // namespace

// Builds up to three sections in a fixed order: origin marks, certificates and export documents.
// Each has its own query and is skipped when that finds nothing, without holding back the next.
// They share one Recordset and one counter, so the line numbers run on through the sections.
void CImpComp::CargarPACORI(const QString &pIddt)
{
    trapped(QStringLiteral("CImpComp.CargarPACORI"), [&] {
        int contador = 0;
        const auto linea = [&](const QString &texto) {
            ++contador;
            agrega(PACORI, QString::number(contador) + QStringLiteral("PACORI"), texto,
                   QString::number(contador));
        };
        Recordset rs;
        if (CImpCompDb::LeeMarcasOrigen(db(), pIddt, rs)) {
            linea(repite(u'_', 120));
            linea(QStringLiteral("CERTIFICACION  PAC - ORIGEN"));
            linea(repite(u'_', 120));
            linea(QStringLiteral("ITEM ") + blancos(8) + QStringLiteral("MARCA") + blancos(19) +
                  QStringLiteral("VALOR"));
            linea(repite(u'-', 80));
            // The "S" is a constant because LeeMarcasOrigen returns only marks whose VALOR is 1.
            for (; !rs.eof(); rs.moveNext())
                linea(itemMostrado(rs) + blancos(8) + primeros(texto(rs.value(QStringLiteral("MARCA"))), 5) +
                      blancos(16) + QStringLiteral("S"));
            linea(QStringLiteral(" "));
        }
        // Closed whether or not rows were found, since the next section opens its query on the
        // same Recordset.
        rs.close();
        if (CImpCompDb::LeeCertificadosOrigen(db(), pIddt, rs)) {
            linea(repite(u'_', 120));
            linea(repite(u'_', 120));
            linea(QStringLiteral("CERTIFICADO PAC/ROM"));
            linea(repite(u'_', 120));
            for (; !rs.eof(); rs.moveNext()) {
                // A certificate without its country prints without it instead of stopping the
                // whole print.
                QString pais(3, u' ');
                const QString codigo = texto(rs.value(QStringLiteral("CDCMPAYPAC")));
                // An empty code leaves the country text empty, while a code that LeePais does not
                // find keeps the three blanks set above.
                if (codigo.isEmpty()) {
                    pais.clear();
                } else {
                    // A Recordset of its own keeps rs on the current certificate while the country
                    // is read; the same goes for marca below.
                    Recordset ptr;
                    if (CImpCompDb::LeePais(db(), primeros(codigo, 3), ptr))
                        pais = texto(ptr.value(QStringLiteral("LPTRORI")));
                }
                Recordset marca;
                // The mark is looked up by NART, zero-filled to four digits, whereas the line
                // prints NARTEXT.
                const QString nart = primeros(cuatroDigitos(rs.value(QStringLiteral("NART"))), 4);
                // Only the first row is examined, and LeeMarcaItem sorts CCROM to the front. An
                // item with both marks prints as ROM; one with CCPAC alone, or with no mark,
                // prints as PAC.
                const bool rom = CImpCompDb::LeeMarcaItem(db(), pIddt, nart, marca) &&
                                 texto(marca.value(QStringLiteral("MARCA"))) ==
                                     QStringLiteral("CCROM");
                const QString w = rom ? QStringLiteral("ROM") : QStringLiteral("PAC");
                // The labels repeat w, so the whole line speaks of either ROM or PAC. Identifiers
                // and quantities are cut with ultimos, which keeps their end: an 18-character
                // CIDCM loses its first two characters.
                linea(QStringLiteral("ITEM : ") + itemMostrado(rs) + QStringLiteral(" DESTINACION ") + w +
                      QStringLiteral(" : ") + ultimos(texto(rs.value(QStringLiteral("CIDCM"))), 16) +
                      QStringLiteral(" ITEM ") + w + QStringLiteral(" : ") +
                      ultimos(texto(rs.value(QStringLiteral("CDCMNART"))), 18) +
                      QStringLiteral(" PAIS ") + w + QStringLiteral(" : ") + pais +
                      QStringLiteral("  U.Estadistica : ") +
                      ultimos(texto(rs.value(QStringLiteral("CDCMUNTEST"))), 2) +
                      QStringLiteral(" Cant.Estadistica : ") +
                      ultimos(texto(rs.value(QStringLiteral("QDCMUNTEST"))), 22));
            }
            linea(QStringLiteral(" "));
        }
        rs.close();
        // Without export documents the method ends here, so a section added below would depend on
        // this query finding rows.
        if (!CImpCompDb::LeeDocumentosExportacion(db(), pIddt, rs))
            return;
        linea(repite(u'_', 120));
        linea(QStringLiteral("DOCUMENTOS DE EXPORTACION"));
        linea(repite(u'_', 120));
        linea(QStringLiteral("ITEM ") + blancos(8) + QStringLiteral("CODIGO") + blancos(9) +
              QStringLiteral("VALOR") + blancos(18) +
              QStringLiteral("ITEM DEL DOC. EXPORTACION (DCEXP)"));
        linea(repite(u'-', 107));
        // Each column has a maximum width of 16, 40 or 18 characters but no padding, so the
        // headings line up exactly only with values of full length.
        for (; !rs.eof(); rs.moveNext())
            linea(itemMostrado(rs) + blancos(8) + primeros(texto(rs.value(QStringLiteral("CCCM"))), 16) +
                  blancos(8) + primeros(texto(rs.value(QStringLiteral("MCCM"))), 40) + blancos(8) +
                  primeros(texto(rs.value(QStringLiteral("CCCMNART"))), 18));
        linea(QStringLiteral(" "));
        rs.close();
        linea(repite(u'_', 40) + QStringLiteral("FIN DE IMPRESION") + repite(u'_', 64));
    });
}
