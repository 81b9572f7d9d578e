#include "SimData.h"
#include "Decimal.h"
#include "SimServer.h"

#include <QDir>
#include <QMap>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void write(const QTemporaryDir &dir, const char *name, const char *text)
{
    QFile f(dir.filePath(QString::fromUtf8(name)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

TEST(SimTable, ReadsCommentsHeaderAndTrimmedCells)
{
    QTemporaryDir dir;
    write(dir, "t.txt", "# comment | with bars\n\n a | b |c\n1 | dos palabras |\n# x\n3|4|5\n");
    const SimTable t = SimTable::load(dir.filePath(QStringLiteral("t.txt")));
    EXPECT_EQ(t.columns(), (QStringList{"a", "b", "c"}));
    ASSERT_EQ(t.size(), 2);
    EXPECT_EQ(t.row(0)[QStringLiteral("b")], u"dos palabras");
    EXPECT_EQ(t.row(0)[QStringLiteral("c")], u"");
    EXPECT_EQ(t.where(QStringLiteral("a"), QStringLiteral("3")).size(), 1);
    EXPECT_THROW(t.row(0)[QStringLiteral("z")], SimDataError);
}

TEST(SimTable, LineEndsAndTextOfEveryKindRead)
{
    QTemporaryDir dir;
    write(dir, "crlf.txt", "a | b\r\n1 | uno\r\n\r\n2 | dos");
    write(dir, "utf8.txt",
          "# primera\nc | d\n\xc3\xb1"
          "and\xc3\xba | \xe2\x82\xac a\n");
    const SimTable crlf = SimTable::load(dir.filePath(QStringLiteral("crlf.txt")));
    ASSERT_EQ(crlf.size(), 2);
    EXPECT_EQ(crlf.row(1)[QStringLiteral("a")], u"2");
    EXPECT_EQ(crlf.row(1)[QStringLiteral("b")], u"dos");
    const SimTable utf8 = SimTable::load(dir.filePath(QStringLiteral("utf8.txt")));
    EXPECT_EQ(utf8.columns(), (QStringList{"c", "d"}));
    ASSERT_EQ(utf8.size(), 1);
    EXPECT_EQ(utf8.row(0)[QStringLiteral("c")], QStringLiteral("ñandú"));
    EXPECT_EQ(utf8.row(0)[QStringLiteral("d")], QStringLiteral("€ a"));
}

TEST(SimTable, RefusesFilesThatDoNotFit)
{
    QTemporaryDir dir;
    write(dir, "short.txt", "a | b\n1\n");
    write(dir, "empty.txt", "# nothing\n");
    for (const char *name : {"short.txt", "empty.txt", "missing.txt"})
        EXPECT_THROW(SimTable::load(dir.filePath(QString::fromUtf8(name))), SimDataError) << name;

    // The line told is the file's own, comments and blank lines counted.
    write(dir, "long.txt", "# c\na | b\n\n1 | 2\n# d\n3 | 4 | 5\n");
    try {
        SimTable::load(dir.filePath(QStringLiteral("long.txt")));
        ADD_FAILURE() << "a row of three cells under two columns was read";
    } catch (const SimDataError &e) {
        EXPECT_NE(QString::fromStdString(e.what()).indexOf(QStringLiteral("línea 6")), -1)
            << e.what();
    }
}

// Every data file the simulator ships reads, so an edit that breaks one shows here.
TEST(SimTable, TheSimulatorsOwnDataReads)
{
    const QDir data(QStringLiteral(VELNA_SIM_DATA));
    const QStringList files = data.entryList({QStringLiteral("*.txt")}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString &file : files)
        EXPECT_NO_THROW(SimTable::load(data.filePath(file))) << file.toStdString();
    SimData sim(data.path());
    EXPECT_TRUE(sim.operationDate().isValid());
}

// The shipped reference rows say what the program reads them for: the documents the tariff
// engine asks for are codes of table DOC (so the header's transport document is recognised),
// the complementary-data kinds are the letters the import's check compares (N, X, D) at the
// options the forms read, the state a registration writes (option 2) is the one velna-sim
// gives a registered declaration.
TEST(SimTable, TheShippedCodesAreTheOnesTheProgramReads)
{
    const QDir data(QStringLiteral(VELNA_SIM_DATA));
    const auto tabla = [&](const char *nombre) {
        return SimTable::load(data.filePath(QString::fromLatin1(nombre)));
    };
    const SimTable ptr = tabla("telecarga/PTR.txt");
    const auto opcion = [&](const QString &tipo, const QString &codigo) {
        for (const SimTable::Row &r : ptr.where(QStringLiteral("CTPT"), tipo))
            if (r[QStringLiteral("CPTRNAT")] == codigo)
                return r[QStringLiteral("APTR")];
        return QString();
    };

    const SimTable doc = tabla("telecarga/DOC.txt");
    const SimTable resultados = tabla("arancel_resultados.txt");
    for (const SimTable::Row &r : resultados.where(QStringLiteral("lista"), QStringLiteral("DOC"))) {
        const QString codigo = r[QStringLiteral("clave")];
        EXPECT_FALSE(doc.where(QStringLiteral("CDOC"), codigo).isEmpty())
            << r[QStringLiteral("posicion")].toStdString() << " asks for " << codigo.toStdString()
            << ", no code of table DOC";
    }

    const QMap<QString, QString> opcionDeLetra{{"N", "1"}, {"X", "2"}, {"D", "4"}};
    const SimTable zcp = tabla("telecarga/ZCP.txt");
    ASSERT_GT(zcp.size(), 0);
    for (int i = 0; i < zcp.size(); ++i) {
        const QString letra = zcp.row(i)[QStringLiteral("CZCPTYP")];
        const std::string codigo = zcp.row(i)[QStringLiteral("CZCP")].toStdString();
        EXPECT_TRUE(opcionDeLetra.contains(letra)) << codigo << ": kind " << letra.toStdString();
        EXPECT_EQ(opcion(QStringLiteral("TIPO"), letra), opcionDeLetra.value(letra)) << codigo;
    }

    EXPECT_EQ(opcion(QStringLiteral("ETADDT"), QStringLiteral("OFIC")), u"2");

    // The goods-description form's label field takes a code of exactly four characters: a
    // longer one could be picked from the list but never left.
    const SimTable rsr = tabla("telecarga/RSR.txt");
    ASSERT_GT(rsr.size(), 0);
    for (int i = 0; i < rsr.size(); ++i)
        EXPECT_EQ(rsr.row(i)[QStringLiteral("CRSRROT")].size(), 4)
            << rsr.row(i)[QStringLiteral("ISTA")].toStdString() << " "
            << rsr.row(i)[QStringLiteral("CRSRROT")].toStdString();

}

// The declaration states the program reads by option: a registration writes 2, a free-zone
// presentation shows 6 (the only state whose lines a later declaration may cancel) and an
// annulment 8; a load notice takes 2 to 5, a storage-deposit declaration refuses 5, 7 and 8, a
// local copy is reprinted in 2 or 3. Every state the shipped declarations and lines carry is one
// of them.
TEST(SimTable, TheDeclarationStatesSayWhatTheProgramTakesThemFor)
{
    const QDir data(QStringLiteral(VELNA_SIM_DATA));
    const SimTable ptr = SimTable::load(data.filePath(QStringLiteral("telecarga/PTR.txt")));
    QMap<QString, QString> descripcion; // by option
    QMap<QString, QString> opcionDe;    // by national code
    for (const SimTable::Row &r : ptr.where(QStringLiteral("CTPT"), QStringLiteral("ETADDT"))) {
        EXPECT_FALSE(descripcion.contains(r[QStringLiteral("APTR")])) << "option twice";
        descripcion.insert(r[QStringLiteral("APTR")], r[QStringLiteral("LPTRNAT")]);
        opcionDe.insert(r[QStringLiteral("CPTRNAT")], r[QStringLiteral("APTR")]);
    }
    const struct
    {
        const char *opcion;
        const char *descripcion; // empty: any, as long as the option is there
    } estados[] = {{"1", "Cancelada"},  {"2", "Oficializada"}, {"3", ""},
                   {"4", ""},           {"5", "Vencida"},      {"6", "Presentada"},
                   {"7", "Suspendida"}, {"8", "Anulada"}};
    for (const auto &e : estados) {
        const QString opcion = QString::fromLatin1(e.opcion);
        ASSERT_TRUE(descripcion.contains(opcion)) << "no state of option " << e.opcion;
        if (*e.descripcion) {
            EXPECT_EQ(descripcion.value(opcion), QString::fromUtf8(e.descripcion))
                << "option " << e.opcion;
        }
    }

    for (const char *archivo : {"cancelaciones.txt", "declaraciones.txt"}) {
        const SimTable t = SimTable::load(data.filePath(QString::fromLatin1(archivo)));
        for (int i = 0; i < t.size(); ++i)
            EXPECT_TRUE(opcionDe.contains(t.row(i)[QStringLiteral("estado")]))
                << archivo << ": " << t.row(i)[QStringLiteral("estado")].toStdString()
                << " is no declaration state";
    }
    // The temporary import the README offers for cancelling is in the cancellable state.
    const SimTable lineas = SimTable::load(data.filePath(QStringLiteral("cancelaciones.txt")));
    const QList<SimTable::Row> temporal =
        lineas.where(QStringLiteral("identificador"), QStringLiteral("24001IT14000102Y"));
    ASSERT_EQ(temporal.size(), 1);
    EXPECT_EQ(opcionDe.value(temporal.first()[QStringLiteral("estado")]), u"6");
}

// The free-zone replies write their quantities and amounts as every reply does, "." as the
// decimal point and no thousands separator: the windows show them as they come.
TEST(SimTable, TheFreeZoneRepliesWriteNumbersWithAPoint)
{
    const QDir data(QStringLiteral(VELNA_SIM_DATA));
    const struct
    {
        const char *archivo;
        QStringList columnas;
        const char *soloTipo; // rows of this kind only, or all
    } numeros[] = {
        {"zona_franca_lineas.txt", {QStringLiteral("c7")}, "ART"},
        {"zona_franca_mercaderia.txt",
         {QStringLiteral("cantidad"), QStringLiteral("monto"), QStringLiteral("saldo")},
         nullptr},
        {"zona_franca_historia.txt", {QStringLiteral("cantidad")}, nullptr},
        {"zona_franca_declaraciones.txt",
         {QStringLiteral("fob"), QStringLiteral("flete"), QStringLiteral("seguro")},
         nullptr},
    };
    for (const auto &n : numeros) {
        const SimTable t = SimTable::load(data.filePath(QString::fromLatin1(n.archivo)));
        ASSERT_GT(t.size(), 0) << n.archivo;
        for (int i = 0; i < t.size(); ++i) {
            if (n.soloTipo && t.row(i)[QStringLiteral("tipo")] != QLatin1String(n.soloTipo))
                continue;
            for (const QString &columna : n.columnas) {
                const QString valor = t.row(i)[columna];
                EXPECT_TRUE(Decimal::parseDot(valor).has_value())
                    << n.archivo << " row " << i << ", " << columna.toStdString() << ": \""
                    << valor.toStdString() << '"';
            }
        }
    }
}

// The texts of the messages the program raises in a situation of its own say that situation:
// the box is all the broker reads. Each text holds the words that name it (any case).
TEST(SimTable, TheShippedMessagesSayWhatTheProgramRaisesThemFor)
{
    const SimTable err = SimTable::load(
        QDir(QStringLiteral(VELNA_SIM_DATA)).filePath(QStringLiteral("telecarga/ERR.txt")));
    QMap<int, QString> texto;
    for (int i = 0; i < err.size(); ++i)
        texto.insert(err.row(i)[QStringLiteral("NUMERO")].toInt(),
                     err.row(i)[QStringLiteral("MENSAJE")]);
    const struct
    {
        int numero;
        const char *cuando;
        std::initializer_list<const char *> palabras;
    } mensajes[] = {
        {58, "a manual liquidation the item needs was not made", {"liquidación manual"}},
        {200,
         "the destination type does not exist or does not fit the operation",
         {"no existe", "no corresponde"}},
        {484,
         "the storage-deposit declaration is expired, suspended or annulled",
         {"depósito", "vencida", "suspendida", "anulada"}},
        {2051, "the cancelled declaration is not in the cancellable state", {"estado", "cancel"}},
        {2052, "the cancelled declaration is past its due date", {"vencida"}},
        {2112, "more than the line's balance is cancelled", {"saldo"}},
        {2121,
         "the specific or declared quantity in kilos is not the net kilos",
         {"kilogramos", "kilos netos"}},
        {2122,
         "the statistical quantity in kilos is not the net kilos",
         {"kilogramos", "kilos netos"}},
        {2123, "the declared quantity in kilos is not the net kilos", {"kilos netos", "declarada"}},
        {2136, "an item has a single sub-item", {"un solo subítem"}},
        {2137,
         "a sub-item of a position with value suffixes has none",
         {"faltan", "sufijos", "subítem"}},
        {2160,
         "the statistical quantity differs from the declared one in the same unit",
         {"estadística", "declarada", "unidades"}},
        {2161,
         "the specific quantity differs from the declared one in the same unit",
         {"específica", "declarada", "unidades"}},
        {2162,
         "the specific quantity differs from the statistical one in the same unit",
         {"específica", "estadística", "unidades"}},
        {9017,
         "the declared quantity differs from the statistical one",
         {"declarada", "estadística"}},
        {9024, "a sub-item lacks its value suffixes at the budget", {"sufijo", "subítem"}},
        {9082, "a 301st sub-item", {"300", "subítems"}},
        {5010, "the packages have no quantity to clear or weight", {"a despachar", "peso"}},
        {5015,
         "a package line's weight against its quantity: a weight of 0, a bulk line whose weight "
         "and quantity differ, or an imported bulk line whose quantity in the unit of measure is "
         "its declared quantity",
         {"peso", "no corresponde", "cantidad declarada"}},
        {5022,
         "a quantity to clear of 0 on a line typed by hand",
         {"a despachar", "mayor que cero"}},
        {5024, "a quantity to clear above the available one", {"a despachar", "disponible"}},
        {9134,
         "the free-zone declaration has no data or its state refuses the operation",
         {"no tiene datos", "estado"}},
        {9135, "the free-zone declaration's term has run out", {"vencida"}},
        {9138, "the free-zone declaration was annulled", {"anulada"}},
    };
    for (const auto &m : mensajes) {
        ASSERT_TRUE(texto.contains(m.numero)) << m.numero << " is not shipped";
        const QString t = texto.value(m.numero);
        for (const char *palabra : m.palabras)
            EXPECT_TRUE(t.contains(QString::fromUtf8(palabra), Qt::CaseInsensitive))
                << m.numero << " (" << m.cuando << "): \"" << t.toStdString() << "\" lacks \""
                << palabra << '"';
    }
}

TEST(SimText, CuitsDatesAndPositions)
{
    EXPECT_TRUE(SimText::isCuit(QStringLiteral("20314567898")));
    EXPECT_FALSE(SimText::isCuit(QStringLiteral("20314567890")));
    EXPECT_FALSE(SimText::isCuit(QStringLiteral("2031456789")));
    EXPECT_FALSE(SimText::isCuit(QStringLiteral("2031456789X")));
    EXPECT_EQ(SimText::parseDate(QStringLiteral("05032006")), QDate(2006, 3, 5));
    EXPECT_EQ(SimText::parseDate(QStringLiteral("05/03/2006")), QDate(2006, 3, 5));
    EXPECT_FALSE(SimText::parseDate(QStringLiteral("31/02/2006")).isValid());
    EXPECT_TRUE(SimText::validAt(QStringLiteral("01/01/2000"), QString(), QDate(2024, 1, 1)));
    EXPECT_FALSE(SimText::validAt(QStringLiteral("01/01/2000"), QStringLiteral("01/01/2024"),
                                  QDate(2024, 1, 1)));
    EXPECT_EQ(SimText::position(QStringLiteral("1234.56.78.9001X")), u"1234.56.78.9001");
    EXPECT_EQ(SimText::position(QStringLiteral(" 1234.56.78.9001 ")), u"1234.56.78.9001");
}

} // namespace
