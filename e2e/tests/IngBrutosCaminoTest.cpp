// "Ingresos brutos" on the walk's declaration: its header stored and sent to a velna-sim with the
// data it ships, its items stored; the form opened as Shift+F3 opens it and typed with the keys.
#include "DeclaracionDelCamino.h"

#include "Entrel.h"
#include "EntrelList.h"
#include "FIngBrutos.h"
#include "FilasTexto.h"
#include "Globals.h"
#include "OficStore.h"
#include "ScriptedDialogs.h"
#include "TecleaCampo.h"
#include "TextosCortados.h"
#include "WhenModal.h"
#include "ZelOfic.h"

#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>

namespace {

// The same importer that cabecera writes in the header. The VIB rows are keyed by it and not by
// the declaration, so the two values must stay equal.
const QString Importador = QStringLiteral("30701234568");

} // namespace

// Starts each test with a sent header and three items forced to valid, then drives the modal form
// through its fields and access keys. Results are checked in three places: the local tables CIB,
// DIB and VIB, the state of the items in ART, and the rows the simulator received.
class IngBrutosCaminoTest : public DeclaracionDelCamino
{
protected:
    void SetUp() override
    {
        DeclaracionDelCamino::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // An ASSERT that fails inside cabecera leaves that method alone; this wrapper makes SetUp
        // stop as well.
        ASSERT_NO_FATAL_FAILURE(cabecera());
        items();
        // items stores them as 'I'. They are set to 'V' without running the validation, so that a
        // later 'I' can be put down to the form.
        db().Execute(QStringLiteral("UPDATE ART SET CARTETA = 'V', CARTSTUDEV = 'V'"));
        ZelOfic::setIdRed([] { return QStringLiteral("USR0001"); });
    }

    void TearDown() override
    {
        // TearDown also runs when SetUp returned early, so the user supplier is cleared whether or
        // not it was set.
        ZelOfic::setIdRed(nullptr);
        DeclaracionDelCamino::TearDown();
    }

    // A registered taxpayer's stored data: condition, Convenio and number, all of it in 901.
    void inscripto(const QString &convenio, const QString &numero)
    {
        // Stored with state 'V', since a row with 'I' makes the form invalidate the items as soon
        // as it opens.
        db().Execute(QStringLiteral("INSERT INTO CIB (IDDT, CCIBEXENTO, CCIBINSCON, CCIBNUMINS, "
                                    "CCIBSTUIB) VALUES (?, 'S', ?, ?, 'V')"),
                     {Id, convenio, numero});
        db().Execute(QStringLiteral("INSERT INTO DIB (IDDT, CDIBJURIS, QDIBCOEFIC) VALUES "
                                    "(?, '901', 1)"),
                     {Id});
    }

    // The form shown modally, as the menu command shows it; `act` drives it. A form the act
    // leaves open fails the test.
    void abre(const std::function<void(FIngBrutos &)> &act)
    {
        // exec does not return until the form closes, so the callback is registered first and runs
        // while exec is waiting.
        WhenModalOf<FIngBrutos> cuando([&](FIngBrutos &f) { act(f); });
        FIngBrutos f;
        f.exec();
    }

