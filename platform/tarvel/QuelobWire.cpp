/*
 * Turns lists into request rows and reply rows back into entries, and reads the verdict in the
 * reply's first cell. The writing side appends below whatever the grid already holds, so a caller
 * puts its heading row first. The reading side adds an entry only after the checks on its row have
 * passed, and otherwise leaves the reason in motivo.
 */
#include "QuelobWire.h"

#include "MensajeSrv.h"

namespace QuelobWire {

void agregaLista(MensajeSrv &grid, const QString &lista, const QuelobLista *entradas)
{
    // A list that was never put gives no rows, just as an empty one does.
    if (!entradas)
        return;
    for (const QuelobItemRef &item : *entradas) {
        // Taken once per entry, before its first cell: that cell makes the row exist, so asking
        // again for the next column would start another row.
        const int row = grid.Filas();
        grid.PoneCelda(row, 0, lista);
        grid.PoneCelda(row, 1, item->Clave());
        grid.PoneCelda(row, 2, item->Valor());
        grid.PoneCelda(row, 3, item->Texto());
    }
}

void agregaConceptos(MensajeSrv &grid, const QString &lista, const QuelobConceptos *entradas)
{
    if (!entradas)
        return;
    for (const QuelobConceptoRef &c : *entradas) {
        const int row = grid.Filas();
        grid.PoneCelda(row, 0, lista);
        grid.PoneCelda(row, 1, c->Codigo());
        grid.PoneCelda(row, 2, c->Monto().toDotString());
        grid.PoneCelda(row, 3, c->Base().toDotString());
        grid.PoneCelda(row, 4, c->Tipo());
        grid.PoneCelda(row, 5, c->Coeficiente().toDotString());
        grid.PoneCelda(row, 6, c->MotivoGarantia());
        grid.PoneCelda(row, 7, c->MontoBoc().toDotString());
    }
}

bool leeItem(const QStringList &fila, QuelobLista &destino, QString &motivo)
{
    // value() gives an empty string past the end, so two cells are enough: DOC, X becomes key X
    // with empty value and text.
    if (fila.size() < 2 || fila.value(1).isEmpty()) {
        motivo = QStringLiteral("fila %1 sin clave").arg(fila.value(0));
        return false;
    }
    destino.Agrega(fila.value(1), fila.value(2), fila.value(3));
    return true;
}

bool leeConcepto(const QStringList &fila, QuelobConceptos &destino, QString &motivo)
{
    if (fila.value(1).isEmpty()) {
        motivo = QStringLiteral("concepto sin código en la lista %1").arg(fila.value(0));
        return false;
    }
    Decimal numbers[4];
    // Grid columns of amount, base, coefficient and second amount; 4 and 6 between them are text.
    // A row CON, 010, 200.00 leaves numbers at 200, 0, 0, 0.
    const int columns[4] = {2, 3, 5, 7};
    for (int i = 0; i < 4; ++i) {
        const QString text = fila.value(columns[i]);
        // An absent second amount or coefficient reads as 0; a present one must be a number.
        if (text.isEmpty())
            continue;
        const std::optional<Decimal> value = Decimal::parseDot(text);
        if (!value) {
            motivo = QStringLiteral("importe \"%1\" del concepto %2 no numérico")
                         .arg(text, fila.value(1));
            return false;
        }
        numbers[i] = *value;
    }
    destino.Agrega(fila.value(1), numbers[0], numbers[1], fila.value(4), numbers[2],
                   fila.value(6), numbers[3]);
    return true;
}

Estado estado(const MensajeSrv &reply, const QString &servicio)
{
    const QString status = reply.Celda(0, 0);
    if (status == u"OK")
        return {true, QString()};
    if (status == u"!OK" || status == u"ERR") {
        const QString text = reply.Celda(0, 1).trimmed();
        // A text of blanks only is trimmed to nothing and gives way to the general refusal below.
        if (!text.isEmpty())
            return {false, text};
        return {false, QStringLiteral("El servicio %1 rechazó el cálculo.").arg(servicio)};
    }
    if (status.isEmpty())
        return {false, QStringLiteral("El servicio %1 no devolvió respuesta.").arg(servicio)};
    return {false,
            QStringLiteral("El servicio %1 devolvió un estado desconocido: %2").arg(servicio, status)};
}

} // namespace QuelobWire
