// What the cancellation rules stand on: which subregimes cancel, the agency tallies, and the
// drawback lines of a cancellation list (the central system's reply, the input groups).
#include "BatchFncCancelacionesDbk.h"
#include "BatchFncSubregimen.h"
#include "CCtc.h"
#include "CItos.h"
#include "CatalogoIdentificadores.h"
#include "CancelacionRespuesta.h"
#include "CtcFnc.h"
#include "DbTest.h"
#include "Entrel.h"
#include "FItemFilas.h"
#include "Globals.h"
#include "Recordset.h"
#include "SimFixture.h"
#include "TercerorsOrgSrv.h"
#include "ZelError.h"

#include <QDate>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The tallies end at A = 2 + 3 = 5 and B = 5. A quantity of 5 passes and 10, their total, does
// not, so each agency has to account for the whole quantity by itself rather than share it with
// the others.
TEST(CItosTest, TalliesPerAgencyInFirstSeenOrder)
{
    CItos itos;
    EXPECT_TRUE(itos.VerifCantidad(Decimal(7))); // none yet: any quantity
    CIto &a = itos.Update(QStringLiteral("A"), Decimal(2));
    itos.Update(QStringLiteral("B"), Decimal(5));
    // B was added in between, so this also shows that the reference returned for A stays good
    // while the collection grows, and that a repeated code adds to its tally instead of opening
    // another.
    EXPECT_EQ(&itos.Update(QStringLiteral("A"), Decimal(3)), &a);
    EXPECT_EQ(itos.Count(), 2);
    EXPECT_EQ(a.Cantidad, Decimal(5));
    EXPECT_TRUE(itos.VerifCantidad(Decimal(5)));
    EXPECT_FALSE(itos.VerifCantidad(Decimal(10)));
    // Exact: no tolerance, and codes compared with their case.
    itos.Update(QStringLiteral("a"), *Decimal::parseDot(QStringLiteral("4.999")));
    EXPECT_EQ(itos.Count(), 3);
    // A and B still stand at 5; the new tally of 4.999 alone is enough to refuse.
    EXPECT_FALSE(itos.VerifCantidad(Decimal(5)));
}

// Subregime IC04 (open declaration), the entry subregimes EN01 (agency ORG1), EN02 (no agency)
// and the exit one SA01 (agency column filled, not an entry).
class CancelacionSubregimenTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or fatal failure inside DbTest::SetUp ends only that function, so it has to be
        // asked about here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        Constantes::gSi = QStringLiteral("S");
        Constantes::gNo = QStringLiteral("N");
        Constantes::gMainHost = QStringLiteral("NODOT");
        // The operation date lies between the two end dates the tests use: rows ending in 2020 are
        // over by then and those ending in 3999 are in force.
        db().setOperDate(QStringLiteral("15/05/2025"));
        m_sim.routeServices(db(), Constantes::gMainHost);
        db().Execute(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT) VALUES "
                                    "('TABON', 1, 'S'), ('TABON', 2, 'N')"));
        // Each row changes one thing from EN01: EN02 has a null agency, SA01 is not an entry, and
        // VE01 ended in 2020. The agency codes differ so that a wrong row would be recognised by
        // its value.
        const struct
        {
            const char *ista;
            const char *ent;
            const char *org;
            QDate fin;
        } sta[] = {{"EN01", "S", "ORG1", QDate(3999, 1, 1)},
                   {"EN02", "S", nullptr, QDate(3999, 1, 1)},
                   {"SA01", "N", "ORG3", QDate(3999, 1, 1)},
                   {"VE01", "S", "ORG4", QDate(2020, 1, 1)}};
        for (const auto &s : sta)
            db().Execute(QStringLiteral("INSERT INTO STA (ISTA, DSTAEFF, DSTAFIN, CSTAENT, CSTAORG) "
                                        "VALUES (?, ?, ?, ?, ?)"),
                         {QString::fromLatin1(s.ista), Value(QDate(2000, 1, 1)), Value(s.fin),
                          QString::fromLatin1(s.ent),
                          s.org ? Value(QString::fromLatin1(s.org)) : Value::null()});
    }

    // Adds an STR row of type 'G' valid from 2000. A null candd stores a database Null, which the
    // tests tell apart from "N".
    void str(const char *ista, const char *candd, const QDate &fin = QDate(3999, 1, 1))
    {
        db().Execute(QStringLiteral("INSERT INTO STR (ISTA, CSTRTYPART, CSTRCANDDT, DSTREFF, "
                                    "DSTRFIN) VALUES (?, 'G', ?, ?, ?)"),
                     {QString::fromLatin1(ista), candd ? Value(QString::fromLatin1(candd))
                                                       : Value::null(),
                      Value(QDate(2000, 1, 1)), Value(fin)});
    }

    SimFixture m_sim;
};
ZEL_DB_TEST_SUITE(CancelacionSubregimenTest);

