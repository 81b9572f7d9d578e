/*
 * Exercises the two manifest queries of ZelSrvDb, the paged search for titles and the lines of one
 * title, against a simulated central server that answers from its own data, from scripted pages or
 * with an injected failure. ManifiestoTest drives the title query and holds the variables it
 * writes; LineasTest derives from it and adds those of the lines query. A case prepares the
 * answer, calls titulos or lineas, then checks the request, the variables and the boxes in
 * m_dialogs. The queries differ on failure: title rows already received stay with the caller,
 * while lines arrive whole or not at all.
 */
#include "ZelSrvDb.h"

#include "CatalogoIdentificadores.h"
#include "Globals.h"
#include "Recordset.h"
#include "ServiceTest.h"
#include "ZelError.h"
#include "ZelSrv.h"

#include <QDate>

#include <map>

#include <gtest/gtest.h>

namespace {

using Grid = SimServer::Grid;

// Title of the box for an error raised on the client while it handles the rows, where m_error
// stays 0; a box for a failed title service has message 46 as its title.
const QString appError = QStringLiteral("ZUR - Error");

// Invented texts of the messages the manifest queries show.
const std::map<int, QString> &textos()
{
    // Built once, on the first call. SetUp writes these rows to ERR and mensaje() formats from the
    // same map, so the texts shown and the texts expected cannot drift apart.
    static const std::map<int, QString> t = {
        {44, QStringLiteral("Líneas del manifiesto")},
        {46, QStringLiteral("Títulos del manifiesto")},
        {210, QStringLiteral("El título no figura en ningún manifiesto")},
        {5031, QStringLiteral("El título no tiene líneas")},
    };
    return t;
}

// The manifest services of velna-sim and its data (sim/data/titulos.txt, lineas.txt, three
// title rows a page), or pages scripted by the case.
class ManifiestoTest : public ServiceTest
{
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        // A skip or fatal failure inside the base SetUp ends only that function, so it has to be
        // tested here; otherwise the inserts below would run on a database that may not have been
        // set up.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const auto &[numero, texto] : textos())
            db().Execute(QStringLiteral("INSERT INTO ERR (NUMERO, MENSAJE) VALUES (?, ?)"),
                         {numero, texto});
        // The office goes out as the fifth and last cell of the requests, which is why the
        // expected grids end in "001".
        Constantes::gAduana = QStringLiteral("001");
    }

    static QString mensaje(int numero)
    {
        // Numbers outside textos(), such as 15, fall back to the base fixture's text. For the
        // others the result is number and text, as in "46 - Títulos del manifiesto".
        const auto it = textos().find(numero);
        return it == textos().end() ? ServiceTest::mensaje(numero)
                                    : QStringLiteral("%1 - %2").arg(numero).arg(it->second);
    }

    bool titulos(const char *titulo, const QString &manifiesto = QString())
    {
        // The title is split after two characters: "BLCNT77001" goes in as "BL" and "CNT77001",
        // and the request joins them again in its first cell. LineasTest splits after three
        // instead, so the two helpers are not interchangeable.
        return ZelSrvDb::ConsultaManifiesto(QString::fromUtf8(titulo).left(2),
                                            QString::fromUtf8(titulo).mid(2), manifiesto,
                                            QStringLiteral("B"), m_cantidad, m_titulos, m_error);
    }

    // Pages answered in turn, each request kept.
    void scriptPages(QList<Grid> pages)
    {
        // The request is appended before the page is chosen, so the first one, with size 1, gets
        // page 0. A request past the end of the list gets an empty grid from QList::value. Clear
        // m_requests before scripting again in the same case, or the numbering goes on from the
        // earlier requests.
        m_sim.server().setHandler(QStringLiteral("sd_mani"),
                                  [this, pages](const QString &, const Grid &request) {
                                      m_requests.append(request);
                                      return pages.value(m_requests.size() - 1);
                                  });
    }

    static QStringList titleRow(const QString &manifiesto, const QString &fraccion = QString(),
                                const QString &letra = QString(),
                                const QString &llegada = QStringLiteral("14/03/2024"))
    {
        // A row has 25 cells, the unset ones empty, while the record set has 26 fields:
        // Primera_Fraccion is worked out by the query and does not come from the server.
        QStringList row(25);
        row[0] = manifiesto;
        row[1] = QStringLiteral("MARCA");
        row[4] = llegada;
        row[10] = fraccion;
        row[11] = letra;
        return row;
    }

