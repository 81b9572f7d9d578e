// The tabs "Cancelaciones" and "Insumos Comprados en plaza" of the post-shipment item form,
// driven with the keyboard against velna-sim's certified permit, the reference tables
// downloaded from it: lines checked with the central system, and the item's DCN and AFI rows
// replaced by the lists when the broker moves on.
#include "FPostItem.h"

#include "CCtc.h"
#include "DbTest.h"
#include "Entrel.h"
#include "FMain.h"
#include "FPostCar.h"
#include "Globals.h"
#include "IngresoPost.h"
#include "MenuStates.h"
#include "OficStore.h"
#include "Recordset.h"
#include "Reimpresion.h"
#include "ScriptedDialogs.h"
#include "SimFixture.h"
#include "TecleaCampo.h"
#include "TextosCortados.h"
#include "Telecarga.h"
#include "UtilFnc.h"
#include "Vorn.h"
#include "WhenModal.h"
#include "ZelInfo.h"
#include "ZelOfic.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <optional>

namespace postcancelsim {

const QString PermisoSim = QStringLiteral("23001EC01000702R");
const QString DeclaranteSim = QStringLiteral("20314567898");

class Instalacion : public ZelInfo::Control
{
public:
    QString IdInstalacion() override { return QStringLiteral("ZEL-1"); }
    QString TipoUsuario() override { return QString(); }
};

// A download panel nobody looks at.
class PanelMudo : public Telecarga::Panel
{
public:
    void limpia() override { m_sub.clear(); }
    void agrega(const QString &, bool alPrincipio) override
    {
        if (alPrincipio)
            m_sub.prepend(QStringList(4));
        else
            m_sub.append(QStringList(4));
    }
    int cantidad() const override { return int(m_sub.size()); }
    void selecciona(int) override {}
    QString subItem(int e, int s) const override { return m_sub.value(e).value(s - 1); }
    void poneSubItem(int e, int s, const QString &t) override
    {
        if (e >= 0 && e < m_sub.size() && s >= 1 && s <= 4)
            m_sub[e][s - 1] = t;
    }
    void refresca() override {}
    void muestra(const Geometria &) override {}
    void oculta() override {}
    QSize pantalla() const override { return QSize(19200, 14400); }

private:
    QList<QStringList> m_sub;
};

class FPostItemCancelSimTest : public DbTest
{
protected:
    void arranca()
    {
        m_sim.emplace(SimFixture::copyData(tempPath(QStringLiteral("sim"))));
        Constantes::gMainHost = QStringLiteral("NODO2");
        Constantes::gAduana = QStringLiteral("001");
        db().Execute(QStringLiteral("DELETE FROM SRV WHERE MAINHOST = ?"), {Constantes::gMainHost});
        m_sim->routeServices(db(), Constantes::gMainHost);
        PanelMudo panel;
        ASSERT_TRUE(Telecarga::DescargaTablas(panel)) << cajas().join(u'|').toStdString();
        // The downloaded SRV names the simulator of `make run`: back to the test's own.
        db().Execute(QStringLiteral("DELETE FROM SRV WHERE MAINHOST = ?"), {Constantes::gMainHost});
        m_sim->routeServices(db(), Constantes::gMainHost);
        for (const auto &[numero, texto] : std::initializer_list<std::pair<int, const char *>>{
                 {154, "La posición no es insumo del certificado."},
                 {2001, "La línea ya fue ingresada."},
                 {2002, "Faltan datos obligatorios."},
                 {2064, "La posición de la línea cancelada difiere de la del ítem."},
                 {2112, "La cantidad a cancelar supera la disponible."},
                 {9035, "El cumplido del permiso tiene más de dos días."}}) {
            db().Execute(QStringLiteral("DELETE FROM ERR WHERE NUMERO = ?"), {numero});
            db().Execute(QStringLiteral("INSERT INTO ERR (NUMERO, MENSAJE) VALUES (?, ?)"),
                         {numero, QString::fromUtf8(texto)});
        }
        Constantes::gSi = QStringLiteral("S");
        Constantes::gNo = QStringLiteral("N");
        Constantes::gValido = QStringLiteral("V");
        Constantes::gInvalido = QStringLiteral("I");
        Inicio::gCuit = DeclaranteSim;
        ZelInfo::setControl(&m_instalacion);

        ASSERT_TRUE(ingresaPost(m_vorn, db(), tempPath(QStringLiteral("orlek.ini")), DeclaranteSim));
        m_dialogs->clear();
    }

    void TearDown() override
    {
        FPostCar::setPaso(FPostCar::Paso::Items, nullptr);
        FPostCar::Descarga();
        Reimpresion::setComponente(nullptr);
        Telecarga::gPathTemp.clear();
        delete FMain::instance();
        m_vorn.reset();
        m_sim.reset();
        ZelInfo::setControl(nullptr);
        Constantes::gIddtActual.clear();
        DbTest::TearDown();
    }

