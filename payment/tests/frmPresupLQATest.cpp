/*
 * Works the budget's document dialog as a broker would and checks the flag it returns, the
 * messages it shows, the rows it leaves and whether its fields fit. SetUp creates the reference
 * rows in the database and fills the form's lists and gDoc directly, before InitForm runs. Tests
 * pass their steps to abre, which runs them while the dialog is open; marca, used inside those
 * steps, takes one document out of the list, types its presence and reference and inserts it
 * again. The same form object serves until TearDown, so a test that opens it several times depends
 * on cancel having put the rows back.
 */
#include "frmPresupLQA.h"

#include "DbTest.h"
#include "Entrel.h"
#include "Globals.h"
#include "ScriptedDialogs.h"
#include "TecleaCampo.h"
#include "TextosCortados.h"
#include "WhenModal.h"

#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <QTreeWidget>

#include <functional>

namespace {

// The header documents of a general budget: TIT, which the calculation requires ("SI"), a
// document of the moment before clearance, and CER, which it says need not be presented ("NO"),
// of a later moment; one header concept. Presence codes "S" and "N".
class frmPresupLQATest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Lies within the validity given to the documents below, 2000 to 3999.
        db().setOperDate(QStringLiteral("15/03/2004"));
        Constantes::gSi = QStringLiteral("S");
        Constantes::gNo = QStringLiteral("N");
        // The texts are built from the number, so 2200 is shown as "2200 - m2200" and a test can
        // tell which message came up.
        for (int n : {71, 2150, 2200, 2202, 2203, 2230})
            db().Execute(QStringLiteral("INSERT INTO ERR (NUMERO, MENSAJE) VALUES (?, ?)"),
                         {n, QStringLiteral("m%1").arg(n)});
        for (const auto &[tipo, opcion, codigo] :
             {std::tuple{"TABON", 1, "S"}, std::tuple{"TABON", 2, "N"},
              std::tuple{"DOCMOM", 1, "1"}})
            db().Execute(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT) VALUES (?, ?, ?)"),
                         {QString::fromLatin1(tipo), opcion, QString::fromLatin1(codigo)});
        for (const auto &[doc, momento] : {std::pair{"TIT", "1"}, std::pair{"CER", "2"}})
            db().Execute(QStringLiteral("INSERT INTO DOC (CDOC, DDOCINI, DDOCFIN, CDOCMOM) "
                                        "VALUES (?, ?, ?, ?)"),
                         {QString::fromLatin1(doc), Value(QDate(2000, 1, 1)),
                          Value(QDate(3999, 1, 1)), QString::fromLatin1(momento)});
        frmPresupLQA &d = frmPresupLQA::Carga();
        // The calculation's answer for each document code: "SI" makes it required, "NO" rules it
        // out. A presence typed later is checked against it.
        d.gDoc = QuelobLista::nueva();
        d.gDoc->AgregaItem(std::make_shared<QuelobItem>(QStringLiteral("TIT"),
                                                        QStringLiteral("SI"), QString()));
        d.gDoc->AgregaItem(std::make_shared<QuelobItem>(QStringLiteral("CER"),
                                                        QStringLiteral("NO"), QString()));
        new QTreeWidgetItem(d.lstLQA, {QStringLiteral("Tasa"), QStringLiteral("5,00")});
        // Columns 2 and 3, presence and reference, start empty and are filled when the document is
        // inserted; column 4 holds the code that the helpers search by.
        new QTreeWidgetItem(d.lstDVD, {QStringLiteral("Conocimiento"), QStringLiteral("Antes"),
                                       QString(), QString(), QStringLiteral("TIT")});
        new QTreeWidgetItem(d.lstDVD, {QStringLiteral("Certificado"), QStringLiteral("Antes"),
                                       QString(), QString(), QStringLiteral("CER")});
    }

    void TearDown() override
    {
        // Unloading also drops the rows, so the next SetUp does not add its own to them.
        frmPresupLQA::Descarga();
        DbTest::TearDown();
    }

    static QStringList documentos()
    {
        QStringList out;
        const QTreeWidget *l = frmPresupLQA::Carga().lstDVD;
        // One text per row as code|presence|reference: "TIT|S|T-1" once inserted, "TIT||" while
        // untouched.
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            out << l->topLevelItem(i)->text(4) + u'|' + l->topLevelItem(i)->text(2) + u'|' +
                       l->topLevelItem(i)->text(3);
        return out;
    }

    // Opens the dialog, runs the steps on it and returns the flag it left.
    bool abre(const std::function<void(frmPresupLQA &)> &pasos)
    {
        frmPresupLQA &d = frmPresupLQA::Carga();
        // Starts as true, so a false result can only have been written by InitForm.
        bool ok = true;
        {
            WhenModal cuando([&](QWidget *) {
                pasos(d);
                // Closes a dialog the steps left open, as a rejection. It is queued so that it
                // runs from the event loop after this callback has returned; without it InitForm
                // would not come back.
                if (d.isVisible())
                    QMetaObject::invokeMethod(&d, "reject", Qt::QueuedConnection);
            });
            d.InitForm(ok);
        }
        return ok;
    }

    // The document's row taken from the list with the arrows and Enter, as a broker does, its
    // presence and reference typed, "&Insertar" by its key.
    static void marca(frmPresupLQA &d, const QString &codigo, const QString &presencia,
                      const QString &referencia)
    {
        // Focus and access keys need an active window, so typing waits for it.
        EXPECT_TRUE(QTest::qWaitForWindowActive(d.window()));
        d.lstDVD->setFocus(Qt::TabFocusReason);
        QTest::keyClick(d.lstDVD, Qt::Key_Home);
        // Bounded by the number of rows: a code that is not in the list ends the search at the
        // last row, and the check on lblDvdDoc then fails instead of the loop running on. A failed
        // ASSERT ends marca alone; the caller's steps continue.
        for (int i = 0; i < d.lstDVD->topLevelItemCount() &&
                        d.lstDVD->currentItem()->text(4) != codigo;
             ++i)
            QTest::keyClick(d.lstDVD, Qt::Key_Down);
        QTest::keyClick(d.lstDVD, Qt::Key_Return);
        ASSERT_EQ(d.lblDvdDoc->text(), codigo);
        ASSERT_TRUE(d.isVisible()) << "Enter on the row is the row's, not the default button's";
        // Holds for either document, since the tests that come here have two rows and one of them
        // is now in the edit row.
        EXPECT_EQ(d.lstDVD->topLevelItemCount(), 1) << "the row is out for editing";
        tecleaCampo(d.adcPresen, presencia);
        // An empty reference is not typed at all, so the focus stays where the presence field left
        // it.
        if (!referencia.isEmpty())
            tecleaCampo(d.adcRef, referencia);
        // Sent to whichever widget has the focus, because that depends on whether a reference was
        // typed.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_I, Qt::AltModifier);
        // The access key clicks once the button has shown itself pressed.
        // The access key presses the button for a moment: its click lands when it comes up.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !d.cmdInsert->isDown(); }, 30000));
    }

    QStringList mensajes() const
    {
        QStringList out;
        for (const auto &m : m_dialogs->messages())
            out << m.text;
        return out;
    }
};
ZEL_DB_TEST_SUITE(frmPresupLQATest);