    QStringList manifests(Recordset &rs) const
    {
        QStringList out;
        // The walk leaves the cursor past the last row, so a case that reads single values
        // afterwards has to move it first.
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            out.append(rs.value(QStringLiteral("ititdecper")).toText());
        return out;
    }

    void expectNoRowsLeft()
    {
        // When no row at all has come, a variable that was closed stays closed, yet the count is
        // written as 0.
        EXPECT_FALSE(m_titulos.isOpen());
        EXPECT_EQ(m_cantidad, 0);
    }

    // GoogleTest builds a new fixture object for each test, so these start values hold at the
    // first call. No case expects -1 as a result: finding it afterwards would mean that the query
    // did not write the argument.
    qint16 m_cantidad = -1;
    qint32 m_error = -1;
    Recordset m_titulos;
    QList<Grid> m_requests;
};
SERVICE_TEST_SQLITE_ONLY(ManifiestoTest);

TEST_P(ManifiestoTest, TitleRowsArriveWholeAndInOrderOverThreePages)
{
    ASSERT_TRUE(titulos("BLCNT77001"));
    EXPECT_EQ(m_error, 0);
    // The count is of manifests, not rows. Nine rows arrive as 0002C, 0002C, 0007H, then 0015G
    // three times, then 0021D twice and 0030D: three pages, five manifests.
    EXPECT_EQ(m_cantidad, 5);
    EXPECT_EQ(m_sim.server().requestCount(QStringLiteral("sd_mani")), 3);
    EXPECT_EQ(manifests(m_titulos),
              (QStringList{"24001MANI000002C", "24001MANI000002C", "24001MANI000007H",
                           "24001MANI000015G", "24001MANI000015G", "24001MANI000015G",
                           "24001MANI000021D", "24001MANI000021D", "24001MANI000030D"}));
    // The third request continues after the last manifest of the second page.
    EXPECT_EQ(m_sim.server().lastRequest(QStringLiteral("sd_mani")),
              (Grid{{"BLCNT77001", "", "B", "24001MANI000015G", "001"}}));

    m_titulos.moveFirst();
    EXPECT_EQ(m_titulos.fieldCount(), 26);
    EXPECT_EQ(m_titulos.value(QStringLiteral("ltitmarbul")), Value("CNT-77001 CAJAS 1/40"));
    EXPECT_EQ(m_titulos.value(QStringLiteral("ddsoarvdpt")), Value(QDate(2024, 3, 14)));
    EXPECT_EQ(m_titulos.value(QStringLiteral("lage")),
              Value("Transportes del Litoral Ficticio S.A."));
    m_titulos.moveLast();
    EXPECT_EQ(m_titulos.value(QStringLiteral("cdsoeta")), Value("ARR"));
}

