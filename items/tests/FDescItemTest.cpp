/*
 * Drives the description window with key and mouse events and checks what it hands back through
 * its public fields. A test sets gDescArt, gCodRotulo and gValRotulo on the one form
 * FDescItem::Default() gives, calls abre() with an item type, and reads the same fields and gVal
 * once the window has closed. The item type decides, through the NOX rows written beforehand,
 * which boxes are in use and how long the text may be, so bloques() has to run before a type "D"
 * window opens. The last tests reach the window through the item form's buttons instead.
 */
#include "DescFixture.h"

#include "CAraCall.h"
#include "Entrel.h"
#include "FDescItem.h"
#include "ScriptedDialogs.h"
#include "WhenModal.h"

#include <QClipboard>
#include <QDate>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <functional>

namespace {

class FDescItemTest : public DescFixture
{
protected:
    // Opens the window for the item type and runs the user's part once it is up.
    void abre(const QString &tipo, bool soloLectura, const std::function<void(FDescItem &)> &usuario)
    {
        FDescItem &w = FDescItem::Default();
        // Armed before InitForm, which does not return until the window has closed: the lambda is
        // the only chance to act while it is up.
        const WhenModal modal([&](QWidget *) {
            w.activateWindow();
            if (!QTest::qWaitForWindowActive(&w))
                ADD_FAILURE() << "the window did not become active";
            usuario(w);
            // A user part may end with the window still open, for instance after a refused accept;
            // without this Escape InitForm would keep waiting.
            if (w.isVisible())
                QTest::keyClick(w.cmdCancel, Qt::Key_Escape);
        });
        w.InitForm(nullptr, QStringLiteral("IC04"), tipo, soloLectura);
        EXPECT_FALSE(w.isVisible());
    }

