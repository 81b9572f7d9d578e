#include "TelecargaTest.h"

#include "CDataBase.h"
#include "Globals.h"
#include "PanelTelecarga.h"
#include "Recordset.h"
#include "Registry.h"
#include "SimData.h"
#include "Twips.h"

#include <QDir>
#include <QFile>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using Telecarga::Panel;

const QStringList Estados = {QString(), QStringLiteral("Telecargando"),
                             QStringLiteral("Actualizando"), QStringLiteral("OK")};

class TelecargaTablas : public TelecargaTest
{
};
ZEL_DB_TEST_SUITE(TelecargaTablas);

// Every table the simulator serves lands in the empty database whole (the per-office ones
// with the rows of the office signed in), loaded last listed first, each with its version.
TEST_P(TelecargaTablas, AFirstDownloadFillsAnEmptyDatabaseFromTheSimulator)
{
    // Table, version, rows for office 001: the simulator's data files as they stand.
    struct Expected
    {
        const char *table;
        const char *version;
        int rows;
    };
    const Expected expected[] = {
        {"PTR", "18/12/2026", 202}, {"ERR", "18/12/2026", 0}, {"SRV", "02/01/2024", 3},
        {"BUR", "02/01/2024", 6},  {"DOC", "15/01/2024", 8},  {"STA", "16/12/2026", 9},
        {"GEN", "16/12/2026", 6},  {"NOX", "16/12/2026", 10},  {"ORG", "02/01/2024", 4},
        {"PAY", "02/01/2024", 9},  {"TAX", "01/02/2024", 9},  {"MGA", "01/12/2026", 4},
        {"ZCP", "01/02/2024", 5},  {"DHA", "02/01/2024", 6},  {"MAG", "15/12/2026", 9},
        {"UDD", "15/12/2026", 4},  {"PRV", "01/03/2024", 3},  {"STR", "16/12/2026", 13},
        {"UMM", "15/12/2026", 4},  {"DEV", "01/03/2024", 3},  {"VEN", "01/12/2026", 2},
        {"EST", "01/03/2024", 3},  {"LST", "01/03/2024", 2},
        {"MOT", "01/04/2024", 5},  {"PLZ", "01/04/2024", 5},  {"INC", "01/04/2024", 5},
        {"POR", "01/04/2024", 4},  {"CIE", "01/04/2024", 2},  {"NEB", "01/04/2024", 6},
        {"KSCA", "01/04/2024", 3}, {"RSR", "15/12/2026", 5},  {"JRD", "15/12/2026", 5},
        {"MDES", "17/12/2026", 7}, {"MPA", "01/05/2024", 3},
        {"CTM", "01/06/2024", 3},  {"CMT", "01/06/2024", 5},
        {"ADG", "01/06/2024", 2},  {"SWT", "01/06/2024", 2},  {"TIN", "01/06/2024", 2},
        {"DCS", "01/06/2024", 3},  {"DPS", "01/06/2024", 2},  {"SCT", "01/06/2024", 2},
    };

    ASSERT_TRUE(download());

    EXPECT_TRUE(m_dialogs->shown().isEmpty()) << "every table and column of the simulator's "
                                                 "data must exist in the local schema";
    EXPECT_EQ(m_panel.codigos(),
              (QStringList{"SCT", "DPS", "DCS", "TIN", "SWT", "ADG", "CMT", "CTM", "MPA",
                           "MDES", "JRD", "RSR", "KSCA", "NEB", "CIE", "POR", "INC", "PLZ", "MOT",
                           "LST", "EST", "VEN", "DEV", "UMM", "STR", "PRV", "UDD", "MAG", "DHA",
                           "ZCP", "MGA", "TAX", "PAY", "ORG", "NOX", "GEN", "STA", "DOC", "BUR",
                           "SRV", "ERR", "PTR"}))
        << "new tables go to the top of the list";
    for (int i = 0; i < m_panel.cantidad(); ++i)
        EXPECT_EQ(m_panel.entrada(i).estados, Estados) << m_panel.entrada(i).texto.toStdString();
    EXPECT_EQ(m_panel.muestras, 1);
    EXPECT_FALSE(m_panel.visible) << "the panel is hidden at the end";
    EXPECT_EQ(m_panel.geometria.listHeight, 9900);

    for (const Expected &e : expected) {
        const QString table = QString::fromLatin1(e.table);
        // Every message of the simulator's table comes down: the program's texts grow with it.
        const int rows = table == u"ERR"
                             ? SimTable::load(QStringLiteral(VELNA_SIM_DATA "/telecarga/ERR.txt"))
                                   .size()
                             : e.rows;
        EXPECT_EQ(count(table), rows) << e.table;
        EXPECT_EQ(version(table), QString::fromLatin1(e.version)) << e.table;
        EXPECT_EQ(aduini(table), u"001") << e.table;
    }

    // Typed values as the readers use them.
    Recordset rs;
    ASSERT_TRUE(db().GetRs(QStringLiteral("SELECT LPTRNAT, APTR FROM PTR WHERE CTPT = 'TABON' "
                                          "AND CPTRNAT = 'S'"),
                           {}, rs));
    EXPECT_EQ(rs.value(0).toText(), u"Sí");
    EXPECT_EQ(rs.value(1).toInt(), 1);
    EXPECT_EQ(count(QStringLiteral("DHA"), QStringLiteral("DDHA = ?"), {QDate(2024, 5, 1)}), 1);
    EXPECT_EQ(count(QStringLiteral("BUR"), QStringLiteral("CBURNODO = 'NODO1' AND CBURTRN1 = 3")),
              1);
    // The downloaded servers send the program back to the simulator that served them.
    EXPECT_EQ(count(QStringLiteral("SRV"), QStringLiteral("srvhost = ?"), {m_sim->host()}), 3);
    EXPECT_EQ(count(QStringLiteral("SRV")), 3);
}

