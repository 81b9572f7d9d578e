// The table readers of the retrieval replies: the common block reader over the layout table,
// and the four records (DDT, LIQ, TPR, ART).
#include "Reimpresion.h"
#include "ReimpresionBloques.h"
#include "ReimpresionDb.h"

#include "Decimal.h"
#include "MensajeSrv.h"
#include "Recordset.h"
#include "ZelError.h"

#include <QRegularExpression>

#include <algorithm>

namespace Reimpresion {
namespace {

const QString FuenteOrden = QStringLiteral("Serv. de Reimpresión de Declaraciones");

QString nombreLector(QStringView tabla)
{
    if (tabla == u"ICT")
        return QStringLiteral("Reimpresion.GetIct");
    if (tabla == u"LMSG")
        return QStringLiteral("Reimpresion.GetLMsg");
    return QStringLiteral("Reimpresion.Get") + tabla.toString();
}

// A cell of the reply. The grid's rows are 16-bit numbers, and nothing past its last row is
// read: a block without its closing row fails here.
QString celda(const MensajeSrv &grid, qint32 fila, int columna)
{
    if (fila > 32767 || fila < -32768)
        throw ZelError(6, QStringLiteral("Desbordamiento"));
    if (fila >= grid.Filas())
        throw ZelError(ZelError::DomainNumber,
                       QStringLiteral("La respuesta termina antes de la fila %1.").arg(fila),
                       FuenteOrden);
    return grid.Celda(fila, columna);
}

// The number format "0000": a whole number with zeros in front up to four digits, a longer one
// whole; an empty cell, or one that is no whole number, as it came.
QString NumeroCuatroCifras(const QString &texto)
{
    const bool cifras = !texto.isEmpty() && std::all_of(texto.begin(), texto.end(), [](QChar c) {
        return c >= u'0' && c <= u'9';
    });
    return cifras ? texto.rightJustified(4, u'0') : texto;
}

// The record set a reader adds its rows to, with the widths of the table's text columns.
struct Destino
{
    explicit Destino(QStringView tabla)
        : anchos(ReimpresionDb::AnchosDeTexto(tabla.toString()))
    {
        ReimpresionDb::AbreTabla(tabla.toString(), rs);
    }

    Value valor(const Celda &c, const QString &celda) const
    {
        // An empty cell is an empty text, which the database must not take for Null.
        const QString texto = celda.isNull() ? QStringLiteral("") : celda;
        switch (c.valor) {
        case Valor::Texto:
            return texto;
        case Valor::Fecha:
            return FechaONull(texto);
        case Valor::Decimal: {
            const Value v = DecimalONull(texto);
            const auto ancho = anchos.constFind(QString::fromUtf16(c.columna).toLower());
            if (v.isNull() || ancho == anchos.constEnd())
                return v;
            // A number the schema keeps as a fixed-width text of digits ("000101") gets its
            // width back; the wire carries it as a plain number.
            static const QRegularExpression digitos(QStringLiteral("^\\d+$"));
            const QString t = texto.trimmed();
            return digitos.match(t).hasMatch() && t.size() < *ancho
                       ? t.rightJustified(*ancho, u'0')
                       : t;
        }
        case Valor::Item:
            return FormatoItem(texto);
        case Valor::TextoONull:
            return texto.isEmpty() ? Value::null() : Value(texto);
        case Valor::TextoONulo:
            return texto.isEmpty() ? Value(QStringLiteral("NULO")) : Value(texto);
        case Valor::Numero:
            return NumeroCuatroCifras(texto);
        case Valor::NumeroTexto:
            return DecimalONull(texto).isNull() ? Value::null() : Value(texto.trimmed());
        case Valor::TextoNumerico: {
            // An empty amount is none: PostgreSQL takes no empty text for a number.
            const QString t = texto.trimmed();
            if (t.isEmpty())
                return Value::null();
            const std::optional<::Decimal> d =
                t.contains(u',') ? ::Decimal::parseLocale(t) : ::Decimal::parseDot(t);
            return d ? Value(*d) : Value(texto);
        }
        }
        return texto;
    }

