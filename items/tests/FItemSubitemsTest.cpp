#include "DescFixture.h"

#include "BatchFncItem.h"
#include "CAraCall.h"
#include "CDataBase.h"
#include "Entrel.h"
#include "FDescItem.h"
#include "ScriptedDialogs.h"
#include "SimFixture.h"
#include "SimServer.h"
#include "WhenModal.h"

#include <QDate>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {

// The boxes as the broker sees them: a window of their own over the form, which takes the
// activation from it and gives it back as it closes (here at once, as Enter would).
class CajasQueSeVen : public ScriptedDialogs
{
public:
    Dialogs::Answer message(QWidget *parent, const Dialogs::MessageBox &box) override
    {
        QDialog caja(parent ? parent->window() : nullptr);
        caja.setWindowTitle(box.title);
        caja.setModal(true);
        QTimer::singleShot(0, &caja, [&caja] {
            (void)QTest::qWaitForWindowActive(&caja);
            caja.accept();
        });
        caja.exec();
        return ScriptedDialogs::message(parent, box);
    }
};

Decimal numSbt(const char *text)
{
    return *Decimal::parseDot(QString::fromLatin1(text));
}

// An item of the open declaration on tab "Subitem": declared unit "07", statistical unit "07",
// no specific unit, position 1234.56.78.9001 from origin 212 (velna-sim: statistical value
// 12.50), FOB in EUR settled in PES (velna-sim: 1040 per EUR for settlements).
class FItemSubitemsTest : public DescFixture
{
protected:
    void SetUp() override
    {
        DescFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (int n : {2002, 2130, 2131, 2134, 2135, 2136, 2137, 2138, 2139, 2160, 2161, 9024, 9080,
                      9081, 9082})
            db().Execute(QStringLiteral("INSERT INTO ERR (NUMERO, MENSAJE) VALUES (?, ?)"),
                         {n, QStringLiteral("Mensaje %1").arg(n)});
        db().Execute(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT) VALUES "
                                    "('DEVLIQ', 1, 'PES')"));
        // The declared unit the form is given below, which the unit's own check looks up.
        db().Execute(QStringLiteral("INSERT INTO UMM (CUMMUNTMSR, DUMMEFF, DUMMFIN, LUMMUNTMSR) "
                                    "VALUES ('07', '1995-01-01 00:00:00', "
                                    "'3000-12-31 00:00:00', 'Unidad')"));
        db().Execute(QStringLiteral("UPDATE DDT SET MDDTFOB = 1000 WHERE IDDT = ?"), {Id});
        nox(QStringLiteral("N"), {{QStringLiteral("CNOXDESC"), QStringLiteral("N")},
                                  {QStringLiteral("CNOXROTU"), QStringLiteral("N")}});
        item(QStringLiteral("0001"), 1);
        Constantes::gMainHost = QStringLiteral("NODOT");
        Constantes::gAduana = QStringLiteral("001");
        m_sim.routeServices(db(), Constantes::gMainHost);
        db().setOperDate(QStringLiteral("15/05/2025"));

        FItem &f = formConTipo(QStringLiteral("N"));
        f.gAraCall->Nart = QStringLiteral("0001");
        f.gAraCall->cddtdevfob = QStringLiteral("EUR");
        f.gAraCall->PosTieneSuf = false;
        f.AcNartext->setText(QStringLiteral("0001"));
        f.AcNartext->setIsTextOk(true); // chosen already: leaving it loads nothing
        f.AcIespnce->setText(QStringLiteral("1234.56.78.9001"));
        f.AcCartpayori->setText(QStringLiteral("212"));
        f.AcCartuntdcl->setText(QStringLiteral("07"));
        f.AcCartuntdcl->setIsTextOk(true);
        f.LaCartuntestDesc->setText(QStringLiteral("07"));
        f.LaCartundeDesc->clear();
        f.adcCodEAN->setTag(QStringLiteral("2")); // optional, not "O"
        f.TInfo->setTabEnabled(FItem::TabSubitem, true);
        f.TInfo->setCurrentIndex(FItem::TabSubitem);
        f.show();
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        FDescItem &d = FDescItem::Default();
        d.gDescArt.clear();
        d.gCodRotulo.clear();
        d.gValRotulo.clear();
        m_form = &f;
    }

    FItem &form() { return *m_form; }

    // Types into a field of the line and leaves it with Enter.
    void teclea(Entrel *campo, const QString &texto)
    {
        campo->SetFocus();
        campo->lineEdit()->selectAll();
        QTest::keyClicks(campo->lineEdit(), texto);
        QTest::keyClick(campo->lineEdit(), Qt::Key_Return);
    }

    // Types a whole sub-item and presses "&Insertar".
    void inserta(const char *cantidad, const char *fob)
    {
        teclea(form().AcSCant, QString::fromLatin1(cantidad));
        teclea(form().acFob, QString::fromLatin1(fob));
        QTest::mouseClick(form().BInsSbt, Qt::LeftButton);
    }

    QStringList mensajes()
    {
        QStringList textos;
        for (const auto &m : m_dialogs->messages())
            textos << m.text;
        m_dialogs->clear();
        return textos;
    }

    void dobleClic(QTreeWidgetItem *f)
    {
        const QPoint punto = form().LVSItem->visualItemRect(f).center();
        QTest::mouseClick(form().LVSItem->viewport(), Qt::LeftButton, {}, punto);
        QTest::mouseDClick(form().LVSItem->viewport(), Qt::LeftButton, {}, punto);
    }

    QTreeWidgetItem *fila(int i) { return form().LVSItem->topLevelItem(i); }
    int filas() { return form().LVSItem->topLevelItemCount(); }

    // A listed row made directly: unit price, quantity, FOB, statistical quantity, suffixes.
    QTreeWidgetItem *agrega(const QString &precio, const QString &cantidad, const QString &fob,
                            const QString &estadistica, const QString &sufijos = QString())
    {
        auto *f = new QTreeWidgetItem(form().LVSItem);
        QStringList celdas(16);
        celdas[0] = precio;
        celdas[1] = cantidad;
        celdas[2] = fob;
        celdas[3] = QStringLiteral(" ");
        celdas[7] = estadistica;
        celdas[10] = sufijos;
        for (int c = 0; c < 16; ++c)
            f->setText(c, celdas[c]);
        return f;
    }

    void sbt(const char *isbt, const QList<Value> &valores)
    {
        QList<Value> todos{Id, QStringLiteral("0001"), QString::fromLatin1(isbt)};
        todos << valores;
        db().Execute(QStringLiteral("INSERT INTO SBT (IDDT, NART, ISBT, CSBTSVL, MSBTUNITAR, "
                                    "QSBTUNTDCL, MSBTFOB, QSBTDE, QSBTUNTEST, ISBTREF) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     todos);
    }

    SimFixture m_sim;
    FItem *m_form = nullptr;
};
ZEL_DB_TEST_SUITE(FItemSubitemsTest);

TEST_P(FItemSubitemsTest, EntryLineShowsUnitPriceAndCopiesEqualUnits)
{
    teclea(form().acFob, QStringLiteral("1000"));
    EXPECT_TRUE(form().lblPunit->text().isEmpty()); // no quantity yet
    teclea(form().AcSCant, QStringLiteral("3"));
    EXPECT_EQ(form().lblPunit->text(), u"333,33333");
    // Statistical unit = declared unit: the quantity is copied.
    EXPECT_EQ(form().adcQsbtUntEst->value().toDecimal(), numSbt("3"));
    // Without a specific unit the specific quantity does not apply.
    EXPECT_EQ(form().AcSCantEsp->typeUse(), 4);
    // Typing the statistical quantity overwrites the quantity.
    teclea(form().adcQsbtUntEst, QStringLiteral("4"));
    EXPECT_EQ(form().AcSCant->value().toDecimal(), numSbt("4"));
    EXPECT_TRUE(mensajes().isEmpty());

    // A zero FOB is refused with its message, and the price is cleared.
    teclea(form().acFob, QStringLiteral("0"));
    EXPECT_EQ(mensajes(), QStringList{u"2134 - Mensaje 2134"_qs});
    EXPECT_TRUE(form().lblPunit->text().isEmpty());
}

TEST_P(FItemSubitemsTest, UnitPriceAtTheLimitKeepsTheFocus)
{
    teclea(form().AcSCant, QStringLiteral("1"));
    teclea(form().acFob, QStringLiteral("1000000000000"));
    const auto shown = m_dialogs->messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].text, u"Precio unitario inválido");
    EXPECT_TRUE(form().acFob->isAncestorOf(QApplication::focusWidget()));
}