    static Entrel *campo(FIngBrutos &f, const char *nombre)
    {
        // The lookup is by object name and gives null when no child matches, so renaming a field
        // in the form breaks the callers at run time and not at compile time.
        return f.findChild<Entrel *>(QLatin1String(nombre));
    }
    static QPushButton *boton(FIngBrutos &f, const char *nombre)
    {
        return f.findChild<QPushButton *>(QLatin1String(nombre));
    }
    // A button by its access key, as the broker presses it.
    // The button clicks once it has shown itself pressed.
    static void alt(FIngBrutos &f, Qt::Key letra)
    {
        QTest::keyClick(&f, letra, Qt::AltModifier);
        const QList<QPushButton *> botones = f.findChildren<QPushButton *>();
        // Waits while a button is still down, at most 200 rounds of 5 ms, about a second. The
        // events handled after it let the effects of the click arrive before the caller looks at
        // the form.
        for (int i = 0; i < 200 && std::any_of(botones.begin(), botones.end(),
                                               [](QPushButton *b) { return b->isDown(); });
             ++i)
            QTest::qWait(5);
        QCoreApplication::processEvents();
    }
    static void registro(FIngBrutos &f, const char *condicion, const char *convenio,
                         const char *numero)
    {
        // The order counts: the condition decides whether the other two fields are in use, and the
        // Convenio decides how the number is checked. Outside it "X-1" is taken, inside it a wrong
        // last digit is refused.
        tecleaCampo(campo(f, "AcCcibexento"), QString::fromLatin1(condicion));
        tecleaCampo(campo(f, "AcCcibinscon"), QString::fromLatin1(convenio));
        tecleaCampo(campo(f, "AcCcibnumins"), QString::fromLatin1(numero));
    }
    static void fila(FIngBrutos &f, const char *jurisdiccion, const char *coeficiente)
    {
        tecleaCampo(campo(f, "AcCdibjuris"), QString::fromLatin1(jurisdiccion));
        tecleaCampo(campo(f, "AcQdibcoefic"), QString::fromUtf8(coeficiente));
        alt(f, Qt::Key_I);
    }
    static QStringList lista(FIngBrutos &f)
    {
        QStringList filas;
        for (int i = 0; i < f.lstBody->topLevelItemCount(); ++i)
            filas << f.lstBody->topLevelItem(i)->text(0) + u'|' +
                         f.lstBody->topLevelItem(i)->text(1);
        return filas;
    }
    QStringList mensajes() const
    {
        // Gathers the messages since the last clear of the scripted dialogs, so a test that counts
        // them has to clear the earlier ones first.
        QStringList textos;
        for (const Dialogs::MessageBox &m : m_dialogs->messages())
            textos << m.text;
        return textos;
    }
};
ZEL_DB_TEST_SUITE(IngBrutosCaminoTest);

// Follows a distribution between an adhered and a non-adhered jurisdiction through list, tables
// and simulator. Typed as 901 with 0,6 and 903 with 0,4, it is stored as 1 and 0, because
// accepting moves the non-adhered share to the adhered one.
TEST_P(IngBrutosCaminoTest, ADistributionTypedAndAcceptedLandsInVelnaSimAndBecomesValid)
{
    const int antes = envios();
    abre([&](FIngBrutos &f) {
        EXPECT_EQ(campo(f, "AcCcibexento")->typeUse(), 0);
        EXPECT_EQ(campo(f, "AcCdibjuris")->typeUse(), 2);
        EXPECT_FALSE(boton(f, "cmdSup")->isEnabled()) << "a declaration without gross income";
        // Ten digits without hyphens: the form itself splits 9011234563 into 901-123456-3.
        registro(f, "S", "S", "9011234563");
        EXPECT_EQ(campo(f, "AcCcibnumins")->text(), QStringLiteral("901-123456-3"));
        fila(f, "901", "0,6");
        fila(f, "903", "0,4");
        // The list still holds the shares as typed, since the spread takes place on accepting and
        // not on adding a row.
        EXPECT_EQ(lista(f), (QStringList{"901|0,6000", "903 (no adh.)|0,4000"}));
        EXPECT_TRUE(boton(f, "cmdSup")->isEnabled());
        alt(f, Qt::Key_A);
        EXPECT_FALSE(f.isVisible()) << mensajes().join(u'\n').toStdString();
    });
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join(u'\n').toStdString();
    EXPECT_EQ(envios(), antes + 1);
    EXPECT_EQ(filas("SELECT CCIBEXENTO, CCIBINSCON, CCIBNUMINS, CCIBSTUIB FROM CIB"),
              QStringList{"S|S|901-123456-3|V"});
    EXPECT_EQ(filas("SELECT CDIBJURIS, QDIBCOEFIC, CDIBVEN FROM DIB"),
              (QStringList{"901|1|null", "903|0|null"}))
        << "the non-adhered share went to the adhered jurisdiction";
    // The importer's register takes the shares after the spread, the same 1 and 0 as DIB.
    EXPECT_EQ(filas("SELECT CVIBIPR, CVIBJURIS, QVIBCOEFIC FROM VIB"),
              (QStringList{Importador + "|901|1", Importador + "|903|0"}));
    EXPECT_EQ(recibido("CIB"), (QList<QStringList>{{Id, "S", "S", "901-123456-3"}}));
    // The simulator receives the coefficients as text with a point and four decimals, and the null
    // CDIBVEN as an empty text.
    EXPECT_EQ(recibido("DIB"),
              (QList<QStringList>{{Id, "901", "1.0000", ""}, {Id, "903", "0.0000", ""}}));
    EXPECT_EQ(filas("SELECT DISTINCT CARTETA FROM ART"), QStringList{"I"})
        << "the condition changed: the items are to be validated again";

    // Opened again: the stored data, valid, leave the items alone.
    db().Execute(QStringLiteral("UPDATE ART SET CARTETA = 'V', CARTSTUDEV = 'V'"));
    // The items were put back to 'V' just before, so finding them still valid afterwards shows
    // that opening and leaving the form with Escape did not touch them.
    abre([&](FIngBrutos &f) {
        EXPECT_EQ(campo(f, "AcCcibexento")->text(), QStringLiteral("S"));
        EXPECT_EQ(campo(f, "AcCcibnumins")->text(), QStringLiteral("901-123456-3"));
        EXPECT_EQ(lista(f), (QStringList{"901|1,0000", "903 (no adh.)|0,0000"}));
        QTest::keyClick(&f, Qt::Key_Escape);
    });
    EXPECT_EQ(filas("SELECT DISTINCT CARTETA FROM ART"), QStringList{"V"});
}

