/*
 * Checks that storing or deleting an item through GuardaItem changes all its tables together or
 * none of them. The form is filled by formItem and lineaDrawback, gModo chooses between a new item
 * (0), a modified one (1) and a deletion (2), and the result is read back from the database.
 * contenido() turns the stored rows into sorted text, so the failure tests can compare the whole
 * state before and after. Failures come from repeated keys, from a bad value in a list and from an
 * observer that breaks a chosen step of the store. Tests with several cases delete the form and
 * empty tables between cases, because every case uses the same declaration and item number.
 */
#include "FItemFixture.h"

#include "CAraCall.h"
#include "CCtc.h"
#include "CatalogoIdentificadores.h"
#include "Entrel.h"
#include "FItemGraba.h"
#include "Recordset.h"
#include "ScriptedDialogs.h"
#include "ZelError.h"

#include <QDate>
#include <QTreeWidget>

#include <map>
#include <string>

namespace {

// The tables an item's store writes, with the column naming the declaration.
const char *const TablasGrabadas[][2] = {
    {"ART", "IDDT"}, {"SRG", "ISRG"}, {"CPL", "ICPL"}, {"DSC", "IDDT"}, {"DCN", "IDCN"},
    {"CID", "IDDT"}, {"AFI", "IDDT"}, {"RTL", "IDDT"}, {"DSN", "IDDT"}, {"SVL", "IDDT"},
    {"SBT", "IDDT"}, {"MRK", "IDDT"}, {"RGD", "IDDT"}, {"LMSG", "IDDT"}, {"MAPL", "IDDT"},
    {"DCP", "IDDT"}, {"DBK", "IDBK"}, {"TDB", "ITDBIDDTE"},
};

class FItemGrabaTest : public FItemFixture
{
protected:
    void SetUp() override
    {
        FItemFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Message boxes are recorded from here on, so that tests can count them and script their
        // answers.
        m_dialogs = ScriptedDialogs::install();
        // Supplies the code P that a stored cancellation is expected to carry in CDCNETA.
        ptr("TIPECA", 1, "P", "Pendiente");
        // A fixed operation date, so that the registration date of the drawback rows can be
        // compared with 14 March 2025.
        db().setOperDate(QStringLiteral("14/03/2025"));
    }
    void TearDown() override
    {
        // The observer is set through a static function and would outlive the test. Removing it
        // here also covers a test that an ASSERT ended early.
        FItemGraba::setObservadorPaso({});
        FItemFixture::TearDown();
    }

    static void fila(QTreeWidget *lista, const QStringList &columnas)
    {
        auto *row = new QTreeWidgetItem;
        for (int i = 0; i < columnas.size(); ++i)
            row->setText(i, columnas.at(i));
        lista->addTopLevelItem(row);
    }

    // A new item "0001" with an advantage, a cancellation, a certificate input and a locally
    // bought input.
    FItem &formItem(int modo)
    {
        // The values are chosen to show conversions in the stored rows: several have more decimals
        // than their column keeps, and one order number has a letter behind it.
        FItem &form = formConTipo(QStringLiteral("N"));
        form.gModo = modo;
        form.gAraCall->Nart = QStringLiteral("0001");
        form.AcNartext->setText(QStringLiteral("1"));
        form.AcIespnce->setValue(QStringLiteral("0101.21.00.100A"));
        form.AcMartfob->setValue(Decimal::fromDouble(100));
        form.adcCodEAN->setValue(QStringLiteral("7790001000012"));
        new QTreeWidgetItem(form.LVVen, {QStringLiteral("V1"), QStringLiteral("ventaja")});
        // Columns 0 to 20 all exist, though empty. Column 10 tells a drawback line (S) from an
        // ordinary one (N), and column 20 is the certificate mark.
        QStringList canc(21);
        canc[0] = QStringLiteral("03001IC04000009B");
        canc[1] = QStringLiteral("0002");
        canc[2] = QStringLiteral("0000");
        canc[3] = QStringLiteral("0101.21.00.100A");
        canc[4] = QStringLiteral("1,2345678");
        canc[6] = QStringLiteral("12b");
        canc[10] = QStringLiteral("N");
        fila(form.lstCancel, canc);
        fila(form.lVCtc, {QStringLiteral("CTC0001"), QStringLiteral("3"), QStringLiteral("2"),
                          QStringLiteral("55,00")});
        fila(form.lVInsPlz, {QStringLiteral("F-0001"), QStringLiteral("20123456786"),
                             QStringLiteral("0101.21.00"), QStringLiteral("3,456")});
        return form;
    }

