/*
 * Checks the budget window's document list, first through BatchFnc on a bare tree widget and then
 * through the window itself. The window tests fill lstBody on the instance from
 * frmPresup::Default() and call abre, which arms a callback and then enters InitForm; the callback
 * works the controls while the window is modal, and hiding the window lets InitForm return.
 * Results such as Cancel and PresupValido are read from the same instance afterwards. Since that
 * instance outlives InitForm, it has to be unloaded before the next test.
 */
#include "frmPresup.h"

#include "BatchFncDocumentos.h"
#include "Entrel.h"
#include "Globals.h"
#include "ValidaFixture.h"
#include "WhenModal.h"
#include "ZelError.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

// The budget window's document list over DOC rows: MADRE (mother moment, no guarantee: must
// be presented), POST (second moment), GAR (mother moment, guaranteed).
class frmPresupTest : public ValidaFixture
{
protected:
    void SetUp() override
    {
        ValidaFixture::SetUp();
        // A skip or a fatal failure in the base SetUp returns only from that function, so without
        // this check the inserts below would run with no database prepared.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Gives these numbers their texts; the expectations read them back as "Mensaje 2151" for
        // 2151.
        mensajes({71, 1013, 2150, 2151, 2202, 2203, 2230});
        ptr("DOCMOM", 1, "M", "Madre");
        ptr("DOCMOM", 2, "P", "Posterior");
        // The parts are code, moment and guarantee. The dates from 2000 to 3000 keep the rows in
        // force whatever day the tests run.
        for (const char *doc : {"MADRE|M|N", "POST|P|N", "GAR|M|S"}) {
            const QStringList d = QString::fromLatin1(doc).split(u'|');
            exec(QStringLiteral("INSERT INTO DOC (CDOC, DDOCINI, DDOCFIN, CDOCMOM, CDOCGAR) "
                                "VALUES (?, ?, ?, ?, ?)"),
                 {d[0], Value(QDate(2000, 1, 1)), Value(QDate(3000, 1, 1)), d[1], d[2]});
        }
    }

    void TearDown() override
    {
        // Cargada() gives null when no window is loaded, so a test that did not open one passes
        // through here without creating it.
        if (frmPresup *f = frmPresup::Cargada())
            f->Form_Unload();
        // Deletions put off with deleteLater wait for an event loop; they are carried out here,
        // before the base fixture is taken down.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ValidaFixture::TearDown();
    }

    // A document row: text, moment label, presence, reference, tariff answer, code.
    static void documento(QTreeWidget *lista, const QString &fila)
    {
        // split keeps empty parts, so "Factura|Madre|N|||MADRE" still gives six: the reference
        // c[3] and the answer c[4] are empty and the code c[5] is MADRE.
        const QStringList c = fila.split(u'|');
        BatchFnc::AgregaDocumentoLista(lista, c[0], c[1], c[2], c[3], c[4], c[5]);
    }

    // The reverse of documento: rows come back in the same six-part form, so a test can compare
    // what it put in with what the window left. The code is asked of CodigoDocumento, as it is not
    // among the five columns read.
    static QStringList filas(const QTreeWidget *lista)
    {
        QStringList out;
        for (int i = 0; i < lista->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *f = lista->topLevelItem(i);
            out << QStringList{f->text(0), f->text(1), f->text(2), f->text(3), f->text(4),
                               BatchFnc::CodigoDocumento(f)}
                       .join(u'|');
        }
        return out;
    }

    QStringList cajas() const
    {
        QStringList t;
        for (const Dialogs::MessageBox &b : m_dialogs->messages())
            t << b.text;
        return t;
    }

    // Opens the window on the documents and runs act while it is up; the window is hidden
    // afterwards if act left it open.
    void abre(frmPresup &f, bool presupValido, const std::function<void(frmPresup &)> &act)
    {
        // Set before InitForm, because the window behaves differently for a budget already
        // accepted, as AcceptAndCancel shows.
        f.PresupValido = presupValido;
        // Has to exist before InitForm is called: that call does not return while the window is
        // up, so the work on the window can be done only from this callback.
        const WhenModal modal([&](QWidget *) {
            f.activateWindow();
            // A widget has the keyboard focus only in the active window, so the hasFocus checks in
            // act depend on this wait.
            EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
            act(f);
            if (f.isVisible())
                f.hide();
        });
        f.InitForm();
    }

