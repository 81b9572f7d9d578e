// The post-shipment filing from "&Oficializar" against velna-sim: what the central system keeps,
// the print, the interface file, the local copy; a refused item message and a new press.
#include "PostEmbarqueSim.h"

#include "Convert.h"
#include "KilledChild.h"
#include "OficStore.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>

#include <iostream>

class OficializaPostTest : public PostEmbarqueSim
{
public:
    // The state an accepted general budget leaves, then the shipped quantity of item 0001
    // corrected as the item form stores it.
    static void presupuestoAceptado(CDataBase &base, FPostCar &f)
    {
        pasosAnterioresHechos(base, f);
        base.Execute(QStringLiteral("UPDATE ART SET QARTUNTEST = 240, MARTFOB = 580 "
                                    "WHERE IDDT = ? AND NART = '0001'"),
                     {f.gIddt});
        f.BOfic->setEnabled(true);
    }

    static void oficializa(FPostCar &f)
    {
        pulsaAlt(f, f.BOfic, Qt::Key_O);
    }

protected:
    void presupuestoAceptado(FPostCar &f) { presupuestoAceptado(db(), f); }

    OficStore &store() { return OficStore::of(m_sim.server()); }

    // A cell of the ART row the central system keeps for an item.
    QString artGuardado(const QString &nart, int celda)
    {
        const QList<QStringList> filas = store().filas(IddtPermiso, QStringLiteral("ART"), nart);
        return filas.isEmpty() ? QStringLiteral("(ninguna)") : filas.first().value(celda);
    }
};
ZEL_DB_TEST_SUITE(OficializaPostTest);

// The whole filing: chip card, one filing opened and closed around the declaration and the one
// changed item, the print of kind 5 while the local copy still stands, the interface file, the
// local copy gone and the form closed.
TEST_P(OficializaPostTest, TheFilingSendsTheChangedItemsPrintsWritesAndRemovesTheCopy)
{
    const int aperturas = pedidos("or_oficializa_post");
    const int declaraciones = pedidos("so_ddt_c"), items = pedidos("so_art_c");
    conPermiso([&](FPostCar &f) {
        presupuestoAceptado(f);
        oficializa(f);
        EXPECT_FALSE(f.isVisible()) << vistos().join(u'\n').toStdString();
    });
    EXPECT_TRUE(vistos().isEmpty()) << vistos().join(u'\n').toStdString();
    ASSERT_EQ(m_tarjeta.size(), 1);
    EXPECT_EQ(m_tarjeta.first(), (QStringList{"ALTO", ZelInfo::GetZelTipo(), "USUARIO-DE-VEINT",
                                              "", "", "", "sin clave fiscal"}));
    EXPECT_EQ(pedidos("or_oficializa_post"), aperturas + 2) << "opened and closed";
    EXPECT_EQ(pedidos("so_ddt_c"), declaraciones + 1);
    EXPECT_EQ(pedidos("so_art_c"), items + 2) << "only the changed item: its data, its cancellations";
    EXPECT_EQ(store().recibidos(Permiso), (QStringList{"so_art_c", "so_ddt_c"}));
    EXPECT_TRUE(store().bloques(Permiso).isEmpty()) << "the closed filing corrected the permit";

    ASSERT_TRUE(m_impresion);
    EXPECT_EQ(m_impresion->oper, 5);
    EXPECT_EQ(m_impresion->textos,
              (QStringList{"", "", "", Permiso, Permiso, "20/06/2023", "", ""}));
    EXPECT_TRUE(m_impresion->copiaLocal) << "printed from the local copy, before it goes";
    EXPECT_TRUE(QFile::exists(Convert::archivo(m_salida, Permiso)));
    EXPECT_EQ(locales(), 0);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM ART WHERE IDDT = ?"), {IddtPermiso}), 0);
    EXPECT_TRUE(Constantes::gIddtActual.isEmpty());

    // The permit retrieved again is the correction.
    conPermiso([&](FPostCar &f) {
        EXPECT_EQ(texto(QStringLiteral("SELECT QARTUNTEST FROM ART WHERE IDDT = ? AND NART = '0001'"),
                        {f.gIddt}),
                  QStringLiteral("240"));
        EXPECT_EQ(texto(QStringLiteral("SELECT QARTUNTEST FROM ART WHERE IDDT = ? AND NART = '0002'"),
                        {f.gIddt}),
                  QStringLiteral("50")) << "an item not sent stays as it was";
    });
}

