// The checks before an item is budgeted: each one refusing in its turn, and the values the
// calculation object receives.
#include "CAraCall.h"
#include "Entrel.h"
#include "FDescItem.h"
#include "FItemCamposFixture.h"
#include "FItemFilas.h"
#include "Recordset.h"
#include "SimFixture.h"

#include <QLabel>
#include <QPushButton>
#include <QProgressBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <functional>

namespace {

// A value already accepted by its field, as typing it and leaving would leave it.
void pon(Entrel *campo, int valor)
{
    // The flag is set after the value, so the field ends up accepted whatever setValue does to it.
    // Cases that need a refused field set the flag to false themselves.
    campo->setValue(Value(Decimal(valor)));
    campo->setIsTextOk(true);
}

// The tests start from one item that passes: itemValido fills the form, a test spoils or adds
// something, presses a button or calls a method, and then reads the boxes recorded in m_dialogs.
// Changes to the database outlast the form they were made for, which matters where one test runs
// many cases with a new form for each.
class FItemPresupuestoChequeosTest : public FItemCamposFixture
{
protected:
    void SetUp() override
    {
        // The base can skip or fail inside its own SetUp, and that returns only from the base.
        // Without the condition below, the statements after it would still run against a database
        // that may not be ready.
        FItemCamposFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The item's FOB fits in the declaration's.
        db().Execute(QStringLiteral("UPDATE DDT SET MDDTFOB = 1000 WHERE IDDT = ?"), {Id});
        // The tests look for these messages by texts such as "Mensaje 2101". Number 6005 is not in
        // the list; the tests that expect it add it themselves.
        mensajes({2140, 2101, 2121, 2132, 2134, 2136, 2163, 1040, 9017, 152});
        // The four dates are bound in order: start and end for "05", then start and end for "01".
        // itemValido declares "05" and the kilogram case "01"; no row is added for "ZZ", the unit
        // that one case expects to be refused.
        db().Execute(QStringLiteral("INSERT INTO UMM (CUMMUNTMSR, DUMMEFF, DUMMFIN) VALUES "
                                    "('05', ?, ?), ('01', ?, ?)"),
                     {Value(QDate(2000, 1, 1)), Value(QDate(3999, 1, 1)),
                      Value(QDate(2000, 1, 1)), Value(QDate(3999, 1, 1))});
    }

    // An item that passes every check: FOB 100, 10 of unit "05" (statistical "06"), 20 kg.
    FItem &itemValido()
    {
        FItem &f = form();
        const struct
        {
            Entrel *campo;
            const char *texto;
        } valores[] = {
            {f.AcMartfob, "100"},     {f.AcMartjuded, "0"},   {f.AcMartajuinc, "0"},
            {f.AcCartuntdcl, "05"},   {f.AcQartuntdcl, "10"}, {f.AcQartuntest, "10"},
            {f.AcQartkgrnet, "20"},   {f.AcQartunde, "0"},
        };
        // The result of parseDot is dereferenced unchecked, so each text in the table has to be a
        // valid number.
        for (const auto &v : valores)
            v.campo->setValue(Value(*Decimal::parseDot(QString::fromLatin1(v.texto))));
        // The loop has just stored this unit as a number, in which 05 is no more than 5. Writing
        // the text afterwards gives the field the two-character code that UMM holds.
        f.AcCartuntdcl->setText(QStringLiteral("05"));
        // This also reaches the fields that the table does not name, and it runs after the values
        // are in, so no field starts out as not accepted.
        for (Entrel *campo : f.findChildren<Entrel *>())
            campo->setIsTextOk(true);
        // The statistical unit sits in a label, not in a field. A case that changes the declared
        // unit and wants both equal has to write this text too.
        f.LaCartuntestDesc->setText(QStringLiteral("06"));
        f.LaCartundeDesc->setText(QString());
        return f;
    }

    // The subregime IC04 becomes suspensive: its items must list what they cancel.
    void suspensivo()
    {
        // Both the date and the update stay in force for the rest of the test, so a test that
        // loops over cases has to call this in its last one.
        db().setOperDate(QStringLiteral("15/05/2025"));
        db().Execute(QStringLiteral("UPDATE STA SET CSTASUSPEN = 'DB', CSTASAL = 'N' "
                                    "WHERE ISTA = 'IC04'"));
    }