    // A drawback line of lstCancel as the drawback check leaves it: the cancelled line, the
    // declaration the central system named (C1), the two tax codes with their amounts, QETI
    // and QIIM, and the certificate mark.
    static void lineaDrawback(FItem &form, const QString &apu, const QString &nartApu,
                              const QString &tax1, const QString &monto1, const QString &tax2,
                              const QString &monto2, const QString &certificado = QString())
    {
        // The S in column 10 is what makes this a drawback line. Column 0 names the cancelled
        // declaration with its final letter and column 11 without it; both are stored, in
        // different columns of TDB.
        QStringList canc(21);
        canc[0] = apu;
        canc[1] = nartApu;
        canc[2] = QStringLiteral("0001");
        canc[3] = QStringLiteral("8471.30.12.000W");
        canc[4] = QStringLiteral("2,500000");
        canc[8] = QStringLiteral("8471.30.12");
        canc[10] = QStringLiteral("S");
        canc[11] = QStringLiteral("03001IC04000009");
        canc[12] = tax1;
        canc[13] = monto1;
        canc[14] = tax2;
        canc[15] = monto2;
        canc[18] = QStringLiteral("7,25");
        canc[19] = QStringLiteral("1,5");
        canc[20] = certificado;
        fila(form.lstCancel, canc);
    }

    // Every stored row of the declaration in the store's tables, as text.
    QStringList contenido()
    {
        // Each row begins with its table name, and the list is sorted at the end, so two snapshots
        // are equal whatever order the database returns the rows in.
        QStringList filas;
        for (const auto &t : TablasGrabadas) {
            Recordset rs;
            db().GetRs(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?")
                           .arg(QLatin1String(t[0]), QLatin1String(t[1])),
                       {Id}, rs);
            for (; !rs.eof(); rs.moveNext()) {
                QStringList celdas{QLatin1String(t[0])};
                // Null gets a text of its own, otherwise a change from null to an empty string
                // would go unnoticed.
                for (int i = 0; i < rs.fieldCount(); ++i)
                    celdas << (rs.value(i).isNull() ? QStringLiteral("<null>")
                                                    : rs.value(i).toText());
                filas << celdas.join(u'|');
            }
        }
        filas.sort();
        return filas;
    }

    // Returns the first column of the first row, and null when there is no row. An isNull() check
    // on the result therefore cannot tell a null column from a missing row.
    Value valor(const QString &sql, const QList<Value> &params = {})
    {
        Recordset rs;
        db().GetRs(sql, params, rs);
        return rs.eof() ? Value::null() : rs.value(0);
    }

