/*
 * Checks the packages window from outside: a test changes rows of the fixture's declaration, opens
 * the window with FBultos::Carga().InitForm(), then compares controls, message boxes and the
 * stored BUL and DDT rows. A full opening makes the window modal, so its checks run in a callback
 * that abre sets up before InitForm. A refused or halted opening gives control straight back, and
 * the test then looks at FBultos::Cargado(), which is null or a window that is not modal. That
 * loaded window is shared state and has to be gone before the next opening. A second fixture adds
 * a velna-sim that supplies an earlier declaration's packages.
 */
#include "FBultos.h"
#include "BultosFixture.h"

#include "BultosDb.h"
#include "Entrel.h"
#include "Globals.h"
#include "OrdenTab.h"
#include "Recorrido.h"
#include "SimFixture.h"
#include "WhenModal.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

// Opens the window and reads it by control name and list column. Tests whose window never becomes
// modal call InitForm themselves, because the callback given to abre would have no modal window to
// run on.
class FBultosTest : public BultosFixture
{
protected:
    // The window goes first, then whatever was queued for deletion, and only then the base
    // fixture, so no widget outlives what the base sets up.
    void TearDown() override
    {
        // A test may end with the window still loaded, as AFailedServiceLosesNoStoredLine does;
        // left there, it would be the loaded window of the next test.
        if (FBultos *f = FBultos::Cargado())
            delete f;
        // Objects released with deleteLater wait for an event loop, and none runs between tests,
        // so their deletion is forced here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        BultosFixture::TearDown();
    }

    // Opens the window; `act` runs once it is modal (Escape closes it when act leaves it open).
    void abre(const std::function<void(FBultos &)> &act)
    {
        // The callback has to be in place before InitForm, which is the call that makes the window
        // modal.
        WhenModal cuandoModal([&](QWidget *w) {
            auto *f = qobject_cast<FBultos *>(w);
            ASSERT_TRUE(f);
            act(*f);
            // The act may already have closed and destroyed the window. Comparing the pointer with
            // Cargado() comes first, so f is dereferenced only while it is still the loaded
            // window.
            if (FBultos::Cargado() == f && f->isVisible())
                QTest::keyClick(f, Qt::Key_Escape);
        });
        FBultos::Carga().InitForm();
    }

    // Searches all descendants by object name and type. The result is null when either does not
    // match, and the callers dereference it without a check, so a renamed control shows up as a
    // crash here.
    template <typename T> T *control(FBultos &f, const char *nombre)
    {
        return f.findChild<T *>(QLatin1String(nombre));
    }

    // Returns one column of the package list sorted as text, so expectations do not depend on the
    // order of the rows. For the same reason, the results of two columns cannot be paired row by
    // row. A row too short for the column gives an empty string.
    QStringList lineas(FBultos &f, int columna)
    {
        QStringList textos;
        for (const QStringList &l : f.LineasLista())
            textos << l.value(columna);
        textos.sort();
        return textos;
    }
};

