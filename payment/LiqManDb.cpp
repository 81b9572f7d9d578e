// The pending settlement in the local tables LIQ and LIT.
#include "LiqMan.h"

#include "CDataBase.h"
#include "Globals.h"
#include "MensajeSrv.h"
#include "Reimpresion.h"
#include "ZelError.h"

namespace LiqMan {

namespace {

// How a reply cell, which arrives as text, is turned into a database value; see valor.
enum class Celda { Texto, Fecha, Importe };

// The header row of a mode "0" reply, cell by cell.
constexpr struct
{
    // The position in this table is the cell number in the reply row, so adding, removing or
    // moving an entry shifts the cells read for the columns after it.
    const char *columna;
    Celda tipo;
} ColumnasLiq[] = {
    {"ILIQEXT", Celda::Texto},    {"CLIQEXE", Celda::Texto},  {"CLIQBUR", Celda::Texto},
    {"CLIQTYPDEC", Celda::Texto}, {"NLIQSEQ", Celda::Texto},  {"CLIQLTECLE", Celda::Texto},
    {"ILIQ", Celda::Texto},       {"CLIQIMPEXP", Celda::Texto}, {"CLIQDSP", Celda::Texto},
    {"CLIQTIPREF", Celda::Texto}, {"CLIQDOCREF", Celda::Texto}, {"CLIQNUMEXP", Celda::Texto},
    {"CLIQIMP", Celda::Texto},    {"CLIQAUT", Celda::Texto},  {"DLIQEMI", Celda::Fecha},
    {"DLIQVTO", Celda::Fecha},    {"DLIQMIM", Celda::Fecha},  {"CLIQETA", Celda::Texto},
    {"DLIQETA", Celda::Fecha},    {"CLIQMON", Celda::Texto},  {"DLIQFAL", Celda::Fecha},
    {"MLIQ", Celda::Importe},     {"MLIQGAR", Celda::Importe},
};
// Must agree with the positions in ColumnasLiq: ILIQ is the seventh entry, cell 6, and ILIQEXT the
// first, cell 0.
constexpr int CeldaIliq = 6;
constexpr int CeldaIliqext = 0;

// Each line row of the reply.
constexpr struct
{
    // Read by position as well. ILIQ has to stay in cell 0, where CargaLIT_LIQ looks for the
    // settlement number of each line.
    const char *columna;
    Celda tipo;
} ColumnasLit[] = {
    {"ILIQ", Celda::Texto},    {"CLITTAX", Celda::Texto}, {"CLITTYP", Celda::Texto},
    {"MLIT", Celda::Importe},  {"MLITBOC", Celda::Importe}, {"MLITSAL", Celda::Importe},
    {"CLITMOT", Celda::Texto}, {"DLITVEN", Celda::Fecha},
};

Value valor(const MensajeSrv &msg, int fila, int columna, Celda tipo)
{
    const QString texto = msg.Celda(fila, columna);
    // Dates and amounts return from inside the switch through their own converters; text leaves it
    // and is handled below.
    switch (tipo) {
    case Celda::Fecha:
        return Reimpresion::FechaONull(texto);
    case Celda::Importe:
        return Reimpresion::DecimalONull(texto);
    case Celda::Texto:
        break;
    }
    // An empty cell is an empty text: a key column (the line's motive) takes no Null.
    return Value(texto.isNull() ? QStringLiteral("") : texto);
}

// A template because the two column tables have different types and lengths; std::size takes the
// number of columns from the array itself. It opens no transaction: the caller's covers it.
template <typename Columnas>
void insertaFila(CDataBase &db, const char *tabla, const Columnas &columnas,
                 const MensajeSrv &msg, int fila)
{
    QStringList nombres;
    QStringList marcas;
    QList<Value> valores;
    // The three lists grow together, so name, mark and value n belong to the same column.
    for (int c = 0; c < int(std::size(columnas)); ++c) {
        nombres << QString::fromLatin1(columnas[c].columna);
        marcas << QStringLiteral("?");
        valores << valor(msg, fila, c, columnas[c].tipo);
    }
    // Marks can stand for values but not for names, so table and column names go into the text;
    // they come from the constants above. For LIT this gives "INSERT INTO LIT (ILIQ, CLITTAX, ...)
    // VALUES (?, ?, ...)" with eight marks.
    db.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(QString::fromLatin1(tabla), nombres.join(u", "), marcas.join(u", ")),
               valores);
}

} // namespace

QString IdentificadorLiq(const MensajeSrv &pMsg)
{
    return pMsg.Celda(1, CeldaIliq);
}

bool CargaLIT_LIQ(const MensajeSrv &pMsg)
{
    return trapped(QStringLiteral("LiqMan.CargaLIT_LIQ"), [&] {
        const QString iliq = IdentificadorLiq(pMsg);
        // Rows under an empty or a foreign number could never be found or deleted again.
        if (iliq.trimmed().isEmpty())
            throw ZelError::domain(
                QStringLiteral("La liquidación recibida no trae su número"));
        for (int fila = 2; fila < pMsg.Filas(); ++fila)
            if (pMsg.Celda(fila, 0) != iliq)
                throw ZelError::domain(
                    QStringLiteral("La línea %1 de la liquidación %2 es de la liquidación %3")
                        .arg(fila - 1)
                        .arg(iliq, pMsg.Celda(fila, 0)));

        CDataBase &db = Inicio::baseDeDatos();
        // Header and lines share one transaction: an exception before commit() leaves neither
        // table changed.
        Transaction tx(db);
        insertaFila(db, "LIQ", ColumnasLiq, pMsg, 1);
        for (int fila = 2; fila < pMsg.Filas(); ++fila)
            insertaFila(db, "LIT", ColumnasLit, pMsg, fila);
        tx.commit();
        // Set after the commit, so a load that fails leaves the open declaration as it was.
        Constantes::gIddtActual = pMsg.Celda(1, CeldaIliqext);
        return true;
    });
}

bool BorraLiquidacion(const QString &pIliq)
{
    try {
        CDataBase &db = Inicio::baseDeDatos();
        Transaction tx(db);
        // The lines go before their header, within one transaction. Only a ZelError turns into
        // false; other exceptions pass on to the caller.
        db.Execute(QStringLiteral("DELETE FROM LIT WHERE ILIQ = ?"), {pIliq});
        db.Execute(QStringLiteral("DELETE FROM LIQ WHERE ILIQ = ?"), {pIliq});
        tx.commit();
        return true;
    } catch (const ZelError &) {
        return false;
    }
}

} // namespace LiqMan
