/*
 * Types values into the fields of the declaration header form, leaves each with Enter, and checks
 * what the form makes of them: the message shown, where the focus ends and what changes in other
 * fields. Every test works inside nueva(), which opens the form with F3 and has the type IC04
 * accepted before the test's own steps. A refused field keeps the focus, so tests follow a refusal
 * with a valid or empty value before they move on. Boxes pile up until cajas() takes them, so each
 * step reads its own. The last tests walk the form with Tab and compare the order with the one in
 * which it reads.
 */
#include "CaratulaValidaDatos.h"
#include "Entrel.h"
#include "FCaratula.h"
#include "FMain.h"
#include "MainMenu.h"
#include "MenuFnc.h"
#include "OrdenTab.h"
#include "ScriptedDialogs.h"
#include "WhenModal.h"
#include "frmDecOfic.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <functional>

namespace {

// The header form of a new declaration of destination type IC04 (the storage deposit, the
// office and the authorisation opened as optional), with the register of CaratulaValidaTest;
// the fields are typed into and left with Enter, as the broker does.
class FCaratulaValidaForm : public CaratulaValidaTest
{
protected:
    // The indicators in GEN are changed before a form exists, because accepting IC04 in nueva() is
    // what turns them into field states. Waiting for the window to be exposed is enough here,
    // since nueva() activates the windows it needs.
    void SetUp() override
    {
        CaratulaValidaTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The fields IC04 makes mandatory are optional here, so that a case may leave empty
        // those it does not test: a mandatory field is refused when left empty.
        db().Execute(QStringLiteral(
            "UPDATE GEN SET IDAL = 'F', CDDTBURDST = 'F', "
            "NDDTNUMCVT = 'F', NDDTIMMIOE = 'F', CDDTPAIDST = 'F', "
            "CDDTDEVFOB = 'F', MDDTFOB = 'F', CDDTDEVASS = 'F', "
            "CDDTDEVFLE = 'F', CDDTINCOTE = 'F', CDDTMOT = 'F' WHERE ISTA = 'IC04'"));
        FMain &w = FMain::Carga();
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        MenuFnc::HabilitaMenuConexion();
    }

    // The picker goes first, since a test that fails halfway may leave it behind; then the form,
    // then the main window. Deleting a null instance does nothing.
    void TearDown() override
    {
        delete frmDecOfic::instance();
        delete FCaratula::instance();
        delete FMain::instance();
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        DbTest::TearDown();
    }

    // Opens a new declaration with F3, accepts IC04 and runs `act`; the form is cancelled
    // afterwards.
    void nueva(const std::function<void(FCaratula &)> &act)
    {
        bool corrio = false;
        const WhenModal modal([&](QWidget *w) {
            auto *f = qobject_cast<FCaratula *>(w);
            // Another window only leaves corrio false, so the failure is reported once, after the
            // key press.
            if (!f)
                return;
            corrio = true;
            QApplication::setActiveWindow(f);
            if (QTest::qWaitForWindowActive(f)) {
                teclea("AcIsta", "IC04");
                // With IC04 refused the pages stay closed and every later step would fail for the
                // same reason, so the refusal is reported in its place.
                if (m_dialogs->shown().isEmpty())
                    act(*f);
                else
                    ADD_FAILURE() << "IC04 refused: " << textos().join(u'|').toStdString();
            }
            // Asks for the instance again, as `act` may have closed the form and left f pointing
            // to a deleted object.
            if (FCaratula::instance() && FCaratula::instance()->isVisible())
                FCaratula::instance()->findChild<QPushButton *>(QStringLiteral("BCancel"))->click();
        });
        QApplication::setActiveWindow(&FMain::Carga());
        QTest::keyClick(&FMain::Carga(), Qt::Key_F3);
        EXPECT_TRUE(corrio) << "the header form did not open";
    }

