// The complementary sheets: the sub-items of an item with their value suffixes.
#include "CImpComp.h"

#include "CDataBase.h"
#include "CImpCompDb.h"
#include "CImpCompTexto.h"
#include "Recordset.h"
#include "ZelError.h"

using namespace CImpCompTexto;

// Prints a block for each sub-item of an item marked as having them. An unmarked item, or one
// without SBT rows, answers false before any line is added.
bool CImpComp::CargarSubItems(const QString &pIddt, const QString &pNart)
{
    return trapped(QStringLiteral("CImpComp.CargarSubItems"), [&] {
        Recordset art;
        if (!CImpCompDb::LeeItem(db(), pIddt, pNart, true, art))
            return false;
        Recordset sbt;
        if (!CImpCompDb::LeeSubitems(db(), pIddt, pNart, sbt))
            return false;
        const QString nartext = texto(art.value(QStringLiteral("NARTEXT")));
        const QString posicion = texto(art.value(QStringLiteral("IESPNCE")));
        // The item number as stored in the row is used for the suffix lookup, while the line keys
        // use the pNart received.
        const QString nart = texto(art.value(QStringLiteral("NART")));
        const QString cinco(5, u' ');
        // Declared outside the loop so that the numbers run on through all the sub-items;
        // restarting it would repeat keys such as "0001Subitem1".
        int contador = 0;
        const auto linea = [&](const QString &valor) {
            ++contador;
            agrega(Subitems, pNart + QStringLiteral("Subitem") + QString::number(contador), valor,
                   QString::number(contador));
        };
        for (; !sbt.eof(); sbt.moveNext()) {
            const auto v = [&](const char *c) { return sbt.value(QString::fromLatin1(c)); };
            linea(repite(u'-', 98) + QStringLiteral("\r\n"));
            linea(QStringLiteral("Nro. ítem:  ") + nartext + cinco + QStringLiteral("Posición ZUR:  ") +
                  posicion + cinco + QStringLiteral("Subitem Nro.:  ") + cuatroDigitos(v("ISBT")));
            QString montos = QStringLiteral("Monto FOB: ") + conMiles(v("MSBTFOB"), 2) + cinco +
                             QStringLiteral("Cantidad:  ") + conMiles(v("QSBTUNTDCL"), 2) + cinco +
                             QStringLiteral("Precio unitario:  ") + conMiles(v("MSBTUNITAR"), 5);
            // The specific quantity is optional: null, empty, zero and negative values leave it
            // out. The null and empty tests come first, so toDecimal is reached only by a value
            // with content.
            const Value de = v("QSBTDE");
            if (!de.isNull() && !de.isEmpty() && de.toDecimal() > Decimal(0))
                montos += cinco + QStringLiteral("Cant. unid. especif") + conMiles(de, 2);
            linea(montos);
            const QString marca = texto(v("LSBTMARCA"));
            if (!marca.isEmpty())
                linea(QStringLiteral("Marca modelo y versión:  ") + marca);
            const QString ean = texto(v("CSBTCODEAN"));
            if (!ean.isEmpty())
                linea(QStringLiteral("Código de Producto:  ") + ean);
            const QString sufijos = texto(v("CSBTSVL"));
            // Without suffixes the block ends with this notice, and continue takes the loop to the
            // next sub-item.
            if (sufijos.isEmpty()) {
                linea(QStringLiteral("No hay sufijos de valor"));
                continue;
            }
            linea(QStringLiteral("Sufijos de valor:"));
            // Each code is expected to be closed by "-": "ZA01-BB00-" splits into "ZA01", "BB00"
            // and an empty text, which is then removed. split gives at least one part, so
            // removeLast has something to take.
            QStringList partes = sufijos.split(u'-');
            partes.removeLast(); // what follows the closing "-", or a code left without one
            for (const QString &codigo : std::as_const(partes)) {
                QString descripcion;
                // A code ending in "00" means no suffix and is settled without a query. This test
                // comes before the prefix one, so "ZA00" prints "Ninguno" and is not looked up
                // under "ZA".
                if (codigo.endsWith(QStringLiteral("00"))) {
                    descripcion = QStringLiteral("Ninguno");
                } else {
                    // Codes starting with Z or A are described by their first two characters; the
                    // others must match in full.
                    const bool porPrefijo =
                        codigo.startsWith(u'Z') || codigo.startsWith(u'A');
                    Recordset svl;
                    descripcion =
                        CImpCompDb::LeeSufijo(db(), pIddt, nart, codigo, porPrefijo, svl)
                            ? texto(svl.value(QStringLiteral("LSVLSVL")))
                            : QStringLiteral("Sin descripción");
                }
                QString lineaSufijo = codigo + QStringLiteral(" = ") + descripcion;
                // A line feed inside the stored description would break the printed line in two.
                lineaSufijo.remove(QChar(10));
                linea(lineaSufijo);
            }
        }
        return true;
    });
}
