// The item form driven with the keyboard alone on a stored item, against a velna-sim of the
// test's own: fields passed over with Tab, pages turned with Ctrl and Tab or Page keys, Alt
// chords no button answers.
#include "BMainFields.h"
#include "CAraCall.h"
#include "Entrel.h"
#include "FItemAceptaFixture.h"
#include "Recorrido.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

class FItemTecladoTest : public FItemAceptaFixture
{
protected:
    // The stored item, accepted, with a value in every header field and every field open.
    void itemGuardadoAbierto()
    {
        itemAceptado();
        if (HasFatalFailure())
            return;
        // The state of the goods is a code of its list, as velna-sim's EST has it.
        db().Execute(QStringLiteral("INSERT INTO EST (CESTCOD, LDESCRI) VALUES ('N', 'Nuevo')"));
        db().Execute(QStringLiteral("UPDATE ART SET CARTPAYPRC = '203', CARTUSO = 'N', "
                                    "CARTCODEAN = '7790001000010', MARTCOEFIC = 2, "
                                    "CARTPAGREG = 'N', CARTCALDST = 'N', MARTINSTMP = 5, "
                                    "IESPNALGAT = '45011000' "
                                    "WHERE IDDT = ? AND NART = '0001'"),
                     {Id});
        // All but the coefficient, the Naladisa position and the agreement list, closed as
        // velna-sim's rows have them: leaving those marks the item, or what the item's check
        // depends on, whatever they hold (PassingOverTheCoefficientMarksTheItem,
        // FItemPosicionTest).
        QStringList letras;
        for (const char *columna :
             {"IESPNCE",    "CARTUSO",    "CARTPAYORI", "CARTPAYPRC", "CARTPAGREGS", "CARTCALDST",
              "CARTCODEAN", "MARTFOB",    "MARTASS",    "MARTFLE",    "MARTAJUINC",  "MARTAJUDED",
              "MARTPREOFI", "MARTUNITAR", "CARTUNTDCL", "QARTUNTDCL", "QARTKGRNET",  "MARTINSTMP",
              "MARTINSCON", "ICPL",       "ISBT",       "ISRG"})
            letras << QLatin1String(columna) + QStringLiteral(" = 'F'");
        db().Execute(QStringLiteral("UPDATE NOX SET %1 WHERE CARTTYP = 'N'")
                         .arg(letras.join(QStringLiteral(", "))));
    }

    static QString estadoMostrado(FItem &f) { return f.LaCartetaDesc->text(); }
};
ZEL_DB_TEST_SUITE(FItemTecladoTest);

// A stored valid item passed over field by field, on every page, is not changed: its state
// stays valid, "Ac&eptar" stays on, and accepting it, with its letter or with Enter on the
// button, closes the form without storing or sending anything.
TEST_P(FItemTecladoTest, AStoredItemPassedOverStaysValidAndClosesWithoutWork)
{
    if (IsSkipped())
        return;
    itemGuardadoAbierto();
    if (HasFatalFailure())
        return;
    const struct
    {
        const char *como;
        Qt::Key tecla;
        std::function<void(FItem &)> acepta;
    } casos[] = {
        {"passed with Tab, Alt+E", Qt::Key_Tab, [](FItem &f) { pulsa(f, Qt::Key_E); }},
        {"passed with Enter, Enter on the button", Qt::Key_Return,
         [](FItem &f) {
             f.BOk->setFocus(Qt::TabFocusReason);
             pulsaEnter(f.BOk);
         }},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.como);
        FItem &f = abre(1);
        ASSERT_TRUE(f.gNoUpdate) << mostrados();
        const QString valido = estadoMostrado(f);
        const int envios = m_sim->server().requestCount(QStringLiteral("so_art_c"));

        const QSet<QString> vistos = Recorrido::porCampos(f.TInfo, c.tecla);
        for (const char *campo :
             {"AcCarttyp", "AcIespnce", "AcCartuso", "AcCartpayori", "AcCartpayprc", "adcCodEAN",
              "AcMartfob", "AcMartass", "AcMartpreofi", "AcMartinstmp",
              "AcCartuntdcl", "AcQartuntdcl", "AcQartkgrnet", "AcQartuntest"})
            EXPECT_TRUE(vistos.contains(QLatin1String(campo))) << campo;
        EXPECT_FALSE(modificado(f)) << mostrados();
        EXPECT_TRUE(f.gNoUpdate);
        EXPECT_EQ(estadoMostrado(f), valido);
        ASSERT_TRUE(f.BOk->isEnabled());

        c.acepta(f);
        EXPECT_EQ(FItem::Cargada(), nullptr) << mostrados();
        m_form = nullptr;
        EXPECT_EQ(m_sim->server().requestCount(QStringLiteral("so_art_c")), envios);
        EXPECT_EQ(estadoGuardado(), u"V/V");
    }
}

