// The post-shipment item form over a small permit in the local tables: the walk over the
// items with the keyboard, the tolerance of the shipped quantity, the sub-items, the checks
// and stores of the moves, and the acceptance with its totals.
#include "FPostItem.h"

#include "BPost.h"
#include "DbTest.h"
#include "Entrel.h"
#include "FPostCar.h"
#include "Globals.h"
#include "PostDb.h"
#include "Recorrido.h"
#include "Recordset.h"
#include "ScriptedDialogs.h"
#include "TecleaCampo.h"
#include "UtilFnc.h"
#include "UtilFncWindows.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <memory>

namespace {

const QString Permiso = QStringLiteral("23001EC01900799@");

struct ItemFila
{
    const char *nart;
    Decimal cantidad; // declared and shipped
    Decimal fob;
    bool subItems = false;
};

class FPostItemTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const auto &[numero, texto] : std::initializer_list<std::pair<int, const char *>>{
                 {2132, "Los ajustes a deducir superan el valor del ítem."},
                 {2135, "El valor debe ser mayor que cero."},
                 {9036, "La cantidad supera la tolerancia."},
                 {9038, "No se modificó ningún ítem del permiso."}})
            db().Execute(QStringLiteral("INSERT INTO ERR (NUMERO, MENSAJE) VALUES (?, ?)"),
                         {numero, QString::fromUtf8(texto)});
        for (const auto &[ctpt, aptr, nat] :
             {std::tuple{"TABON", 1, "S"}, {"TABON", 2, "N"}, {"STADDT", 1, "V"}, {"STADDT", 2, "I"}})
            db().Execute(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT, LPTRNAT) VALUES (?, ?, ?, ?)"),
                         {QString::fromLatin1(ctpt), aptr, QString::fromLatin1(nat), QString::fromLatin1(nat)});
        Constantes::gSi = QStringLiteral("S");
        Constantes::gNo = QStringLiteral("N");
        Constantes::gValido = QStringLiteral("V");
        Constantes::gInvalido = QStringLiteral("I");
        m_dialogs->clear();
    }

    void TearDown() override
    {
        m_form.reset();
        FPostCar::Descarga();
        DbTest::TearDown();
    }

    void portol(const QString &valor)
    {
        db().Execute(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT) VALUES ('PORTOL', 1, ?)"), {valor});
    }

    // The permit: its header (channel, FOB 1.000, freight 100) and its items, all invalid as
    // the load leaves them; the declaration form holds the snapshot.
    void permiso(std::initializer_list<ItemFila> items, const QString &canal = QStringLiteral("V"))
    {
        Decimal total;
        for (const ItemFila &i : items)
            total = total + i.fob;
        db().Execute(QStringLiteral("INSERT INTO DDT (IDDT, IDDTEXT, CDDTCIRVIS, MDDTFOB, MDDTFLE, MDDTASS) "
                                    "VALUES (?, ?, ?, ?, 100, 20)"),
                     {Permiso, QStringLiteral("23001EC01000799X"), canal, total});
        for (const ItemFila &i : items)
            db().Execute(QStringLiteral(
                             "INSERT INTO ART (IDDT, NART, NARTEXT, CARTETA, CARTSBITEM, CARTUNTDCL, "
                             "CARTUNTEST, CARTUNDE, QARTUNTDCL, QARTUNTEST, QARTDE, QARTKGRNET, "
                             "MARTFOB, MARTUNITAR, MARTAJUINC, MARTAJUDED, MARTINSTMP, MARTINSCON, "
                             "MARTFLE, MARTASS) "
                             "VALUES (?, ?, ?, 'I', ?, '07', '07', '', ?, ?, 0, 5, ?, 0, 10, 1, 0, 0, 0, 0)"),
                         {Permiso, QString::fromLatin1(i.nart), QString::fromLatin1(i.nart),
                          i.subItems ? QStringLiteral("S") : QStringLiteral("N"), i.cantidad,
                          i.cantidad, i.fob});
        m_canal = canal;
    }

    void subItem(const char *nart, const char *isbt, const Decimal &cantidad, const Decimal &unitario)
    {
        db().Execute(QStringLiteral("INSERT INTO SBT (IDDT, NART, ISBT, QSBTUNTDCL, QSBTUNTDSP, QSBTUNTEST, "
                                    "QSBTDE, MSBTUNITAR, MSBTFOB) VALUES (?, ?, ?, ?, ?, ?, 0, ?, ?)"),
                     {Permiso, QString::fromLatin1(nart), QString::fromLatin1(isbt), cantidad, cantidad,
                      cantidad, unitario, cantidad * unitario});
    }

    // The declaration form as the load leaves it, and the item form opened on the first item
    // (without its modal loop, so the test drives it).
    FPostItem &abre()
    {
        FPostCar &car = FPostCar::Carga();
        car.gIddt = Permiso;
        car.gCddtcirvis = m_canal;
        car.gRsArt = std::make_shared<Recordset>();
        PostDb::SnapshotArt(Permiso, *car.gRsArt);
        car.LaMddtfobDesc->setText(Decimal(sumaFob()).format(2));
        car.adcMddtFle->setValue(Value(Decimal(100)));
        car.adcMddtAss->setValue(Value(Decimal(20)));
        m_form = std::make_unique<FPostItem>(&car);
        FPostItem &f = *m_form;
        f.gIddt = Permiso;
        f.gIddtext = QStringLiteral("23001EC01000799X");
        f.gCddtcirvis = m_canal;
        f.gDddtoficia = QStringLiteral("02/06/2023");
        UtilFnc::LimpiaForm(&f);
        f.CargaItem(QString());
        f.show();
        f.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        return f;
    }

    Decimal sumaFob()
    {
        return BPost::SumaCampo(QStringLiteral("ART"), QStringLiteral("MARTFOB"), QStringLiteral("IDDT"), Permiso);
    }

    Value columna(const char *tabla, const char *col, const char *nart, const char *clave = "NART")
    {
        Recordset rs;
        db().GetRs(QStringLiteral("SELECT %1 FROM %2 WHERE IDDT = ? AND %3 = ?")
                       .arg(QLatin1String(col), QLatin1String(tabla), QLatin1String(clave)),
                   {Permiso, QString::fromLatin1(nart)}, rs);
        return rs.eof() ? Value() : rs.value(0);
    }

    QString estadoItem(const char *nart)
    {
        return UtilFnc::LeeCampoTexto(columna("ART", "CARTETA", nart));
    }

    QStringList cajas() const
    {
        QStringList out;
        for (const auto &m : m_dialogs->messages())
            out << m.text;
        return out;
    }

    // The button's access key, pressed where the focus is; the press is animated, so it is
    // waited for.
    // Some box shown said it (numbered messages carry their number in front).
    bool vio(const QString &texto) const
    {
        return cajas().join(u'|').contains(texto);
    }

    static void alt(QWidget *w, Qt::Key tecla)
    {
        if (!w->isActiveWindow()) {
            w->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        }
        QWidget *aqui = QApplication::focusWidget() ? QApplication::focusWidget() : w;
        QTest::keySequence(aqui, QKeySequence(Qt::AltModifier | tecla));
        const QList<QPushButton *> botones = w->findChildren<QPushButton *>();
        for (int i = 0; i < 200; ++i) {
            bool abajo = false;
            for (QPushButton *b : botones)
                abajo = abajo || b->isDown();
            if (!abajo)
                break;
            QTest::qWait(5);
        }
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    QString m_canal = QStringLiteral("V");
    std::unique_ptr<FPostItem> m_form;
};
ZEL_DB_TEST_SUITE(FPostItemTest);

