/*
 * Drives the product catalogue form as a user would, with typed criteria, Alt+C, Enter on a row
 * and clicks on the header, against a simulated service. The fixture loads error texts and
 * countries, routes the services and installs the scripted dialogs before it shows the form. The
 * effects of a query are read from the rows of lstProd, the recorded message boxes and the request
 * that reached the server. Boxes accumulate, so a test clears them before a step whose own boxes
 * it wants to see.
 */
#include "frmConCodProd.h"

#include "DbTest.h"
#include "Entrel.h"
#include "Globals.h"
#include "ScriptedDialogs.h"
#include "SimData.h"
#include "SimFixture.h"
#include "TecleaCampo.h"
#include "TextoLegible.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using Grid = SimServer::Grid;

// The catalogue query against velna-sim's catalogue (sim/data/catalogo_*.txt) at 20/03/2024,
// with the countries of velna-sim's download.
class ConCodProdTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        db().setOperDate(QStringLiteral("20/03/2024"));
        Inicio::gCuit = QStringLiteral("20314567898");
        Constantes::gDescDesp = QStringLiteral("DESPACHANTE DE PRUEBA");
        Constantes::gMainHost = QStringLiteral("NODOT");
        const QString carpeta = QStringLiteral(VELNA_SIM_DATA "/telecarga/");
        const SimTable err = SimTable::load(carpeta + QStringLiteral("ERR.txt"));
        // The form shows 74 when a query finds nothing and 75 when no criterion is given, each
        // with its number in front of the text.
        for (const char *n : {"16", "74", "75"})
            for (const SimTable::Row &r : err.where(QStringLiteral("NUMERO"), QLatin1String(n)))
                db().Execute(QStringLiteral("INSERT INTO ERR (NUMERO, MENSAJE) VALUES (?, ?)"),
                             {QString::fromLatin1(n).toInt(), r[QStringLiteral("MENSAJE")]});
        // The validity ranges matter at the operation date of 20/03/2024: ARGENTINA runs to the
        // year 3000 and is valid, while BRASIL ended on 01/01/2020.
        db().Execute(QStringLiteral("INSERT INTO PAY (CPAY, DPAYEFF, DPAYFIN, LPAYABR) VALUES "
                                    "('212', ?, ?, 'ARGENTINA'), ('310', ?, ?, 'BRASIL')"),
                     {Value(QDate(1995, 1, 1)), Value(QDate(3000, 12, 31)),
                      Value(QDate(1995, 1, 1)), Value(QDate(2020, 1, 1))});
        m_sim.routeServices(db(), Constantes::gMainHost);
        m_dialogs = ScriptedDialogs::install();
        m_form = std::make_unique<frmConCodProd>();
        m_form->show();
        m_form->activateWindow();
        // consulta relies on a keyboard shortcut, and Qt matches window shortcuts only while their
        // window is active.
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
    }

    void TearDown() override
    {
        // Destroys the form before the base class does its own clean-up. After an early return
        // from SetUp the pointer is null and reset does nothing.
        m_form.reset();
        DbTest::TearDown();
    }

    void consulta()
    {
        // Qt animates a button pressed through its shortcut: it goes down at once and the click
        // follows a moment later. The loop lets events run until the button is up again, for at
        // most 200 waits of 5 ms, about one second.
        QTest::keyClick(m_form.get(), Qt::Key_C, Qt::AltModifier);
        for (int i = 0; i < 200 && m_form->cmdCons->isDown(); ++i)
            QTest::qWait(5);
    }

    // Gives one string per row, with the cells joined by bars. The form has seven columns, so a
    // row holds six bars, and empty cells show as bars side by side or at the end.
    QStringList filas() const
    {
        QStringList t;
        for (int i = 0; i < m_form->lstProd->topLevelItemCount(); ++i) {
            QStringList celdas;
            for (int c = 0; c < m_form->lstProd->columnCount(); ++c)
                celdas << m_form->lstProd->topLevelItem(i)->text(c);
            t << celdas.join(u'|');
        }
        return t;
    }

    QStringList mensajes() const
    {
        QStringList textos;
        for (const Dialogs::MessageBox &m : m_dialogs->messages())
            textos << m.text;
        return textos;
    }

    std::shared_ptr<ScriptedDialogs> m_dialogs;
    SimFixture m_sim;
    std::unique_ptr<frmConCodProd> m_form;
};
ZEL_DB_TEST_SUITE(ConCodProdTest);

