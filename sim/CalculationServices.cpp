// The tariff calculation service (arasrv), a small rule engine over the arancel_*.txt tables.
// The manual settlement (mandro_shadow) is MandroServices.cpp.
#include "SimServices.h"

#include "Decimal.h"
#include "ZelError.h"

#include <map>
#include <optional>

namespace SimServices {
namespace {

// The request's lists, by the first cell of their rows.
struct CalcRequest
{
    std::map<QString, QList<QStringList>> lists;

    QString value(const QString &list, const QString &key) const
    {
        const auto it = lists.find(list);
        if (it == lists.end())
            return QString();
        for (const QStringList &row : it->second) {
            if (row.value(1) == key)
                return row.value(2);
        }
        return QString();
    }
    QStringList keys(const QString &list) const
    {
        QStringList out;
        if (const auto it = lists.find(list); it != lists.end()) {
            for (const QStringList &row : it->second)
                out.append(row.value(1));
        }
        return out;
    }
};

// A malformed request or a reference the data does not hold: answered, never thrown further.
struct Refusal
{
    SimServer::Grid reply;
};

CalcRequest readCalcRequest(const SimServer::Grid &request, const QString &header,
                            const QStringList &known)
{
    if (cell(request, 0, 0) != header)
        throw Refusal{SimServer::error(QStringLiteral("Cabecera de cálculo inválida"))};
    CalcRequest out;
    for (int r = 1; r < request.size(); ++r) {
        const QString list = request[r].value(0);
        if (!known.contains(list))
            throw Refusal{
                SimServer::error(QStringLiteral("Lista de entrada desconocida: %1").arg(list))};
        out.lists[list].append(request[r]);
    }
    return out;
}

Decimal number(const CalcRequest &req, const QString &list, const QString &key)
{
    const QString text = req.value(list, key);
    if (text.isEmpty())
        return Decimal();
    const std::optional<Decimal> value = Decimal::parseDot(text);
    if (!value)
        throw Refusal{SimServer::error(
            QStringLiteral("El dato %1 no es un número: %2").arg(key, text))};
    return *value;
}

QString amount(const Decimal &value)
{
    return value.toDotString(2);
}

Decimal percentOf(const Decimal &base, const Decimal &rate)
{
    return (base * rate / Decimal(100)).rounded(2);
}

Decimal rateOf(const QString &text, const QString &file)
{
    const std::optional<Decimal> value = Decimal::parseDot(text);
    if (!value)
        throw SimDataError(QStringLiteral("%1: tasa inválida %2").arg(file, text));
    return *value;
}

QString chapterOf(const QString &position)
{
    return QStringLiteral("cap:") + position.left(2);
}

// The rows of a position, or of its chapter when it has none of its own.
QList<SimTable::Row> rowsOf(const SimTable &table, const QString &position)
{
    QList<SimTable::Row> rows = table.where(QStringLiteral("posicion"), position);
    if (rows.isEmpty() && position != u"C" && !position.startsWith(u"C:"))
        rows = table.where(QStringLiteral("posicion"), chapterOf(position));
    return rows;
}

// The rows of one run: those of its model when it has any, else those of every run ("*") and,
// in the item's own run, those of model "0".
QList<SimTable::Row> rowsOfRun(const QList<SimTable::Row> &rows, const QString &model)
{
    QList<SimTable::Row> own;
    for (const SimTable::Row &row : rows) {
        if (model != u"0" && row[QStringLiteral("modelo")] == model)
            own.append(row);
    }
    if (!own.isEmpty())
        return own;
    QList<SimTable::Row> out;
    for (const SimTable::Row &row : rows) {
        const QString m = row[QStringLiteral("modelo")];
        if (m == u"*" || (m == u"0" && model == u"0"))
            out.append(row);
    }
    return out;
}

QStringList conceptRow(const QString &list, const QString &code, const Decimal &monto,
                       const Decimal &base, const QString &type, const Decimal &rate,
                       const QString &motive, const Decimal &second)
{
    return {list,     code, amount(monto), amount(base), type, rate.toDotString(), motive,
            amount(second)};
}

QList<QStringList> otherResults(SimData &data, const CalcRequest &req, const QString &position,
                                const QString &model)
{
    const QString file = QStringLiteral("arancel_resultados.txt");
    QList<QStringList> rows;
    for (const SimTable::Row &row : rowsOfRun(rowsOf(data.table(file), position), model)) {
        QString value = row[QStringLiteral("valor")];
        if (value.startsWith(u'=')) {
            const QStringList parts = value.mid(1).split(u'*');
            if (parts.size() != 2)
                throw SimDataError(QStringLiteral("%1: fórmula inválida %2").arg(file, value));
            value = amount((number(req, QStringLiteral("ITM"), parts[0]) *
                            rateOf(parts[1], file))
                               .rounded(2));
        }
        rows.append({row[QStringLiteral("lista")], row[QStringLiteral("clave")], value,
                     row[QStringLiteral("texto")]});
    }
    return rows;
}

// Whether the header input names the export indicator (option 1 of PTR IMPEXP); a request
// without it is an import's.
bool isExport(SimData &data, const CalcRequest &req)
{
    return esExportacion(data, req.value(QStringLiteral("CAR"), QStringLiteral("CDDTIMPEXP")));
}

// The national code of an option of PTR type CODTAX, as the download hands it out.
QString codtax(SimData &data, const QString &option)
{
    for (const SimTable::Row &r : data.table(QStringLiteral("telecarga/PTR.txt"))
                                      .where(QStringLiteral("CTPT"), QStringLiteral("CODTAX")))
        if (r[QStringLiteral("APTR")] == option)
            return r[QStringLiteral("CPTRNAT")];
    throw SimDataError(
        QStringLiteral("telecarga/PTR.txt: falta la opción %1 de CODTAX").arg(option));
}

// The concept that a row of the tables charges or relieves on this declaration. The tables
// write the duty on the goods as the import duty (CODTAX option 1): an export owes it as the
// export duty (option 15).
QString conceptOf(SimData &data, const QString &code, bool exportacion)
{
    if (exportacion && code == codtax(data, QStringLiteral("1")))
        return codtax(data, QStringLiteral("15"));
    return code;
}

// One item run: concepts on the converted amounts, benefits of the claimed advantages, the
// other results of the position.
SimServer::Grid itemRun(SimData &data, const CalcRequest &req)
{
    const QString position = SimText::position(req.value(QStringLiteral("ITM"), QStringLiteral("IESPNCE")));
    if (position.isEmpty())
        return SimServer::error(QStringLiteral("Falta la posición arancelaria (IESPNCE)"));
    QString model = req.value(QStringLiteral("ITM"), QStringLiteral("MODELO"));
    if (model.isEmpty())
        model = QStringLiteral("0");

    const QString conceptFile = QStringLiteral("arancel_conceptos.txt");
    const QList<SimTable::Row> concepts =
        rowsOfRun(rowsOf(data.table(conceptFile), position), model);
    if (concepts.isEmpty())
        return notOk(QStringLiteral("Posición arancelaria sin tratamiento: %1").arg(position));

    const QString itm = QStringLiteral("ITM");
    const Decimal fob = number(req, itm, QStringLiteral("MARTFOB"));
    const Decimal fle = number(req, itm, QStringLiteral("MARTFLE"));
    const Decimal ass = number(req, itm, QStringLiteral("MARTASS"));
    const Decimal inc = number(req, itm, QStringLiteral("MARTAJUINC"));
    const Decimal ded = number(req, itm, QStringLiteral("MARTAJUDED"));
    const Decimal cif = fob + fle + ass + inc - ded;
    // The customs value, the taxable base as the declaration reckons it: an import's CIF; an
    // export's FOB and adjustments less its inputs imported temporarily, times its coefficient.
    Decimal valorEnAduana = cif;
    const bool exportacion = isExport(data, req);
    if (exportacion) {
        Decimal coeficiente = number(req, itm, QStringLiteral("MARTCOEFIC"));
        if (coeficiente == Decimal())
            coeficiente = Decimal(1);
        valorEnAduana =
            (fob + inc - ded - number(req, itm, QStringLiteral("MARTINSTMP"))) * coeficiente;
    }
    const std::map<QString, Decimal> bases = {
        {QStringLiteral("FOB"), fob},
        {QStringLiteral("FLE"), fle},
        {QStringLiteral("ASS"), ass},
        {QStringLiteral("CIF"), cif},
        {QStringLiteral("VA"), valorEnAduana},
    };

    QList<QStringList> rows;
    std::map<QString, std::pair<Decimal, QString>> byCode; // amount and type of each relieved
    for (const SimTable::Row &row : concepts) {
        const auto base = bases.find(row[QStringLiteral("base")]);
        if (base == bases.end())
            throw SimDataError(QStringLiteral("%1: base desconocida %2")
                                   .arg(conceptFile, row[QStringLiteral("base")]));
        const Decimal rate = rateOf(row[QStringLiteral("tasa")], conceptFile);
        const Decimal monto = percentOf(base->second, rate);
        const QString code = conceptOf(data, row[QStringLiteral("concepto")], exportacion);
        const QString type = row[QStringLiteral("tipo")];
        rows.append(conceptRow(QStringLiteral("CON"), code, monto, base->second, type, rate,
                               row[QStringLiteral("motivo")], monto));
        byCode[code] = {byCode[code].first + monto, type};
    }

    const QStringList claimed = req.keys(QStringLiteral("CLA"));
    const QString benefitFile = QStringLiteral("arancel_beneficios.txt");
    for (const QString &advantage : claimed) {
        for (const SimTable::Row &row :
             data.table(benefitFile).where(QStringLiteral("ventaja"), advantage)) {
            const QString where = row[QStringLiteral("posicion")];
            if (where != u"*" && where != position && where != chapterOf(position))
                continue;
            const auto relieved =
                byCode.find(conceptOf(data, row[QStringLiteral("concepto")], exportacion));
            if (relieved == byCode.end())
                continue;
            const Decimal share = rateOf(row[QStringLiteral("porcentaje")], benefitFile);
            const Decimal monto = percentOf(relieved->second.first, share);
            rows.append(conceptRow(QStringLiteral("BEN"), relieved->first, monto,
                                   relieved->second.first, relieved->second.second, share,
                                   QString(), monto));
        }
    }
    rows.append(otherResults(data, req, position, model));
    return ok(rows);
}

// The declaration-level run: concepts on the totals of the header input.
SimServer::Grid declarationRun(SimData &data, const CalcRequest &req)
{
    const QString car = QStringLiteral("CAR");
    const QString file = QStringLiteral("arancel_caratula.txt");
    QList<QStringList> rows;
    const SimTable &table = data.table(file);
    for (int i = 0; i < table.size(); ++i) {
        const SimTable::Row row = table.row(i);
        const QString condition = row[QStringLiteral("condicion")];
        if (!condition.isEmpty()) {
            const QString key = condition.section(u'=', 0, 0);
            if (req.value(car, key) != condition.section(u'=', 1))
                continue;
        }
        const Decimal base = number(req, car, row[QStringLiteral("base")]);
        const Decimal rate = rateOf(row[QStringLiteral("tasa")], file);
        const Decimal monto = percentOf(base, rate);
        rows.append(conceptRow(QStringLiteral("CON"), row[QStringLiteral("concepto")], monto,
                               base, row[QStringLiteral("tipo")], rate,
                               row[QStringLiteral("motivo")], monto));
    }
    rows.append(otherResults(data, req, QStringLiteral("C"), QStringLiteral("0")));
    // What a mark of the declaration (built from its items' marks) adds at this level.
    for (const QString &marca : req.keys(QStringLiteral("MAE")))
        rows.append(otherResults(data, req, QStringLiteral("C:") + marca, QStringLiteral("0")));
    return ok(rows);
}

} // namespace

void registerCalculation(SimServer &server)
{
    SimData &data = server.data();

    // arasrv: row 0 "ARA", online S/N, mode; then the input lists, one entry a row:
    // CAR header, ITM item, ICE complementary data, SUE value suffixes, MAE marks, CLA
    // advantage codes. Level "C" (NIVEL of the header input) budgets the declaration, any
    // other level the item.
    server.setHandler(QStringLiteral("arasrv"), [&data](const QString &,
                                                        const SimServer::Grid &request) {
        try {
            const CalcRequest req = readCalcRequest(
                request, QStringLiteral("ARA"),
                {QStringLiteral("CAR"), QStringLiteral("ITM"), QStringLiteral("ICE"),
                 QStringLiteral("SUE"), QStringLiteral("MAE"), QStringLiteral("CLA")});
            if (req.value(QStringLiteral("CAR"), QStringLiteral("NIVEL")) == u"C" &&
                req.value(QStringLiteral("ITM"), QStringLiteral("NIVEL")).isEmpty())
                return declarationRun(data, req);
            return itemRun(data, req);
        } catch (const Refusal &refusal) {
            return refusal.reply;
        } catch (const ZelError &overflow) {
            return uncomputable(overflow);
        }
    });
}

bool esExportacion(SimData &data, const QString &indicador)
{
    if (indicador.isEmpty())
        return false;
    for (const SimTable::Row &r : data.table(QStringLiteral("telecarga/PTR.txt"))
                                      .where(QStringLiteral("CTPT"), QStringLiteral("IMPEXP")))
        if (r[QStringLiteral("CPTRNAT")] == indicador)
            return r[QStringLiteral("APTR")] == u"1";
    return false;
}

} // namespace SimServices