// The central system refuses the changed item: nothing printed or written, the filing not
// closed, the local copy kept. Mended and pressed again, the filing starts over from the chip
// card and goes through.
TEST_P(OficializaPostTest, ARefusedItemStopsTheFilingAndASecondPressStartsAgain)
{
    const int aperturas = pedidos("or_oficializa_post");
    conPermiso([&](FPostCar &f) {
        presupuestoAceptado(f);
        db().Execute(QStringLiteral("UPDATE ART SET IESPNCE = '9999.99.99.999Z' WHERE IDDT = ? "
                                    "AND NART = '0001'"),
                     {f.gIddt});
        oficializa(f);
        ASSERT_TRUE(f.isVisible());
        EXPECT_EQ(vistos().size(), 1) << vistos().join(u'\n').toStdString();
        EXPECT_FALSE(m_impresion);
        EXPECT_FALSE(QFile::exists(Convert::archivo(m_salida, Permiso)));
        EXPECT_EQ(locales(), 1);
        EXPECT_EQ(pedidos("or_oficializa_post"), aperturas + 1) << "opened, never closed";
        EXPECT_TRUE(f.LaMensajeDesc->text().isEmpty());
        EXPECT_TRUE(f.BOfic->isEnabled()) << "the broker may press it again";
        EXPECT_TRUE(f.BCancel->isEnabled());

        db().Execute(QStringLiteral("UPDATE ART SET IESPNCE = '4501.10.00.000A' WHERE IDDT = ? "
                                    "AND NART = '0001'"),
                     {f.gIddt});
        m_dialogs->clear();
        oficializa(f);
        EXPECT_FALSE(f.isVisible()) << vistos().join(u'\n').toStdString();
    });
    EXPECT_EQ(m_tarjeta.size(), 2) << "the second press asks the chip card again";
    EXPECT_EQ(pedidos("or_oficializa_post"), aperturas + 3);
    EXPECT_TRUE(m_impresion);
    EXPECT_EQ(locales(), 0);
}

// The chip card refused: nothing sent, the form stays with its buttons and an empty status.
TEST_P(OficializaPostTest, ARefusedChipCardSendsNothing)
{
    m_tarjetaResponde = false;
    const int pac = pedidos("so_art_c"), ddt = pedidos("so_ddt_c"),
              sesion = pedidos("or_oficializa_post");
    conPermiso([&](FPostCar &f) {
        presupuestoAceptado(f);
        oficializa(f);
        EXPECT_TRUE(f.isVisible());
        EXPECT_TRUE(f.BOfic->isEnabled());
        EXPECT_TRUE(f.LaMensajeDesc->text().isEmpty());
    });
    EXPECT_EQ(pedidos("so_art_c"), pac);
    EXPECT_EQ(pedidos("so_ddt_c"), ddt);
    EXPECT_EQ(pedidos("or_oficializa_post"), sesion);
    EXPECT_FALSE(m_impresion);
    EXPECT_EQ(locales(), 0) << "Escape then removed the copy";
}

// The PAC/ROM lines refused: the filing stops before the declaration, the filing is never
// opened and nothing is printed or removed. Pressed again, it starts over with the lines.
TEST_P(OficializaPostTest, RefusedPacRomLinesStopTheFilingBeforeTheDeclaration)
{
    const int aperturas = pedidos("or_oficializa_post");
    const int declaraciones = pedidos("so_ddt_c"), items = pedidos("so_art_c");
    conPermiso([&](FPostCar &f) {
        presupuestoAceptado(f);
        db().Execute(QStringLiteral("INSERT INTO DCM (IDDT, NART, CIDCM, CDCMNART, CDCMPAYPAC, "
                                    "DESARROLLO, CDCMUNTEST, QDCMUNTEST) "
                                    "VALUES (?, '0001', '24001IC04000101S', '0001', '200', 1, "
                                    "'07', 10)"),
                     {f.gIddt});
        m_sim.server().injectFailureOnce(QStringLiteral("so_art_c"), SimServer::Failure::NotOk);
        oficializa(f);
        ASSERT_TRUE(f.isVisible());
        EXPECT_TRUE(vistos().contains(QStringLiteral("ZUR: Problemas con el servicio "
                                                     "so_art_c - PAC")))
            << vistos().join(u'\n').toStdString();
        EXPECT_EQ(pedidos("so_art_c"), items + 1) << "the lines only";
        EXPECT_EQ(pedidos("so_ddt_c"), declaraciones) << "the declaration not sent";
        EXPECT_EQ(pedidos("or_oficializa_post"), aperturas) << "the filing never opened";
        EXPECT_TRUE(f.LaMensajeDesc->text().isEmpty());
        EXPECT_FALSE(m_impresion);
        EXPECT_EQ(locales(), 1);

        m_dialogs->clear();
        oficializa(f);
        EXPECT_FALSE(f.isVisible()) << vistos().join(u'\n').toStdString();
    });
    EXPECT_EQ(m_tarjeta.size(), 2);
    EXPECT_EQ(pedidos("so_art_c"), items + 1 + 3) << "the lines again, the item and its cancellations";
    EXPECT_EQ(pedidos("so_ddt_c"), declaraciones + 1);
    EXPECT_EQ(pedidos("or_oficializa_post"), aperturas + 2);
    EXPECT_TRUE(m_impresion);
    EXPECT_EQ(locales(), 0);
}