TEST_P(FItemSubitemsTest, InsertAsksTheCentralSystemAndFeedsTheHeader)
{
    inserta("2", "100");
    ASSERT_EQ(filas(), 1) << mensajes().join(u'|').toStdString();
    QTreeWidgetItem *primera = fila(0);
    EXPECT_EQ(primera->text(0), u"50,00000");
    EXPECT_EQ(primera->text(3), u" ");
    EXPECT_EQ(primera->text(6), u"104.000,00"); // 100 EUR at 1040
    EXPECT_EQ(primera->text(8), u"12,50");
    EXPECT_EQ(primera->text(9), u"N");
    EXPECT_EQ(primera->text(11), u"S");
    EXPECT_FALSE(form().BPresup->isEnabled()); // one sub-item is no split item
    EXPECT_EQ(form().gAraCall->CArtSBItem, u"S");
    EXPECT_EQ(form().AcMartfob->value().toDecimal(), numSbt("100"));
    EXPECT_EQ(form().adcCodEAN->typeUse(), 4);
    EXPECT_TRUE(form().AcSCant->text().isEmpty()); // the line was cleared

    inserta("3", "30");
    ASSERT_EQ(filas(), 2);
    EXPECT_EQ(fila(0)->text(0), u"10,00000"); // the new row goes on top
    EXPECT_TRUE(form().BPresup->isEnabled());
    EXPECT_EQ(form().lblTOTFOB->text(), u"130,00");
    EXPECT_EQ(form().LaCantTotDesc->text(), u"5,00");
    EXPECT_EQ(form().AcQartuntdcl->value().toDecimal(), numSbt("5"));
    EXPECT_EQ(form().AcMartfob->typeUse(), 3);
    // The header totals went through their own checks: the unit price follows them.
    EXPECT_EQ(form().AcMartunitar->value().toDecimal(), numSbt("26"));
    EXPECT_FALSE(form().AcMartfob->isTextOk());

    // Same suffixes and unit price as a listed row.
    inserta("6", "60");
    EXPECT_EQ(filas(), 2);
    EXPECT_EQ(mensajes(), QStringList{u"2139 - Mensaje 2139"_qs});
}

