#pragma once

#include <QString>
#include <QStringList>

#include <span>

class MensajeSrv;

// The layouts of the replies that bring an officialized declaration down, and the one reader
// that stores their rows. Every table of the replies is one entry of the layout table
// (ReimpresionDisposiciones.cpp): its form, its place in each reply and the cells of its rows.
namespace Reimpresion {

// How a reply cell becomes a column value.
enum class Valor {
    Texto,      // the cell as it is; empty stays an empty text
    Fecha,      // FechaONull
    Decimal,    // DecimalONull
    Item,       // FormatoItem
    TextoONull, // Null when the cell is empty, else the cell
    TextoONulo, // "NULO" when the cell is empty, else the cell
};

struct Celda
{
    int celda;               // 0-based cell of the reply row
    const char16_t *columna; // the local column, matched without regard to case
    Valor valor;
};

enum class Forma {
    Registro, // one row with no table-name rows around it
    Bloque,   // opening row, data rows, closing row; cell 0 of both is the table code
};

// Where a table stands in each reply: its 1-based place in the reading order, 0 when the reply
// does not carry it.
struct Disposicion
{
    const char16_t *tabla;
    Forma forma;
    int cabecera;
    int item;
    int subitem;
    bool fueraDeModo1; // the reprint's header reply leaves it out
    std::span<const Celda> celdas;
    // Before each data row, the rows already stored for the row's declaration and item
    // (its first two layout columns) are deleted, so that the downloaded ones replace them.
    bool reemplazaItem = false;
};

enum class Respuesta { Cabecera, Item, Subitem };

// Every table of the replies.
std::span<const Disposicion> Disposiciones();
// The entry of a table code; raises when there is none.
const Disposicion &disposicion(QStringView tabla);
// The reading order of a reply in a mode.
QStringList Orden(Respuesta respuesta, const QString &modo);

// The common block reader: the row index on the opening row on entry, past the closing row on
// return. Raises -9999 "Orden incorrecto de las tablas." when the opening row is another
// table's, and any database error with " - Reimpresion.Get<tabla>" appended to its source.
bool LeeBloque(const MensajeSrv &grid, qint32 &fila, QStringView tabla);

} // namespace Reimpresion