TEST_P(ManifiestoTest, EachRepeatedRequestCarriesTheLastManifestReceived)
{
    scriptPages({
        {{"OK", "CONT"}, titleRow("24001MANI000002C"), titleRow("24001MANI000007H")},
        {{"OK", "CONT"}, titleRow("24001MANI000015G")},
        {{"OK"}, titleRow("24001MANI000021D")},
    });
    ASSERT_TRUE(titulos("BLCNT77001", QStringLiteral("24001MANI000099Z")));
    ASSERT_EQ(m_requests.size(), 3);
    // The first request carries a blank as its continuation key, not an empty cell. The later ones
    // carry the manifest of the last row received, while the manifest asked for stays in the
    // second cell all the way.
    const QStringList keys = {" ", "24001MANI000007H", "24001MANI000015G"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(m_requests[i], (Grid{{"BLCNT77001", "24001MANI000099Z", "B", keys[i], "001"}}))
            << "request " << i;
    EXPECT_EQ(manifests(m_titulos).size(), 4);
}

TEST_P(ManifiestoTest, OneManifestAskedForComesAlone)
{
    ASSERT_TRUE(titulos("BLCNT77001", QStringLiteral("24001MANI000015G")));
    // Three fractions of the same manifest count as one.
    EXPECT_EQ(m_cantidad, 1);
    EXPECT_EQ(manifests(m_titulos), QStringList(3, QStringLiteral("24001MANI000015G")));
    EXPECT_EQ(m_sim.server().lastRequest(QStringLiteral("sd_mani")).value(0).value(1),
              u"24001MANI000015G");
}

TEST_P(ManifiestoTest, CountsEveryChangeOfManifestFromOneRowToTheNext)
{
    scriptPages({
        {{"OK", "CONT"}, titleRow("24001MANI000002C"), titleRow("24001MANI000002C")},
        {{"OK"}, titleRow("24001MANI000007H"), titleRow("24001MANI000002C")},
    });
    ASSERT_TRUE(titulos("BLCNT77001"));
    // The count goes up when a row's manifest differs from that of the row before, across pages
    // too: 0002C makes 1, its repetition adds nothing, 0007H makes 2 and 0002C again makes 3. It
    // equals the number of distinct manifests, here 2, only if the rows of a manifest arrive
    // together.
    EXPECT_EQ(m_cantidad, 3);
    EXPECT_EQ(m_requests[1].value(0).value(3), u"24001MANI000002C");
}

TEST_P(ManifiestoTest, FirstFractionOfTheTitleOnItsManifest)
{
    ASSERT_TRUE(titulos("BLCNT77001"));
    // ititdecper, fraction number, first fraction: the fraction number and letter are those
    // of the manifest, or the row has no fraction.
    const struct
    {
        const char *fraccion;
        bool primera;
    } expected[] = {{"2", true},   {"3", false}, {"", true}, {"15", true}, {"16", false},
                    {"17", false}, {"", true},   {"", true}, {"", true}};
    // The expected entries match the nine rows by position, so the order of the server's data
    // matters here.
    int i = 0;
    for (m_titulos.moveFirst(); !m_titulos.eof(); m_titulos.moveNext(), ++i) {
        EXPECT_EQ(m_titulos.value(QStringLiteral("ntitnumfra")).toText(),
                  QString::fromUtf8(expected[i].fraccion));
        // For example, 24001MANI000015G holds number 15 and letter G: its row with fraction 15 is
        // the first, those with 16 and 17 are not.
        EXPECT_EQ(m_titulos.value(QStringLiteral("Primera_Fraccion")), Value(expected[i].primera))
            << "row " << i;
    }

    // The letter must match too: fraction 2 with letter D on 24001MANI000002C is not the first.
    scriptPages({{{"OK"},
                  titleRow("24001MANI000002C", "2", "D"),
                  titleRow("24001MANI000002C", "0002", "C")}});
    // The query adds to a record set that is already open. Without a new one the scripted rows
    // would follow the nine above, and moveFirst would land on an old row.
    m_titulos = Recordset();
    ASSERT_TRUE(titulos("BLCNT77001"));
    m_titulos.moveFirst();
    EXPECT_EQ(m_titulos.value(QStringLiteral("Primera_Fraccion")), Value(false));
    m_titulos.moveNext();
    // "0002" matches the 000002 of the manifest, so the fraction is compared as a number and
    // leading zeros do not count.
    EXPECT_EQ(m_titulos.value(QStringLiteral("Primera_Fraccion")), Value(true));
}

TEST_P(ManifiestoTest, NoTitleRowIsErrorCode210)
{
    // Unknown, and known only at another office.
    for (const char *titulo : {"ZZNOEXISTE", "AWB0449876"}) {
        m_titulos = Recordset();
        EXPECT_FALSE(titulos(titulo)) << titulo;
        EXPECT_EQ(m_error, 210);
        expectNoRowsLeft();
    }
    // Finding nothing is told by the code alone, and any message is left to the caller. A failed
    // service differs: its box has been shown by the time code 15 comes back.
    EXPECT_TRUE(m_dialogs->messages().isEmpty());
}

TEST_P(ManifiestoTest, AFailedServiceIsErrorCode15AfterTheClientsBox)
{
    m_sim.server().injectFailure(QStringLiteral("sd_mani"), SimServer::Failure::Err,
                                 QStringLiteral("Manifiesto bloqueado"));
    EXPECT_FALSE(titulos("BLCNT77001"));
    EXPECT_EQ(m_error, 15);
    expectNoRowsLeft();
    const auto shown = m_dialogs->messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].text, u"Manifiesto bloqueado");
    // The text is the server's own, while message 46 in the title names the query that failed.
    EXPECT_EQ(shown[0].title, mensaje(46));
}

