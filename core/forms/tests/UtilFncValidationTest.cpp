/*
 * Runs the form-wide validators of UtilFnc on a window of three Entrel fields supplied by the
 * FormsTest fixture. Each field has an entry in checks that counts the runs of its check and can
 * be told to refuse, so a test sees which fields a validator visited as well as its answer.
 * Refusals are also followed by where the focus lands, and the boxes shown are read back from
 * m_dialogs. ValidaControles and ValidaControlesConTexto walk the window itself, while the other
 * validators take the fields as a list. Counts add up from one call to the next unless a test
 * resets them.
 */
#include "UtilFncValidation.h"

#include "FormsFixture.h"
#include "ModalWatch.h"

#include <QLineEdit>

TEST_F(FormsTest, ValidaControlesChecksNothingWhenEveryFieldIsAccepted)
{
    for (Entrel *f : fields)
        f->setIsTextOk(true);
    EXPECT_TRUE(UtilFnc::ValidaControles(window.get()));
    EXPECT_EQ(checks[0].count + checks[1].count + checks[2].count, 0);
}

TEST_F(FormsTest, ValidaControlesStopsAtTheFirstRefusalInTabOrder)
{
    checks[1].refuse = true;
    checks[2].refuse = true;
    // The focus starts on a field that would refuse, so moving it back to fields[1] could run that
    // field's check as it is left. The zero expected for checks[2] covers this path as well as the
    // loop.
    fields[2]->SetFocus();
    settle();
    EXPECT_FALSE(UtilFnc::ValidaControles(window.get()));
    settle();
    EXPECT_EQ(checks[0].count, 1);
    EXPECT_EQ(checks[1].count, 1);
    EXPECT_EQ(checks[2].count, 0) << "neither by the loop nor by the focus leaving it";
    EXPECT_TRUE(fields[1]->hasFocus());
    EXPECT_TRUE(fields[0]->isTextOk());
    EXPECT_FALSE(fields[1]->isTextOk());

    // The form's own tab order is the order of validation.
    for (Checks &c : checks)
        c.count = 0;
    // The first pass accepted this field. Left accepted it would be skipped anyway, and its zero
    // count below would say nothing about the order.
    fields[0]->setIsTextOk(false);
    // The two calls make the order 2, 0, 1. Field 2 still refuses, so the loop ends there with
    // counts of 1, 0 and 0.
    QWidget::setTabOrder(fields[2], fields[0]);
    QWidget::setTabOrder(fields[0], fields[1]);
    EXPECT_FALSE(UtilFnc::ValidaControles(window.get()));
    EXPECT_EQ(checks[2].count, 1);
    EXPECT_EQ(checks[0].count, 0);
    EXPECT_EQ(checks[1].count, 0);
    EXPECT_TRUE(fields[2]->hasFocus());
}

TEST_F(FormsTest, ValidaControlesOnADisabledWindowValidatesNothing)
{
    // The refusal makes the result telling: had the field been validated, the answer would be
    // false.
    checks[0].refuse = true;
    window->setEnabled(false);
    EXPECT_TRUE(UtilFnc::ValidaControles(window.get()));
    EXPECT_EQ(checks[0].count, 0);
}

TEST_F(FormsTest, ValidaControlesIncludesFieldsInsideFrames)
{
    auto *frame = new QWidget;
    auto *inner = new QVBoxLayout(frame);
    auto *nested = new Entrel;
    nested->setText(QStringLiteral("X"));
    inner->addWidget(nested);
    layout->addWidget(frame);
    bool nestedRefuses = true;
    // The fixture does not count this extra field, so it gets its own check. The flag is captured
    // by reference, which lets the test change the answer between the two calls.
    QObject::connect(nested, &Entrel::CheckValue, nested,
                     [&nestedRefuses](bool &reject) { reject = nestedRefuses; });
    EXPECT_FALSE(UtilFnc::ValidaControles(window.get()));
    EXPECT_TRUE(nested->hasFocus());
    nestedRefuses = false;
    EXPECT_TRUE(UtilFnc::ValidaControles(window.get()));
}

