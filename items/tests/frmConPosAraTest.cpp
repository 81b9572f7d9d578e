#include "frmConPosAra.h"

#include "Entrel.h"
#include "Globals.h"
#include "SimFixture.h"
#include "TecleaCampo.h"
#include "Telecarga.h"
#include "ValidaFixture.h"
#include "WhenModal.h"
#include "frmDescrip.h"

#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

// The nomenclature query against a velna-sim of the test's own
// (sim/data/nomenclador_consulta.txt for sa_cons; descripciones_zur.txt and sufijos.txt for
// the description window), at the operation date 15/03/2026.
class frmConPosAraTest : public ValidaFixture
{
protected:
    void SetUp() override
    {
        ValidaFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        mensajes({15, 16, 1065, 2100, 9145, 9146, 9147, 9148, 9149});
        Constantes::gMainHost = QStringLiteral("NODOT");
        m_sim.routeServices(db(), Constantes::gMainHost);
        Telecarga::gPathTemp = tempPath(QStringLiteral("work/"));
        m_form = std::make_unique<frmConPosAra>();
        m_form->show();
        m_form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
    }

    void TearDown() override
    {
        m_form.reset();
        ValidaFixture::TearDown();
    }

    QStringList cajas()
    {
        QStringList t;
        for (const Dialogs::MessageBox &b : m_dialogs->messages())
            t << b.text;
        m_dialogs->clear();
        return t;
    }

    void busca(const QString &clave)
    {
        tecleaCampo(m_form->adcCod, clave);
        QTest::mouseClick(m_form->cmdAcept, Qt::LeftButton);
    }

    QStringList lista() const
    {
        QStringList filas;
        for (int i = 0; i < m_form->lstDesc->topLevelItemCount(); ++i)
            filas << m_form->lstDesc->topLevelItem(i)->text(0) + u'|' +
                         m_form->lstDesc->topLevelItem(i)->text(1);
        return filas;
    }