    std::shared_ptr<ScriptedDialogs> m_dialogs;
};
ZEL_DB_TEST_SUITE(FItemGrabaTest);

TEST_P(FItemGrabaTest, StoreWritesTheItemAndItsLists)
{
    FItem &form = formItem(0);
    ASSERT_TRUE(form.GuardaItem());

    // The item has an EAN code of its own, which sets the catalogue flag.
    EXPECT_EQ(valor(QStringLiteral("SELECT CARTCATAL FROM ART WHERE IDDT = ? AND NART = '0001'"),
                    {Id}),
              Value("S"));
    // Storing leaves the item as not validated: X is the value of gInvalido.
    EXPECT_EQ(valor(QStringLiteral("SELECT CARTSTUDEV FROM ART WHERE IDDT = ?"), {Id}),
              Value("X"));
    EXPECT_EQ(valor(QStringLiteral("SELECT CSRG FROM SRG WHERE ISRG = ?"), {Id}), Value("V1"));
    // Quantities as their column's format leaves them, the order as its leading number.
    EXPECT_EQ(valor(QStringLiteral("SELECT QDCNAPU FROM DCN WHERE IDCN = ?"), {Id})
                  .toDecimal()
                  .rounded(3),
              *Decimal::parseDot(QStringLiteral("1.235")));
    // Only the leading digits of "12b" are stored.
    EXPECT_EQ(valor(QStringLiteral("SELECT NDCNORDEN FROM DCN WHERE IDCN = ?"), {Id}), Value("12"));
    EXPECT_EQ(valor(QStringLiteral("SELECT CDCNETA FROM DCN WHERE IDCN = ?"), {Id}), Value("P"));
    // Column 20 of the line is empty, so it carries no certificate.
    EXPECT_TRUE(valor(QStringLiteral("SELECT IDCNCTC FROM DCN WHERE IDCN = ?"), {Id}).isNull());
    EXPECT_EQ(valor(QStringLiteral("SELECT NIIMORDEN FROM CID WHERE IDDT = ?"), {Id}).toInt(), 3);
    // The 55,00 shown in the list does not reach the table: the residue reads back as 0.
    EXPECT_EQ(valor(QStringLiteral("SELECT NCIDSRES FROM CID WHERE IDDT = ?"), {Id}).toInt(), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT QAFICANC FROM AFI WHERE IDDT = ?"), {Id}).toDecimal(),
              *Decimal::parseDot(QStringLiteral("3.46")));
    EXPECT_TRUE(m_dialogs->messages().isEmpty());

    // Stored again in modify mode: no row twice.
    const QStringList antes = contenido();
    // The same form is stored again as a modification. The rows of the first store have to be
    // replaced, since adding them once more would either repeat them or break a key.
    form.gModo = 1;
    ASSERT_TRUE(form.GuardaItem());
    EXPECT_EQ(contenido(), antes);
}

// The drawback rows of each kind of cancellation line: one DBK row per tax code the check
// returned (the second alone when the first is missing), one TDB row per drawback line, and
// nothing of either for an ordinary or a certificate line.
TEST_P(FItemGrabaTest, DrawbackLinesWriteTheirDbkAndTdbRows)
{
    // Gives the state PEN that the TDB row is expected to hold in CTDBETA.
    ptr("ETADBK", 1, "PEN", "Pendiente");
    // The second case has an amount without its tax code: 99,00 produces no DBK row, yet the TDB
    // row is still expected to hold it. The last case adds the certificate mark to a drawback
    // line, which must change nothing.
    const struct
    {
        const char *caso;
        const char *tax1, *monto1, *tax2, *monto2;
        const char *certificado;
        QStringList dbk; // CDBKTAX|MDBKTAX of the line, in key order
    } cases[] = {
        {"both tax codes", "630", "1.234,56", "632", "10,5", "", {"630|1234.56", "632|10.50"}},
        {"only the second", "", "99,00", "632", "7,25", "", {"632|7.25"}},
        {"only the first", "630", "3,00", "", "", "", {"630|3.00"}},
        {"drawback line with a certificate mark", "630", "1,00", "632", "2,00", "S",
         {"630|1.00", "632|2.00"}},
    };
    for (const auto &c : cases) {
        FItem &form = formItem(0);
        // Unit and quantity of the item go into the TDB row. A certificate is set too, so that the
        // null certificate expected further down means it was deliberately left out and not that
        // there was none.
        form.AcCartuntdcl->setText(QStringLiteral("07"));
        form.AcQartuntdcl->setValue(*Decimal::parseDot(QStringLiteral("12.5")));
        form.gAraCall->CTC().ICTC = QStringLiteral("CTC0009");
        lineaDrawback(form, QStringLiteral("03001IC04000009B"), QStringLiteral("0003"),
                      QString::fromLatin1(c.tax1), QString::fromUtf8(c.monto1),
                      QString::fromLatin1(c.tax2), QString::fromUtf8(c.monto2),
                      QString::fromLatin1(c.certificado));
        ASSERT_TRUE(form.GuardaItem()) << c.caso;
        EXPECT_TRUE(m_dialogs->messages().isEmpty()) << c.caso;

        QStringList dbk;
        Recordset rs;
        db().GetRs(QStringLiteral("SELECT * FROM DBK ORDER BY CDBKTAX"), {}, rs);
        for (; !rs.eof(); rs.moveNext()) {
            EXPECT_EQ(rs.value(QStringLiteral("IDBK")), Value(Id)) << c.caso;
            EXPECT_EQ(rs.value(QStringLiteral("NDBKARTE")), Value("0001")) << c.caso;
            EXPECT_EQ(rs.value(QStringLiteral("IDBKAPU")), Value("03001IC04000009B")) << c.caso;
            // Item "0003" and sub-item "0001" of the cancelled line are compared as numbers, 3 and
            // 1.
            EXPECT_EQ(rs.value(QStringLiteral("NDBKARTI")).toInt(), 3) << c.caso;
            EXPECT_EQ(rs.value(QStringLiteral("NDBKSBTI")).toInt(), 1) << c.caso;
            EXPECT_EQ(rs.value(QStringLiteral("CDBKNCM")), Value("8471.30.12")) << c.caso;
            EXPECT_EQ(rs.value(QStringLiteral("DDBKREG")).toDateTime().date(),
                      QDate(2025, 3, 14))
                << c.caso;
            // Amounts are written with a point and two decimals for the comparison: the typed
            // 1.234,56 becomes 1234.56 and 10,5 becomes 10.50.
            dbk << rs.value(QStringLiteral("CDBKTAX")).toText() + u'|' +
                       rs.value(QStringLiteral("MDBKTAX")).toDecimal().toDotString(2);
        }
        rs.close();
        EXPECT_EQ(dbk, c.dbk) << c.caso;

        ASSERT_TRUE(db().GetRs(QStringLiteral("SELECT * FROM TDB"), {}, rs)) << c.caso;
        // Reads from the row the recordset stands on, so it must not be used after the moveNext
        // below.
        const auto tdb = [&](const char *columna) { return rs.value(QLatin1String(columna)); };
        EXPECT_EQ(tdb("ITDBIDDTE"), Value(Id)) << c.caso;
        EXPECT_EQ(tdb("NTDBARTE"), Value("0001")) << c.caso;
        EXPECT_EQ(tdb("ITDBEXTI"), Value("03001IC04000009B")) << c.caso;
        EXPECT_EQ(tdb("ITDBIDDTI"), Value("03001IC04000009")) << c.caso;
        EXPECT_EQ(tdb("NTDBARTI").toInt(), 3) << c.caso;
        EXPECT_EQ(tdb("NTDBSBTI").toInt(), 1) << c.caso;
        EXPECT_EQ(tdb("CTDBNCM"), Value("8471.30.12")) << c.caso;
        EXPECT_EQ(tdb("QTDB").toDecimal(), *Decimal::parseDot(QStringLiteral("2.5"))) << c.caso;
        // Both amounts sit in this single row, whichever tax codes are there. The expected value
        // goes through ConvierteDecimal, which also covers the case with an empty amount.
        EXPECT_EQ(tdb("MTDBDER").toDecimal(),
                  Catalogo::ConvierteDecimal(QString::fromUtf8(c.monto1)))
            << c.caso;
        EXPECT_EQ(tdb("MTDBEST").toDecimal(),
                  Catalogo::ConvierteDecimal(QString::fromUtf8(c.monto2)))
            << c.caso;
        EXPECT_EQ(tdb("CTDBETA"), Value("PEN")) << c.caso;
        EXPECT_EQ(tdb("CTDBUMME"), Value("07")) << c.caso;
        EXPECT_EQ(tdb("QTDBDCLE").toDecimal(), *Decimal::parseDot(QStringLiteral("12.5")))
            << c.caso;
        // The item's position 0101.21.00.100A is stored without its last part.
        EXPECT_EQ(tdb("CTDBPOSE"), Value("0101.21.00")) << c.caso;
        EXPECT_TRUE(tdb("ITDBEXTE").isNull()) << c.caso;
        // One TDB row for each drawback line, even where two tax codes gave two DBK rows.
        rs.moveNext();
        EXPECT_TRUE(rs.eof()) << c.caso;
        rs.close();

        // The DCN rows: the drawback line with its quantities and no certificate, the ordinary
        // line of formItem with neither.
        ASSERT_TRUE(db().GetRs(QStringLiteral("SELECT NDCNARTAPU, QETI, QIIM, IDCNCTC, NDCNVER "
                                              "FROM DCN WHERE IDCN = ? ORDER BY NDCNARTAPU"),
                               {Id}, rs))
            << c.caso;
        EXPECT_EQ(rs.value(0), Value("0002")) << c.caso;
        for (int i = 1; i <= 4; ++i)
            EXPECT_TRUE(rs.value(i).isNull()) << c.caso << " column " << i;
        rs.moveNext();
        EXPECT_EQ(rs.value(0), Value("0003")) << c.caso;
        // Columns 18 and 19 of the drawback line, 7,25 and 1,5.
        EXPECT_EQ(rs.value(1).toDecimal(), *Decimal::parseDot(QStringLiteral("7.25"))) << c.caso;
        EXPECT_EQ(rs.value(2).toDecimal(), *Decimal::parseDot(QStringLiteral("1.5"))) << c.caso;
        EXPECT_TRUE(rs.value(3).isNull()) << c.caso;
        EXPECT_TRUE(rs.value(4).isNull()) << c.caso;
        rs.close();

        // The next case stores the same item of the same declaration, so both the form and the
        // rows have to go first.
        delete FItem::Cargada();
        for (const auto &t : TablasGrabadas)
            db().Execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t[0])));
    }

    // A certificate line (not drawback) gets the item's certificate and no drawback rows.
    FItem &form = formItem(0);
    form.gAraCall->CTC().ICTC = QStringLiteral("CTC0009");
    form.gAraCall->CTC().Version = 4;
    // Column 10 of this line stays N: the mark alone brings in the certificate and its version,
    // and it is not enough to write drawback rows.
    form.lstCancel->topLevelItem(0)->setText(20, QStringLiteral("S"));
    ASSERT_TRUE(form.GuardaItem());
    EXPECT_EQ(valor(QStringLiteral("SELECT IDCNCTC FROM DCN WHERE IDCN = ?"), {Id}),
              Value("CTC0009"));
    EXPECT_EQ(valor(QStringLiteral("SELECT NDCNVER FROM DCN WHERE IDCN = ?"), {Id}).toInt(), 4);
    EXPECT_TRUE(valor(QStringLiteral("SELECT QETI FROM DCN WHERE IDCN = ?"), {Id}).isNull());
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM DBK")).toInt(), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TDB")).toInt(), 0);
}