// Kind "P" is loaded every time and goes to the end of the list, a changed version to the top;
// an unchanged table is not asked for, even when the central system's rows changed meanwhile.
TEST_P(TelecargaTablas, ASecondDownloadLoadsOnlyWhatChanged)
{
    ASSERT_TRUE(download());
    const int requests = m_sim->server().requestCount(QStringLiteral("sg_tele2"));

    QFile catalog(dataPath(QStringLiteral("telecarga.txt")));
    ASSERT_TRUE(catalog.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(catalog.readAll());
    catalog.close();
    text.replace(QStringLiteral("PAY   | 02/01/2024"), QStringLiteral("PAY   | 01/03/2024"));
    writeData(QStringLiteral("telecarga.txt"), text);
    for (const char *table : {"PAY", "NOX"}) {
        QFile f(dataPath(QStringLiteral("telecarga/%1.txt").arg(QString::fromLatin1(table))));
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(table == QByteArrayLiteral("PAY")
                    ? "999  | 01/03/2024 | 31/12/3000 | NUEVO | País nuevo | N\n"
                    : "IC04 | S | 01/01/1995 | 31/12/3000 | S | 3 | N | O | P | P | O | P | P | P | F | P | O | "
                      "V | V | V | P | P | P | V | O | O | O | P | P | N | F | S | F\n");
    }
    const int pay = count(QStringLiteral("PAY"));
    const int nox = count(QStringLiteral("NOX"));

    ASSERT_TRUE(download());

    EXPECT_EQ(m_panel.codigos(), (QStringList{"PAY", "SRV"}));
    EXPECT_EQ(m_sim->server().requestCount(QStringLiteral("sg_tele2")) - requests, 2);
    EXPECT_EQ(count(QStringLiteral("PAY")), pay + 1);
    EXPECT_EQ(version(QStringLiteral("PAY")), u"01/03/2024");
    EXPECT_EQ(count(QStringLiteral("NOX")), nox) << "an unchanged version is not loaded";
    EXPECT_EQ(version(QStringLiteral("NOX")), u"16/12/2026");
}

// Signing in at another office reloads the per-office tables (kind "S") for that office and
// leaves the rows of the first one; coming back replaces them without doubling them.
TEST_P(TelecargaTablas, PerOfficeTablesReplaceOnlyTheSignedInOfficesRows)
{
    ASSERT_TRUE(download());
    const int dha001 = count(QStringLiteral("DHA"), QStringLiteral("CDHACODBUR = '001'"));
    ASSERT_EQ(count(QStringLiteral("DHA")), dha001);
    ASSERT_EQ(count(QStringLiteral("MAG"), QStringLiteral("CMAGCODBUR <> '001'")), 0);

    signInAt(QStringLiteral("073"), QStringLiteral("NODO1"));
    ASSERT_TRUE(download());
    EXPECT_EQ(m_panel.codigos(), (QStringList{"SRV", "DHA", "MAG", "UDD"}));
    EXPECT_EQ(count(QStringLiteral("DHA"), QStringLiteral("CDHACODBUR = '001'")), dha001);
    EXPECT_EQ(count(QStringLiteral("DHA"), QStringLiteral("CDHACODBUR = '073'")), 3);
    EXPECT_EQ(count(QStringLiteral("MAG"), QStringLiteral("CMAGCODBUR = '073'")), 2);
    EXPECT_EQ(count(QStringLiteral("UDD"), QStringLiteral("CUDDBUR = '073'")), 1);
    EXPECT_EQ(count(QStringLiteral("DHA"), QStringLiteral("CDHACODBUR = '033'")), 0);
    EXPECT_EQ(aduini(QStringLiteral("DHA")), u"073");

    signInAt(QStringLiteral("001"), QStringLiteral("NODO2"));
    ASSERT_TRUE(download());
    EXPECT_EQ(m_panel.codigos(), (QStringList{"SRV", "DHA", "MAG", "UDD"}));
    EXPECT_EQ(count(QStringLiteral("DHA")), dha001 + 3);
    EXPECT_EQ(aduini(QStringLiteral("UDD")), u"001");

    // Same office, same versions: only the table of kind "P".
    ASSERT_TRUE(download());
    EXPECT_EQ(m_panel.codigos(), (QStringList{"SRV"}));
}

// Five tables listed, the third fails: the first two stay loaded with their new versions, the
// third is rolled back whole and the other two are not asked for; all three keep their old
// contents and versions, and the download answers False.
TEST_P(TelecargaTablas, AFailedTableIsRolledBackAndStopsTheDownload)
{
    struct Case
    {
        const char *name;
        const char *taxFile; // nullptr: the simulator has no rows to send for TAX
        QString boxTitle;
    };
    const QString header =
        QStringLiteral("ctax | dtaxeff | dtaxfin | ltaxabr | BTAXCON | ctaxtipcto\n");
    const QList<Case> cases = {
        {"request refused", nullptr, QStringLiteral("2100 - Consulta al sistema central")},
        {"duplicate key in the reply",
         "010 | 01/01/1995 | 31/12/3000 | Derecho | N | I\n"
         "011 | 01/01/1995 | 31/12/3000 | Tasa | N | I\n"
         "010 | 01/01/1995 | 31/12/3000 | Otra vez | N | I\n",
         QStringLiteral("ERROR")},
        {"a date that is none",
         "010 | 01/01/1995 | 31/12/3000 | Derecho | N | I\n"
         "011 | 31/02/1995 | 31/12/3000 | Tasa | N | I\n",
         QStringLiteral("ERROR")},
        {"no key",
         "010 | 01/01/1995 | 31/12/3000 | Derecho | N | I\n"
         "    | 01/01/1995 | 31/12/3000 | Sin código | N | I\n",
         QStringLiteral("ERROR")},
    };
    const QStringList tables = {"ORG", "PAY", "TAX", "MGA", "DOC"};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString &t : tables)
            db().Execute(QStringLiteral("DELETE FROM ") + t);
        db().Execute(QStringLiteral("DELETE FROM INI"));
        db().Execute(QStringLiteral("INSERT INTO ORG (CAGE, LAGE) VALUES ('VIEJO', 'x')"));
        db().Execute(QStringLiteral("INSERT INTO PAY (CPAY, DPAYEFF) VALUES ('VIE', ?)"),
                     {QDate(2000, 1, 1)});
        db().Execute(QStringLiteral("INSERT INTO TAX (ctax, dtaxeff) VALUES ('VIE', ?)"),
                     {QDate(2000, 1, 1)});
        db().Execute(QStringLiteral("INSERT INTO MGA (CMGA, DMGAEFF) VALUES ('VI', ?)"),
                     {QDate(2000, 1, 1)});
        db().Execute(QStringLiteral("INSERT INTO DOC (CDOC, DDOCINI) VALUES ('VIEJO', ?)"),
                     {QDate(2000, 1, 1)});
        for (const QString &t : tables)
            db().Execute(
                QStringLiteral("INSERT INTO INI (tabini, fecini, aduini) VALUES (?, ?, '001')"),
                {t, QDate(2020, 1, 1)});
        QStringList catalog;
        for (const QString &t : tables)
            catalog.append(t + QStringLiteral(" | 01/03/2024 | G"));
        writeCatalog(catalog);
        QFile::remove(dataPath(QStringLiteral("telecarga/TAX.txt")));
        if (c.taxFile)
            writeData(QStringLiteral("telecarga/TAX.txt"), header + QString::fromUtf8(c.taxFile));
        m_dialogs->clear();
        const int before = m_sim->server().requestCount(QStringLiteral("sg_tele2"));

        EXPECT_FALSE(download());

        EXPECT_EQ(m_panel.codigos(), (QStringList{"DOC", "MGA", "TAX", "PAY", "ORG"}));
        EXPECT_EQ(m_sim->server().requestCount(QStringLiteral("sg_tele2")) - before, 3);
        for (const char *loaded : {"DOC", "MGA"}) {
            EXPECT_EQ(version(QString::fromLatin1(loaded)), u"01/03/2024") << loaded;
            EXPECT_EQ(m_panel.estado(QString::fromLatin1(loaded)), u"OK") << loaded;
        }
        EXPECT_EQ(count(QStringLiteral("DOC"), QStringLiteral("CDOC = 'VIEJO'")), 0);
        EXPECT_EQ(count(QStringLiteral("MGA")), 4);
        for (const char *kept : {"TAX", "PAY", "ORG"}) {
            const QString t = QString::fromLatin1(kept);
            EXPECT_EQ(version(t), u"01/01/2020") << kept;
            EXPECT_EQ(count(t), 1) << kept << ": the old contents stay";
        }
        // A refused request leaves its entry as it was sent, a refused store as it was stored.
        EXPECT_EQ(m_panel.estado(QStringLiteral("TAX")),
                  c.boxTitle == u"ERROR" ? QStringLiteral("Actualizando")
                                         : QStringLiteral("Telecargando"));
        EXPECT_EQ(m_panel.estado(QStringLiteral("PAY")), u"");
        EXPECT_FALSE(m_panel.visible);
        const auto boxes = m_dialogs->messages();
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_EQ(boxes[0].title, c.boxTitle);
        EXPECT_EQ(boxes[0].icon, Dialogs::Icon::Critical);
        if (c.boxTitle == u"ERROR") {
            EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("Descripción: Tabla TAX, fila ")))
                << boxes[0].text.toStdString();
        }
    }
}