// The reminder at opening, then the walk with Alt+S and Alt+A: the item shown, the buttons
// at both ends, each item left stored valid, and "Item Anterior" from the second item back to
// the first through the empty key.
TEST_P(FPostItemTest, WalksTheItemsWithTheKeyboard)
{
    permiso({{"0001", Decimal(100), Decimal(500)},
             {"0002", Decimal(50), Decimal(300)},
             {"0003", Decimal(20), Decimal(200)}});
    FPostItem &f = abre();
    EXPECT_TRUE(vio(QStringLiteral("Recuerde ajustar las cancelaciones en caso de corresponder")));
    EXPECT_EQ(f.StItem->currentIndex(), 0);

    struct Paso
    {
        Qt::Key tecla;
        // Where the broker typed last, the cursor at the end of what was typed: the net kilos,
        // the last field of the tab, or the first field, which the move leaves the focus in.
        Entrel *desde;
        const char *mostrado;
        bool anterior, siguiente;
    };
    EXPECT_EQ(f.LaNartextDesc->text(), QStringLiteral("0001"));
    EXPECT_FALSE(f.BItmAnt->isEnabled());
    EXPECT_TRUE(f.BItemSig->isEnabled());
    for (const Paso &p :
         {Paso{Qt::Key_S, f.AcQartkgrnet, "0002", true, true},
          Paso{Qt::Key_S, f.AcMartajuinc, "0003", true, false},
          Paso{Qt::Key_A, f.AcMartajuinc, "0002", true, true},
          Paso{Qt::Key_A, f.AcQartkgrnet, "0001", false, true}}) {
        p.desde->lineEdit()->setFocus();
        p.desde->lineEdit()->end(false);
        alt(&f, p.tecla);
        SCOPED_TRACE(p.mostrado);
        EXPECT_EQ(f.LaNartextDesc->text(), QString::fromLatin1(p.mostrado));
        EXPECT_EQ(f.gNart, QString::fromLatin1(p.mostrado));
        EXPECT_EQ(f.BItmAnt->isEnabled(), p.anterior);
        EXPECT_EQ(f.BItemSig->isEnabled(), p.siguiente);
        EXPECT_EQ(f.StItem->currentIndex(), 0);
        // The next key is the item's, in the first field of the tab shown, replacing its value.
        QWidget *foco = QApplication::focusWidget();
        ASSERT_EQ(foco, f.AcMartajuinc->lineEdit())
            << "the focus is on "
            << (foco ? foco->parentWidget()->objectName().toStdString() : std::string("nothing"));
        QTest::keyClick(foco, Qt::Key_7);
        EXPECT_EQ(f.AcMartajuinc->lineEdit()->text(), QStringLiteral("7"));
        QTest::keyClick(foco, Qt::Key_Backspace);
    }
    for (const char *n : {"0001", "0002", "0003"})
        EXPECT_EQ(estadoItem(n), QStringLiteral("V")) << n;
    EXPECT_EQ(f.LaMartfobDesc->text(), QStringLiteral("500,00"));
    // Each row of the quantities shows the permit's quantity in the form of the shipped one
    // typed beside it: two decimals.
    EXPECT_EQ(f.LaQartuntdclDesc->text(), QStringLiteral("100,00"));
    const std::pair<QLabel *, Entrel *> filas[] = {{f.LaQartuntdclDesc, f.AcQartuntdcl},
                                                   {f.LaQartuntestDesc, f.AcQartuntest}};
    for (const auto &[declarada, embarcada] : filas)
        EXPECT_EQ(declarada->text(), embarcada->text()) << embarcada->objectName().toStdString();
    EXPECT_EQ(f.LaQartdeDesc->text(), QStringLiteral("0,00")) << "no specific quantity";
}

