#include "PacOriFixture.h"

#include "PacOriValida.h"

#include <functional>

namespace {

using PacOriDb::Filas;

const QString Doc = QStringLiteral("Solapa 'Documentos de Exportacion'. ");
const QString Pac = QStringLiteral("Solapa 'Certificado PAC/ROM'. ");

// Item 0001 (Uruguay) carries DOCEX and DEXFA (invoice) of value 1, item 0002 (country 200)
// DOCEX and DEXCO (certificate of origin) of value 0; item 0003 none.
class ValidaDocExportacionTest : public PacOriFixture
{
protected:
    void SetUp() override
    {
        PacOriFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        marca("0001", "DOCEX", 1);
        marca("0001", "DEXFA", 1);
        marca("0002", "DOCEX", 0);
        marca("0002", "DEXCO", 0);
    }
};
ZEL_DB_TEST_SUITE(ValidaDocExportacionTest);

TEST_P(ValidaDocExportacionTest, RowsAgainstTheMarksAndTheCountryForms)
{
    const char *completas[] = {"0001|FAC|2024600000|1", "0002|CO|X-9|55"};
    const struct
    {
        const char *caso;
        std::function<void()> prepara;
        std::initializer_list<const char *> filas;
        QString mensaje; // empty: accepted
    } cases[] = {
        {"every document in its form", [] {}, {completas[0], completas[1]}, {}},
        {"a row not assigned", [] {}, {completas[0], completas[1], "0000|FAC|1|1"},
         Doc + u"Existen elementos sin ser asignados a un ítem"_qs},
        {"a row on an item without DOCEX", [] {}, {"0003|FAC|1|1", completas[0], completas[1]},
         Doc + u"Existen elementos asignados a ítems erróneos"_qs},
        {"a mark without its document", [] {}, {completas[0]},
         Doc + u"Falta ingresar para el item 0002 el documento CO."_qs},
        {"an empty list", [] {}, {},
         Doc + u"Falta ingresar para el item 0001 el documento FAC."_qs},
        {"a document its item's marks do not ask for", [] {},
         {completas[0], completas[1], "0002|FAC|2024600000|1"},
         Doc + u"No es necesario ingresar para el item 0002 el documento FAC."_qs},
        {"a code outside CCMLST", [] {}, {completas[0], completas[1], "0001|ZZ|1|1"},
         Doc + u"Error en PTR 'CCMLST'"_qs},
        {"an MRCCCM row without its document",
         [this] {
             exec(u"INSERT INTO PTR (CTPT, CPTRNAT, LPTRNAT) VALUES ('MRCCCM', 'DEXNO', 'x')"_qs);
             marca("0001", "DEXNO", 1);
         },
         {completas[0], completas[1]}, Doc + u"Error en PTR 'MRCCCM'"_qs},
        {"a Uruguayan invoice of the wrong length", [] {},
         {"0001|FAC|20246|1", completas[1]},
         u"9169 - Mensaje 9169\n\r Item: 0001 Valor: 20246"_qs},
        {"a mark of value 0 skips the number's country rule",
         [this] { exec(u"UPDATE MRK SET VALOR = 0 WHERE MARCA = 'DEXFA'"_qs); },
         {"0001|FAC|20246|1", completas[1]}, {}},
        {"an export-document item that is not numeric", [] {},
         {completas[0], "0002|CO|X-9|12A"}, u"814 - Este campo solo puede ser numérico"_qs},
        {"an empty export-document item", [] {}, {completas[0], "0002|CO|X-9|"},
         u"814 - Este campo solo puede ser numérico"_qs},
        {"the country's binding mask", [this] { formato("200", "000000", "S", "V"); },
         {completas[0], "0002|CO|X-9|1234567"}, u"1022 - Mensaje 1022 Item: 0002 Item: 1234567"_qs},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caso);
        Transaction tx(db());
        c.prepara();
        Filas f = filas(c.filas);
        QString mensaje;
        EXPECT_EQ(PacOriValida::ValidaDocExportacion(Iddt, f, mensaje), c.mensaje.isEmpty());
        EXPECT_EQ(mensaje, c.mensaje);
    }
}