    // A misspelt name stops at the assertion in builds that keep Q_ASSERT, close to its cause. The
    // form has to be open.
    static Entrel *campo(const char *nombre)
    {
        auto *field = FCaratula::instance()->findChild<Entrel *>(QString::fromLatin1(nombre));
        Q_ASSERT(field);
        return field;
    }
    // For labels, buttons, lists and the pages, which are not Entrel fields. It gives null when no
    // child has that name and type.
    template <typename W> static W *control(const char *nombre)
    {
        return FCaratula::instance()->findChild<W *>(QString::fromLatin1(nombre));
    }
    static QString etiqueta(const char *nombre) { return control<QLabel>(nombre)->text(); }
    static bool conFoco(const char *nombre) { return campo(nombre)->lineEdit()->hasFocus(); }

    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // Types the text over what the field holds and leaves it with Enter.
    static void teclea(const char *nombre, const QString &texto)
    {
        // Enters the field, lets the events of entering finish, and only then replaces the text,
        // so nothing done on entry can undo the selection. Leaving with Enter is what runs the
        // field's check.
        QLineEdit *edit = campo(nombre)->lineEdit();
        edit->setFocus();
        settle();
        edit->selectAll();
        // Typing an empty text sends no keys at all, so without this key a call meant to empty the
        // field would leave the old value in it.
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, texto);
        QTest::keyClick(edit, Qt::Key_Return);
        settle();
    }
    // Lets the tables and literals of the tests be plain char strings; they are read as UTF-8.
    static void teclea(const char *nombre, const char *texto)
    {
        teclea(nombre, QString::fromUtf8(texto));
    }

    QStringList textos() const
    {
        QStringList t;
        for (const Dialogs::MessageBox &m : m_dialogs->messages())
            t << m.text;
        return t;
    }
    // The boxes shown since the last call, then forgotten.
    QStringList cajas()
    {
        // Copied before the clearing. Titles are lost along with the texts, so a test that wants a
        // title has to read messages() before it calls this.
        const QStringList t = textos();
        m_dialogs->clear();
        return t;
    }
    // Builds the one-element list that cajas() gives for a single numbered message: error(422) is
    // "422 - Mensaje 422". The suffix follows directly, as in "520 - Mensaje 520 (DDT.MDDTFOB)".
    // Comparing with it also proves that there was exactly one box.
    static QStringList error(int numero, const char *sufijo = "")
    {
        return {QStringLiteral("%1 - Mensaje %1%2").arg(numero).arg(QLatin1String(sufijo))};
    }
};
ZEL_DB_TEST_SUITE(FCaratulaValidaForm);

// Runs the same field through three refusals and one acceptance. The accepted number comes last
// because the focus stays in the field until then.
TEST_P(FCaratulaValidaForm, TheImporterIsLookedUpAndNamedOrRefusedWithItsMessage)
{
    nueva([&](FCaratula &f) {
        const struct
        {
            const char *why;
            const char *cuit;
            QStringList cajas;
            const char *nombre;
        } casos[] = {
            {"not in the register", "20314567898", error(422), ""},
            {"suspended", "20123456786", error(420), ""},
            {"habitual, entered 364 days ago", "30722222225", error(421), ""},
            {"active", "30701234568", {}, "Importadora Ficticia del Sur S.A."},
        };
        for (const auto &c : casos) {
            // The label and the mark are reset for each case, so a name or a mark found afterwards
            // comes from this case and not from the one before.
            control<QLabel>("LaLddtnomioeDesc")->clear();
            f.gDDTModif = false;
            teclea("AcNddtimmioe", c.cuit);
            // Kept aside because cajas() on the next line empties the record, and the titles are
            // compared further down.
            const QList<Dialogs::MessageBox> vistas = m_dialogs->messages();
            EXPECT_EQ(cajas(), c.cajas) << c.why;
            EXPECT_EQ(etiqueta("LaLddtnomioeDesc"), QString::fromUtf8(c.nombre)) << c.why;
            // Expected for refusals as well: having checked a new importer is enough to mark the
            // header.
            EXPECT_TRUE(f.gDDTModif) << c.why;
            EXPECT_EQ(conFoco("AcNddtimmioe"), !c.cajas.isEmpty()) << c.why;
            if (!vistas.isEmpty()) {
                // The number missing from the register has a title of its own; the suspended and
                // the habitual importer share the usual error title.
                EXPECT_EQ(vistas.first().title,
                          c.cajas == error(422)
                              ? QStringLiteral("34 - Mensaje 34")
                              : QStringLiteral("Sistema Informático VELNA - Error"))
                    << c.why;
            }
        }
        EXPECT_FALSE(QApplication::overrideCursor()) << "the hourglass is gone";
    });
}