// The rows are stored before the send, so a refusal leaves them in the tables with state 'I'. The
// form also forgets the answer about the two kinds of jurisdiction, and accepting again without it
// is refused locally.
TEST_P(IngBrutosCaminoTest, ARefusedSendKeepsTheRowsInvalidAndAsksTheQuestionAgain)
{
    // The failure is set for the declaration send after SetUp has already sent the header, so it
    // strikes the accept and not the preparation.
    m_sim->server().injectFailure(QStringLiteral("so_ddt_c"), SimServer::Failure::Err,
                                  QStringLiteral("Sistema central fuera de servicio"));
    abre([&](FIngBrutos &f) {
        registro(f, "S", "S", "901-123456-3");
        // Coefficient 1 under the Convenio: asked once, answered yes, then taken.
        m_dialogs->answerMessage(Dialogs::Answer::Yes);
        tecleaCampo(campo(f, "AcCdibjuris"), QStringLiteral("902"));
        tecleaCampo(campo(f, "AcQdibcoefic"), QStringLiteral("1"));
        // The answer is kept in this member, which is why typing the coefficient a second time
        // goes through without a new question.
        EXPECT_EQ(f.gInscAdhNoAdh, QStringLiteral("S"));
        tecleaCampo(campo(f, "AcQdibcoefic"), QStringLiteral("1"));
        alt(f, Qt::Key_I);
        EXPECT_EQ(lista(f), QStringList{"902|1,0000"});
        EXPECT_EQ(campo(f, "AcCcibexento")->typeUse(), 3) << "the registration is locked";
        EXPECT_FALSE(boton(f, "cmdIns")->isEnabled());
        m_dialogs->clear();
        alt(f, Qt::Key_A);
        ASSERT_TRUE(f.isVisible()) << "a refused send leaves the form open";
        EXPECT_TRUE(mensajes().join(u'\n').contains(u"Sistema central fuera de servicio"))
            << mensajes().join(u'\n').toStdString();
        EXPECT_EQ(f.gInscAdhNoAdh, QString());
        EXPECT_EQ(campo(f, "AcCcibexento")->typeUse(), 0);
        EXPECT_TRUE(boton(f, "cmdIns")->isEnabled());
        EXPECT_EQ(filas("SELECT CCIBSTUIB FROM CIB"), QStringList{"I"});
        // The 'S' in CDIBVEN appears here, where the question was answered yes; the distribution
        // of the first test, which was never asked, stores null.
        EXPECT_EQ(filas("SELECT CDIBJURIS, QDIBCOEFIC, CDIBVEN FROM DIB"),
                  QStringList{"902|1|S"});

        // Accepted again without the answer: the single jurisdiction is refused.
        m_sim->server().clearFailures();
        m_dialogs->clear();
        // The simulator would take a send by now, so an unchanged count shows that the form
        // stopped the accept itself.
        const int antes = envios();
        alt(f, Qt::Key_A);
        EXPECT_TRUE(f.isVisible());
        ASSERT_EQ(m_dialogs->messages().size(), 1);
        EXPECT_TRUE(mensajes()[0].startsWith(u"9096")) << mensajes()[0].toStdString();
        EXPECT_EQ(envios(), antes);
        QTest::keyClick(&f, Qt::Key_Escape);
    });
    EXPECT_EQ(filas("SELECT CCIBSTUIB FROM CIB"), QStringList{"I"});
    EXPECT_TRUE(recibido("CIB").isEmpty());
}

