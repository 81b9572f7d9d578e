/*
 * Exercises the advantages tab of the item form through simulated keys and mouse, and through
 * direct calls to its load, validation and label methods. The tests share one pattern: abierto
 * prepares and shows the form in a given mode, the test acts on the code field or the LVVen list,
 * and the helpers read back the codes, the description, the modified mark and the message texts.
 * The form is a shared instance, so a test that needs a second one deletes the loaded form first.
 * Expected labels and messages come from the VEN and ERR rows stored in SetUp.
 */
#include "FItemFixture.h"

#include "CAraCall.h"
#include "Entrel.h"
#include "StringTable.h"

#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

namespace {

using Dialogs::Answer;

// The advantages tab on the shown item form: VEN holds A1 and B2 valid on the operation date,
// C3 with an empty label, and OLD expired the day before it.
class FItemVentajasTest : public FItemFixture
{
protected:
    void SetUp() override
    {
        FItemFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Validity is judged against this date. OLD ends on 14/05/2025, one day earlier, which
        // makes it the nearest expired case.
        db().setOperDate(QStringLiteral("15/05/2025"));
        const QDate desde(2000, 1, 1), hasta(3999, 1, 1), ayer(2025, 5, 14);
        const struct
        {
            const char *codigo;
            QDate fin;
            // Held as a Value rather than text so that C3 can store a database null.
            Value label;
        } ven[] = {
            {"A1", hasta, Value(QStringLiteral("Ventaja uno"))},
            {"B2", hasta, Value(QStringLiteral("Ventaja dos"))},
            {"C3", hasta, Value::null()},
            {"OLD", ayer, Value(QStringLiteral("Vencida"))},
        };
        for (const auto &v : ven)
            db().Execute(QStringLiteral("INSERT INTO VEN (CVEN, DVENEFF, DVENFIN, LVENLBL) "
                                        "VALUES (?, ?, ?, ?)"),
                         {QString::fromLatin1(v.codigo), Value(desde), Value(v.fin), v.label});
        // The texts go through fromUtf8 because "código" has an accented letter.
        for (const auto &[n, texto] :
             {std::pair{2002, "Debe ingresar un código"}, {2141, "Ventaja inexistente"},
              {2142, "Ventaja ya ingresada"}})
            db().Execute(QStringLiteral("INSERT INTO ERR (NUMERO, MENSAJE) VALUES (?, ?)"),
                         {n, QString::fromUtf8(texto)});
    }

    // Opens the form on item 0001 with the item unmarked, so a later mark can only come from what
    // the test does. Modes are 0 for insert, 1 for modify and 2 for delete. The returned reference
    // is to the shared form and dies when that form is deleted.
    FItem &abierto(qint32 modo)
    {
        FItem &form = FItem::Default();
        form.gModo = modo;
        form.gAraCall->InitItem(Id);
        form.gAraCall->Nart = QStringLiteral("0001");
        form.gAraCall->CArtStuDev = Constantes::gValido;
        // The code field is made optional, which lets a test work on the tab while the field is
        // empty.
        form.AcCVen->setTypeUse(Entrel::UseOptional);
        // The form is shown and the tab brought to the front so that the widgets can take focus
        // and receive the simulated input.
        form.show();
        form.TInfo->setCurrentIndex(FItem::TabVentajas);
        return form;
    }

    // Types the code and leaves the field with Enter, as the user does.
    static void teclea(FItem &form, const QString &codigo)
    {
        form.AcCVen->SetFocus();
        QTest::keyClicks(form.AcCVen->lineEdit(), codigo);
        QTest::keyClick(form.AcCVen->lineEdit(), Qt::Key_Return);
    }

    // Codes from column 0 in display order, top row first, so that comparisons also check the
    // position of each row.
    static QStringList codigos(const FItem &form)
    {
        QStringList out;
        for (int i = 0; i < form.LVVen->topLevelItemCount(); ++i)
            out << form.LVVen->topLevelItem(i)->text(0);
        return out;
    }

    // The mark is CArtStuDev holding gInvalido. It is meaningful only after the test or abierto
    // has set gValido.
    static bool modificado(const FItem &form)
    {
        return form.gAraCall->CArtStuDev == Constantes::gInvalido;
    }

