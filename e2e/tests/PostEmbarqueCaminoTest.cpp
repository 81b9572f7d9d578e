// The post-shipment road walked with the keyboard alone from a fresh installation against
// velna-sim with the data it ships: the sign-in with its test card, Ctrl+P on one of its
// shipment permits, the shipped net kilos of an item corrected in "&Items", "&Presup.Items", the PAC/ROM step,
// "Presup.&General" with the difference paid from a sub-account, and "&Oficializar": velna-sim
// then holds the correction, the print's PDF and the interface file exist and the local copy is
// gone. The walk inserts no reference row and switches no check off.
#include "Convert.h"
#include "DbTest.h"
#include "Entrel.h"
#include "FMain.h"
#include "FPostCar.h"
#include "FilasTexto.h"
#include "ModalWatch.h"
#include "Globals.h"
#include "Identificacion.h"
#include "OficStore.h"
#include "Registry.h"
#include "ScriptedDialogs.h"
#include "ShellTest.h"
#include "SimFixture.h"
#include "SimServer.h"
#include "TecleaCampo.h"
#include "Teclado.h"
#include "WhenModal.h"
#include "fPresupPost.h"
#include "frmNewImpresion.h"

#include "FPostItem.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace {

const QString Permiso = QStringLiteral("23001EC01000701Z"); // channel R, two items
const QString Iddt = QStringLiteral("23001EC01900701@");

} // namespace

class PostEmbarqueCaminoTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_scope.emplace();
        installWindowUnloader();
        Identificacion::instalaPrograma();
        ASSERT_TRUE(m_datosSim.isValid());
        SimFixture::copyData(m_datosSim.path());
        m_sim.emplace(m_datosSim.path());
        Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("VELNA"), m_sim->host());
        const QString tarjeta = tempPath(QStringLiteral("tarjeta.pem"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(VELNA_SIM_DATA "/tarjeta_prueba.pem"), tarjeta));
        Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("Tarjeta"), tarjeta);
        m_salida = tempPath(QStringLiteral("ZelOut"));
        ASSERT_TRUE(QDir().mkpath(m_salida));
        Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("ZELOUT"), m_salida);

        FMain &w = FMain::Carga();
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }

    void TearDown() override
    {
        ::Identificacion::instala({});
        FPostCar::Descarga();
        delete FMain::instance();
        m_sim.reset();
        m_scope.reset();
        Constantes::gIddtActual.clear();
        DbTest::TearDown();
    }

    QStringList mensajes() const
    {
        QStringList textos;
        for (const Dialogs::MessageBox &m : m_dialogs->messages())
            textos << m.title + QStringLiteral(": ") + m.text;
        return textos;
    }
    std::string vistos() const { return mensajes().join(u'\n').toStdString(); }

    void tecla(Qt::Key key, Qt::KeyboardModifiers mod = Qt::NoModifier)
    {
        FMain &w = FMain::Carga();
        w.activateWindow();
        QApplication::setActiveWindow(&w);
        QTest::keyClick(&w, key, mod);
        espera();
    }

    // F2: the card's PIN, the office, the messages of the day; the reference tables come down.
    void ingresa()
    {
        m_dialogs->answerInput(QStringLiteral("1234"));
        {
            CuandoAbra<QDialog> ingreso([](QDialog &f) {
                QLineEdit *oficina = hijo<Entrel>(&f, "AcAduana")->lineEdit();
                oficina->selectAll();
                QTest::keyClicks(oficina, QStringLiteral("001"));
                QTest::keyClick(oficina, Qt::Key_Return);
            });
            tecla(Qt::Key_F2);
        }
        FMain &w = FMain::Carga();
        ASSERT_TRUE(w.FMsgs->isVisibleTo(&w)) << "the messages of the day";
        pulsa(w.BMsgOk);
    }

    QString uno(const QString &sql, const QList<Value> &params = {})
    {
        return filasDe(db(), sql, params).value(0);
    }

    // "&Items": the permit is of channel R, whose quantities the item form keeps closed; the
    // shipped net kilos of the first item are corrected, "Item &Siguiente" stores it and shows the
    // second, "Ac&eptar" stores that one too (every item must pass the form before the budget).
    void corrigeItems(FPostCar &c)
    {
        CuandoAbra<FPostItem> item([&](FPostItem &f) {
            ASSERT_EQ(f.LaNartextDesc->text(), QStringLiteral("0001"));
            EXPECT_EQ(f.LaMartunitarDesc->text(), QStringLiteral("6,00000")) << "as registered";
            EXPECT_EQ(f.LaCartpayoriDesc->text(), QStringLiteral("901"));
            EXPECT_EQ(f.LaCartPayprcDesc->text(), QStringLiteral("203"));
            // What the correction's print shows as "FOB Total en Dólar".
            EXPECT_EQ(Decimal::parseDot(uno(QStringLiteral("SELECT MARTFOBDOL FROM ART WHERE "
                                                           "IDDT = ? AND NART = '0001'"),
                                            {Iddt})),
                      Decimal(600));
            tecleaCampo(f.AcQartkgrnet, QStringLiteral("240"));
            pulsaAcceso(f.BItemSig, Qt::Key_S);
            ASSERT_EQ(f.LaNartextDesc->text(), QStringLiteral("0002")) << vistos();
            pulsaAcceso(f.BOk, Qt::Key_E);
        });
        pulsaAcceso(c.BItem, Qt::Key_I);
    }

    std::optional<ShellScope> m_scope;
    QTemporaryDir m_datosSim;
    std::optional<SimFixture> m_sim;
    QString m_salida;
    bool m_impreso = false;
};
ZEL_DB_TEST_SUITE(PostEmbarqueCaminoTest);