// Takes one form through five steps: no criteria, search by description, detail of a row, search
// by brand, and a search without result. The order matters, since later steps use the fields and
// rows that earlier ones left.
TEST_P(ConCodProdTest, ProductsByCriteriaWithTheirCountryAndDetail)
{
    EXPECT_EQ(m_form->windowTitle(), u"Consulta de Código de Producto");
    consulta();
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("75 - Indique al menos un criterio de búsqueda.")});
    // The missing criterion is caught in the form, before any request goes out.
    EXPECT_EQ(m_sim.server().requestCount(QStringLiteral("sd_catprod")), 0);

    m_dialogs->clear();
    tecleaCampo(m_form->adcDesc, QStringLiteral("computadora"));
    consulta();
    EXPECT_EQ(mensajes(), QStringList());
    // Typed lower case is sent in capitals, and the operation date 20/03/2024 goes out as
    // 2024-03-20. The description is the fourth cell of the criteria row, and the other three stay
    // empty.
    EXPECT_EQ(m_sim.server().lastRequest(QStringLiteral("sd_catprod")),
              (Grid{{"20314567898", "2024-03-20", "C"}, {"", "", "", "COMPUTADORA"}}));
    EXPECT_EQ(filas(), (QStringList{"7790000000017|NORTEÑA|30712345679|8471.30.12.000B|"
                                    "COMPUTADORA PORTÁTIL DE 14 PULGADAS|AA(1)-AB(2)|ARGENTINA"}));

    // The detail belongs to the current row, so the row is made current before Enter is sent to
    // the list.
    m_form->lstProd->setFocus();
    m_form->lstProd->setCurrentItem(m_form->lstProd->topLevelItem(0));
    QTest::keyClick(m_form->lstProd, Qt::Key_Return);
    ASSERT_EQ(m_dialogs->messages().size(), 1);
    EXPECT_EQ(m_dialogs->messages()[0].text,
              u"Código de producto: 7790000000017\r\nMarca Comercial: NORTEÑA\r\n"
              u"Publicador: 30712345679\r\nPosición arancelaria NCM ZUR: 8471.30.12.000B\r\n"
              u"Descripción Comercial: COMPUTADORA PORTÁTIL DE 14 PULGADAS\r\n"
              u"Sufijos de valor: AA(1)-AB(2)\r\nPaís de Origen: ARGENTINA\r\n");

    // A brand whose product's country is no longer valid shows an empty country; a query
    // without result says so and keeps the list.
    m_dialogs->clear();
    // Emptied so that the brand is the only criterion of the next query.
    tecleaCampo(m_form->adcDesc, QString());
    tecleaCampo(m_form->adcMarca, QStringLiteral("telco"));
    consulta();
    EXPECT_EQ(filas(), (QStringList{"7790000000031|TELCO||8517.12.31.000C|||"}));
    tecleaCampo(m_form->adcMarca, QStringLiteral("NINGUNA"));
    consulta();
    // The boxes were not cleared between the two queries, so this single text also shows that the
    // search for "telco" raised none.
    EXPECT_EQ(mensajes(),
              QStringList{QStringLiteral("74 - No se encontraron datos para la consulta.")});
    EXPECT_EQ(filas().size(), 1) << "the last rows stay";
}

// Uses a fixed reply in the order B2, A1, C3, neither ascending nor descending, so the first click
// has to change it. Which direction comes first is left open; the second click must give the exact
// reverse.
TEST_P(ConCodProdTest, HeaderClicksSortEachTimeTheOtherWay)
{
    tecleaCampo(m_form->adcCodProd, QString());
    m_sim.server().setHandler(QStringLiteral("sd_catprod"), [](const QString &, const Grid &) {
        // The code that the form shows in its first column is the second cell of each reply row.
        return Grid{{"OK"}, {"P", "B2", "2", "", "", "", ""}, {"P", "A1", "3", "", "", "", ""},
                    {"P", "C3", "1", "", "", "", ""}};
    });
    tecleaCampo(m_form->adcDesc, QStringLiteral("X"));
    consulta();
    const auto codigos = [this] {
        QStringList t;
        for (int i = 0; i < m_form->lstProd->topLevelItemCount(); ++i)
            t << m_form->lstProd->topLevelItem(i)->text(0);
        return t.join(u',');
    };
    EXPECT_EQ(codigos(), u"B2,A1,C3") << "as the reply lists them";
    QHeaderView *cabecera = m_form->lstProd->header();
    // sectionViewportPosition gives the left edge of the column in viewport coordinates, which is
    // why the click goes to the viewport. Five pixels further in, at half the height, it lands
    // inside the section.
    const auto clic = [&](int columna) {
        QTest::mouseClick(cabecera->viewport(), Qt::LeftButton, {},
                          QPoint(cabecera->sectionViewportPosition(columna) + 5,
                                 cabecera->height() / 2));
    };
    clic(0);
    const QString primera = codigos();
    clic(0);
    const QString segunda = codigos();
    EXPECT_TRUE((primera == u"A1,B2,C3" && segunda == u"C3,B2,A1") ||
                (primera == u"C3,B2,A1" && segunda == u"A1,B2,C3"))
        << primera.toStdString() << " then " << segunda.toStdString();
}

} // namespace