    static void espera()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    static void alt(QPushButton *boton, Qt::Key tecla)
    {
        ASSERT_TRUE(boton->isEnabled()) << boton->objectName().toStdString();
        QWidget *aqui = QApplication::focusWidget() ? QApplication::focusWidget() : boton->window();
        QTest::keySequence(aqui, QKeySequence(Qt::AltModifier | tecla));
        for (int i = 0; i < 200 && boton->isDown(); ++i)
            QTest::qWait(5);
        espera();
    }

    // A button pressed with the space bar once the focus is on it.
    static void pulsa(QPushButton *boton)
    {
        ASSERT_TRUE(boton->isEnabled()) << boton->objectName().toStdString();
        boton->setFocus();
        QTest::keyClick(boton, Qt::Key_Space);
        espera();
    }

    // A double click on the list's current line.
    static void dobleClic(QTreeWidget *lista)
    {
        QTreeWidgetItem *fila = lista->currentItem();
        ASSERT_TRUE(fila);
        const QPoint centro = lista->visualItemRect(fila).center();
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, centro);
        QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, centro);
        espera();
    }

    // Ctrl+P, the permit, Alt+I, Alt+S to its certified item 0002; `act` drives the item form.
    void item2(const std::function<void(FPostItem &)> &act,
               const std::function<void(FPostItem &)> &antes = {})
    {
        bool abierto = false;
        WhenModalOf<FPostCar> car([&](FPostCar &c) {
            c.AcIddtext->SetFocus();
            QLineEdit *edit = c.AcIddtext->lineEdit();
            QTest::keyClicks(edit, PermisoSim);
            QTest::keyClick(edit, Qt::Key_Return);
            espera();
            ASSERT_EQ(c.gIddt.size(), 16) << cajas().join(u'|').toStdString();
            WhenModalOf<FPostItem> item([&](FPostItem &f) {
                abierto = true;
                if (antes)
                    antes(f);
                alt(f.BItemSig, Qt::Key_S);
                EXPECT_EQ(f.LaNartextDesc->text(), QStringLiteral("0002")) << cajas().join(u'|').toStdString();
                if (f.LaNartextDesc->text() == u"0002")
                    act(f);
                if (f.isVisible())
                    QTest::keyClick(f.BCancelar, Qt::Key_Space);
            });
            alt(c.BItem, Qt::Key_I);
            EXPECT_TRUE(item.fired()) << cajas().join(u'|').toStdString();
            if (c.isVisible())
                QTest::keyClick(&c, Qt::Key_Escape);
        });
        pulsaPostEmbarque();
        EXPECT_TRUE(abierto);
    }

    // A cancellation line typed into the tab's fields and inserted with Alt+I.
    void teclea(FPostItem &f, const char *decl, const char *item, const char *sub, const char *cant,
                const char *factor = "1")
    {
        tecleaCampo(f.acIddtApu, QLatin1String(decl));
        tecleaCampo(f.acNartApu, QLatin1String(item));
        tecleaCampo(f.acNSbtAPu, QLatin1String(sub));
        tecleaCampo(f.acQartuntApu, QLatin1String(cant));
        if (f.adcCertif->typeUse() == Entrel::UseOptional)
            tecleaCampo(f.adcCertif, QLatin1String(factor));
        pulsa(f.cmdInsCanc);
    }

    QStringList cajas() const
    {
        QStringList out;
        for (const auto &m : m_dialogs->messages())
            out << m.text;
        return out;
    }

    static QStringList lineas(const QTreeWidget *lista, std::initializer_list<int> columnas)
    {
        QStringList out;
        for (int i = 0; i < lista->topLevelItemCount(); ++i) {
            QStringList celdas;
            for (int c : columnas)
                celdas << lista->topLevelItem(i)->text(c);
            out << celdas.join(u'|');
        }
        return out;
    }

    QStringList filas(const QString &sql, const QString &iddt)
    {
        Recordset rs;
        db().GetRs(sql, {iddt}, rs);
        QStringList out;
        for (; !rs.eof(); rs.moveNext()) {
            QStringList celdas;
            for (int c = 0; c < rs.fieldCount(); ++c)
                celdas << UtilFnc::LeeCampoTexto(rs.value(c));
            out << celdas.join(u'|');
        }
        return out;
    }

    std::optional<SimFixture> m_sim;
    Instalacion m_instalacion;
    std::optional<Vorn> m_vorn;
};
ZEL_DB_TEST_SUITE(FPostItemCancelSimTest);