// The shipped quantity against the declared 100 with the tolerance of PORTOL; without the
// option, or with one that is no number, the limit is the declared quantity itself.
TEST_P(FPostItemTest, ShippedQuantityIsHeldWithinTheTolerance)
{
    struct Caso
    {
        const char *portol; // nullptr: no option
        const char *tecleado;
        bool rechazado;
    } casos[] = {
        {"10", "110", false}, {"10", "110,01", true}, {nullptr, "100", false},
        {nullptr, "100,01", true}, {"x", "100,01", true}, {"10", "0", false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.portol ? c.portol : "-") + " " + c.tecleado);
        db().Execute(QStringLiteral("DELETE FROM PTR WHERE CTPT = 'PORTOL'"));
        db().Execute(QStringLiteral("DELETE FROM ART"));
        db().Execute(QStringLiteral("DELETE FROM DDT"));
        if (c.portol)
            portol(QString::fromLatin1(c.portol));
        permiso({{"0001", Decimal(100), Decimal(500)}});
        FPostItem &f = abre();
        m_dialogs->clear();
        tecleaCampo(f.AcQartuntdcl, QString::fromLatin1(c.tecleado));
        EXPECT_EQ(vio(QStringLiteral("La cantidad supera la tolerancia.")), c.rechazado)
            << cajas().join(u'|').toStdString();
        EXPECT_EQ(f.AcQartuntdcl->isTextOk(), !c.rechazado);
        if (!c.rechazado) {
            // The FOB follows at the permit's unit price (500 / 100).
            const Decimal tecleado = UtilFnc::leeNumeroRegional(QString::fromLatin1(c.tecleado)).value();
            EXPECT_EQ(f.LaMartfobDesc->text(), (tecleado * Decimal(5)).format(2));
        }
        m_form.reset();
        FPostCar::Descarga();
    }
}

// A shipped quantity of 0 empties the dependent quantities and inputs and shows them only;
// net kilos 0 with a shipped quantity above 0 abandon the form.
TEST_P(FPostItemTest, ZeroShipmentAndZeroNetKilos)
{
    permiso({{"0001", Decimal(100), Decimal(500)}});
    FPostItem &f = abre();
    tecleaCampo(f.AcQartuntdcl, QStringLiteral("0"));
    EXPECT_EQ(f.AcQartkgrnet->value().toDecimal(), Decimal());
    EXPECT_EQ(f.AcQartkgrnet->typeUse(), 3);
    EXPECT_EQ(f.LaMartfobDesc->text(), QStringLiteral("0,00"));
    tecleaCampo(f.AcQartuntdcl, QStringLiteral("5"));
    EXPECT_TRUE(f.isVisible());
    m_dialogs->clear();
    tecleaCampo(f.AcQartkgrnet, QStringLiteral("0"));
    EXPECT_TRUE(vio(QStringLiteral("Total Kilo Neto en 0")));
    EXPECT_FALSE(f.isVisible()) << "the form is abandoned";
    EXPECT_EQ(UtilFnc::LeeCampoDecimal(columna("ART", "QARTUNTDCL", "0001")), Decimal(100))
        << "nothing unsaved is stored";
}