    // Relies on txtVenDesc being a QLineEdit, because the result of the cast is used without a
    // null check.
    static QString descripcion(const FItem &form)
    {
        return qobject_cast<QLineEdit *>(form.txtVenDesc)->text();
    }

    QStringList textos() const
    {
        QStringList out;
        for (const auto &m : m_dialogs->messages())
            out << m.text;
        return out;
    }

    // Stores an advantage for item 0001, the same number abierto gives the form.
    void srg(const QString &codigo)
    {
        db().Execute(QStringLiteral("INSERT INTO SRG (ISRG, NART, CSRG) VALUES (?, '0001', ?)"),
                     {Id, codigo});
    }
};
ZEL_DB_TEST_SUITE(FItemVentajasTest);

// A typed code is checked when the field is left: a valid one shows its label, an unknown or
// expired one is refused with 2141.
TEST_P(FItemVentajasTest, TypedCodeIsCheckedAgainstVen)
{
    const struct
    {
        const char *codigo;
        bool aceptado;
        const char *label;
    } cases[] = {
        {"A1", true, "Ventaja uno"},
        {"OLD", false, ""},
        {"ZZ", false, ""},
    };
    for (const auto &c : cases) {
        FItem &form = abierto(0);
        // The message recorder outlives the form, so messages from the previous case are dropped
        // before typing.
        m_dialogs->clear();
        teclea(form, QLatin1String(c.codigo));
        EXPECT_EQ(descripcion(form), QString::fromUtf8(c.label)) << c.codigo;
        EXPECT_EQ(form.txtVenDesc->toolTip(), QString::fromUtf8(c.label)) << c.codigo;
        // An accepted code marks the item as soon as the field is left, even in insert mode, while
        // a refused one leaves it unmarked.
        EXPECT_EQ(modificado(form), c.aceptado) << c.codigo;
        if (c.aceptado)
            EXPECT_TRUE(textos().isEmpty()) << c.codigo;
        else
            EXPECT_EQ(textos(), QStringList{QStringLiteral("2141 - Ventaja inexistente")})
                << c.codigo;
        // Without this the next abierto would return the same form, with this case's text and mark
        // still in it.
        delete FItem::Cargada();
    }
}

// Inserting: new codes go on top; a listed one is refused with 2142 and clears the fields; an
// empty field shows 2002. Only modify mode marks the item.
TEST_P(FItemVentajasTest, InsertPutsNewCodesOnTopAndRefusesRepeats)
{
    FItem &form = abierto(0);
    // Pressed with the field still empty, which must give 2002 and add no row.
    QTest::mouseClick(form.BInsVen, Qt::LeftButton);
    EXPECT_EQ(textos(), QStringList{QStringLiteral("2002 - Debe ingresar un código")});
    EXPECT_TRUE(form.LVVen->topLevelItemCount() == 0);

    m_dialogs->clear();
    teclea(form, QStringLiteral("A1"));
    // Typing A1 has just marked the item. The mark is reset so that the later check sees only what
    // the insert button does.
    form.gAraCall->CArtStuDev = Constantes::gValido;
    QTest::mouseClick(form.BInsVen, Qt::LeftButton);
    teclea(form, QStringLiteral("B2"));
    form.gAraCall->CArtStuDev = Constantes::gValido;
    QTest::mouseClick(form.BInsVen, Qt::LeftButton);
    // B2 was inserted second and stands first, which shows that rows enter at the top.
    EXPECT_EQ(codigos(form), (QStringList{"B2", "A1"}));
    EXPECT_EQ(form.LVVen->topLevelItem(0)->text(1), u"Ventaja dos");
    EXPECT_FALSE(modificado(form)); // insert mode
    EXPECT_TRUE(textos().isEmpty());

    // A1 is a valid code, so leaving the field raises no message. The repeat is found only when
    // the button is pressed, and 2142 is the single text recorded.
    teclea(form, QStringLiteral("A1"));
    QTest::mouseClick(form.BInsVen, Qt::LeftButton);
    EXPECT_EQ(textos(), QStringList{QStringLiteral("2142 - Ventaja ya ingresada")});
    EXPECT_EQ(codigos(form), (QStringList{"B2", "A1"}));
    EXPECT_TRUE(form.AcCVen->text().isEmpty());
    EXPECT_TRUE(descripcion(form).isEmpty());
    EXPECT_TRUE(form.txtVenDesc->toolTip().isEmpty());

    // The reference to the first form is no longer usable after this, hence the new name for the
    // second one.
    delete FItem::Cargada();
    FItem &modif = abierto(1);
    teclea(modif, QStringLiteral("A1"));
    // Same reset as in insert mode, but here the button itself must set the mark again.
    modif.gAraCall->CArtStuDev = Constantes::gValido;
    QTest::mouseClick(modif.BInsVen, Qt::LeftButton);
    EXPECT_EQ(codigos(modif), QStringList{"A1"});
    EXPECT_TRUE(modificado(modif));
}

// The Delete key removes the selected row in every mode; only delete mode leaves the item
// unmarked. Without a selection nothing goes.
TEST_P(FItemVentajasTest, DeleteKeyRemovesTheSelectedRow)
{
    for (qint32 modo : {0, 2}) {
        FItem &form = abierto(modo);
        form.LVVen->addTopLevelItem(new QTreeWidgetItem({"A1", "Ventaja uno"}));
        form.LVVen->addTopLevelItem(new QTreeWidgetItem({"B2", "Ventaja dos"}));
        form.LVVen->setFocus();
        // Done after the focus change, so that nothing the focus did to the selection remains when
        // the key is pressed.
        form.LVVen->clearSelection();
        QTest::keyClick(form.LVVen, Qt::Key_Delete);
        EXPECT_EQ(codigos(form).size(), 2) << modo;
        // Row 1 is B2, so A1 is the one that must stay.
        form.LVVen->topLevelItem(1)->setSelected(true);
        QTest::keyClick(form.LVVen, Qt::Key_Delete);
        EXPECT_EQ(codigos(form), QStringList{"A1"}) << modo;
        // Mode 0 expects the mark and mode 2 does not, although the row goes in both.
        EXPECT_EQ(modificado(form), modo != 2) << modo;
        delete FItem::Cargada();
    }
}

// Double-clicking a row asks before taking it back into the fields; No, a filled field or
// delete mode leave everything as it was.
TEST_P(FItemVentajasTest, DoubleClickTakesTheRowBackForEditing)
{
    // Each case gives the mode, the text already in the field, whether a question is expected, the
    // answer prepared for it, and whether the row returns to the fields. The last two cases
    // prepare a Yes that must have no effect, since nothing may be asked.
    const struct
    {
        qint32 modo;
        const char *enCampo;
        bool pregunta;
        Answer respuesta;
        bool retoma;
    } cases[] = {
        {1, "", true, Answer::Yes, true},
        {1, "", true, Answer::No, false},
        {1, "B2", false, Answer::Yes, false},
        {2, "", false, Answer::Yes, false},
    };
    for (const auto &c : cases) {
        FItem &form = abierto(c.modo);
        form.LVVen->addTopLevelItem(new QTreeWidgetItem({"A1", "Ventaja uno"}));
        form.AcCVen->setText(QLatin1String(c.enCampo));
        m_dialogs->clear();
        // The answer has to be in place before the double click, because the question is put while
        // that event is being handled.
        m_dialogs->answerMessage(c.respuesta);
        QTreeWidgetItem *fila = form.LVVen->topLevelItem(0);
        fila->setSelected(true);
        // Mouse events go to the viewport, and this rectangle is in the viewport's own
        // coordinates.
        const QRect rect = form.LVVen->visualItemRect(fila);
        // A view takes a double click only on the row its first click pressed.
        QTest::mousePress(form.LVVen->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseRelease(form.LVVen->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(form.LVVen->viewport(), Qt::LeftButton, {}, rect.center());
        if (c.pregunta) {
            const auto shown = m_dialogs->messages();
            // Fatal on purpose: the lines below index the first message.
            ASSERT_EQ(shown.size(), 1);
            EXPECT_EQ(shown[0].text, u"Desea modificar la ventaja?\nA1 - Ventaja uno");
            EXPECT_EQ(shown[0].title, u"Ventajas...");
        } else {
            // Looks at every dialog shown and not only at messages, so another kind of dialog
            // would fail the case too.
            EXPECT_TRUE(m_dialogs->shown().isEmpty()) << c.modo << c.enCampo;
        }
        // A row taken back leaves the list, so its code is then in the field alone. Otherwise the
        // single row stays.
        EXPECT_EQ(form.LVVen->topLevelItemCount(), c.retoma ? 0 : 1);
        if (c.retoma) {
            EXPECT_EQ(form.AcCVen->text(), u"A1");
            EXPECT_EQ(descripcion(form), u"Ventaja uno");
            EXPECT_TRUE(modificado(form));
        }
        if (!c.pregunta)
            m_dialogs->clear();
        delete FItem::Cargada();
    }
}

// Loading takes the stored codes with their labels; an item without rows keeps the list.
TEST_P(FItemVentajasTest, LoadReadsTheItemsRowsOnly)
{
    FItem &form = abierto(1);
    // A row without a stored counterpart. It tells an untouched list from one that was cleared or
    // refilled.
    form.LVVen->addTopLevelItem(new QTreeWidgetItem({"KEEP", ""}));
    form.CargaVentajas();
    EXPECT_EQ(codigos(form), QStringList{"KEEP"});

    srg(QStringLiteral("A1"));
    srg(QStringLiteral("OLD"));
    // B2 belongs to item 0002 of the same declaration, so it must not show up when item 0001 is
    // loaded.
    db().Execute(QStringLiteral("INSERT INTO SRG (ISRG, NART, CSRG) VALUES (?, '0002', 'B2')"),
                 {Id});
    form.CargaVentajas();
    QStringList vistos = codigos(form);
    // Sorted because the order in which the rows are read is not part of this check.
    vistos.sort();
    // KEEP is gone: once the item has stored rows, they replace the list instead of being added to
    // it.
    EXPECT_EQ(vistos, (QStringList{"A1", "OLD"}));
    for (int i = 0; i < 2; ++i) {
        const QTreeWidgetItem *fila = form.LVVen->topLevelItem(i);
        // OLD is loaded although it has expired, but its label is not found for the operation date
        // and the substitute text is shown.
        EXPECT_EQ(fila->text(1), fila->text(0) == u"A1" ? u"Ventaja uno" : u"Sin Descripción");
    }
}

// Before a budget every code must still be valid: the first that is not is reported with its
// code and marked; an empty list passes silently.
TEST_P(FItemVentajasTest, ValidationStopsAtTheFirstExpiredCode)
{
    FItem &form = abierto(1);
    EXPECT_TRUE(form.ValidaVentajas());
    EXPECT_TRUE(m_dialogs->shown().isEmpty());

    // Rows carry a code and no label. OLD and ZZ are both invalid, and OLD comes first.
    for (const char *c : {"A1", "OLD", "ZZ"})
        form.LVVen->addTopLevelItem(new QTreeWidgetItem({QLatin1String(c), QString()}));
    // Moves away from the advantages tab, so that finding it in front afterwards proves the
    // validation switched to it.
    form.TInfo->setCurrentIndex(FItem::TabMontos);
    EXPECT_FALSE(form.ValidaVentajas());
    const auto shown = m_dialogs->messages();
    // A single message although ZZ would fail too: the check ended at OLD.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].text, u"2141 - Ventaja inexistente - OLD");
    EXPECT_EQ(shown[0].icon, Dialogs::Icon::Critical);
    EXPECT_EQ(form.TInfo->currentIndex(), FItem::TabVentajas);
    // Only row 1, the failing one, is bold, selected and given a tooltip. The tooltip has the text
    // and the code without the 2141 that opens the message.
    for (int i = 0; i < 3; ++i) {
        const QTreeWidgetItem *fila = form.LVVen->topLevelItem(i);
        EXPECT_EQ(fila->font(0).bold(), i == 1) << i;
        EXPECT_EQ(fila->isSelected(), i == 1) << i;
        EXPECT_EQ(fila->toolTip(0), i == 1 ? u"Ventaja inexistente - OLD" : u"") << i;
    }
}

// Separates two cases that look alike: C3 is valid with a null label and gives an empty text,
// while OLD has no valid row and gives "Sin Descripción".
TEST_P(FItemVentajasTest, LabelOfACode)
{
    FItem &form = abierto(0);
    EXPECT_EQ(form.GetVenLBL(QStringLiteral("A1")), u"Ventaja uno");
    EXPECT_EQ(form.GetVenLBL(QStringLiteral("C3")), u"");
    EXPECT_EQ(form.GetVenLBL(QStringLiteral("OLD")), u"Sin Descripción");
}

} // namespace