TEST_P(frmPresupLQATest, AcceptsWhenEveryDocumentHasItsPresence)
{
    EXPECT_TRUE(abre([&](frmPresupLQA &d) {
        // Nothing can be inserted before a document has been taken up from the list.
        EXPECT_FALSE(d.cmdInsert->isEnabled());
        // TIT is required, so it needs "S" and a reference; CER is ruled out, so "N" without a
        // reference satisfies it.
        marca(d, QStringLiteral("TIT"), QStringLiteral("S"), QStringLiteral("T-1"));
        marca(d, QStringLiteral("CER"), QStringLiteral("N"), QString());
        QTest::mouseClick(d.cmdOk, Qt::LeftButton);
        EXPECT_FALSE(d.isVisible());
    }));
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join(u'\n').toStdString();
    // Rows added at the end would give this order too: TIT goes out and comes back after CER, then
    // CER goes out and comes back after TIT.
    EXPECT_EQ(documentos(),
              (QStringList{QStringLiteral("TIT|S|T-1"), QStringLiteral("CER|N|")}));
}

// Every column of both lists in sight, and a reference of the longest length the field takes
// shown whole as it is typed.
TEST_P(frmPresupLQATest, ShowsItsColumnsAndAWholeReference)
{
    abre([&](frmPresupLQA &d) {
        // A visible horizontal scroll bar means that the columns are wider than the list.
        for (const QTreeWidget *l : {d.lstLQA, d.lstDVD})
            EXPECT_FALSE(l->horizontalScrollBar()->isVisible()) << l->objectName().toStdString();
        EXPECT_EQ(TextosCortados::de(&d), QStringList());
        EXPECT_TRUE(QTest::qWaitForWindowActive(d.window()));
        d.lstDVD->setFocus(Qt::TabFocusReason);
        QTest::keyClick(d.lstDVD, Qt::Key_Home);
        QTest::keyClick(d.lstDVD, Qt::Key_Return);
        tecleaCampo(d.adcPresen, QStringLiteral("S"));
        const QString referencia = QStringLiteral("BL MSCU4589271 PUERTO BUENOS AIRES 2026");
        // Ties the sample to the field: its 39 characters must be exactly what the field accepts.
        // If the limit changes, this stops the test until the sample is adapted.
        ASSERT_EQ(referencia.size(), d.adcRef->maxLength());
        QLineEdit *campo = d.adcRef->lineEdit();
        campo->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(campo, referencia);
        ASSERT_EQ(campo->text(), referencia);
        QStyleOptionFrame opcion;
        opcion.initFrom(campo);
        // The text's width alone is not enough: the style adds its frame and margins around it,
        // and the result is the width the field needs to show the reference whole.
        const int necesita =
            campo->style()
                ->sizeFromContents(
                    QStyle::CT_LineEdit, &opcion,
                    QSize(campo->fontMetrics().horizontalAdvance(referencia), campo->height()),
                    campo)
                .width();
        EXPECT_GE(campo->width(), necesita) << "the reference is cut";
    });
}