// The permit's own line is listed; an ordinary line is accepted with the position warning, a
// listed one is refused as a duplicate, one above the central balance is refused with its due
// date and available quantity shown; leaving the item stores exactly the list.
TEST_P(FPostItemCancelSimTest, LinesCheckedAndStoredOnLeaving)
{
    arranca();
    if (HasFatalFailure())
        return;
    QString iddt;
    item2([&](FPostItem &f) {
        iddt = f.gIddt;
        ASSERT_TRUE(f.StItem->isTabEnabled(2)) << "the item has cancellation lines";
        EXPECT_EQ(lineas(f.lstCancel, {0, 1, 2, 4, 10, 17}),
                  QStringList{"24001IT14000102Y|0001|0001|80,000000|N|80,000000"});

        m_dialogs->clear();
        teclea(f, "24001IC04000101S", "0001", "0001", "5");
        EXPECT_TRUE(cajas().join(u'|').contains(QStringLiteral("2064"))) << cajas().join(u'|').toStdString();
        ASSERT_EQ(f.lstCancel->topLevelItemCount(), 2) << cajas().join(u'|').toStdString();
        const QTreeWidgetItem *nueva = f.lstCancel->topLevelItem(1);
        EXPECT_EQ(nueva->text(3), QStringLiteral("8471.30.12.000B"));
        EXPECT_EQ(nueva->text(4), QStringLiteral("5,000000"));
        EXPECT_EQ(nueva->text(8), QStringLiteral("S")) << "the positions differ";
        EXPECT_EQ(nueva->text(10), QStringLiteral("N"));
        EXPECT_EQ(nueva->text(20), QStringLiteral("0"));
        EXPECT_TRUE(f.acIddtApu->text().isEmpty());
        // The declaration numbers, the positions and every caption of the list show whole.
        f.StItem->setCurrentIndex(2);
        const QStringList cortados = TextosCortados::de(&f);
        EXPECT_TRUE(cortados.isEmpty()) << cortados.join(u'\n').toStdString();

        m_dialogs->clear();
        teclea(f, "24001IC04000101S", "0001", "0001", "3");
        EXPECT_TRUE(cajas().join(u'|').contains(QStringLiteral("2001"))) << cajas().join(u'|').toStdString();
        EXPECT_EQ(f.lstCancel->topLevelItemCount(), 2);
        for (Entrel *c : {f.acIddtApu, f.acNartApu, f.acNSbtAPu, f.acQartuntApu, f.adcCertif})
            c->setValue(Value());

        m_dialogs->clear();
        teclea(f, "24001IC04000101S", "0002", "0001", "500");
        EXPECT_TRUE(cajas().join(u'|').contains(QStringLiteral("2112"))) << cajas().join(u'|').toStdString();
        EXPECT_EQ(f.lstCancel->topLevelItemCount(), 2);
        EXPECT_EQ(f.lblDDDTVenSus->text(), QStringLiteral("31/12/2030"));
        EXPECT_EQ(f.lblQARTUNTDSP->text(), QStringLiteral("80,000000"));
        EXPECT_EQ(f.acQartuntApu->value().toDecimal(), Decimal(500)) << "kept for a correction";
        for (Entrel *c : {f.acIddtApu, f.acNartApu, f.acNSbtAPu, f.acQartuntApu, f.adcCertif})
            c->setValue(Value());

        m_dialogs->clear();
        alt(f.BItmAnt, Qt::Key_A);
        EXPECT_EQ(f.LaNartextDesc->text(), QStringLiteral("0001")) << cajas().join(u'|').toStdString();
        // Read before the permit form's cancel deletes the local copy.
        EXPECT_EQ(filas(QStringLiteral("SELECT IDCNAPU, NDCNARTAPU, NDCNSBTAPU, QDCNAPU, CDCNNCM FROM DCN "
                                       "WHERE IDCN = ? AND NDCNART = '0002' ORDER BY IDCNAPU"),
                        iddt),
                  (QStringList{"24001IC04000101S|0001|0001|5|S", "24001IT14000102Y|0001|0001|80|N"}));
        EXPECT_TRUE(f.ItemValido(iddt, QStringLiteral("0002")));
    });
}