// The window must unload by itself, after exactly one critical box, when a row it depends on is
// absent.
TEST_P(FBultosTest, RefusesADeclarationWithoutItsRowsOrIndicators)
{
    const struct
    {
        const char *caso;
        const char *sql;
        int mensaje;
    } casos[] = {
        {"no DDT row", "UPDATE DDT SET IDDTEXT = 'OTRA'", 5011},
        {"no TPR row", "DELETE FROM TPR", 5011},
        {"no GEN row", "DELETE FROM GEN", 492},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // The damage of a case lives in a transaction that is rolled back at the end of the pass,
        // so the next case starts from the complete declaration.
        db().BeginTrans();
        db().Execute(QString::fromLatin1(c.sql));
        // The dialogs are shared by all the cases; without clearing them, the count of one box
        // below would include the previous case's.
        m_dialogs->clear();
        FBultos::Carga().InitForm();
        EXPECT_EQ(FBultos::Cargado(), nullptr) << "the window unloads";
        ASSERT_EQ(m_dialogs->messages().size(), 1);
        const Dialogs::MessageBox box = m_dialogs->messages()[0];
        // Only 492 is looked for by its number. The box for 5011 is recognised by its wording in
        // the branch below, where the text also has to equal the title.
        EXPECT_TRUE(box.text.contains(QString::number(c.mensaje)) || c.mensaje == 5011);
        if (c.mensaje == 5011) {
            EXPECT_EQ(box.text, box.title);
            EXPECT_TRUE(box.text.contains(QStringLiteral("datos de transporte")));
        }
        EXPECT_EQ(box.icon, Dialogs::Icon::Critical);
        db().RollBackTrans();
        // Flushes the window unloaded in this pass before the next case opens another.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_P(FBultosTest, ShowsTheStoredDeclarationAndItsLinesEnteredByHand)
{
    // After the line number and the type, the arguments appear in columns 2, 4 and 3. So 1234
    // reads "1.234" in column 2 and 10.5 reads "10,500" in column 3, while the 0 of the second
    // line leaves column 2 empty.
    bulto(1, QStringLiteral("CJ"), 1234, 2, QStringLiteral("10.5"));
    bulto(2, QStringLiteral("PL"), 0, 1, 3);
    // Set inside the callback and checked after it, so the test fails if the checks of the window
    // never ran.
    bool visto = false;
    abre([&](FBultos &f) {
        visto = true;
        EXPECT_EQ(f.origenBultos(), 2);
        EXPECT_EQ(lineas(f, 0), (QStringList{QStringLiteral("CJ"), QStringLiteral("PL")}));
        EXPECT_EQ(lineas(f, 2), (QStringList{QString(), QStringLiteral("1.234")}));
        EXPECT_EQ(lineas(f, 3), (QStringList{QStringLiteral("10,500"), QStringLiteral("3,000")}));
        // The type centred, the three quantities right-aligned: headers and every row.
        const auto *lista = f.findChild<QTreeWidget *>(QStringLiteral("LVBul"));
        ASSERT_TRUE(lista);
        // Indexed by column. The entry for column 0 is only a filler, since the loop starts at 1;
        // the mask drops the vertical bits that the alignment also carries.
        const int horizontal[] = {0, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignRight,
                                  Qt::AlignRight};
        for (int c = 1; c < 5; ++c) {
            EXPECT_EQ(lista->headerItem()->textAlignment(c) & Qt::AlignHorizontal_Mask,
                      horizontal[c])
                << "header of column " << c;
            for (int i = 0; i < lista->topLevelItemCount(); ++i)
                EXPECT_EQ(lista->topLevelItem(i)->textAlignment(c) & Qt::AlignHorizontal_Mask,
                          horizontal[c])
                    << "row " << i << ", column " << c;
        }
        EXPECT_TRUE(f.BBajaBul->isEnabled());
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Manifiesto/Medio de transporte - Bultos"));
        EXPECT_EQ(f.LaIddtextDesc->text(), Iddtext);
        EXPECT_EQ(f.LaIdsoDesc->text(), QStringLiteral("24001MANI000002C"));
        EXPECT_EQ(control<QLabel>(f, "LaCddtcrpzn2Desc")->text(), QStringLiteral("000002"));
        EXPECT_EQ(control<Entrel>(f, "AcSrvIdso")->text(), QStringLiteral("24001MANI"));
        EXPECT_EQ(control<QLabel>(f, "LaLageDesc")->text(), QStringLiteral("NAVIERA SA"));
        EXPECT_EQ(f.AcCddtpfxtit->text(), QStringLiteral("ARBUE"));
        EXPECT_TRUE(f.AcCddtpfxtit->isTextOk()) << "stored values count as checked while valid";
        EXPECT_FALSE(control<Entrel>(f, "AcCddtmdetrn")->isTextOk());
        // Stored as "S": the opening puts both flags at "no".
        EXPECT_EQ(f.gFalSob, QStringLiteral("N"));
        EXPECT_EQ(f.gAfectaFraccion, QStringLiteral("N"));
        EXPECT_EQ(f.gIdal, QStringLiteral("24001IC04000101M"));
        EXPECT_EQ(f.gNldsmsrbrt, *Decimal::parseDot(QStringLiteral("1250.375")));
        EXPECT_EQ(f.gAgranel, QStringLiteral("G"));
        EXPECT_EQ(f.gContenedor, QStringLiteral("C"));
        // States from GEN: "O" mandatory, "F" optional; the presence of the document is
        // mandatory for a subregime that requires a title.
        EXPECT_EQ(control<Entrel>(f, "AcCddtmrqnum")->typeUse(), Entrel::UseMandatory);
        EXPECT_EQ(control<Entrel>(f, "AcCddtpaytrn")->typeUse(), Entrel::UseOptional);
        EXPECT_EQ(control<Entrel>(f, "AcPresenciaDoc")->typeUse(), Entrel::UseMandatory);
        EXPECT_EQ(control<Entrel>(f, "AcQbuldso")->typeUse(), Entrel::UseShown);
        EXPECT_EQ(control<Entrel>(f, "AcCbulnatemb")->typeUse(), Entrel::UseOptional);
        EXPECT_TRUE(f.FraBultos->isEnabled());
        EXPECT_FALSE(f.gAcCddtcrpzn1) << "the prefix is to be checked";
    });
    EXPECT_TRUE(visto);
    EXPECT_EQ(FBultos::Cargado(), nullptr) << "Escape unloads the window";
    // Opening the window and leaving with Escape stores nothing here: both lines remain and the
    // state is still "V".
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM BUL WHERE IDDT = ?"), {Iddt}), 2);
    EXPECT_EQ(texto(QStringLiteral("SELECT CDDTSTUBUL FROM DDT WHERE IDDT = ?"), {Iddt}),
              QStringLiteral("V"));
}

TEST_P(FBultosTest, StateRulesOfTheIndicators)
{
    db().Execute(QStringLiteral("UPDATE GEN SET IBUL = 'B', CDDTDEP = 'O'"));
    db().Execute(QStringLiteral("UPDATE DDT SET CDDTMDETRN = 'X'"));
    db().Execute(QStringLiteral("UPDATE STA SET CSTATIT = 'N'"));
    // A title document is stored as presented, so the empty presence field below comes from the
    // subregime's CSTATIT = 'N' and not from a missing document.
    db().Execute(QStringLiteral("INSERT INTO DVD (IDVD, NART, CDVDDOC, LDVDREFDOC, CDVDPRSDOC) "
                                "VALUES (?, '0000', 'TIT', 'T', 'S')"),
                 {Iddt});
    abre([&](FBultos &f) {
        EXPECT_FALSE(f.FraBultos->isEnabled()) << "GEN ibul is OFP option 3";
        EXPECT_EQ(control<Entrel>(f, "AcCddtdep")->typeUse(), Entrel::UseShown)
            << "transport mode option 10";
        auto *presencia = control<Entrel>(f, "AcPresenciaDoc");
        EXPECT_EQ(presencia->typeUse(), Entrel::UseNotApplicable);
        EXPECT_TRUE(presencia->text().isEmpty());
    });
}

TEST_P(FBultosTest, WithoutASubregimeRowTheWindowStaysWithoutOk)
{
    db().Execute(QStringLiteral("DELETE FROM STA"));
    // Called without abre: the opening stops halfway and returns, leaving a visible window that is
    // not modal and whose only tested way out is BCancel.
    FBultos::Carga().InitForm();
    FBultos *f = FBultos::Cargado();
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->isVisible());
    EXPECT_FALSE(f->isModal());
    EXPECT_FALSE(control<QPushButton>(*f, "BOk")->isEnabled());
    // The state "I" exists only in the window; after the cancel, the DDT row is checked to be
    // still "V".
    EXPECT_EQ(f->gCddtstubul, QStringLiteral("I"));
    QTest::mouseClick(control<QPushButton>(*f, "BCancel"), Qt::LeftButton);
    EXPECT_EQ(FBultos::Cargado(), nullptr);
    EXPECT_EQ(texto(QStringLiteral("SELECT CDDTSTUBUL FROM DDT WHERE IDDT = ?"), {Iddt}),
              QStringLiteral("V"));
}

TEST_P(FBultosTest, ManifestSubregimeWithoutACompleteTitleLocksTheLineEntry)
{
    db().Execute(QStringLiteral("UPDATE STA SET CSTACANDSO = 'S'"));
    // Without the title number the title is incomplete. The line stored next must then stay out of
    // the list, whereas ManifestSubregimeShowsTheStoredLinesReadOnly keeps the number and does see
    // its line.
    db().Execute(QStringLiteral("UPDATE DDT SET CDDTCRPZN1 = NULL"));
    bulto(1, QStringLiteral("CJ"), 1, 1, 1);
    abre([&](FBultos &f) {
        // The origin is 0 when no lines are shown, although BUL holds one. Other tests expect 2
        // for stored lines entered by hand and 1 for those of an earlier declaration.
        EXPECT_EQ(f.origenBultos(), 0);
        EXPECT_EQ(f.LVBul->topLevelItemCount(), 0);
        for (const char *c : {"AcLbulnumcls", "AcCbulnatemb", "AcCbulext", "AcQbuldso",
                              "AcQbulummbrt", "AcQbuldeclar"})
            EXPECT_EQ(control<Entrel>(f, c)->typeUse(), Entrel::UseShown) << c;
    });
}

TEST_P(FBultosTest, ManifestSubregimeShowsTheStoredLinesReadOnly)
{
    db().Execute(QStringLiteral("UPDATE STA SET CSTACANDSO = 'S'"));
    // The fourth argument, 0, is the one shown in column 4. Unlike column 2, which leaves a zero
    // blank, this column must print it.
    bulto(1, QStringLiteral("CJ"), 4, 0, 1);
    abre([&](FBultos &f) {
        EXPECT_EQ(lineas(f, 4), QStringList{QStringLiteral("0")}) << "\"#,##0\" shows a zero";
        EXPECT_FALSE(f.BInsBul->isEnabled());
        EXPECT_FALSE(f.BBajaBul->isEnabled());
        EXPECT_EQ(control<Entrel>(f, "AcCbulext")->typeUse(), Entrel::UseShown);
    });
}

TEST_P(FBultosTest, PrefixListOffersPortsThenAirlines)
{
    const QString asteriscos(25, u'*');
    const struct
    {
        const char *caso;
        const char *tecleado;
        // The expected rows are name and code, with rows of asterisks as section headings. "BUE"
        // matches the name BUENOS AIRES, not the code ARBUE, and filters the ports only: both
        // airlines are listed whatever was typed.
        QList<QStringList> filas;
    } casos[] = {
        {"a typed filter lists the ports whose name begins with it",
         "BUE",
         {{asteriscos + QString(9, u' ') + QStringLiteral("Registros de Marítimo"), asteriscos},
          {QStringLiteral("BUENOS AIRES"), QStringLiteral("ARBUE")},
          {asteriscos + QString(10, u' ') + QStringLiteral("Registros de Aéreo"), asteriscos},
          {QStringLiteral("AEROLINEAS"), QStringLiteral("AR")},
          {QStringLiteral("LATAM"), QStringLiteral("LA")}}},
        {"an empty field gets the hint instead of the ports",
         "",
         {{asteriscos + QString(9, u' ') + QStringLiteral("Registros de Marítimo"), asteriscos},
          {asteriscos + QString(3, u' ') + QStringLiteral("No se eligió filtro de puerto"),
           asteriscos},
          {asteriscos + QString(10, u' ') + QStringLiteral("Registros de Aéreo"), asteriscos},
          {QStringLiteral("AEROLINEAS"), QStringLiteral("AR")},
          {QStringLiteral("LATAM"), QStringLiteral("LA")}}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        abre([&](FBultos &f) {
            Entrel *prefijo = f.AcCddtpfxtit;
            prefijo->SetFocus();
            QLineEdit *edit = prefijo->lineEdit();
            // The field opens with the stored prefix ARBUE, which has to be removed or the typed
            // filter would be mixed with it.
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Delete);
            QTest::keyClicks(edit, QString::fromLatin1(c.tecleado));
            QTest::keyClick(edit, Qt::Key_F4);
            const EntrelPopup *lista = prefijo->listPopup();
            ASSERT_TRUE(lista);
            EXPECT_EQ(lista->rows().rows, QVector<QStringList>(c.filas.begin(), c.filas.end()));
            ASSERT_EQ(lista->rows().columns.size(), 2);
            EXPECT_EQ(lista->rows().columns[0].header, QStringLiteral("Nombre"));
            EXPECT_EQ(lista->rows().columns[1].header, QStringLiteral("Puerto/Aeropuerto"));
            // This Escape is for the list; the window gets its own from abre.
            QTest::keyClick(lista->view(), Qt::Key_Escape);
        });
    }
}

TEST_P(FBultosTest, CodeListsOfTheTransportModeAndPresenceFields)
{
    abre([&](FBultos &f) {
        for (const auto &[campo, tipo] :
             {std::pair{"AcCddtmdetrn", "MODTRN"}, std::pair{"AcPresenciaDoc", "TABON"}}) {
            Entrel *e = control<Entrel>(f, campo);
            e->SetFocus();
            QTest::keyClick(e->lineEdit(), Qt::Key_F4);
            const EntrelPopup *lista = e->listPopup();
            ASSERT_TRUE(lista) << campo;
            // The expected size is counted from PTR for the same type, so the test keeps holding
            // when reference rows are added.
            EXPECT_EQ(lista->rows().rows.size(),
                      cuenta(QStringLiteral("SELECT COUNT(*) FROM PTR WHERE CTPT = ?"),
                             {QString::fromLatin1(tipo)}))
                << campo;
            QTest::keyClick(lista->view(), Qt::Key_Escape);
        }
    });
}

// With the transport document empty, the deposit sends the broker back to its number without a
// word (the acceptance says why), and it takes the focus whole before it gives it back: no
// caret is left standing in it beside the field that has the focus.
TEST_P(FBultosTest, AnEmptyTransportDocumentTakesTheFocusBackWithoutAMessage)
{
    mensaje(221, QStringLiteral("Debe informar el número del título de transporte."));
    db().Execute(QStringLiteral("UPDATE DDT SET CDDTPFXTIT = NULL, CDDTCRPZN1 = NULL"));
    // A caret that does not blink, so that a picture shows it.
    const int parpadeo = QApplication::cursorFlashTime();
    // The flash time belongs to the whole application, so the previous value is kept and put back
    // at the end of the test.
    QApplication::setCursorFlashTime(0);
    abre([&](FBultos &f) {
        ASSERT_EQ(QApplication::focusWidget(), f.AcCddtpfxtit->lineEdit());
        QStringList visitados;
        for (int i = 0; i < 6; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            // The deposit gives the focus back through events, and handling one may post another,
            // so several rounds run before the focus is read.
            for (int k = 0; k < 3; ++k)
                QCoreApplication::processEvents();
            visitados << OrdenTab::nombre(QApplication::focusWidget());
        }
        // From the prefix, the first Tab reaches the number and the second AcCddtmrqnum. The third
        // enters the deposit, which returns the focus to the number, so the last two names repeat
        // for as long as Tab is pressed.
        EXPECT_EQ(visitados, (QStringList{"AcCddtcrpzn1", "AcCddtmrqnum", "AcCddtcrpzn1",
                                          "AcCddtmrqnum", "AcCddtcrpzn1", "AcCddtmrqnum"}));
        for (const Dialogs::MessageBox &m : m_dialogs->messages())
            ADD_FAILURE() << m.text.toStdString();

        // The deposit draws as a field without the focus does.
        QLineEdit *deposito = control<Entrel>(f, "AcCddtdep")->lineEdit();
        // The picture is taken as the walk left the field and again after a FocusOut sent by hand.
        // If the field had already lost the focus properly, the extra event changes nothing and
        // both pictures are equal.
        const QImage visto = deposito->grab().toImage();
        QFocusEvent salida(QEvent::FocusOut, Qt::OtherFocusReason);
        QApplication::sendEvent(deposito, &salida);
        EXPECT_TRUE(visto == deposito->grab().toImage()) << "a caret stands in the deposit";
    });
    QApplication::setCursorFlashTime(parpadeo);
}

// A mandatory prefix leaves the title number's check unset at the opening: until a check of
// the title passes, the deposit sends the broker back to the number.
TEST_P(FBultosTest, AnUnsetTitleCheckTakesTheFocusBackFromTheDeposit)
{
    // "O" makes the prefix mandatory and "F" the number optional, the combination that leaves the
    // title's check unset although the number's own text counts as checked.
    db().Execute(QStringLiteral("UPDATE GEN SET CDDTPRFTIT = 'O', CDDTCRPZN1 = 'F'"));
    abre([&](FBultos &f) {
        ASSERT_TRUE(f.AcCddtcrpzn1->isTextOk()) << "the stored title counts as checked";
        control<Entrel>(f, "AcCddtmrqnum")->SetFocus();
        QCoreApplication::processEvents();
        // One Tab from AcCddtmrqnum enters the deposit, and the rounds of events below let it send
        // the focus on to the number.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        for (int k = 0; k < 3; ++k)
            QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), f.AcCddtcrpzn1->lineEdit());
        EXPECT_FALSE(f.AcCddtcrpzn1->isTextOk()) << "leaving it checks the title";
        for (const Dialogs::MessageBox &m : m_dialogs->messages())
            ADD_FAILURE() << m.text.toStdString();
    });
}

