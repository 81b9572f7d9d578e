#include "FConCtc.h"

#include "CtcFnc.h"
#include "Entrel.h"
#include "FCtcDetalle.h"
#include "Globals.h"
#include "SimFixture.h"
#include "TecleaCampo.h"
#include "ValidaFixture.h"
#include "WhenModal.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

QStringList filasConCtc(const QTreeWidget *lista)
{
    QStringList filas;
    for (int i = 0; i < lista->topLevelItemCount(); ++i) {
        QStringList celdas;
        for (int c = 0; c < lista->columnCount(); ++c)
            celdas << lista->topLevelItem(i)->text(c);
        filas << celdas.join(u'|');
    }
    return filas;
}

// The certificate query of the declarant 20111111112 against a velna-sim of the test's own
// (sim/data/certificados_consulta*.txt), with the states VIGE and ANUL in PTR.
class FConCtcTest : public ValidaFixture
{
protected:
    void SetUp() override
    {
        ValidaFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        mensajes({16, 422});
        ptr("ESTCER", 1, "VIGE", "Vigente");
        ptr("ESTCER", 2, "ANUL", "Anulado");
        Constantes::gMainHost = QStringLiteral("NODOT");
        m_sim.routeServices(db(), Constantes::gMainHost);
        Inicio::gCuit = QStringLiteral("20111111112");
        m_form = std::make_unique<FConCtc>();
        m_form->show();
        m_form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
    }

    void TearDown() override
    {
        m_form.reset();
        ValidaFixture::TearDown();
    }

    void consulta()
    {
        m_form->cmdCons->setFocus();
        QTest::keyClick(m_form->cmdCons, Qt::Key_Space);
    }

    QStringList cajas()
    {
        QStringList t;
        for (const Dialogs::MessageBox &b : m_dialogs->messages())
            t << b.title + u'|' + b.text;
        m_dialogs->clear();
        return t;
    }