// The item's FOB, shown only once it follows the sub-items, still goes through its check as
// their total changes: a total above the declaration's FOB (1000) is reported, the row stays.
TEST_P(FItemSubitemsTest, TheFobTotalOfTheSubItemsIsChecked)
{
    inserta("2", "600");
    ASSERT_EQ(filas(), 1) << mensajes().join(u'|').toStdString();
    EXPECT_TRUE(mensajes().isEmpty());
    ASSERT_EQ(form().AcMartfob->typeUse(), Entrel::UseShown);

    inserta("3", "500");
    EXPECT_EQ(filas(), 2);
    EXPECT_EQ(form().AcMartfob->value().toDecimal(), numSbt("1100"));
    EXPECT_EQ(mensajes(), QStringList{u"2130 - Mensaje 2130"_qs});
}

TEST_P(FItemSubitemsTest, InsertRefusalsLeaveTheListAsItWas)
{
    const struct
    {
        const char *caso;
        std::function<void()> prepara;
        const char *mensaje; // start of the box shown
    } casos[] = {
        {"statistical differs", [this] {
             // The units became equal after the quantities were typed.
             form().LaCartuntestDesc->setText(QStringLiteral("05"));
             teclea(form().adcQsbtUntEst, QStringLiteral("9"));
             form().LaCartuntestDesc->setText(QStringLiteral("07"));
         }, "2160"},
        {"suffixes missing", [this] { form().gAraCall->PosTieneSuf = true; },
         "2137"},
        {"item EAN mandatory", [this] { form().adcCodEAN->setTag("0"); },
         "2002"},
        {"list full", [this] {
             for (int i = 0; i < 300; ++i)
                 agrega(QString::number(i + 1), QStringLiteral("1"), QStringLiteral("1"),
                        QStringLiteral("1"));
         }, "9082"},
        {"description too long", [this] {
             bloques(1);
             form().AcCarttyp->setText(QStringLiteral("D"));
             FDescItem::Default().gDescArt = QString(251, u'x');
         }, "Error [-9999]"},
        {"sd_edt fails", [this] {
             m_sim.server().injectFailure(QStringLiteral("sd_edt"), SimServer::Failure::Err,
                                            QStringLiteral("Servicio caído"));
         }, ""},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        form().LVSItem->clear();
        form().gAraCall->PosTieneSuf = false;
        form().adcCodEAN->setTag(QStringLiteral("2"));
        form().AcCarttyp->setText(QStringLiteral("N"));
        form().LaCartuntestDesc->setText(QStringLiteral("07"));
        FDescItem::Default().gDescArt.clear();
        teclea(form().AcSCant, QStringLiteral("2"));
        teclea(form().acFob, QStringLiteral("10"));
        c.prepara();
        mensajes();
        const int antes = filas();
        QTest::mouseClick(form().BInsSbt, Qt::LeftButton);
        EXPECT_EQ(filas(), antes);
        const QStringList shown = mensajes();
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_TRUE(shown.last().startsWith(QString::fromUtf8(c.mensaje)))
            << shown.join(u'|').toStdString();
        m_sim.server().clearFailures();
    }
}