// Type "D" does not cancel. Type "G" is held back only by a row in force that says "N": "S", Null,
// a lapsed row and no row at all let it cancel. An empty type or a lower-case "g" is not taken for
// "G", so IC04 cancels for them although its row says "N".
TEST_P(CancelacionSubregimenTest, ItemTypesThatCancel)
{
    if (IsSkipped())
        return;
    str("IC04", "N");
    str("IC05", "S");
    str("IC06", "N", QDate(2020, 1, 1)); // no longer valid
    str("IC07", nullptr);
    str("I'C8", "N"); // a quote in the code reaches the query as a value
    const struct
    {
        const char *tipo;
        const char *subregimen;
        bool cancela;
    } casos[] = {
        {"D", "IC05", false}, {"D", "XX99", false}, {"G", "IC04", false}, {"G", "IC05", true},
        {"G", "IC06", true},  {"G", "IC07", true},  {"G", "XX99", true},  {"", "IC04", true},
        {"g", "IC04", true},  {"G", "I'C8", false},
    };
    for (const auto &c : casos)
        EXPECT_EQ(BatchFnc::ItemCancela(QString::fromLatin1(c.tipo),
                                        QString::fromLatin1(c.subregimen)),
                  c.cancela)
            << c.tipo << " " << c.subregimen;
}

// An agency is given back only for an entry subregime, in force at the date passed, with the
// column filled. A Null agency, an exit subregime, a lapsed one and an unknown code all give the
// same empty text.
TEST_P(CancelacionSubregimenTest, AgencyOfAnEntrySubregime)
{
    if (IsSkipped())
        return;
    const struct
    {
        const char *subregimen;
        const char *organismo;
    } casos[] = {{"EN01", "ORG1"}, {"EN02", ""}, {"SA01", ""}, {"VE01", ""}, {"XX99", ""}};
    for (const auto &c : casos)
        EXPECT_EQ(BatchFnc::getOrganismo(QString::fromLatin1(c.subregimen),
                                         QStringLiteral("15/05/2025")),
                  QString::fromLatin1(c.organismo))
            << c.subregimen;
    // At a date of its validity the lapsed one has its agency.
    EXPECT_EQ(BatchFnc::getOrganismo(QStringLiteral("VE01"), QStringLiteral("01/01/2010")),
              u"ORG4");
}

// The permission is asked of the simulated server, and numero reports only a failure to ask. A
// refusal returns false with numero still at -1, which lets a caller tell "not allowed" from
// "could not be asked". Lower-case "ec01" is refused, and swapping the two codes changes the
// answer.
TEST_P(CancelacionSubregimenTest, PermissionToCancelAnotherSubregime)
{
    if (IsSkipped())
        return;
    const struct
    {
        const char *cancela;
        const char *cancelado;
        bool permite;
    } casos[] = {{"EC01", "IT14", true}, {"IC04", "ITR1", true}, {"EC01", "IC05", false},
                 {"ec01", "IT14", false}, {"IT14", "EC01", false}};
    for (const auto &c : casos) {
        // A value the function is not expected to set, so an untouched number can be recognised.
        qint32 numero = -1;
        EXPECT_EQ(BatchFnc::ValidaSCT_Srv(QString::fromLatin1(c.cancela),
                                          QString::fromLatin1(c.cancelado), numero),
                  c.permite)
            << c.cancela << " " << c.cancelado;
        EXPECT_EQ(numero, -1); // a refusal leaves the number alone
    }
    // The loop's last case was IT14 cancelling EC01, so this shows that the request is one row
    // with the cancelling code first.
    EXPECT_EQ(m_sim.server().lastRequest(QStringLiteral("sd_cansal")),
              (SimServer::Grid{{"IT14", "EC01"}}));

    // A reply whose status differs from "OK" only in its case is a refusal.
    m_sim.server().setHandler(QStringLiteral("sd_cansal"),
                              [](const QString &, const SimServer::Grid &) {
                                  return SimServer::Grid{{QStringLiteral("ok")}};
                              });
    qint32 numero = -1;
    EXPECT_FALSE(BatchFnc::ValidaSCT_Srv(QStringLiteral("EC01"), QStringLiteral("IT14"), numero));
    EXPECT_EQ(numero, -1);

    // Without rows in SRV the service has no route, and the failure is reported as 14.
    db().Execute(QStringLiteral("DELETE FROM SRV"));
    EXPECT_FALSE(BatchFnc::ValidaSCT_Srv(QStringLiteral("EC01"), QStringLiteral("IT14"), numero));
    EXPECT_EQ(numero, 14);
    // The route has to be put back before the server is stopped. Otherwise the next call would
    // fail again for want of a route and give 14 instead of the 16 expected from a server that
    // does not respond.
    m_sim.routeServices(db(), Constantes::gMainHost);
    m_sim.stop();
    // Reset so that the 14 of the previous call can't be mistaken for a result of this one.
    numero = -1;
    EXPECT_FALSE(BatchFnc::ValidaSCT_Srv(QStringLiteral("EC01"), QStringLiteral("IT14"), numero));
    EXPECT_EQ(numero, 16);
}