// The country's mask rewrites the export-document item of the rows it checked.
TEST_P(ValidaDocExportacionTest, TheCountryMaskRewritesTheExportDocumentItem)
{
    formato("200", "000000", "S", "V");
    Filas f = filas({"0001|FAC|2024600000|1", "0002|CO|X-9|12"});
    QString mensaje;
    EXPECT_TRUE(PacOriValida::ValidaDocExportacion(Iddt, f, mensaje)) << mensaje.toStdString();
    EXPECT_EQ(f[1][3], u"000012");
    EXPECT_EQ(f[0][3], u"1");
}

using PacOriDb::ItemCertificado;
using PacOriDb::ItemUnidad;
using PacOriDb::ParMarca;

QString corre(const std::function<bool(QString &)> &check)
{
    QString m;
    const bool ok = check(m);
    EXPECT_EQ(ok, m.isEmpty()) << m.toStdString();
    return m;
}

Filas lineas(std::initializer_list<const char *> textos)
{
    Filas f;
    for (const char *t : textos)
        f << QString::fromUtf8(t).split(u'|');
    return f;
}

TEST(PacOriChecks, EveryLineOnACertifiedItem)
{
    const QList<ItemCertificado> certificados{{u"0001"_qs, Decimal(1)}};
    const struct
    {
        std::initializer_list<const char *> filas;
        QString mensaje;
    } cases[] = {
        {{"0001|D|1|200|07|1"}, {}},
        {{}, {}},
        {{"0001|D|1|200|07|1", "0000|D|1|200|07|1"},
         Pac + u"Existen elementos sin ser asignados a un ítem"_qs},
        {{"2|D|1|200|07|1"}, Pac + u"Existen elementos asignados a ítems erróneos"_qs},
    };
    for (const auto &c : cases)
        EXPECT_EQ(corre([&](QString &m) {
                      return PacOriValida::ValidaItemsPAC(lineas(c.filas), certificados, m);
                  }),
                  c.mensaje);
    QString m;
    EXPECT_FALSE(PacOriValida::ValidaItemsPAC(lineas({"0001|D|1|200|07|1"}), {}, m));
}