    void dobleClic(int fila)
    {
        QTreeWidgetItem *item = m_form->lstDesc->topLevelItem(fila);
        const QPoint p = m_form->lstDesc->visualItemRect(item).center();
        QTest::mouseClick(m_form->lstDesc->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(m_form->lstDesc->viewport(), Qt::LeftButton, {}, p);
    }

    SimFixture m_sim;
    std::unique_ptr<frmConPosAra> m_form;
};
ZEL_DB_TEST_SUITE(frmConPosAraTest);

// The key's shapes: the first broken rule names the message; accepted keys show none.
TEST_P(frmConPosAraTest, KeyShapes)
{
    const struct
    {
        const char *clave;
        int mensaje;
    } cases[] = {
        {"8471", 9146},           {"8471.", 9146},           {"8471.3", 0},
        {"8471-30", 9147},        {"84A1.30", 9145},         {"8471.30-12", 9148},
        {"8471.3A", 9145},        {"8471.30.12-100", 9149},  {"8471.30.12.10A", 9145},
        {"8471.30.12.100", 0},    {"8471.30.", 0},           {"8471.30.12.", 0},
        {"8A71.30.12.100", 9145},
    };
    for (const auto &c : cases) {
        tecleaCampo(m_form->adcCod, QLatin1String(c.clave));
        const QStringList mostrados = cajas();
        if (c.mensaje == 0)
            EXPECT_TRUE(mostrados.isEmpty()) << c.clave;
        else
            EXPECT_EQ(mostrados, QStringList{QStringLiteral("%1 - Mensaje %1").arg(c.mensaje)})
                << c.clave;
    }
}

// A date after the operation date is refused; the operation date and earlier ones are not.
TEST_P(frmConPosAraTest, QueryDateNotAfterTheOperationDate)
{
    EXPECT_EQ(m_form->adcFecha->text(), u"15/03/2026");
    tecleaCampo(m_form->adcFecha, QStringLiteral("16/03/2026"));
    EXPECT_EQ(cajas(), QStringList{"1065 - Mensaje 1065"});
    for (const char *fecha : {"15/03/2026", "01/01/2001"}) {
        tecleaCampo(m_form->adcFecha, QLatin1String(fecha));
        EXPECT_TRUE(cajas().isEmpty()) << fecha;
    }
}

// A search lists each key with the first line of its description and a continuation row per
// further line; searching again keeps the keys' rows and appends the continuation rows again.
// A key without results shows its box and changes nothing; "Recomenzar" empties the list and
// deletes the work file.
TEST_P(frmConPosAraTest, SearchListsTheKeysLineByLine)
{
    busca(QStringLiteral("8471.3"));
    EXPECT_TRUE(cajas().isEmpty());
    EXPECT_EQ(m_sim.server().lastRequest(QStringLiteral("sa_cons")),
              (SimServer::Grid{{"8471.3", "20260315"}}));
    const QStringList primera{"8471.3|Máquinas ficticias portátiles",
                              " |De peso inferior a 10 kg",
                              "8471.30.12|Con teclado y pantalla",
                              "8471.30.12.000B|Las demás",
                              "8471.30.12.100C|De prueba\r",
                              " |Con batería\r"};
    EXPECT_EQ(lista(), primera);
    EXPECT_TRUE(QFile::exists(tempPath(QStringLiteral("work/CPOSAR.TMP"))));
    EXPECT_TRUE(m_form->cmdBorrar->isEnabled());

    busca(QStringLiteral("8471.30.12.100"));
    EXPECT_EQ(lista(), primera + QStringList{" |Con batería\r"});

    busca(QStringLiteral("9999.9"));
    const auto boxes = m_dialogs->messages();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].text, u"La clave: 9999.9 no existe o se encuentra fuera de vigencia");
    EXPECT_EQ(boxes[0].title, u"ERROR");
    EXPECT_EQ(lista().size(), 7);

    QTest::mouseClick(m_form->cmdBorrar, Qt::LeftButton);
    EXPECT_TRUE(lista().isEmpty());
    EXPECT_FALSE(m_form->cmdBorrar->isEnabled());
    EXPECT_FALSE(QFile::exists(tempPath(QStringLiteral("work/CPOSAR.TMP"))));
    EXPECT_EQ(m_form->adcFecha->text(), u"15/03/2026");
    EXPECT_EQ(m_form->adcCod->typeUse(), Entrel::UseMandatory);
}

// A continuation row is never left selected; a double click on a full position picks it and
// shows its description with its value suffixes; on a heading, the description and the note
// that suffixes belong to positions.
TEST_P(frmConPosAraTest, DoubleClickPicksAndDescribes)
{
    busca(QStringLiteral("7777.10"));
    ASSERT_EQ(lista().size(), 2);

    QString texto;
    {
        const WhenModal ventana([&](QWidget *w) {
            auto *d = qobject_cast<frmDescrip *>(w);
            ASSERT_TRUE(d);
            texto = d->text();
            d->close();
        });
        dobleClic(1);
    }
    EXPECT_EQ(m_form->gpPosAran, u"7777.10.20.300Q");
    EXPECT_TRUE(texto.contains(QStringLiteral("Sufijos de valor:"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("   QB01 = Marca reconocida"))) << texto.toStdString();

    {
        const WhenModal ventana([&](QWidget *w) {
            texto = qobject_cast<frmDescrip *>(w)->text();
            w->close();
        });
        dobleClic(0);
    }
    EXPECT_EQ(m_form->gpPosAran, u"7777.10.20.300Q"); // a heading is no pick
    EXPECT_TRUE(texto.contains(QStringLiteral("Solicitarlos a nivel de posición arancelaria.")))
        << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral(" = ")));

    m_form->lstDesc->clearSelection();
    new QTreeWidgetItem(m_form->lstDesc, QStringList{QStringLiteral(" "), QStringLiteral("x")});
    QTreeWidgetItem *continuacion = m_form->lstDesc->topLevelItem(2);
    QTest::mouseClick(m_form->lstDesc->viewport(), Qt::LeftButton, {},
                      m_form->lstDesc->visualItemRect(continuacion).center());
    EXPECT_FALSE(continuacion->isSelected());
}

} // namespace