// Stored transport data passed over field by field are not checked again on the way: no box,
// no question to the central system, and the stored packages stay valid.
TEST_P(FBultosTest, StoredTransportDataPassedOverAreNotCheckedAgain)
{
    // The title counts as checked: the deposit lets the broker on.
    db().Execute(QStringLiteral("UPDATE GEN SET CDDTPRFTIT = 'O', CDDTCRPZN1 = 'O'"));
    // Gives the fields of the walk stored values, so that what is passed over is data and not
    // empty fields.
    db().Execute(QStringLiteral("UPDATE DDT SET CDDTMRQNUM = 'S/M', CDDTDEP = 'D01', "
                                "NDDTIMMTRN = 'BARCO', CDDTPAYTRN = '032', "
                                "CDDTTRANSP = '30701234568'"));
    db().Execute(QStringLiteral("INSERT INTO DVD (IDVD, NART, CDVDDOC, LDVDREFDOC, CDVDPRSDOC) "
                                "VALUES (?, '0000', 'TIT', 'T', 'S')"),
                 {Iddt});
    abre([&](FBultos &f) {
        // The packages must be valid before the walk, otherwise finding them valid after it would
        // prove nothing.
        ASSERT_TRUE(f.gEstadoLdsBul);
        f.AcCddtpfxtit->SetFocus();
        QCoreApplication::processEvents();
        const QSet<QString> vistos = Recorrido::porCampos(nullptr, Qt::Key_Tab, 20);
        // Confirms that the walk really went through these fields; without that, the absence of
        // boxes would say nothing about them.
        for (const char *campo : {"AcCddtmrqnum", "AcCddtdep", "AcCddtmdetrn", "AcNddtimmtrn",
                                  "AcCddttransp", "AcCddtpaytrn", "AcPresenciaDoc"})
            EXPECT_TRUE(vistos.contains(QLatin1String(campo))) << campo;
        EXPECT_TRUE(f.gEstadoLdsBul);
        for (const Dialogs::MessageBox &m : m_dialogs->messages())
            ADD_FAILURE() << m.text.toStdString();
    });
}

