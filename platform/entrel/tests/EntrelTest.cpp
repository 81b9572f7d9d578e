#include "EntrelFixture.h"

#include <QSignalSpy>
#include <QTabWidget>

#include <array>
#include <utility>

using Dialogs::Icon;

TEST_F(EntrelForm, TypingIntoMasks)
{
    struct Case
    {
        const char *name;
        std::function<void(Entrel *)> setUp;
        QString keys;
        QString typed; // the text while still in the field
        QString left;  // the text once Enter accepted it
    };
    const Case cases[] = {
        {"amount, decimal comma", [](Entrel *f) { f->setTypeMask(7); }, "1234,5", "1234,5",
         "1.234,50"},
        {"amount drops letters and a third decimal", [](Entrel *f) { f->setTypeMask(7); },
         "12a3,456", "123,45", "123,45"},
        {"amount stops at its integer digits",
         [](Entrel *f) {
             f->setTypeMask(7);
             f->setNIntegers(3);
         },
         "12345", "123", "123,00"},
        {"whole number zero-filled by Prop78",
         [](Entrel *f) {
             f->setTypeMask(1);
             f->setNIntegers(4);
             f->setProp78(true);
         },
         "7", "7", "0007"},
        {"date typed without slashes", [](Entrel *f) { f->setTypeMask(5); }, "01022024", "01022024",
         "01/02/2024"},
        {"upper-case text", [](Entrel *f) { f->setUpperCase(true); }, "abc", "ABC", "ABC"},
        {"maximum length", [](Entrel *f) { f->setMaxLength(3); }, "ABCD", "ABC", "ABC"},
        {"fixed length also limits typing", [](Entrel *f) { f->setFixedLength(2); }, "ABC", "AB",
         "AB"},
        {"Prop66 trims the blanks", [](Entrel *f) { f->setProp66(true); }, " AB ", " AB ", "AB"},
    };
    for (const Case &c : cases) {
        auto *field = new Entrel(window.get());
        window->layout()->addWidget(field);
        c.setUp(field);
        field->setFocus();
        settle();
        type(field, c.keys);
        EXPECT_EQ(field->text(), c.typed) << c.name;
        key(field, Qt::Key_Return);
        EXPECT_EQ(field->text(), c.left) << c.name;
        EXPECT_TRUE(field->isTextOk()) << c.name;
        EXPECT_FALSE(field->hasFocus()) << c.name;
        delete field;
    }
    EXPECT_TRUE(m_dialogs->shown().isEmpty());
}

TEST_F(EntrelForm, KeypadDecimalKeyTypesTheComma)
{
    a->setTypeMask(7);
    type(a, QStringLiteral("12"));
    QTest::keyClick(a->lineEdit(), Qt::Key_Period, Qt::KeypadModifier);
    type(a, QStringLiteral("5"));
    EXPECT_EQ(a->text(), QStringLiteral("12,5"));
    EXPECT_EQ(a->value(), Value(*Decimal::parseDot(QStringLiteral("12.5"))));
}

TEST_F(EntrelForm, EnterValidatesAndMovesOn)
{
    Checks checks;
    countChecks(a, checks);
    type(a, QStringLiteral("X"));
    key(a, Qt::Key_Return);
    EXPECT_EQ(checks.count, 1);
    EXPECT_TRUE(a->isTextOk());
    EXPECT_TRUE(b->hasFocus());
}

