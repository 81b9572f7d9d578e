// The work file of the guarantee query.
#include "ConsGar.h"

#include "Recordset.h"
#include "Registry.h"
#include "UtilFnc.h"
#include "ZelError.h"

#include <QFile>

namespace ConsGar {
namespace {

// Keeps a query's guarantees in a flat file of one-cell records and finds one again by its number.
// GuardaCGar writes the cells row after row, so a cell's position is its only link to its
// guarantee. LeeGarantia depends on that order and reads it back in blocks of CeldasGarantia,
// while ArchivoCGar gives the path that writing, reading and deleting share.
const QString Contenido = QStringLiteral("CONTENIDO");

} // namespace

QString ArchivoCGar()
{
    return Paths::workFile(QStringLiteral("CGAR.TMP"));
}

void GuardaCGar(const QList<Garantia> &pGarantias)
{
    Recordset rs;
    rs.appendField(Contenido, AdType::VarChar, 300);
    rs.open();
    for (const Garantia &g : pGarantias) {
        for (const QString &celda : g) {
            rs.addNew();
            rs.setValue(Contenido, Value(celda));
            rs.update();
        }
    }
    // An empty list has no records to batch, but it is still saved.
    if (rs.recordCount() > 0)
        rs.updateBatch();
    rs.save(ArchivoCGar());
    rs.close();
}

std::optional<Garantia> LeeGarantia(const QString &pNumero)
{
    const QString ruta = ArchivoCGar();
    if (!QFile::exists(ruta))
        return std::nullopt;
    Recordset rs = Recordset::openFile(ruta);
    QList<QString> celdas;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        celdas.append(UtilFnc::LeeCampoTexto(rs.value(Contenido)));
    rs.close();
    // Only the block starts 0, 17, 34 and so on are compared, so an equal text in another cell
    // cannot match.
    for (qsizetype i = 0; i < celdas.size(); i += CeldasGarantia) {
        if (celdas[i] != pNumero)
            continue;
        Garantia g;
        // If the records end inside the block, the remaining cells stay empty.
        for (int c = 0; c < CeldasGarantia && i + c < celdas.size(); ++c)
            g[c] = celdas[i + c];
        return g;
    }
    return std::nullopt;
}

void BorraCGar()
{
    const QString ruta = ArchivoCGar();
    // An absent file is not an error; only a failed removal throws.
    if (QFile::exists(ruta) && !QFile::remove(ruta))
        throw ZelError(3004, QStringLiteral("No se puede borrar el archivo '%1'.").arg(ruta),
                       QStringLiteral("ConsGar.BorraCGar"));
}

bool PasaFiltros(const Garantia &pFila, const QString &pEstado, const QString &pTipo)
{
    // Cell 2 holds the type and cell 8 the state; both comparisons are exact.
    return (pTipo.isEmpty() || pFila[2] == pTipo) && (pEstado.isEmpty() || pFila[8] == pEstado);
}

} // namespace ConsGar