// The stored lines of item 0001 of the open declaration, grouped by file and order number: a
// declared quantity of 10 with QIIM 2 and QETI 4 allows 5 a group.
TEST_P(CancelacionSubregimenTest, StoredLinesAgainstTheDeclaredQuantity)
{
    if (IsSkipped())
        return;
    Constantes::gIddtActual = QStringLiteral("25001IC04000001@");
    struct Linea
    {
        const char *expte;
        const char *orden;
        const char *cantidad; // nullptr: Null
        const char *qiim;
        const char *qeti;
    };
    // The limit is 10 x 2 / 4 = 5. So 3 + 2 passes, 3 + 3 = 6 fails, and two orders of 3 each pass
    // apart. In the first-line case the second line alone would allow 10 x 4 / 4 = 10, yet 6 fails
    // because the first line's 5 rules. In the Null cases the 9 would be over the limit, which
    // shows that the Null is what lets the group pass.
    const struct
    {
        const char *caso;
        QList<Linea> lineas;
        bool pasa;
        const char *orden;
        const char *expte;
        bool conMotivo;
    } casos[] = {
        {"no lines", {}, true, "", "", false},
        {"3 and 2: at the limit", {{"E1", "7", "3", "2", "4"}, {"E1", "7", "2", "2", "4"}}, true,
         "", "", false},
        {"3 and 3: over it", {{"E1", "7", "3", "2", "4"}, {"E1", "7", "3", "2", "4"}}, false, "7",
         "E1", false},
        {"two order numbers summed apart",
         {{"E1", "7", "3", "2", "4"}, {"E1", "8", "3", "2", "4"}}, true, "", "", false},
        {"the limit of the group's first line",
         {{"E1", "7", "3", "2", "4"}, {"E1", "7", "3", "4", "4"}}, false, "7", "E1", false},
        {"a Null quantity lets the group pass",
         {{"E1", "7", "9", "2", "4"}, {"E1", "7", nullptr, "2", "4"}}, true, "", "", false},
        {"a Null QETI lets it pass", {{"E1", "7", "9", "2", nullptr}}, true, "", "", false},
        {"a QETI of 0 is a finding, not a division error",
         {{"E1", "7", "1", "2", "4"}, {"E2", "3", "1", "2", "0"}}, false, "3", "E2", true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // Each case starts from an empty table, or the groups of the case before would add to its
        // sums.
        db().Execute(QStringLiteral("DELETE FROM DCN"));
        // Numbers the lines of a case, so two lines with the same file and order still differ in
        // their subitem.
        int sub = 0;
        // Quantities are written with a decimal point in the table above; a null pointer becomes a
        // database Null, not a zero.
        const auto numero = [](const char *t) {
            return t ? Value(*Decimal::parseDot(QString::fromLatin1(t))) : Value::null();
        };
        for (const Linea &l : c.lineas)
            db().Execute(QStringLiteral("INSERT INTO DCN (IDCN, NDCNART, IDCNAPU, NDCNARTAPU, "
                                        "NDCNSBTAPU, CDCNEXPAPU, NDCNORDEN, QDCNAPU, QIIM, QETI) "
                                        "VALUES (?, '0001', '24001IC04000101S', '0001', ?, ?, ?, "
                                        "?, ?, ?)"),
                         {Constantes::gIddtActual, QString::number(++sub),
                          QString::fromLatin1(l.expte), QString::fromLatin1(l.orden),
                          numero(l.cantidad), numero(l.qiim), numero(l.qeti)});
        // Lines of another item do not count.
        db().Execute(QStringLiteral("INSERT INTO DCN (IDCN, NDCNART, IDCNAPU, NDCNARTAPU, "
                                    "NDCNSBTAPU, CDCNEXPAPU, NDCNORDEN, QDCNAPU, QIIM, QETI) "
                                    "VALUES (?, '0002', 'X', '1', '1', 'E1', '7', 99, 2, 4)"),
                     {Constantes::gIddtActual});
        // Marker texts: a check that passes must leave both outputs alone, and one that fails must
        // replace them with the order and file of the group at fault.
        QString orden = QStringLiteral("sin tocar");
        QString expte = QStringLiteral("sin tocar");
        QString motivo;
        EXPECT_EQ(BatchFnc::ValidaCantidadesDCN(QStringLiteral("0001"), Decimal(10), orden, expte,
                                                motivo),
                  c.pasa);
        EXPECT_EQ(orden, c.pasa ? QStringLiteral("sin tocar") : QString::fromLatin1(c.orden));
        EXPECT_EQ(expte, c.pasa ? QStringLiteral("sin tocar") : QString::fromLatin1(c.expte));
        // Only the QETI of 0 comes with a reason. A group that is merely over its limit is told by
        // its order and file alone.
        EXPECT_EQ(!motivo.isEmpty(), c.conMotivo) << motivo.toStdString();
    }
}

// A form with a cancellation list and a declared quantity, as the item forms have them.
class ListaDbkTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Constantes::gSi = QStringLiteral("S");
        Constantes::gNo = QStringLiteral("N");
        // The functions under test are handed only m_form, so the list and the quantity must be
        // its children and carry the object names they have there. The form owns them, and nothing
        // is deleted by hand.
        auto *layout = new QVBoxLayout(&m_form);
        m_lista = new QTreeWidget(&m_form);
        m_lista->setObjectName(QStringLiteral("lstCancel"));
        // The tests use columns up to index 20, hence 21.
        m_lista->setColumnCount(21);
        m_cantidad = new Entrel(&m_form);
        m_cantidad->setObjectName(QStringLiteral("AcQartuntdcl"));
        m_cantidad->setValue(Value(Decimal(10)));
        layout->addWidget(m_lista);
        layout->addWidget(m_cantidad);
    }

    // Adds a line that is not a drawback one, marked by "N" in column 10; dbk turns it into "S".
    // The list takes ownership of the row, and the pointer returned is for reading or changing it
    // in the test.
    QTreeWidgetItem *fila(const char *declaracion, const char *item, const char *subitem)
    {
        QStringList c(21);
        c[0] = QString::fromLatin1(declaracion);
        c[1] = QString::fromLatin1(item);
        c[2] = QString::fromLatin1(subitem);
        c[10] = QStringLiteral("N");
        auto *f = new QTreeWidgetItem(c);
        m_lista->addTopLevelItem(f);
        return f;
    }

    // A drawback line of quantity, file, order, QETI and QIIM.
    void dbk(const char *cantidad, const char *expte, const char *orden, const char *qeti,
             const char *qiim)
    {
        QTreeWidgetItem *f = fila("24001IC04000101S", "1", "1");
        f->setText(4, QString::fromLatin1(cantidad));
        f->setText(5, QString::fromLatin1(expte));
        f->setText(6, QString::fromLatin1(orden));
        f->setText(10, QStringLiteral("S"));
        // Column 18 is QETI and column 19 is QIIM, and dbk takes its last two arguments in that
        // order. It is the reverse of the Linea rows of the stored-lines test, where QIIM comes
        // first.
        f->setText(18, QString::fromLatin1(qeti));
        f->setText(19, QString::fromLatin1(qiim));
    }

    // Builds a server reply for one line with constant figures, so a test varies only the status
    // and the line it names. A status other than "OK" is itself the reason for the refusal.
    static RespuestaCancelacion respuesta(const QString &ok, const char *iddApu, const char *nart,
                                          const char *isbt)
    {
        RespuestaCancelacion r;
        r.pon(QStringLiteral("OK"), ok);
        r.pon(QStringLiteral("C1"), QString::fromLatin1(iddApu));
        r.pon(QStringLiteral("C2"), QStringLiteral("8471.30.12.000B"));
        r.pon(QStringLiteral("C3"), QStringLiteral("630"));
        // Amounts travel with a decimal point, and the row shows them in the local form: "1234.5"
        // becomes "1.234,50" in column 13.
        r.pon(QStringLiteral("Q630"), QStringLiteral("1234.5"));
        r.pon(QStringLiteral("TAX632"), QStringLiteral("632"));
        r.pon(QStringLiteral("Q632"), QStringLiteral("2"));
        r.pon(QStringLiteral("NCMS"), QStringLiteral("S"));
        r.pon(QStringLiteral("QETI"), QStringLiteral("4"));
        r.pon(QStringLiteral("QIIM"), QStringLiteral("2"));
        r.pon(QStringLiteral("IDDAPU"), QString::fromLatin1(iddApu));
        r.pon(QStringLiteral("NARTAPU"), QString::fromLatin1(nart));
        r.pon(QStringLiteral("ISBTAPU"), QString::fromLatin1(isbt));
        return r;
    }

    static QStringList columnas(const QTreeWidgetItem *f, std::initializer_list<int> indices)
    {
        QStringList textos;
        for (int i : indices)
            textos.append(f->text(i));
        return textos;
    }

    // Counts the rows of the work table GRP whoever put them there, so a test can tell what is
    // left after an examination.
    int grp()
    {
        Recordset rs;
        db().GetRs(QStringLiteral("SELECT COUNT(*) FROM GRP"), {}, rs);
        return rs.value(0).toInt();
    }

    QWidget m_form;
    QTreeWidget *m_lista = nullptr;
    Entrel *m_cantidad = nullptr;
    QStringList m_sinFila;
};
ZEL_DB_TEST_SUITE(ListaDbkTest);

