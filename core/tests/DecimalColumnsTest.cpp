// The decimal columns whose places (and whole digits) the windows, lists and messages fix: a
// value with every place, and the largest one that the field takes, come back from the
// database as they went in, and the column catalogue that the declaration-file import checks a
// typed number against gives the column at least those digits.
#include "CDataBase.h"
#include "DbTest.h"
#include "SchemaUpgrade.h"
#include "ZelError.h"

#include <algorithm>

namespace {

struct Columna
{
    const char *tabla;
    const char *columna;
    int enteros;   // whole digits the field takes; 0 where only the places are fixed
    int decimales; // places
};

// An item's amounts and quantities as the item form types them, and the models' copies of
// the items, column for column.
#define ZEL_COLUMNAS_DE_ITEM(tabla)                                                                \
    {tabla, "MARTFOB", 14, 2}, {tabla, "MARTASS", 14, 2}, {tabla, "MARTFLE", 14, 2},              \
        {tabla, "MARTCOEFIC", 10, 6}, {tabla, "MARTAJUINC", 14, 2},                                \
        {tabla, "MARTAJUDED", 14, 2}, {tabla, "MARTUNITAR", 14, 5},                                \
        {tabla, "MARTINSTMP", 14, 2}, {tabla, "MARTINSCON", 14, 2},                                \
        {tabla, "MARTPREOFI", 14, 2}, {tabla, "QARTUNTDCL", 14, 2},                                \
        {tabla, "QARTUNTEST", 14, 2}, {tabla, "QARTDE", 14, 4}, {tabla, "QARTKGRNET", 14, 4}
// A sub-item's as its tab types them; the statistical value as the central system answers it
// and the sub-item block sends it, with 4 places.
#define ZEL_COLUMNAS_DE_SUBITEM(tabla)                                                             \
    {tabla, "MSBTFOB", 14, 2}, {tabla, "QSBTUNTDCL", 14, 2}, {tabla, "QSBTUNTDSP", 14, 2},        \
        {tabla, "QSBTDE", 14, 2}, {tabla, "QSBTUNTEST", 14, 2}, {tabla, "QSBTVALST", 0, 4}

const Columna Columnas[] = {
    ZEL_COLUMNAS_DE_ITEM("ART"),
    ZEL_COLUMNAS_DE_ITEM("ART_MOD"),
    ZEL_COLUMNAS_DE_SUBITEM("SBT"),
    ZEL_COLUMNAS_DE_SUBITEM("SBT_MOD"),
    // A cancelled quantity, "#,##0.000000" in the list, in its line, in the drawback detail
    // written from that line and in the work table of the drawback check; the drawback
    // check's quantities and taxes, "#,##0.00".
    {"DCN", "QDCNAPU", 14, 6},
    {"DCN", "QETI", 0, 2},
    {"DCN", "QIIM", 0, 2},
    {"TDB", "QTDB", 14, 6},
    {"TDB", "MTDBDER", 0, 2},
    {"TDB", "MTDBEST", 0, 2},
    {"GRP", "QDCNAPU", 14, 6},
    {"AFI", "QAFICANC", 14, 2},
    // The header's totals and adjustments.
    {"DDT", "MDDTFOB", 14, 2},
    {"DDT", "MDDTFLE", 14, 2},
    {"DDT", "MDDTASS", 14, 2},
    {"TPR", "MTPRAJUINC", 13, 2},
    {"TPR", "MTPRAJUDED", 13, 2},
    {"TPR", "MTPRCOTIZ", 0, 6},
    // A package line's weight and quantities.
    {"BUL", "QBULUMMBRT", 9, 3},
    {"BUL", "QBULDECLAR", 9, 0},
    {"BUL", "QBULDSO", 9, 0},
    // An item's settlement, rounded to 2 places; the benefits, kept as the calculation gave
    // them.
    {"LQA", "MLQA", 0, 2},
    {"LQA", "MLQABOC", 0, 2},
    {"LQA", "MLQABAS", 0, 2},
    {"LQA", "QLQACOEFIC", 0, 2},
    {"BNF", "MBNF", 0, 8},
    {"BNF", "MBNFBAS", 0, 8},
    {"BNF", "MBNFCOEFIC", 0, 8},
    {"BNC", "MBNC", 0, 8},
    {"BNC", "MBNCBAS", 0, 8},
    {"BNC", "MBNCCOEFIC", 0, 8},
    // The general budget's guarantee and payment lines.
    {"LGP", "MLGPIMPGAR", 14, 2},
    {"LPP", "MLPPIMPPAG", 14, 2},
    // Origin certification, product certificates, gross income.
    {"DCM", "QDCMUNTEST", 14, 2},
    {"KETI", "KQETIUNIVTA", 16, 2},
    {"KIIM", "KQIIMUMM", 16, 2},
    {"KIIM", "KNIIMMERMA", 2, 2},
    {"KIIM", "KNIIMRESID", 2, 2},
    {"DIB", "QDIBCOEFIC", 6, 4},
    {"VIB", "QVIBCOEFIC", 6, 4},
};

// The embedded database keeps a number with places as a binary floating point number, which
// holds 15 significant digits.
constexpr int DigitosDelEmbebido = 15;

// Whole digits "1" and every place, "1.234567" for 6: each place a digit of its own.
Decimal conTodosLosDecimales(int decimales)
{
    QString texto = QStringLiteral("1");
    if (decimales > 0) {
        texto += u'.';
        for (int i = 0; i < decimales; ++i)
            texto += QChar(u'1' + (i + 1) % 9);
    }
    return *Decimal::parseDot(texto);
}

// Nines in every whole digit and every place.
Decimal elMayor(int enteros, int decimales)
{
    QString texto(enteros, u'9');
    if (decimales > 0)
        texto += u'.' + QString(decimales, u'9');
    return *Decimal::parseDot(texto);
}

class DecimalColumnsTest : public DbTest
{
protected:
    // The table's only row, with the value in the column.
    void guarda(const Columna &c, const Decimal &valor)
    {
        db().Execute(QStringLiteral("DELETE FROM ") + QString::fromLatin1(c.tabla));
        insertRowWith(db(), m_catalogo, QString::fromLatin1(c.tabla),
                      QString::fromLatin1(c.columna), Value(valor));
    }