// Values reach the tables exactly as the reply carries them, whatever they hold; the office of
// a per-office row is read from its own field, wherever the column stands.
TEST_P(TelecargaTablas, ValuesAreStoredExactly)
{
    writeCatalog({QStringLiteral("ORG | 01/03/2024 | G"), QStringLiteral("MAG | 01/03/2024 | S")});
    const QString hard = QStringLiteral("O'Higgins, \"Centro\"\nPiso 2 – Ñandú, ção; 100% ¿sí?");
    writeData(QStringLiteral("telecarga/ORG.txt"),
              QStringLiteral("CAGE | LAGE\n"
                             "Q1   | O'Higgins, \"Centro\"\\nPiso 2 – Ñandú, ção; 100% ¿sí?\n"
                             "Q2   |\n"
                             "Q3   | 'a'',''b' \\\\ fin\n"));
    writeData(QStringLiteral("telecarga/MAG.txt"),
              QStringLiteral("CMAG | LMAG | CMAGCODBUR | DMAGEFF\n"
                             "0101 | Depósito Norte, muelle '3' | 001 | 01/01/2000\n"
                             "0102 | Aduana 073, '001' | 073 | 01/01/2000\n"
                             "0103 | x', '001', '001 | 073 | 01/01/2000\n"));

    ASSERT_TRUE(download());
    EXPECT_TRUE(m_dialogs->shown().isEmpty());

    Recordset rs;
    ASSERT_TRUE(db().GetRs(QStringLiteral("SELECT CAGE, LAGE FROM ORG ORDER BY CAGE"), {}, rs));
    ASSERT_EQ(rs.recordCount(), 3);
    EXPECT_EQ(rs.value(1).toText(), hard);
    rs.moveNext();
    EXPECT_TRUE(rs.value(1).isNull()) << "an empty value is stored as NULL";
    rs.moveNext();
    EXPECT_EQ(rs.value(1).toText(), QStringLiteral("'a'',''b' \\ fin"));

    ASSERT_TRUE(db().GetRs(QStringLiteral("SELECT CMAG, LMAG, CMAGCODBUR FROM MAG"), {}, rs));
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.value(1).toText(), QStringLiteral("Depósito Norte, muelle '3'"));
    EXPECT_EQ(rs.value(2).toText(), u"001");
}