// The result is the position counted from 1, and one past the end when there is no match, here 3
// for two rows. Zeros are stripped from the row and not from the argument: the row "0012" is found
// by "12", while "012" finds nothing. A subitem "0000" answers to "0" but not to "00", and the
// declaration is compared with its case.
TEST_P(ListaDbkTest, FindsTheLineByNumbersWithoutLeadingZeros)
{
    if (IsSkipped())
        return;
    fila("24001IC04000101S", "0012", "0000");
    fila("24001IC04000101S", "0013", "0001");
    const struct
    {
        const char *declaracion;
        const char *item;
        const char *subitem;
        qint32 indice;
    } casos[] = {{"24001IC04000101S", "12", "0", 1},  {"24001IC04000101S", "13", "1", 2},
                 {"24001IC04000101S", "012", "0", 3}, {"24001ic04000101s", "12", "0", 3},
                 {"24001IC04000101S", "12", "00", 3}};
    for (const auto &c : casos)
        EXPECT_EQ(BatchFnc::BuscaCancelacion(QString::fromLatin1(c.declaracion),
                                             QString::fromLatin1(c.item),
                                             QString::fromLatin1(c.subitem), m_form),
                  c.indice)
            << c.declaracion << " " << c.item << " " << c.subitem;
}

// True means that something was refused or had no row; an empty reply is false and changes
// nothing. The replies name items both as "1" and as "0002" and each finds its row, so leading
// zeros do not matter in this reply, unlike in the agency and certificate ones below.
TEST_P(ListaDbkTest, ReplyWrittenIntoItsRows)
{
    if (IsSkipped())
        return;
    QTreeWidgetItem *a = fila("24001IC04000101S", "0001", "0001");
    QTreeWidgetItem *b = fila("24001IC04000101S", "0002", "0001");
    EXPECT_FALSE(BatchFnc::ActualizaCancelacionesDbk({}, m_form, m_sinFila));
    EXPECT_EQ(a->text(10), u"N");

    // b refused first, then accepted by a later reply: it stays bold, its reason goes.
    EXPECT_TRUE(BatchFnc::ActualizaCancelacionesDbk(
        {respuesta(QStringLiteral("OK"), "24001IC04000101S", "1", "1"),
         respuesta(QStringLiteral("Saldo insuficiente"), "24001IC04000101S", "0002", "1")},
        m_form, m_sinFila));
    // An accepted line gets "S" in columns 8 and 10, and the declaration, taxes, amounts and
    // relation from the reply. QETI 4 and QIIM 2 land in columns 18 and 19.
    EXPECT_EQ(columnas(a, {8, 10, 11, 12, 13, 14, 15, 18, 19}),
              (QStringList{"S", "S", "24001IC04000101S", "630", "1.234,50", "632", "2,00", "4,00",
                           "2,00"}));
    EXPECT_EQ(FItemFilas::etiqueta(a), u"S");
    // A refused line is set in bold and keeps its reason in column 16 and as a tooltip. Column 10
    // stays "N", so it does not become a drawback line.
    EXPECT_TRUE(b->font(3).bold());
    EXPECT_EQ(b->text(16), u"Saldo insuficiente");
    EXPECT_EQ(b->toolTip(5), u"Saldo insuficiente");
    EXPECT_EQ(b->text(10), u"N");

    // The same line named again, this time accepted: the reason is emptied in both places and
    // column 10 turns to "S".
    EXPECT_FALSE(BatchFnc::ActualizaCancelacionesDbk(
        {respuesta(QStringLiteral("OK"), "24001IC04000101S", "2", "1")}, m_form, m_sinFila));
    EXPECT_TRUE(b->font(3).bold());
    EXPECT_EQ(b->text(16), u"");
    EXPECT_EQ(b->toolTip(5), u"");
    EXPECT_EQ(b->text(10), u"S");

    EXPECT_TRUE(m_sinFila.isEmpty());

    // A reply line without its row is a finding that names the line; the rows stay.
    EXPECT_TRUE(BatchFnc::ActualizaCancelacionesDbk(
        {respuesta(QStringLiteral("OK"), "24001IC04000101S", "3", "1")}, m_form, m_sinFila));
    EXPECT_EQ(m_sinFila, QStringList{"La respuesta nombra la línea 24001IC04000101S Item:3 "
                                     "Subitem:1, que no está en la lista"});
    EXPECT_EQ(b->text(10), u"S");
}