// A sub-item inserted before the item's declared unit is typed: the unit refuses, and the next
// key goes to it, on "Montos" brought to the front, however "Insertar" was pressed. (The box
// takes the activation from the form: the focus given while it is inactive goes to a field
// hidden behind the sub-items, and Qt hands it to the first field shown, the quantity.)
TEST_P(FItemSubitemsTest, InsertBeforeTheDeclaredUnitGoesToIt)
{
    auto cajas = std::make_shared<CajasQueSeVen>();
    Dialogs::install(cajas);
    m_dialogs = cajas;
    enum class Como { Alt, Clic, TabEspacio };
    for (const auto &[caso, como] : {std::pair{"Alt+I", Como::Alt}, {"a click", Como::Clic},
                                     {"Tab to it and Space", Como::TabEspacio}}) {
        SCOPED_TRACE(caso);
        form().TInfo->setCurrentIndex(FItem::TabSubitem);
        // Mandatory, as a new item's position leaves it.
        form().AcCartuntdcl->setTypeUse(Entrel::UseMandatory);
        form().AcCartuntdcl->setText(QString());
        form().AcCartuntdcl->setIsTextOk(false);
        teclea(form().AcSCant, QStringLiteral("2"));
        teclea(form().adcQsbtUntEst, QStringLiteral("2"));
        form().acFob->SetFocus();
        form().acFob->lineEdit()->selectAll();
        QTest::keyClicks(form().acFob->lineEdit(), QStringLiteral("10"));
        mensajes();
        switch (como) {
        case Como::Alt:
            QTest::keyClick(form().acFob->lineEdit(), Qt::Key_I, Qt::AltModifier);
            for (int i = 0; i < 200 && form().BInsSbt->isDown(); ++i)
                QTest::qWait(5);
            break;
        case Como::Clic:
            QTest::mouseClick(form().BInsSbt, Qt::LeftButton);
            break;
        case Como::TabEspacio:
            for (int i = 0; i < 10 && !form().BInsSbt->hasFocus(); ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QApplication::processEvents();
            }
            ASSERT_TRUE(form().BInsSbt->hasFocus());
            QTest::keyClick(form().BInsSbt, Qt::Key_Space);
            break;
        }
        // The box gone, the window manager gives the form the activation back.
        form().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        EXPECT_EQ(filas(), 0);
        EXPECT_FALSE(mensajes().isEmpty()) << "the unit says why";
        EXPECT_EQ(form().TInfo->currentIndex(), FItem::TabMontos);
        QWidget *foco = QApplication::focusWidget();
        ASSERT_EQ(foco, form().AcCartuntdcl->lineEdit())
            << "the focus is on "
            << (foco ? foco->parentWidget()->objectName().toStdString() : std::string("nothing"));
        QTest::keyClicks(foco, QStringLiteral("07"));
        EXPECT_EQ(form().AcCartuntdcl->text(), QStringLiteral("07"));
    }
}

TEST_P(FItemSubitemsTest, DoubleClickTakesTheRowBackAndDeleteModeOnlyShowsIt)
{
    inserta("2", "100");
    inserta("3", "30");
    ASSERT_EQ(filas(), 2);
    fila(1)->setText(5, QStringLiteral("0007"));
    form().LVSItem->setCurrentItem(fila(1));

    form().gModo = 2;
    dobleClic(fila(1));
    auto shown = m_dialogs->messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].icon, Dialogs::Icon::Information);
    EXPECT_TRUE(shown[0].text.contains(u"50,00000"));
    EXPECT_EQ(filas(), 2);
    m_dialogs->clear();

    form().gModo = 0;
    m_dialogs->answerMessage(Dialogs::Answer::Yes);
    dobleClic(fila(1));
    ASSERT_EQ(filas(), 1);
    EXPECT_TRUE(m_dialogs->messages()[0].text.endsWith(u"9081 - Mensaje 9081"));
    EXPECT_EQ(m_dialogs->messages()[0].title, u"Mensaje 9080");
    m_dialogs->clear();
    EXPECT_EQ(form().AcSCant->value().toDecimal(), numSbt("2"));
    EXPECT_EQ(form().lblPunit->property("Tag").toString(), u"0007");
    EXPECT_EQ(form().lblTOTFOB->text(), u"30,00");
    EXPECT_EQ(form().AcQartuntdcl->value().toDecimal(), numSbt("3"));

    // While the line holds a sub-item, a double click does nothing.
    form().LVSItem->setCurrentItem(fila(0));
    dobleClic(fila(0));
    EXPECT_TRUE(m_dialogs->messages().isEmpty());

    // Inserted again: back on top with its reference and the totals as before.
    QTest::mouseClick(form().BInsSbt, Qt::LeftButton);
    ASSERT_EQ(filas(), 2) << mensajes().join(u'|').toStdString();
    EXPECT_EQ(fila(0)->text(5), u"0007");
    EXPECT_EQ(form().lblTOTFOB->text(), u"130,00");
}

