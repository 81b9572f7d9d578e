// The reply readers of the calculation controls (tariff and manual settlement): any reply
// grid is taken whole or refused with a reason and no result, every row landing in exactly one
// list, and a concept that was read goes back on the wire and reads the same.
#include "FuzzSupport.h"
#include "GridJson.h"
#include "Mandro.h"
#include "MensajeSrv.h"
#include "QuelobWire.h"
#include "Tarvel.h"

namespace {

int entradas(const QuelobListaRef &lista)
{
    // A list that was never created counts as empty, so the sums below need no null checks of
    // their own.
    return lista ? lista->Cantidad() : 0;
}

int conceptos(const QuelobConceptosRef &lista)
{
    return lista ? lista->Cantidad() : 0;
}

// Every concept written as the controls write their inputs reads back with the same values.
void idaYVuelta(const QuelobConceptosRef &lista)
{
    // Writes the whole list to a grid, then reads it row by row into a second list. The list must
    // not be null, as it is dereferenced below; the callers pass it only after a reply was taken.
    MensajeSrv grid;
    QuelobWire::agregaConceptos(grid, QStringLiteral("CON"), lista.get());
    QuelobConceptos otra;
    QString motivo;
    for (int r = 0; r < grid.Filas(); ++r)
        Fuzz::require(QuelobWire::leeConcepto(grid.grid().at(r), otra, motivo),
                      "a concept that was read can be written");
    // Must come before the loop: equal counts keep std::next within the original list.
    Fuzz::require(otra.Cantidad() == lista->Cantidad(), "no concept lost on the wire");
    qint32 i = 0;
    for (const QuelobConceptoRef &c : otra) {
        // Pairs the concepts by position, so a change of order fails as well as a changed value.
        const QuelobConceptoRef &antes = *std::next(lista->begin(), i++);
        Fuzz::require(c->Codigo() == antes->Codigo() && c->Monto() == antes->Monto() &&
                          c->Base() == antes->Base() && c->Tipo() == antes->Tipo() &&
                          c->Coeficiente() == antes->Coeficiente() &&
                          c->MotivoGarantia() == antes->MotivoGarantia() &&
                          c->MontoBoc() == antes->MontoBoc(),
                      "a concept reads back as it was written");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QString why;
    // Input that does not parse as a grid ends the run here; the checks below concern only what
    // the two readers do with a grid.
    const auto grid = ZelSock::parseReply(Fuzz::bytes(data, size), &why);
    if (!grid)
        return 0;
    MensajeSrv reply;
    // Each row is copied to its own length, so rows of uneven width reach the readers as they
    // came.
    for (int r = 0; r < grid->size(); ++r)
        for (int c = 0; c < grid->at(r).size(); ++c)
            reply.PoneCelda(r, c, grid->at(r).at(c));
    // The first row is left out of the count: 4 rows give 3 to account for. The lower bound keeps
    // an empty reply at 0 instead of -1.
    const int filas = qMax(0, reply.Filas() - 1);

    Tarvel tarvel;
    if (tarvel.LeeRespuesta(reply)) {
        Fuzz::require(tarvel.MensajeError().isEmpty(), "a reply taken leaves no error");
        // Adds up all the lists a row can land in. With 3 rows to account for, 1 suffix and 2
        // concepts give 3; a dropped row would give 2 and a row taken twice 4.
        const int leidas =
            entradas(tarvel.InfoCpl()) + entradas(tarvel.Sufijos()) +
            entradas(tarvel.Variables()) + entradas(tarvel.Marcas()) + entradas(tarvel.Reglas()) +
            entradas(tarvel.MsgDeclarante()) + entradas(tarvel.Documentos()) +
            entradas(tarvel.Textos()) + entradas(tarvel.Modelos()) + entradas(tarvel.Cupos()) +
            entradas(tarvel.Sito()) + conceptos(tarvel.Conceptos()) +
            conceptos(tarvel.Beneficios());
        Fuzz::require(leidas == filas, "every row of a tariff reply lands in one list");
        idaYVuelta(tarvel.Conceptos());
        idaYVuelta(tarvel.Beneficios());
    } else {
        Fuzz::require(!tarvel.MensajeError().isEmpty(), "a refused tariff reply says why");
        Fuzz::require(conceptos(tarvel.Conceptos()) == 0 && entradas(tarvel.InfoCpl()) == 0 &&
                          entradas(tarvel.Sufijos()) == 0,
                      "a refused tariff reply leaves no half of a result");
    }

    // The same reply goes to the second reader whether or not the first one took it, so each is
    // tested on grids meant for the other.
    Mandro mandro;
    mandro.setService(QStringLiteral("mandro_shadow"));
    if (mandro.LeeRespuesta(reply)) {
        Fuzz::require(mandro.MensajeError().isEmpty(), "a settlement taken leaves no error");
        // The concepts first, then the benefits once the cursor has passed every concept.
        const QuelobConceptosRef primera = mandro.Conceptos();
        // One step per concept moves the cursor past the last of them; primera keeps the first
        // list at hand for the comparison.
        for (int i = 0; i < primera->Cantidad(); ++i)
            mandro.MoveNextTax();
        const QuelobConceptosRef segunda = mandro.Conceptos();
        // If Conceptos still gives the same list after the moves, it is not added again. For
        // example 2 concepts, 1 benefit and 3 results make 6, while 2 concepts with no second list
        // and 3 results make 5.
        const int leidas = primera->Cantidad() +
                           (segunda == primera ? 0 : segunda->Cantidad()) +
                           entradas(mandro.Resultado());
        Fuzz::require(leidas == filas, "every row of a settlement reply lands in one list");
    } else {
        Fuzz::require(!mandro.MensajeError().isEmpty(), "a refused settlement says why");
        Fuzz::require(entradas(mandro.Resultado()) == 0,
                      "a refused settlement leaves no half of a result");
    }
    return 0;
}