// A drawback write that fails (its row already written by an earlier line of the list) undoes
// the whole store without a message: a new item leaves nothing, a stored one keeps its rows,
// drawback rows included. Stored again unchanged, the item does not double its rows.
TEST_P(FItemGrabaTest, FailedDrawbackWriteLeavesTheDatabaseAsItWas)
{
    ptr("ETADBK", 1, "PEN", "Pendiente");
    // The second line repeats the cancelled line of the first. With tax code 630 it meets the DBK
    // row already written. With 640 its DBK row is new, and the collision comes later, in TDB,
    // where the tax code does not tell the rows apart.
    const struct
    {
        const char *caso;
        const char *tax1, *tax2; // of a second line repeating the first line's cancelled line
    } cases[] = {
        {"DBK row repeated", "630", ""},
        {"TDB row repeated", "640", ""},
    };
    // Mode 0 fails on an item that was never stored, mode 1 on one that was; the second must get
    // its old rows back, not merely end up empty.
    for (int modo : {0, 1}) {
        for (const auto &c : cases) {
            const std::string caso = std::string(c.caso) + (modo ? " (stored item)" : " (new)");
            FItem &form = formItem(0);
            lineaDrawback(form, QStringLiteral("03001IC04000009B"), QStringLiteral("0003"),
                          QStringLiteral("630"), QStringLiteral("4,00"), QStringLiteral("632"),
                          QStringLiteral("1,00"));
            if (modo == 1) {
                ASSERT_TRUE(form.GuardaItem()) << caso;
                form.gModo = 1;
                // Stored again as it stands: the same rows, none twice.
                const QStringList unaVez = contenido();
                ASSERT_TRUE(form.GuardaItem()) << caso;
                EXPECT_EQ(contenido(), unaVez) << caso;
                // One drawback line with two tax codes: two DBK rows, 630 and 632, and one TDB
                // row, still so after the second store.
                EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM DBK")).toInt(), 2) << caso;
                EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TDB")).toInt(), 1) << caso;
            }
            // Taken before the offending line is added. It is empty for a new item and holds the
            // full set of rows for a stored one.
            const QStringList antes = contenido();
            m_dialogs->clear();
            lineaDrawback(form, QStringLiteral("03001IC04000009B"), QStringLiteral("0003"),
                          QString::fromLatin1(c.tax1), QStringLiteral("2,00"),
                          QString::fromLatin1(c.tax2), QString());

            EXPECT_FALSE(form.GuardaItem()) << caso;
            EXPECT_EQ(contenido(), antes) << caso;
            // The false result is the only sign of this failure; no box is shown.
            EXPECT_TRUE(m_dialogs->messages().isEmpty()) << caso;

            delete FItem::Cargada();
            for (const auto &t : TablasGrabadas)
                db().Execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t[0])));
        }
    }
}