// The same net kilos typed and not left, then Alt+S: the move's own check abandons the form
// and stores nothing.
TEST_P(FPostItemTest, ZeroNetKilosCheckedByTheMoveStoreNothing)
{
    permiso({{"0001", Decimal(100), Decimal(500)}, {"0002", Decimal(10), Decimal(50)}});
    FPostItem &f = abre();
    tecleaCampo(f.AcQartuntdcl, QStringLiteral("90"));
    f.AcQartkgrnet->SetFocus();
    QLineEdit *edit = f.AcQartkgrnet->lineEdit();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, QStringLiteral("0"));
    m_dialogs->clear();
    alt(&f, Qt::Key_S);
    EXPECT_TRUE(vio(QStringLiteral("Total Kilo Neto en 0"))) << cajas().join(u'|').toStdString();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(UtilFnc::LeeCampoDecimal(columna("ART", "QARTUNTDCL", "0001")), Decimal(100));
    EXPECT_EQ(estadoItem("0001"), QStringLiteral("I"));
}

// Deductions against FOB plus inclusions: equal passes, a cent above stops the move with 2132
// and keeps the item shown and invalid.
TEST_P(FPostItemTest, DeductionsAboveFobPlusInclusionsStopTheMove)
{
    struct Caso
    {
        const char *deduccion;
        bool detiene;
    } casos[] = {{"510", false}, {"510,01", true}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.deduccion);
        db().Execute(QStringLiteral("DELETE FROM ART"));
        db().Execute(QStringLiteral("DELETE FROM DDT"));
        permiso({{"0001", Decimal(100), Decimal(500)}, {"0002", Decimal(10), Decimal(50)}});
        FPostItem &f = abre();
        m_dialogs->clear();
        tecleaCampo(f.AcMartjuded, QString::fromLatin1(c.deduccion));
        alt(&f, Qt::Key_S);
        EXPECT_EQ(vio(QStringLiteral("Los ajustes a deducir superan el valor del ítem.")), c.detiene);
        EXPECT_EQ(f.LaNartextDesc->text(), c.detiene ? QStringLiteral("0001") : QStringLiteral("0002"));
        EXPECT_EQ(estadoItem("0001"), c.detiene ? QStringLiteral("I") : QStringLiteral("V"));
        m_form.reset();
        FPostCar::Descarga();
    }
}

// Sub-items: the list and its totals, one taken out (the item's shipped quantity drops by
// it), stored within the tolerance and refused above it; the quantity check over the sums.
TEST_P(FPostItemTest, SubItemsAreTakenStoredAndChecked)
{
    portol(QStringLiteral("10"));
    permiso({{"0001", Decimal(100), Decimal(1000), true}, {"0002", Decimal(10), Decimal(50)}});
    subItem("0001", "0001", Decimal(60), Decimal(10));
    subItem("0001", "0002", Decimal(40), Decimal(10));
    FPostItem &f = abre();
    ASSERT_TRUE(f.StItem->isTabEnabled(1));
    ASSERT_EQ(f.LVSItem->topLevelItemCount(), 2);
    // Every column the list shows is named.
    for (int c = 0; c < f.LVSItem->columnCount(); ++c)
        if (!f.LVSItem->isColumnHidden(c)) {
            EXPECT_FALSE(f.LVSItem->headerItem()->text(c).isEmpty()) << "column " << c;
        }
    EXPECT_EQ(f.LaCantTotDesc->text(), QStringLiteral("100,00"));
    EXPECT_EQ(f.LaCantTotDesc->text(), f.AcQartuntdcl->text()) << "the total is the item's";
    EXPECT_EQ(f.AcQartuntdcl->typeUse(), 3) << "an item with sub-items takes their sum";

    f.StItem->setCurrentIndex(1);
    f.LVSItem->setFocus();
    f.LVSItem->setCurrentItem(f.LVSItem->topLevelItem(1));
    QTest::keyClick(f.LVSItem, Qt::Key_Return);
    ASSERT_EQ(f.gIsbt, QStringLiteral("0002"));
    EXPECT_EQ(f.LVSItem->topLevelItemCount(), 1);
    EXPECT_EQ(f.AcSCantEsp->typeUse(), 4) << "the item has no specific unit";
    // Another row while one is chosen is not taken.
    f.LVSItem->setCurrentItem(f.LVSItem->topLevelItem(0));
    QTest::keyClick(f.LVSItem, Qt::Key_Return);
    EXPECT_EQ(f.gIsbt, QStringLiteral("0002"));
    EXPECT_EQ(f.LVSItem->topLevelItemCount(), 1);
    // A FOB below 1 shows no leading zero.
    tecleaCampo(f.AcSCant, QStringLiteral("0,05"));
    EXPECT_EQ(f.LaMsbtFob->text(), QStringLiteral(",50"));
    EXPECT_EQ(f.AcQartuntdcl->value().toDecimal(), Decimal(60));
    EXPECT_TRUE(f.BInsSbt->isEnabled());

    // A chosen sub-item blocks the moves.
    m_dialogs->clear();
    alt(&f, Qt::Key_S);
    EXPECT_TRUE(vio(QStringLiteral("Error en los subitems")));
    EXPECT_EQ(f.LaNartextDesc->text(), QStringLiteral("0001"));

    f.StItem->setCurrentIndex(1);
    struct Caso
    {
        const char *cantidad;
        bool guarda;
    } casos[] = {{"50,01", false}, {"50", true}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.cantidad);
        m_dialogs->clear();
        tecleaCampo(f.AcSCant, QString::fromLatin1(c.cantidad));
        EXPECT_EQ(f.LaMsbtFob->text(),
                  (UtilFnc::leeNumeroRegional(QString::fromLatin1(c.cantidad)).value() * Decimal(10)).format(2));
        alt(&f, Qt::Key_I);
        EXPECT_EQ(vio(QStringLiteral("La cantidad supera la tolerancia.")), !c.guarda);
        EXPECT_EQ(f.gIsbt.isEmpty(), c.guarda);
    }
    Recordset rs;
    db().GetRs(QStringLiteral("SELECT QSBTUNTDCL, QSBTUNTDSP, MSBTFOB FROM SBT WHERE IDDT = ? AND ISBT = '0002'"),
               {Permiso}, rs);
    EXPECT_EQ(UtilFnc::LeeCampoDecimal(rs.value(0)), Decimal(50));
    EXPECT_EQ(UtilFnc::LeeCampoDecimal(rs.value(1)), Decimal(50));
    EXPECT_EQ(UtilFnc::LeeCampoDecimal(rs.value(2)), Decimal(500));
    EXPECT_EQ(f.LVSItem->topLevelItemCount(), 2);
    EXPECT_EQ(f.LaMartfobDesc->text(), QStringLiteral("1.100,00")) << "the stored FOB counts at once";
    EXPECT_TRUE(f.ValidaCantidades(f.gNart)) << "60 + 50 within 110";

    struct Suma
    {
        const char *embarcada;
        bool coincide;
    } sumas[] = {{"110", true}, {"110,01", false}, {"109,99", false}};
    for (const Suma &s : sumas) {
        SCOPED_TRACE(s.embarcada);
        m_dialogs->clear();
        f.AcQartuntdcl->setText(QString::fromLatin1(s.embarcada));
        EXPECT_EQ(f.ValidaCantidades(f.gNart), s.coincide);
        EXPECT_EQ(vio(QStringLiteral("no coincide con la del ítem")), !s.coincide);
    }
}