TEST(PacOriChecks, LinesWhereTheMarksAskForThem)
{
    const auto activa = [](const QString &item) { return item == u"0001"; };
    const struct
    {
        const char *caso;
        QList<ParMarca> pares;
        std::initializer_list<const char *> filas;
        QString mensaje;
    } cases[] = {
        {"an active mark with its line", {{Decimal(1), u"CCPACAP"_qs, u"0001"_qs}},
         {"0001|D|1|200|07|1"}, {}},
        {"an active mark without a line", {{Decimal(1), u"CCPACAP"_qs, u"0001"_qs}}, {},
         Pac + u"Debe ingresar un valor para el item 0001"_qs},
        {"an exempt mark needs no line", {{Decimal(1), u"CCPACEZ"_qs, u"0001"_qs}}, {}, {}},
        {"an exempt mark of value 1 takes lines", {{Decimal(1), u"CCROMCO"_qs, u"0001"_qs}},
         {"0001|D|1|200|07|1"}, {}},
        {"a line of an item whose marks are all 0", {{Decimal(0), u"CCPACAP"_qs, u"0002"_qs}},
         {"0002|D|1|200|07|1"}, Pac + u"NO debe ingresar un valor para el item 0002"_qs},
        {"a mark without value asks nothing", {{Value::null(), u"CCPACAP"_qs, u"0002"_qs}},
         {"0002|D|1|200|07|1"}, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(corre([&](QString &m) {
                      return PacOriValida::ValidaMarcasPAC(lineas(c.filas), c.pares, activa, m);
                  }),
                  c.mensaje)
            << c.caso;
}

TEST(PacOriChecks, LinesCarryTheirItemsUnit)
{
    const QList<ItemUnidad> items{{u"0001"_qs, u"07"_qs}, {u"0002"_qs, Value::null()}};
    const struct
    {
        std::initializer_list<const char *> filas;
        QString mensaje;
    } cases[] = {
        {{"0001|D|1|200|07|1", "0002|D|1|200|99|1"}, {}},
        {{"0001|D|1|200|07|1", "0001|D|2|200|01|1"},
         Pac + u"Error en el codigo de unidad estadistica.Item:0001"_qs},
    };
    for (const auto &c : cases)
        EXPECT_EQ(corre([&](QString &m) {
                      return PacOriValida::ValidaUnidadesPAC(lineas(c.filas), items, m);
                  }),
                  c.mensaje);
}

TEST(PacOriChecks, LinesAddUpToTheItemsQuantity)
{
    const QString error = Pac + u"Error en las cantidades estadisticas para el Item:0001"_qs;
    const struct
    {
        const char *caso;
        Value cantidad;
        std::initializer_list<const char *> filas;
        QString mensaje;
    } cases[] = {
        {"two lines that add up", Decimal::parseDot(u"2000"_qs).value(),
         {"0001|D|1|200|07|1.234,50", "0001|D|2|200|07|765,50"}, {}},
        {"a quantity with a third decimal", Decimal::parseDot(u"2000.001"_qs).value(),
         {"0001|D|1|200|07|1.234,50", "0001|D|2|200|07|765,50"}, error},
        {"lines that count with two decimals", Decimal::parseDot(u"2000"_qs).value(),
         {"0001|D|1|200|07|1234,504", "0001|D|2|200|07|765,496"}, {}},
        {"lines short of it", Decimal::parseDot(u"2000"_qs).value(),
         {"0001|D|1|200|07|1.234,50"}, error},
        {"no line for a quantity 0", Decimal(0), {}, {}},
        {"no line", Decimal(5), {"0002|D|1|200|07|5"}, error},
        {"an item without quantity", Value::null(), {}, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(corre([&](QString &m) {
                      return PacOriValida::ValidaCantidadesPAC(
                          lineas(c.filas), {{u"0001"_qs, c.cantidad}}, m);
                  }),
                  c.mensaje)
            << c.caso;
}

// What the PAC/ROM checks read of the declaration: its certified items (value 1, not EE or RC),
// the MMC rows paired with the items' marks, the items' units.
using PacChecksDb = PacOriFixture;
ZEL_DB_TEST_SUITE(PacChecksDb);

TEST_P(PacChecksDb, CertifiedItemsAndMarkPairs)
{
    marca("0001", "CCPACAP", 1);
    marca("0002", "CCPACEE", 1);
    marca("0003", "CCROMIZ", 0);
    QStringList items;
    for (const ItemCertificado &c : PacOriDb::ItemsCertificados(Iddt))
        items << c.item + u'|' + c.cantidad.toDecimal().toDotString();
    EXPECT_EQ(items, QStringList{u"0001|2000"_qs});

    exec(u"INSERT INTO MMC (IDDT, NART, MARCA, VALOR, DESARROLLO) VALUES (?, '0003', 'CCROM', 0, 2)"_qs,
         {Iddt});
    const Filas f = lineas({"0003|D|1|200|07|1"});
    QString m;
    EXPECT_FALSE(PacOriValida::ValidaMarcasPAC(Iddt, f, m));
    EXPECT_EQ(m, Pac + u"NO debe ingresar un valor para el item 0003"_qs);
    // A mark of value 1 of any national code lets the item keep its lines.
    marca("0003", "CCROMRC", 1);
    m.clear();
    EXPECT_TRUE(PacOriValida::ValidaMarcasPAC(Iddt, f, m)) << m.toStdString();

    EXPECT_FALSE(PacOriValida::ValidaUnidadesPAC(Iddt, lineas({"0002|D|1|200|07|1"}), m));
    EXPECT_EQ(m, Pac + u"Error en el codigo de unidad estadistica.Item:0002"_qs);
}

} // namespace