TEST_P(FItemGrabaTest, CatalogueFlagFollowsTheEanCodes)
{
    // Without a code on the item, the flag needs at least one sub-item and a code on each of them:
    // one blank among two gives N, and so does an empty list.
    const struct
    {
        const char *caso;
        const char *eanItem;
        QStringList eanSubitems;
        const char *esperado;
    } cases[] = {
        {"EAN on the item", "7790001000012", {}, "S"},
        {"every sub-item has one", "", {"7790001000029", "7790001000036"}, "S"},
        {"one sub-item lacks it", "", {"7790001000029", ""}, "N"},
        {"no EAN at all", "", {}, "N"},
    };
    for (const auto &c : cases) {
        FItem &form = formItem(0);
        form.adcCodEAN->setValue(QString::fromLatin1(c.eanItem));
        for (const QString &ean : c.eanSubitems) {
            // Column 12 is where the form keeps a sub-item's EAN code; the columns in between have
            // to exist but may be empty.
            QStringList sbt(16);
            sbt[0] = QStringLiteral("1");
            sbt[1] = QStringLiteral("1");
            sbt[12] = ean;
            fila(form.LVSItem, sbt);
        }
        ASSERT_TRUE(form.GuardaItem()) << c.caso;
        EXPECT_EQ(valor(QStringLiteral("SELECT CARTCATAL FROM ART WHERE IDDT = ?"), {Id}),
                  Value(c.esperado))
            << c.caso;
        // An item outside the catalogue must not keep a value in CARTCRC either.
        if (QLatin1String(c.esperado) == u"N") {
            EXPECT_TRUE(valor(QStringLiteral("SELECT CARTCRC FROM ART WHERE IDDT = ?"), {Id})
                            .isNull())
                << c.caso;
        }
        delete FItem::Cargada();
        db().Execute(QStringLiteral("DELETE FROM SBT"));
        db().Execute(QStringLiteral("DELETE FROM ART"));
    }
}