// The permit's own line (80 of 24001IT14000102Y 0001/0001, whose central balance is 500) taken
// off with "&Dar de baja" and typed back: it may still take the balance plus the permit's 80,
// both when it is inserted and when the item is stored.
TEST_P(FPostItemCancelSimTest, APermitLineTakenOffAndTypedBackKeepsThePermitsQuantity)
{
    arranca();
    if (HasFatalFailure())
        return;
    QString iddt;
    item2([&](FPostItem &f) {
        iddt = f.gIddt;
        f.StItem->setCurrentIndex(2);
        f.lstCancel->setFocus();
        f.lstCancel->setCurrentItem(f.lstCancel->topLevelItem(0));
        f.lstCancel->topLevelItem(0)->setSelected(true);
        pulsa(f.cmdDelCanc);
        ASSERT_EQ(f.lstCancel->topLevelItemCount(), 0);

        m_dialogs->clear();
        teclea(f, "24001IT14000102Y", "0001", "0001", "581");
        EXPECT_TRUE(cajas().join(u'|').contains(QStringLiteral("2112"))) << cajas().join(u'|').toStdString();
        EXPECT_EQ(f.lstCancel->topLevelItemCount(), 0);
        EXPECT_EQ(f.lblQARTUNTDSP->text(), QStringLiteral("580,000000"));

        m_dialogs->clear();
        f.acQartuntApu->setValue(Value());
        tecleaCampo(f.acQartuntApu, QStringLiteral("550"));
        pulsa(f.cmdInsCanc);
        ASSERT_EQ(f.lstCancel->topLevelItemCount(), 1) << cajas().join(u'|').toStdString();
        EXPECT_EQ(lineas(f.lstCancel, {0, 1, 2, 3, 4, 10}),
                  QStringList{"24001IT14000102Y|0001|0001|4501.10.00.000A|550,000000|N"});

        m_dialogs->clear();
        alt(f.BItmAnt, Qt::Key_A);
        EXPECT_EQ(f.LaNartextDesc->text(), QStringLiteral("0001")) << cajas().join(u'|').toStdString();
        EXPECT_EQ(filas(QStringLiteral("SELECT IDCNAPU, NDCNARTAPU, NDCNSBTAPU, QDCNAPU FROM DCN "
                                       "WHERE IDCN = ? AND NDCNART = '0002'"),
                        iddt),
                  QStringList{"24001IT14000102Y|0001|0001|550"});
        EXPECT_TRUE(f.ItemValido(iddt, QStringLiteral("0002")));
    });
}

// A line taken back with the keyboard: Tab leaves the list's first line current but not
// selected, and Enter on it takes it into the fields as a double click does, in both lists.
TEST_P(FPostItemCancelSimTest, EnterTakesTheCurrentLineBack)
{
    arranca();
    if (HasFatalFailure())
        return;
    db().Execute(QStringLiteral("UPDATE STA SET CSTARCTC = 'S' WHERE ISTA = 'EC01'"));
    item2([&](FPostItem &f) {
        const struct
        {
            int solapa;
            QTreeWidget *lista;
            Entrel *primerCampo;
            QString linea;
        } casos[] = {{2, f.lstCancel, f.acIddtApu, QStringLiteral("24001IT14000102Y")},
                     {3, f.lVInsPlz, f.AcIafidoc, QStringLiteral("F-0001-00000123")}};
        for (const auto &c : casos) {
            SCOPED_TRACE(c.solapa);
            ASSERT_TRUE(f.StItem->isTabEnabled(c.solapa));
            f.StItem->setCurrentIndex(c.solapa);
            ASSERT_EQ(c.lista->topLevelItemCount(), 1);
            c.lista->setFocus();
            c.lista->clearSelection();
            c.lista->selectionModel()->setCurrentIndex(c.lista->model()->index(0, 0),
                                                       QItemSelectionModel::NoUpdate);
            m_dialogs->clear();
            QTest::keyClick(c.lista, Qt::Key_Return);
            espera();
            EXPECT_EQ(c.lista->topLevelItemCount(), 0) << cajas().join(u'|').toStdString();
            EXPECT_EQ(c.primerCampo->text(), c.linea);
        }
    }, [&](FPostItem &f) {
        db().Execute(QStringLiteral("UPDATE ART SET CARTETA = 'V' WHERE IDDT = ? AND NART = '0001'"), {f.gIddt});
    });
}

// Under a subregime without drawback a temporary import the permit did not cancel is refused
// as it is typed, naming it in the title; the permit's own one is taken, and so is any once the
// subregime is listed as exempt from the control (SINCTRL).
TEST_P(FPostItemCancelSimTest, ATemporaryTheShipmentDidNotDeclareIsRefused)
{
    arranca();
    if (HasFatalFailure())
        return;
    db().Execute(QStringLiteral("UPDATE STA SET CSTADBK = 'N' WHERE ISTA = 'EC01'"));
    item2([&](FPostItem &f) {
        ASSERT_EQ(f.gCSTADBK, QStringLiteral("N"));
        const struct
        {
            bool sinControl;
            const char *declaracion;
            bool rechazada;
        } casos[] = {
            {false, "24001IC04000101S", true},
            {false, "24001IT14000102Y", false},
            {true, "24001IC04000101S", false},
        };
        for (const auto &c : casos) {
            SCOPED_TRACE(std::string(c.declaracion) + (c.sinControl ? " exempt" : ""));
            if (c.sinControl)
                db().Execute(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT, LPTRNAT) VALUES "
                                            "('SINCTRL', 2, 'EC01', 'Sin control')"));
            m_dialogs->clear();
            tecleaCampo(f.acIddtApu, QLatin1String(c.declaracion));
            if (c.rechazada) {
                ASSERT_EQ(m_dialogs->messages().size(), 1) << cajas().join(u'|').toStdString();
                EXPECT_EQ(m_dialogs->messages()[0].text,
                          QStringLiteral("La Temporal NO fue declarada en el embarque original. "
                                         "No podrá utilizarla"));
                EXPECT_EQ(m_dialogs->messages()[0].title,
                          QStringLiteral(" ZEL VELNA -  ") + QLatin1String(c.declaracion));
            } else {
                EXPECT_TRUE(cajas().isEmpty()) << cajas().join(u'|').toStdString();
            }
            EXPECT_EQ(f.acIddtApu->isTextOk(), !c.rechazada);
            EXPECT_EQ(f.acQartuntApu->typeUse(),
                      c.rechazada ? Entrel::UseOptional : Entrel::UseMandatory);
            f.acIddtApu->setValue(Value());
            f.LimpiaCancelacion();
        }
    });
}