// Shows that the store is all or nothing: when the write to DIB fails, the rows of CIB, DIB and
// VIB stay as they were and no send follows.
TEST_P(IngBrutosCaminoTest, AFailingDistributionStoreLeavesTheEarlierRows)
{
    // What an earlier acceptance left, and a DIB table that refuses jurisdiction 902.
    db().Execute(QStringLiteral("DROP TABLE DIB"));
    // The CHECK lets the earlier row for 901 in and makes the database refuse 902, which gives a
    // real failure in the middle of the store.
    db().Execute(QStringLiteral(
        "CREATE TABLE DIB (IDDT VARCHAR(16) NOT NULL, CDIBJURIS VARCHAR(10) NOT NULL "
        "CHECK (CDIBJURIS <> '902'), QDIBCOEFIC NUMERIC(18,4), CDIBVEN VARCHAR(10), "
        "PRIMARY KEY (IDDT, CDIBJURIS))"));
    // Convenio 'N' keeps the question about a single jurisdiction away, so the coefficient 1 typed
    // below brings no message and the one counted at the end is the database error.
    inscripto(QStringLiteral("N"), QStringLiteral("123"));
    db().Execute(QStringLiteral("INSERT INTO VIB (CVIBIPR, CVIBJURIS, QVIBCOEFIC) VALUES "
                                "(?, '901', 1)"),
                 {Importador});
    const int antes = envios();
    abre([&](FIngBrutos &f) {
        EXPECT_EQ(lista(f), QStringList{"901|1,0000"});
        // The Delete key acts on the selected row of the list, so both the focus and the selection
        // are needed before it.
        f.lstBody->setFocus();
        f.lstBody->topLevelItem(0)->setSelected(true);
        QTest::keyClick(f.lstBody, Qt::Key_Delete);
        EXPECT_TRUE(lista(f).isEmpty());
        fila(f, "902", "1");
        EXPECT_EQ(lista(f), QStringList{"902|1,0000"});
        alt(f, Qt::Key_A);
        EXPECT_TRUE(f.isVisible());
        ASSERT_EQ(m_dialogs->messages().size(), 1);
        EXPECT_TRUE(mensajes()[0].startsWith(u"Error: ")) << mensajes()[0].toStdString();
        QTest::keyClick(&f, Qt::Key_Escape);
    });
    EXPECT_EQ(envios(), antes) << "nothing stored, nothing sent";
    // The state is still 'V': not even the mark that precedes a send survives the failed store.
    EXPECT_EQ(filas("SELECT CCIBEXENTO, CCIBINSCON, CCIBNUMINS, CCIBSTUIB FROM CIB"),
              QStringList{"S|N|123|V"});
    EXPECT_EQ(filas("SELECT CDIBJURIS, QDIBCOEFIC FROM DIB"), QStringList{"901|1"});
    EXPECT_EQ(filas("SELECT CVIBJURIS, QVIBCOEFIC FROM VIB"), QStringList{"901|1"});
}