// The filing killed after the declaration's send and before the items': velna-sim keeps the
// filing open with the corrected header pending (the permit it answers is still the one
// registered), and the local copy stays. Started again, the permit loaded afresh and corrected
// once more, a new filing reopens it, sends the header and the item again, closes it and
// corrects the permit.
TEST_P(OficializaPostTest, AFilingKilledBetweenItsSendsIsFiledAgainFromTheStart)
{
    const int aperturas = pedidos("or_oficializa_post");
    const int declaraciones = pedidos("so_ddt_c"), items = pedidos("so_art_c");
    const KilledChild::Run caida = KilledChild::run(
        QStringLiteral("OficializaPostCaidaHijo.DISABLED_Oficializa"),
        QStringLiteral("postshipment.after-header"));
    ASSERT_TRUE(caida.killed) << caida.output.toStdString();
    EXPECT_EQ(pedidos("or_oficializa_post"), aperturas + 1) << "opened, never closed";
    EXPECT_EQ(pedidos("so_ddt_c"), declaraciones + 1);
    EXPECT_EQ(pedidos("so_art_c"), items) << "no item sent";
    const QStringList pendientes = store().bloques(Permiso);
    EXPECT_TRUE(pendientes.contains(QStringLiteral("DDT/0000"))) << "the header pending";
    EXPECT_TRUE(pendientes.filter(QStringLiteral("ART/")).isEmpty()) << "no item";
    EXPECT_EQ(locales(), 1) << "the local copy stays";

    conPermiso([&](FPostCar &f) {
        EXPECT_EQ(texto(QStringLiteral("SELECT QARTUNTEST FROM ART WHERE IDDT = ? AND "
                                       "NART = '0001'"),
                        {f.gIddt}),
                  QStringLiteral("100"))
            << "loaded afresh, as registered";
        presupuestoAceptado(f);
        oficializa(f);
        EXPECT_FALSE(f.isVisible()) << vistos().join(u'\n').toStdString();
    });
    EXPECT_TRUE(vistos().isEmpty()) << vistos().join(u'\n').toStdString();
    EXPECT_EQ(pedidos("or_oficializa_post"), aperturas + 3) << "reopened and closed";
    EXPECT_EQ(pedidos("so_ddt_c"), declaraciones + 2);
    EXPECT_EQ(pedidos("so_art_c"), items + 2);
    EXPECT_TRUE(store().bloques(Permiso).isEmpty()) << "the closed filing corrected the permit";
    EXPECT_TRUE(m_impresion);
    EXPECT_EQ(locales(), 0);
    conPermiso([&](FPostCar &f) {
        EXPECT_EQ(texto(QStringLiteral("SELECT QARTUNTEST FROM ART WHERE IDDT = ? AND "
                                       "NART = '0001'"),
                        {f.gIddt}),
                  QStringLiteral("240"));
    });
}

// The child: signed in on the parent's database and velna-sim, the permit loaded with Ctrl+P,
// corrected and budgeted, and "&Oficializar" pressed.
TEST(OficializaPostCaidaHijo, DISABLED_Oficializa)
{
    if (!KilledChild::inChild())
        GTEST_SKIP() << "run by OficializaPostTest";
    const auto dialogos = ScriptedDialogs::install();
    const std::unique_ptr<CDataBase> base = KilledChild::openParentDatabase();
    ASSERT_TRUE(base);
    PostEmbarqueSim::Instalacion instalacion;
    ZelInfo::setControl(&instalacion);
    OficializaPostTest::globales();
    OficializaPostTest::ingresa(*base);
    const auto tarjeta = Identificacion::instala(
        [](QString &, QString &, QString &, QString &, QString &, QString &, bool &,
           QWidget *) { return true; });
    Inicio::instalaImpresionOficial([](qint16 &, QString &, QString &, QString &, QString &,
                                       QString &, QString &, QString &, QString &) {
        return true;
    });
    ASSERT_TRUE(OficializaPostTest::principalActiva());
    {
        WhenModal modal([&](QWidget *w) {
            auto *f = qobject_cast<FPostCar *>(w);
            ASSERT_TRUE(f);
            OficializaPostTest::tecleaPermiso(*f);
            ASSERT_FALSE(f->gIddt.isEmpty());
            OficializaPostTest::presupuestoAceptado(*base, *f);
            OficializaPostTest::oficializa(*f);
            if (f->isVisible())
                QTest::keyClick(f, Qt::Key_Escape);
        });
        pulsaPostEmbarque();
    }
    for (const Dialogs::MessageBox &m : dialogos->messages())
        std::cout << "MENSAJE=" << m.text.toStdString() << "\n";
    Inicio::instalaImpresionOficial({});
    Identificacion::instala(tarjeta);
    Reimpresion::setComponente(nullptr);
    delete FMain::instance();
    ZelInfo::setControl(nullptr);
    Inicio::gDataBase = nullptr;
}
