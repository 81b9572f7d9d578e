/*
 * Tests how BatchFnc checks, stores and reads back the descriptions (DSN rows) and labels (RTL
 * rows) of an item and its sub-items. The tests start with values held in memory, go on to the
 * writers and the reader, then to the store from the forms, and end with the run's check over rows
 * already in the database. Rows are seeded by direct inserts or written by the functions under
 * test, then read back as plain text and compared. In both tables ISBT "0000" stands for the item
 * itself and "0001" onwards for its sub-items. The block count set through bloques() decides how
 * long a description may be.
 */
#include "DescFixture.h"

#include "BatchFncDesc.h"
#include "BatchFncDescItem.h"
#include "CAraCall.h"
#include "FDescItem.h"
#include "Recordset.h"
#include "ScriptedDialogs.h"
#include "ZelError.h"

#include <QDate>
#include <QTreeWidget>

namespace {

// Adds direct access to DSN and RTL on top of DescFixture, so a test can seed rows that the
// writers would not produce and look at the tables without going through the reader under test.
class BatchFncDescTest : public DescFixture
{
protected:
    // Gives one string per row, its columns joined by "|" in the order of the SELECT, such as
    // "0001|R001|A". The SQL must have exactly one placeholder, which receives Id; without an
    // ORDER BY, compare only results of a single row.
    QStringList filas(const QString &sql)
    {
        QStringList out;
        Recordset rs;
        db().GetRs(sql, {Id}, rs);
        for (; !rs.eof(); rs.moveNext()) {
            QStringList cells;
            for (int i = 0; i < rs.fieldCount(); ++i)
                cells.append(rs.value(i).toText());
            out.append(cells.join(u'|'));
        }
        return out;
    }