// A failure at any step, answered False or raised, leaves every table as it was: the new
// item is not there, the stored item keeps its rows.
TEST_P(FItemGrabaTest, FailureAtEachStepLeavesTheDatabaseAsItWas)
{
    // Two modes, nineteen steps and two kinds of failure make 76 runs, each starting from empty
    // tables.
    for (int modo : {0, 1}) {
        // The range has to follow the steps of the store. A number that is never reached would let
        // GuardaItem succeed and fail the check below, but a step added after 19 would go untested
        // without any sign.
        for (int paso = 1; paso <= 19; ++paso) {
            for (bool lanza : {false, true}) {
                const std::string caso = "mode " + std::to_string(modo) + " step " +
                                         std::to_string(paso) + (lanza ? " raised" : " False");
                FItem &form = formItem(0);
                // The item is stored and then changed on the form: one more advantage, no local
                // inputs, no EAN code. Without these changes a half-written store could look just
                // like the old rows.
                if (modo == 1) {
                    ASSERT_TRUE(form.GuardaItem()) << caso;
                    form.gModo = 1;
                    new QTreeWidgetItem(form.LVVen, {QStringLiteral("V2"), QString()});
                    form.lVInsPlz->clear();
                    form.adcCodEAN->setValue(QString());
                }
                const QStringList antes = contenido();
                m_dialogs->clear();
                // Called with the number of each step. False makes that step fail quietly, and the
                // exception stands for an error raised inside it. The lambda refers to the loop
                // variables, so it must be removed before they go out of scope.
                FItemGraba::setObservadorPaso([&](int n) {
                    if (n == paso && lanza)
                        throw ZelError(5, QStringLiteral("falla inyectada"));
                    return n != paso;
                });
                EXPECT_FALSE(form.GuardaItem()) << caso;
                // Removed at once, so that it cannot interfere with the store that prepares the
                // next run.
                FItemGraba::setObservadorPaso({});
                EXPECT_EQ(contenido(), antes) << caso;
                // A raised error is shown in one box, a step that answers false in none; the rows
                // must come back in both cases.
                EXPECT_EQ(m_dialogs->messages().size(), lanza ? 1 : 0) << caso;
                if (lanza && !m_dialogs->messages().isEmpty()) {
                    EXPECT_EQ(m_dialogs->messages()[0].text, u"Error [5]: falla inyectada")
                        << caso;
                }
                delete FItem::Cargada();
                for (const auto &t : TablasGrabadas)
                    db().Execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t[0])));
            }
        }
    }
}

TEST_P(FItemGrabaTest, ListStoreFailureIsShownAndWritesNothingOfItsList)
{
    FItem &form = formItem(0);
    // "x3" is no line number, so the certificate list cannot be stored. The item's own row must be
    // absent as well, not just the rows of this list.
    form.lVCtc->topLevelItem(0)->setText(1, QStringLiteral("x3"));
    EXPECT_FALSE(form.GuardaItem());
    ASSERT_EQ(m_dialogs->messages().size(), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ART")).toInt(), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM CID")).toInt(), 0);
}