// The longest documents velna-sim's reference data gives a header: taking one up for editing
// puts its description in the edit row, which stays where the window opened it, its reference
// field whole and within the list's width.
TEST_P(frmPresupLQATest, TakingTheLongestDocumentLeavesTheEditRowInPlace)
{
    // Replaces the two rows from SetUp before the dialog opens. gDoc keeps its entries for TIT and
    // CER, so these two codes have none.
    frmPresupLQA &lqa = frmPresupLQA::Carga();
    lqa.lstDVD->clear();
    new QTreeWidgetItem(lqa.lstDVD, {QStringLiteral("Documento general de la destinación"),
                                     QStringLiteral("Presentación"), QString(), QString(),
                                     QStringLiteral("DGEN")});
    new QTreeWidgetItem(lqa.lstDVD, {QStringLiteral("Certificado de inspección posterior"),
                                     QStringLiteral("Libramiento"), QString(), QString(),
                                     QStringLiteral("CINS2")});
    abre([&](frmPresupLQA &d) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(d.window()));
        // Brings a widget's rectangle into the dialog's coordinates, so that widgets with
        // different parents can be compared.
        const auto enVentana = [&d](const QWidget *w) {
            return QRect(w->mapTo(&d, QPoint(0, 0)), w->size());
        };
        // Measured before any document is taken up; this is the position the edit row has to keep.
        const QRect referencia = enVentana(d.adcRef);
        const QRect lista = enVentana(d.lstDVD);
        for (const QTreeWidgetItem *fila :
             {d.lstDVD->topLevelItem(0), d.lstDVD->topLevelItem(1)}) {
            // Code and description are copied now, because Enter takes the row out of the list.
            const QString codigo = fila->text(4);
            const QString descripcion = fila->text(0);
            SCOPED_TRACE(codigo.toStdString());
            d.lstDVD->setFocus(Qt::TabFocusReason);
            QTest::keyClick(d.lstDVD, Qt::Key_Home);
            // Needs no bound, since the code was read from a row of this same list.
            while (d.lstDVD->currentItem()->text(4) != codigo)
                QTest::keyClick(d.lstDVD, Qt::Key_Down);
            QTest::keyClick(d.lstDVD, Qt::Key_Return);
            ASSERT_EQ(d.lblDvdDesc->text(), descripcion);
            // Looked for while the long description is in the edit row, which is when a label
            // could be cut.
            const QStringList cortados = TextosCortados::de(&d);
            EXPECT_TRUE(cortados.isEmpty()) << cortados.join(u'\n').toStdString();
            EXPECT_EQ(enVentana(d.adcRef), referencia) << "the edit row was laid out again";
            const QWidget *fila[] = {d.lblDvdDoc, d.lblDvdDesc, d.adcPresen, d.adcRef};
            for (int i = 0; i + 1 < 4; ++i)
                EXPECT_LT(enVentana(fila[i]).right(), enVentana(fila[i + 1]).left())
                    << fila[i]->objectName().toStdString() << " runs under "
                    << fila[i + 1]->objectName().toStdString();
            EXPECT_LE(enVentana(d.adcRef).right(), lista.right()) << "the reference runs past the list";
            EXPECT_LE(enVentana(d.adcRef).right(), d.width()) << "the reference is cut at the edge";
            tecleaCampo(d.adcPresen, QStringLiteral("S"));
            QLineEdit *campo = d.adcRef->lineEdit();
            const QString texto = QStringLiteral("BL MSCU4589271 PUERTO BUENOS AIRES 2026");
            campo->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(campo, texto);
            QStyleOptionFrame opcion;
            opcion.initFrom(campo);
            EXPECT_GE(campo->width(),
                      campo->style()
                          ->sizeFromContents(
                              QStyle::CT_LineEdit, &opcion,
                              QSize(campo->fontMetrics().horizontalAdvance(texto), campo->height()),
                              campo)
                          .width())
                << "the reference is cut";
            QTest::keyClick(campo, Qt::Key_I, Qt::AltModifier);
            // The access key presses the button for a moment: its click lands when it comes up.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !d.cmdInsert->isDown(); }, 30000));
            // An empty label shows that the insert went through. The next round needs it, as it
            // starts from a list with both rows.
            ASSERT_TRUE(d.lblDvdDoc->text().isEmpty()) << "the document went back to the list";
        }
        QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
    });
}