// A field shown only or not applicable is no field for the form-wide loops to validate,
// though its own validation would check it when the form asks.
TEST_F(FormsTest, WholeFormLoopsPassOverFieldsOutOfUse)
{
    const struct
    {
        const char *name;
        std::function<bool()> loop;
    } loops[] = {
        {"ValidaControles", [this] { return UtilFnc::ValidaControles(window.get()); }},
        {"ValidaControlesConTexto",
         [this] { return UtilFnc::ValidaControlesConTexto(window.get()); }},
    };
    for (const auto &l : loops) {
        SCOPED_TRACE(l.name);
        // Every field refuses, so a loop that wrongly checked field 0 or 1 would stop there and
        // never reach field 2.
        for (Checks &c : checks)
            c = Checks{0, true};
        fields[0]->setTypeUse(Entrel::UseShown);
        fields[1]->setTypeUse(Entrel::UseNotApplicable);
        fields[2]->setTypeUse(Entrel::UseOptional);
        // None is accepted, so only the type of use can explain why the first two are passed over.
        for (Entrel *f : fields)
            f->setIsTextOk(false);
        EXPECT_FALSE(l.loop());
        EXPECT_EQ(checks[0].count + checks[1].count, 0);
        EXPECT_EQ(checks[2].count, 1);
        EXPECT_TRUE(fields[2]->hasFocus());
    }
    // The form itself still gets the check of a field shown only.
    bool cancel = false;
    fields[0]->NewValidate(cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(checks[0].count, 1);
}

TEST_F(FormsTest, ValidaControlesConTextoByMask)
{
    struct Case
    {
        const char *name;
        int mask;
        QString text;
        // Whether the field's check is expected to run; the validator returns true either way,
        // since nothing refuses here.
        bool validated;
    };
    // The mask decides which text counts as filled in: "0,00" under mask 7 is passed over while
    // "1,00" is checked, and under masks 3 and 9 even a text that is not empty is passed over.
    const Case cases[] = {
        {"text, already accepted", 0, "X", true},
        {"date, already accepted", 5, "01/02/2024", true},
        {"amount zero", 7, "0,00", false},
        {"amount not zero", 7, "1,00", true},
        {"whole number zero", 1, "0", false},
        {"whole number not zero", 2, "3", true},
        {"plain number zero", 6, "0", false},
        {"quantity not zero", 4, "0,5", true},
        {"digit code", 3, "12", false},
        {"another mask", 9, "X", false},
        {"empty text", 0, "", false},
    };
    for (const Case &c : cases) {
        checks[0].count = 0;
        fields[0]->setTypeMask(c.mask);
        fields[0]->setText(c.text);
        // Set after the text, so that the field is accepted when the loop starts. The check is
        // still expected for filled fields, unlike in ValidaControles.
        fields[0]->setIsTextOk(true);
        fields[1]->setText(QString());
        fields[2]->setText(QString());
        EXPECT_TRUE(UtilFnc::ValidaControlesConTexto(window.get())) << c.name;
        EXPECT_EQ(checks[0].count, c.validated ? 1 : 0) << c.name;
    }
    // These two are not reset inside the loop, so the zero covers all the cases above.
    EXPECT_EQ(checks[1].count + checks[2].count, 0);

    fields[0]->setTypeMask(0);
    fields[0]->setText(QStringLiteral("X"));
    checks[0].refuse = true;
    EXPECT_FALSE(UtilFnc::ValidaControlesConTexto(window.get()));
    EXPECT_TRUE(fields[0]->hasFocus());
}

TEST_F(FormsTest, ValidaControlesListaSkipsFieldsOutOfUseAndWhatIsNoField)
{
    QLabel label(QStringLiteral("no field"));
    auto *failing = new Entrel;
    layout->addWidget(failing);
    failing->setValidateWithList(true);
    failing->setText(QStringLiteral("AR"));
    QObject::connect(failing, &Entrel::ListRequest, failing, [](EntrelListRequest &r) {
        r.sql = QStringLiteral("SELECT 1"); // no connection: the list fails
    });

    fields[0]->setTypeUse(3);
    fields[1]->setTypeUse(4);
    checks[0].refuse = checks[1].refuse = true;
    checks[2].refuse = true;
    // The label, the null entry and the failing field come first, so reaching fields[2] shows that
    // none of them ends the loop.
    const QList<QObject *> list = {&label, nullptr, failing, fields[0], fields[1], fields[2]};
    EXPECT_FALSE(UtilFnc::ValidaControlesLista(list));
    EXPECT_EQ(checks[0].count, 0);
    EXPECT_EQ(checks[1].count, 0);
    EXPECT_EQ(checks[2].count, 1) << "the failing field did not stop the loop";
    EXPECT_TRUE(fields[2]->hasFocus());

    // With the last refusal gone the answer is true, so a field whose list fails does not count as
    // refused either.
    checks[2].refuse = false;
    EXPECT_TRUE(UtilFnc::ValidaControlesLista(list));
}

TEST_F(FormsTest, ValidaObligatoriosRefusesAnEmptyMandatoryField)
{
    fields[1]->setTypeUse(1);
    // Blanks alone count as empty, and being already accepted does not spare a mandatory field.
    fields[1]->setText(QStringLiteral("   "));
    fields[1]->setIsTextOk(true);
    fields[2]->SetFocus();
    settle();
    EXPECT_FALSE(UtilFnc::ValidaObligatorios(window.get(), all()));
    ASSERT_EQ(m_dialogs->messages().size(), 1);
    const Dialogs::MessageBox box = m_dialogs->messages().at(0);
    EXPECT_EQ(box.text, QStringLiteral("Campo Obligatorio, debe informarlo"));
    EXPECT_EQ(box.title, QStringLiteral("Sistema Informático VELNA"));
    EXPECT_EQ(box.icon, Dialogs::Icon::Critical);
    EXPECT_TRUE(fields[1]->hasFocus());
    EXPECT_EQ(checks[0].count, 1) << "the fields before it are validated";
    EXPECT_EQ(checks[2].count, 0);

    // Another window is active: no box, and the focus stays where it is.
    QWidget other;
    other.show();
    ASSERT_TRUE(ModalSafety::activate(&other));
    m_dialogs->clear();
    fields[2]->SetFocus();
    EXPECT_FALSE(UtilFnc::ValidaObligatorios(window.get(), all()));
    EXPECT_TRUE(m_dialogs->shown().isEmpty());
    // The window is no longer the active one, so the test asks which widget it remembers as
    // focused; that is the line edit inside the field.
    EXPECT_EQ(window->focusWidget(), static_cast<QWidget *>(fields[2]->lineEdit()));
}

TEST_F(FormsTest, ValidaObligatoriosValidatesOnlyFieldsInUse)
{
    fields[0]->setTypeUse(3);
    fields[1]->setTypeUse(4);
    checks[0].refuse = checks[1].refuse = true;
    fields[2]->setText(QStringLiteral("X"));
    EXPECT_TRUE(UtilFnc::ValidaObligatorios(window.get(), all()));
    EXPECT_EQ(checks[0].count + checks[1].count, 0);
    EXPECT_EQ(checks[2].count, 1);
    EXPECT_TRUE(m_dialogs->shown().isEmpty());
}

TEST_F(FormsTest, ValidaControlesInformadosRefusesAnAcceptedEmptyField)
{
    fields[0]->setIsTextOk(true);
    fields[0]->setText(QString());
    // Accepted again once the text is empty, because the box is for a field that is both; one not
    // accepted takes the other path, tested below.
    fields[0]->setIsTextOk(true);
    EXPECT_FALSE(UtilFnc::ValidaControlesInformados(all()));
    ASSERT_EQ(m_dialogs->messages().size(), 1);
    EXPECT_EQ(m_dialogs->messages().at(0).text, QStringLiteral("Falta Informar Datos"));
    EXPECT_EQ(m_dialogs->messages().at(0).icon, Dialogs::Icon::Critical);
    EXPECT_EQ(m_dialogs->messages().at(0).title, QStringLiteral("ZUR"));
    EXPECT_TRUE(fields[0]->hasFocus());
    EXPECT_EQ(checks[0].count, 0);

    // Not yet validated, the same empty field is validated instead (a mandatory one: an empty
    // optional field passes without the form's check).
    m_dialogs->clear();
    fields[0]->setTypeUse(Entrel::UseMandatory);
    fields[0]->setIsTextOk(false);
    EXPECT_TRUE(UtilFnc::ValidaControlesInformados(all()));
    EXPECT_EQ(checks[0].count, 1);
    EXPECT_TRUE(m_dialogs->shown().isEmpty());

    for (Entrel *f : fields) {
        f->setText(QStringLiteral("X"));
        f->setIsTextOk(true);
    }
    fields[2]->setIsTextOk(false);
    checks[2].refuse = true;
    EXPECT_FALSE(UtilFnc::ValidaControlesInformados(all()));
    // The count runs from the start of the test: one check from the previous call, which passed,
    // and one from this refusal.
    EXPECT_EQ(checks[2].count, 2);
    EXPECT_TRUE(fields[2]->hasFocus());
}