// Changed, budgeted and then passed over: what the budget accepted stays accepted, so the item
// stays valid and is accepted and sent.
TEST_P(FItemTecladoTest, ABudgetedItemPassedOverStaysValid)
{
    if (IsSkipped())
        return;
    itemGuardadoAbierto();
    if (HasFatalFailure())
        return;
    FItem &f = abre(1);
    tecleaCampo(f.AcMartfob, QStringLiteral("800"));
    ASSERT_TRUE(modificado(f));
    presupuesta(f);
    if (HasFatalFailure())
        return;
    const int envios = m_sim->server().requestCount(QStringLiteral("so_art_c"));

    Recorrido::porCampos(f.TInfo);
    EXPECT_FALSE(modificado(f)) << mostrados();
    ASSERT_TRUE(f.BOk->isEnabled());
    pulsa(f, Qt::Key_E);
    EXPECT_EQ(FItem::Cargada(), nullptr) << mostrados();
    m_form = nullptr;
    EXPECT_GT(m_sim->server().requestCount(QStringLiteral("so_art_c")), envios);
    EXPECT_TRUE(enviado().value(0).contains(QStringLiteral("800.00")));
}

// An optional amount of a stored valid item that the broker erases is a change of the item: it
// is no longer valid, "Ac&eptar" goes off, and "&Almacenar" stores it without the amount.
TEST_P(FItemTecladoTest, AnOptionalAmountErasedChangesTheStoredItem)
{
    if (IsSkipped())
        return;
    itemGuardadoAbierto();
    if (HasFatalFailure())
        return;
    db().Execute(QStringLiteral("UPDATE ART SET MARTPREOFI = 12 WHERE IDDT = ? AND NART = '0001'"),
                 {Id});
    FItem &f = abre(1);
    ASSERT_TRUE(f.gNoUpdate) << mostrados();
    ASSERT_EQ(f.AcMartpreofi->typeUse(), Entrel::UseOptional);
    f.AcMartpreofi->SetFocus();
    f.AcMartpreofi->lineEdit()->selectAll();
    QTest::keyClick(f.AcMartpreofi->lineEdit(), Qt::Key_Backspace);
    QTest::keyClick(f.AcMartpreofi->lineEdit(), Qt::Key_Tab);
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    EXPECT_FALSE(f.AcMartpreofi->hasFocus());
    EXPECT_TRUE(modificado(f)) << mostrados();
    EXPECT_FALSE(f.gNoUpdate);
    EXPECT_FALSE(f.BOk->isEnabled());

    pulsa(f, Qt::Key_A);
    ASSERT_EQ(FItem::Cargada(), nullptr) << mostrados();
    m_form = nullptr;
    EXPECT_NE(estadoGuardado(), u"V/V");
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM ART WHERE IDDT = ? AND NART = '0001' "
                                    "AND COALESCE(MARTPREOFI, 0) = 0")),
              1);
}