// In delete mode a double click shows the row's lines, each a caption of its own and the
// value of its column; the optional lines only when the item has what they show.
TEST_P(FItemSubitemsTest, DeleteModeShowsTheRowsLinesWithTheirCaptions)
{
    form().gModo = 2;
    const struct
    {
        const char *name;
        bool completo;
        const char16_t *texto;
    } casos[] = {
        {"plain row", false,
         u"Monto FOB Unitario: 12,50000\nCantidad de Unidades: 4,00\nMonto FOB: 50,00\n"
         u"Cantidad de Unidades Estadísticas: 3,00\n"},
        {"every optional line", true,
         u"Monto FOB Unitario: 12,50000\nCantidad de Unidades: 4,00\nMonto FOB: 50,00\n"
         u"Cantidad de Unidades Específicas: 2,00\nCantidad de Unidades Estadísticas: 3,00\n"
         u"Sufijos de Valor: AA-\nCódigo EAN: 7790001\nLAPI: 24001IC04000012K\n"
         u"ITEM: 0001\nSUBITEM: 0002"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.name);
        form().LVSItem->clear();
        agrega(QStringLiteral("1,00000"), QStringLiteral("1,00"), QStringLiteral("1,00"),
               QStringLiteral("1,00"));
        QTreeWidgetItem *f = agrega(QStringLiteral("12,50000"), QStringLiteral("4,00"),
                                    QStringLiteral("50,00"), QStringLiteral("3,00"),
                                    QStringLiteral("AA-"));
        f->setText(3, QStringLiteral("2,00"));
        if (c.completo) {
            f->setText(12, QStringLiteral("7790001"));
            form().LaCartundeDesc->setText(QStringLiteral("KG"));
        } else {
            form().LaCartundeDesc->clear();
        }
        form().gAraCall->PosTieneSuf = c.completo;
        form().gAraCall->IddtApu = c.completo ? QStringLiteral("24001IC04000012K") : QString();
        form().LVSItem->setCurrentItem(f);
        m_dialogs->clear();

        dobleClic(f);
        const auto shown = m_dialogs->messages();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0].text, c.texto);
        EXPECT_EQ(shown[0].title, u"Sistema Informático VELNA");
        EXPECT_EQ(shown[0].icon, Dialogs::Icon::Information);
        EXPECT_EQ(filas(), 2);
    }
    form().gAraCall->PosTieneSuf = false;
    form().gAraCall->IddtApu.clear();
    form().LaCartundeDesc->clear();
}

TEST_P(FItemSubitemsTest, LoadFoldsDuplicatesAndSumsTheTotals)
{
    sbt("0001", {QStringLiteral("AA-"), numSbt("2.5"), numSbt("2"), numSbt("5"), Value(),
                 numSbt("2.125"), QStringLiteral("0003")});
    sbt("0002", {QStringLiteral("AA-"), numSbt("2.5"), numSbt("4"), numSbt("10"), numSbt("1"),
                 numSbt("4"), Value()});
    sbt("0003", {QStringLiteral("BB-"), numSbt("1"), numSbt("3"), numSbt("3"), Value(),
                 numSbt("3.5"), Value()});
    ASSERT_TRUE(form().CargoSubItm());
    ASSERT_EQ(filas(), 2);
    EXPECT_EQ(fila(0)->text(1), u"4,00"); // the later record of the pair wins
    EXPECT_EQ(fila(0)->text(3), u"1,00");
    EXPECT_EQ(fila(1)->text(3), u" ");
    EXPECT_EQ(fila(1)->text(11), u"N");
    EXPECT_EQ(form().lblTOTFOB->text(), u"13,00");
    EXPECT_EQ(form().LaCantTotDesc->text(), u"7,00");
    EXPECT_EQ(form().LaCantEspTotDesc->text(), u"1,00");
    EXPECT_EQ(form().AcQartuntest->value().toDecimal(), numSbt("7.5"));
    EXPECT_EQ(form().GetCantEstSBT().toDecimal(), numSbt("7.5"));
    EXPECT_EQ(form().gAraCall->CArtSBItem, u"S");
    EXPECT_EQ(mensajes(), QStringList{u"Se han encontrado subitems duplicados, los cuales han "
                                      "sido eliminados"_qs});
    // Rows 1 and 2 are found by suffixes and unit price, a longer price matches none.
    EXPECT_EQ(form().BuscaSubItem(QStringLiteral("BB-"), numSbt("1")), 2);
    EXPECT_EQ(form().BuscaSubItem(QStringLiteral("BB-"), numSbt("1.00001")), 0);
}

