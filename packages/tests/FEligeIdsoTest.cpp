/*
 * Checks the manifest picker FEligeIdso by itself, on title rows built in memory. A test fills
 * m_rs through titulos, and muestra passes the picker its address, a mode and the fraction 2C,
 * then runs a callback while the picker is modal. Mode 4 lists the rows marked as first fraction
 * and mode 5 those of the given fraction group. The result is read from FEligeIdso::Elegido once
 * the picker has closed; a choice leaves it loaded, while cancelling or finding no row unloads it.
 */
#include "FEligeIdso.h"
#include "BultosFixture.h"

#include "ModalDe.h"
#include "Recordset.h"
#include "ZelSrvDb.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

// One title row. Number and letter together name the fraction, as "2" and "C" for 2C; both are
// empty for an unfractioned manifest.
struct Linea
{
    const char *manifiesto;
    const char *fraccion;
    const char *letra;
    // Decides whether mode 4 lists the row; mode 5 goes by number and letter.
    bool primera;
    // The default lets a row be written with four values; "S" marks it cancelled, which adds a
    // reason to its detail.
    const char *cancelado = "N";
};

} // namespace

class FEligeIdsoTest : public BultosFixture
{
protected:
    void SetUp() override
    {
        BultosFixture::SetUp();
        // The base SetUp may skip or fail and still return here, so nothing is added to the
        // database in that case.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Describes the state DEP that every title row carries; the list shows it as ETADSO2.
        ptr(QStringLiteral("ETADSO"), 2, QStringLiteral("DEP"));
        mensaje(213, QStringLiteral("No se eligió ningún manifiesto."));
    }

    void TearDown() override
    {
        // Needed after a successful choice, which hides the picker but keeps it loaded.
        if (FEligeIdso *p = FEligeIdso::Cargado())
            delete p;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        BultosFixture::TearDown();
    }

    // Title rows as the manifest query gives them: two manifests holding fraction 2C of a
    // title, the second of them holding fraction 3C too, and an unfractioned manifest.
    void titulos(std::initializer_list<Linea> lineas)
    {
        // Prepares the recordset before the first addNew, as the rows are set by column name.
        ZelSrvDb::CreaRsTitulos(m_rs);
        for (const Linea &l : lineas) {
            m_rs.addNew();
            m_rs.setValue(QStringLiteral("ititdecper"), QString::fromLatin1(l.manifiesto));
            m_rs.setValue(QStringLiteral("ntitnumfra"), QString::fromLatin1(l.fraccion));
            m_rs.setValue(QStringLiteral("ctitltcfra"), QString::fromLatin1(l.letra));
            m_rs.setValue(QStringLiteral("Primera_Fraccion"), l.primera);
            m_rs.setValue(QStringLiteral("cdsoeta"), QStringLiteral("DEP"));
            m_rs.setValue(QStringLiteral("ttitietgrp"), QStringLiteral("N"));
            m_rs.setValue(QStringLiteral("ttitindcie"), QStringLiteral("S"));
            m_rs.setValue(QStringLiteral("ctiteta"), QString::fromLatin1(l.cancelado));
            m_rs.setValue(QStringLiteral("ievs"), QStringLiteral("POR DESTINACION"));
            m_rs.setValue(QStringLiteral("lage"), QStringLiteral("NAVIERA SA"));
            m_rs.setValue(QStringLiteral("medio"), QStringLiteral("MSC UNO"));
            // The marks contain the manifest, so rows with otherwise equal data can be told apart
            // in the mode 5 list.
            m_rs.setValue(QStringLiteral("ltitmarbul"),
                          QStringLiteral("MARCA ") + QString::fromLatin1(l.manifiesto));
            m_rs.setValue(QStringLiteral("ddsoarvdpt"), Value(QDate(2024, 3, 14)));
            m_rs.updateBatch();
        }
    }

    // The order counts, as tests address rows by index. Mode 4 shows the first two rows, 000007H
    // and 000002C; mode 5 shows the two of 2C, 000002C and 000015G.
    void titulosUsuales()
    {
        titulos({{"24001MANI000007H", "", "", true, "S"},
                 {"24001MANI000002C", "2", "C", true},
                 {"24001MANI000002C", "3", "C", false},
                 {"24001MANI000015G", "2", "C", false}});
    }