// sd_canito's result written into the agency lines: found by numbers without leading zeros,
// refused ones marked, accepted ones given their position and the yes tag.
TEST_P(ListaDbkTest, AgencyReplyWrittenIntoItsRows)
{
    if (IsSkipped())
        return;
    QTreeWidgetItem *a = fila("24001IC04000101S", "0002", "0001");
    QTreeWidgetItem *b = fila("24001IC04000101S", "0003", "0001");
    // The row starts with what earlier replies could have left: an input order in column 20, a
    // reason in column 16 and bold type. The checks below show which of these an acceptance
    // clears.
    a->setText(20, QStringLiteral("7"));
    a->setText(16, QStringLiteral("rechazo anterior"));
    QFont negrita = a->font(0);
    negrita.setBold(true);
    a->setFont(3, negrita);
    Recordset lineas;
    Recordset resultado;
    TercerorsOrg::CreaRsCanIto(lineas, resultado);
    // Appends one result row. C4, the position, is left unset when null is given, as in a refused
    // line. The status is read as UTF-8 because one of the texts has an accent.
    const auto agrega = [&resultado](const char *ok, const char *c2, const char *c4) {
        resultado.addNew();
        resultado.setValue(QStringLiteral("OK"), QString::fromUtf8(ok));
        resultado.setValue(QStringLiteral("C1"), QStringLiteral("24001IC04000101S"));
        resultado.setValue(QStringLiteral("C2"), QString::fromLatin1(c2));
        resultado.setValue(QStringLiteral("C3"), QStringLiteral("1"));
        if (c4)
            resultado.setValue(QStringLiteral("C4"), QString::fromLatin1(c4));
        resultado.updateBatch();
    };
    agrega("OK", "2", "3901.10.00.000C");
    agrega("Intervención pendiente", "3", nullptr);
    agrega("OK", "012", "X"); // a number written with a zero finds no row
    resultado.moveLast();      // read from the first row all the same
    EXPECT_TRUE(BatchFnc::ActualizaCancelacionesIto(resultado, m_form, m_sinFila));
    // Acceptance writes the position and empties column 20, but leaves the old reason and the bold
    // type. Column 10 stays "N", so an agency line does not become a drawback one.
    EXPECT_EQ(columnas(a, {3, 10, 16, 20}),
              (QStringList{"3901.10.00.000C", "N", "rechazo anterior", ""}));
    EXPECT_TRUE(a->font(3).bold());
    EXPECT_EQ(FItemFilas::etiqueta(a), u"S");
    EXPECT_EQ(a->toolTip(0), u"");
    EXPECT_TRUE(b->font(3).bold());
    EXPECT_EQ(b->text(16), u"Intervención pendiente");
    EXPECT_EQ(m_sinFila, QStringList{"La respuesta nombra la línea 24001IC04000101S Item:012 "
                                     "Subitem:1, que no está en la lista"});

    // Nothing refused: False.
    TercerorsOrg::CreaRsCanIto(lineas, resultado);
    agrega("OK", "3", "P3");
    m_sinFila.clear();
    EXPECT_FALSE(BatchFnc::ActualizaCancelacionesIto(resultado, m_form, m_sinFila));
    EXPECT_EQ(b->text(3), u"P3");
}