// Walks through the refusals of one open form, in an order where each step leaves the fields ready
// for the next. It ends with Escape, so the stored row must be the one inserted here.
TEST_P(IngBrutosCaminoTest, TheFieldsAndTheListRefuseWhatTheRulesRefuse)
{
    db().Execute(QStringLiteral("INSERT INTO CIB (IDDT, CCIBEXENTO, CCIBINSCON, CCIBNUMINS, "
                                "CCIBSTUIB) VALUES (?, 'S', 'N', '', 'I')"),
                 {Id});
    abre([&](FIngBrutos &f) {
        // The fixture's SetUp left gPacOri at 'S', so the 'N' comes from opening the form on a
        // registration whose state is 'I'.
        EXPECT_EQ(Constantes::gPacOri, QStringLiteral("N"));
        EXPECT_EQ(filas("SELECT DISTINCT CARTETA FROM ART"), QStringList{"I"})
            << "an invalid registration invalidates the items as the form opens";
        // Gives the first four characters of the last message, its code, or an empty text when
        // there was none. Messages are not cleared between steps, so two checks in a row must
        // expect different codes; otherwise an old message would satisfy the second.
        const auto ultimo = [&] {
            return m_dialogs->messages().isEmpty() ? QString()
                                                   : m_dialogs->messages().last().text.left(4);
        };
        // F4 on the condition: its three rows and its "Código" whole, without scroll bars.
        campo(f, "AcCcibexento")->SetFocus();
        QTest::keyClick(campo(f, "AcCcibexento")->lineEdit(), Qt::Key_F4);
        EntrelPopup *condiciones = campo(f, "AcCcibexento")->listPopup();
        ASSERT_TRUE(condiciones && condiciones->isVisible());
        EXPECT_EQ(condiciones->view()->model()->rowCount(), 3);
        const QStringList cortados = TextosCortados::de(condiciones);
        EXPECT_TRUE(cortados.isEmpty()) << cortados.join(u'\n').toStdString();
        EXPECT_FALSE(condiciones->view()->verticalScrollBar()->isVisible());
        EXPECT_FALSE(condiciones->view()->horizontalScrollBar()->isVisible());
        // The popup is closed first, so that the next keys go to the field and not to the list.
        QTest::keyClick(condiciones->view(), Qt::Key_Escape);
        tecleaCampo(campo(f, "AcCcibexento"), QStringLiteral("X"));
        EXPECT_EQ(ultimo(), QStringLiteral("2020"));
        // It differs from the accepted 901-123456-3 in its last digit alone. The nine digits tried
        // next are one short and bring another code.
        registro(f, "S", "S", "901-123456-4");
        EXPECT_EQ(ultimo(), QStringLiteral("9092"));
        EXPECT_EQ(campo(f, "AcCcibnumins")->text(), QStringLiteral("901-123456-4"))
            << "the number stays as typed";
        tecleaCampo(campo(f, "AcCcibnumins"), QStringLiteral("901123456"));
        EXPECT_EQ(ultimo(), QStringLiteral("9090"));
        tecleaCampo(campo(f, "AcCcibnumins"), QStringLiteral("901-123456-3"));
        tecleaCampo(campo(f, "AcCdibjuris"), QStringLiteral("905"));
        EXPECT_EQ(ultimo(), QStringLiteral("2020")) << "an expired jurisdiction";
        tecleaCampo(campo(f, "AcCdibjuris"), QStringLiteral("901"));
        // The texts velna-sim's download gives say what the form checks: 0 is taken (a
        // non-adhered share), only what lies outside 0 to 1 is refused.
        tecleaCampo(campo(f, "AcQdibcoefic"), QStringLiteral("1,5"));
        EXPECT_EQ(m_dialogs->messages().last().text,
                  QStringLiteral("9091 - El coeficiente de distribución debe estar entre 0 y 1."));
        // Coefficient 1 answered no: both fields emptied, and the box says why one
        // jurisdiction under the Convenio is not enough.
        m_dialogs->answerMessage(Dialogs::Answer::No);
        tecleaCampo(campo(f, "AcQdibcoefic"), QStringLiteral("1"));
        EXPECT_EQ(m_dialogs->messages().last().text,
                  QStringLiteral("9096 - Una sola jurisdicción en el Convenio Multilateral exige "
                                 "estar inscripto en jurisdicciones adheridas y no adheridas; "
                                 "fuera del Convenio se informa una sola jurisdicción."));
        EXPECT_TRUE(campo(f, "AcCdibjuris")->text().isEmpty());
        // The two shares would add up to 1, so the refusal of the second row is due to the
        // repeated 901 and not to the sum.
        fila(f, "901", "0,7");
        fila(f, "901", "0,3");
        EXPECT_EQ(ultimo(), QStringLiteral("9097"));
        fila(f, "", "0,3");
        EXPECT_EQ(ultimo(), QStringLiteral("2002"));
        // A zero for 902 is taken into the list. Accepting then fails on the sum, 0,7 + 0 = 0,7.
        fila(f, "902", "0");
        EXPECT_EQ(lista(f), (QStringList{"901|0,7000", "902|0,0000"}));
        alt(f, Qt::Key_A);
        EXPECT_EQ(m_dialogs->messages().last().text,
                  QStringLiteral("La suma de los coeficientes debe ser igual a 1"));
        // Default values: none registered for the importer.
        alt(f, Qt::Key_V);
        EXPECT_EQ(ultimo(), QStringLiteral("9101"));
        EXPECT_EQ(lista(f).size(), 2) << "the list stays";
        // The Delete key with nothing selected warns.
        f.lstBody->clearSelection();
        f.lstBody->setFocus();
        QTest::keyClick(f.lstBody, Qt::Key_Delete);
        EXPECT_EQ(ultimo(), QStringLiteral("9098"));
        EXPECT_EQ(m_dialogs->messages().last().icon, Dialogs::Icon::Information);
        // NO INSCRIPTO empties the list and switches the distribution off.
        tecleaCampo(campo(f, "AcCcibexento"), QStringLiteral("N"));
        EXPECT_TRUE(lista(f).isEmpty());
        EXPECT_EQ(campo(f, "AcCdibjuris")->typeUse(), 4);
        EXPECT_FALSE(boton(f, "cmdIns")->isEnabled());
        QTest::keyClick(&f, Qt::Key_Escape);
    });
    EXPECT_EQ(filas("SELECT CCIBEXENTO, CCIBSTUIB FROM CIB"), QStringList{"S|I"})
        << "cancelled: nothing stored";
}