TEST_F(EntrelForm, RefusedValueKeepsTheFocusAndTheNextFieldIsNotChecked)
{
    Checks checksA{0, true};
    Checks checksB;
    countChecks(a, checksA);
    countChecks(b, checksB);
    type(a, QStringLiteral("MAL"));

    key(a, Qt::Key_Return);
    EXPECT_TRUE(a->hasFocus());
    EXPECT_EQ(a->lineEdit()->selectedText(), QStringLiteral("MAL"));
    EXPECT_FALSE(a->isTextOk());

    key(a, Qt::Key_Tab);
    EXPECT_TRUE(a->hasFocus()) << "Tab away from a refused value comes back";
    EXPECT_EQ(checksA.count, 2);
    EXPECT_EQ(checksB.count, 0);

    checksA.refuse = false;
    type(a, QStringLiteral("BIEN"));
    key(a, Qt::Key_Tab);
    EXPECT_TRUE(b->hasFocus());
    EXPECT_EQ(checksA.count, 3);
}

TEST_F(EntrelForm, LeavingChecksOnlyWhatIsNotYetAccepted)
{
    Checks checks;
    countChecks(a, checks);
    type(a, QStringLiteral("X"));
    key(a, Qt::Key_Tab);
    EXPECT_EQ(checks.count, 1);

    a->setFocus();
    settle();
    key(a, Qt::Key_Tab);
    EXPECT_EQ(checks.count, 1) << "an accepted value is not checked again";

    a->setRevalidate(true);
    a->setFocus();
    settle();
    key(a, Qt::Key_Tab);
    EXPECT_EQ(checks.count, 2) << "Revalidate checks on every leave";
}

TEST_F(EntrelForm, ValidateEventFollowsTheFieldsOwnCheck)
{
    Checks checks{0, true};
    countChecks(a, checks);
    QList<bool> seen;
    QObject::connect(a, &Entrel::Validate, a, [&seen](bool &cancel) { seen << cancel; });
    type(a, QStringLiteral("X"));
    key(a, Qt::Key_Tab);
    ASSERT_EQ(seen, QList<bool>{true});

    // The container's handler may refuse a value the field accepted.
    checks.refuse = false;
    QObject::disconnect(a, &Entrel::Validate, nullptr, nullptr);
    QObject::connect(a, &Entrel::Validate, a, [](bool &cancel) { cancel = true; });
    key(a, Qt::Key_Tab);
    EXPECT_TRUE(a->hasFocus());
    EXPECT_TRUE(a->isTextOk());
}

TEST_F(EntrelForm, CancelButtonDoesNotValidate)
{
    Checks checks{0, true};
    countChecks(a, checks);
    type(a, QStringLiteral("MAL"));
    QTest::mouseClick(cancel, Qt::LeftButton);
    settle();
    EXPECT_EQ(checks.count, 0);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->result(), QDialog::Rejected);
}

TEST_F(EntrelForm, MouseClickOnAnotherFieldValidates)
{
    Checks checks{0, true};
    countChecks(a, checks);
    type(a, QStringLiteral("MAL"));
    QTest::mouseClick(c->lineEdit(), Qt::LeftButton);
    settle();
    EXPECT_EQ(checks.count, 1);
    EXPECT_TRUE(a->hasFocus());
}