// A padded office field is the office's row: stored as the office, so that the next load of
// the table deletes it by office instead of running into its key.
TEST_P(TelecargaTablas, APaddedOfficeIsStoredAsTheOfficeItMatched)
{
    writeCatalog({QStringLiteral("MAG | 01/03/2024 | S")});
    m_sim->server().setHandler(QStringLiteral("sg_tele2"), [](const QString &,
                                                              const SimServer::Grid &) {
        return SimServer::Grid{{QStringLiteral("OK")},
                               {QStringLiteral("CMAG@LMAG@CMAGCODBUR@DMAGEFF@")},
                               {QStringLiteral("0101@Norte@001 @20000101@")},
                               {QStringLiteral("0102@Sur@ 073@20000101@")}};
    });
    ASSERT_TRUE(download());
    EXPECT_EQ(count(QStringLiteral("MAG"), QStringLiteral("CMAGCODBUR = ?"), {QStringLiteral("001")}),
              1);
    EXPECT_EQ(count(QStringLiteral("MAG")), 1);

    writeCatalog({QStringLiteral("MAG | 02/03/2024 | S")});
    ASSERT_TRUE(download());
    EXPECT_TRUE(m_dialogs->shown().isEmpty());
    EXPECT_EQ(count(QStringLiteral("MAG")), 1);
    EXPECT_EQ(version(QStringLiteral("MAG")), u"02/03/2024");
}