// Removing lines: with nothing selected nothing goes and the item is still marked invalid;
// a certified item left without lines is refused by the cancellation check, which brings
// the tab "Cancelaciones" to the front, and its stored lines stay.
TEST_P(FPostItemCancelSimTest, RemovingEveryLineOfACertifiedItemIsRefused)
{
    arranca();
    if (HasFatalFailure())
        return;
    QString iddt;
    item2([&](FPostItem &f) {
        iddt = f.gIddt;
        db().Execute(QStringLiteral("UPDATE ART SET CARTETA = 'V' WHERE IDDT = ? AND NART = '0002'"), {iddt});
        f.lstCancel->clearSelection();
        pulsa(f.cmdDelCanc);
        EXPECT_EQ(f.lstCancel->topLevelItemCount(), 1);
        EXPECT_FALSE(f.ItemValido(iddt, QStringLiteral("0002")));
        f.lstCancel->setFocus();
        f.lstCancel->setCurrentItem(f.lstCancel->topLevelItem(0));
        f.lstCancel->topLevelItem(0)->setSelected(true);
        pulsa(f.cmdDelCanc);
        EXPECT_EQ(f.lstCancel->topLevelItemCount(), 0);
        f.StItem->setCurrentIndex(0);
        m_dialogs->clear();
        alt(f.BItmAnt, Qt::Key_A);
        EXPECT_EQ(f.LaNartextDesc->text(), QStringLiteral("0002"));
        EXPECT_TRUE(cajas().join(u'|').contains(QStringLiteral("CTC debe indicar"))) << cajas().join(u'|').toStdString();
        EXPECT_EQ(f.StItem->currentIndex(), 2);
        EXPECT_FALSE(f.ItemValido(iddt, QStringLiteral("0002")));
        EXPECT_EQ(filas(QStringLiteral("SELECT IDCNAPU FROM DCN WHERE IDCN = ? AND NDCNART = '0002'"), iddt),
                  QStringList{"24001IT14000102Y"});
    });
}

// Under a subregime with optional drawback the permit's line of a temporary import is a
// drawback line: taken back and inserted with another quantity it goes to the central
// drawback check, which gives it its taxes and quantities; inserted again with the permit's
// own quantity it is not checked again.
TEST_P(FPostItemCancelSimTest, DrawbackLineCheckedWithTheCentralSystem)
{
    arranca();
    if (HasFatalFailure())
        return;
    db().Execute(QStringLiteral("UPDATE STA SET CSTADBK = 'O' WHERE ISTA = 'EC01'"));
    item2([&](FPostItem &f) {
        ASSERT_EQ(f.gCSTADBK, QStringLiteral("O"));
        ASSERT_EQ(f.lstCancel->topLevelItemCount(), 1);
        EXPECT_EQ(f.lstCancel->topLevelItem(0)->text(10), QStringLiteral("S"));

        f.StItem->setCurrentIndex(2);
        f.lstCancel->setFocus();
        f.lstCancel->setCurrentItem(f.lstCancel->topLevelItem(0));
        dobleClic(f.lstCancel);
        EXPECT_EQ(f.lstCancel->topLevelItemCount(), 0);
        EXPECT_EQ(f.acIddtApu->text(), QStringLiteral("24001IT14000102Y"));
        EXPECT_EQ(f.gCancelacion.cantPermiso, Decimal(80));
        EXPECT_EQ(f.adcNroOr->typeUse(), Entrel::UseOptional);
        f.acQartuntApu->setValue(Value());
        tecleaCampo(f.acQartuntApu, QStringLiteral("70"));
        for (Entrel *c : {f.adcExpte, f.adcNroOr, f.adcCertif}) {
            c->setValue(Value());
        }
        tecleaCampo(f.adcExpte, QStringLiteral("EXP-1"));
        tecleaCampo(f.adcNroOr, QStringLiteral("1"));
        tecleaCampo(f.adcCertif, QStringLiteral("1"));
        m_dialogs->clear();
        pulsa(f.cmdInsCanc);
        ASSERT_EQ(f.lstCancel->topLevelItemCount(), 1) << cajas().join(u'|').toStdString();
        EXPECT_EQ(lineas(f.lstCancel, {0, 3, 4, 10, 12, 13, 14, 15, 20}),
                  QStringList{"24001IT14000102Y|4501.10.00.000A|70,000000|S|630|35,00|632|14,00|"});

        // Back with the permit's own quantity: no request.
        f.lstCancel->setCurrentItem(f.lstCancel->topLevelItem(0));
        dobleClic(f.lstCancel);
        f.acQartuntApu->setValue(Value());
        tecleaCampo(f.acQartuntApu, QStringLiteral("80"));
        const int pedidos = m_sim->server().requestCount(QStringLiteral("sd_dbk"));
        m_dialogs->clear();
        pulsa(f.cmdInsCanc);
        ASSERT_EQ(f.lstCancel->topLevelItemCount(), 1) << cajas().join(u'|').toStdString();
        EXPECT_EQ(m_sim->server().requestCount(QStringLiteral("sd_dbk")), pedidos);
        EXPECT_EQ(f.lstCancel->topLevelItem(0)->text(4), QStringLiteral("80,000000"));
        EXPECT_EQ(f.lstCancel->topLevelItem(0)->text(12), QStringLiteral("630"));
    });
}