    void dobleClic(int fila)
    {
        QTreeWidgetItem *item = m_form->LVIns->topLevelItem(fila);
        const QPoint p = m_form->LVIns->visualItemRect(item).center();
        QTest::mouseClick(m_form->LVIns->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(m_form->LVIns->viewport(), Qt::LeftButton, {}, p);
    }

    SimFixture m_sim;
    std::unique_ptr<FConCtc> m_form;
};
ZEL_DB_TEST_SUITE(FConCtcTest);

// Every filter goes to the central system with the declarant's CUIT, empty ones as empty
// cells; each certificate version of the reply is one row, in reply order.
TEST_P(FConCtcTest, QueryListsOneRowPerVersion)
{
    const QString v2 = QStringLiteral("CTC00000000001|2|01/03/2024|ANUL|20123456786");
    const QString v3 = QStringLiteral("CTC00000000001|3|10/04/2024|VIGE|20123456786");
    const QString c2 = QStringLiteral("CTC00000000002|1|02/05/2024|VIGE|20123456786");
    const struct
    {
        const char *ictc, *cuit, *estado;
        QStringList filas;
    } casos[] = {
        {"", "", "", {v2, v3, c2}},
        {"", "20123456786", "", {v2, v3, c2}},
        {"", "", "VIGE", {v3, c2}},
        {"CTC00000000001", "", "", {v2, v3}},
        {"CTC00000000001", "", "ANUL", {v2}},
        // Another declarant's certificate, and a state nobody's certificate has.
        {"CTC00000000009", "", "", {}},
        {"CTC00000000002", "", "ANUL", {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.ictc) + "/" + c.cuit + "/" + c.estado);
        tecleaCampo(m_form->AcIctc, QString::fromLatin1(c.ictc));
        tecleaCampo(m_form->AcCuit, QString::fromLatin1(c.cuit));
        tecleaCampo(m_form->AcEstado, QString::fromLatin1(c.estado));
        consulta();
        EXPECT_TRUE(cajas().isEmpty());
        EXPECT_EQ(m_sim.server().lastRequest(QStringLiteral("sd_conctc")),
                  (SimServer::Grid{{QString::fromLatin1(c.ictc), QString::fromLatin1(c.cuit),
                                    QString::fromLatin1(c.estado), "20111111112"}}));
        EXPECT_EQ(filasConCtc(m_form->LVIns), c.filas);
    }
}

// A refused query and one that could not be sent each show their box and list nothing,
// even where an earlier query had listed rows.
TEST_P(FConCtcTest, FailedQueryShowsWhyAndListsNothing)
{
    consulta();
    ASSERT_EQ(m_form->LVIns->topLevelItemCount(), 3);

    Inicio::gCuit.clear();
    consulta();
    EXPECT_EQ(cajas(), QStringList{mensaje(16) + QStringLiteral("|Falta el CUIT del declarante")});
    EXPECT_EQ(m_form->LVIns->topLevelItemCount(), 0);

    Inicio::gCuit = QStringLiteral("20111111112");
    m_sim.stop();
    consulta();
    const QStringList vistas = cajas();
    ASSERT_FALSE(vistas.isEmpty());
    EXPECT_EQ(vistas.last(), QStringLiteral("Servicio de validacion del Certificado de "
                                            "tipificacion y clasificacion|") + mensaje(16));
    EXPECT_EQ(m_form->LVIns->topLevelItemCount(), 0);
}

// The importer/exporter's name comes from the register; an unknown CUIT is refused there and
// keeps the focus; emptying the field clears the name.
TEST_P(FConCtcTest, CuitShowsTheImporterName)
{
    tecleaCampo(m_form->AcCuit, QStringLiteral("20123456786"));
    EXPECT_EQ(m_form->LaDescCuit->text(), u"Pérez Ejemplar, Juan");
    EXPECT_TRUE(cajas().isEmpty());

    tecleaCampo(m_form->AcCuit, QStringLiteral("20314567898"));
    EXPECT_EQ(cajas().size(), 1);
    EXPECT_TRUE(m_form->AcCuit->lineEdit()->hasFocus());

    tecleaCampo(m_form->AcCuit, QString());
    EXPECT_TRUE(m_form->LaDescCuit->text().isEmpty());
}

// The state must be one of PTR's certificate states.
TEST_P(FConCtcTest, StateMustBeListed)
{
    tecleaCampo(m_form->AcEstado, QStringLiteral("XXXX"));
    EXPECT_EQ(cajas().size(), 1);
    EXPECT_TRUE(m_form->AcEstado->lineEdit()->hasFocus());
    tecleaCampo(m_form->AcEstado, QStringLiteral("VIGE"));
    EXPECT_TRUE(cajas().isEmpty());
    EXPECT_FALSE(m_form->AcEstado->lineEdit()->hasFocus());
}

// A double click shows the version clicked with only its own input lines; a version without
// input lines shows an empty list; the empty list opens nothing.
TEST_P(FConCtcTest, DoubleClickShowsTheVersion)
{
    consulta();
    ASSERT_EQ(m_form->LVIns->topLevelItemCount(), 3);
    const struct
    {
        int fila;
        QString version, cantidad;
        QStringList insumos;
    } casos[] = {
        {0, "2", "1000", {"1|3901.10.00.000A|01|150|1.5|0.5"}},
        {1, "3", "1500.5",
         {"1|3901.10.00.000A|01|200.25|1.5|0.5", "2|7318.15.00.000K|07|40|0|2"}},
        {2, "1", "10", {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.fila);
        bool visto = false;
        {
            const WhenModal modal([&](QWidget *w) {
                auto *d = qobject_cast<FCtcDetalle *>(w);
                ASSERT_NE(d, nullptr);
                visto = true;
                EXPECT_EQ(d->label("lblCTC")->text(), m_form->LVIns->topLevelItem(c.fila)->text(0));
                EXPECT_EQ(d->label("lblVersion")->text(), c.version);
                EXPECT_EQ(d->label("lblCantidad")->text(), c.cantidad);
                EXPECT_EQ(d->label("lblCuitDeclarante")->text(), u"20111111112");
                EXPECT_EQ(d->label("lblCuitIE")->text(), u"20123456786");
                EXPECT_EQ(filasConCtc(d->LVIns), c.insumos);
                QTest::keyClick(d, Qt::Key_Escape);
            });
            dobleClic(c.fila);
        }
        EXPECT_TRUE(visto);
        EXPECT_TRUE(m_form->isVisible());
    }
    EXPECT_TRUE(cajas().isEmpty());

    tecleaCampo(m_form->AcIctc, QStringLiteral("CTC00000000009"));
    consulta();
    ASSERT_EQ(m_form->LVIns->topLevelItemCount(), 0);
    QTest::mouseDClick(m_form->LVIns->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeModalWidget(), m_form.get());
}

// Enter on a row picks its certificate and closes the form; "&Salir" picks nothing. Opening
// starts empty, the identifier an opener put in included.
TEST_P(FConCtcTest, EnterPicksEscapeLeaves)
{
    m_form.reset();
    for (const bool elige : {true, false}) {
        SCOPED_TRACE(elige);
        FConCtc consultaCtc;
        consultaCtc.AcIctc->setText(QStringLiteral("CTC00000000001"));
        consultaCtc.AcCuit->setText(QStringLiteral("20123456786"));
        consultaCtc.LaDescCuit->setText(QStringLiteral("viejo"));
        consultaCtc.gpIctc = QStringLiteral("VIEJO");
        const WhenModal modal([&](QWidget *w) {
            ASSERT_EQ(w, &consultaCtc);
            EXPECT_TRUE(consultaCtc.AcIctc->text().isEmpty());
            EXPECT_TRUE(consultaCtc.AcCuit->text().isEmpty());
            EXPECT_TRUE(consultaCtc.LaDescCuit->text().isEmpty());
            EXPECT_TRUE(consultaCtc.gpIctc.isEmpty());
            tecleaCampo(consultaCtc.AcIctc, QStringLiteral("CTC00000000001"));
            consultaCtc.cmdCons->setFocus();
            QTest::keyClick(consultaCtc.cmdCons, Qt::Key_Space);
            ASSERT_EQ(consultaCtc.LVIns->topLevelItemCount(), 2);
            consultaCtc.LVIns->setFocus();
            QTest::keyClick(consultaCtc.LVIns, Qt::Key_Down);
            QTest::keyClick(consultaCtc.LVIns, Qt::Key_Down);
            QTest::keyClick(consultaCtc.LVIns, elige ? Qt::Key_Return : Qt::Key_Escape);
        });
        consultaCtc.InitForm();
        EXPECT_FALSE(consultaCtc.isVisible());
        EXPECT_EQ(consultaCtc.gpIctc, elige ? u"CTC00000000001" : u"");
    }
}

// The reply's rows, by their tag: only "CTC" exactly is a certificate; a version that is not
// a number ends the read with the description, here in the error text of a silent call.
TEST_P(FConCtcTest, ReplyRowsByTag)
{
    m_sim.server().setHandler(QStringLiteral("sd_conctc"), [](const QString &,
                                                              const SimServer::Grid &) {
        return SimServer::Grid{{"OK"},
                               {"ctc", "CTC00000000005", "1", "1", "01", "01", "0", "0", "0"},
                               {"CTC", "CTC00000000005", "1", "01/01/2024", "VIGE", "20123456786"},
                               {"CTC", "CTC00000000006", "X", "01/01/2024", "VIGE", "20123456786"}};
    });
    Recordset ctc, ins;
    CtcFnc::CreaRsConCtc(ctc, ins);
    QString error = QStringLiteral("0");
    EXPECT_FALSE(CtcFnc::SrvSdConCtc(QString(), QString(), QString(), ctc, ins, error));
    EXPECT_EQ(error, u"No coinciden los tipos");
    EXPECT_TRUE(cajas().isEmpty());
    ASSERT_EQ(ins.recordCount(), 1);
    EXPECT_EQ(ins.value(QStringLiteral("CTC")).toText(), u"CTC00000000005");
    ASSERT_EQ(ctc.recordCount(), 1);
    ctc.moveFirst();
    EXPECT_EQ(ctc.value(QStringLiteral("C2")).toText(), u"1");
    EXPECT_EQ(ctc.value(QStringLiteral("C15")).toText(), u"");
}

} // namespace