TEST_P(FItemSubitemsTest, LoadWithoutSubItemsReadsTheItemSuffixes)
{
    sbt("0000", {QStringLiteral("AA-BB-"), Value(), Value(), Value(), Value(), Value(), Value()});
    ASSERT_TRUE(form().CargoSubItm());
    EXPECT_EQ(filas(), 0);
    EXPECT_EQ(form().gAraCall->SufijosIng, u"AA-BB-");
    EXPECT_EQ(form().gAraCall->CArtSBItem, u"N");
    EXPECT_FALSE(form().GetCantEstSBT().toDecimal().sign() != 0);
    EXPECT_TRUE(form().GetCantEstSBT().isEmpty());
}

// A failed load leaves no partial list behind to be stored over the rows it lacks.
TEST_P(FItemSubitemsTest, FailedLoadKeepsNoPartialList)
{
    sbt("0001", {QStringLiteral("AA-"), numSbt("1"), numSbt("2"), numSbt("2"), Value(),
                 numSbt("2"), Value()});
    db().Execute(QStringLiteral("DROP TABLE DSN"));
    EXPECT_FALSE(form().CargoSubItm());
    EXPECT_EQ(filas(), 0);
    EXPECT_EQ(m_dialogs->messages().size(), 1);
}

TEST_P(FItemSubitemsTest, DeleteKeyRemovesRowsAndTheLastOneReopensTheItem)
{
    agrega(QStringLiteral("1"), QStringLiteral("1,00"), QStringLiteral("1,00"),
           QStringLiteral("1"));
    agrega(QStringLiteral("2"), QStringLiteral("2,00"), QStringLiteral("4,00"),
           QStringLiteral("2"));
    form().gAraCall->CArtSBItem = QStringLiteral("S");
    // Totals below what is listed: removing must not go below 0.
    form().lblTOTFOB->setText(QStringLiteral("4,00"));
    form().LaCantTotDesc->setText(QStringLiteral("2,00"));

    form().LVSItem->setFocus();
    form().LVSItem->setCurrentItem(fila(0));
    QTest::keyClick(form().LVSItem, Qt::Key_A);
    EXPECT_EQ(filas(), 2);
    QTest::keyClick(form().LVSItem, Qt::Key_Delete);
    ASSERT_EQ(filas(), 1);
    EXPECT_FALSE(form().BPresup->isEnabled());
    EXPECT_EQ(form().lblTOTFOB->text(), u"3,00");
    EXPECT_EQ(form().LaCantTotDesc->text(), u"1,00");

    form().LVSItem->setCurrentItem(fila(0));
    QTest::keyClick(form().LVSItem, Qt::Key_Delete);
    EXPECT_EQ(filas(), 0);
    EXPECT_EQ(form().lblTOTFOB->text(), u"0,00");
    EXPECT_EQ(form().LaCantTotDesc->text(), u"0,00");
    EXPECT_TRUE(form().BPresup->isEnabled());
    EXPECT_EQ(form().gAraCall->CArtSBItem, u"N");
}

TEST_P(FItemSubitemsTest, DisablingTheTabEmptiesTheListAsTheLastRemovalDoes)
{
    agrega(QStringLiteral("1"), QStringLiteral("1,00"), QStringLiteral("1,00"),
           QStringLiteral("1"));
    form().gAraCall->CArtSBItem = QStringLiteral("S");
    form().lblTOTFOB->setText(QStringLiteral("1,00"));
    form().DesHab_SBT();
    EXPECT_EQ(filas(), 0);
    EXPECT_FALSE(form().TInfo->isTabEnabled(FItem::TabSubitem));
    EXPECT_TRUE(form().lblTOTFOB->text().isEmpty());
    EXPECT_EQ(form().gAraCall->CArtSBItem, u"N");
}

TEST_P(FItemSubitemsTest, CopySuffixesTakesTheSelectedRow)
{
    auto *f = agrega(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"),
                     QStringLiteral("1"), QStringLiteral("ZZ-"));
    form().LVSItem->setCurrentItem(f);
    f->setSelected(false);
    form().cmdCopySuf_Click();
    EXPECT_EQ(mensajes(), QStringList{u"2138 - Mensaje 2138"_qs});
    f->setSelected(true);
    form().cmdCopySuf_Click();
    EXPECT_EQ(form().gAraCall->SufijosIng, u"ZZ-");
}