// A sub-item's quantity typed and stored with Alt+I at once, without leaving the field: the
// stored FOB and statistical quantity follow the typed quantity, as leaving the field makes them.
TEST_P(FPostItemTest, SubItemStoredByTheAccessKeyFromItsQuantity)
{
    portol(QStringLiteral("10"));
    permiso({{"0001", Decimal(100), Decimal(1000), true}});
    subItem("0001", "0001", Decimal(60), Decimal(10));
    subItem("0001", "0002", Decimal(40), Decimal(10));
    FPostItem &f = abre();
    f.StItem->setCurrentIndex(1);
    f.LVSItem->setFocus();
    f.LVSItem->setCurrentItem(f.LVSItem->topLevelItem(1));
    QTest::keyClick(f.LVSItem, Qt::Key_Return);
    ASSERT_EQ(f.gIsbt, QStringLiteral("0002"));
    ASSERT_TRUE(f.AcSCant->lineEdit()->hasFocus());
    f.AcSCant->lineEdit()->selectAll();
    QTest::keyClicks(f.AcSCant->lineEdit(), QStringLiteral("45"));
    alt(&f, Qt::Key_I);
    ASSERT_TRUE(f.gIsbt.isEmpty()) << cajas().join(u'|').toStdString();
    Recordset rs;
    db().GetRs(QStringLiteral("SELECT QSBTUNTDCL, QSBTUNTEST, MSBTFOB FROM SBT WHERE IDDT = ? AND ISBT = '0002'"),
               {Permiso}, rs);
    EXPECT_EQ(UtilFnc::LeeCampoDecimal(rs.value(0)), Decimal(45));
    EXPECT_EQ(UtilFnc::LeeCampoDecimal(rs.value(1)), Decimal(45)) << "statistical unit = declared unit";
    EXPECT_EQ(UtilFnc::LeeCampoDecimal(rs.value(2)), Decimal(450));
    EXPECT_EQ(f.LaMartfobDesc->text(), QStringLiteral("1.050,00"));
}

// A permit item without quantity has no unit price: its FOB stays as the permit has it.
TEST_P(FPostItemTest, PermitQuantityZeroKeepsThePermitsFob)
{
    permiso({{"0001", Decimal(0), Decimal(300)}});
    FPostItem &f = abre();
    EXPECT_EQ(f.LaMartfobDesc->text(), QStringLiteral("300,00"));
    EXPECT_TRUE(cajas().filter(QStringLiteral("Error")).isEmpty()) << cajas().join(u'|').toStdString();
}