// What the local schema lacks is left out and reported once; nothing of the program's own
// work is replaced; the rest loads and the download answers True.
TEST_P(TelecargaTablas, NamesTheLocalSchemaLacksAreSkippedAndReported)
{
    writeCatalog({QStringLiteral("ORG | 01/03/2024 | G"), QStringLiteral("ZZZ | 01/03/2024 | G"),
                  QStringLiteral("DDT | 01/03/2024 | G"), QStringLiteral("INI | 01/03/2024 | G")});
    writeData(QStringLiteral("telecarga/ORG.txt"),
              QStringLiteral("CAGE | CNUEVA | LAGE\nA1 | x | Uno\nA2 | y | Dos\n"));
    writeData(QStringLiteral("telecarga/ZZZ.txt"), QStringLiteral("C\n1\n"));
    writeData(QStringLiteral("telecarga/DDT.txt"), QStringLiteral("IDDT\nX\n"));
    writeData(QStringLiteral("telecarga/INI.txt"), QStringLiteral("tabini\nX\n"));
    db().Execute(QStringLiteral("INSERT INTO DDT (IDDT, IDDTEXT) VALUES ('24001IC04000001@', "
                                "'24001IC04000001@')"));

    ASSERT_TRUE(download());

    EXPECT_EQ(m_panel.codigos(), (QStringList{"ORG"}));
    EXPECT_EQ(count(QStringLiteral("ORG")), 2);
    EXPECT_EQ(count(QStringLiteral("ORG"), QStringLiteral("CAGE = 'A2' AND LAGE = 'Dos'")), 1);
    EXPECT_EQ(count(QStringLiteral("DDT")), 1);
    EXPECT_EQ(version(QStringLiteral("ZZZ")), u"-");
    EXPECT_EQ(version(QStringLiteral("DDT")), u"-");
    const auto boxes = m_dialogs->messages();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].icon, Dialogs::Icon::Exclamation);
    for (const char *named : {"CNUEVA", "ZZZ", "DDT", "INI"})
        EXPECT_TRUE(boxes[0].text.contains(QString::fromLatin1(named)))
            << named << " in " << boxes[0].text.toStdString();
}

// A reply without value rows empties the table (or the office's part) and still records the
// version; a row whose fields do not match the column row fails the table.
TEST_P(TelecargaTablas, RepliesWithoutRowsOrWithRowsThatDoNotFit)
{
    writeCatalog({QStringLiteral("ORG | 01/03/2024 | G"), QStringLiteral("DHA | 01/03/2024 | S")});
    writeData(QStringLiteral("telecarga/ORG.txt"), QStringLiteral("CAGE | LAGE\n"));
    writeData(QStringLiteral("telecarga/DHA.txt"), QStringLiteral("CDHACODBUR | DDHA\n"));
    db().Execute(QStringLiteral("INSERT INTO ORG (CAGE, LAGE) VALUES ('VIEJO', 'x')"));
    db().Execute(QStringLiteral("INSERT INTO DHA (CDHACODBUR, DDHA) VALUES ('001', ?), ('073', ?)"),
                 {QDate(2020, 1, 1), QDate(2020, 1, 1)});

    ASSERT_TRUE(download());
    EXPECT_EQ(count(QStringLiteral("ORG")), 0);
    EXPECT_EQ(version(QStringLiteral("ORG")), u"01/03/2024");
    EXPECT_EQ(count(QStringLiteral("DHA")), 1);
    EXPECT_EQ(count(QStringLiteral("DHA"), QStringLiteral("CDHACODBUR = '073'")), 1);

    // A row with one field more than the columns: the simulator's files cannot hold it.
    db().Execute(QStringLiteral("INSERT INTO ORG (CAGE, LAGE) VALUES ('VIEJO', 'x')"));
    writeCatalog({QStringLiteral("ORG | 02/03/2024 | G")});
    m_sim->server().setHandler(QStringLiteral("sg_tele2"),
                               [](const QString &, const SimServer::Grid &) {
                                   return SimServer::Grid{{QStringLiteral("OK")},
                                                          {QStringLiteral("CAGE@LAGE@")},
                                                          {QStringLiteral("A1@Uno@")},
                                                          {QStringLiteral("A2@Dos@de más@")}};
                               });
    m_dialogs->clear();
    EXPECT_FALSE(download());
    EXPECT_EQ(count(QStringLiteral("ORG")), 1);
    EXPECT_EQ(count(QStringLiteral("ORG"), QStringLiteral("CAGE = 'VIEJO'")), 1);
    EXPECT_EQ(version(QStringLiteral("ORG")), u"01/03/2024");
    ASSERT_EQ(m_dialogs->messages().size(), 1);
    EXPECT_EQ(m_dialogs->messages()[0].text,
              QStringLiteral("Descripción: Tabla ORG, fila 2: trae 3 valores para 2 columnas."));
}