TEST_P(frmPresupLQATest, RefusesWhatTheDocumentsDoNotAllow)
{
    // Each case breaks one rule, and mensaje is the number expected for it. Number 71 covers both
    // directions: TIT, marked "SI", typed as "N", and CER, marked "NO", typed as "S" although it
    // has a reference.
    const struct
    {
        const char *caso;
        const char *codigo, *presencia, *referencia;
        const char *mensaje;
    } casos[] = {
        {"a presence that is no yes/no code", "TIT", "X", "", "2150"},
        {"a required document not presented", "TIT", "N", "", "71"},
        {"a document the calculation rules out, presented", "CER", "S", "C-1", "71"},
        {"presented without reference", "TIT", "S", "", "2203"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // Cleared for each case, so that the first message belongs to it.
        m_dialogs->clear();
        EXPECT_FALSE(abre([&](frmPresupLQA &d) {
            marca(d, QString::fromLatin1(c.codigo), QString::fromLatin1(c.presencia),
                  QString::fromLatin1(c.referencia));
            // The refused insert leaves the document in the edit row, and accepting stays blocked
            // while it is there.
            EXPECT_FALSE(d.cmdOk->isEnabled()) << "the document is still being edited";
            QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
        }));
        ASSERT_FALSE(mensajes().isEmpty());
        // The separator is part of the prefix, so 71 does not match a longer number that begins
        // with the same digits.
        EXPECT_TRUE(mensajes().first().startsWith(QString::fromLatin1(c.mensaje) + QStringLiteral(" - ")))
            << mensajes().first().toStdString();
        // Also what the next case relies on: the form is not unloaded between cases, so both rows
        // must be back and empty.
        EXPECT_EQ(documentos(), (QStringList{QStringLiteral("TIT||"), QStringLiteral("CER||")}))
            << "cancel brings the rows back";
    }
}

TEST_P(frmPresupLQATest, AcceptingWithADocumentWithoutPresenceGives2200)
{
    EXPECT_FALSE(abre([&](frmPresupLQA &d) {
        marca(d, QStringLiteral("TIT"), QStringLiteral("S"), QStringLiteral("T-1"));
        // Only TIT has been filled in. OK is refused because CER still has no presence, and the
        // dialog stays open.
        QTest::mouseClick(d.cmdOk, Qt::LeftButton);
        EXPECT_TRUE(d.isVisible());
        QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
    }));
    // Compared as a whole list: one message, and no other from inserting TIT.
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("2200 - m2200")});
}

TEST_P(frmPresupLQATest, CancelRestoresTheListsAsOpenedAlsoWhileEditing)
{
    EXPECT_FALSE(abre([&](frmPresupLQA &d) {
        marca(d, QStringLiteral("TIT"), QStringLiteral("S"), QStringLiteral("T-1"));
        // Whichever row now stands first; the test just needs one to take out for editing.
        QTreeWidgetItem *cer = d.lstDVD->topLevelItem(0);
        d.lstDVD->setCurrentItem(cer);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(d.window()));
        // A single click comes first, as in a real double click, and both go to the viewport
        // because the rectangle is in its coordinates.
        QTest::mouseClick(d.lstDVD->viewport(), Qt::LeftButton, {}, d.lstDVD->visualItemRect(cer).center());
        QTest::mouseDClick(d.lstDVD->viewport(), Qt::LeftButton, {},
                           d.lstDVD->visualItemRect(cer).center());
        EXPECT_EQ(d.lstDVD->topLevelItemCount(), 1) << "one document out for editing";
        // Cancels with one document already inserted and another in the edit row. Both have to
        // return as they were, so the "S" and "T-1" given to TIT disappear as well.
        QTest::keyClick(&d, Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible());
    }));
    EXPECT_EQ(documentos(), (QStringList{QStringLiteral("TIT||"), QStringLiteral("CER||")}));
    EXPECT_EQ(frmPresupLQA::Carga().lstLQA->topLevelItemCount(), 1);
}

TEST_P(frmPresupLQATest, AnEmptyListIsAcceptedAtOnce)
{
    // With no rows there is no document lacking its presence, so the first click on OK closes the
    // dialog with the flag true.
    frmPresupLQA::Carga().lstDVD->clear();
    EXPECT_TRUE(abre([](frmPresupLQA &d) { QTest::mouseClick(d.cmdOk, Qt::LeftButton); }));
}

} // namespace