ZEL_DB_TEST_SUITE(FBultosTest);

// The packages of the earlier declaration, from a velna-sim of the test's own.
class FBultosSimTest : public FBultosTest
{
protected:
    void SetUp() override
    {
        FBultosTest::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be tested here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Set before routeServices, which registers the services under this same host name.
        Constantes::gMainHost = QStringLiteral("NODOT");
        m_sim = std::make_unique<SimFixture>();
        m_sim->routeServices(db(), Constantes::gMainHost);
        // With this value in the subregime, the opening asks for the packages of the earlier
        // declaration instead of showing the stored lines.
        db().Execute(QStringLiteral("UPDATE STA SET CSTADEPALM = 'O'"));
        bulto(9, QStringLiteral("PL"), 1, 1, 1);
    }

    // Created in SetUp once the database is known to be usable. As a member it lives until after
    // TearDown, so it is still there while the window is being closed.
    std::unique_ptr<SimFixture> m_sim;
};

TEST_P(FBultosSimTest, EarlierDeclarationsPackagesReplaceTheStoredLines)
{
    abre([&](FBultos &f) {
        EXPECT_EQ(f.origenBultos(), 1);
        EXPECT_EQ(lineas(f, 0), (QStringList{QStringLiteral("CJ"), QStringLiteral("PL")}));
        EXPECT_EQ(lineas(f, 4), (QStringList{QStringLiteral("0"), QStringLiteral("0")}));
        EXPECT_EQ(lineas(f, 7), (QStringList{QStringLiteral("10,000"), QStringLiteral("2,000")}));
        EXPECT_FALSE(f.BInsBul->isEnabled());
        EXPECT_EQ(control<Entrel>(f, "AcCbulnatemb")->typeUse(), Entrel::UseShown);
    });
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM BUL WHERE IDDT = ?"), {Iddt}), 2);
    EXPECT_EQ(
        cuenta(QStringLiteral("SELECT COUNT(*) FROM BUL WHERE IDDT = ? AND NBULLIG = 9"), {Iddt}),
        0);
    EXPECT_EQ(
        texto(QStringLiteral("SELECT QBULUMMBRT FROM BUL WHERE IDDT = ? AND NBULLIG = 1"), {Iddt}),
        QStringLiteral("125,5"));
}