// Neither back end holds a text column to its size: a value wider than its column fails the
// table, which keeps its rows and version; one as wide as its column, counted in characters,
// loads.
TEST_P(TelecargaTablas, AValueWiderThanItsColumnFailsTheTable)
{
    const QString cien = QString(99, u'x') + QStringLiteral("Ñ"); // LDEV holds 100
    const struct
    {
        const char *caso;
        QString fila;  // CDEV | DDEVEFF | LDEV
        QString texto; // the box; empty when the table loads
    } casos[] = {
        {"a code of 20 characters in CDEV, TEXT(10)",
         QStringLiteral("DOLARESESTADOUNIDENS | 01/01/1990 | Dólar"),
         QStringLiteral("Descripción: Tabla DEV, fila 2: El campo CDEV, de la tabla DEV, es mayor "
                        "que lo permitido (20 caracteres; admite 10).")},
        {"a description one past LDEV, TEXT(100)",
         QStringLiteral("DOL | 01/01/1990 | ") + cien + u'x',
         QStringLiteral("Descripción: Tabla DEV, fila 2: El campo LDEV, de la tabla DEV, es mayor "
                        "que lo permitido (101 caracteres; admite 100).")},
        {"as wide as the columns", QStringLiteral("ABCDEFGHIJ | 01/01/1990 | ") + cien, QString()},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        db().Execute(QStringLiteral("DELETE FROM DEV"));
        db().Execute(QStringLiteral("DELETE FROM INI"));
        db().Execute(QStringLiteral("INSERT INTO DEV (CDEV, DDEVEFF, LDEV) VALUES ('VIE', ?, 'x')"),
                     {QDate(2000, 1, 1)});
        db().Execute(QStringLiteral("INSERT INTO INI (tabini, fecini, aduini) VALUES "
                                    "('DEV', ?, '001')"),
                     {QDate(2020, 1, 1)});
        writeCatalog({QStringLiteral("DEV | 01/03/2024 | G")});
        writeData(QStringLiteral("telecarga/DEV.txt"),
                  QStringLiteral("CDEV | DDEVEFF | LDEV\nEUR | 01/01/1999 | Euro\n") + c.fila +
                      u'\n');
        m_dialogs->clear();

        const bool cargada = download();

        if (c.texto.isEmpty()) {
            EXPECT_TRUE(cargada);
            EXPECT_TRUE(m_dialogs->shown().isEmpty());
            EXPECT_EQ(count(QStringLiteral("DEV"), QStringLiteral("CDEV = 'ABCDEFGHIJ' AND LDEV = ?"),
                            {cien}),
                      1);
            EXPECT_EQ(version(QStringLiteral("DEV")), u"01/03/2024");
            continue;
        }
        EXPECT_FALSE(cargada);
        EXPECT_EQ(count(QStringLiteral("DEV")), 1);
        EXPECT_EQ(count(QStringLiteral("DEV"), QStringLiteral("CDEV = 'VIE'")), 1);
        EXPECT_EQ(version(QStringLiteral("DEV")), u"01/01/2020");
        EXPECT_EQ(m_panel.estado(QStringLiteral("DEV")), u"Actualizando");
        ASSERT_EQ(m_dialogs->messages().size(), 1);
        EXPECT_EQ(m_dialogs->messages()[0].text, c.texto);
        EXPECT_EQ(m_dialogs->messages()[0].title, u"ERROR");
    }
}