    QString ultimoMensaje() const
    {
        const auto &shown = m_dialogs->messages();
        // last() needs a list that is not empty, hence the empty string when no box was shown.
        return shown.isEmpty() ? QString() : shown.last().text;
    }
};
ZEL_DB_TEST_SUITE(FItemPresupuestoChequeosTest);

// Calls the check directly and not through the button, so the disabled form is what the check
// itself leaves. The refusals in the next test depend on this baseline: if the item stopped
// passing, a case could be refused for a reason other than its own.
TEST_P(FItemPresupuestoChequeosTest, ValidItemPassesWithTheFormLeftDisabled)
{
    if (IsSkipped())
        return;
    FItem &f = itemValido();
    EXPECT_TRUE(f.ChequeaPresupuesto());
    EXPECT_TRUE(m_dialogs->messages().isEmpty()) << ultimoMensaje().toStdString();
    // The calculation runs with the form disabled.
    EXPECT_FALSE(f.isEnabled());
}

// Each check refuses "&Presupuesto" in its turn with its own message; the form is usable again
// afterwards.
TEST_P(FItemPresupuestoChequeosTest, EachCheckRefusesInItsTurn)
{
    if (IsSkipped())
        return;
    const struct
    {
        const char *caso;
        // Receives the valid item and spoils it for one check, for example with deductions of 500
        // against a FOB of 100. The lambdas that change the database or use the fixture's helpers
        // capture this.
        std::function<void(FItem &)> cambia;
        // With nullptr the text is not compared. An empty string matches whatever the box says,
        // because every string contains it. In both cases a box must still have appeared.
        const char *mensaje; // what the last box says
        int pestana = -1;    // the tab brought to the front, when the check names one
    } cases[] = {
        {"FOB missing",
         [](FItem &f) {
             f.AcMartfob->setText(QString());
             f.AcMartfob->setTypeUse(Entrel::UseMandatoryAmount);
         },
         ""},
        {"declared unit unknown",
         [](FItem &f) {
             // Text set from code has not been through typing and leaving the field, so the mark
             // that it was not accepted is set by hand.
             f.AcCartuntdcl->setText(QStringLiteral("ZZ"));
             f.AcCartuntdcl->setIsTextOk(false);
         },
         "Mensaje 2101"},
        {"official price currency unknown",
         [](FItem &f) {
             f.AcCartuntofi->setText(QStringLiteral("XXX"));
             f.AcCartuntofi->setIsTextOk(false);
         },
         "Mensaje 2140"},
        {"FOB 0 with its field open", [](FItem &f) { pon(f.AcMartfob, 0); },
         "[2134] - Mensaje 2134"},
        {"deductions above the FOB",
         [](FItem &f) { pon(f.AcMartjuded, 500); },
         "[2132] - Mensaje 2132"},
        {"statistical quantity against the sub-items",
         [](FItem &f) {
             // The 10 and the 100 equal the item's declared quantity and FOB. The 7 is the figure
             // that disagrees, against the 10 in AcQartuntest, and that leads to 2163.
             auto *fila = new QTreeWidgetItem(
                 {"", "10", "100", "0", "", "", "", "7"});
             f.ActSumas(fila, 1);
             // The row was never added to a list, so no tree owns it and it has to be deleted
             // here. What remains of it is what ActSumas took.
             delete fila;
             // The item's own figures are written again after ActSumas, so the fields hold known
             // values whatever that call did to them.
             pon(f.AcQartuntest, 10);
             pon(f.AcMartfob, 100);
             pon(f.AcQartuntdcl, 10);
             pon(f.AcQartunde, 0);
         },
         "Mensaje 2163"},
        {"complementary datum unknown",
         [](FItem &f) {
             auto *fila = new QTreeWidgetItem({"NOEXISTE", "1"});
             fila->setData(0, Qt::UserRole, QStringLiteral("N"));
             f.LVInfAd->addTopLevelItem(fila);
         },
         nullptr},
        {"advantage no longer valid",
         [](FItem &f) { f.LVVen->addTopLevelItem(new QTreeWidgetItem({"VENX", "x"})); },
         nullptr},
        {"kilograms against the net kilos, FOB 0 passed over in a closed field",
         [](FItem &f) {
             // Both units become "01" and both quantities 5, while the net kilos stay at 20, so
             // the item is refused with 2121. The deductions are 0 and therefore not above the FOB
             // of 0.
             pon(f.AcMartfob, 0);
             // An FOB of 0 is refused with 2134 in the open-field case above. This tag is what
             // lets the same amount through here, so that the kilogram check is reached.
             f.AcMartfob->setTag(QStringLiteral("-10"));
             f.AcCartuntdcl->setText(QStringLiteral("01"));
             f.AcCartuntdcl->setIsTextOk(true);
             f.LaCartuntestDesc->setText(QStringLiteral("01"));
             pon(f.AcQartuntdcl, 5);
             pon(f.AcQartuntest, 5);
         },
         "Mensaje 2121"},
        {"a single sub-item",
         [](FItem &f) {
             f.LVSItem->addTopLevelItem(new QTreeWidgetItem({"0001"}));
         },
         "Mensaje 2136"},
        {"label code unknown",
         [this](FItem &f) {
             nox(QStringLiteral("L"), {{QStringLiteral("CNOXDESC"), QStringLiteral("N")},
                                       {QStringLiteral("CNOXROTU"), QStringLiteral("S")}});
             f.AcCarttyp->setText(QStringLiteral("L"));
             f.AcCarttyp->setIsTextOk(true);
             // These values live in a second form, FDescItem, not in the item. The loop deletes
             // that form after the case, so "R999" does not carry over to the next one.
             FDescItem::Default().gCodRotulo = QStringLiteral("R999");
             FDescItem::Default().gValRotulo = QStringLiteral("ROJO");
         },
         "[-2242]"},
        {"value suffixes missing",
         [](FItem &f) {
             // The two settings work together: the position is marked as having suffixes while the
             // item brings none.
             f.gAraCall->PosTieneSuf = true;
             f.gAraCall->SufijosIng.clear();
         },
         "Mensaje 1040"},
        {"locally bought input of an unknown seller",
         [this](FItem &f) {
             // With no WHERE, this changes every STA row, and it stays for the cases that follow.
             // The input row below belongs to the form's list and goes away with the form.
             db().Execute(QStringLiteral("UPDATE STA SET CSTARCTC = 'S'"));
             f.lVInsPlz->addTopLevelItem(new QTreeWidgetItem(
                 {"F-1", "20123456780", "3901.10.00", "1,00", "", ""}));
         },
         "Errores en insumos comprados en plaza", FItem::TabInsumos},
        {"certificates required and none given",
         [this](FItem &f) {
             db().Execute(QStringLiteral("UPDATE MOT SET CMOTCTC = 'S'"));
             // The form was built before the update above, so its tab is enabled by hand.
             f.TInfo->setTabEnabled(FItem::TabCtc, true);
         },
         "Mensaje 152", FItem::TabCtc},
        // Last: the check before it leaves its data behind.
        {"a suspensive item that lists no cancellation",
         [this](FItem &) {
             suspensivo();
             mensajes({6005});
         },
         "Mensaje 6005", FItem::TabCancelaciones},
    };
    for (const auto &c : cases) {
        FItem &f = itemValido();
        // Cleared after the item is built, so that the last box read below can only come from this
        // case.
        m_dialogs->clear();
        f.gAraCall->CArtStuDev = Constantes::gInvalido;
        // Starting on a tab that no case expects makes the later comparison prove that the check
        // really changed it.
        f.TInfo->setCurrentIndex(FItem::TabMontos);
        c.cambia(f);
        f.BPresup->setFocus();
        // A focused push button acts on the space key when it is released, and keyClick sends both
        // press and release, so the expectations below see the outcome of the whole press.
        QTest::keyClick(f.BPresup, Qt::Key_Space);
        // ChequeaPresupuesto leaves the form disabled when an item passes, so a refusal has to end
        // with it enabled again.
        EXPECT_TRUE(f.isEnabled()) << c.caso;
        if (c.pestana >= 0) {
            EXPECT_EQ(f.TInfo->currentIndex(), c.pestana) << c.caso;
        }
        if (c.mensaje) {
            EXPECT_TRUE(ultimoMensaje().contains(QString::fromUtf8(c.mensaje)))
                << c.caso << ": " << ultimoMensaje().toStdString();
        }
        // This is the only demand on the messages in the cases whose expected text is null or
        // empty.
        EXPECT_FALSE(m_dialogs->messages().isEmpty()) << c.caso;
        delete FItem::Cargada();
        delete FDescItem::Cargada();
        // The form has just been deleted; without this reset m_form would still point to it, and
        // the next round needs a new one from itemValido.
        m_form = nullptr;
    }
}

// Every value the calculation object takes from the form, each field holding a value of its
// own so that one read from the wrong field shows.
TEST_P(FItemPresupuestoChequeosTest, FormValuesGoIntoTheCalculationObject)
{
    if (IsSkipped())
        return;
    FItem &f = itemValido();
    const struct
    {
        Entrel *campo;
        const char *texto;
        // A pointer to member lets the same row both fill the field and find its target, so a new
        // field needs only one more line in the table.
        QString CAraCall::*destino;
    } textos[] = {
        {f.AcIespnce, "0101.21.00.100X", &CAraCall::Iespnce},
        {f.AcIespnalgat, "0202.22.00", &CAraCall::Iespnalgat},
        {f.AcLista, "L7", &CAraCall::CArtAcu},
        {f.AcCartpayori, "203", &CAraCall::Cartpayori},
        {f.AcCartuso, "4", &CAraCall::Cartuso},
        {f.AcCartpayprc, "212", &CAraCall::Cartpayprc},
        {f.AcCartuntdcl, "05", &CAraCall::Cartuntdcl},
        {f.AcNartprdfin, "0009", &CAraCall::Nartprdfin},
        {f.AcCarttyp, "N", &CAraCall::Carttyp},
        {f.AcNartext, "0003", &CAraCall::nartext},
        {f.acCartPagReg, "P", &CAraCall::CartPagReg},
        {f.acCartCalDst, "C", &CAraCall::CartCalDst},
    };
    const struct
    {
        Entrel *campo;
        const char *numero;
        Value CAraCall::*destino;
    } numeros[] = {
        {f.AcQartuntdcl, "11", &CAraCall::Qartuntdcl},
        {f.AcQartkgrnet, "12.5", &CAraCall::Qartkgrnet},
        {f.AcQartunde, "13", &CAraCall::Qartunde},
        {f.AcQartuntest, "14", &CAraCall::QartuntEst},
        {f.AcMartinstmp, "15.15", &CAraCall::Martinstmp},
        {f.AcMartinscon, "16.16", &CAraCall::Martinscon},
        {f.AcMartcoefic, "1.7", &CAraCall::Martcoefic},
        {f.AcMartfob, "100.01", &CAraCall::MARTFOB},
        {f.AcMartajuinc, "2.02", &CAraCall::MARTAJUINC},
        {f.AcMartjuded, "3.03", &CAraCall::MArtAjuDed},
        {f.AcMartfle, "4.04", &CAraCall::MARTFLE},
        {f.AcMartass, "5.05", &CAraCall::MARTASS},
    };
    for (const auto &t : textos)
        t.campo->setText(QString::fromLatin1(t.texto));
    for (const auto &n : numeros)
        n.campo->setValue(Value(*Decimal::parseDot(QString::fromLatin1(n.numero))));
    f.adcCodEAN->setValue(QStringLiteral("7790001000012"));
    // The item's suffixes as the form takes them from the stored item.
    f.gAraCall->Nart = QStringLiteral("0001");
    db().Execute(QStringLiteral("INSERT INTO SBT (IDDT, NART, ISBT, CSBTSVL) VALUES (?, '0001', "
                                "'0000', 'QB01-AD(ROJO)')"),
                 {Id});
    ASSERT_TRUE(f.CargoSubItm());
    // Emptied after loading the sub-items, so the suffix expected below must have been put there
    // by LoadAraProperties.
    f.gAraCall->SufijosIng.clear();

    f.LoadAraProperties();
    const CAraCall &a = *f.gAraCall;
    for (const auto &t : textos)
        EXPECT_EQ(a.*t.destino, QString::fromLatin1(t.texto)) << t.campo->objectName().toStdString();
    // Compared as decimals and not as text, so how a number is written does not matter.
    for (const auto &n : numeros)
        EXPECT_EQ((a.*n.destino).toDecimal(), *Decimal::parseDot(QString::fromLatin1(n.numero)))
            << n.campo->objectName().toStdString();
    EXPECT_EQ(a.CartcodEan, u"7790001000012");
    EXPECT_EQ(a.SufijosIng, u"QB01-AD(ROJO)");
    // An address comparison: the object must point to the form's own Ara, not to a copy.
    EXPECT_EQ(a.AraObj, &f.Ara);
    EXPECT_EQ(a.hWnd, qint32(f.winId()));
}

// The item's state follows every change: buttons, both codes and the label.
TEST_P(FItemPresupuestoChequeosTest, ModifiedMarkKeepsButtonsCodesAndLabelInStep)
{
    if (IsSkipped())
        return;
    const struct
    {
        const char *caso;
        int modo;
        const char *eta, *stuDev; // codes before
        bool modificado;
        // The text "=" is written before each call. The label is rewritten only when the codes
        // change: from V to X, or when one of them is still X and the item becomes valid.
        const char *etiqueta;     // label afterwards ("=" untouched)
        const char *codigo;       // both codes afterwards
        bool bok;                 // "Ac&eptar" afterwards
    } cases[] = {
        {"valid item changed", 1, "V", "V", true, "No validado", "X", false},
        {"second change leaves the label alone", 1, "X", "X", true, "=", "X", false},
        {"budgeted with one code still invalid", 1, "V", "X", false, "Válido", "V", true},
        {"already valid", 0, "V", "V", false, "=", "V", true},
        {"delete mode keeps the buttons", 2, "V", "V", true, "No validado", "X", true},
    };
    for (const auto &c : cases) {
        // The same form serves all the rounds, so everything the mark can change is set again
        // before each call.
        FItem &f = form();
        f.gModo = c.modo;
        f.gNoUpdate = true;
        // The buttons start opposite to what a change outside delete mode gives. In mode 2 they
        // must keep exactly these states: "Ac&eptar" on, the other two off.
        f.BOk->setEnabled(true);
        f.BAlmacenar->setEnabled(false);
        f.BPresup->setEnabled(false);
        f.gAraCall->CArtEta = QString::fromLatin1(c.eta);
        f.gAraCall->CArtStuDev = QString::fromLatin1(c.stuDev);
        f.LaCartetaDesc->setText(QStringLiteral("="));
        // Takes only the new state and finds the open item by itself, which is why the form is not
        // passed.
        BatchFnc::MarcaItemModificado(c.modificado);
        EXPECT_EQ(f.LaCartetaDesc->text(), QString::fromUtf8(c.etiqueta)) << c.caso;
        EXPECT_EQ(f.gAraCall->CArtEta, QString::fromLatin1(c.codigo)) << c.caso;
        EXPECT_EQ(f.gAraCall->CArtStuDev, QString::fromLatin1(c.codigo)) << c.caso;
        EXPECT_EQ(f.BOk->isEnabled(), c.bok) << c.caso;
        EXPECT_EQ(f.BAlmacenar->isEnabled(), c.modo != 2) << c.caso;
        EXPECT_EQ(f.BPresup->isEnabled(), c.modo != 2) << c.caso;
        EXPECT_EQ(f.gNoUpdate, !c.modificado) << c.caso;
    }
    // A state code without a description empties the label.
    Constantes::gInvalido = QStringLiteral("Z");
    // The last round left both codes at "X". With "Z" now as the invalid code the mark changes
    // them again, and the label is written anew.
    BatchFnc::MarcaItemModificado(true);
    EXPECT_EQ(form().LaCartetaDesc->text(), u"");
    EXPECT_EQ(form().gAraCall->CArtStuDev, u"Z");
}

// Typing a value into a field of a budgeted item takes "Ac&eptar" away until a new budget.
TEST_P(FItemPresupuestoChequeosTest, TypingIntoAFieldInvalidatesTheBudget)
{
    if (IsSkipped())
        return;
    FItem &f = itemValido();
    // Stands in for an accepted budget, and opens "Ac&eptar" without running the calculation.
    BatchFnc::MarcaItemModificado(false);
    ASSERT_TRUE(f.BOk->isEnabled());
    // Goes through the field as a user would, unlike pon, because the reaction to typing is what
    // is being tested.
    tecleaCampo(f.AcMartfle, QStringLiteral("12"));
    EXPECT_TRUE(modificado(f));
    EXPECT_FALSE(f.BOk->isEnabled());
    EXPECT_EQ(f.LaCartetaDesc->text(), u"No validado");
}

// The progress answer shows each value as it comes, also when it goes back.
TEST_P(FItemPresupuestoChequeosTest, ProgressIsShownAsItComes)
{
    if (IsSkipped())
        return;
    FItem &f = form();
    f.Barra1->setVisible(false);
    // The second value is lower than the first, so a bar that only moved forward would stay at 70
    // and fail.
    for (int porcentaje : {70, 22}) {
        QString texto = QStringLiteral("Paso %1").arg(porcentaje);
        // The signal gets a variable of its own, so the bar is compared with the untouched loop
        // value.
        int p = porcentaje;
        Q_EMIT f.gAraCall->Progress(texto, p);
        EXPECT_TRUE(f.Barra1->isVisible());
        EXPECT_TRUE(f.lblProgreso->isVisible());
        EXPECT_EQ(f.lblProgreso->text(), texto);
        EXPECT_EQ(f.Barra1->value(), porcentaje);
    }
}

// A declaration that must cancel an earlier one is budgeted only once that one is among the
// item's cancellations; before, the press shows 6005 on the cancellations tab.
TEST_P(FItemPresupuestoChequeosTest, TheDeclarationToCancelComesFirst)
{
    if (IsSkipped())
        return;
    const QString anterior = QStringLiteral("04001TR01000002B");
    db().Execute(QStringLiteral("UPDATE DDT SET IDAL = ? WHERE IDDT = ?"), {anterior, Id});
    // IC04 is the subregime used in these tests, and TR01 is also found in characters 6 to 9 of
    // the earlier declaration's number.
    ptr("CANBI", 1, "IC04");
    ptr("ECANBI", 1, "TR01");
    mensajes({6005});
    FItem &f = itemValido();
    f.gAraCall->CArtStuDev = Constantes::gInvalido;
    f.TInfo->setCurrentIndex(FItem::TabMontos);

    QTest::mouseClick(f.BPresup, Qt::LeftButton);
    ASSERT_EQ(m_dialogs->messages().size(), 1);
    EXPECT_EQ(ultimoMensaje(), QStringLiteral("6005 - Mensaje 6005"));
    EXPECT_EQ(f.TInfo->currentIndex(), int(FItem::TabCancelaciones));
    EXPECT_TRUE(f.isEnabled());

    // Listed, the press goes on to the checks and the calculation.
    m_dialogs->clear();
    // Building the row with the list as its parent adds it at once and gives the list ownership.
    // Column 0 carries the number of the declaration.
    new QTreeWidgetItem(f.lstCancel, QStringList{anterior});
    QTest::mouseClick(f.BPresup, Qt::LeftButton);
    // Other boxes may appear on this press; only 6005 is ruled out.
    for (const Dialogs::MessageBox &m : m_dialogs->messages())
        EXPECT_NE(m.text, QStringLiteral("6005 - Mensaje 6005"));
}

// "Ac&eptar" runs the cancellation rules after the locally bought inputs: a line without its
// weighting factor is refused, the cancellations come forward and nothing is stored.
TEST_P(FItemPresupuestoChequeosTest, AcceptRefusedByACancellationRule)
{
    if (IsSkipped())
        return;
    suspensivo();
    SimFixture sim;
    Constantes::gMainHost = QStringLiteral("NODOT");
    // Services are routed to the simulator before the form is built, so that requests can be
    // counted at the end.
    sim.routeServices(db(), Constantes::gMainHost);
    FItem &f = itemValido();
    // The row starts with 21 empty columns and three are filled. The weighting factor is among
    // those left empty, which is what gets the line refused.
    QStringList linea(21);
    linea[0] = QStringLiteral("24001IC04000101S");
    linea[4] = QStringLiteral("10,000000");
    linea[10] = QStringLiteral("N");
    // Verified when it was inserted: the central system is not asked again.
    FItemFilas::ponEtiqueta(new QTreeWidgetItem(f.lstCancel, linea), Constantes::gSi);
    f.gAraCall->Nart = QStringLiteral("0001");
    f.TInfo->setCurrentIndex(FItem::TabMontos);
    // The budget was accepted: the button is open.
    f.gAraCall->CArtStuDev = Constantes::gValido;
    f.BOk->setEnabled(true);
    f.BOk->setFocus();
    QTest::keyClick(f.BOk, Qt::Key_Space);

    ASSERT_EQ(m_dialogs->messages().size(), 1) << ultimoMensaje().toStdString();
    EXPECT_TRUE(ultimoMensaje().contains(u"Factor de ponderación")) << ultimoMensaje().toStdString();
    EXPECT_EQ(m_dialogs->messages()[0].title, u"Error");
    EXPECT_EQ(f.TInfo->currentIndex(), int(FItem::TabCancelaciones));
    EXPECT_TRUE(f.isEnabled());
    EXPECT_TRUE(modificado(f));
    EXPECT_EQ(FItem::Cargada(), &f); // still open
    Recordset rs;
    // Neither the local table nor the service may have received the item: no ART row and no
    // "so_art_c" request.
    db().GetRs(QStringLiteral("SELECT COUNT(*) FROM ART WHERE IDDT = ?"), {Id}, rs);
    EXPECT_EQ(rs.value(0).toInt(), 0);
    EXPECT_EQ(sim.server().requestCount(QStringLiteral("so_art_c")), 0);
}

} // namespace