TEST_P(FCaratulaValidaForm, CodesOfTheTopOfTheFormAreRefusedWithTheirMessages)
{
    nueva([&](FCaratula &) {
        // Each field gets a wrong code first and a right one next. The right one is needed to
        // release the focus before the next field is tried.
        const struct
        {
            const char *campo;
            const char *valor;
            QStringList cajas;
        } casos[] = {
            {"AcCddtiva", "X", error(2020)},
            {"AcCddtiva", "I", {}},
            {"AcCddtpaidst", "999", error(440)},
            {"AcCddtpaidst", "203", {}},
        };
        for (const auto &c : casos) {
            teclea(c.campo, c.valor);
            EXPECT_EQ(cajas(), c.cajas) << c.campo << " " << c.valor;
            EXPECT_EQ(conFoco(c.campo), !c.cajas.isEmpty()) << c.campo << " " << c.valor;
        }
    });
}

// The deadline has two sources, the motive and the transit time between the signed-in office and
// the destination office. The test changes the office step by step and reads from the value and
// the use of the field which source is in force.
TEST_P(FCaratulaValidaForm, TheOfficeAndTheMotiveSetTheDeadline)
{
    nueva([&](FCaratula &) {
        Entrel *plazo = campo("AcQddtregsus");
        teclea("AcCddtmot", "M01");
        ASSERT_TRUE(cajas().isEmpty());
        EXPECT_EQ(plazo->text(), QStringLiteral("30")) << "the motive's deadline";
        EXPECT_EQ(plazo->typeUse(), Entrel::UseOptional);

        // An import to another office travels in transit: the deadline is the transit time.
        teclea("AcCddtBurdst", "002");
        EXPECT_TRUE(cajas().isEmpty());
        // The transit time of 10 replaces the motive's 30, and the field is now shown only, so it
        // cannot be typed over.
        EXPECT_EQ(plazo->text(), QStringLiteral("10"));
        EXPECT_EQ(plazo->typeUse(), Entrel::UseShown);

        // A transit time of 0 refuses the office without a message; no row at all, with 2222.
        teclea("AcCddtBurdst", "003");
        EXPECT_TRUE(cajas().isEmpty());
        // With no message to compare, the focus that stays is the only sign of this refusal.
        EXPECT_TRUE(conFoco("AcCddtBurdst"));
        teclea("AcCddtBurdst", "005");
        EXPECT_EQ(cajas(), error(2222));
        EXPECT_TRUE(conFoco("AcCddtBurdst"));

        // The signed-in office: the motive is checked again and gives its deadline back.
        teclea("AcCddtBurdst", "001");
        EXPECT_TRUE(cajas().isEmpty());
        EXPECT_EQ(plazo->text(), QStringLiteral("30"));
        EXPECT_EQ(plazo->typeUse(), Entrel::UseOptional) << "back to its indicator's state";

        // An export never looks at the transit rows.
        Constantes::gImpExp = QStringLiteral("E");
        teclea("AcCddtBurdst", "005");
        // Office 005 gave 2222 on the import above. Getting 450 instead shows that the transit
        // rows were passed over and the motive M01, entered for an import, was checked again.
        EXPECT_EQ(cajas(), error(450)) << "the import motive is checked again on an export";
    });
}

// The same rule from the other side: here the office is already given and the motive brings in the
// transit time.
TEST_P(FCaratulaValidaForm, TheTransitMotiveTakesTheTransitTimeAsItsDeadline)
{
    nueva([&](FCaratula &) {
        Entrel *plazo = campo("AcQddtregsus");
        teclea("AcCddtBurdst", "002");
        // Called only to forget what this step may have shown, so that the next check sees the
        // motive's boxes alone.
        cajas();
        teclea("AcCddtmot", "TRAN");
        EXPECT_TRUE(cajas().isEmpty());
        EXPECT_EQ(plazo->text(), QStringLiteral("10")) << "the transit time, not the motive's";
        EXPECT_EQ(plazo->typeUse(), Entrel::UseShown);
        EXPECT_FALSE(conFoco("AcCddtmot"));

        // No transit row for the two offices: the motive is refused and the office is to be
        // checked again.
        teclea("AcCddtBurdst", "");
        cajas();
        teclea("AcCddtmot", "TRAN");
        EXPECT_EQ(cajas(), error(2222));
        EXPECT_TRUE(conFoco("AcCddtmot"));
        // The mark that the text was checked is taken from the office, so its check runs again the
        // next time it is left, although its text has not changed.
        EXPECT_FALSE(campo("AcCddtBurdst")->isTextOk());
    });
}