// The locally bought inputs, under a subregime that requires certificates: the permit's input
// is listed; an input of a position the certificate lacks is refused (154); a stored line
// that no longer matches fails the store in bold and nothing is written; a good store writes
// the list and adds the quantities to the inputs' used quantities.
TEST_P(FPostItemCancelSimTest, LocalInputsAgainstTheCertificate)
{
    arranca();
    if (HasFatalFailure())
        return;
    db().Execute(QStringLiteral("UPDATE STA SET CSTARCTC = 'S' WHERE ISTA = 'EC01'"));
    QString iddt;
    item2([&](FPostItem &f) {
        iddt = f.gIddt;
        ASSERT_TRUE(f.StItem->isTabEnabled(3));
        EXPECT_TRUE(f.BInsPlz->isEnabled());
        EXPECT_EQ(lineas(f.lVInsPlz, {0, 1, 2, 3, 4}),
                  QStringList{"F-0001-00000123|30709998885|4501.10.00|30,00|"});

        m_dialogs->clear();
        tecleaCampo(f.AcIafidoc, QStringLiteral("F-9"));
        tecleaCampo(f.AcCaficVen, QStringLiteral("30709998885"));
        tecleaCampo(f.ACNcm, QStringLiteral("3901.10.00"));
        tecleaCampo(f.AcQaficanc, QStringLiteral("2"));
        pulsa(f.BInsPlz);
        EXPECT_TRUE(cajas().join(u'|').contains(QStringLiteral("154"))) << cajas().join(u'|').toStdString();
        EXPECT_EQ(f.lVInsPlz->topLevelItemCount(), 1);

        m_dialogs->clear();
        f.ACNcm->setText(QString());
        tecleaCampo(f.ACNcm, QStringLiteral("4501.10.00"));
        pulsa(f.BInsPlz);
        ASSERT_EQ(f.lVInsPlz->topLevelItemCount(), 2) << cajas().join(u'|').toStdString();
        EXPECT_EQ(f.lVInsPlz->topLevelItem(1)->text(4), QStringLiteral("1"));
        // The two invoices, the sellers, the positions and every caption show whole.
        f.StItem->setCurrentIndex(3);
        const QStringList cortados = TextosCortados::de(&f);
        EXPECT_TRUE(cortados.isEmpty()) << cortados.join(u'\n').toStdString();

        // The stored line now names a position the certificate lacks.
        f.lVInsPlz->topLevelItem(0)->setText(2, QStringLiteral("3901.10.00"));
        m_dialogs->clear();
        alt(f.BItmAnt, Qt::Key_A);
        EXPECT_EQ(f.LaNartextDesc->text(), QStringLiteral("0002"));
        EXPECT_TRUE(cajas().contains(QStringLiteral("Errores en insumos comprados en plaza")))
            << cajas().join(u'|').toStdString();
        EXPECT_TRUE(f.lVInsPlz->topLevelItem(0)->font(0).bold());
        EXPECT_TRUE(f.lVInsPlz->topLevelItem(0)->text(5).startsWith(QStringLiteral("154")));
        EXPECT_EQ(filas(QStringLiteral("SELECT IAFIDOC FROM AFI WHERE IDDT = ? AND NART = '0002'"), iddt),
                  QStringList{"F-0001-00000123"}) << "nothing written";

        // Double-clicking the refused line shows its text and takes it back into the fields;
        // the Delete key with nothing selected removes nothing and marks the item invalid.
        db().Execute(QStringLiteral("UPDATE ART SET CARTETA = 'V' WHERE IDDT = ? AND NART = '0002'"), {iddt});
        f.StItem->setCurrentIndex(3);
        f.lVInsPlz->clearSelection();
        f.lVInsPlz->setFocus();
        QTest::keyClick(f.lVInsPlz, Qt::Key_Delete);
        espera();
        EXPECT_EQ(f.lVInsPlz->topLevelItemCount(), 2);
        EXPECT_FALSE(f.ItemValido(iddt, QStringLiteral("0002")));
        m_dialogs->clear();
        f.lVInsPlz->setCurrentItem(f.lVInsPlz->topLevelItem(0));
        dobleClic(f.lVInsPlz);
        ASSERT_EQ(f.lVInsPlz->topLevelItemCount(), 1);
        EXPECT_TRUE(cajas().join(u'|').startsWith(QStringLiteral("154"))) << cajas().join(u'|').toStdString();
        EXPECT_EQ(f.AcIafidoc->text(), QStringLiteral("F-0001-00000123"));
        EXPECT_EQ(f.ACNcm->text(), QStringLiteral("3901.10.00"));
        f.ACNcm->setText(QString());
        tecleaCampo(f.ACNcm, QStringLiteral("4501.10.00"));
        pulsa(f.BInsPlz);
        ASSERT_EQ(f.lVInsPlz->topLevelItemCount(), 2) << cajas().join(u'|').toStdString();
        CCtc &ctc = *f.CtcItem;
        m_dialogs->clear();
        ctc.CalculoMinIns(Decimal(0));
        ASSERT_TRUE(f.GrabaInsumosPlaza(f.gNart)) << cajas().join(u'|').toStdString();
        EXPECT_EQ(ctc.Insumos().FindPosNcm(QStringLiteral("4501.10.00"))->CantUtil, Decimal(32));
        EXPECT_EQ(filas(QStringLiteral("SELECT IAFIDOC, CAFIPARA, QAFICANC FROM AFI WHERE IDDT = ? AND "
                                       "NART = '0002' ORDER BY IAFIDOC"),
                        iddt),
                  (QStringList{"F-0001-00000123|4501.10.00|30", "F-9|4501.10.00|2"}));
        // Three lines of one invoice are told apart by their position: the duplicate is
        // refused (2001) whatever the seller.
        m_dialogs->clear();
        tecleaCampo(f.AcIafidoc, QStringLiteral("F-9"));
        tecleaCampo(f.AcCaficVen, QStringLiteral("20123456786"));
        tecleaCampo(f.ACNcm, QStringLiteral("4501.10.00"));
        tecleaCampo(f.AcQaficanc, QStringLiteral("1"));
        pulsa(f.BInsPlz);
        EXPECT_TRUE(cajas().join(u'|').contains(QStringLiteral("2001"))) << cajas().join(u'|').toStdString();
        EXPECT_EQ(f.lVInsPlz->topLevelItemCount(), 2);
        // A seller's CUIT typed wrong and Alt+I pressed in its field: refused as leaving the
        // field refuses it, and no line takes it.
        m_dialogs->clear();
        tecleaCampo(f.ACNcm, QStringLiteral("4501.10.00"));
        tecleaCampo(f.AcIafidoc, QStringLiteral("F-10"));
        f.AcCaficVen->SetFocus();
        f.AcCaficVen->lineEdit()->selectAll();
        QTest::keyClicks(f.AcCaficVen->lineEdit(), QStringLiteral("30709998880"));
        alt(f.BInsPlz, Qt::Key_I);
        EXPECT_TRUE(cajas().join(u'|').startsWith(QStringLiteral("2003"))) << cajas().join(u'|').toStdString();
        EXPECT_EQ(f.lVInsPlz->topLevelItemCount(), 2);
    }, [&](FPostItem &f) {
        // The first item has no certificate, which the subregime now asks for: left as valid.
        db().Execute(QStringLiteral("UPDATE ART SET CARTETA = 'V' WHERE IDDT = ? AND NART = '0001'"), {f.gIddt});
    });
}