// A sub-item whose row is gone gives its message and stays chosen.
TEST_P(FPostItemTest, SubItemWhoseRowIsGone)
{
    permiso({{"0001", Decimal(100), Decimal(1000), true}});
    subItem("0001", "0001", Decimal(100), Decimal(10));
    FPostItem &f = abre();
    f.StItem->setCurrentIndex(1);
    f.LVSItem->setCurrentItem(f.LVSItem->topLevelItem(0));
    Q_EMIT f.LVSItem->itemDoubleClicked(f.LVSItem->topLevelItem(0), 0);
    ASSERT_EQ(f.gIsbt, QStringLiteral("0001"));
    db().Execute(QStringLiteral("DELETE FROM SBT"));
    m_dialogs->clear();
    tecleaCampo(f.AcSCant, QStringLiteral("90"));
    alt(&f, Qt::Key_I);
    EXPECT_TRUE(cajas().contains(
        QStringLiteral("Error: No hay subitems, debe recuperar el postembarque nuevamente")));
    EXPECT_EQ(f.gIsbt, QStringLiteral("0001"));
}

// "Aceptar": nothing changed outside the red channel gives 9038 after the item was stored
// valid; another item still invalid stops it; a change puts the new FOB total into DDT and
// on the declaration form, spreads freight and insurance again and closes the form.
TEST_P(FPostItemTest, AcceptStoresTheItemAndTheTotals)
{
    permiso({{"0001", Decimal(100), Decimal(600)}, {"0002", Decimal(50), Decimal(400)}});
    FPostItem &f = abre();

    m_dialogs->clear();
    alt(&f, Qt::Key_E);
    EXPECT_TRUE(vio(QStringLiteral("Existen ítems invalidos.")));
    EXPECT_EQ(estadoItem("0001"), QStringLiteral("V"));
    EXPECT_TRUE(f.isVisible());

    alt(&f, Qt::Key_S);
    m_dialogs->clear();
    alt(&f, Qt::Key_E);
    EXPECT_TRUE(vio(QStringLiteral("No se modificó ningún ítem del permiso.")))
        << cajas().join(u'|').toStdString();
    EXPECT_TRUE(f.isVisible());

    tecleaCampo(f.AcQartuntdcl, QStringLiteral("25"));
    EXPECT_EQ(f.LaMartfobDesc->text(), QStringLiteral("200,00"));
    m_dialogs->clear();
    alt(&f, Qt::Key_E);
    EXPECT_TRUE(cajas().isEmpty()) << cajas().join(u'|').toStdString();
    EXPECT_FALSE(f.isVisible());
    Recordset rs;
    db().GetRs(QStringLiteral("SELECT MDDTFOB FROM DDT WHERE IDDT = ?"), {Permiso}, rs);
    EXPECT_EQ(UtilFnc::LeeCampoDecimal(rs.value(0)), Decimal(800));
    EXPECT_EQ(FPostCar::instance()->LaMddtfobDesc->text(), QStringLiteral("800,00"));
    EXPECT_EQ(UtilFnc::LeeCampoDecimal(columna("ART", "MARTFLE", "0001")), Decimal(75));
    EXPECT_EQ(UtilFnc::LeeCampoDecimal(columna("ART", "MARTFLE", "0002")), Decimal(25));
    EXPECT_EQ(UtilFnc::LeeCampoDecimal(columna("ART", "QARTUNTDCL", "0002")), Decimal(25));
}

// Ctrl with Tab or the page keys turns the item's pages back and forth, from a field of the
// item as from one of a page.
TEST_P(FPostItemTest, ThePagesTurnFromTheKeyboard)
{
    permiso({{"0001", Decimal(100), Decimal(1000), true}});
    // Its sub-items open their page.
    subItem("0001", "0001", Decimal(60), Decimal(10));
    subItem("0001", "0002", Decimal(40), Decimal(10));
    FPostItem &f = abre();
    for (Entrel *campo : {f.AcQartuntdcl, f.AcSCant}) {
        SCOPED_TRACE(campo->objectName().toStdString());
        EXPECT_EQ(Recorrido::pasosDeSolapas(f.StItem, [campo] { campo->SetFocus(); }),
                  QStringList());
    }
}

// Red channel: the shipped quantity is the verified one and is not the broker's to change;
// "Aceptar" does not ask whether anything changed.
TEST_P(FPostItemTest, RedChannelTakesTheVerifiedQuantity)
{
    permiso({{"0001", Decimal(100), Decimal(600)}}, QStringLiteral("R"));
    db().Execute(QStringLiteral("INSERT INTO ARL (IRVI, NART, NARLREAL) VALUES (?, '0001', 90)"), {Permiso});
    FPostItem &f = abre();
    EXPECT_EQ(f.AcQartuntdcl->value().toDecimal(), Decimal(90));
    EXPECT_EQ(f.AcQartuntdcl->typeUse(), 3);
    EXPECT_EQ(f.LaMartfobDesc->text(), QStringLiteral("540,00"));
    m_dialogs->clear();
    alt(&f, Qt::Key_E);
    EXPECT_TRUE(cajas().isEmpty()) << cajas().join(u'|').toStdString();
    EXPECT_FALSE(f.isVisible());
}

