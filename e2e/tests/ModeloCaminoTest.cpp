// A declaration made from a model, walked with the keys against velna-sim with its data as it
// ships: the walk's declaration (header sent, items validated with F11 and sent) saved as a
// model with Ctrl+H, a new declaration generated from the model with Ctrl+F, opened with F4 and
// its header accepted. The items the model carries were sent under the old declaration only:
// the new one must not reach its general budget until they have gone to velna-sim under its own
// identifier.
#include "BPresGralDbInicio.h"
#include "DeclaracionDelCamino.h"
#include "Entrel.h"
#include "FCaratula.h"
#include "FDdtModelo.h"
#include "FEligeIddt.h"
#include "FMain.h"
#include "FilasTexto.h"
#include "Globals.h"
#include "MenuFnc.h"
#include "OficStore.h"
#include "ScriptedDialogs.h"
#include "Teclado.h"
#include "TecleaCampo.h"
#include "ZelInfo.h"
#include "ZelOfic.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString Modelo = QStringLiteral("MODELO CAMINO");

class ModeloCaminoTest : public DeclaracionDelCamino
{
protected:
    void SetUp() override
    {
        DeclaracionDelCamino::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ZelOfic::setIdRed([] { return QStringLiteral("USR0001"); });
        Inicio::gCuit = QStringLiteral("20314567898");
        ASSERT_NO_FATAL_FAILURE(cabecera());
        items();
        ASSERT_NO_FATAL_FAILURE(validacion());
        ASSERT_NO_FATAL_FAILURE(presupuestoGeneral());
        m_dialogs = ScriptedDialogs::install();
        FMain &w = FMain::Carga();
        // Signed in on the main window's connection component, which gives the agent type.
        Vorn &componente = *w.ZelSp;
        componente.setConexion(db());
        componente.setClaveHost(Constantes::gMainHost);
        QString cuit = Inicio::gCuit, usuario = QStringLiteral("USR0001"),
                version = QStringLiteral("40.0"), aduana = Constantes::gAduana;
        componente.Ingresa(cuit, usuario, version, QStringLiteral("DESP"), aduana);
        ZelInfo::setControl(&componente);
        Constantes::gTipoAgente = componente.TipoAgente();
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w, 30000));
    }

    void TearDown() override
    {
        m_dialogs.reset();
        ZelOfic::setIdRed(nullptr);
        DeclaracionDelCamino::TearDown();
    }

    // A key on the main window, as the menu's shortcut.
    static void tecla(const QKeyCombination &key)
    {
        FMain &w = FMain::Carga();
        w.activateWindow();
        QApplication::setActiveWindow(&w);
        QTest::keyClick(&w, key.key(), key.keyboardModifiers());
        espera();
    }

    QStringList mensajes() const
    {
        QStringList textos;
        for (const Dialogs::MessageBox &m : m_dialogs->messages())
            textos << m.text;
        return textos;
    }

    // The item rows' validation states of a declaration, by item.
    QStringList estados(const QString &id)
    {
        return FilasTexto(db(), QStringLiteral("SELECT NART, CARTETA, CARTSTUDEV FROM ART WHERE "
                                               "IDDT = '%1' ORDER BY NART")
                                    .arg(id));
    }

    OficStore &central() { return OficStore::of(m_sim->server()); }

    std::shared_ptr<ScriptedDialogs> m_dialogs;
};
ZEL_DB_TEST_SUITE(ModeloCaminoTest);