TEST_P(PostEmbarqueCaminoTest, TheCorrectionOfAPermitIsFiledAndItsLocalCopyRemoved)
{
    ASSERT_NO_FATAL_FAILURE(ingresa());
    m_dialogs->clear();
    const QString pdf = tempPath(QStringLiteral("post_embarque.pdf"));
    bool cerrado = false;
    {
        CuandoAbra<FPostCar> post([&](FPostCar &c) {
            QLineEdit *numero = c.AcIddtext->lineEdit();
            QTest::keyClicks(numero, Permiso);
            QTest::keyClick(numero, Qt::Key_Return);
            espera();
            ASSERT_EQ(c.gIddt, Iddt) << vistos();
            m_dialogs->clear();

            ASSERT_NO_FATAL_FAILURE(corrigeItems(c));
            EXPECT_EQ(Decimal::parseDot(uno(QStringLiteral("SELECT QARTKGRNET FROM ART WHERE "
                                                           "IDDT = ? AND NART = '0001'"),
                                            {Iddt})),
                      Decimal(240))
                << vistos();

            m_dialogs->clear();
            pulsaAcceso(c.BPresItem, Qt::Key_P);
            ASSERT_TRUE(c.BPacRom->isEnabled()) << "the item budget went through: " << vistos();
            pulsa(c.BPacRom);
            ASSERT_TRUE(c.BPresGral->isEnabled()) << vistos();
            m_dialogs->clear();

            {
                // The budget window shows only when a difference is left to pay; then it is
                // paid from the exporter's peso deposit and accepted.
                ModalWatch presupuesto(
                    [](QWidget *w) { return qobject_cast<fPresupPost *>(w) != nullptr; },
                    [&](QWidget *w) {
                    auto &p = *qobject_cast<fPresupPost *>(w);
                    EXPECT_EQ(p.LaIddtextDesc->text(), Permiso);
                    pasaASolapa(p.TPGral, fPresupPost::SolapaSubCta);
                    tecleaCampo(p.adcYear, QStringLiteral("24"));
                    tecleaCampo(p.AcSubCta, QStringLiteral("PES"));
                    tecleaCampo(p.adcMedio, QStringLiteral("01"));
                    tecleaCampo(p.adcNro, QStringLiteral("000070101"));
                    tecleaCampo(p.adcImporte, p.LaSaldoPes->text().remove(u'.'));
                    pulsa(p.BInsSubCta);
                    ASSERT_TRUE(m_dialogs->messages().isEmpty()) << vistos();
                    ASSERT_TRUE(p.BOk->isEnabled()) << "paid: " << p.LaSaldoPes->text().toStdString();
                    pulsa(p.BOk);
                    },
                    ModalWatch::Options{.expected = false});
                pulsaAcceso(c.BPresGral, Qt::Key_G);
            }
            ASSERT_TRUE(c.BOfic->isEnabled()) << vistos();
            EXPECT_FALSE(c.BPresGral->isEnabled());
            EXPECT_EQ(uno(QStringLiteral("SELECT CDDTSTUSGG FROM DDT WHERE IDDT = ?"), {Iddt}),
                      QStringLiteral("V"));

            m_dialogs->clear();
            // The chip card asks its PIN for the filing.
            m_dialogs->answerInput(QStringLiteral("1234"));
            m_dialogs->answerFile(pdf);
            m_dialogs->answerFile(tempPath(QStringLiteral("post_embarque_complementarias.pdf")));
            // The correction's print (kind 5) on the "PDF" printer.
            ModalWatch impresion(
                [](QWidget *w) { return qobject_cast<frmNewImpresion *>(w) != nullptr; },
                [&](QWidget *w) {
                    auto &d = *qobject_cast<frmNewImpresion *>(w);
                    EXPECT_EQ(hijo<QLabel>(&d, "lblDeclaracion")->text(), Permiso);
                    pulsaAcceso(hijo<QPushButton>(&d, "cmdImprimir"), Qt::Key_I);
                    pulsaAcceso(hijo<QPushButton>(&d, "cmdCancelar"), Qt::Key_S);
                    m_impreso = true;
                },
                ModalWatch::Options{});
            pulsaAcceso(c.BOfic, Qt::Key_O);
            cerrado = !c.isVisible();
        });
        tecla(Qt::Key_P, Qt::ControlModifier);
    }
    EXPECT_TRUE(cerrado) << vistos();

    // velna-sim holds the correction in place of the permit, its filing closed.
    OficStore &store = OficStore::of(m_sim->server());
    EXPECT_TRUE(store.recibidos(Permiso).contains(QStringLiteral("so_ddt_c")));
    EXPECT_TRUE(store.recibidos(Permiso).contains(QStringLiteral("so_art_c")));
    EXPECT_TRUE(store.bloques(Permiso).isEmpty()) << "the closed filing corrected the permit";
    EXPECT_EQ(m_sim->server().requestCount(QStringLiteral("or_oficializa_post")), 2);
    EXPECT_TRUE(m_impreso) << vistos();
    EXPECT_TRUE(QFile::exists(pdf));
    // Item 0002 shipped 48 of its 50 units: FOB 384,00, and in dollars the registered 400,00.
    EXPECT_TRUE(paginasPdf(pdf).join(u'\f').contains(QStringLiteral("400,00")));
    EXPECT_TRUE(QFile::exists(Convert::archivo(m_salida, Permiso)));
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM DDT WHERE IDDTEXT = ?"), {Permiso}),
              QStringLiteral("0"));
    EXPECT_TRUE(Constantes::gIddtActual.isEmpty());

    // Retrieved again, the permit is the correction.
    {
        CuandoAbra<FPostCar> post([&](FPostCar &c) {
            QLineEdit *numero = c.AcIddtext->lineEdit();
            QTest::keyClicks(numero, Permiso);
            QTest::keyClick(numero, Qt::Key_Return);
            espera();
            EXPECT_EQ(Decimal::parseDot(uno(QStringLiteral("SELECT QARTKGRNET FROM ART WHERE "
                                                           "IDDT = ? AND NART = '0001'"),
                                            {Iddt})),
                      Decimal(240));
            pulsaAcceso(c.BCancel, Qt::Key_C);
        });
        tecla(Qt::Key_P, Qt::ControlModifier);
    }
}