// Red channel with sub-items: the shipped quantity must be the verified one when the item has
// an ARL row, else the permit's declared one (100); only then are the sub-items' sums compared.
TEST_P(FPostItemTest, RedChannelSubItemsMatchTheVerifiedOrTheDeclaredQuantity)
{
    struct Caso
    {
        const char *verificada; // nullptr: no ARL row
        int subItems;           // the one sub-item's quantity
        const char *embarcada;  // nullptr: as the load leaves it
        const char *caja;       // "": accepted
    } casos[] = {
        {"90", 90, nullptr, ""},
        {"90", 100, "100", "Las cantidades deben ser iguales a las cumplidas."},
        // Sub-items that add up to the verified quantity do not make a shipped quantity that
        // differs from it right.
        {"90", 90, "100", "Las cantidades deben ser iguales a las cumplidas."},
        {nullptr, 100, nullptr, ""},
        {nullptr, 90, "90", "Las cantidades deben ser iguales que las declaradas."},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.verificada ? c.verificada : "-") + " " +
                     (c.embarcada ? c.embarcada : "loaded"));
        for (const char *tabla : {"ART", "DDT", "SBT", "ARL"})
            db().Execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabla)));
        permiso({{"0001", Decimal(100), Decimal(1000), true}}, QStringLiteral("R"));
        subItem("0001", "0001", Decimal(c.subItems), Decimal(10));
        if (c.verificada)
            db().Execute(QStringLiteral("INSERT INTO ARL (IRVI, NART, NARLREAL) VALUES (?, '0001', ?)"),
                         {Permiso, QString::fromLatin1(c.verificada).toInt()});
        FPostItem &f = abre();
        if (c.embarcada)
            f.AcQartuntdcl->setText(QString::fromLatin1(c.embarcada));
        m_dialogs->clear();
        EXPECT_EQ(f.ValidaCantidades(f.gNart), !*c.caja);
        EXPECT_EQ(cajas(), *c.caja ? QStringList{QString::fromUtf8(c.caja)} : QStringList());
        m_form.reset();
        FPostCar::Descarga();
    }
}

// A cancelled quantity against a shipment of 0 stops "Aceptar" after the item's values were
// stored; no line, a line of 0 or a shipment above 0 let it close. The item was stored valid
// before, so its lines are not checked again on the way.
TEST_P(FPostItemTest, NothingShippedCannotCancelQuantities)
{
    struct Caso
    {
        QList<int> lineas;
        const char *embarcada;
        bool detiene;
    } casos[] = {
        {{5, 2}, "0", true}, {{}, "0", false}, {{0}, "0", false}, {{5}, "3", false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.embarcada) + " after " + std::to_string(c.lineas.size()) +
                     " lines");
        for (const char *tabla : {"ART", "DDT", "DCN"})
            db().Execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabla)));
        permiso({{"0001", Decimal(100), Decimal(500)}});
        db().Execute(QStringLiteral("UPDATE ART SET CARTETA = 'V'"));
        int n = 0;
        for (int cantidad : c.lineas)
            db().Execute(QStringLiteral("INSERT INTO DCN (IDCN, NDCNART, IDCNAPU, NDCNARTAPU, "
                                        "NDCNSBTAPU, QDCNAPU) VALUES (?, '0001', ?, '0001', '0000', ?)"),
                         {Permiso, QStringLiteral("24001IC0400010%1S").arg(++n), cantidad});
        FPostItem &f = abre();
        tecleaCampo(f.AcQartuntdcl, QString::fromLatin1(c.embarcada));
        m_dialogs->clear();
        alt(&f, Qt::Key_E);
        if (c.detiene) {
            ASSERT_EQ(m_dialogs->messages().size(), 1) << cajas().join(u'|').toStdString();
            EXPECT_EQ(m_dialogs->messages()[0].text, u"No puede cancelar cantidades mayores a : 0");
            EXPECT_EQ(m_dialogs->messages()[0].title, u"Sistema Velna");
        } else {
            EXPECT_TRUE(cajas().isEmpty()) << cajas().join(u'|').toStdString();
        }
        EXPECT_EQ(f.isVisible(), c.detiene);
        EXPECT_EQ(UtilFnc::LeeCampoDecimal(columna("ART", "QARTUNTDCL", "0001")),
                  UtilFnc::leeNumeroRegional(QString::fromLatin1(c.embarcada)).value())
            << "the values are stored before the check";
        m_form.reset();
        FPostCar::Descarga();
    }
}