// New suffixes for the line: every listed row's statistical value is asked for again.
TEST_P(FItemSubitemsTest, LineSuffixesMarkTheRowsForANewStatisticalValue)
{
    auto *f = agrega(QStringLiteral("1"), QStringLiteral("1,00"), QStringLiteral("1,00"),
                     QStringLiteral("1"));
    f->setText(11, QStringLiteral("S"));
    teclea(form().AcSCant, QStringLiteral("2"));
    teclea(form().acFob, QStringLiteral("20"));
    form().BSufItem->setEnabled(true);
    {
        const WhenModal ventana([](QWidget *w) { QTest::keyClick(w, Qt::Key_Escape); });
        QTest::mouseClick(form().BSufItem, Qt::LeftButton);
    }
    EXPECT_EQ(f->text(11), u"N");
}

TEST_P(FItemSubitemsTest, RulesBeforeBudget)
{
    // No sub-items: only the FOB against the declaration counts.
    form().AcMartfob->setValue(Value(numSbt("1000")));
    EXPECT_TRUE(form().ValidaSubitems());
    form().AcMartfob->setValue(Value(numSbt("1000.01")));
    EXPECT_FALSE(form().ValidaSubitems());
    EXPECT_EQ(mensajes(), QStringList{u"2131 - Mensaje 2131"_qs});
    form().AcMartfob->setValue(Value(numSbt("10")));

    agrega(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"),
           QStringLiteral("AA-"));
    form().TInfo->setCurrentIndex(FItem::TabMontos);
    EXPECT_FALSE(form().ValidaSubitems());
    EXPECT_EQ(mensajes(), QStringList{u"2136 - Mensaje 2136"_qs});
    EXPECT_EQ(form().TInfo->currentIndex(), FItem::TabMontos);

    // Without suffixes on the position the rows' suffixes go; descriptions are tidied.
    auto *segunda = agrega(QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("2"),
                           QStringLiteral("1"), QStringLiteral("BB-"));
    bloques(1);
    form().AcCarttyp->setText(QStringLiteral("D"));
    segunda->setText(13, QStringLiteral("  una\r\nlinea  "));
    EXPECT_TRUE(form().ValidaSubitems()) << mensajes().join(u'|').toStdString();
    EXPECT_TRUE(segunda->text(10).isEmpty());
    EXPECT_EQ(segunda->text(13), u"una linea");

    // With suffixes, a row with blanks only is refused and shown.
    form().gAraCall->PosTieneSuf = true;
    segunda->setText(10, QStringLiteral("   "));
    fila(0)->setText(10, QStringLiteral("AA-"));
    EXPECT_FALSE(form().ValidaSubitems());
    ASSERT_EQ(m_dialogs->messages().size(), 1);
    EXPECT_EQ(m_dialogs->messages()[0].icon, Dialogs::Icon::Critical);
    EXPECT_EQ(m_dialogs->messages()[0].title, u"ZUR");
    EXPECT_EQ(mensajes(), QStringList{u"Mensaje 9024"_qs});
    EXPECT_TRUE(segunda->isSelected());
    EXPECT_TRUE(segunda->font(0).bold());
    EXPECT_EQ(segunda->toolTip(0), u"Mensaje 9024");
    EXPECT_EQ(form().TInfo->currentIndex(), FItem::TabSubitem);

    // A description over the blocks' limit.
    form().gAraCall->PosTieneSuf = false;
    segunda->setText(13, QString(251, u'x'));
    EXPECT_FALSE(form().ValidaSubitems());
    const QStringList shown = mensajes();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(u"La descripcion de la mercaderia no puede superar los 250"));

    // 300 rows pass the count, 301 do not.
    segunda->setText(13, QString());
    for (int i = 2; i < 300; ++i)
        agrega(QString::number(i + 1), QStringLiteral("1"), QStringLiteral("0"),
               QStringLiteral("1"));
    EXPECT_TRUE(form().ValidaSubitems()) << mensajes().join(u'|').toStdString();
    agrega(QStringLiteral("999"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("1"));
    EXPECT_FALSE(form().ValidaSubitems());
    EXPECT_EQ(mensajes(), QStringList{u"9082 - Mensaje 9082"_qs});
}

} // namespace