TEST_P(FCaratulaValidaForm, ARefusedMotiveEmptiesAuthorisationAndDeadline)
{
    nueva([&](FCaratula &) {
        teclea("AcCddtmot", "M01");
        teclea("AcNddtnumcvt", "AUT-1");
        // Makes sure there is a deadline to lose, as otherwise the empty field expected after the
        // refusal would prove nothing.
        ASSERT_EQ(campo("AcQddtregsus")->text(), QStringLiteral("30"));
        teclea("AcCddtmot", "E01");
        // E01 is refused on an import. The authorisation and the deadline belonged to the earlier
        // motive and must not stay beside a refused one.
        EXPECT_EQ(cajas(), error(450));
        EXPECT_TRUE(campo("AcNddtnumcvt")->text().isEmpty());
        EXPECT_TRUE(campo("AcQddtregsus")->text().isEmpty());
        EXPECT_TRUE(conFoco("AcCddtmot"));

        // A motive without its own deadline puts 0 there, which the deadline refuses.
        teclea("AcCddtmot", "M02");
        EXPECT_TRUE(cajas().isEmpty());
        EXPECT_EQ(campo("AcQddtregsus")->text(), QStringLiteral("0"));
        // The 0 put there by the motive passes until the field itself is left, so the test types
        // it again to run the check. 15 is then accepted.
        teclea("AcQddtregsus", "0");
        EXPECT_EQ(cajas(), error(2135));
        teclea("AcQddtregsus", "15");
        EXPECT_TRUE(cajas().isEmpty());
    });
}

// The deposit number is refused for different reasons, each with a message of its own: the number
// itself, another office, a type that is not a deposit. The sale date is tried on both sides of
// its limit: 16/03/2005 is refused and 15/03/2005, the limit itself, passes.
TEST_P(FCaratulaValidaForm, StorageDepositAndSaleDateAreCheckedAsLeft)
{
    nueva([&](FCaratula &) {
        const struct
        {
            const char *campo;
            QString valor;
            QStringList cajas;
        } casos[] = {
            {"AcIdal", QStringLiteral("05001AL01000001A"), error(402)},
            {"AcIdal", numeroDeposito("002", "AL01", "000001"), error(9106)},
            {"AcIdal", numeroDeposito("001", "IC04", "000001"), error(9076)},
            {"AcIdal", numeroDeposito("001", "AL01", "000001"), {}},
            {"AcDddtdjv", QStringLiteral("16/03/2005"), error(460)},
            {"AcDddtdjv", QStringLiteral("15/03/2005"), {}},
        };
        for (const auto &c : casos) {
            teclea(c.campo, c.valor);
            EXPECT_EQ(cajas(), c.cajas) << c.campo << " " << c.valor.toStdString();
        }
    });
}

TEST_P(FCaratulaValidaForm, TheStorageDepositButtonTakesTheDeclarationOfThePicker)
{
    nueva([&](FCaratula &) {
        const QString elegida = numeroDeposito("001", "AL01", "000042");
        bool abierto = false;
        // A second modal window inside the callback of the first. The handler has to be in place
        // before F4, because that key press returns only when the picker has closed.
        const WhenModal picker([&](QWidget *w) {
            auto *p = qobject_cast<frmDecOfic *>(w);
            if (!p)
                return;
            abierto = true;
            EXPECT_EQ(p->adcDde->text(), QStringLiteral("15/03/2005"));
            EXPECT_EQ(p->adcHta->text(), QStringLiteral("15/03/2005"));
            EXPECT_TRUE(p->gDeclaracion.isEmpty());
            // The row the on-line query would list.
            auto *fila = new QTreeWidgetItem(p->lstDec, QStringList{elegida});
            p->lstDec->setCurrentItem(fila);
            // Closes the picker with the row above as its current one; the form then copies that
            // number into AcIdal. The row belongs to the list, which deletes it.
            p->cmdExit->click();
        });
        QLineEdit *edit = campo("AcIdal")->lineEdit();
        edit->setFocus();
        // On this field F4 opens the picker window instead of the drop-down list it opens on the
        // destination type.
        QTest::keyClick(edit, Qt::Key_F4);
        settle();
        EXPECT_TRUE(abierto);
        EXPECT_EQ(campo("AcIdal")->text(), elegida);
        EXPECT_EQ(frmDecOfic::instance(), nullptr) << "the picker is unloaded";
    });
}

