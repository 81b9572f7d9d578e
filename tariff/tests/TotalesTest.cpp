/*
 * Checks the item totals that AraCallFnc works out in three ways: TotalAraSBT over the rows of a
 * list, TotalAraSBT_DB over stored sub-items, and TotalARANoSBT for an item without sub-items.
 * They share one CAraCall, which takes in the item data and receives the totals, and the global
 * Constantes::gImpExp, which turns the value test round between import and export. Stale list rows
 * and stored sub-items go to the simulated central system for a statistical value and a quote, and
 * the results are written back to the list or the table.
 */
#include "AraCallFnc.h"

#include "CAraCall.h"
#include "Globals.h"
#include "MontosFixture.h"
#include "Recordset.h"
#include "SufObj.h"
#include "UtilFnc.h"
#include "ZelError.h"

#include <QDate>

#include <gtest/gtest.h>

namespace {

using namespace AraCallFnc;

const QString PosicionTotales = QStringLiteral("1234.56.78.9001"); // 12.50 "N" for origin 212
const QString IdTotales = QStringLiteral("04001IC04000007A");

// The item form's sub-item list, in memory.
class ListaSubitems : public FilasSubitem
{
public:
    // Public so that a test can inspect cells or change one between two calls.
    QList<QStringList> filas;

    int Filas() const override { return int(filas.size()); }
    // A column the row does not have reads as empty, but the row index must be valid.
    QString Texto(int pFila, int pColumna) const override { return filas[pFila].value(pColumna); }
    void PoneTexto(int pFila, int pColumna, const QString &pTexto) override
    {
        // Widens a short row with empty cells up to the column asked for, so writing never goes
        // past its end.
        QStringList &fila = filas[pFila];
        while (fila.size() <= pColumna)
            fila.append(QString());
        fila[pColumna] = pTexto;
    }

    // A row: FOB in the FOB currency, FOB in the settlement currency, statistical quantity,
    // service value, indicator, suffixes and refresh mark.
    void agrega(const char *fob, const char *fobDol, const char *cantidad, const char *valor,
                const char *indicador, const char *marca, const char *sufijos = "")
    {
        // Twelve cells leave room for the columns not filled here, which stay empty. The mark S
        // means the row is current and N that it must be refreshed.
        QStringList fila(12);
        fila[ColFob] = QString::fromUtf8(fob);
        fila[ColFobDol] = QString::fromUtf8(fobDol);
        fila[ColCantEst] = QString::fromUtf8(cantidad);
        fila[ColValorEst] = QString::fromUtf8(valor);
        fila[ColIndicador] = QString::fromUtf8(indicador);
        fila[ColSufijos] = QString::fromUtf8(sufijos);
        fila[ColActualizado] = QString::fromUtf8(marca);
        filas.append(fila);
    }
};

struct Resultado
{
    // Statistical FOB, statistical unit value, declared unit value, then the declared FOB of what
    // failed the value test and that same part at its statistical value. The order must match
    // esperado. They are texts so that decimalDe can convert them exactly.
    const char *montoFobEst, *valst, *unst, *fobGarst, *fobRecom;
};

class TotalesTest : public MontosFixture
{
protected:
    // Fills only the item data and leaves the rate and the totals alone, so a test can preset
    // those and see whether a call changes them.
    void objeto(CAraCall &ara, const QString &posicion = PosicionTotales)
    {
        ara.Iespnce = posicion;
        ara.Cartpayori = QStringLiteral("212");
        ara.Cartpayprc = QStringLiteral("203");
        ara.Cartuso = QStringLiteral("N");
        ara.CartPagReg = QStringLiteral("S");
        ara.CartCalDst = QStringLiteral("N");
        ara.cddtdevfob = QStringLiteral("DOL");
        ara.Iddt = IdTotales;
        ara.Nart = QStringLiteral("0001");
    }

    static void esperado(const CAraCall &ara, const Resultado &r)
    {
        EXPECT_EQ(ara.MontoFOBEstadistico.toDecimal(), decimalDe(r.montoFobEst));
        EXPECT_EQ(ara.QartValst.toDecimal(), decimalDe(r.valst));
        EXPECT_EQ(ara.QartUnst.toDecimal(), decimalDe(r.unst));
        EXPECT_EQ(ara.gTotFobgarst.toDecimal(), decimalDe(r.fobGarst));
        EXPECT_EQ(ara.gTotFobRecom.toDecimal(), decimalDe(r.fobRecom));
    }