namespace {

// The item form as F7 shows it: on "Montos", the sub-item page never shown yet.
class FItemSubitemPaginaTest : public FItemFixture
{
};
ZEL_DB_TEST_SUITE(FItemSubitemPaginaTest);

// A position with a specific unit names it on the sub-item page while the page is hidden; the
// page, first turned to with the keyboard, shows the whole entry line within it, and the name
// of the unit, beside its caption, moves none of the line's fields.
TEST_P(FItemSubitemPaginaTest, TheUnitNamedBeforeThePageShowsMovesNoField)
{
    FItem &f = formConTipo(QStringLiteral("N"));
    f.TInfo->setTabEnabled(FItem::TabSubitem, true);
    f.TInfo->setCurrentIndex(FItem::TabCancelaciones);
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    QWidget *pagina = f.TInfo->widget(FItem::TabSubitem);
    ASSERT_FALSE(pagina->isVisible());

    // As the position's check leaves them.
    f.LaCartundeDesc->setText(QStringLiteral("01"));
    f.LaCartdeDesc->setText(QStringLiteral("Kilogramo neto"));
    f.lstCancel->setFocus();
    QTest::keyClick(f.lstCancel, Qt::Key_PageDown, Qt::ControlModifier);
    ASSERT_EQ(f.TInfo->currentIndex(), FItem::TabSubitem);
    QApplication::processEvents();

    const auto lugar = [pagina](const QWidget *w) {
        return QRect(w->mapTo(pagina, QPoint()), w->size());
    };
    const QList<QWidget *> linea{f.AcSCant,      f.adcQsbtUntEst, f.AcSCantEsp, f.acFob,
                                 f.adcCodEANSBT, f.lblPunit,      f.LaCartdeDesc};
    QList<QRect> conUnidad;
    for (QWidget *w : linea) {
        EXPECT_TRUE(pagina->rect().contains(lugar(w)))
            << w->objectName().toStdString() << " lies off the page";
        conUnidad << lugar(w);
    }
    if (auto *rotulo = pagina->findChild<QLabel *>(QStringLiteral("LaSUntEsp"))) {
        EXPECT_EQ(rotulo->text(), u"U. Específica");
        EXPECT_EQ(lugar(rotulo).center().y(), lugar(f.LaCartdeDesc).center().y());
        EXPECT_LT(lugar(rotulo).right(), lugar(f.LaCartdeDesc).left());
    } else {
        ADD_FAILURE() << "the unit's name has no caption";
    }
    EXPECT_GE(f.LaCartdeDesc->width(),
              f.LaCartdeDesc->fontMetrics().horizontalAdvance(f.LaCartdeDesc->text()));

    // Without the unit's name the fields stay where they were.
    f.LaCartdeDesc->clear();
    QApplication::processEvents();
    for (qsizetype i = 0; i < linea.size() - 1; ++i)
        EXPECT_TRUE(lugar(linea[i]) == conUnidad[i])
            << linea[i]->objectName().toStdString() << " moved from x " << conUnidad[i].x()
            << ", width " << conUnidad[i].width() << " to x " << linea[i]->x() << ", width "
            << linea[i]->width();
}

// The captions of the tabs' labels and buttons, as the broker reads them.
TEST_P(FItemSubitemPaginaTest, TheTabsCaptionsReadAsDesigned)
{
    FItem &f = formConTipo(QStringLiteral("N"));
    const struct
    {
        const char *control;
        const char16_t *texto;
    } casos[] = {
        {"lblCant", u"Cantidad"},
        {"lblQSBTUNTEST", u"C. Estadística"},
        {"LaRazSoc", u"C. Específica"},
        {"lblMontoFob", u"Monto FOB"},
        {"lblPrUnit", u"P. Unitario"},
        {"LaSUntEsp", u"U. Específica"},
        {"BSufItem", u"&Sufijos"},
        {"LaCodigo", u"Código :"},
        {"LaValor", u"Valor :"},
        {"BBaja", u"&Dar de baja"},
        {"LaCodVen", u"Código :"},
        {"LaDescVen", u"Descripción :"},
        {"BBajaVen", u"&Dar de baja"},
        {"cmdDelCanc", u"&Dar de baja"},
        {"Label9", u"Información Catalogada para el subítem:"},
        {"Label10", u"Identificador del Certificado :"},
        {"Label11", u"Linea Insumo :"},
        {"BDelCtc", u"&Dar de baja"},
        {"Label12", u"Factura / Remito :"},
        {"LaNro", u"CUIT del vendedor :"},
        {"Label13", u"Cantidad de Insumo :"},
        {"Label15", u"Posicion NCM :"},
        {"BDelPlz", u"&Dar de baja"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.control);
        QWidget *w = f.findChild<QWidget *>(QLatin1String(c.control));
        ASSERT_TRUE(w);
        if (auto *rotulo = qobject_cast<QLabel *>(w))
            EXPECT_EQ(rotulo->text(), QString::fromUtf16(c.texto));
        else if (auto *boton = qobject_cast<QPushButton *>(w))
            EXPECT_EQ(boton->text(), QString::fromUtf16(c.texto));
        else
            ADD_FAILURE() << "neither a label nor a button";
    }
}

} // namespace