// Fills the three currencies and amounts in the order of the form and watches the percentage open.
// It is derived in both directions: an insurance of 12 on 1000 + 200 gives 1%, and typing 2,5
// turns the insurance into 30,00.
TEST_P(FCaratulaValidaForm, OneCurrencyGivesThePercentageAndThePercentageTheInsurance)
{
    nueva([&](FCaratula &f) {
        teclea("AcCddtdevfob", "DOL");
        teclea("AcMddtfob", "1000");
        teclea("AcCddtdevfle", "DOL");
        // An amount becomes mandatory as soon as its currency is given.
        EXPECT_EQ(campo("AcMddtfle")->typeUse(), Entrel::UseMandatory);
        teclea("AcMddtfle", "200");
        EXPECT_EQ(campo("AcPorcen")->typeUse(), Entrel::UseNotApplicable)
            << "no insurance currency yet";
        teclea("AcCddtdevass", "DOL");
        EXPECT_NE(campo("AcPorcen")->typeUse(), Entrel::UseNotApplicable);
        EXPECT_TRUE(conFoco("AcMddtass")) << "one currency: on to its amount, as it reads";
        teclea("AcMddtass", "12");
        ASSERT_TRUE(cajas().isEmpty());
        // 12 / (1000 + 200) x 100 = 1. The value is compared as a decimal, so the way the field
        // writes it does not matter.
        EXPECT_EQ(campo("AcPorcen")->value().toDecimal(), Decimal(1));
        EXPECT_TRUE(campo("AcPorcen")->isTextOk());

        teclea("AcPorcen", "2,5");
        EXPECT_EQ(campo("AcMddtass")->text(), QStringLiteral("30,00")) << "(1000 + 200) x 2.5%";

        // Each amount refuses 0 and names its column; 0,01 passes.
        const struct
        {
            const char *campo;
            QStringList cajas;
        } ceros[] = {{"AcMddtfob", error(520, " (DDT.MDDTFOB)")},
                     {"AcMddtfle", error(520, " (DDT.MDDTFLE)")},
                     {"AcMddtass", error(520, " (DDT.MDDTASS)")},
                     {"AcPorcen", error(521)}};
        // The 0 leaves the focus in the field, and the 0,01 after it lets the next field be
        // entered. The mark is reset before each refusal, so that the refusal itself has to set it
        // again.
        for (const auto &c : ceros) {
            f.gDDTModif = false;
            teclea(c.campo, "0");
            EXPECT_EQ(cajas(), c.cajas) << c.campo;
            EXPECT_TRUE(f.gDDTModif) << "a refusal leaves the header modified";
            teclea(c.campo, "0,01");
            EXPECT_TRUE(cajas().isEmpty()) << c.campo;
        }
        teclea("AcCddtdevfob", "OLD");
        EXPECT_EQ(cajas(), error(500));
        // A valid currency has to replace the refused one, or the focus could not move on to the
        // next field.
        teclea("AcCddtdevfob", "DOL");
        teclea("AcCddtincote", "XXX");
        EXPECT_EQ(cajas(), error(470));
        teclea("AcCddtincote", "FOB");
        teclea("AcCddtfacpag", "X");
        EXPECT_EQ(cajas(), error(510));
    });
}

// The link between a currency and its amount, seen from both ends: an amount left without a
// currency is erased without a message, and emptying the currency erases the amount already
// accepted.
TEST_P(FCaratulaValidaForm, AnAmountDoesNotStayWithoutItsCurrency)
{
    nueva([&](FCaratula &) {
        // Typed while its currency is empty: accepted, then erased.
        teclea("AcMddtfob", "500");
        EXPECT_TRUE(cajas().isEmpty());
        EXPECT_TRUE(campo("AcMddtfob")->text().isEmpty());

        teclea("AcCddtdevfle", "EUR");
        teclea("AcMddtfle", "200");
        ASSERT_EQ(campo("AcMddtfle")->text(), QStringLiteral("200,00"));
        // Kept to show that opening the amount for its currency and closing it again leaves the
        // tag as it was.
        const QString tagFlete = campo("AcMddtfle")->tag();
        teclea("AcCddtdevfle", "");
        EXPECT_TRUE(campo("AcMddtfle")->text().isEmpty()) << "clearing the currency";
        EXPECT_EQ(campo("AcMddtfle")->typeUse(), Entrel::UseOptional)
            << "back to the state of its indicator";
        EXPECT_EQ(campo("AcMddtfle")->tag(), tagFlete);

        // Different currencies: no percentage, and no jump to it.
        teclea("AcCddtdevfob", "DOL");
        teclea("AcCddtdevfle", "DOL");
        teclea("AcCddtdevass", "EUR");
        // The FOB amount and the freight are in DOL and the insurance in EUR, and one different
        // currency is enough to close the percentage.
        EXPECT_EQ(campo("AcPorcen")->typeUse(), Entrel::UseNotApplicable);
        EXPECT_FALSE(conFoco("AcPorcen"));
        // With its currency the insurance amount is to be filled before the focus goes on.
        teclea("AcMddtass", "10");
        // A refused insurance currency still recomputes the percentage's state.
        teclea("AcCddtdevass", "OLD");
        EXPECT_EQ(cajas(), error(500));
        EXPECT_EQ(campo("AcPorcen")->typeUse(), Entrel::UseNotApplicable);
    });
}