// Whatever page fails, the rows of the earlier ones stay in the caller's record set and the
// count keeps them; a row that failed half-way is not among them.
TEST_P(ManifiestoTest, APageThatFailsKeepsTheRowsOfTheEarlierOnes)
{
    const Grid first = {{"OK", "CONT"}, titleRow("24001MANI000002C"), titleRow("24001MANI000007H")};
    const struct
    {
        const char *name;
        Grid second;
        // 15 is a failed service and 210 a page without rows. 0 goes with errors raised on the
        // client: the query still returns false, and the box is the only account of what went
        // wrong.
        qint32 error;
        QString box;
        QStringList rows; // manifests of the rows left, past those of the first page
        // A manifest's rows that go on from one page to the next count once; the row that
        // failed was counted before its fraction was read.
        qint16 cantidad;
    } cases[] = {
        {"server error", {{"ERR", "Falla interna"}}, 15, QStringLiteral("Falla interna"), {}, 2},
        {"continuation without rows", {{"OK", "CONT"}}, 210, QString(), {}, 2},
        {"arrival date that is no date",
         {{"OK"}, titleRow("24001MANI000015G"), titleRow("24001MANI000015G", "", "", "32/13/2024")},
         0,
         QStringLiteral("Error: 13 ( sd_mani - No coinciden los tipos)"),
         {"24001MANI000015G"},
         3},
        {"fraction number that is no number",
         {{"OK"}, titleRow("24001MANI000015G", "X1", "G")},
         0,
         QStringLiteral("Error: 13 ( sd_mani - No coinciden los tipos)"),
         {},
         3},
        {"manifest without a number",
         {{"OK"}, titleRow("24001MANIABCDEFG")},
         0,
         QStringLiteral("Error: 13 ( sd_mani - No coinciden los tipos)"),
         {},
         3},
        // Asked for what follows it, the server would answer the same page for ever.
        {"the same page again",
         first,
         0,
         QStringLiteral("Error: 5 ( sd_mani - El sistema central volvió a dar los títulos que "
                        "siguen al manifiesto 24001MANI000007H: la consulta se detiene.)"),
         {"24001MANI000002C", "24001MANI000007H"},
         4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Both variables keep what the previous case left: the kept requests decide which page is
        // answered, and an open record set would gain rows instead of starting empty.
        m_requests.clear();
        m_titulos = Recordset();
        scriptPages({first, c.second});
        EXPECT_FALSE(titulos("BLCNT77001"));
        // The second page ends the query in every case. The repeated one does so because its last
        // manifest, 0007H, is the very key that was sent to get it.
        EXPECT_EQ(m_requests.size(), 2);
        EXPECT_EQ(m_error, c.error);
        const QStringList rows = QStringList{"24001MANI000002C", "24001MANI000007H"} + c.rows;
        ASSERT_TRUE(m_titulos.isOpen());
        EXPECT_EQ(manifests(m_titulos), rows);
        // The repeated page is stored before the query stops: 0002C, 0007H, 0002C, 0007H make four
        // rows and four changes of manifest. With the bad date, the failing row shares 0015G with
        // the stored one before it, so the count is 3, not 4.
        EXPECT_EQ(m_cantidad, c.cantidad);
        const auto shown = m_dialogs->messages();
        if (c.box.isEmpty()) {
            EXPECT_TRUE(shown.isEmpty());
        } else {
            ASSERT_EQ(shown.size(), 1);
            EXPECT_EQ(shown[0].text, c.box);
            EXPECT_EQ(shown[0].icon, Dialogs::Icon::Critical);
            if (c.error == 0) {
                EXPECT_EQ(shown[0].title, appError);
            }
        }
        m_dialogs->clear();
    }
}

TEST_P(ManifiestoTest, AConnectionLostOnTheSecondPageKeepsTheFirstPage)
{
    // The first page arms the failure for the next request: the connection then drops.
    m_sim.server().setHandler(QStringLiteral("sd_mani"), [this](const QString &, const Grid &) {
        // This runs while the first request is being answered, so the drop falls on the second.
        // The dropped request is counted as well, hence the 2 expected below.
        m_sim.server().injectFailure(QStringLiteral("sd_mani"), SimServer::Failure::Drop);
        return Grid{{"OK", "CONT"}, titleRow("24001MANI000002C")};
    });
    EXPECT_FALSE(titulos("BLCNT77001"));
    EXPECT_EQ(m_error, 15);
    EXPECT_EQ(manifests(m_titulos), QStringList{"24001MANI000002C"});
    EXPECT_EQ(m_cantidad, 1);
    EXPECT_EQ(m_sim.server().requestCount(QStringLiteral("sd_mani")), 2);
    EXPECT_FALSE(m_dialogs->messages().isEmpty());
}

TEST_P(ManifiestoTest, AnOpenRecordsetGainsTheRowsOfEachPage)
{
    // Gives the empty variable the layout the title query expects, so that a row can be in it
    // before the first call.
    ZelSrvDb::CreaRsTitulos(m_titulos);
    m_titulos.addNew();
    m_titulos.setValue(QStringLiteral("ititdecper"), QStringLiteral("PREVIO"));
    m_titulos.updateBatch();

    scriptPages({{{"OK", "CONT"}, titleRow("24001MANI000002C")}, {{"ERR", "x"}}});
    EXPECT_FALSE(titulos("BLCNT77001"));
    EXPECT_EQ(manifests(m_titulos), (QStringList{"PREVIO", "24001MANI000002C"}));

    // Two requests are already kept. Without this the next one would be the third, and find no
    // page scripted for it.
    m_requests.clear();
    m_dialogs->clear();
    scriptPages(
        {{{"OK", "CONT"}, titleRow("24001MANI000007H")}, {{"OK"}, titleRow("24001MANI000015G")}});
    ASSERT_TRUE(titulos("BLCNT77001"));
    // The count covers this call alone, 0007H and 0015G, although the record set now holds four
    // rows.
    EXPECT_EQ(m_cantidad, 2);
    EXPECT_EQ(manifests(m_titulos), (QStringList{"PREVIO", "24001MANI000002C",
                                                 "24001MANI000007H", "24001MANI000015G"}));

    // A record set of another layout is refused before it is touched.
    Recordset otro;
    // The right name on one field is not enough: the query needs the other title fields too, and
    // finds out before it sends a request.
    otro.appendField(QStringLiteral("ititdecper"), AdType::BSTR, 16);
    otro.open();
    m_titulos = std::move(otro);
    m_requests.clear();
    EXPECT_FALSE(titulos("BLCNT77001"));
    EXPECT_TRUE(m_requests.isEmpty());
    EXPECT_EQ(m_titulos.recordCount(), 0);
    ASSERT_EQ(m_dialogs->messages().size(), 1);
    EXPECT_TRUE(m_dialogs->messages()[0].text.startsWith(u"Error: 3265 ( sd_mani - "));
}

// --- lines -----------------------------------------------------------------------------------

class LineasTest : public ManifiestoTest
{
protected:
    bool lineas(const char *titulo, const char *manifiesto, QString errText = QString())
    {
        // An empty errText makes the query show failures in a box; "0" keeps it silent and brings
        // the message number back in the text. The query writes to this argument, so it gets the
        // member, where the case can read the answer.
        m_errText = errText;
        return ZelSrvDb::ConsultaLineas(QString::fromUtf8(manifiesto),
                                        QString::fromUtf8(titulo).left(3),
                                        QString::fromUtf8(titulo).mid(3), QStringLiteral("N"),
                                        QStringLiteral("B"), m_lineas, m_peso, m_errText);
    }
    void answerLines(const QList<QStringList> &rows)
    {
        m_sim.server().setHandler(QStringLiteral("sd_lineas"),
                                  [rows](const QString &, const Grid &) {
                                      // The status takes row 0 of the reply, so the lines start at
                                      // row 1.
                                      Grid reply{{"OK"}};
                                      reply.append(rows);
                                      return reply;
                                  });
    }

    Recordset m_lineas;
    // A total no case expects: still -1 after a failed call, it proves that the caller's weight
    // was left alone.
    Decimal m_peso = Decimal(-1);
    QString m_errText;
};
SERVICE_TEST_SQLITE_ONLY(LineasTest);

TEST_P(LineasTest, LinesOfATitleWithTheirTotalGrossWeight)
{
    ASSERT_TRUE(lineas("HBLTRX0012345", "24001MANI000044X"));
    // The second cell joins title and manifest at fixed places: the 13 characters of the title are
    // filled with ten blanks up to 23, and the manifest follows.
    EXPECT_EQ(m_sim.server().lastRequest(QStringLiteral("sd_lineas")),
              (Grid{{"24001MANI000044X", "HBLTRX0012345          24001MANI000044X", "N", "B",
                     "001"}}));
    EXPECT_EQ(m_peso, *Decimal::parseDot(QStringLiteral("12.5")));
    ASSERT_EQ(m_lineas.recordCount(), 3);
    // The query leaves the cursor on the first line; the next case relies on it and reads without
    // moveFirst.
    EXPECT_EQ(m_lineas.absolutePosition(), 1);
    EXPECT_EQ(m_lineas.value(QStringLiteral("cldsnatemb")), Value("PL"));
    m_lineas.moveLast();
    EXPECT_EQ(m_lineas.value(QStringLiteral("nldsnbrcls")), Value(qint64(2)));
    EXPECT_EQ(m_lineas.value(QStringLiteral("lldsnumcls")), Value("S1-S2"));
    EXPECT_EQ(m_lineas.value(QStringLiteral("tldsext")), Value("S"));
    EXPECT_EQ(m_lineas.value(QStringLiteral("nldsfalsob")), Value(qint64(1)));
    EXPECT_EQ(m_lineas.value(QStringLiteral("sob_total")),
              Value(*Decimal::parseDot(QStringLiteral("0.75"))));
    EXPECT_TRUE(m_dialogs->messages().isEmpty());
}

TEST_P(LineasTest, NumberCellsAreReadUpToTheirFirstForeignCharacter)
{
    // Blanks inside the cell are passed over, so " 1 000.5" reads as 1000.5, but a comma ends the
    // number: "7,9" gives 7. For the whole-number field, 2.5 becomes 2 and 3.5 becomes 4.
    const struct
    {
        const char *cell;
        const char *peso; // into the gross weight, a decimal
        qint64 bultos;    // into a whole-number field, halves to even
    } cases[] = {
        {"12.5kg", "12.5", 12}, {"", "0", 0},      {"abc", "0", 0},   {" 1 000.5", "1000.5", 1000},
        {"-3.25", "-3.25", -3}, {"2.5", "2.5", 2}, {"3.5", "3.5", 4}, {"1.2.3", "1.2", 1},
        {".5", "0.5", 0},       {"7,9", "7", 7},   {"+4", "4", 4},
    };
    QList<QStringList> rows;
    for (const auto &c : cases) {
        QStringList row(13);
        // The same text goes into both number columns, so one line shows it read as a whole number
        // and as a decimal. The other cells stay empty, and an empty number cell reads as 0, as
        // nldsnbrpar shows.
        row[2] = QString::fromUtf8(c.cell);
        row[3] = QString::fromUtf8(c.cell);
        rows.append(row);
    }
    answerLines(rows);
    ASSERT_TRUE(lineas("HBLTRX0012345", "24001MANI000044X"));
    Decimal total;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.cell);
        const Decimal peso = *Decimal::parseDot(QString::fromUtf8(c.peso));
        total += peso;
        EXPECT_EQ(m_lineas.value(QStringLiteral("nldsmsrbrt")), Value(peso));
        EXPECT_EQ(m_lineas.value(QStringLiteral("nldsnbrcls")), Value(c.bultos));
        EXPECT_EQ(m_lineas.value(QStringLiteral("nldsnbrpar")), Value(qint64(0)));
        m_lineas.moveNext();
    }
    // The weights are added as read, decimals included: 1028.45 here, where the rounded values
    // would give 1027.
    EXPECT_EQ(m_peso, total);
}