TEST_P(FItemGrabaTest, DeletionChecksFinalProductReferences)
{
    // The first and third cases have the same rows in the database and differ only in the type on
    // the form. The first and second differ only in the declaration of the referring item.
    const struct
    {
        const char *caso;
        const char *tipo;
        const char *iddtReferente; // declaration of an item naming item 1 as final product
        bool borra;
    } cases[] = {
        {"final product referred to", "G", "04001IC04000001A", false},
        {"referred to from another declaration", "G", "04001IC04000002B", true},
        {"not a final product", "N", "04001IC04000001A", true},
    };
    // Rows of item 0001 in every table the store writes, and of another item in the drawback
    // tables, which the deletion must leave.
    const auto filasDe = [&](const char *tabla, const char *declaracion, const char *nart) {
        // Most of these tables call the item column NART; the three named here have names of their
        // own.
        const QString columnaItem = qstrcmp(tabla, "DCN") == 0   ? QStringLiteral("NDCNART")
                                    : qstrcmp(tabla, "DBK") == 0 ? QStringLiteral("NDBKARTE")
                                    : qstrcmp(tabla, "TDB") == 0 ? QStringLiteral("NTDBARTE")
                                                                 : QStringLiteral("NART");
        return valor(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ? AND %3 = ?")
                         .arg(QLatin1String(tabla), QLatin1String(declaracion), columnaItem),
                     {Id, QString::fromLatin1(nart)})
            .toInt();
    };
    // Row counts by table, taken before and after the deletion so that a refused one can be
    // compared table by table.
    const auto inventario = [&](const char *nart) {
        std::map<std::string, int> filas;
        for (const auto &t : TablasGrabadas) {
            // The declaration's quotas, which no item owns.
            if (qstrcmp(t[0], "DCP") != 0)
                filas[t[0]] = filasDe(t[0], t[1], nart);
        }
        return filas;
    };
    for (const auto &c : cases) {
        FItem &form = formItem(0);
        ASSERT_TRUE(form.GuardaItem()) << c.caso;
        // The same drawback rows for two items: those of 0001 must go with it, those of 0002 show
        // that the deletion looks at the item and not only at the declaration.
        for (const char *nart : {"0001", "0002"}) {
            db().Execute(QStringLiteral("INSERT INTO DBK (IDBK, NDBKARTE, IDBKAPU, NDBKARTI, "
                                        "NDBKSBTI, CDBKTAX, MDBKTAX) VALUES (?, ?, "
                                        "'03001IC04000009B', 2, 0, '010', 3)"),
                         {Id, QString::fromLatin1(nart)});
            db().Execute(QStringLiteral("INSERT INTO TDB (ITDBIDDTE, NTDBARTE, ITDBEXTI, "
                                        "NTDBARTI, NTDBSBTI) VALUES (?, ?, '03001IC04000009B', "
                                        "2, 0)"),
                         {Id, QString::fromLatin1(nart)});
        }
        // The referring item names its final product as '1', while the item itself is stored under
        // 0001.
        db().Execute(QStringLiteral("INSERT INTO ART (IDDT, NART, NARTEXT, CARTTYP, NARTPRDFIN) "
                                    "VALUES (?, '0009', '0009', 'N', '1')"),
                     {QString::fromLatin1(c.iddtReferente)});
        // Starts as validated, so that the change to X after a deletion can be seen.
        db().Execute(QStringLiteral("UPDATE DDT SET CDDTSTUDEV = 'V'"));
        const std::map<std::string, int> antes = inventario("0001");
        // Zero rows after the deletion would mean nothing if there had been none before, so the
        // important tables are checked first.
        for (const char *t : {"ART", "DCN", "AFI", "SRG", "DBK", "TDB"})
            ASSERT_EQ(antes.at(t), 1) << c.caso << ": the fixture stores a row in " << t;
        // The type changes only on the form, after the store has written N. The deletion is
        // refused in the first case, so the check goes by the form's type.
        form.AcCarttyp->setText(QString::fromLatin1(c.tipo));
        form.gModo = 2;
        m_dialogs->clear();

        EXPECT_EQ(form.GuardaItem(), c.borra) << c.caso;
        for (const auto &[tabla, filas] : inventario("0001"))
            EXPECT_EQ(filas, c.borra ? 0 : antes.at(tabla)) << c.caso << ": " << tabla;
        EXPECT_EQ(filasDe("DBK", "IDBK", "0002"), 1) << c.caso;
        EXPECT_EQ(filasDe("TDB", "ITDBIDDTE", "0002"), 1) << c.caso;
        // A deletion leaves the whole declaration as not validated; a refused one must not touch
        // that mark.
        EXPECT_EQ(valor(QStringLiteral("SELECT CDDTSTUDEV FROM DDT WHERE IDDT = ?"), {Id}),
                  Value(c.borra ? "X" : "V"))
            << c.caso;
        EXPECT_EQ(m_dialogs->messages().size(), c.borra ? 0 : 1) << c.caso;
        delete FItem::Cargada();
        // The refused first case leaves its DCN, AFI and SRG rows behind. The next store has to
        // replace them, as the count of 1 asserted above requires.
        for (const char *t : {"ART", "DBK", "TDB"})
            db().Execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    }
}