    void pone(const Celda &c, const QString &texto)
    {
        rs.setValue(QString::fromUtf16(c.columna), valor(c, texto));
    }

    QString leido(const char16_t *columna) const
    {
        const Value v = rs.value(QString::fromUtf16(columna));
        return v.isNull() ? QString() : v.toText();
    }

    QHash<QString, int> anchos;
    Recordset rs;
};

// One record: its row's cells into a new row, saved at once.
void leeRegistro(const MensajeSrv &grid, qint32 fila, QStringView tabla)
{
    Destino t(tabla);
    t.rs.addNew();
    for (const Celda &c : disposicion(tabla).celdas)
        t.pone(c, celda(grid, fila, c.celda));
    t.rs.updateBatch();
}

} // namespace

const Disposicion &disposicion(QStringView tabla)
{
    const auto todas = Disposiciones();
    const auto it = std::find_if(todas.begin(), todas.end(),
                                 [&](const Disposicion &d) { return tabla == d.tabla; });
    if (it == todas.end())
        throw ZelError(ZelError::DomainNumber,
                       QStringLiteral("La tabla %1 no viaja en la recuperación.").arg(tabla),
                       QStringLiteral("Reimpresion.disposicion"));
    return *it;
}

QStringList Orden(Respuesta respuesta, const QString &modo)
{
    auto lugar = [respuesta](const Disposicion &d) {
        return respuesta == Respuesta::Cabecera ? d.cabecera
               : respuesta == Respuesta::Item   ? d.item
                                                : d.subitem;
    };
    QList<std::pair<int, QString>> lugares;
    for (const Disposicion &d : Disposiciones()) {
        if (lugar(d) == 0 || (respuesta == Respuesta::Cabecera && modo == u"1" && d.fueraDeModo1))
            continue;
        lugares.append({lugar(d), QString::fromUtf16(d.tabla)});
    }
    std::sort(lugares.begin(), lugares.end());
    QStringList orden;
    for (const auto &[n, tabla] : lugares)
        orden.append(tabla);
    return orden;
}

bool LeeBloque(const MensajeSrv &grid, qint32 &fila, QStringView tabla)
{
    try {
        const Disposicion &d = disposicion(tabla);
        if (celda(grid, fila, 0) != tabla)
            throw ZelError(ZelError::DomainNumber, QStringLiteral("Orden incorrecto de las tablas."),
                           FuenteOrden);
        ++fila;
        if (celda(grid, fila, 0) == tabla) {
            ++fila;
            return true;
        }
        if (d.celdas.empty())
            throw ZelError(ZelError::DomainNumber,
                           QStringLiteral("No se conocen las columnas de la tabla %1.").arg(tabla),
                           FuenteOrden);
        Destino t(tabla);
        while (celda(grid, fila, 0) != tabla) {
            if (d.reemplazaItem) {
                const Celda &id = d.celdas[0];
                const Celda &item = d.celdas[1];
                // A failed delete is tolerated: a clash of keys then fails the batch update.
                ReimpresionDb::BorraItem(tabla.toString(), QString::fromUtf16(id.columna),
                                         t.valor(id, celda(grid, fila, id.celda)).toText(),
                                         QString::fromUtf16(item.columna),
                                         t.valor(item, celda(grid, fila, item.celda)).toText());
            }
            t.rs.addNew();
            for (const Celda &c : d.celdas)
                t.pone(c, celda(grid, fila, c.celda));
            ++fila;
        }
        t.rs.updateBatch();
        ++fila;
        return true;
    } catch (...) {
        rethrowWithSource(nombreLector(tabla));
    }
}

#define REIMPRESION_DEFINE_BLOQUE(Tabla)                                                        \
    bool Get##Tabla(const MensajeSrv &grid, qint32 &fila)                                      \
    {                                                                                           \
        return LeeBloque(grid, fila, QStringLiteral(#Tabla).toUpper());                         \
    }
REIMPRESION_BLOQUES(REIMPRESION_DEFINE_BLOQUE)
#undef REIMPRESION_DEFINE_BLOQUE

bool GetDDT(const MensajeSrv &grid, qint32 &fila, QString &pIddt, QString &pCanal,
            QString &pRamo, QString &pFechaOfic, QString &pEtaAux)
{
    try {
        Destino t(u"DDT");
        t.rs.addNew();
        for (const Celda &c : disposicion(u"DDT").celdas) {
            if (c.celda == 70) {
                // The officialization date of the status row, which DDT does not keep.
                const QString fecha = celda(grid, 0, 1);
                if (FechaONull(fecha).isNull())
                    throw ZelError(ZelError::DomainNumber,
                                   QStringLiteral("La respuesta no trae la fecha de "
                                                  "oficialización."),
                                   FuenteOrden);
                pFechaOfic = fecha;
            }
            t.pone(c, celda(grid, fila, c.celda));
            if (c.celda == 1)
                pIddt = t.leido(u"iddt");
            else if (c.celda == 23)
                pCanal = t.leido(u"cddtcirvis");
            else if (c.celda == 24)
                pRamo = t.leido(u"cddtramo");
            else if (c.celda == 92)
                pEtaAux = t.leido(u"cddtetaaux");
        }
        t.rs.updateBatch();
        return true;
    } catch (...) {
        rethrowWithSource(QStringLiteral("Reimpresion.GetDDT"));
    }
}

bool GetLIQ(const MensajeSrv &grid, qint32 &fila)
{
    try {
        Destino t(u"LIQ");
        t.rs.addNew();
        for (const Celda &c : disposicion(u"LIQ").celdas)
            t.pone(c, celda(grid, fila + 1, c.celda));
        // The settlement is the declaration's own. A reply that leaves its key empty has it
        // kept under the declaration's identifier (the header row's), which the clean-up of the
        // declaration deletes, rather than under an empty key that no later load replaces.
        if (t.leido(u"iliq").trimmed().isEmpty()) {
            const auto &ddt = disposicion(u"DDT").celdas;
            const auto iddt = std::find_if(ddt.begin(), ddt.end(), [](const Celda &c) {
                return QStringView(c.columna) == u"iddt";
            });
            const QString declaracion = celda(grid, fila, iddt->celda).trimmed();
            if (declaracion.isEmpty())
                throw ZelError(ZelError::DomainNumber,
                               QStringLiteral("La liquidación llega sin el identificador de su "
                                              "declaración."),
                               FuenteOrden);
            t.rs.setValue(QStringLiteral("iliq"), declaracion);
        }
        t.rs.updateBatch();
        fila += 2;
        return true;
    } catch (...) {
        rethrowWithSource(QStringLiteral("Reimpresion.GetLIQ"));
    }
}

bool GetTPR(const MensajeSrv &grid, qint32 &fila)
{
    try {
        leeRegistro(grid, fila, u"TPR");
        ++fila;
        return true;
    } catch (...) {
        rethrowWithSource(QStringLiteral("Reimpresion.GetTPR"));
    }
}

bool GetART(const MensajeSrv &grid, qint32 &fila, QString &pNart)
{
    try {
        Destino t(u"ART");
        t.rs.addNew();
        for (const Celda &c : disposicion(u"ART").celdas) {
            t.pone(c, celda(grid, fila, c.celda));
            if (c.celda == 0)
                pNart = t.leido(u"nart");
        }
        t.rs.updateBatch();
        const QString iddt = t.leido(u"iddt");
        const struct
        {
            const char16_t *columna;
            int descripcion;
        } cupos[] = {{u"NARTCUPO", 64}, {u"NARTOCUPO", 65}};
        for (const auto &cupo : cupos) {
            const QString descripcion = celda(grid, fila, cupo.descripcion);
            const QString texto = t.leido(cupo.columna);
            if (!texto.isEmpty() && !ReimpresionDb::InsertaCupo(iddt, texto, descripcion))
                return false;
        }
        ++fila;
        return true;
    } catch (...) {
        rethrowWithSource(QStringLiteral("Reimpresion.GetART"));
    }
}

} // namespace Reimpresion