    // Shows the picker prepared for the mode; `act` runs while it is modal.
    void muestra(int modo, const std::function<void(FEligeIdso &)> &act)
    {
        ModalDe<FEligeIdso> cuando([&](FEligeIdso &p) { act(p); });
        FEligeIdso &p = FEligeIdso::Carga();
        // Mode, rows and fraction are set before InitForm, which shows the picker with them.
        p.gModo = modo;
        // The picker works on the fixture's own recordset through this pointer, so m_rs has to
        // outlive it; TearDown deletes the picker before the members go.
        p.gRsMani = &m_rs;
        p.gNtitnumfra = QStringLiteral("2");
        p.gCtitltcfra = QStringLiteral("C");
        p.InitForm(nullptr);
    }

    // The texts of one row, column by column, so a comparison also fails when a column is added or
    // missing.
    static QStringList fila(const QTreeWidget *lista, int i)
    {
        QStringList textos;
        for (int c = 0; c < lista->columnCount(); ++c)
            textos << lista->topLevelItem(i)->text(c);
        return textos;
    }

    // visualItemRect gives viewport coordinates, so the clicks go to the viewport. A single click
    // comes first, as with a real mouse, followed by the double click.
    static void dobleClic(QTreeWidget *lista, int i)
    {
        const QRect r = lista->visualItemRect(lista->topLevelItem(i));
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, r.center());
    }

    Recordset m_rs;
};

TEST_P(FEligeIdsoTest, ManifestsOfATitleAreItsFirstFractionsAndEnterChoosesOne)
{
    titulosUsuales();
    muestra(4, [&](FEligeIdso &p) {
        EXPECT_EQ(p.windowTitle(), QStringLiteral("Manifiestos de titulos no cancelados"));
        ASSERT_EQ(p.LVLmani->topLevelItemCount(), 2) << "only the first fractions";
        // "Fraccionado" holds the codes themselves; state and consolidation their descriptions.
        EXPECT_EQ(fila(p.LVLmani, 0),
                  (QStringList{QStringLiteral("24001MANI000007H"), QStringLiteral("ETADSO2"),
                               QStringLiteral("N"), QStringLiteral("TABON2")}));
        EXPECT_EQ(fila(p.LVLmani, 1).value(2), QStringLiteral("S"));
        EXPECT_EQ(p.LVLmani->headerItem()->text(2), QStringLiteral("Fraccionado"));
        EXPECT_EQ(p.LVLmani->currentItem(), p.LVLmani->topLevelItem(0));
        p.LVLmani->setFocus();
        // Down moves from the first row, current on opening, to the second, so Return chooses
        // 000002C.
        QTest::keyClick(p.LVLmani, Qt::Key_Down);
        QTest::keyClick(p.LVLmani, Qt::Key_Return);
    });
    EXPECT_EQ(FEligeIdso::Elegido(), QStringLiteral("24001MANI000002C"));
    ASSERT_TRUE(FEligeIdso::Cargado()) << "a choice keeps the picker loaded";
    EXPECT_FALSE(FEligeIdso::Cargado()->isVisible());
    // The picker narrows the list on the caller's recordset, so it has to take its filter off
    // again; all four rows must still be there.
    EXPECT_TRUE(m_rs.filter().isEmpty()) << "the caller's rows are left unfiltered";
    EXPECT_EQ(m_rs.recordCount(), 4);
}