    // The item number is fixed to the one objeto sets. MSBTFOBDOL and QSBTVALST are not given and
    // stay Null until the refresh writes them.
    void subitem(const char *isbt, const Value &fob, const Value &cantidad)
    {
        db().Execute(QStringLiteral("INSERT INTO SBT (IDDT, NART, ISBT, MSBTFOB, QSBTUNTEST) "
                                    "VALUES (?, '0001', ?, ?, ?)"),
                     {IdTotales, QString::fromLatin1(isbt), fob, cantidad});
    }

    // sd_edt answers, in turn, the replies given (value and indicator; no value: "!OK").
    void respuestasEdt(QList<QStringList> respuestas)
    {
        // The handler outlives this method and takes one reply off the queue per request, so the
        // queue is held by a shared pointer rather than by reference.
        auto cola = std::make_shared<QList<QStringList>>(std::move(respuestas));
        m_sim.server().setHandler(
            QStringLiteral("sd_edt"), [cola](const QString &, const SimServer::Grid &) {
                // An exhausted queue answers with an error, so a request the test did not expect
                // does not pass unnoticed. An entry needs at least one text, because first() is
                // read below.
                const QStringList r = cola->isEmpty() ? QStringList{"ERR"} : cola->takeFirst();
                if (r.first() == u"ERR")
                    return SimServer::Grid{{"ERR", "Servicio caído"}};
                if (r.first() == u"!OK")
                    return SimServer::Grid{{"!OK", "Sin valor"}};
                return SimServer::Grid{{"OK"}, r};
            });
    }
};
ZEL_DB_TEST_SUITE(TotalesTest);

// Sub-item 1: FOB 100, quantity 10, service value as the case says; sub-item 2: FOB 50,
// quantity 5, no service value. Every row is current: nothing is asked of the central system.
TEST_P(TotalesTest, TheWorkedExamplesOfTheListInBothDirections)
{
    const struct
    {
        const char *nombre;
        const char *impExp;
        const char *valor;
        Resultado r;
    } casos[] = {
        {"import, sub-item 1 below its statistical value",
         "I",
         "12",
         {"170", "12", "10", "100", "120"}},
        {"export, sub-item 1 below its statistical value",
         "E",
         "8",
         {"130", "8", "10", "100", "80"}},
        {"export, nothing fails: the unit values of the whole item",
         "E",
         "13",
         {"180", "12", "10", "0", "0"}},
        {"no service values: nothing fails, no difference", "I", "0", {"0", "10", "10", "0", "0"}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        // A global, so it is set before each calculation.
        Constantes::gImpExp = QString::fromLatin1(c.impExp);
        ListaSubitems lista;
        // Import with value 12: the declared unit value is 100 / 10 = 10, so sub-item 1 fails and
        // is worth 12 x 10 = 120. Sub-item 2 has no value and adds its declared 50, giving 170.
        // Export with 13: nothing fails, 130 + 50 = 180, and the unit values cover the whole item,
        // 180 / 15 = 12 and 150 / 15 = 10.
        lista.agrega("1", "100,00", "10", c.valor, "N", "S");
        lista.agrega("1", "50,00", "5", "0", "N", "S");
        CAraCall ara;
        objeto(ara);
        // An arbitrary rate that must survive, since only a quote replaces it.
        ara.CotDivisa = Decimal(7);
        ASSERT_TRUE(TotalAraSBT(lista, ara));
        esperado(ara, c.r);
        EXPECT_FALSE(ara.InvalidARA);
        EXPECT_EQ(ara.CotDivisa.toDecimal(), Decimal(7)) << "no row was quoted";
    }
    EXPECT_EQ(pedidos("sd_edt") + pedidos("sd_impco"), 0);
}

// A stale row is refreshed from the central system and becomes current: the next call asks
// nothing and gives the same totals.
TEST_P(TotalesTest, AStaleRowIsRefreshedOnceAndThenServedFromTheList)
{
    // The empty cells and the mark N force both requests: 10.00 at a rate of 950 is written back
    // as 9.500,00, in the regional form.
    ListaSubitems lista;
    lista.agrega("10,00", "", "1", "", "", "N");
    CAraCall ara;
    objeto(ara);
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        ASSERT_TRUE(TotalAraSBT(lista, ara));
        EXPECT_EQ(lista.filas[0][ColFobDol], u"9.500,00");
        EXPECT_EQ(lista.filas[0][ColValorEst], u"12,5");
        EXPECT_EQ(lista.filas[0][ColIndicador], u"N");
        EXPECT_EQ(lista.filas[0][ColActualizado], u"S");
        EXPECT_EQ(ara.CotDivisa.toDecimal(), Decimal(950));
        // Declared 9500 a unit against 12.50: an import does not fail, the statistical FOB is
        // the quantity at its statistical value.
        esperado(ara, {"12.5", "12.5", "9500", "0", "0"});
        // The counters are not reset between the two rounds, so 1 in the second round proves that
        // no new request was made.
        EXPECT_EQ(pedidos("sd_edt"), 1);
        EXPECT_EQ(pedidos("sd_impco"), 1);
    }
    const SimServer::Grid edt = ultimoPedido("sd_edt");
    EXPECT_EQ(edt.value(0).value(0), PosicionTotales);
    // The order in which the item data travels: origin, provenance, use, CartPagReg, CartCalDst
    // and the direction. The field at position 1 is not compared.
    EXPECT_EQ(edt.value(0).mid(2), (QStringList{"212", "203", "N", "S", "N", "I"}));
    // The amount leaves with a decimal point although the list holds it with a comma.
    EXPECT_EQ(ultimoPedido("sd_impco").value(0).mid(0, 5),
              (QStringList{"DOL", "PES", "30/12/3000", "10.00", "LIQ"}));
}

// Whether the item must be reviewed does not depend on which rows this call refreshed.
TEST_P(TotalesTest, AnyRowMarkedForReviewMarksTheItem)
{
    // Review is asked for by the first row only, so a flag taken from the last row would come out
    // false.
    respuestasEdt({{"3", "S"}, {"3", "N"}});
    ListaSubitems lista;
    lista.agrega("1,00", "", "1", "", "", "N");
    lista.agrega("1,00", "", "1", "", "", "N");
    CAraCall ara;
    objeto(ara);
    ASSERT_TRUE(TotalAraSBT(lista, ara));
    EXPECT_EQ(lista.filas[0][ColIndicador], u"S");
    EXPECT_EQ(lista.filas[1][ColIndicador], u"N");
    EXPECT_TRUE(ara.InvalidARA) << "refreshed in this call";
    ASSERT_TRUE(TotalAraSBT(lista, ara));
    EXPECT_TRUE(ara.InvalidARA) << "served from the list";

    // The same object still carries true from the call before, so this also proves that the flag
    // is cleared when no row asks for review.
    lista.filas[0][ColIndicador] = QStringLiteral("N");
    ASSERT_TRUE(TotalAraSBT(lista, ara));
    EXPECT_FALSE(ara.InvalidARA);
}

TEST_P(TotalesTest, TheListsFailuresNameTheirStep)
{
    // QB03 is deliberately not registered for the position, which makes the third case refuse it.
    db().Execute(QStringLiteral("INSERT INTO SUFVAL (SUFVAL, DESCRIP, ZUR) VALUES "
                                "('QB01', '', ?), ('QB02', '', ?), ('AD', '', ?)"),
                 {PosicionTotales, PosicionTotales, PosicionTotales});
    // The last two columns tell how far the refresh got. A statistical value that fails leaves the
    // rate at 7, because the quote has not been stored by then; a quote of 0 is stored before it
    // is refused; refused suffixes are blanked in the list.
    const struct
    {
        const char *nombre;
        const char *posicion;
        const char *moneda;
        bool conSufijos;
        int numero;
        const char *fuente;
        const char *descripcion;
        const char *cotDivisa; // after the failure
        const char *sufijosDespues;
    } casos[] = {
        {"statistical value not available", "9999.99.99.9999", "DOL", false, 16, "CallEdt",
         "No se pudo enviar el pedido", "7", "QB03-"},
        {"quote of 0", "1234.56.78.9001", "ZZZ", false, ZelError::DomainNumber, "CalculoCotizacion",
         "El sistema central no devolvió una cotización válida de ZZZ a PES al 30/12/3000 "
         "(cotización \"0\", importe \"0.00\").",
         "0", "QB03-"},
        {"suffixes refused", "1234.56.78.9001", "DOL", true, ZelError::DomainNumber, "CheckSuf",
         "El sufijo QB03 no corresponde a la posición 1234.56.78.9001.", "7", ""},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        ListaSubitems lista;
        // The first row is current and the second stale, so the error arises after one row has
        // already been dealt with, and the totals must still not be set.
        lista.agrega("1", "100,00", "10", "12", "N", "S");
        lista.agrega("1,00", "", "1", "", "", "N", "QB03-");
        CAraCall ara;
        objeto(ara, QString::fromLatin1(c.posicion));
        ara.cddtdevfob = QString::fromLatin1(c.moneda);
        ara.PosTieneSuf = c.conSufijos;
        ara.CotDivisa = Decimal(7);
        ara.MontoFOBEstadistico = Decimal(5);
        const int edtAntes = pedidos("sd_edt");
        try {
            TotalAraSBT(lista, ara);
            ADD_FAILURE() << "no error";
        } catch (const ZelError &e) {
            EXPECT_EQ(e.number(), c.numero);
            EXPECT_EQ(e.source(),
                      QString::fromLatin1(c.fuente) + QStringLiteral(" - AraCallFnc.TotalAraSBT"));
            EXPECT_EQ(e.description(), QString::fromUtf8(c.descripcion));
        }
        EXPECT_EQ(ara.CotDivisa.toDecimal(), decimalDe(c.cotDivisa));
        EXPECT_EQ(lista.filas[1][ColSufijos], QString::fromLatin1(c.sufijosDespues));
        // The row stays stale, so a later call would try it again.
        EXPECT_EQ(lista.filas[1][ColActualizado], u"N");
        EXPECT_EQ(ara.MontoFOBEstadistico.toDecimal(), Decimal(5)) << "no totals set";
        if (c.conSufijos) {
            EXPECT_EQ(pedidos("sd_edt"), edtAntes) << "refused before asking";
        }
    }

    // A checker that cannot be prepared for the position.
    ListaSubitems lista;
    // The only row is current, yet the call fails: the suffix checker is prepared for the position
    // whether or not a row needs refreshing.
    lista.agrega("1", "100,00", "10", "12", "N", "S");
    CAraCall ara;
    objeto(ara, QStringLiteral(" "));
    ara.PosTieneSuf = true;
    try {
        TotalAraSBT(lista, ara);
        ADD_FAILURE() << "no error";
    } catch (const ZelError &e) {
        EXPECT_EQ(e.source(), u"InitSufObj - AraCallFnc.TotalAraSBT");
        EXPECT_FALSE(e.description().isEmpty());
    }
}

TEST_P(TotalesTest, AcceptedSuffixesAreNormalisedAndSent)
{
    db().Execute(QStringLiteral("INSERT INTO SUFVAL (SUFVAL, DESCRIP, ZUR) VALUES "
                                "('QB01', '', ?), ('QB02', '', ?), ('AD', '', ?)"),
                 {PosicionTotales, PosicionTotales, PosicionTotales});
    ListaSubitems lista;
    // Lower case and in the other order on purpose: the result starts with QB02 and has AD in
    // capitals, while the text in brackets keeps its own case.
    lista.agrega("1,00", "", "1", "", "", "N", "ad(Rojo)-qb02");
    CAraCall ara;
    objeto(ara);
    ara.PosTieneSuf = true;
    ASSERT_TRUE(TotalAraSBT(lista, ara));
    const QString normal = lista.filas[0][ColSufijos];
    EXPECT_TRUE(normal.startsWith(u"QB02")) << normal.toStdString();
    EXPECT_TRUE(normal.contains(u"AD(Rojo)")) << normal.toStdString();
    EXPECT_EQ(pedidos("sd_edt"), 1);
}

// The stored sub-items: every one refreshed and written back, on both back ends.
TEST_P(TotalesTest, TheStoredSubItemsAreRefreshedWrittenAndSummed)
{
    // The second reply carries no value. That is not an error: the sub-item is stored with value 0
    // and counts at its declared FOB, so the total is 12 x 10 + 50 = 170.
    respuestasEdt({{"12", "N"}, {"!OK"}});
    subitem("0001", Value(Decimal(100)), Value(Decimal(10)));
    subitem("0002", Value(Decimal(50)), Value(Decimal(5)));
    CAraCall ara;
    objeto(ara);
    // The FOB is already in the settlement currency, so the rate is 1 and the amounts written back
    // equal the declared ones.
    ara.cddtdevfob = QStringLiteral("PES");
    ASSERT_TRUE(TotalAraSBT_DB(ara));
    esperado(ara, {"170", "12", "10", "100", "120"});
    EXPECT_FALSE(ara.InvalidARA);
    EXPECT_EQ(ara.CotDivisa.toDecimal(), Decimal(1));

    Recordset rs;
    ASSERT_TRUE(db().GetRs(QStringLiteral("SELECT ISBT, MSBTFOBDOL, QSBTVALST FROM SBT WHERE "
                                          "IDDT = ? ORDER BY ISBT"),
                           {IdTotales}, rs));
    // Expected in ISBT order, as the query sorts them: converted FOB and statistical value.
    const char *escritos[][2] = {{"100", "12"}, {"50", "0"}};
    for (const auto &e : escritos) {
        ASSERT_FALSE(rs.eof());
        EXPECT_EQ(UtilFnc::LeeCampoDecimal(rs.value(1)), decimalDe(e[0]));
        EXPECT_EQ(UtilFnc::LeeCampoDecimal(rs.value(2)), decimalDe(e[1]));
        rs.moveNext();
    }
}

TEST_P(TotalesTest, AStoredSubItemOfQuantityZeroFailsAnImportWithAnyValue)
{
    // With quantity 0 the declared unit value counts as 0, so the value 12 is above it. That
    // sub-item adds 50 to the failed FOB and nothing at its statistical value; the unit values
    // become 120 / 10 = 12 and 150 / 10 = 15. The S of its reply also marks the item for review.
    respuestasEdt({{"12", "N"}, {"12", "S"}});
    subitem("0001", Value(Decimal(100)), Value(Decimal(10)));
    subitem("0002", Value(Decimal(50)), Value(Decimal(0)));
    CAraCall ara;
    objeto(ara);
    ara.cddtdevfob = QStringLiteral("PES");
    ASSERT_TRUE(TotalAraSBT_DB(ara));
    // Both fail: 150 of FOB valued at 120 over 10 units.
    esperado(ara, {"120", "12", "15", "150", "120"});
    EXPECT_TRUE(ara.InvalidARA);
}

TEST_P(TotalesTest, TheStoredSubItemsFailuresKeepWhatWasWrittenBefore)
{
    // An item with no stored sub-items is an error, not a total of zero, and it is raised before
    // anything is requested.
    CAraCall ara;
    objeto(ara);
    try {
        TotalAraSBT_DB(ara);
        ADD_FAILURE() << "no error";
    } catch (const ZelError &e) {
        EXPECT_EQ(e.number(), ZelError::DomainNumber);
        EXPECT_EQ(e.source(), u"GetRs - AraCallFnc.TotalAraSBT_DB");
        EXPECT_EQ(e.description(), u"No se encuentra la información de los subítems");
    }
    EXPECT_EQ(pedidos("sd_edt"), 0);

    // The first sub-item is complete when the second request fails. Sub-items are written one at a
    // time, so the first keeps its 100 x 950 = 95000 and the second stays Null.
    respuestasEdt({{"12", "N"}, {"ERR"}});
    subitem("0001", Value(Decimal(100)), Value(Decimal(10)));
    subitem("0002", Value(Decimal(50)), Value(Decimal(5)));
    try {
        TotalAraSBT_DB(ara);
        ADD_FAILURE() << "no error";
    } catch (const ZelError &e) {
        EXPECT_EQ(e.number(), 16);
        EXPECT_EQ(e.source(), u"CallEdt - AraCallFnc.TotalAraSBT_DB");
    }
    Recordset rs;
    ASSERT_TRUE(db().GetRs(QStringLiteral("SELECT MSBTFOBDOL FROM SBT WHERE IDDT = ? "
                                          "ORDER BY ISBT"),
                           {IdTotales}, rs));
    EXPECT_EQ(UtilFnc::LeeCampoDecimal(rs.value(0)), Decimal(95000)) << "the first was kept";
    rs.moveNext();
    EXPECT_TRUE(rs.value(0).isNull()) << "the second was never reached";
}

TEST_P(TotalesTest, AnItemWithoutSubItemsInBothDirections)
{
    // The same 100 over 10 units, 10 a unit against 12.5, fails as an import but not as an export;
    // at 200 the declared 20 is above 12.5 and the export fails. Without quantity the declared
    // unit value is 0, so an import fails for its whole FOB and is worth 0. Without a statistical
    // value the declared 100 and 10 are used.
    const struct
    {
        const char *nombre;
        const char *impExp;
        const char *posicion;
        const char *fob, *cantidad;
        Resultado r;
        bool revisar;
    } casos[] = {
        {"import below its statistical value",
         "I",
         "1234.56.78.9001",
         "100",
         "10",
         {"125", "12.5", "10", "100", "125"},
         false},
        {"export below its statistical value: no failure",
         "E",
         "1234.56.78.9001",
         "100",
         "10",
         {"125", "12.5", "10", "0", "0"},
         false},
        {"export above its statistical value",
         "E",
         "1234.56.78.9001",
         "200",
         "10",
         {"125", "12.5", "20", "200", "125"},
         false},
        {"import without quantity",
         "I",
         "1234.56.78.9001",
         "100",
         "0",
         {"0", "12.5", "0", "100", "0"},
         false},
        {"export without quantity nor value never fails",
         "E",
         "4567.21.00.0011",
         "100",
         "0",
         {"0", "0", "0", "0", "0"},
         false},
        {"to be reviewed",
         "I",
         "1234.56.78.9002",
         "100",
         "10",
         {"32.5", "3.25", "10", "0", "0"},
         true},
        {"no statistical value: the declared one",
         "I",
         "4567.21.00.0011",
         "100",
         "10",
         {"100", "10", "10", "0", "0"},
         false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        Constantes::gImpExp = QString::fromLatin1(c.impExp);
        CAraCall ara;
        objeto(ara, QString::fromLatin1(c.posicion));
        // This FOB is already converted, which is why no quote is requested and the rate of 7
        // stays.
        ara.ConvMARTFOB = decimalDe(c.fob);
        ara.QartuntEst = decimalDe(c.cantidad);
        ara.CotDivisa = Decimal(7);
        ASSERT_TRUE(TotalARANoSBT(ara));
        esperado(ara, c.r);
        EXPECT_EQ(ara.InvalidARA, c.revisar);
        EXPECT_EQ(ara.CotDivisa.toDecimal(), Decimal(7));
    }
    EXPECT_EQ(pedidos("sd_impco"), 0);

    CAraCall ara;
    objeto(ara, QStringLiteral("9999.99.99.9999"));
    try {
        TotalARANoSBT(ara);
        ADD_FAILURE() << "no error";
    } catch (const ZelError &e) {
        EXPECT_EQ(e.number(), 16);
        EXPECT_EQ(e.source(), u"CallEdt - AraCallFnc.TotalARANoSBT");
        EXPECT_EQ(e.description(), u"No se pudo enviar el pedido");
    }
}

TEST_P(TotalesTest, TheValueTestLooksAtTheDirection)
{
    const struct
    {
        const char *impExp;
        int est, dcl;
        bool falla;
    } casos[] = {{"I", 12, 10, true}, {"I", 8, 10, false},  {"I", 10, 10, false},
                 {"E", 8, 10, true},  {"E", 12, 10, false}, {"E", 10, 10, false},
                 {"X", 8, 10, true}};
    for (const auto &c : casos) {
        Constantes::gImpExp = QString::fromLatin1(c.impExp);
        EXPECT_EQ(CheckValorEst(Decimal(c.est), Decimal(c.dcl)), c.falla)
            << c.impExp << " " << c.est << " vs " << c.dcl;
    }
}

} // namespace