TEST_P(ModeloCaminoTest, AGeneratedDeclarationsItemsGoToVelnaBeforeItsGeneralBudget)
{
    ASSERT_EQ(central().items(Id), (QStringList{"0001", "0002", "0003"}));

    // Ctrl+H on the declaration ready to be officialized (the menus its general budget left):
    // the name typed, Ok.
    MenuFnc::HabilitaMenuOficializar();
    {
        CuandoAbra<FrmIngMod> nombre([](FrmIngMod &f) {
            tecleaCampo(f.adcName, Modelo);
            pulsa(f.cmdOK);
        });
        tecla(Qt::ControlModifier | Qt::Key_H);
    }
    ASSERT_EQ(mensajes(), QStringList{QStringLiteral("Declaración Modelo Generada")});

    // The declaration closed, Ctrl+F: the model taken with Enter and the question answered Yes.
    Constantes::gIddtActual.clear();
    MenuFnc::HabilitaMenuConexion();
    m_dialogs->clear();
    m_dialogs->answerMessage(Dialogs::Answer::Yes);
    {
        CuandoAbra<FDdtModelo> lista([](FDdtModelo &f) {
            const QList<QTreeWidgetItem *> filas = f.LVDdt->findItems(Modelo, Qt::MatchExactly);
            ASSERT_EQ(filas.size(), 1);
            f.LVDdt->setCurrentItem(filas.first());
            QTest::keyClick(f.LVDdt, Qt::Key_Return);
        });
        tecla(Qt::ControlModifier | Qt::Key_F);
    }
    ASSERT_EQ(mensajes().size(), 2) << mensajes().join(u'|').toStdString();
    const QString nuevo = mensajes()[1].section(u':', 1).trimmed();
    ASSERT_TRUE(nuevo.startsWith(u"25001IC04") && nuevo.endsWith(u'@')) << nuevo.toStdString();
    // The items keep the model's states; velna-sim knows nothing of the new declaration.
    EXPECT_EQ(estados(nuevo), (QStringList{"0001|V|V", "0002|V|V", "0003|V|V"}));
    EXPECT_FALSE(central().tieneCabecera(nuevo));
    EXPECT_TRUE(central().items(nuevo).isEmpty());

    // F4: the new declaration picked and its header accepted as it comes.
    m_dialogs->clear();
    bool vista = false;
    {
        CuandoAbra<FEligeIddt> elige([&](FEligeIddt &p) {
            QAbstractItemModel *lista = p.LVDdt->model();
            const QModelIndexList fila =
                lista->match(lista->index(0, 0), Qt::DisplayRole, nuevo, 1, Qt::MatchExactly);
            ASSERT_EQ(fila.size(), 1) << "the declaration is listed";
            p.LVDdt->setCurrentIndex(fila.first());
            CuandoAbra<FCaratula> cabecera([&](FCaratula &f) {
                vista = true;
                EXPECT_EQ(hijo<QLabel>(&f, "LaIddtextDesc")->text(), nuevo);
                // A model keeps no documents: the invoice is typed again.
                EXPECT_EQ(hijo<QTreeWidget>(&f, "lstFact")->topLevelItemCount(), 0);
                tecleaCampo(hijo<Entrel>(&f, "acPresencia"), QStringLiteral("S"));
                tecleaCampo(hijo<Entrel>(&f, "AcReferencia"), QStringLiteral("A-1"));
                pulsa(hijo<QPushButton>(&f, "BInsFac"));
                pulsa(hijo<QPushButton>(&f, "BOk"));
            });
            QTest::keyClick(p.LVDdt, Qt::Key_Return);
        });
        tecla(QKeyCombination(Qt::Key_F4));
    }
    ASSERT_TRUE(vista) << mensajes().join(u'|').toStdString();
    ASSERT_EQ(Constantes::gIddtActual, nuevo) << mensajes().join(u'|').toStdString();
    EXPECT_TRUE(central().tieneCabecera(nuevo)) << "the header was sent";

    // Its items are still unknown to velna-sim: they stand to be validated and sent, and the
    // general budget refuses to start (the check Ctrl+G runs once the origin certification,
    // which the header's acceptance asks for again, is made).
    EXPECT_EQ(estados(nuevo), (QStringList{"0001|I|I", "0002|I|I", "0003|I|I"}));
    EXPECT_TRUE(central().items(nuevo).isEmpty());
    m_dialogs->clear();
    bool arancel = false;
    EXPECT_FALSE(BPresGralDb::VerifInicioPrgn(nuevo, arancel));
    ASSERT_EQ(mensajes().size(), 1);
    EXPECT_TRUE(mensajes()[0].startsWith(u"1100 - ")) << mensajes()[0].toStdString();

    // F11's run sends them under the new identifier; then the general budget starts.
    m_dialogs->clear();
    ASSERT_NO_FATAL_FAILURE(validacion());
    EXPECT_EQ(central().items(nuevo), (QStringList{"0001", "0002", "0003"}));
    EXPECT_TRUE(BPresGralDb::VerifInicioPrgn(nuevo, arancel))
        << mensajes().join(u'|').toStdString();
}

} // namespace