// Follows the answer S and then N: the first opens the insert button and the reference, the second
// closes them and throws the listed invoices away.
TEST_P(FCaratulaValidaForm, TheInvoicePresenceOpensOrEmptiesTheInvoices)
{
    nueva([&](FCaratula &f) {
        auto *lista = control<QTreeWidget>("lstFact");
        teclea("acPresencia", "X");
        EXPECT_EQ(cajas(), error(2150));
        teclea("acPresencia", "S");
        EXPECT_TRUE(cajas().isEmpty());
        EXPECT_TRUE(f.gDestConFact);
        EXPECT_TRUE(control<QPushButton>("BInsFac")->isEnabled());
        EXPECT_EQ(campo("AcReferencia")->typeUse(), Entrel::UseOptional);
        // Put straight into the list, without the insert button, just so that N has something to
        // remove. The list owns the row.
        new QTreeWidgetItem(lista, QStringList{QStringLiteral("F-1")});
        teclea("acPresencia", "N");
        EXPECT_FALSE(f.gDestConFact);
        EXPECT_FALSE(control<QPushButton>("BInsFac")->isEnabled());
        EXPECT_FALSE(control<QPushButton>("BBajaFac")->isEnabled());
        EXPECT_EQ(campo("AcReferencia")->typeUse(), Entrel::UseNotApplicable);
        EXPECT_EQ(lista->topLevelItemCount(), 0);
    });
}

// One field, AcMcpl, takes its length, mask and list from the code in AcCzcp. The codes are
// entered one after another in the same form, so settings left over from the earlier code would
// show up here.
TEST_P(FCaratulaValidaForm, TheComplementaryCodeShapesItsValue)
{
    nueva([&](FCaratula &f) {
        Entrel *valor = campo("AcMcpl");
        teclea("AcCzcp", "VENC");
        EXPECT_EQ(cajas(), error(300));
        teclea("AcCzcp", "BOOL");
        EXPECT_TRUE(cajas().isEmpty());
        EXPECT_EQ(f.gICPLDIFF, QStringLiteral("D"));
        EXPECT_EQ(valor->maxLength(), 1);
        EXPECT_EQ(valor->typeOfList(), 1);
        teclea("AcMcpl", "X");
        // Count and title are read before cajas(), which forgets them. This box has no number in
        // its text, so error() cannot build it.
        ASSERT_EQ(m_dialogs->messages().size(), 1);
        EXPECT_EQ(m_dialogs->messages().first().title, QStringLiteral("Error"));
        EXPECT_EQ(cajas(),
                  QStringList{QStringLiteral("Valor del dato complementario, código inválido")});
        teclea("AcMcpl", "S");
        EXPECT_TRUE(cajas().isEmpty());

        // Leaving the code empties the value, even with the code unchanged.
        teclea("AcCzcp", "BOOL");
        EXPECT_TRUE(valor->text().isEmpty());
        EXPECT_EQ(valor->typeUse(), Entrel::UseOptional);

        teclea("AcCzcp", "TXT1");
        EXPECT_EQ(valor->maxLength(), 40);
        teclea("AcMcpl", "X");
        // X was refused under BOOL, which takes a single character from a list, and passes under
        // TXT1, which takes up to 40 of free text.
        EXPECT_TRUE(cajas().isEmpty()) << "the same value is a text here";
        teclea("AcCzcp", "NUM1");
        EXPECT_EQ(valor->typeMask(), 7);
        // Three whole digits and two decimals, so the largest value is 999,99.
        EXPECT_EQ(valor->nIntegers(), 3);
        EXPECT_EQ(valor->nDecimals(), 2);
        teclea("AcCzcp", "FEC1");
        EXPECT_EQ(valor->typeMask(), 5);
    });
}