    // Each character as a key of its own; letters beyond ASCII carry their text.
    static void teclea(QWidget *donde, const QString &texto)
    {
        donde->setFocus();
        for (const QChar c : texto) {
            if (c.unicode() < 0x80)
                QTest::keyClick(donde, char(c.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, donde, Qt::Key_unknown, QString(c),
                                    Qt::NoModifier);
        }
    }
    static void tecleaCampo(Entrel *campo, const QString &texto)
    {
        campo->lineEdit()->setFocus();
        // Selecting all makes the new text replace the old value, where teclea() adds to what the
        // box holds.
        campo->lineEdit()->selectAll();
        QTest::keyClicks(campo->lineEdit(), texto);
        QTest::keyClick(campo->lineEdit(), Qt::Key_Return);
    }
    static void acepta(FDescItem &w) { QTest::mouseClick(w.cmdValid, Qt::LeftButton); }
};
ZEL_DB_TEST_SUITE(FDescItemTest);

TEST_P(FDescItemTest, TypedLettersBecomeCapitalsAndLeavingCleansTheText)
{
    bloques(2);
    abre(QStringLiteral("D"), false, [](FDescItem &w) {
        // Types ñu a'b°. While typing only the case changes, giving ÑU A'B°; the Tab that leaves
        // the box then turns the apostrophe into a double quote and the degree sign into a full
        // stop.
        teclea(w.TDesc, QStringLiteral("\xF1u a'b\xB0"));
        EXPECT_EQ(w.TDesc->toPlainText(), QStringLiteral("\xD1U A'B\xB0"));
        QTest::keyClick(w.TDesc, Qt::Key_Tab);
        EXPECT_EQ(w.TDesc->toPlainText(), QStringLiteral("\xD1U A\"B."));
    });
}

TEST_P(FDescItemTest, ADescriptionOnTwoLinesComesBackAsOne)
{
    bloques(2);
    FDescItem::Default().gDescArt = QStringLiteral("VIEJA");
    abre(QStringLiteral("D"), false, [&](FDescItem &w) {
        EXPECT_EQ(w.TDesc->toPlainText(), u"VIEJA");
        EXPECT_FALSE(w.gVal);
        w.TDesc->clear();
        teclea(w.TDesc, QStringLiteral("  uno"));
        QTest::keyClick(w.TDesc, Qt::Key_Return);
        teclea(w.TDesc, QStringLiteral("dos "));
        acepta(w);
    });
    FDescItem &w = FDescItem::Default();
    EXPECT_TRUE(w.gVal);
    // The outer blanks of both lines are gone and the line break has become one space.
    EXPECT_EQ(w.gDescArt, u"UNO DOS");
    EXPECT_TRUE(m_dialogs->messages().isEmpty());
}

TEST_P(FDescItemTest, TheBlockCountLimitsWhatCanBeTyped)
{
    bloques(3);
    abre(QStringLiteral("D"), false, [](FDescItem &w) {
        // Three blocks hold 750 characters, 250 each, so the last ten of the 760 typed are
        // refused.
        teclea(w.TDesc, QString(760, u'x'));
        EXPECT_EQ(w.TDesc->toPlainText(), QString(750, u'X'));
        acepta(w);
    });
    EXPECT_EQ(FDescItem::Default().gDescArt.size(), 750);
}

// A full box refuses what is typed or pasted beyond its limit and keeps its own text whole,
// wherever the cursor stands.
TEST_P(FDescItemTest, AFullBoxKeepsItsTextWhereverTheCursorStands)
{
    // One block is 250 characters and the text has 244 + 5 = 249, which leaves room for one: the a
    // goes in at the front as A, the b is refused and FINAL is not pushed out.
    bloques(1);
    FDescItem &w = FDescItem::Default();
    w.gDescArt = QString(244, u'B') + QStringLiteral("FINAL");
    abre(QStringLiteral("D"), false, [](FDescItem &w) {
        w.TDesc->setFocus();
        QTest::keyClick(w.TDesc, Qt::Key_Home, Qt::ControlModifier);
        teclea(w.TDesc, QStringLiteral("ab"));
        EXPECT_EQ(w.TDesc->toPlainText(), u'A' + QString(244, u'B') + QStringLiteral("FINAL"));
        QGuiApplication::clipboard()->setText(QStringLiteral("XYZ"));
        QTest::keyClick(w.TDesc, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(w.TDesc->toPlainText(), u'A' + QString(244, u'B') + QStringLiteral("FINAL"));
        acepta(w);
    });
    EXPECT_EQ(w.gDescArt, u'A' + QString(244, u'B') + QStringLiteral("FINAL"));

    // Room for part of a paste: its head goes in.
    w.gDescArt = QString(240, u'B') + QStringLiteral("FINAL");
    // Here 240 + 5 = 245 characters are taken, so only the first five of the nine pasted go in.
    abre(QStringLiteral("D"), false, [](FDescItem &w) {
        w.TDesc->setFocus();
        QTest::keyClick(w.TDesc, Qt::Key_Home, Qt::ControlModifier);
        QGuiApplication::clipboard()->setText(QStringLiteral("123456789"));
        QTest::keyClick(w.TDesc, Qt::Key_V, Qt::ControlModifier);
        acepta(w);
    });
    EXPECT_EQ(w.gDescArt, QStringLiteral("12345") + QString(240, u'B') + QStringLiteral("FINAL"));
}

// The limit of one item type's opening does not cut the description of the next one.
TEST_P(FDescItemTest, EachOpeningShowsTheWholeDescription)
{
    bloques(3);
    // Type "E" allows one block, 250 characters, against 750 for "D"; the 700 letters used below
    // fit only the second.
    nox(QStringLiteral("E"), {{QStringLiteral("CNOXDESC"), QStringLiteral("S")},
                              {QStringLiteral("CNOXQBLQ"), QStringLiteral("1")},
                              {QStringLiteral("CNOXROTU"), QStringLiteral("S")}});
    abre(QStringLiteral("E"), false, [](FDescItem &w) { w.cmdCancel->click(); });
    FDescItem &w = FDescItem::Default();
    const QString larga = QString(700, u'C');
    w.gDescArt = larga;
    abre(QStringLiteral("D"), false, [](FDescItem &w) { acepta(w); });
    EXPECT_EQ(w.gDescArt, larga);
    // The 700 letters are over this type's limit; cancelling must leave gDescArt untouched,
    // because the next opening shows its text from there.
    abre(QStringLiteral("E"), false, [](FDescItem &w) { w.cmdCancel->click(); });
    abre(QStringLiteral("D"), true, [&](FDescItem &w) {
        EXPECT_EQ(w.TDesc->toPlainText(), larga);
        acepta(w);
    });
    EXPECT_EQ(w.gDescArt, larga);
}

TEST_P(FDescItemTest, AcceptAsksForTheDescriptionWhereOneApplies)
{
    bloques(2);
    abre(QStringLiteral("D"), false, [&](FDescItem &w) {
        // Both rounds run in the same open window, first with Return alone, then with three blanks
        // and Return; each refused accept shows one message, hence the two counted below.
        for (const QString &tecleado : {QString(), QStringLiteral("   ")}) {
            teclea(w.TDesc, tecleado);
            QTest::keyClick(w.TDesc, Qt::Key_Return); // a line break alone is no description
            acepta(w);
            EXPECT_TRUE(w.isVisible());
        }
    });
    const auto mensajes = m_dialogs->messages();
    ASSERT_EQ(mensajes.size(), 2);
    EXPECT_EQ(mensajes.at(0).text, u"Debe informar la descripcion de la mercaderia");
    EXPECT_EQ(mensajes.at(0).icon, Dialogs::Icon::Critical);
    EXPECT_FALSE(FDescItem::Default().gVal);
}

// Labels only: the description is emptied and not asked for; a label code shows its
// description, a code of no label of the subregime keeps the focus.
TEST_P(FDescItemTest, LabelsOnlyAndTheLabelCode)
{
    FDescItem::Default().gDescArt = QStringLiteral("VIEJA");
    abre(QStringLiteral("L"), false, [&](FDescItem &w) {
        EXPECT_FALSE(w.TDesc->isEnabled());
        EXPECT_TRUE(w.TDesc->toPlainText().isEmpty());
        // The old text is gone from gDescArt as soon as the window is up, before any accept.
        EXPECT_TRUE(w.gDescArt.isEmpty());
        EXPECT_EQ(w.acCodRotulo->typeUse(), Entrel::UseMandatory);
        // R999 is in no RSR row, so Return does not move on and no description appears; R001 is
        // then taken in the same field.
        tecleaCampo(w.acCodRotulo, QStringLiteral("r999"));
        EXPECT_TRUE(w.acCodRotulo->lineEdit()->hasFocus());
        EXPECT_TRUE(w.lblDescRotulo->text().isEmpty());
        tecleaCampo(w.acCodRotulo, QStringLiteral("r001"));
        EXPECT_EQ(w.lblDescRotulo->text(), u"MARCA");
        tecleaCampo(w.acValRotulo, QStringLiteral("azul  "));
        acepta(w);
    });
    FDescItem &w = FDescItem::Default();
    EXPECT_TRUE(w.gVal);
    EXPECT_TRUE(w.gDescArt.isEmpty());
    EXPECT_EQ(w.gCodRotulo, u"R001");
    EXPECT_EQ(w.gValRotulo, u"AZUL");
}

TEST_P(FDescItemTest, NeitherAppliesLeavesTheLabelFieldsOutOfUse)
{
    // Type "N" has no NOX row, yet InitForm still opens the window, and accept has nothing to ask
    // for. Refusing such a type is left to the item form's button.
    abre(QStringLiteral("N"), false, [](FDescItem &w) {
        EXPECT_FALSE(w.TDesc->isEnabled());
        EXPECT_EQ(w.acCodRotulo->typeUse(), Entrel::UseNotApplicable);
        EXPECT_EQ(w.acValRotulo->typeUse(), Entrel::UseNotApplicable);
        acepta(w);
    });
    EXPECT_TRUE(FDescItem::Default().gVal);
}

TEST_P(FDescItemTest, ReadOnlyShowsAndHandsBackTheValues)
{
    bloques(2);
    FDescItem &w = FDescItem::Default();
    w.gDescArt = QStringLiteral("CAJAS");
    w.gCodRotulo = QStringLiteral("R001");
    w.gValRotulo = QStringLiteral("AZUL");
    abre(QStringLiteral("D"), true, [](FDescItem &w) {
        EXPECT_EQ(w.acCodRotulo->typeUse(), Entrel::UseShown);
        EXPECT_EQ(w.acValRotulo->typeUse(), Entrel::UseShown);
        teclea(w.TDesc, QStringLiteral("mas"));
        EXPECT_EQ(w.TDesc->toPlainText(), u"CAJAS");
        acepta(w);
    });
    EXPECT_TRUE(w.gVal);
    EXPECT_EQ(w.gDescArt, u"CAJAS");
    EXPECT_EQ(w.gCodRotulo, u"R001");
    EXPECT_EQ(w.gValRotulo, u"AZUL");
}

TEST_P(FDescItemTest, CancelKeepsWhatWasThere)
{
    bloques(2);
    FDescItem &w = FDescItem::Default();
    w.gDescArt = QStringLiteral("CAJAS");
    w.gCodRotulo = QStringLiteral("R001");
    w.gValRotulo = QStringLiteral("AZUL");
    abre(QStringLiteral("D"), false, [](FDescItem &w) {
        teclea(w.TDesc, QStringLiteral(" rojas"));
        tecleaCampo(w.acValRotulo, QStringLiteral("verde"));
        // Escape is pressed in the field being edited rather than on the cancel button, with new
        // text in both boxes; none of it may show up in gDescArt or gValRotulo.
        QTest::keyClick(w.acValRotulo->lineEdit(), Qt::Key_Escape);
    });
    EXPECT_FALSE(w.gVal);
    EXPECT_EQ(w.gDescArt, u"CAJAS");
    EXPECT_EQ(w.gValRotulo, u"AZUL");
}

// A change of the label code alone marks the open item modified; an unchanged accept does not.
TEST_P(FDescItemTest, AChangedLabelMarksTheItemModified)
{
    // A second valid label is needed, or R002 would be refused as an unknown code and the change
    // could not be accepted.
    db().Execute(QStringLiteral("INSERT INTO RSR (ISTA, CRSRROT, DRSREFF, DRSRFIN, CRSRDROT) "
                                "VALUES ('IC04', 'R002', ?, ?, 'PESO')"),
                 {Value(QDate(2000, 1, 1)), Value(QDate(3999, 1, 1))});
    FItem &form = formConTipo(QStringLiteral("L"));
    for (const char *codigo : {"R001", "R002"}) {
        // The flags start valid in each round, so a mark left by one cannot decide the next. The
        // label value stays AZUL: R001 retypes the same code and leaves CArtEta valid, R002 turns
        // it to gInvalido.
        form.gAraCall->CArtEta = Constantes::gValido;
        form.gAraCall->CArtStuDev = Constantes::gValido;
        FDescItem &w = FDescItem::Default();
        w.gCodRotulo = QStringLiteral("R001");
        w.gValRotulo = QStringLiteral("AZUL");
        abre(QStringLiteral("L"), false, [&](FDescItem &w) {
            tecleaCampo(w.acCodRotulo, QLatin1String(codigo));
            acepta(w);
        });
        const QString esperado =
            QLatin1String(codigo) == u"R001" ? Constantes::gValido : Constantes::gInvalido;
        EXPECT_EQ(form.gAraCall->CArtEta, esperado) << codigo;
        EXPECT_EQ(w.gCodRotulo, QLatin1String(codigo));
    }
}

// "Desc. Merc.": an item carries either its own description or its sub-items'; the
// window opens for the item's type, and a cancelled window leaves the validated flag as it was.
TEST_P(FDescItemTest, TheItemsButtonClearsTheSubItemsOnlyWhenTheUserAgrees)
{
    bloques(2);
    FItem &form = formConTipo(QStringLiteral("D"));
    form.BDescMerca->setEnabled(true);
    new QTreeWidgetItem(form.LVSItem, QStringList{QStringLiteral("1,00")});
    // Set beforehand so that the check at the end can tell an untouched flag from one cleared by
    // the cancel.
    FDescItem::Default().gVal = true;

    // The answer has to be scripted before the click that raises the question. No modal handler is
    // set for this click, since after a No the window must not open.
    m_dialogs->answerMessage(Dialogs::Answer::No);
    QTest::mouseClick(form.BDescMerca, Qt::LeftButton);
    EXPECT_EQ(form.LVSItem->topLevelItemCount(), 1);
    ASSERT_EQ(m_dialogs->messages().size(), 1);
    EXPECT_EQ(m_dialogs->messages().at(0).text,
              u"Si Ingresa Descripcion de la mercaderia, se borrarán los subitems ¿Desea "
              u"Continuar?");

    m_dialogs->answerMessage(Dialogs::Answer::Yes);
    {
        FDescItem &w = FDescItem::Default();
        const WhenModal modal([&](QWidget *) {
            EXPECT_TRUE(w.TDesc->isEnabled());
            QTest::keyClick(w.cmdCancel, Qt::Key_Escape);
        });
        QTest::mouseClick(form.BDescMerca, Qt::LeftButton);
    }
    // The sub-items are gone although the window was cancelled: the Yes decides it, not how the
    // window ends.
    EXPECT_EQ(form.LVSItem->topLevelItemCount(), 0);
    EXPECT_EQ(form.gAraCall->CArtSBItem, Constantes::gNo);
    EXPECT_TRUE(FDescItem::Default().gVal);
}

TEST_P(FDescItemTest, WithoutARuleForTheItemTypeTheWindowStaysClosed)
{
    FItem &form = formConTipo(QStringLiteral("N"));
    form.BDescMerca->setEnabled(true);
    QTest::mouseClick(form.BDescMerca, Qt::LeftButton);
    ASSERT_EQ(m_dialogs->messages().size(), 1);
    EXPECT_EQ(m_dialogs->messages().at(0).text, u"No se encuentra la destinación en NOX.");
    // Default() could not be asked here: it returns a reference, so it has to bring a form into
    // being.
    EXPECT_EQ(FDescItem::Cargada(), nullptr);
}

// "&Desc.M" opens the window for a sub-item with values only; in delete mode read only.
TEST_P(FDescItemTest, TheSubItemButtonWantsValues)
{
    bloques(2);
    FItem &form = formConTipo(QStringLiteral("D"));
    form.BDescSub->setEnabled(true);
    // Three clicks with values added in between: an empty sub-item gives the message with 2002, 10
    // and 5 without the specific quantity give a second message, and only the third click opens
    // the window.
    QTest::mouseClick(form.BDescSub, Qt::LeftButton);
    ASSERT_EQ(m_dialogs->messages().size(), 1);
    EXPECT_TRUE(m_dialogs->messages().at(0).text.contains(u"2002"));
    EXPECT_EQ(FDescItem::Cargada(), nullptr);

    form.LaCartundeDesc->setText(QStringLiteral("10"));
    form.acFob->setValue(Decimal(5));
    QTest::mouseClick(form.BDescSub, Qt::LeftButton); // no specific quantity
    EXPECT_EQ(m_dialogs->messages().size(), 2);

    form.AcSCantEsp->setValue(Decimal(1));
    form.gModo = 2;
    // Default() creates the form, so this comes only after the first refused click, where
    // Cargada() had to be null.
    FDescItem::Default().gDescArt = QStringLiteral("CAJAS");
    {
        const WhenModal modal([&](QWidget *) {
            FDescItem &w = FDescItem::Default();
            EXPECT_TRUE(w.TDesc->isReadOnly());
            EXPECT_EQ(w.acCodRotulo->typeUse(), Entrel::UseShown);
            acepta(w);
        });
        QTest::mouseClick(form.BDescSub, Qt::LeftButton);
    }
    EXPECT_TRUE(FDescItem::Default().gVal);
    EXPECT_EQ(FDescItem::Default().gDescArt, u"CAJAS");
}

} // namespace