// The rows the origin certification copied for the item and the item's litigation row go with
// it; another item's stay.
TEST_P(FItemGrabaTest, DeletionRemovesTheItemsCertificationAndLitigationRows)
{
    // Each table comes with its own insert, which takes the declaration and the item number in
    // that order. The rows are added after the store, since GuardaItem does not write them.
    const char *const tablas[][2] = {
        {"MMC", "INSERT INTO MMC (IDDT, NART, MARCA, VALOR) VALUES (?, ?, 'M1', 1)"},
        {"CCM", "INSERT INTO CCM (IDDT, NART, CCCM, MCCM) VALUES (?, ?, 'EXP1', '2')"},
        {"DCM", "INSERT INTO DCM (IDDT, NART, CIDCM) VALUES (?, ?, 'DST1')"},
        {"ARL", "INSERT INTO ARL (IRVI, NART, CRVIPER) VALUES (?, ?, 'P1')"},
    };
    FItem &form = formItem(0);
    ASSERT_TRUE(form.GuardaItem());
    for (const auto &t : tablas)
        for (const char *nart : {"0001", "0002"})
            db().Execute(QString::fromLatin1(t[1]), {Id, QString::fromLatin1(nart)});
    form.gModo = 2;
    // If the deletion fails, the text of the first box is printed, as the false result gives no
    // reason.
    ASSERT_TRUE(form.GuardaItem()) << (m_dialogs->messages().isEmpty()
                                           ? std::string()
                                           : m_dialogs->messages()[0].text.toStdString());
    for (const auto &t : tablas) {
        // ARL names the declaration in IRVI, the other three tables in IDDT.
        const QString clave = QString::fromLatin1(t[0]) == u"ARL" ? QStringLiteral("IRVI")
                                                                   : QStringLiteral("IDDT");
        Recordset rs;
        db().GetRs(QStringLiteral("SELECT NART FROM %1 WHERE %2 = ?")
                       .arg(QLatin1String(t[0]), clave),
                   {Id}, rs);
        QStringList quedan;
        for (; !rs.eof(); rs.moveNext())
            quedan << rs.value(0).toText();
        // Compares the whole list, so it fails both when a row of 0001 stays and when that of 0002
        // disappears.
        EXPECT_EQ(quedan, QStringList{QStringLiteral("0002")}) << t[0];
    }
}

// The accept in delete mode: a refused confirmation closes the form and deletes nothing; a
// final-product item still referred to is refused here, before the central system is told,
// and the form stays open.
TEST_P(FItemGrabaTest, DeleteButtonRefusesBeforeTellingTheCentralSystem)
{
    for (const bool confirma : {false, true}) {
        FItem &form = formItem(0);
        ASSERT_TRUE(form.GuardaItem());
        // The reference is in the same declaration, so the deletion cannot go through even when
        // the user confirms it.
        db().Execute(QStringLiteral("INSERT INTO ART (IDDT, NART, NARTEXT, CARTTYP, NARTPRDFIN) "
                                    "VALUES (?, '0009', '0009', 'N', '1')"),
                     {Id});
        form.AcCarttyp->setText(QStringLiteral("G"));
        form.gModo = 2;
        // A disabled button ignores click(), so it is enabled by hand.
        form.BOk->setEnabled(true);
        m_dialogs->clear();
        // The answer is prepared beforehand, because the question appears while click() is still
        // running.
        m_dialogs->answerMessage(confirma ? Dialogs::Answer::Yes : Dialogs::Answer::No);

        form.BOk->click();

        // After a No the form has closed itself and is no longer loaded. The reference form may
        // not be used from here on; the code asks Cargada() instead.
        EXPECT_EQ(FItem::Cargada() != nullptr, confirma) << confirma;
        // With Yes there are two boxes, the question and then the refusal; with No just the
        // question.
        ASSERT_EQ(m_dialogs->messages().size(), confirma ? 2 : 1);
        EXPECT_EQ(m_dialogs->messages()[0].buttons, Dialogs::Buttons::YesNo);
        // The item is still stored in both runs, for different reasons: not confirmed in one,
        // refused in the other.
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ART WHERE NART = '0001'")).toInt(),
                  1);
        // A refusal has to give the form back in a usable state, not leave it disabled.
        if (FItem::Cargada()) {
            EXPECT_TRUE(FItem::Cargada()->isEnabled());
        }
        delete FItem::Cargada();
        db().Execute(QStringLiteral("DELETE FROM ART"));
    }
}

} // namespace