TEST_P(FBultosSimTest, ARefusedOrEmptyReplyKeepsTheStoredLines)
{
    const struct
    {
        const char *caso;
        const char *idal;
        int mensaje;
        int lineaGuardada; // the line stored before the window opened, afterwards
    } casos[] = {
        {"no packages", "24001IC04000999Z", 5030, 1},
        // A reply with lines replaces the stored ones even when none is left to clear.
        {"nothing left to clear", "24001IC04000102N", 5032, 0},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        db().Execute(QStringLiteral("UPDATE DDT SET IDAL = ?"), {QString::fromLatin1(c.idal)});
        m_dialogs->clear();
        FBultos::Carga().InitForm();
        FBultos *f = FBultos::Cargado();
        ASSERT_TRUE(f);
        EXPECT_FALSE(f->isModal());
        EXPECT_FALSE(control<QPushButton>(*f, "BOk")->isEnabled());
        ASSERT_FALSE(m_dialogs->messages().isEmpty());
        // Only the last box is compared, as others may come before it, and its text has to begin
        // with the message number.
        EXPECT_TRUE(m_dialogs->messages().last().text.startsWith(QString::number(c.mensaje)));
        QTest::mouseClick(control<QPushButton>(*f, "BCancel"), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM BUL WHERE IDDT = ? AND NBULLIG = 9"),
                         {Iddt}),
                  c.lineaGuardada);
    }
}

TEST_P(FBultosSimTest, AFailedServiceLosesNoStoredLine)
{
    // The services stay routed to a simulator that no longer answers, so the request itself fails
    // instead of receiving a refusal.
    m_sim->stop();
    FBultos::Carga().InitForm();
    FBultos *f = FBultos::Cargado();
    ASSERT_TRUE(f);
    EXPECT_FALSE(control<QPushButton>(*f, "BOk")->isEnabled());
    EXPECT_FALSE(m_dialogs->messages().isEmpty());
    EXPECT_EQ(
        cuenta(QStringLiteral("SELECT COUNT(*) FROM BUL WHERE IDDT = ? AND NBULLIG = 9"), {Iddt}),
        1);
}

ZEL_DB_TEST_SUITE(FBultosSimTest);