// An optional code of a stored item that the broker erases is taken away, though an empty code
// is no code of its table: no message, the focus moves on, the item is changed, and
// "&Almacenar" stores it without the code.
TEST_P(FItemTecladoTest, AnOptionalCodeErasedIsTakenAway)
{
    if (IsSkipped())
        return;
    itemGuardadoAbierto();
    if (HasFatalFailure())
        return;
    for (const auto &[campo, columna] :
         {std::pair{"AcCartpayori", "CARTPAYORI"}, std::pair{"AcCartpayprc", "CARTPAYPRC"},
          std::pair{"AcCartuso", "CARTUSO"}, std::pair{"acCartPagReg", "CARTPAGREG"},
          std::pair{"acCartCalDst", "CARTCALDST"}}) {
        SCOPED_TRACE(campo);
        const QString lleno = QStringLiteral("SELECT COUNT(*) FROM ART WHERE IDDT = ? AND "
                                             "NART = '0001' AND COALESCE(%1, '') <> ''")
                                  .arg(QLatin1String(columna));
        ASSERT_EQ(cuenta(lleno), 1);
        FItem &f = abre(1);
        auto *e = f.findChild<Entrel *>(QLatin1String(campo));
        ASSERT_EQ(e->typeUse(), Entrel::UseOptional);
        ASSERT_FALSE(e->text().isEmpty());
        m_dialogs->clear();
        e->SetFocus();
        e->lineEdit()->selectAll();
        QTest::keyClick(e->lineEdit(), Qt::Key_Backspace);
        QTest::keyClick(e->lineEdit(), Qt::Key_Tab);
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        EXPECT_TRUE(m_dialogs->messages().isEmpty()) << mostrados();
        EXPECT_FALSE(e->hasFocus());
        EXPECT_TRUE(modificado(f));
        EXPECT_FALSE(f.BOk->isEnabled());

        pulsa(f, Qt::Key_A);
        ASSERT_EQ(FItem::Cargada(), nullptr) << mostrados();
        m_form = nullptr;
        EXPECT_EQ(cuenta(lleno), 0);
    }
}

// Leaving the coefficient marks the item whenever the field holds a text, typed or not: a
// stored valid item passed over there is no longer valid.
TEST_P(FItemTecladoTest, PassingOverTheCoefficientMarksTheItem)
{
    if (IsSkipped())
        return;
    itemGuardadoAbierto();
    if (HasFatalFailure())
        return;
    db().Execute(QStringLiteral("UPDATE NOX SET MARTCOEFIC = 'F' WHERE CARTTYP = 'N'"));
    FItem &f = abre(1);
    ASSERT_TRUE(f.gNoUpdate) << mostrados();
    ASSERT_FALSE(f.AcMartcoefic->text().isEmpty());
    f.AcMartcoefic->SetFocus();
    QTest::keyClick(f.AcMartcoefic->lineEdit(), Qt::Key_Tab);
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    EXPECT_FALSE(f.AcMartcoefic->hasFocus());
    EXPECT_TRUE(modificado(f));
    EXPECT_FALSE(f.BOk->isEnabled());
}

// Alt and a letter or digit no button of the form answers types nothing into the field: not
// Alt+M into the declared unit, not Alt+E into the tariff position while "Ac&eptar" is off.
TEST_P(FItemTecladoTest, AnAltChordNoButtonAnswersTypesNothing)
{
    if (IsSkipped())
        return;
    itemGuardadoAbierto();
    if (HasFatalFailure())
        return;
    FItem &f = abre(1);
    tecleaCampo(f.AcMartinstmp, QStringLiteral("6"));
    ASSERT_FALSE(f.BOk->isEnabled());
    const struct
    {
        Entrel *campo;
        Qt::Key tecla;
    } casos[] = {
        {f.AcCartuntdcl, Qt::Key_M},
        {f.AcIespnce, Qt::Key_E},
        {f.AcMartfob, Qt::Key_5},
        {f.AcCartpayori, Qt::Key_M},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.campo->objectName().toStdString());
        c.campo->SetFocus();
        QCoreApplication::processEvents();
        ASSERT_TRUE(ModalSafety::activate(&f));
        const QString antes = c.campo->text();
        ASSERT_FALSE(antes.isEmpty());
        c.campo->lineEdit()->selectAll();
        QTest::keyClick(c.campo->lineEdit(), c.tecla, Qt::AltModifier);
        for (int k = 0; k < 3; ++k)
            QCoreApplication::processEvents();
        EXPECT_EQ(c.campo->text(), antes);
        EXPECT_EQ(FItem::Cargada(), &f);
    }
}

// Ctrl+Tab and Ctrl+PageDown turn to the next enabled page, Ctrl+Shift+Tab and Ctrl+PageUp to
// the previous one, round the ends.
TEST_P(FItemTecladoTest, CtrlWithTabOrThePageKeysTurnsThePages)
{
    if (IsSkipped())
        return;
    itemGuardadoAbierto();
    if (HasFatalFailure())
        return;
    FItem &f = abre(1);
    EXPECT_EQ(Recorrido::pasosDeSolapas(f.TInfo, [&f] { f.AcCarttyp->SetFocus(); }),
              QStringList());
    EXPECT_FALSE(modificado(f));
}

} // namespace