// In mode 4 a double click opens the detail instead of choosing. Each case walks into it, back to
// the list with Ok, and out with Escape.
TEST_P(FEligeIdsoTest, DoubleClickShowsTheDetailAndOkGoesBackToTheList)
{
    titulosUsuales();
    const struct
    {
        const char *caso;
        int fila;
        // The cancelled manifest has 10 rows plus its reason, 11. The fractioned one has a heading
        // and 10 rows for each of two fractions with an empty row between, 23 in all.
        int filasDetalle;
        QStringList primeras;
        QString ultima;
    } casos[] = {
        // Cancelled: its reason is the last row.
        {"an unfractioned manifest",
         0,
         11,
         {QStringLiteral("Manifiesto:"), QStringLiteral("24001MANI000007H")},
         QStringLiteral("Motivo de cancelación : ")},
        // Both fractions of the group 2C, numbered, an empty row between them; not cancelled.
        {"a fractioned manifest",
         1,
         1 + 10 + 1 + 1 + 10,
         {QStringLiteral("Fracción"), QStringLiteral("( 1 )")},
         QStringLiteral("Cancelado : ")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        muestra(4, [&](FEligeIdso &p) {
            dobleClic(p.LVLmani, c.fila);
            EXPECT_FALSE(p.LVLmani->isVisible());
            EXPECT_TRUE(p.LVInfo->isVisible());
            EXPECT_TRUE(p.cmdOkMan->isVisible());
            EXPECT_FALSE(p.BOk->isVisible());
            ASSERT_EQ(p.LVInfo->topLevelItemCount(), c.filasDetalle);
            EXPECT_EQ(fila(p.LVInfo, 0), c.primeras);
            EXPECT_EQ(p.LVInfo->topLevelItem(c.filasDetalle - 1)->text(0), c.ultima);
            // More than 11 rows means the fractioned case: heading at 0, first fraction at 1 to
            // 10, empty row at 11, second heading at 12, second fraction from 13.
            if (c.filasDetalle > 11) {
                EXPECT_TRUE(p.LVInfo->topLevelItem(0)->font(0).bold());
                EXPECT_EQ(fila(p.LVInfo, 11), (QStringList{QString(), QString()}));
                EXPECT_EQ(fila(p.LVInfo, 12).value(1), QStringLiteral("( 2 )"));
                EXPECT_EQ(fila(p.LVInfo, 13).value(1), QStringLiteral("24001MANI000015G"));
            }
            // The date is the fourth row of a manifest's data; the heading of a fraction moves it
            // from index 3 to 4.
            EXPECT_EQ(fila(p.LVInfo, c.filasDetalle > 11 ? 4 : 3).value(1),
                      QStringLiteral("14/03/2024"));
            QTest::mouseClick(p.cmdOkMan, Qt::LeftButton);
            EXPECT_TRUE(p.LVLmani->isVisible()) << "Ok in the detail goes back, choosing nothing";
            EXPECT_TRUE(p.isVisible());
            EXPECT_TRUE(p.gIdso.isEmpty());
            QTest::keyClick(&p, Qt::Key_Escape);
        });
        EXPECT_EQ(FEligeIdso::Cargado(), nullptr) << "cancelling unloads the picker";
        EXPECT_TRUE(FEligeIdso::Elegido().isEmpty());
        EXPECT_TRUE(m_rs.filter().isEmpty());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Unlike mode 4, a double click in mode 5 chooses the row directly and shows no detail.
TEST_P(FEligeIdsoTest, AFractionGroupIsChosenAtOnceByDoubleClick)
{
    titulosUsuales();
    muestra(5, [&](FEligeIdso &p) {
        EXPECT_EQ(p.windowTitle(), QStringLiteral("Fracciones"));
        ASSERT_EQ(p.LVLmani->topLevelItemCount(), 2);
        EXPECT_EQ(
            fila(p.LVLmani, 1),
            (QStringList{QStringLiteral("24001MANI000015G"), QStringLiteral("NAVIERA SA"),
                         QStringLiteral("MSC UNO"), QStringLiteral("MARCA 24001MANI000015G")}));
        dobleClic(p.LVLmani, 1);
    });
    EXPECT_EQ(FEligeIdso::Elegido(), QStringLiteral("24001MANI000015G"));
}

TEST_P(FEligeIdsoTest, OkWithoutARowReportsNoChoiceAndUnloads)
{
    // No line is a first fraction: the mode-4 list is empty.
    titulos({{"24001MANI000015G", "2", "C", false}});
    muestra(4, [&](FEligeIdso &p) {
        EXPECT_EQ(p.LVLmani->topLevelItemCount(), 0);
        QTest::mouseClick(p.BOk, Qt::LeftButton);
    });
    EXPECT_EQ(FEligeIdso::Cargado(), nullptr);
    EXPECT_TRUE(FEligeIdso::Elegido().isEmpty());
    // ASSERT, because the next line reads the first message and needs it to exist.
    ASSERT_EQ(m_dialogs->messages().size(), 1);
    EXPECT_TRUE(m_dialogs->messages()[0].text.startsWith(QStringLiteral("213")));
}

// Instantiates the suite, without which googletest would not run the TEST_P bodies above.
ZEL_DB_TEST_SUITE(FEligeIdsoTest);
