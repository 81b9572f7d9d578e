// The readers of the retrieval replies over any grid: the item count is a whole number of 16
// bits or an error; a date or amount cell reads as Null or as what the cell says; each reply's
// readers, run in its order as the download runs them, store their rows or raise an error that
// names the reader, and once the download's transaction is undone nothing of it is left.
#include "FuzzDatabase.h"
#include "FuzzGrid.h"
#include "Reimpresion.h"
#include "ReimpresionBloques.h"

#include "Decimal.h"
#include "Recordset.h"
#include "ZelError.h"

#include <QDate>
#include <QRegularExpression>

namespace {

void cuenta(const QString &texto)
{
    static const QRegularExpression entero(QStringLiteral("^[+-]?[0-9]+$"));
    const QString t = texto.trimmed();
    try {
        const qint16 n = Reimpresion::Entero16(texto);
        Fuzz::require(entero.match(t).hasMatch() && t.toInt() == n,
                      "a count read is the whole number written");
    } catch (const ZelError &e) {
        const bool entera = entero.match(t).hasMatch();
        Fuzz::require(entera ? e.number() == 6 : e.number() == 13,
                      "a count that is no number is error 13, one out of range error 6");
    }
}

void celda(const QString &texto)
{
    const Value fecha = Reimpresion::FechaONull(texto);
    if (!fecha.isNull())
        Fuzz::require(fecha.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy")) ==
                          texto.trimmed(),
                      "a date read is the date written");
    const Value importe = Reimpresion::DecimalONull(texto);
    if (!importe.isNull()) {
        const auto otra = Decimal::parseDot(importe.toDecimal().toDotString());
        Fuzz::require(otra && *otra == importe.toDecimal(), "an amount read writes back the same");
    }
}

qint64 filasDe(CDataBase &db, const char *tabla)
{
    Recordset rs;
    db.GetRs(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabla)), {}, rs);
    return rs.value(0).toInt();
}

// One reply's readers in its order, from its first data row, inside a transaction undone after.
void respuesta(CDataBase &db, const MensajeSrv &grid, Reimpresion::Respuesta cual,
               const QString &modo)
{
    using namespace Reimpresion;
    {
        Transaction descarga(db);
        qint32 fila = cual == Respuesta::Cabecera ? 2 : 1;
        QString iddt, canal, ramo, fecha, etaAux, nart;
        QString lector;
        try {
            for (const QString &tabla : Orden(cual, modo)) {
                lector = tabla == u"ICT" ? QStringLiteral("GetIct")
                         : tabla == u"LMSG" ? QStringLiteral("GetLMsg")
                                           : QStringLiteral("Get") + tabla;
                const qint32 antes = fila;
                bool leida = true;
                if (tabla == u"DDT")
                    leida = GetDDT(grid, fila, iddt, canal, ramo, fecha, etaAux);
                else if (tabla == u"LIQ")
                    leida = GetLIQ(grid, fila);
                else if (tabla == u"TPR")
                    leida = GetTPR(grid, fila);
                else if (tabla == u"ART")
                    leida = GetART(grid, fila, nart);
                else
                    leida = LeeBloque(grid, fila, tabla);
                if (!leida) {
                    Fuzz::require(fila == antes, "a reader that stops leaves its row");
                    break;
                }
                Fuzz::require(tabla == u"DDT" ? fila == antes : fila > antes,
                              "a reader moves past what it read");
                if (tabla == u"DDT")
                    Fuzz::require(!FechaONull(fecha).isNull(),
                                  "a header read hands back its officialization date");
            }
        } catch (const ZelError &e) {
            Fuzz::require(e.source().contains(QStringLiteral("Reimpresion.") + lector),
                          "a failing reader names itself");
        }
    }
    Fuzz::require(filasDe(db, "DDT") == 0 && filasDe(db, "ART") == 0 && filasDe(db, "SBT") == 0 &&
                      filasDe(db, "LIQ") == 0,
                  "an undone download leaves nothing");
}

} // namespace

// Set up before the first input, so that no input's time limit pays for the set-up.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::database();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    CDataBase &db = Fuzz::database();
    const MensajeSrv grid = Fuzz::grilla(data, size);
    cuenta(grid.Celda(1, 0));
    for (int f = 0; f < grid.Filas() && f < 8; ++f)
        for (int c = 0; c < 8; ++c)
            celda(grid.Celda(f, c));
    const QString modo = grid.Celda(0, 2) == u"1" ? QStringLiteral("1") : QStringLiteral("0");
    respuesta(db, grid, Reimpresion::Respuesta::Cabecera, modo);
    respuesta(db, grid, Reimpresion::Respuesta::Item, modo);
    respuesta(db, grid, Reimpresion::Respuesta::Subitem, modo);
    return 0;
}