// A state write the database refuses stops the move whichever state it writes: valid after a
// passing item, invalid after sub-items that do not add up.
TEST_P(FPostItemTest, ARefusedStateWriteStopsTheMoveEitherWay)
{
    if (isPostgres())
        db().Execute(QStringLiteral("CREATE FUNCTION zel_sin_estado() RETURNS trigger AS $$ BEGIN "
                                    "RAISE EXCEPTION 'estado rechazado'; END $$ LANGUAGE plpgsql"));
    // From here on every change of an item's state is refused.
    const auto rechazaEstados = [this] {
        if (isPostgres())
            db().Execute(QStringLiteral("CREATE TRIGGER zel_sin_estado BEFORE UPDATE OF CARTETA "
                                        "ON ART FOR EACH ROW WHEN (NEW.CARTETA IS DISTINCT FROM "
                                        "OLD.CARTETA) EXECUTE FUNCTION zel_sin_estado()"));
        else
            db().Execute(QStringLiteral("CREATE TRIGGER zel_sin_estado BEFORE UPDATE OF CARTETA "
                                        "ON ART WHEN NEW.CARTETA IS NOT OLD.CARTETA BEGIN "
                                        "SELECT RAISE(ABORT, 'estado rechazado'); END"));
    };
    struct Caso
    {
        const char *caso, *estado;
        bool subItemsDescuadrados;
    } casos[] = {{"written valid", "I", false}, {"written invalid", "V", true}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.caso);
        db().Execute(isPostgres() ? QStringLiteral("DROP TRIGGER IF EXISTS zel_sin_estado ON ART")
                                  : QStringLiteral("DROP TRIGGER IF EXISTS zel_sin_estado"));
        for (const char *tabla : {"ART", "DDT", "SBT"})
            db().Execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabla)));
        permiso({{"0001", Decimal(100), Decimal(600), c.subItemsDescuadrados},
                 {"0002", Decimal(50), Decimal(400)}});
        if (c.subItemsDescuadrados)
            subItem("0001", "0001", Decimal(60), Decimal(10));
        db().Execute(QStringLiteral("UPDATE ART SET CARTETA = ? WHERE NART = '0001'"),
                     {QString::fromLatin1(c.estado)});
        rechazaEstados();
        FPostItem &f = abre();
        m_dialogs->clear();
        alt(&f, Qt::Key_S);
        EXPECT_TRUE(vio(QStringLiteral("no se pudo grabar el estado del ítem 0001")))
            << cajas().join(u'|').toStdString();
        EXPECT_EQ(f.LaNartextDesc->text(), QStringLiteral("0001"));
        EXPECT_EQ(estadoItem("0001"), QString::fromLatin1(c.estado));
        m_form.reset();
        FPostCar::Descarga();
    }
}

// A failed state write is reported and the item is not counted valid: the move stops.
TEST_P(FPostItemTest, AFailedStateWriteStopsTheMove)
{
    permiso({{"0001", Decimal(100), Decimal(600)}, {"0002", Decimal(50), Decimal(400)}});
    FPostItem &f = abre();
    db().Execute(QStringLiteral("ALTER TABLE ART RENAME COLUMN CARTETA TO CARTETA_X"));
    m_dialogs->clear();
    alt(&f, Qt::Key_S);
    // The cancellation store reads the item's state first, so it may be the one to report.
    EXPECT_TRUE(vio(QStringLiteral("no se pudo grabar el estado del ítem 0001")) ||
                vio(QStringLiteral("CARTETA")))
        << cajas().join(u'|').toStdString();
    EXPECT_EQ(f.LaNartextDesc->text(), QStringLiteral("0001"));
    db().Execute(QStringLiteral("ALTER TABLE ART RENAME COLUMN CARTETA_X TO CARTETA"));
}

} // namespace

// The weighting factor of a cancellation line.
TEST(FactorPonderacion, RewritesAndBoundsTheFactor)
{
    struct Caso
    {
        const char *tecleado, *queda, *rechazo;
    } casos[] = {
        {"12.5", "12,50", ""},
        {"12,5", "12,50", ""},
        {"100", "100,00", ""},
        {"0,01", "0,01", ""},
        {"0", "0,00", "El valor ingresado debe ser mayor a cero y menor o igual a 100."},
        {"100,01", "100,01", "El valor ingresado debe ser mayor a cero y menor o igual a 100."},
        {"abc", "abc", "El campo solo admite valores numéricos."},
        {"1.234,5", "1,234,5", "Formato numérico incorrecto. ( Formato NNN,NN ) "},
    };
    for (const Caso &c : casos) {
        QString texto = QString::fromUtf8(c.tecleado);
        EXPECT_EQ(BPost::FactorPonderacion(texto), QString::fromUtf8(c.rechazo)) << c.tecleado;
        EXPECT_EQ(texto, QString::fromUtf8(c.queda)) << c.tecleado;
    }
}