TEST_F(EntrelForm, EscapeGoesToTheWindow)
{
    type(a, QStringLiteral("X"));
    key(a, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(EntrelForm, KeyPressedMayDropOrReplaceKeys)
{
    // The percentage fields let digits, "*", "," and "." through and drop any other key;
    // here a handler also turns "*" into "0".
    QList<qint16> codes;
    QObject::connect(a, &Entrel::KeyPressed, a, [&codes](qint16 &code) {
        codes << code;
        if (code == '*')
            code = '0';
        else if (code != 13 && code != 8 && !QChar(code).isDigit())
            code = 0;
    });
    type(a, QStringLiteral("1x2*"));
    EXPECT_EQ(a->text(), QStringLiteral("120"));
    key(a, Qt::Key_Backspace);
    EXPECT_EQ(a->text(), QStringLiteral("12"));
    key(a, Qt::Key_Return);
    EXPECT_EQ(codes, (QList<qint16>{'1', 'x', '2', '*', 8, 13}));
    EXPECT_TRUE(b->hasFocus());
}

TEST_F(EntrelForm, EnterArmsAnOkThatRunsOncePerKey)
{
    // The sign-in pattern: Enter arms OK through KeyPressed; the Validate handler runs it
    // when the field passed.
    int okRuns = 0;
    Checks checks;
    countChecks(a, checks);
    QObject::connect(a, &Entrel::KeyPressed, a, [this](qint16 &code) {
        if (code == 13)
            ok->setProperty("Tag", QStringLiteral("OK"));
    });
    QObject::connect(a, &Entrel::Validate, a, [this, &okRuns](bool &cancel) {
        if (!ok->property("Tag").toString().isEmpty() && !cancel) {
            ok->setProperty("Tag", QString());
            ++okRuns;
        }
    });
    type(a, QStringLiteral("001"));
    checks.refuse = true;
    key(a, Qt::Key_Return);
    EXPECT_EQ(okRuns, 0) << "Enter on a refused value runs nothing";
    checks.refuse = false;
    key(a, Qt::Key_Return);
    EXPECT_EQ(okRuns, 1);
    EXPECT_EQ(checks.count, 2);
}

TEST_F(EntrelForm, FieldRefusesWhatItsSettingsForbidBeforeTheFormSees)
{
    struct Case
    {
        const char *name;
        std::function<void(Entrel *)> setUp;
        QString text;
        QString message;
    };
    const Case cases[] = {
        {"short for its fixed length", [](Entrel *f) { f->setFixedLength(4); }, "123",
         "Debe ingresar 4 caracteres"},
        {"a day the month lacks", [](Entrel *f) { f->setTypeMask(5); }, "31022024",
         "Fecha inválida: ingrésela como dd/mm/aaaa"},
        {"an unfinished date", [](Entrel *f) { f->setTypeMask(5); }, "3102",
         "Fecha inválida: ingrésela como dd/mm/aaaa"},
        {"a number set too long by the program",
         [](Entrel *f) {
             f->setTypeMask(7);
             f->setNIntegers(2);
         },
         "123", "Número inválido: admite hasta 2 dígitos enteros y 2 decimales"},
    };
    for (const Case &c : cases) {
        auto *field = new Entrel(window.get());
        window->layout()->addWidget(field);
        c.setUp(field);
        Checks checks;
        countChecks(field, checks);
        field->setText(c.text);
        m_dialogs->clear();
        bool cancel = false;
        field->NewValidate(cancel);
        EXPECT_TRUE(cancel) << c.name;
        EXPECT_EQ(checks.count, 0) << c.name;
        ASSERT_EQ(m_dialogs->messages().size(), 1) << c.name;
        EXPECT_EQ(m_dialogs->messages().at(0).text, c.message) << c.name;
        EXPECT_EQ(m_dialogs->messages().at(0).icon, Icon::Critical) << c.name;
        EXPECT_EQ(m_dialogs->messages().at(0).title, QStringLiteral("Sistema Informático VELNA"));
        delete field;
    }
}

// An empty mandatory field is the form's to judge. An optional one that holds nothing (never
// filled, or emptied by the program) passes as it stands, so that a whole-form check passes the
// entry lines of its lists; one the user has emptied is a change, which the form judges.
TEST_F(EntrelForm, EmptyTextIsLeftToTheFormUnlessOptionalAndUntouched)
{
    const struct
    {
        const char *name;
        int use;
        std::function<void()> fill;
        bool byLeaving;
        int checks;
    } cases[] = {
        {"mandatory, empty", Entrel::UseMandatory, [] {}, false, 1},
        {"optional, never filled", Entrel::UseOptional, [] {}, false, 0},
        {"optional, never filled, passed over", Entrel::UseOptional, [] {}, true, 0},
        {"optional, emptied by the program", Entrel::UseOptional,
         [this] {
             a->setText(QStringLiteral("X"));
             a->setText(QString());
         },
         false, 0},
        {"optional, filled", Entrel::UseOptional, [this] { a->setText(QStringLiteral("X")); },
         false, 1},
        {"optional, a stored value erased by the user", Entrel::UseOptional,
         [this] {
             a->setText(QStringLiteral("X"));
             a->lineEdit()->end(false);
             key(a, Qt::Key_Backspace);
         },
         true, 1},
        {"shown only, empty", Entrel::UseShown, [] {}, false, 0},
        {"not applicable, emptied by the program", Entrel::UseNotApplicable,
         [this] {
             a->setText(QStringLiteral("X"));
             a->setText(QString());
         },
         false, 0},
        {"optional, typed and erased again", Entrel::UseOptional,
         [this] {
             type(a, QStringLiteral("Y"));
             key(a, Qt::Key_Backspace);
         },
         false, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        a->setText(QString());
        a->setIsTextOk(false);
        a->setFocus();
        settle();
        Checks checks;
        countChecks(a, checks);
        a->setTypeUse(c.use);
        c.fill();
        if (c.byLeaving) {
            key(a, Qt::Key_Tab);
        } else {
            bool cancel = false;
            a->NewValidate(cancel);
            EXPECT_FALSE(cancel);
        }
        EXPECT_EQ(checks.count, c.checks);
        EXPECT_TRUE(a->isTextOk());
        QObject::disconnect(a, &Entrel::CheckValue, nullptr, nullptr);
    }
    EXPECT_TRUE(m_dialogs->shown().isEmpty());

    // The form refusing the erased value keeps the focus there, and asks again next time.
    Checks checks{0, true};
    countChecks(a, checks);
    a->setTypeUse(Entrel::UseOptional);
    a->setText(QStringLiteral("X"));
    a->setFocus();
    settle();
    a->lineEdit()->end(false);
    key(a, Qt::Key_Backspace);
    key(a, Qt::Key_Tab);
    EXPECT_EQ(checks.count, 1);
    EXPECT_TRUE(a->hasFocus());
    EXPECT_FALSE(a->isTextOk());
    bool cancel = false;
    a->NewValidate(cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(checks.count, 2);
}

// A check that disables the window while it runs takes the focus from the field just entered
// to nowhere: that field was not left for another control and is not checked.
TEST_F(EntrelForm, FocusLostToNowhereDoesNotValidate)
{
    Checks checksB;
    countChecks(b, checksB);
    b->setTypeUse(Entrel::UseMandatory);
    QObject::connect(a, &Entrel::CheckValue, a, [this](bool &) {
        window->setEnabled(false);
        settle();
        window->setEnabled(true);
    });
    type(a, QStringLiteral("1"));
    key(a, Qt::Key_Tab);
    settle();
    EXPECT_EQ(checksB.count, 0);
    EXPECT_TRUE(m_dialogs->shown().isEmpty());
}

// The check of the field just left switches off the field the focus went to: that one was
// never the user's to leave, so neither its check nor its Validate handler runs.
TEST_F(EntrelForm, FieldSwitchedOffUnderTheFocusIsNotValidatedOnLeaving)
{
    Checks checksB;
    countChecks(b, checksB);
    int validados = 0;
    QObject::connect(b, &Entrel::Validate, b, [&](bool &) { ++validados; });
    b->setTypeUse(Entrel::UseMandatory);
    QObject::connect(a, &Entrel::CheckValue, a,
                     [this](bool &) { b->setTypeUse(Entrel::UseNotApplicable); });
    type(a, QStringLiteral("1"));
    key(a, Qt::Key_Tab);
    settle();
    EXPECT_FALSE(b->lineEdit()->hasFocus());
    EXPECT_EQ(checksB.count, 0);
    EXPECT_EQ(validados, 0);
}

// A field shown only (use 3) or not applicable (use 4) is not the user's: Tab passes it by and
// leaving it checks nothing. The form still checks a value it put there through NewValidate,
// whose refusal it hears, until the value stands accepted.
TEST_F(EntrelForm, FieldsNotInUseAreSkippedByTabButCheckedWhenTheFormAsks)
{
    Checks checks;
    countChecks(b, checks);
    b->setText(QStringLiteral("X"));
    for (int use : {Entrel::UseShown, Entrel::UseNotApplicable}) {
        SCOPED_TRACE(use);
        b->setTypeUse(use);
        b->setIsTextOk(false);
        a->setFocus();
        settle();
        key(a, Qt::Key_Tab);
        EXPECT_TRUE(c->hasFocus());
        EXPECT_EQ(checks.count, 0);

        bool cancel = false;
        b->NewValidate(cancel);
        EXPECT_FALSE(cancel);
        EXPECT_EQ(checks.count, 1);
        EXPECT_TRUE(b->isTextOk());
        // Accepted, it stands: asked again, nothing is checked anew.
        b->NewValidate(cancel);
        EXPECT_FALSE(cancel);
        EXPECT_EQ(checks.count, 1);

        checks = Checks{0, true};
        b->setIsTextOk(false);
        b->NewValidate(cancel);
        EXPECT_TRUE(cancel);
        EXPECT_EQ(checks.count, 1);
        EXPECT_FALSE(b->isTextOk());
        checks = Checks{};
    }
    EXPECT_TRUE(b->lineEdit()->isReadOnly() == false && !b->lineEdit()->isEnabled());
    b->setTypeUse(Entrel::UseShown);
    EXPECT_TRUE(b->lineEdit()->isReadOnly());
    b->setTypeUse(Entrel::UseOptional);
    EXPECT_TRUE(b->lineEdit()->isEnabled());
    EXPECT_FALSE(b->lineEdit()->isReadOnly());
}

// A text the program put in (a stored value loaded) is no change of the user's: leaving the
// field passes it over without its check, and the container's Validate sees an accepted text,
// until the user edits it or the program asks for a new check. The form-wide loops still check
// it. A text the user typed stays the user's when the field puts it in its shown form.
TEST_F(EntrelForm, ATextTheProgramPutInIsCheckedOnLeavingOnlyOnceEdited)
{
    struct Case
    {
        const char *name;
        std::function<void()> fill;
        Qt::Key leave;
        int checksOnLeaving;
    };
    const Case cases[] = {
        {"put in by the program", [this] { a->setText(QStringLiteral("X")); }, Qt::Key_Tab, 0},
        {"put in by the program, left with Enter", [this] { a->setText(QStringLiteral("X")); },
         Qt::Key_Return, 0},
        {"put in by the program, Revalidate on",
         [this] {
             a->setRevalidate(true);
             a->setText(QStringLiteral("X"));
         },
         Qt::Key_Tab, 0},
        {"put in by the program, then typed over",
         [this] {
             a->setText(QStringLiteral("X"));
             type(a, QStringLiteral("Y"));
         },
         Qt::Key_Tab, 1},
        {"put in by the program, a character rubbed out",
         [this] {
             a->setText(QStringLiteral("XY"));
             a->lineEdit()->end(false);
             key(a, Qt::Key_Backspace);
         },
         Qt::Key_Tab, 1},
        {"put in by the program, marked for a new check",
         [this] {
             a->setText(QStringLiteral("X"));
             a->setIsTextOk(false);
         },
         Qt::Key_Tab, 1},
        {"emptied by the program, mandatory",
         [this] {
             a->setTypeUse(Entrel::UseMandatory);
             a->setText(QStringLiteral("X"));
             a->setText(QString());
         },
         Qt::Key_Tab, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        a->setRevalidate(false);
        a->setTypeUse(Entrel::UseOptional);
        a->setText(QString());
        a->setFocus();
        settle();
        Checks checks;
        countChecks(a, checks);
        QList<bool> acceptedInValidate;
        int checksBeforeValidate = -1;
        int checksInValidate = -1;
        QObject::connect(a, &Entrel::Validate, a, [&](bool &cancel) {
            acceptedInValidate << a->isTextOk();
            // A handler running the field's own validation, as some forms' handlers do.
            checksBeforeValidate = checks.count;
            a->NewValidate(cancel);
            checksInValidate = checks.count - checksBeforeValidate;
        });
        c.fill();
        key(a, c.leave);
        EXPECT_TRUE(b->hasFocus());
        EXPECT_EQ(checksBeforeValidate, c.checksOnLeaving);
        ASSERT_EQ(acceptedInValidate.size(), 1);
        EXPECT_TRUE(acceptedInValidate.first());
        if (c.checksOnLeaving == 0) {
            EXPECT_EQ(checksInValidate, 0);
            EXPECT_FALSE(a->isTextOk()) << "still to be checked by the form";
            bool cancel = false;
            a->NewValidate(cancel);
            EXPECT_EQ(checks.count, 1) << "the form's own check runs";
        }
        QObject::disconnect(a, &Entrel::CheckValue, nullptr, nullptr);
        QObject::disconnect(a, &Entrel::Validate, nullptr, nullptr);
    }
    EXPECT_TRUE(m_dialogs->shown().isEmpty());
}

TEST_F(EntrelForm, ATypedValueRefusedStaysTheUsersWhenShownInItsForm)
{
    a->setTypeMask(7);
    Checks checks{0, true};
    countChecks(a, checks);
    a->setText(QStringLiteral("10,00"));
    a->setFocus();
    settle();
    a->lineEdit()->selectAll();
    type(a, QStringLiteral("1.5"));
    key(a, Qt::Key_Tab);
    EXPECT_EQ(a->text(), QStringLiteral("15,00"));
    EXPECT_TRUE(a->hasFocus());
    key(a, Qt::Key_Tab);
    EXPECT_EQ(checks.count, 2) << "left again unchanged, the refused value is checked again";
    EXPECT_TRUE(a->hasFocus());
}

TEST_F(EntrelForm, AnyChangeOfTheTextAsksForValidationAgain)
{
    QSignalSpy changed(a, &Entrel::Changed);
    a->setIsTextOk(true);
    type(a, QStringLiteral("A"));
    EXPECT_FALSE(a->isTextOk());
    a->setIsTextOk(true);
    a->setText(QStringLiteral("B"));
    EXPECT_FALSE(a->isTextOk());
    a->setText(QStringLiteral("B"));
    EXPECT_EQ(changed.count(), 2) << "setting the same text again is no change";

    // Marked validated after the text was set, it stays so.
    a->setText(QStringLiteral("C"));
    a->setIsTextOk(true);
    EXPECT_TRUE(a->isTextOk());
}

TEST_F(EntrelForm, ValueSetAndReadByMask)
{
    a->setTypeMask(7);
    a->setNDecimals(3);
    a->setValue(Value(*Decimal::parseDot(QStringLiteral("1234.5"))));
    EXPECT_EQ(a->text(), QStringLiteral("1.234,500"));
    EXPECT_EQ(a->value().toDecimal(), *Decimal::parseDot(QStringLiteral("1234.5")));
    a->setValue(Value());
    EXPECT_EQ(a->text(), QString());
    EXPECT_TRUE(a->value().isEmpty());

    b->setTypeMask(5);
    b->setValue(Value(QDate(2005, 3, 10)));
    EXPECT_EQ(b->text(), QStringLiteral("10/03/2005"));
    EXPECT_EQ(b->value(), Value(QDate(2005, 3, 10)));
}

// The value is read again whenever the text or the mask changed since the last read.
TEST_F(EntrelForm, ValueFollowsTheTextAndTheMask)
{
    a->setTypeMask(7);
    a->setNDecimals(3);
    a->setText(QStringLiteral("1,235"));
    EXPECT_EQ(a->value(), Value(*Decimal::parseDot(QStringLiteral("1.235"))));
    a->setNDecimals(2);
    EXPECT_EQ(a->value(), Value(*Decimal::parseDot(QStringLiteral("1.24"))));
    a->setNegative(true);
    a->setText(QStringLiteral("-7"));
    EXPECT_EQ(a->value(), Value(Decimal(-7)));
    a->setNegative(false);
    EXPECT_TRUE(a->value().isEmpty()) << "a sign the mask no longer takes";
    a->setTypeMask(0);
    EXPECT_EQ(a->value(), Value(QStringLiteral("-7")));
    a->setTypeMask(7);
    a->setText(QString());
    type(a, QStringLiteral("12,5"));
    EXPECT_EQ(a->value(), Value(*Decimal::parseDot(QStringLiteral("12.5"))));
}

// A value the program puts again into a field that shows it already leaves the field as the
// broker has it: a selection made there still takes the next key.
TEST_F(EntrelForm, TheSameValueAgainLeavesTheFieldAsItIs)
{
    a->setTypeMask(7);
    const Value monto(*Decimal::parseDot(QStringLiteral("1234.5")));
    a->setValue(monto);
    QSignalSpy changed(a, &Entrel::Changed);
    a->lineEdit()->selectAll();
    a->setValue(monto);
    EXPECT_EQ(a->lineEdit()->selectedText(), QStringLiteral("1.234,50"));
    EXPECT_EQ(changed.count(), 0);
    type(a, QStringLiteral("9"));
    EXPECT_EQ(a->text(), QStringLiteral("9"));
    a->lineEdit()->selectAll();
    a->setValue(Value(Decimal(8)));
    EXPECT_EQ(a->text(), QStringLiteral("8,00"));
    EXPECT_FALSE(a->lineEdit()->hasSelectedText()) << "another value replaces the text";
    EXPECT_EQ(changed.count(), 2);
}

// The line takes the font of its window as every widget does: only its shaping is its own.
TEST_F(EntrelForm, TheFieldWritesInTheFontOfItsWindow)
{
    QFont grande = window->font();
    grande.setPointSize(grande.pointSize() + 7);
    grande.setBold(true);
    window->setFont(grande);
    EXPECT_EQ(a->lineEdit()->font().pointSize(), grande.pointSize());
    EXPECT_TRUE(a->lineEdit()->font().bold());
    EXPECT_EQ(a->lineEdit()->font().family(), grande.family());
}

TEST_F(EntrelForm, Prop60SelectsTheTextOnEntry)
{
    b->setText(QStringLiteral("ABC"));
    b->setProp60(true);
    key(a, Qt::Key_Tab);
    ASSERT_TRUE(b->hasFocus());
    EXPECT_EQ(b->lineEdit()->selectedText(), QStringLiteral("ABC"));
    type(b, QStringLiteral("Z"));
    EXPECT_EQ(b->text(), QStringLiteral("Z"));
}

TEST_F(EntrelForm, Prop7CAnd7DSetTheSelection)
{
    a->setText(QStringLiteral("ARCHIVO.TXT"));
    a->setProperty("Prop7C", 0);
    a->setProperty("Prop7D", int(a->text().size()) - 1);
    EXPECT_EQ(a->lineEdit()->selectedText(), QStringLiteral("ARCHIVO.TX"));
    EXPECT_EQ(a->property("Prop7C").toInt(), 0);
    EXPECT_EQ(a->property("Prop7D").toInt(), 10);
}

TEST_F(EntrelForm, MembersAreReachableByTheirNames)
{
    // The loops and the forms reach the field's members by name.
    for (const char *name :
         {"Text",          "IsTextOk",    "TypeUse",  "TypeMask",         "NIntegers",  "NDecimals",
          "MaxLength",     "FixedLength", "NColumns", "ValidateWithList", "TypeOfList", "UpperCase",
          "ButtonVisible", "Alignment",   "Negative", "Revalidate",       "Tag",        "Prop60",
          "Prop66",        "Prop71",      "Prop78",   "Prop79",           "Prop7C",     "Prop7D"})
        EXPECT_TRUE(a->property(name).isValid()) << name;
    a->setProperty("Prop79", 4);
    EXPECT_EQ(a->typeOfList(), Entrel::ListSearch);
    a->setProperty("TypeUse", 3);
    EXPECT_EQ(a->typeUse(), 3);
}

TEST_F(EntrelForm, ATextTooLongFromTheProgramIsKeptAndMayBeShortened)
{
    a->setMaxLength(3);
    a->setText(QStringLiteral("ABCDE"));
    EXPECT_EQ(a->text(), QStringLiteral("ABCDE")) << "a stored value is never cut";
    a->lineEdit()->end(false);
    key(a, Qt::Key_Backspace);
    EXPECT_EQ(a->text(), QStringLiteral("ABCD"));
    type(a, QStringLiteral("X"));
    EXPECT_EQ(a->text(), QStringLiteral("ABCD"));
}

// Two pages of a tab widget under the form, a field on each, in a window whose fields bring
// their page to the front.
static std::pair<QTabWidget *, std::array<Entrel *, 2>> dosPaginas(QWidget *window)
{
    Entrel::setPagesFollowFocus(window, true);
    auto *solapas = new QTabWidget;
    window->layout()->addWidget(solapas);
    std::array<Entrel *, 2> enPagina{new Entrel, new Entrel};
    for (Entrel *field : enPagina) {
        auto *pagina = new QWidget;
        (new QVBoxLayout(pagina))->addWidget(field);
        solapas->addTab(pagina, QStringLiteral("P"));
    }
    return {solapas, enPagina};
}

// A field on a page not shown that takes the focus while a message box holds the window (a
// refused value, a form-wide check) still has it when the window comes back, its page in front.
TEST_F(EntrelForm, AFieldOnAHiddenPageTakesTheFocusWithItsPage)
{
    auto [solapas, enPagina] = dosPaginas(window.get());
    settle();
    ASSERT_EQ(solapas->currentIndex(), 0);

    for (const bool otraVentana : {false, true}) {
        SCOPED_TRACE(otraVentana ? "another window active" : "the form active");
        solapas->setCurrentIndex(0);
        a->SetFocus();
        settle();
        QWidget caja;
        if (otraVentana) {
            caja.show();
            ASSERT_TRUE(ModalSafety::activate(&caja));
        }
        enPagina[1]->SetFocus();
        if (otraVentana) {
            caja.hide();
            ASSERT_TRUE(ModalSafety::activate(window.get()));
        }
        settle();
        EXPECT_EQ(solapas->currentIndex(), 1);
        EXPECT_EQ(QApplication::focusWidget(), enPagina[1]->lineEdit());
    }
}

// A form that checks the page left when its page changes (the header form does): a field
// refused there takes the focus and its page back, and the field that asked for the focus
// does not take it from it.
TEST_F(EntrelForm, AFieldRefusedOnThePageLeftKeepsTheFocus)
{
    auto [solapas, enPagina] = dosPaginas(window.get());
    int revisiones = 0;
    bool revisando = false;
    QObject::connect(solapas, &QTabWidget::currentChanged, solapas, [&](int nueva) {
        if (revisando || nueva != 1)
            return;
        revisando = true;
        ++revisiones;
        enPagina[0]->SetFocus(); // page 0 holds a refused field
        revisando = false;
    });
    settle();
    enPagina[0]->SetFocus();
    settle();

    enPagina[1]->SetFocus();
    settle();
    EXPECT_EQ(revisiones, 1);
    EXPECT_EQ(solapas->currentIndex(), 0);
    EXPECT_EQ(QApplication::focusWidget(), enPagina[0]->lineEdit());
}