// An sd_ini answer the download cannot use: False, the list never shown, nothing loaded.
TEST_P(TelecargaTablas, AnUnusableTableListLoadsNothing)
{
    struct Case
    {
        const char *name;
        std::function<void(SimServer &)> arrange;
        int boxes;
    };
    const QList<Case> cases = {
        {"status ERR",
         [](SimServer &s) {
             s.injectFailure(QStringLiteral("sd_ini"), SimServer::Failure::Err,
                             QStringLiteral("fuera de servicio"));
         },
         1},
        {"server gone",
         [](SimServer &s) { s.injectFailure(QStringLiteral("sd_ini"), SimServer::Failure::Drop); },
         2},
        {"a success other than OK",
         [](SimServer &s) {
             s.setHandler(QStringLiteral("sd_ini"), [](const QString &, const SimServer::Grid &) {
                 return SimServer::Grid{{QStringLiteral("SI")},
                                        {QStringLiteral("ORG"), QStringLiteral("20240301"),
                                         QStringLiteral("G"), QStringLiteral("Org")}};
             });
         },
         0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_sim->server().clearFailures();
        c.arrange(m_sim->server());
        m_dialogs->clear();
        m_panel = PanelDePrueba();
        EXPECT_FALSE(download());
        EXPECT_EQ(m_panel.muestras, 0);
        EXPECT_EQ(m_sim->server().requestCount(QStringLiteral("sg_tele2")), 0);
        EXPECT_EQ(count(QStringLiteral("INI")), 0);
        EXPECT_EQ(m_dialogs->messages().size(), c.boxes);
    }
}

// Dates of sd_ini that are not eight digits of a day: the table is left out and reported.
TEST_P(TelecargaTablas, AVersionDateThatIsNoneLeavesTheTableOut)
{
    m_sim->server().setHandler(
        QStringLiteral("sd_ini"), [](const QString &, const SimServer::Grid &) {
            return SimServer::Grid{{QStringLiteral("OK")},
                                   {QStringLiteral("ORG"), QStringLiteral("20240231"),
                                    QStringLiteral("G"), QStringLiteral("Org")},
                                   {QStringLiteral("PAY"), QStringLiteral("1/3/2024"),
                                    QStringLiteral("G"), QStringLiteral("Países")},
                                   {QStringLiteral("TAX"), QStringLiteral("20240301"),
                                    QStringLiteral("G"), QStringLiteral("Conceptos")}};
        });
    ASSERT_TRUE(download());
    EXPECT_EQ(m_panel.codigos(), (QStringList{"TAX"}));
    ASSERT_EQ(m_dialogs->messages().size(), 1);
    EXPECT_TRUE(m_dialogs->messages()[0].text.contains(QStringLiteral("20240231")));
    EXPECT_TRUE(m_dialogs->messages()[0].text.contains(QStringLiteral("1/3/2024")));
}

// The placement rule over a mixed reply: a new table, or one of kind "S" of the same office
// with no version yet, goes where the last deciding row put the one before it.
TEST_P(TelecargaTablas, PlacementFollowsTheLastRowThatDecidedIt)
{
    writeCatalog({QStringLiteral("SRV | 01/03/2024 | P"), QStringLiteral("ORG | 01/03/2024 | G"),
                  QStringLiteral("PAY | 01/03/2024 | G"), QStringLiteral("DHA | 01/03/2024 | S"),
                  QStringLiteral("TAX | 01/03/2024 | G"), QStringLiteral("MGA | 01/03/2024 | G")});
    // SRV known (P: end); ORG new (stays end); PAY changed (top); DHA same office, no version
    // (stays top); TAX unchanged (not listed); MGA new (top).
    for (const auto &[table, date] :
         {std::pair{"SRV", QDate(2024, 3, 1)}, std::pair{"PAY", QDate(2020, 1, 1)},
          std::pair{"TAX", QDate(2024, 3, 1)}})
        db().Execute(
            QStringLiteral("INSERT INTO INI (tabini, fecini, aduini) VALUES (?, ?, '001')"),
            {QString::fromLatin1(table), date});
    db().Execute(
        QStringLiteral("INSERT INTO INI (tabini, fecini, aduini) VALUES ('DHA', NULL, NULL)"));

    ASSERT_TRUE(download());
    EXPECT_EQ(m_panel.codigos(), (QStringList{"MGA", "DHA", "PAY", "SRV", "ORG"}));
}

// With the news on, four entries close the list; they are not loaded as tables nor counted
// in the panel's height.
TEST_P(TelecargaTablas, TheNewsTakeTheLastFourEntries)
{
    ASSERT_TRUE(Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("Novedades"),
                                      QStringLiteral("ON")));
    writeCatalog({QStringLiteral("ORG | 01/03/2024 | G")});
    ASSERT_TRUE(download());
    EXPECT_EQ(m_panel.codigos(), (QStringList{"ORG", "SECPOS", "NOVPOS", "SECSUF", "NOVSUF"}));
    EXPECT_EQ(m_panel.entrada(1).texto, u"Tabla SECPOS");
    EXPECT_EQ(m_panel.geometria.listHeight, 2500);
    EXPECT_EQ(m_sim->server().requestCount(QStringLiteral("sg_tele2")), 1);
    EXPECT_EQ(m_sim->server().requestCount(QStringLiteral("sd_novara")), 2);
}