// Goes through the kinds of third party in one form: a wrong type, a number under a type that
// takes none, refused CUITs, one found in the register and one that is not.
TEST_P(FCaratulaValidaForm, AThirdPartyIsACuitOfTheRegisterOrTypedByHand)
{
    nueva([&](FCaratula &) {
        // The importer is filled in first because one of the refused numbers below is this same
        // one: the importer cannot be its own third party.
        teclea("AcNddtimmioe", "30701234568");
        ASSERT_TRUE(cajas().isEmpty());
        teclea("AcTipo", "ZZ");
        EXPECT_EQ(cajas(), error(2020));
        teclea("AcTipo", "DNI");
        EXPECT_TRUE(cajas().isEmpty());
        teclea("AcNumero", "20314567898");
        EXPECT_EQ(cajas(), error(2020)) << "only the CUIT type takes a number";
        // An empty number is accepted, which frees the focus to go back and change the type.
        teclea("AcNumero", "");
        ASSERT_TRUE(cajas().isEmpty());

        teclea("AcTipo", "CUIT");
        // The first number differs from 20314567898 only in its check digit. Weighted 5 4 3 2 7 6
        // 5 4 3 2, the first ten digits add up to 179; 179 mod 11 is 3 and 11 - 3 = 8, so an
        // ending of 0 is wrong.
        const struct
        {
            const char *numero;
            QStringList cajas;
        } rechazos[] = {
            {"20314567890", error(2003)},
            {"30701234568", error(2005)},
            {"20123456786", error(420)},
        };
        for (const auto &r : rechazos) {
            teclea("AcNumero", r.numero);
            EXPECT_EQ(cajas(), r.cajas) << r.numero;
        }

        teclea("AcNumero", "30711111111");
        EXPECT_TRUE(cajas().isEmpty());
        // Shown in the fields' capitals.
        EXPECT_EQ(campo("AcNombre")->text(), QStringLiteral("TERCERO S.R.L."));
        EXPECT_EQ(campo("AcDomicilio")->text(), QStringLiteral("AV. TERCERA 3"));
        // Name and address come from the register and are shown only; the next case, with an
        // unregistered number, has to open them again.
        EXPECT_EQ(campo("AcNombre")->typeUse(), Entrel::UseShown);
        EXPECT_TRUE(control<QPushButton>("BInsTrc")->hasFocus()) << "ready to insert";

        teclea("AcNumero", "20314567898");
        // The importer field refuses this same number with 422, while for a third party it only
        // means that name and address are left to the user.
        EXPECT_TRUE(cajas().isEmpty()) << "not registered: typed by hand";
        EXPECT_TRUE(campo("AcNombre")->text().isEmpty());
        EXPECT_EQ(campo("AcNombre")->typeUse(), Entrel::UseOptional);
        EXPECT_EQ(campo("AcDomicilio")->typeUse(), Entrel::UseOptional);

        // Clearing the type clears the rest.
        teclea("AcNombre", "Otro S.A.");
        teclea("AcTipo", "");
        for (const char *c : {"AcNumero", "AcNombre", "AcDomicilio"})
            EXPECT_TRUE(campo(c)->text().isEmpty()) << c;
    });
}

// The organism is closed to typing under IC04, so the test opens it and calls its check directly.
// The result comes back in `cancel`, where true means refused.
TEST_P(FCaratulaValidaForm, AnUnknownOrganismIsRefusedWithItsOwnText)
{
    nueva([&](FCaratula &f) {
        Entrel *organismo = campo("AcOrganismo");
        organismo->setTypeUse(Entrel::UseOptional);
        bool cancel = false;
        organismo->setText(QStringLiteral("NADIE"));
        organismo->NewValidate(cancel);
        EXPECT_TRUE(cancel);
        EXPECT_EQ(cajas(), QStringList{QStringLiteral("NO existe el organismo")});
        f.gDDTModif = false;
        organismo->setText(QStringLiteral("SENASA"));
        // Reset by hand, as the true left by the first call would otherwise look like a second
        // refusal.
        cancel = false;
        organismo->NewValidate(cancel);
        EXPECT_FALSE(cancel);
        EXPECT_EQ(etiqueta("lblDecOrganismo"), QStringLiteral("Sanidad"));
        EXPECT_FALSE(f.gDDTModif) << "the organism does not mark the header";
    });
}