// Takes the importer's registered shares as default values and accepts them beside an adhered
// jurisdiction with zero. The accept is refused until that row is deleted.
TEST_P(IngBrutosCaminoTest, TheAdheredZeroAndTheRegisterDefaults)
{
    db().Execute(QStringLiteral("INSERT INTO VIB (CVIBIPR, CVIBJURIS, QVIBCOEFIC) VALUES "
                                "(?, '901', 0.5), (?, '904', 0.5)"),
                 {Importador, Importador});
    abre([&](FIngBrutos &f) {
        registro(f, "S", "N", "X-1");
        EXPECT_TRUE(m_dialogs->messages().isEmpty()) << "outside the Convenio any number";
        // The register holds two rows and a taxpayer outside the Convenio may have one, so the
        // defaults are refused and the list stays empty.
        alt(f, Qt::Key_V);
        ASSERT_EQ(m_dialogs->messages().size(), 1);
        EXPECT_TRUE(mensajes()[0].startsWith(u"9096")) << "outside the Convenio, one row";
        EXPECT_TRUE(lista(f).isEmpty());
        tecleaCampo(campo(f, "AcCcibinscon"), QStringLiteral("S"));
        tecleaCampo(campo(f, "AcCcibnumins"), QStringLiteral("901-123456-3"));
        alt(f, Qt::Key_V);
        EXPECT_EQ(lista(f), (QStringList{"901|0,5000", "904 (no adh.)|0,5000"}));
        fila(f, "902", "0");
        m_dialogs->clear();
        alt(f, Qt::Key_A);
        ASSERT_EQ(m_dialogs->messages().size(), 1) << mensajes().join(u'\n').toStdString();
        EXPECT_EQ(mensajes()[0],
                  QStringLiteral("La jurisdicción 902 no puede tener coeficiente en cero."));
        // The share of 904 has gone to 901, 0,5 + 0,5 = 1, before the check on 902 stops the
        // accept. The plain "0" is the cell the spread rewrote; the "0,0000" of 902 is still the
        // one from adding the row.
        EXPECT_EQ(lista(f), (QStringList{"901|1,0000", "904 (no adh.)|0", "902|0,0000"}))
            << "the spread stays in the list";
        f.lstBody->setFocus();
        // Row 2, counted from zero, is the 902 that was refused. What remains, 1 and 0, already
        // adds up to 1, so the second accept passes.
        f.lstBody->topLevelItem(2)->setSelected(true);
        QTest::keyClick(f.lstBody, Qt::Key_Delete);
        m_dialogs->clear();
        alt(f, Qt::Key_A);
        EXPECT_FALSE(f.isVisible()) << mensajes().join(u'\n').toStdString();
    });
    EXPECT_EQ(filas("SELECT CDIBJURIS, QDIBCOEFIC FROM DIB"), (QStringList{"901|1", "904|0"}));
    EXPECT_EQ(filas("SELECT CCIBSTUIB FROM CIB"), QStringList{"V"});
}