TEST_P(LineasTest, ANumberBeyondItsFieldIsAClearErrorAndLeavesNoLines)
{
    for (const int column : {2, 3}) {
        SCOPED_TRACE(column);
        QStringList bad(13);
        bad[column] = QString(40, u'9');
        // The first line is valid and only the second fails, so an empty record set afterwards
        // shows that the good line was given up too.
        answerLines({QStringList(13), bad});
        try {
            // Unlike the title query, which shows a box and returns false when a cell cannot be
            // read, this one lets the ZelError reach the caller.
            lineas("HBLTRX0012345", "24001MANI000044X");
            ADD_FAILURE() << "no error";
        } catch (const ZelError &e) {
            EXPECT_EQ(e.number(), 6);
            EXPECT_TRUE(e.description().contains(QString(40, u'9')));
            EXPECT_TRUE(e.description().contains(u"sd_lineas"));
        }
        EXPECT_TRUE(m_lineas.isOpen());
        EXPECT_EQ(m_lineas.fieldCount(), 13);
        EXPECT_EQ(m_lineas.recordCount(), 0);
        EXPECT_EQ(m_peso, Decimal(-1));
    }
}

TEST_P(LineasTest, NoLineIsMessage5031InEitherMode)
{
    // A titles layout of 26 fields is put in the variable on purpose: 13 fields after the call
    // mean that it was replaced, not reused.
    ZelSrvDb::CreaRsTitulos(m_lineas);
    EXPECT_FALSE(lineas("BLCNT77001", "24001MANI000015G"));
    const auto shown = m_dialogs->messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].text, mensaje(5031));
    EXPECT_EQ(shown[0].title, u"Información");
    EXPECT_EQ(shown[0].icon, Dialogs::Icon::Critical);
    // The variable holds a new, empty lines record set.
    EXPECT_TRUE(m_lineas.isOpen());
    EXPECT_EQ(m_lineas.fieldCount(), 13);
    EXPECT_EQ(m_lineas.recordCount(), 0);
    m_dialogs->clear();

    EXPECT_FALSE(lineas("BLCNT77001", "24001MANI000015G", QStringLiteral("0")));
    EXPECT_EQ(m_errText, u"5031");
    EXPECT_TRUE(m_dialogs->messages().isEmpty());
    EXPECT_EQ(m_peso, Decimal(-1));
}