// The page strip is no stop of its own: Tab from the last field above the pages goes into the
// page shown, so that what is typed next lands in its first field.
TEST_P(FCaratulaValidaForm, TabGoesFromTheFieldsAboveIntoThePageNotItsStrip)
{
    nueva([&](FCaratula &f) {
        teclea("AcCddtdevfob", "DOL");
        auto *tinfo = control<QTabWidget>("TInfo");
        for (int pagina : {0, 1}) {
            SCOPED_TRACE(tinfo->tabText(pagina).toStdString());
            tinfo->setCurrentIndex(pagina);
            settle();
            // Walks the focus chain backwards from the tab strip to the last control a user could
            // have stopped at. Controls inside the pages, and those disabled, hidden or not
            // reached with Tab, are passed over. The chain is a ring, so coming back to the strip
            // means that there is none.
            QWidget *antes = tinfo->tabBar()->previousInFocusChain();
            while (antes != tinfo->tabBar() &&
                   (tinfo->isAncestorOf(antes) || !(antes->focusPolicy() & Qt::TabFocus) ||
                    !antes->isEnabled() || !antes->isVisible()))
                antes = antes->previousInFocusChain();
            ASSERT_NE(antes, tinfo->tabBar());
            // A single Tab from that control; the names of the controls visited go into the
            // failure text.
            const QStringList visitados = OrdenTab::conTab(OrdenTab::control(antes), 1);
            QWidget *foco = QApplication::focusWidget();
            EXPECT_NE(foco, tinfo->tabBar()) << visitados.join(u' ').toStdString();
            EXPECT_TRUE(foco && tinfo->widget(pagina)->isAncestorOf(foco))
                << visitados.join(u' ').toStdString();
            // Leaving a field may have shown a box, which is not what this test is about.
            m_dialogs->clear();
        }
        Q_UNUSED(f);
    });
}

// Tab walks every page of the header as it reads, row by row, each currency before its amount,
// with the currencies typed as one (when the percentage opens too).
TEST_P(FCaratulaValidaForm, TabWalksEachPageInReadingOrder)
{
    // The three equal currencies open the percentage, so it takes part in the walk of its page as
    // well.
    nueva([&](FCaratula &f) {
        teclea("AcCddtdevfob", "DOL");
        teclea("AcCddtdevfle", "DOL");
        teclea("AcCddtdevass", "DOL");
        // With their currencies the amounts are to be filled: a walk leaving one empty stops.
        teclea("AcMddtfob", "100");
        teclea("AcMddtfle", "10");
        teclea("AcMddtass", "1");
        auto *tinfo = control<QTabWidget>("TInfo");
        for (int pagina = 0; pagina < tinfo->count(); ++pagina) {
            // Tab cannot enter a page that IC04 leaves closed, and a page with fewer than two
            // controls has no order to compare.
            if (!tinfo->isTabEnabled(pagina))
                continue;
            tinfo->setCurrentIndex(pagina);
            settle();
            QWidget *area = tinfo->widget(pagina);
            const QStringList lectura = OrdenTab::deLectura(area);
            if (lectura.size() < 2)
                continue;
            SCOPED_TRACE(tinfo->tabText(pagina).toStdString());
            // Starts at the first control in reading order and presses Tab once less than there
            // are controls, which ends on the last one: with five controls, four presses.
            const QStringList recorrido = OrdenTab::conTab(
                area->findChild<QWidget *>(lectura.first()), int(lectura.size()) - 1);
            // A field left may close the next one (no invoices: no reference), so the order
            // is read again once walked.
            const QStringList despues = OrdenTab::deLectura(area);
            // When a control closed during the walk, the second reading is the shorter list, so
            // the walk is cut to its length. Joined into one text, the two orders can be read side
            // by side in a failure.
            EXPECT_EQ(recorrido.mid(0, despues.size()).join(u' ').toStdString(),
                      despues.join(u' ').toStdString())
                << textos().join(u'|').toStdString();
            m_dialogs->clear();
        }
        Q_UNUSED(f);
    });
}

} // namespace
