// Payment of pending settlements.
#include "OficStore.h"
#include "SimServices.h"

#include <QRegularExpression>

#include <memory>
#include <set>

namespace SimServices {
namespace {

enum class Kind { Text, Date, Whole, Amount };

// The cells of each row kind of the request, by position.
struct Layout
{
    QString name;
    QList<Kind> cells;
    int idCell; // the cell that names the settlement
};

const Layout &header()
{
    using K = Kind;
    static const Layout l{QStringLiteral("cabecera"),
                          {K::Text,   K::Text,   K::Text, K::Whole, K::Text, K::Text, K::Text,
                           K::Text,   K::Text,   K::Text, K::Text,  K::Text, K::Text, K::Text,
                           K::Date,   K::Date,   K::Date, K::Text,  K::Date, K::Text, K::Date,
                           K::Amount, K::Amount, K::Text, K::Text},
                          5};
    return l;
}

// The blocks after the header, in the order they must come, with the label that encloses them.
const QList<Layout> &blocks()
{
    using K = Kind;
    static const QList<Layout> b = {
        {QStringLiteral("LIQ"),
         {K::Text, K::Text, K::Text, K::Amount, K::Amount, K::Amount, K::Text, K::Date},
         0},
        {QStringLiteral("LCF"), {K::Text, K::Text, K::Text, K::Text, K::Amount}, 0},
        {QStringLiteral("LGP"), {K::Text, K::Text, K::Text, K::Amount}, 0},
        {QStringLiteral("LPP"),
         {K::Text, K::Text, K::Text, K::Text, K::Amount, K::Amount, K::Text},
         0},
    };
    return b;
}

bool cellFits(Kind kind, const QString &text)
{
    static const QRegularExpression amount(QStringLiteral("^-?\\d+\\.\\d\\d$"));
    static const QRegularExpression whole(QStringLiteral("^-?\\d+$"));
    switch (kind) {
    case Kind::Text:
        return true;
    case Kind::Date:
        return text.isEmpty() ||
               (text.size() == 8 && QDate::fromString(text, QStringLiteral("ddMMyyyy")).isValid());
    case Kind::Whole:
        return whole.match(text).hasMatch();
    case Kind::Amount:
        return text == u"0" || amount.match(text).hasMatch();
    }
    return false;
}

bool isLabel(const QStringList &row, const QString &label)
{
    return row.size() == 1 && row[0] == label;
}

// Checks the layout of a payment request; the settlement it names goes into `id` (empty when
// no row names one). The empty text when the layout is right, else what is wrong with it.
QString checkLayout(const SimServer::Grid &request, QString &id)
{
    int r = 0;
    auto fail = [&](const QString &what) {
        return QStringLiteral("Pedido de pago mal formado, fila %1: %2").arg(r).arg(what);
    };
    auto checkRow = [&](const Layout &layout) -> QString {
        const QStringList &row = request[r];
        if (row.size() != layout.cells.size())
            return fail(QStringLiteral("%1 celdas en una fila %2, se esperaban %3")
                            .arg(row.size())
                            .arg(layout.name)
                            .arg(layout.cells.size()));
        for (int c = 0; c < row.size(); ++c) {
            if (!cellFits(layout.cells[c], row[c]))
                return fail(QStringLiteral("celda %1 inválida: \"%2\"").arg(c).arg(row[c]));
        }
        const QString rowId = row[layout.idCell];
        if (!id.isEmpty() && rowId != id)
            return fail(
                QStringLiteral("la liquidación %1 no es la del pedido (%2)").arg(rowId, id));
        id = rowId;
        return QString();
    };

    if (!request.isEmpty() && !isLabel(request[0], blocks()[0].name)) {
        if (const QString why = checkRow(header()); !why.isEmpty())
            return why;
        ++r;
    }
    for (const Layout &block : blocks()) {
        if (r >= request.size() || !isLabel(request[r], block.name))
            return fail(QStringLiteral("se esperaba la etiqueta %1").arg(block.name));
        for (++r; r < request.size() && !isLabel(request[r], block.name); ++r) {
            if (const QString why = checkRow(block); !why.isEmpty())
                return why;
        }
        if (r >= request.size())
            return fail(QStringLiteral("falta la etiqueta que cierra %1").arg(block.name));
        ++r;
    }
    if (r < request.size())
        return fail(QStringLiteral("filas de más después del bloque LPP"));
    return QString();
}

} // namespace

void registerPayments(SimServer &server)
{
    SimData &data = server.data();
    // The settlements paid since the simulator started.
    auto paid = std::make_shared<std::set<QString>>();

    // sd_pago: the settlement header row (25 cells), then the blocks "LIQ" (tax lines, 8
    // cells), "LCF" (5), "LGP" (4) and "LPP" (7), each between two rows holding only its label;
    // every row names the same settlement. Amounts with two decimals and "." (or "0"), dates
    // ddmmyyyy or empty. A malformed request gets "ERR". "OK" with a row: paid. "OK" alone,
    // with the reason in (0,1): refused (no header; the external number of the header not
    // pending in liquidaciones.txt, or paid already).
    server.setHandler(QStringLiteral("sd_pago"), [&server, &data, paid](
                                                     const QString &,
                                                     const SimServer::Grid &request) {
        QString id;
        if (const QString why = checkLayout(request, id); !why.isEmpty())
            return SimServer::error(why);
        auto refused = [](const QString &text) {
            return SimServer::Grid{{QStringLiteral("OK"), text}};
        };
        if (isLabel(request[0], blocks()[0].name))
            return refused(QStringLiteral("Falta la cabecera de la liquidación"));
        const QString external = request[0][6];
        if (paid->count(external))
            return refused(QStringLiteral("La liquidación %1 ya fue pagada").arg(external));
        for (const SimTable::Row &row : data.table(QStringLiteral("liquidaciones.txt"))
                                            .where(QStringLiteral("liquidacion"), external)) {
            if (row[QStringLiteral("estado")] != u"PENDIENTE")
                return refused(row[QStringLiteral("motivo")]);
            paid->insert(external);
            // The settlement paid is no longer pending (sd_liq).
            OficStore::of(server).anotaRecibido(request[0][5], QStringLiteral("sd_pago"));
            return ok({{external, QStringLiteral("PAGO REGISTRADO")}});
        }
        return refused(QStringLiteral("La liquidación %1 no está pendiente de pago").arg(external));
    });
}

} // namespace SimServices