// sd_canctc's reply written into the lines charged to the item's certificate: accepted ones
// name the input line they use and add their quantity to it, refused ones are marked.
TEST_P(ListaDbkTest, CertificateReplyWrittenIntoItsRowsAndInputs)
{
    if (IsSkipped())
        return;
    Constantes::gMainHost = QStringLiteral("NODOT");
    SimFixture sim;
    sim.routeServices(db(), Constantes::gMainHost);

    // The first two fall on input line 1 (the second has no input line of its position);
    // the third asks more than its balance at velna-sim.
    QTreeWidgetItem *a = fila("24001IC04000101S", "0002", "0001");
    QTreeWidgetItem *b = fila("24001IC04000101S", "0001", "0001");
    QTreeWidgetItem *c = fila("23001IT14000077B", "0001", "0001");
    // The quantities are typed as the list shows them, with a decimal comma.
    // Catalogo::ConvierteDecimal turns them into exact decimals when the request is built.
    a->setText(4, QStringLiteral("1,500000"));
    b->setText(4, QStringLiteral("5,000000"));
    c->setText(4, QStringLiteral("400,000000"));
    // A reason of an earlier refusal stays on an accepted row.
    BatchFnc::MarcaErrorCancelacion(b, QStringLiteral("rechazo anterior"));
    // Starting from the no tag shows that the acceptance is what changes it to "S".
    FItemFilas::ponEtiqueta(a, Constantes::gNo);

    CCtc ctc;
    ctc.ICTC = QStringLiteral("CTC00000000001");
    // Two input lines with orders 1 and 2 and nothing used yet. Only the first is drawn on, so the
    // second shows that quantities are not spread over the others.
    ctc.Insumos().Add(1, QStringLiteral("3901.10.00"), QStringLiteral("01"), Decimal(200), 0, 0);
    ctc.Insumos().Add(2, QStringLiteral("7318.15.00"), QStringLiteral("07"), Decimal(40), 0, 0);

    QList<CtcFnc::LineaCancCtc> solicitud;
    QList<RespuestaCancelacion> respuesta;
    CtcFnc::CreaRsCancCtc(solicitud, respuesta);
    for (QTreeWidgetItem *f : {a, b, c}) {
        const Decimal q = Catalogo::ConvierteDecimal(f->text(4));
        CtcFnc::AgregaRegCancCtc(f->text(0), f->text(1), f->text(2), q, q, solicitud);
    }
    QString msg = QStringLiteral("0");
    // Everything after this reads the reply, so a failed call has to end the test here instead of
    // giving a row of misleading failures.
    ASSERT_TRUE(CtcFnc::SrvSdCanCtc(QStringLiteral("20123456786"),
                                    QStringLiteral("8471.30.12.000B"), QStringLiteral("07"),
                                    ctc.ICTC, QStringLiteral("1"), solicitud, respuesta, msg))
        << msg.toStdString();

    // True because of c alone: a and b are accepted.
    EXPECT_TRUE(BatchFnc::ActualizaCancelacionesCtc(respuesta, m_form, ctc, m_sinFila));
    EXPECT_EQ(columnas(a, {3, 10, 16, 20}), (QStringList{"3901.10.00.000C", "N", "", "1"}));
    EXPECT_EQ(FItemFilas::etiqueta(a), u"S");
    // Unlike in the drawback reply, an acceptance here leaves the reason of column 16 in place;
    // only the tooltip is empty afterwards.
    EXPECT_EQ(columnas(b, {3, 10, 16, 20}),
              (QStringList{"8471.30.12.000B", "N", "rechazo anterior", "1"}));
    EXPECT_EQ(b->toolTip(0), u"");
    EXPECT_TRUE(b->font(3).bold());
    EXPECT_TRUE(c->font(3).bold());
    EXPECT_FALSE(c->text(16).isEmpty());
    EXPECT_EQ(c->text(20), u"");
    EXPECT_NE(FItemFilas::etiqueta(c), u"S");
    // 1.5 from a and 5 from b make 6.5 on the first input. The 400 of c was refused and adds
    // nothing.
    EXPECT_EQ(ctc.Insumos().FindOrden(1)->CantUtil, *Decimal::parseDot(QStringLiteral("6.5")));
    EXPECT_EQ(ctc.Insumos().FindOrden(2)->CantUtil, Decimal());
    EXPECT_TRUE(m_sinFila.isEmpty());

    // An accepted reply for one item and one input order, built by hand to reach cases the
    // simulated server did not give above. C5 carries the order as text.
    const auto aceptada = [](const char *nart, const char *orden) {
        RespuestaCancelacion r;
        r.pon(QStringLiteral("OK"), QStringLiteral("OK"));
        r.pon(QStringLiteral("C1"), QStringLiteral("24001IC04000101S"));
        r.pon(QStringLiteral("C2"), QString::fromLatin1(nart));
        r.pon(QStringLiteral("C3"), QStringLiteral("1"));
        r.pon(QStringLiteral("C4"), QStringLiteral("7318.15.00.000X"));
        r.pon(QStringLiteral("C5"), QString::fromLatin1(orden));
        return r;
    };
    // Nothing refused: False. An order no input line has changes no input.
    EXPECT_FALSE(BatchFnc::ActualizaCancelacionesCtc({aceptada("2", "9")}, m_form, ctc, m_sinFila));
    // The row takes the order of the reply even though no input line has it; the quantity used on
    // input 1 stays at 6.5.
    EXPECT_EQ(a->text(20), u"9");
    EXPECT_EQ(ctc.Insumos().FindOrden(1)->CantUtil, *Decimal::parseDot(QStringLiteral("6.5")));

    // A reply line without its row is a finding; an order that is no whole number is the
    // conversion error, before its row is touched.
    EXPECT_TRUE(BatchFnc::ActualizaCancelacionesCtc({aceptada("0002", "1")}, m_form, ctc,
                                                    m_sinFila));
    // An item written "0002" in the reply finds no row although the list shows that very text:
    // rows are compared without their leading zeros, the reply as it comes.
    EXPECT_EQ(m_sinFila, QStringList{"La respuesta nombra la línea 24001IC04000101S Item:0002 "
                                     "Subitem:1, que no está en la lista"});
    try {
        BatchFnc::ActualizaCancelacionesCtc({aceptada("2", "1a")}, m_form, ctc, m_sinFila);
        // Without this a call that raised nothing would end the test as passed.
        ADD_FAILURE() << "no error";
    } catch (const ZelError &e) {
        EXPECT_EQ(e.number(), 13);
    }
    EXPECT_EQ(a->text(20), u"9");
}