    static void dobleClic(frmPresup &f, int fila)
    {
        // On an empty list this is null and the clicks land on no row, which
        // DocumentIsAnsweredAndAccepted uses to try a second double click while the document is in
        // the edit line.
        QTreeWidgetItem *item = f.lstBody->topLevelItem(fila);
        f.lstBody->setCurrentItem(item);
        const QPoint p = f.lstBody->visualItemRect(item).center();
        QTest::mouseClick(f.lstBody->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(f.lstBody->viewport(), Qt::LeftButton, {}, p);
    }

    static void teclea(Entrel *campo, const QString &texto)
    {
        campo->lineEdit()->selectAll();
        QTest::keyClick(campo->lineEdit(), Qt::Key_Delete);
        QTest::keyClicks(campo->lineEdit(), texto);
        // Leaving the field is what makes the window react to the value: after "S" in the
        // presence, the reference becomes mandatory and takes the focus.
        QTest::keyClick(campo->lineEdit(), Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
};
ZEL_DB_TEST_SUITE(frmPresupTest);

// The first incomplete row stops the check with its number, its text and the message text.
TEST_P(frmPresupTest, DocumentListCompleteness)
{
    // An error of 0 means that DocsCompletos must return true; otherwise it must throw, with the
    // row's first column before the message text. Garantía passes as absent although it belongs to
    // the mother moment, because GAR is guaranteed; Factura, with no guarantee, gives 2230.
    const struct
    {
        const char *caso;
        QStringList filas;
        int error;
        const char *descripcion;
    } cases[] = {
        {"empty list", {}, 0, ""},
        {"all answered",
         {"Factura|Madre|S|F-1|SI|MADRE", "Aviso|Posterior|N||NO|POST", "Garantía|Madre|N||NO|GAR"},
         0,
         ""},
        {"second row undecided",
         {"Factura|Madre|S|F-1|SI|MADRE", "Aviso|Posterior| ||X|POST"},
         2151,
         "Aviso - Mensaje 2151"},
        {"present without reference", {"Factura|Madre|S||SI|MADRE"}, 1013, "Factura - Mensaje 1013"},
        {"absent but obligatory", {"Factura|Madre|N|||MADRE"}, 2230, "Factura - Mensaje 2230"},
    };
    for (const auto &c : cases) {
        QTreeWidget lista;
        for (const QString &fila : c.filas)
            documento(&lista, fila);
        if (c.error == 0) {
            EXPECT_TRUE(BatchFnc::DocsCompletos(&lista)) << c.caso;
            continue;
        }
        try {
            BatchFnc::DocsCompletos(&lista);
            // Reached only when DocsCompletos returned instead of throwing.
            ADD_FAILURE() << c.caso;
        } catch (const ZelError &e) {
            EXPECT_EQ(e.number(), c.error) << c.caso;
            EXPECT_EQ(e.description(), QString::fromUtf8(c.descripcion)) << c.caso;
            EXPECT_EQ(e.source(), u"DocsCompletos - BatchFnc.DocsCompletos") << c.caso;
        }
    }
}

// A document written twice keeps one row: the first text, the second values.
TEST(frmPresupDocumentos, RowIsReusedByItsCode)
{
    QTreeWidget lista;
    BatchFnc::AgregaDocumentoLista(&lista, "Factura", "Madre", " ", "", "X", "MADRE");
    // MADRE is already listed, so this call rewrites columns 2 to 4 of the first row and drops the
    // text "Otro"; POST is new and gets its own row. Three calls thus leave two rows.
    BatchFnc::AgregaDocumentoLista(&lista, "Otro", "Madre", "S", "F-1", "SI", "MADRE");
    BatchFnc::AgregaDocumentoLista(&lista, "Aviso", "Posterior", "N", "", "NO", "POST");
    ASSERT_EQ(lista.topLevelItemCount(), 2);
    EXPECT_EQ(lista.topLevelItem(0)->text(0), u"Factura");
    EXPECT_EQ(lista.topLevelItem(0)->text(2), u"S");
    EXPECT_EQ(lista.topLevelItem(0)->text(3), u"F-1");
    EXPECT_EQ(lista.topLevelItem(0)->text(4), u"SI");
    EXPECT_EQ(BatchFnc::CodigoDocumento(lista.topLevelItem(1)), u"POST");
}

// A document answered as present with its reference goes back into the list; accepting then
// checks the list, marks the budget valid and hides the window.
TEST_P(frmPresupTest, DocumentIsAnsweredAndAccepted)
{
    frmPresup &f = frmPresup::Default();
    // The row goes in before the window opens, and InitForm leaves it in the list.
    documento(f.lstBody, QStringLiteral("Factura|Madre| ||X|MADRE"));
    abre(f, false, [&](frmPresup &w) {
        EXPECT_EQ(w.windowTitle(), u"Presupuesto Item");
        EXPECT_EQ(w.adcRef->typeUse(), Entrel::UseShown);
        EXPECT_FALSE(w.cmdInsert->isEnabled());
        dobleClic(w, 0);
        EXPECT_EQ(w.lstBody->topLevelItemCount(), 0);
        EXPECT_EQ(w.lblTXTDoc->text(), u"MADRE");
        EXPECT_EQ(w.lblTXTDesc->text(), u"Factura");
        // The document has left the list for the edit line, so accepting is closed until it is
        // inserted again; otherwise the check would run on a list without it.
        EXPECT_FALSE(w.cmdOk->isEnabled());
        EXPECT_TRUE(w.cmdInsert->isEnabled());
        EXPECT_TRUE(w.adcPresen->lineEdit()->hasFocus());

        dobleClic(w, 0); // nothing more to edit while one document is in the line
        teclea(w.adcPresen, QStringLiteral("S"));
        EXPECT_EQ(w.adcRef->typeUse(), Entrel::UseMandatory);
        EXPECT_TRUE(w.adcRef->lineEdit()->hasFocus());
        // Typed in lower case and expected back as F-123. The field is not left with Tab: the
        // click on Insert follows directly.
        QTest::keyClicks(w.adcRef->lineEdit(), QStringLiteral("f-123"));
        QTest::mouseClick(w.cmdInsert, Qt::LeftButton);
        EXPECT_TRUE(cajas().isEmpty()) << cajas().join(u'\n').toStdString();
        // The presence and the reference are new, while the tariff answer X comes through the edit
        // unchanged.
        EXPECT_EQ(filas(w.lstBody), QStringList{"Factura|Madre|S|F-123|X|MADRE"});
        EXPECT_TRUE(w.lblTXTDoc->text().isEmpty());
        EXPECT_EQ(w.adcPresen->typeUse(), Entrel::UseNotApplicable);
        EXPECT_TRUE(w.cmdOk->isEnabled());

        QTest::mouseClick(w.cmdOk, Qt::LeftButton);
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_FALSE(f.Cancel);
    EXPECT_TRUE(f.PresupValido);
}

// The insert's checks, each leaving the document in the edit line.
TEST_P(frmPresupTest, InsertRefusesWhatTheRulesForbid)
{
    // The fifth part of fila is the tariff answer. The first case also breaks the rule for
    // obligatory documents, yet it must give 71 and not 2230: the tariff answer is looked at
    // first. With the answer X the same document declared absent gives 2230.
    const struct
    {
        const char *caso;
        const char *fila;
        const char *presencia;
        const char *referencia;
        int mensaje;
    } cases[] = {
        {"asked for, declared absent", "Factura|Madre| ||SI|MADRE", "N", "", 71},
        {"refused, declared present", "Aviso|Posterior| ||NO|POST", "S", "A-1", 71},
        {"present without reference", "Aviso|Posterior| ||X|POST", "S", "", 2203},
        {"obligatory declared absent", "Factura|Madre| ||X|MADRE", "N", "", 2230},
        {"no presence", "Garantía|Madre| ||X|GAR", "", "", 2202},
    };
    for (const auto &c : cases) {
        m_dialogs->clear();
        frmPresup &f = frmPresup::Default();
        f.lstBody->clear();
        documento(f.lstBody, QString::fromUtf8(c.fila));
        abre(f, false, [&](frmPresup &w) {
            dobleClic(w, 0);
            // The values are set on the fields without typing, the presence marked as good and the
            // reference optional, so that the refusal comes from the insert and not from a field's
            // own check.
            w.adcPresen->setValue(Value(QString::fromLatin1(c.presencia)));
            w.adcPresen->setIsTextOk(true);
            w.adcRef->setTypeUse(Entrel::UseOptional);
            w.adcRef->setValue(Value(QString::fromLatin1(c.referencia)));
            QTest::mouseClick(w.cmdInsert, Qt::LeftButton);
            // Stops before cajas()[0] is read from an empty list. The assertion leaves just this
            // callback, so abre still hides the window and InitForm returns.
            ASSERT_EQ(cajas().size(), 1) << c.caso << cajas().join(u'|').toStdString();
            EXPECT_TRUE(cajas()[0].startsWith(QString::number(c.mensaje) + QStringLiteral(" - "))) << c.caso;
            EXPECT_EQ(w.lstBody->topLevelItemCount(), 0) << c.caso;
            EXPECT_FALSE(w.lblTXTDoc->text().isEmpty()) << c.caso;
            EXPECT_FALSE(w.cmdOk->isEnabled()) << c.caso;
        });
        // The refused document is still in the edit line, so the window is unloaded here and the
        // next case does not start with it.
        f.Form_Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A second-moment document not yet presented is proposed as absent, with no reference.
TEST_P(frmPresupTest, SecondMomentDocumentIsProposedAbsent)
{
    frmPresup &f = frmPresup::Default();
    documento(f.lstBody, QStringLiteral("Aviso|Posterior| ||X|POST"));
    abre(f, false, [&](frmPresup &w) {
        dobleClic(w, 0);
        // Nothing has been typed yet: the double click alone fills in N and closes the reference,
        // so Insert can follow at once.
        EXPECT_EQ(w.adcPresen->text(), u"N");
        EXPECT_EQ(w.adcRef->typeUse(), Entrel::UseNotApplicable);
        QTest::mouseClick(w.cmdInsert, Qt::LeftButton);
        EXPECT_EQ(filas(w.lstBody), QStringList{"Aviso|Posterior|N||X|POST"});
    });
}

// Accepting an incomplete fresh budget shows the check's error and keeps the window; an
// accepted budget cannot be edited and accepting only closes; Escape cancels and keeps the
// rows.
TEST_P(frmPresupTest, AcceptAndCancel)
{
    frmPresup &f = frmPresup::Default();
    documento(f.lstBody, QStringLiteral("Factura|Madre| ||X|MADRE"));
    abre(f, false, [&](frmPresup &w) {
        QTest::mouseClick(w.cmdOk, Qt::LeftButton);
        // This is the error of DocsCompletos turned into a box: the same number and description
        // that DocumentListCompleteness expects from the throw.
        EXPECT_EQ(cajas(), QStringList{"Error: 2151 (Factura - Mensaje 2151)"});
        EXPECT_TRUE(w.isVisible());
        EXPECT_FALSE(w.PresupValido);
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_TRUE(f.Cancel);
    EXPECT_EQ(f.lstBody->topLevelItemCount(), 1);

    m_dialogs->clear();
    // Opens the same instance again with the undecided row still listed. That row would give 2151
    // if the list were checked, so the absence of messages at the end shows that accepting skips
    // the check. Cancel, left true by Escape, must be false again on opening.
    abre(f, true, [&](frmPresup &w) {
        EXPECT_FALSE(w.Cancel);
        dobleClic(w, 0);
        EXPECT_TRUE(w.lblTXTDoc->text().isEmpty());
        EXPECT_EQ(w.lstBody->topLevelItemCount(), 1);
        QTest::mouseClick(w.cmdOk, Qt::LeftButton);
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_TRUE(m_dialogs->messages().isEmpty());
    EXPECT_FALSE(f.Cancel);
}

// The benefits button opens the benefits window over the budget; its Accept hides it.
TEST_P(frmPresupTest, BenefitsWindow)
{
    frmPresup &f = frmPresup::Default();
    abre(f, true, [&](frmPresup &w) {
        // A second callback inside the first one's: it has to be armed before the click, which
        // does not return until the benefits window is hidden.
        const WhenModal beneficios([&](QWidget *modal) {
            auto *b = qobject_cast<frmBenef *>(modal);
            ASSERT_TRUE(b);
            EXPECT_EQ(b->windowTitle(), u"Beneficios");
            EXPECT_EQ(b->lstBenef->headerItem()->text(3), u"Importe a Cobrar");
            QTest::mouseClick(b->cmdOk, Qt::LeftButton);
            EXPECT_FALSE(b->isVisible());
        });
        QTest::mouseClick(w.cmdBenef, Qt::LeftButton);
        // Tells a benefits window that was worked and closed from a click that opened nothing.
        EXPECT_TRUE(beneficios.fired());
    });
    // Accept merely hid the benefits window; unloading the budget must take both down, so neither
    // Cargada() finds one.
    f.Form_Unload();
    EXPECT_EQ(frmBenef::Cargada(), nullptr);
    EXPECT_EQ(frmPresup::Cargada(), nullptr);
}

} // namespace