// The main window's panel: placed and sized in twips by the download, hidden at the end.
TEST_P(TelecargaTablas, ThePanelWidgetShowsTheList)
{
    writeCatalog({QStringLiteral("ORG | 01/03/2024 | G"), QStringLiteral("PAY | 01/03/2024 | G")});
    QWidget window;
    window.resize(1280, 960);
    auto *panel = new PanelTelecarga(&window);
    window.show();
    EXPECT_EQ(window.findChild<QWidget *>(QStringLiteral("FTelecarga")), panel);
    ASSERT_EQ(window.findChild<QTreeWidget *>(QStringLiteral("lstTele")), panel->lstTele);
    EXPECT_FALSE(panel->isVisible());

    ASSERT_TRUE(Telecarga::DescargaTablas(*panel));

    EXPECT_FALSE(panel->isVisible());
    QTreeWidget *list = panel->lstTele;
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(0)->text(0), u"Tabla PAY");
    EXPECT_EQ(list->topLevelItem(0)->text(1), u"OK");
    EXPECT_EQ(list->topLevelItem(0)->text(2), u"PAY");
    EXPECT_EQ(list->topLevelItem(0)->text(3), u"01/03/2024");
    EXPECT_EQ(list->headerItem()->text(0), u"Tabla");
    EXPECT_EQ(list->headerItem()->text(1), u"Estado");
    EXPECT_EQ(list->columnWidth(0), Twips::toPixels(2700));
    EXPECT_EQ(list->columnWidth(1), Twips::toPixels(1300));
    EXPECT_EQ(list->columnWidth(2), 0);
    EXPECT_EQ(list->columnWidth(3), 0);
    EXPECT_EQ(panel->height(), Twips::toPixels(2500 + 450));
    EXPECT_EQ(panel->width(), Twips::toPixels(4450));
    EXPECT_EQ(list->geometry(), QRect(Twips::toPixels(200), Twips::toPixels(200),
                                      Twips::toPixels(4000), Twips::toPixels(2500)));
}

TEST(TelecargaPanel, SizeAndPlaceForTheNumberOfEntries)
{
    const QSize screen(19200, 14400);
    struct Case
    {
        int entries;
        int listHeight;
        int panelHeight;
        int panelTop;
    };
    for (const Case &c : {Case{0, 2500, 2950, 5225}, Case{5, 2500, 2950, 5225},
                          Case{6, 2700, 3150, 5125}, Case{40, 9500, 9950, 1725}}) {
        const Panel::Geometria g = Telecarga::MuestraPanel(c.entries, screen);
        EXPECT_EQ(g.listHeight, c.listHeight) << c.entries;
        EXPECT_EQ(g.panelHeight, c.panelHeight) << c.entries;
        EXPECT_EQ(g.panelTop, c.panelTop) << c.entries;
        EXPECT_EQ(g.panelLeft, 7375);
        EXPECT_EQ(g.panelWidth, 4450);
        EXPECT_EQ(g.listWidth, 4000);
    }
}

// The saved query files of the guarantee, tariff-position and declaration queries.
TEST_P(TelecargaTablas, BorraTemporalDeletesTheSavedQueryFile)
{
    Telecarga::gPathTemp.clear();
    writeCatalog({});
    ASSERT_TRUE(download());
    const QString folder = Paths::workFolder();
    EXPECT_EQ(Telecarga::gPathTemp, folder);
    for (const char *name : {"CGAR", "CPOSAR", "CDDT"}) {
        QFile f(folder + QString::fromLatin1(name) + QStringLiteral(".TMP"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        Telecarga::BorraTemporal(QString::fromLatin1(name));
        EXPECT_FALSE(f.exists()) << name;
        Telecarga::BorraTemporal(QString::fromLatin1(name)); // a file no longer there: nothing
    }
}

} // namespace