    // Seeds one block of item "0001". The text defaults to "X" because the run's check is mostly
    // tested on block numbers, not on content.
    void dsn(const QString &isbt, int bloque, const QString &texto = QStringLiteral("X"))
    {
        db().Execute(QStringLiteral("INSERT INTO DSN (IDDT, NART, ISBT, NDSNBLQ, CDSNDSC) "
                                    "VALUES (?, '0001', ?, ?, ?)"),
                     {Id, isbt, bloque, texto});
    }
    void rtl(const QString &isbt, const QString &codigo, const QString &valor)
    {
        db().Execute(QStringLiteral("INSERT INTO RTL (IDDT, NART, ISBT, CRTLROT, CRTLVALOR) "
                                    "VALUES (?, '0001', ?, ?, ?)"),
                     {Id, isbt, codigo, valor});
    }
};
ZEL_DB_TEST_SUITE(BatchFncDescTest);

TEST_P(BatchFncDescTest, TheCheckNormalisesAndRefuses)
{
    // Two blocks of 250 characters give the limit of 500 used by the cases below.
    bloques(2);
    const QString a500(500, u'A');
    // The line break case shows the order of the clean-up. "\r\n" becomes one blank and only
    // blanks are trimmed at the ends, so the final "\r" stays and shields the blank before it: "
    // DOS\r\nPALABRAS \r" ends as "DOS PALABRAS \r". The label cases are not symmetrical: a label
    // needs a value, but a value without a label passes.
    const struct
    {
        const char *caso;
        const char *tipo;
        QString desc, cod, val;
        int error; // 0: passes
        // Compared only when the case passes; the refused cases leave them empty.
        QString descOut, codOut, valOut;
    } cases[] = {
        {"500 characters pass", "D", a500, "", "", 0, a500, "", ""},
        {"501 do not", "D", a500 + u'B', "", "", -9999, {}, {}, {}},
        {"line break to blank, blanks trimmed", "D", "  DOS\r\nPALABRAS \r", "", "", 0,
         "DOS PALABRAS \r", "", ""},
        {"lone line feed stays", "D", "A\nB", "", "", 0, "A\nB", "", ""},
        {"a label of the subregime", "D", "X", "R001", "ROJO", 0, "X", "R001", "ROJO"},
        {"not a label", "D", "X", "R999", "ROJO", -2242, {}, {}, {}},
        {"label without value", "D", "X", "R001", "", -2243, {}, {}, {}},
        {"value without label passes", "D", "X", "", "ROJO", 0, "X", "", "ROJO"},
        {"labels only: description emptied", "L", "X", "R001", "V", 0, "", "R001", "V"},
        {"no NOX row: all emptied", "N", "X", "R001", "V", 0, "", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caso);
        // The check rewrites its three text arguments in place, so each case works on copies.
        QString desc = c.desc, cod = c.cod, val = c.val;
        try {
            EXPECT_TRUE(BatchFnc::ValidaDescYRotulo(QStringLiteral("IC04"),
                                                    QLatin1String(c.tipo), desc, cod, val));
            // Reached only when nothing was thrown, so a case that expected an error fails here
            // instead of passing unnoticed.
            EXPECT_EQ(c.error, 0);
            EXPECT_EQ(desc, c.descOut);
            EXPECT_EQ(cod, c.codOut);
            EXPECT_EQ(val, c.valOut);
        } catch (const ZelError &e) {
            EXPECT_EQ(e.number(), c.error) << e.description().toStdString();
            EXPECT_TRUE(e.source().endsWith(u" - BatchFnc.ValidaDescYRotulo"));
            // The source starts with the field at fault, the description for -9999 and the label
            // for the other two numbers, followed by the function's name.
            if (c.error == -9999) {
                EXPECT_EQ(e.description(),
                          u"La descripcion de la mercaderia no puede superar los 500 Caracteres");
                EXPECT_EQ(e.source(), u"Descripcion de la mercaderia - BatchFnc.ValidaDescYRotulo");
            } else {
                EXPECT_EQ(e.source(), u"Rotulo - BatchFnc.ValidaDescYRotulo");
                EXPECT_EQ(e.description(), c.error == -2242 ? u"Rotulo inexistente"
                                                            : u"Falta el valor del rotulo");
            }
        }
    }
}

// Past 131 blocks the limit is computed in full, not refused as an overflow.
TEST_P(BatchFncDescTest, LargeBlockCountsGiveTheirFullLength)
{
    // 140 blocks of 250 make 35000 characters. 131 blocks give 32750, the last product that fits a
    // signed 16-bit integer; 132 would give 33000, past 32767.
    bloques(140);
    QString desc(35000, u'A'), cod, val;
    EXPECT_TRUE(BatchFnc::ValidaDescYRotulo(QStringLiteral("IC04"), QStringLiteral("D"), desc,
                                            cod, val));
    // One character over the limit; the message has to name the full 35000.
    desc = QString(35001, u'A');
    try {
        BatchFnc::ValidaDescYRotulo(QStringLiteral("IC04"), QStringLiteral("D"), desc, cod, val);
        FAIL() << "no error";
    } catch (const ZelError &e) {
        EXPECT_TRUE(e.description().contains(u"35000")) << e.description().toStdString();
    }
}

TEST_P(BatchFncDescTest, ADescriptionIsStoredInBlocksAndReadBack)
{
    // 251 characters fill the first block and leave a single one for the second, so the split at
    // 250 and the numbering from 1 both show in the rows.
    const QString desc = QString(250, u'A') + u'B';
    BatchFnc::EscribeDescripciones(Id, QStringLiteral("0001"), {}, {desc, {}, {}});
    EXPECT_EQ(filas(QStringLiteral("SELECT ISBT, NDSNBLQ, CDSNDSC FROM DSN WHERE IDDT = ? "
                                   "ORDER BY NDSNBLQ")),
              QStringList({QStringLiteral("0000|1|") + QString(250, u'A'),
                           QStringLiteral("0000|2|B")}));
    // Filled beforehand to prove that the reader clears them when the item has no label row.
    QString cod = QStringLiteral("old"), val = QStringLiteral("old");
    EXPECT_EQ(BatchFnc::RecuperoDescYRotulo(true, true, Id, QStringLiteral("0001"),
                                            QStringLiteral("0000"), cod, val),
              desc);
    EXPECT_TRUE(cod.isEmpty());
    EXPECT_TRUE(val.isEmpty());
}

// Sub-items are numbered by their place; one without a description or label keeps its
// number; the item's own text is not stored while it has sub-items.
TEST_P(BatchFncDescTest, SubItemsKeepTheirPlaceAndTheItemsOwnIsLeftOut)
{
    // An earlier label of the item itself. It must be gone after the write, which replaces the
    // item's label rows instead of adding to them.
    rtl(QStringLiteral("0000"), QStringLiteral("OLD"), QStringLiteral("V"));
    // The second entry has a value but neither description nor label, so it gets no row in either
    // table. It still uses up number 0002, and the third is stored as 0003.
    const QList<BatchFnc::DescYRotulo> sub{{QStringLiteral("UNO"), QStringLiteral("R001"),
                                            QStringLiteral("A")},
                                           {QString(), QString(), QStringLiteral("SIN CODIGO")},
                                           {QStringLiteral("TRES"), QStringLiteral("R001"),
                                            QStringLiteral("C")}};
    const BatchFnc::DescYRotulo propio{QStringLiteral("PROPIA"), QStringLiteral("R001"),
                                       QStringLiteral("P")};
    BatchFnc::EscribeRotulos(Id, QStringLiteral("0001"), sub, propio);
    BatchFnc::EscribeDescripciones(Id, QStringLiteral("0001"), sub, propio);
    EXPECT_EQ(filas(QStringLiteral("SELECT ISBT, CRTLROT, CRTLVALOR FROM RTL WHERE IDDT = ? "
                                   "ORDER BY ISBT")),
              QStringList({QStringLiteral("0001|R001|A"), QStringLiteral("0003|R001|C")}));
    EXPECT_EQ(filas(QStringLiteral("SELECT ISBT, NDSNBLQ, CDSNDSC FROM DSN WHERE IDDT = ? "
                                   "ORDER BY ISBT")),
              QStringList({QStringLiteral("0001|1|UNO"), QStringLiteral("0003|1|TRES")}));

    // Sub-items are read back by the number of their place, here the third.
    QString cod, val;
    EXPECT_EQ(BatchFnc::RecuperoDescYRotulo(true, true, Id, QStringLiteral("0001"),
                                            QStringLiteral("0003"), cod, val),
              u"TRES");
    EXPECT_EQ(cod, u"R001");
    EXPECT_EQ(val, u"C");
    // Only what was asked for is read.
    EXPECT_TRUE(BatchFnc::RecuperoDescYRotulo(false, true, Id, QStringLiteral("0001"),
                                              QStringLiteral("0003"), cod, val)
                    .isEmpty());
    EXPECT_EQ(cod, u"R001");

    // Without sub-items, the item's own.
    BatchFnc::EscribeRotulos(Id, QStringLiteral("0001"), {}, propio);
    // The rows of 0001 and 0003 written earlier are gone as well: a write without sub-items leaves
    // only 0000.
    EXPECT_EQ(filas(QStringLiteral("SELECT ISBT, CRTLROT FROM RTL WHERE IDDT = ?")),
              QStringList({QStringLiteral("0000|R001")}));
}

// The store from the item form: a failed write is shown under the form's caption, answered
// False and undone, and the item keeps its earlier rows.
TEST_P(BatchFncDescTest, AFailedStoreKeepsTheEarlierRows)
{
    rtl(QStringLiteral("0001"), QStringLiteral("R001"), QStringLiteral("OLD"));
    // The index leaves out ISBT, so two sub-items with the same label collide. This makes the
    // second insert fail after the first has gone in, which is what the undo has to cope with.
    db().Execute(QStringLiteral("CREATE UNIQUE INDEX IX_RTL_TEST ON RTL (IDDT, NART, CRTLROT)"));
    FItem &form = formConTipo(QStringLiteral("D"));
    form.gAraCall->Iddt = Id;
    form.gAraCall->Nart = QStringLiteral("0001");
    // Columns 14 and 15 of the list hold the label and its value. Both rows carry R001, so the
    // second breaks the index.
    for (int i = 0; i < 2; ++i) {
        // The list owns the row from here on, as it is created with the list as its parent.
        auto *row = new QTreeWidgetItem(form.LVSItem);
        row->setText(14, QStringLiteral("R001"));
        row->setText(15, QStringLiteral("NEW"));
    }
    EXPECT_FALSE(BatchFnc::GuardaRotulos());
    // Stops the test when there is no message, since the next lines read the first one.
    ASSERT_EQ(m_dialogs->messages().size(), 1);
    EXPECT_EQ(m_dialogs->messages().at(0).title, form.windowTitle());
    EXPECT_EQ(m_dialogs->messages().at(0).icon, Dialogs::Icon::Critical);
    EXPECT_EQ(filas(QStringLiteral("SELECT ISBT, CRTLVALOR FROM RTL WHERE IDDT = ?")),
              QStringList({QStringLiteral("0001|OLD")}));

    // The same inside the caller's transaction, which goes on afterwards.
    db().BeginTrans();
    // The failure may undo only its own writes. If it rolled back or spoiled the caller's
    // transaction, the stores and the commit below would not work.
    EXPECT_FALSE(BatchFnc::GuardaRotulos());
    // takeTopLevelItem hands the row over to the caller, hence the delete. With one R001 left, the
    // index no longer objects.
    delete form.LVSItem->takeTopLevelItem(1);
    EXPECT_TRUE(BatchFnc::GuardaRotulos());
    EXPECT_TRUE(BatchFnc::GuardaDescripciones());
    db().CommitTrans();
    EXPECT_EQ(filas(QStringLiteral("SELECT ISBT, CRTLVALOR FROM RTL WHERE IDDT = ?")),
              QStringList({QStringLiteral("0001|NEW")}));
    // Left in place, the index would refuse two sub-items sharing a label, which other tests here
    // write.
    db().Execute(QStringLiteral("DROP INDEX IX_RTL_TEST"));
}

TEST_P(BatchFncDescTest, TheItemsOwnDescriptionComesFromTheDescriptionForm)
{
    FItem &form = formConTipo(QStringLiteral("D"));
    form.gAraCall->Iddt = Id;
    form.gAraCall->Nart = QStringLiteral("0001");
    // This test adds no sub-item rows to the list, so the stores take the item's own text, label
    // and value from this shared form and write them under 0000.
    FDescItem &desc = FDescItem::Default();
    desc.gDescArt = QStringLiteral("CAJAS");
    desc.gCodRotulo = QStringLiteral("R001");
    desc.gValRotulo = QStringLiteral("AZUL");
    EXPECT_TRUE(BatchFnc::GuardaRotulos());
    EXPECT_TRUE(BatchFnc::GuardaDescripciones());
    EXPECT_EQ(filas(QStringLiteral("SELECT ISBT, CDSNDSC FROM DSN WHERE IDDT = ?")),
              QStringList({QStringLiteral("0000|CAJAS")}));
    EXPECT_EQ(filas(QStringLiteral("SELECT ISBT, CRTLROT, CRTLVALOR FROM RTL WHERE IDDT = ?")),
              QStringList({QStringLiteral("0000|R001|AZUL")}));
}

TEST_P(BatchFncDescTest, TheRunsCheckReportsTheFirstFault)
{
    bloques(2);
    const struct
    {
        const char *caso;
        const char *tipo;
        bool subitems;
        std::function<void()> datos;
        // The run's check hands back the fault's number as text, without the minus sign of the
        // errors thrown by ValidaDescYRotulo: "2242" here, -2242 there.
        const char *error; // "" passes
    } cases[] = {
        {"blocks in order", "D", false,
         [&] {
             dsn(QStringLiteral("0000"), 1);
             dsn(QStringLiteral("0000"), 2);
         },
         ""},
        {"a missing block", "D", false,
         [&] {
             dsn(QStringLiteral("0000"), 1);
             // Block 3 is also beyond the two allowed, yet the gap is what gets reported.
             dsn(QStringLiteral("0000"), 3);
         },
         "2238"},
        {"more blocks than allowed", "D", false,
         [&] {
             for (int k = 1; k <= 3; ++k)
                 dsn(QStringLiteral("0000"), k);
         },
         "2239"},
        {"sub-items 2 and 3", "D", true,
         [&] {
             // Sub-items may begin after 0001, so a first one without a description is accepted;
             // the next case shows that a gap between two described ones is not.
             dsn(QStringLiteral("0002"), 1);
             dsn(QStringLiteral("0003"), 1);
         },
         ""},
        {"sub-items 1 and 3", "D", true,
         [&] {
             dsn(QStringLiteral("0001"), 1);
             dsn(QStringLiteral("0003"), 1);
         },
         "2240"},
        {"a sub-item with too many blocks", "D", true,
         [&] {
             for (int k = 1; k <= 3; ++k)
                 dsn(QStringLiteral("0001"), k);
             // A further sub-item follows the one at fault, so the excess must still be reported
             // after the rows move on to the next.
             dsn(QStringLiteral("0002"), 1);
         },
         "2239"},
        {"the last sub-item with too many blocks", "D", true,
         [&] {
             // No sub-item follows, so a check made only when the sub-item number changes would
             // miss this one.
             for (int k = 1; k <= 3; ++k)
                 dsn(QStringLiteral("0001"), k);
         },
         "2239"},
        {"a sub-item starting at block 2", "D", true, [&] { dsn(QStringLiteral("0002"), 2); },
         "2238"},
        {"a label not of the subregime", "D", false,
         [&] { rtl(QStringLiteral("0000"), QStringLiteral("R999"), QStringLiteral("V")); },
         "2242"},
        {"a sub-item's label without value", "D", true,
         [&] {
             // The first label is complete, so the fault has to be found on the second. No
             // descriptions are seeded, and their absence is not reported.
             rtl(QStringLiteral("0001"), QStringLiteral("R001"), QStringLiteral("V"));
             rtl(QStringLiteral("0002"), QStringLiteral("R001"), QString());
         },
         "2243"},
        {"description faults come first", "D", false,
         [&] {
             // Both faults are present, a description starting at block 2 and an unknown label;
             // only the description's is returned.
             dsn(QStringLiteral("0000"), 2);
             rtl(QStringLiteral("0000"), QStringLiteral("R999"), QStringLiteral("V"));
         },
         "2238"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caso);
        // The cases share the tables, so each starts by emptying both; rows left by the previous
        // one would change its result.
        db().Execute(QStringLiteral("DELETE FROM DSN"));
        db().Execute(QStringLiteral("DELETE FROM RTL"));
        c.datos();
        QString error;
        // An empty expected text starts with its terminating zero, so the comparison is true
        // exactly for the cases that pass.
        EXPECT_EQ(BatchFnc::ValidaDescYRotuloBatch(QStringLiteral("0001"),
                                                   QLatin1String(c.tipo), error, c.subitems),
                  *c.error == 0);
        EXPECT_EQ(error, QLatin1String(c.error));
    }
}

// What the rule or the item's sub-items rule out is deleted, and what is left checked.
TEST_P(BatchFncDescTest, TheRunsCheckTidiesWhatDoesNotApply)
{
    bloques(2);
    // Seeds a description and a label for both the item and its first sub-item, so each call below
    // has something to delete and something it could wrongly keep. Run before each call, because
    // the check itself deletes rows.
    auto siembra = [&] {
        db().Execute(QStringLiteral("DELETE FROM DSN"));
        db().Execute(QStringLiteral("DELETE FROM RTL"));
        for (const char *isbt : {"0000", "0001"}) {
            dsn(QLatin1String(isbt), 1);
            rtl(QLatin1String(isbt), QStringLiteral("R001"), QStringLiteral("V"));
        }
    };
    const QString dsnSql = QStringLiteral("SELECT ISBT FROM DSN WHERE IDDT = ? ORDER BY ISBT");
    const QString rtlSql = QStringLiteral("SELECT ISBT FROM RTL WHERE IDDT = ? ORDER BY ISBT");
    QString error;

    // Type "N" allows neither descriptions nor labels, so both tables end empty.
    siembra();
    EXPECT_TRUE(BatchFnc::ValidaDescYRotuloBatch(QStringLiteral("0001"), QStringLiteral("N"),
                                                 error, false));
    EXPECT_TRUE(filas(dsnSql).isEmpty());
    EXPECT_TRUE(filas(rtlSql).isEmpty());

    // With sub-items, the item's own rows go and those of 0001 stay.
    siembra();
    EXPECT_TRUE(BatchFnc::ValidaDescYRotuloBatch(QStringLiteral("0001"), QStringLiteral("D"),
                                                 error, true));
    EXPECT_EQ(filas(dsnSql), QStringList{QStringLiteral("0001")});
    EXPECT_EQ(filas(rtlSql), QStringList{QStringLiteral("0001")});

    // Without sub-items it is the reverse: only the rows under 0000 stay.
    siembra();
    EXPECT_TRUE(BatchFnc::ValidaDescYRotuloBatch(QStringLiteral("0001"), QStringLiteral("D"),
                                                 error, false));
    EXPECT_EQ(filas(dsnSql), QStringList{QStringLiteral("0000")});
    EXPECT_EQ(filas(rtlSql), QStringList{QStringLiteral("0000")});

    // Type "L" allows labels only. All descriptions go, and the sub-item's label goes too because
    // the item is checked as having no sub-items.
    siembra();
    EXPECT_TRUE(BatchFnc::ValidaDescYRotuloBatch(QStringLiteral("0001"), QStringLiteral("L"),
                                                 error, false));
    EXPECT_TRUE(filas(dsnSql).isEmpty());
    EXPECT_EQ(filas(rtlSql), QStringList{QStringLiteral("0000")});
}

} // namespace