// Each box of the acceptance of item 0002 shows once for each press of "Aceptar", answered
// through the dialogs seam, and nothing shows it again afterwards: the central system's CUIT
// warning on the item's cancellation line, then 9038 when nothing was changed; pressed again,
// the line already checked, 9038 alone. With the net kilos corrected the warning is the only
// box and the form closes.
TEST_P(FPostItemCancelSimTest, EachBoxOfTheAcceptanceShowsOnce)
{
    arranca();
    if (HasFatalFailure())
        return;
    const QString cuit = QStringLiteral(" Sr. Declarante, la CUIT del Importador/Exportador "
                                        "declarada en la presente destinación no coincide con la "
                                        "CUIT declarada en la destinación que intenta cancelar");
    // What each press showed: the boxes' texts, 9038's cut to its number.
    const auto vistas = [&] {
        for (int i = 0; i < 10; ++i)
            QTest::qWait(10);
        QStringList out;
        for (QString t : cajas())
            out << (t.startsWith(QStringLiteral("9038")) ? QStringLiteral("9038") : t);
        m_dialogs->clear();
        return out;
    };
    const struct
    {
        const char *caso;
        const char *kilos; // nullptr: nothing typed
        QList<QStringList> porPulsacion;
        bool cierra;
    } casos[] = {
        {"nothing changed",
         nullptr,
         {{cuit, QStringLiteral("9038")}, {QStringLiteral("9038")}},
         false},
        {"net kilos corrected", "88", {{cuit}}, true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        item2([&](FPostItem &f) {
            if (c.kilos)
                tecleaCampo(f.AcQartkgrnet, QString::fromLatin1(c.kilos));
            m_dialogs->clear();
            for (const QStringList &esperadas : c.porPulsacion) {
                alt(f.BOk, Qt::Key_E);
                EXPECT_EQ(vistas(), esperadas);
            }
            EXPECT_EQ(f.isVisible(), !c.cierra);
        });
        EXPECT_TRUE(vistas().isEmpty()) << "no box after the form was left";
    }
}

// Quantities with six places typed into the tab: stored as typed when the item is left, shown
// so when the item is loaded again, and filed so with the item's message to velna-sim; a
// quantity the list carries with a seventh place is stored rounded to six.
TEST_P(FPostItemCancelSimTest, SixPlacesOfAQuantityAreStoredReloadedAndFiled)
{
    arranca();
    if (HasFatalFailure())
        return;
    QString iddt;
    item2([&](FPostItem &f) {
        iddt = f.gIddt;
        m_dialogs->clear();
        teclea(f, "24001IC04000101S", "0001", "0001", "1,234567");
        teclea(f, "24001IC04000101S", "0002", "0001", "0,0004");
        ASSERT_EQ(f.lstCancel->topLevelItemCount(), 3) << cajas().join(u'|').toStdString();
        QStringList tecleadas = lineas(f.lstCancel, {0, 1, 4});
        tecleadas.sort();
        EXPECT_EQ(tecleadas, (QStringList{"24001IC04000101S|0001|1,234567",
                                          "24001IC04000101S|0002|0,000400",
                                          "24001IT14000102Y|0001|80,000000"}));
        for (int i = 0; i < f.lstCancel->topLevelItemCount(); ++i)
            if (f.lstCancel->topLevelItem(i)->text(4) == u"1,234567")
                f.lstCancel->topLevelItem(i)->setText(4, QStringLiteral("1,2345678"));

        alt(f.BItmAnt, Qt::Key_A);
        ASSERT_EQ(f.LaNartextDesc->text(), QStringLiteral("0001")) << cajas().join(u'|').toStdString();
        const QString dcn = QStringLiteral("SELECT IDCNAPU, NDCNARTAPU, QDCNAPU FROM DCN WHERE "
                                           "IDCN = ? AND NDCNART = '0002' ORDER BY IDCNAPU, "
                                           "NDCNARTAPU");
        EXPECT_EQ(filas(dcn, iddt), (QStringList{"24001IC04000101S|0001|1,234568",
                                                 "24001IC04000101S|0002|0,0004",
                                                 "24001IT14000102Y|0001|80"}));

        alt(f.BItemSig, Qt::Key_S);
        ASSERT_EQ(f.LaNartextDesc->text(), QStringLiteral("0002"));
        QStringList cargadas = lineas(f.lstCancel, {0, 1, 4});
        cargadas.sort();
        EXPECT_EQ(cargadas, (QStringList{"24001IC04000101S|0001|1,234568",
                                         "24001IC04000101S|0002|0,000400",
                                         "24001IT14000102Y|0001|80,000000"}));

        // The item filed as the post-shipment filing files each changed item.
        QString error = QStringLiteral("0");
        ASSERT_TRUE(ZelOfic::EnviaOficializacion(iddt, QStringLiteral("0002"), ZelOfic::OficItem,
                                                 QStringLiteral("USR0001"), error, true, true))
            << error.toStdString() << cajas().join(u'|').toStdString();
        QStringList enviadas;
        for (const QStringList &fila : OficStore::of(m_sim->server())
                                           .filas(PermisoSim, QStringLiteral("DCN"),
                                                  QStringLiteral("0002")))
            enviadas << fila.value(2) + u'|' + fila.value(3) + u'|' + fila.value(6);
        enviadas.sort();
        EXPECT_EQ(enviadas, (QStringList{"24001IC04000101S|0001|1.234568",
                                         "24001IC04000101S|0002|0.000400",
                                         "24001IT14000102Y|0001|80.000000"}));
    });
}

} // namespace postcancelsim