    Decimal leido(const Columna &c)
    {
        Recordset rs;
        db().GetRs(QStringLiteral("SELECT %1 FROM %2")
                       .arg(QString::fromLatin1(c.columna), QString::fromLatin1(c.tabla)),
                   {}, rs);
        EXPECT_FALSE(rs.eof());
        return rs.eof() ? Decimal() : rs.value(0).toDecimal();
    }

    QList<CatalogColumn> m_catalogo;
};
ZEL_DB_TEST_SUITE(DecimalColumnsTest);

TEST_P(DecimalColumnsTest, AValueWithEveryPlaceTheFieldTakesComesBackAsItWent)
{
    m_catalogo = db().CatalogoColumnas();
    for (const Columna &c : Columnas) {
        SCOPED_TRACE(std::string(c.tabla) + "." + c.columna);
        const auto enCatalogo =
            std::find_if(m_catalogo.begin(), m_catalogo.end(), [&c](const CatalogColumn &x) {
                return x.table == QLatin1String(c.tabla) && x.column == QLatin1String(c.columna);
            });
        ASSERT_NE(enCatalogo, m_catalogo.end()) << "no such column";
        EXPECT_EQ(enCatalogo->dataType, u"numeric");
        EXPECT_GE(enCatalogo->scale, c.decimales);
        EXPECT_GE(enCatalogo->precision - enCatalogo->scale, c.enteros);

        QList<Decimal> valores{conTodosLosDecimales(c.decimales)};
        if (c.enteros > 0) {
            const int enteros =
                isPostgres() ? c.enteros : std::min(c.enteros, DigitosDelEmbebido - c.decimales);
            valores.append(elMayor(enteros, c.decimales));
            valores.append(-elMayor(enteros, c.decimales));
        }
        for (const Decimal &valor : valores) {
            try {
                guarda(c, valor);
            } catch (const ZelError &e) {
                ADD_FAILURE() << valor.toDotString().toStdString() << " not stored: " << e.what();
                continue;
            }
            const Decimal vuelto = leido(c);
            EXPECT_TRUE(vuelto == valor) << valor.toDotString().toStdString() << " came back as "
                                         << vuelto.toDotString().toStdString();
        }
    }
}

} // namespace