TEST_P(IngBrutosCaminoTest, ATaxpayerNoLongerRegisteredLeavesNoDistributionAnywhere)
{
    // Starts from accepted data, so the empty tables at the end are the work of this accept and
    // not of a form that had nothing to store.
    inscripto(QStringLiteral("N"), QStringLiteral("123"));
    db().Execute(QStringLiteral("INSERT INTO VIB (CVIBIPR, CVIBJURIS, QVIBCOEFIC) VALUES "
                                "(?, '901', 1)"),
                 {Importador});
    abre([&](FIngBrutos &f) {
        EXPECT_EQ(lista(f), QStringList{"901|1,0000"});
        tecleaCampo(campo(f, "AcCcibexento"), QStringLiteral("N"));
        EXPECT_TRUE(lista(f).isEmpty());
        alt(f, Qt::Key_A);
        EXPECT_FALSE(f.isVisible()) << mensajes().join(u'\n').toStdString();
    });
    EXPECT_EQ(filas("SELECT CCIBEXENTO, CCIBSTUIB FROM CIB"), QStringList{"N|V"});
    EXPECT_TRUE(filas("SELECT * FROM DIB").isEmpty());
    EXPECT_TRUE(filas("SELECT * FROM VIB").isEmpty()) << "the importer's register is emptied";
    // value() gives an empty default when the row or the cell is absent, so a header that never
    // arrived fails the comparison and does not crash. Cell 1 is the condition, after the
    // declaration's identifier.
    EXPECT_EQ(recibido("CIB").value(0).value(1), QStringLiteral("N"));
    EXPECT_TRUE(recibido("DIB").isEmpty());
    // Going from 'S' to 'N' is a change of condition, so the items have to be validated again, as
    // when the first data were stored.
    EXPECT_EQ(filas("SELECT DISTINCT CARTETA FROM ART"), QStringList{"I"});
}

TEST_P(IngBrutosCaminoTest, ConditionTurnedNotRegisteredLeavesTheConvenioFieldsAsTheyStood)
{
    // Tab out of the condition lands on the Convenio field, which the new condition switches
    // off under the focus: a field switched off is not one the broker left, and its checks
    // must not empty the inscription number nor put the number back in use.
    inscripto(QStringLiteral("S"), QStringLiteral("901-123456-3"));
    abre([&](FIngBrutos &f) {
        tecleaCampo(campo(f, "AcCcibexento"), QStringLiteral("N"));
        // A few rounds of events let the focus change and any check put off by it finish; looking
        // sooner could miss a late message or a number being emptied.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        EXPECT_TRUE(lista(f).isEmpty());
        for (const char *nombre : {"AcCcibinscon", "AcCcibnumins", "AcCdibjuris"})
            EXPECT_EQ(campo(f, nombre)->typeUse(), 4) << nombre;
        EXPECT_EQ(campo(f, "AcCcibnumins")->text(), QStringLiteral("901-123456-3"));
        EXPECT_TRUE(m_dialogs->messages().isEmpty()) << mensajes().join(u'\n').toStdString();
        alt(f, Qt::Key_A);
        EXPECT_FALSE(f.isVisible()) << mensajes().join(u'\n').toStdString();
    });
    // The number is stored along with the 'N', so switching the field off neither clears it on the
    // form nor leaves it out of the row.
    EXPECT_EQ(filas("SELECT CCIBEXENTO, CCIBNUMINS, CCIBSTUIB FROM CIB"),
              QStringList{"N|901-123456-3|V"});
}