// Runs the check of the list itself, which groups the drawback lines by file and order, against
// the declared quantity of 10. The same rows are edited between calls, so each result differs from
// the one before by a single cell.
TEST_P(ListaDbkTest, DrawbackGroupsAgainstTheDeclaredQuantity)
{
    if (IsSkipped())
        return;
    QString orden = QStringLiteral("sin tocar");
    QString expte = QStringLiteral("sin tocar");
    QString motivo;
    // Another workstation of the database in the middle of its own examination: its rows of
    // the shared work table neither count here nor go.
    db().Execute(QStringLiteral("INSERT INTO GRP (ORDEN, EXPTE, QDCNAPU, QIIM, QETI) "
                                "VALUES ('7', 'E1', 100, 2, 4)"));
    // No drawback lines: true.
    fila("24001IC04000101S", "1", "1");
    EXPECT_TRUE(BatchFnc::ValInsumoProducto(orden, expte, motivo, m_form));

    // 10 x 2 / 4 = 5 for file E1 order 7: 3 + 2 pass.
    dbk("3,000000", "E1", "7", "4,00", "2,00");
    dbk("2,000000", "E1", "7", "4,00", "2,00");
    dbk("6,000000", "E2", "7", "4,00", "2,00");
    m_lista->topLevelItem(3)->setText(19, QStringLiteral("3,00")); // E2: 7,5
    // E1 reaches its 5 exactly. E2 allows 10 x 3 / 4 = 7.5 and asks for 6. The order number is 7
    // in both, so they are kept apart by the file; together they would make 11.
    EXPECT_TRUE(BatchFnc::ValInsumoProducto(orden, expte, motivo, m_form));
    EXPECT_EQ(orden, u"sin tocar");

    // One unit more in E1 fails with its order and file.
    m_lista->topLevelItem(2)->setText(4, QStringLiteral("3,000000"));
    // 3 + 3 = 6 against the 5 of E1.
    EXPECT_FALSE(BatchFnc::ValInsumoProducto(orden, expte, motivo, m_form));
    EXPECT_EQ(orden, u"7");
    EXPECT_EQ(expte, u"E1");

    // A group over its limit has no reason text; the order and file say it all.
    EXPECT_TRUE(motivo.isEmpty());

    // A relation of QETI 0 has no allowance: a finding with its file and order, not a
    // division error.
    m_lista->topLevelItem(2)->setText(4, QStringLiteral("2,000000"));
    m_lista->topLevelItem(3)->setText(18, QStringLiteral("0"));
    EXPECT_FALSE(BatchFnc::ValInsumoProducto(orden, expte, motivo, m_form));
    EXPECT_EQ(orden, u"7");
    EXPECT_EQ(expte, u"E2");
    EXPECT_EQ(motivo, u"La cantidad QETI del expediente E2 orden 7 es cero: no hay cantidad "
                      u"permitida que controlar");
    // One row remains, the one inserted for the other workstation at the start. Neither the
    // passing nor the failing calls left rows of their own. Its 100 for order 7 of E1 would also
    // have broken the limit of 5 in the first checks had it been counted.
    EXPECT_EQ(grp(), 1);
}

} // namespace