TEST_P(LineasTest, AFailedServiceLeavesTheCallersVariableAsItWas)
{
    // The same device the other way round: the 26 fields are still there below because a failed
    // service ends the call before the variable is replaced.
    ZelSrvDb::CreaRsTitulos(m_lineas);
    m_sim.server().injectFailure(QStringLiteral("sd_lineas"), SimServer::Failure::NotOk);
    EXPECT_FALSE(lineas("HBLTRX0012345", "24001MANI000044X"));
    ASSERT_EQ(m_dialogs->messages().size(), 1);
    EXPECT_EQ(m_dialogs->messages()[0].text, mensaje(15));
    EXPECT_EQ(m_dialogs->messages()[0].title, mensaje(44));
    EXPECT_EQ(m_lineas.fieldCount(), 26);
    m_dialogs->clear();

    // The injected failure still holds for this second call, which now reports it only as the text
    // "15".
    EXPECT_FALSE(lineas("HBLTRX0012345", "24001MANI000044X", QStringLiteral("0")));
    EXPECT_EQ(m_errText, u"15");
    EXPECT_TRUE(m_dialogs->messages().isEmpty());
}

TEST_P(LineasTest, ATitleIdentifierLongerThanTheLineSendsNothing)
{
    // These 25 characters exceed the 23 kept for the title, so the error comes before anything is
    // sent. Cutting the identifier would ask for the lines of a different title.
    EXPECT_THROW(lineas("ABC0123456789012345678901", "24001MANI000044X"), ZelError);
    EXPECT_EQ(m_sim.server().requestCount(QStringLiteral("sd_lineas")), 0);
}

TEST_P(LineasTest, TheSimulatorRefusesAMalformedTitleIdentifier)
{
    // The title of another manifest than the one asked for.
    auto msg = grid();
    msg->Limpia();
    msg->PoneCelda(0, 0, QStringLiteral("24001MANI000044X"));
    msg->PoneCelda(0, 1, QStringLiteral("HBLTRX0012345          24001MANI000002C"));
    msg->PoneCelda(0, 2, QStringLiteral("N"));
    msg->PoneCelda(0, 3, QStringLiteral("B"));
    msg->PoneCelda(0, 4, QStringLiteral("001"));
    QString err = QStringLiteral("0");
    // True means only that an answer came back. It takes the place of the request in msg, so the
    // refusal has to be read from its first two cells.
    ASSERT_TRUE(ZelSrv::LlamaServicio(QStringLiteral("sd_lineas"), msg, err));
    EXPECT_EQ(msg->Celda(0, 0), u"ERR");
    EXPECT_TRUE(msg->Celda(0, 1).startsWith(u"Identificador de título mal formado"));
}

} // namespace
