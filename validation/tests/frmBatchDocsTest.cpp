// The validation window's documents stage, driven with the mouse and the keyboard.
#include "CAraCall.h"
#include "DocsPresup.h"
#include "Entrel.h"
#include "FilasTexto.h"
#include "Quelob.h"
#include "Recordset.h"
#include "ScriptedDialogs.h"
#include "TecleaCampo.h"
#include "ValidacionFixture.h"
#include "frmBatch.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

// Starts each test from a documents file of three items and four documents. The helpers read the
// widgets on one side and the file on the other, so a test can tell what is shown from what is
// saved.
class frmBatchDocsTest : public ValidacionFixture
{
protected:
    void SetUp() override
    {
        ValidacionFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        cargaDocumentos(db());
        // Each message text carries its own number, which lets a test recognise the refusal by the
        // box it raises.
        for (int n : {71, 2150, 2230})
            db().Execute(QStringLiteral("INSERT INTO ERR (NUMERO, MENSAJE) VALUES (?, ?)"),
                         {n, QStringLiteral("Mensaje %1").arg(n)});
        // Item 0002: an invoice the tariff asks for and a certificate of the second moment
        // nobody answered; 0003: an invoice nobody answered; 0005: a certificate refused.
        guardaDocumentos("0002", {{"FACT", "SI", ""}, {"CI2", "", ""}});
        guardaDocumentos("0003", {{"FACT", "", ""}});
        guardaDocumentos("0005", {{"CI2", "NO", ""}});
    }

    // The window shown on its documents stage.
    void abre(frmBatch &f)
    {
        // The window must be active before keys are sent, since the tests depend on where the
        // focus is.
        f.show();
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        ASSERT_TRUE(f.MuestraDocumentos());
    }

    // The code comes from the data stored in the first column, not from its visible text. Presence
    // and reference are columns 2 and 3.
    static QStringList lista(const frmBatch &f)
    {
        QStringList r;
        for (int i = 0; i < f.lstBody->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *fila = f.lstBody->topLevelItem(i);
            r << QStringList{fila->data(0, Qt::UserRole).toString(), fila->text(2), fila->text(3)}
                     .join(u'|');
        }
        return r;
    }
    // "nart|code|presence|reference" of the file.
    static QStringList archivo()
    {
        QStringList r;
        // The file is opened again on each call, so the result is what was saved and not the
        // recordset the window holds. Item numbers come out without zeros, 0002 as 2.
        Recordset rs = BatchFnc::AbreDocsPresup();
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            r << QStringList{rs.value(QStringLiteral("NART")).toText(),
                             rs.value(QStringLiteral("TAG")).toText(),
                             rs.value(QStringLiteral("PRESENCIA")).toText(),
                             rs.value(QStringLiteral("REFERENCIA")).toText()}
                     .join(u'|');
        return r;
    }
    // "Aceptar|Anterior|Siguiente|Insertar", 1 enabled, 0 not.
    static QString botones(const frmBatch &f)
    {
        QString r;
        // The order of the buttons fixes the place of each digit: 0110 means that only Anterior
        // and Siguiente are enabled.
        for (const QPushButton *b : {f.cmdOK, f.cmdAnt, f.cmdSig, f.cmdInsert})
            r += b->isEnabled() ? u'1' : u'0';
        return r;
    }
    static void dobleClic(frmBatch &f, int fila)
    {
        // The row must exist, because its rectangle gives the point to click. A plain click goes
        // before the double click, as with a real mouse.
        QTreeWidgetItem *item = f.lstBody->topLevelItem(fila);
        f.lstBody->setCurrentItem(item);
        const QPoint p = f.lstBody->visualItemRect(item).center();
        QTest::mouseClick(f.lstBody->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(f.lstBody->viewport(), Qt::LeftButton, {}, p);
        QCoreApplication::processEvents();
    }
    // The row reached with the arrows and taken with Enter, as a broker does.
    static void enterEnFila(frmBatch &f, int fila)
    {
        f.lstBody->setFocus(Qt::TabFocusReason);
        // Home first makes the count of Down keys start at the top row, wherever the current row
        // was.
        QTest::keyClick(f.lstBody, Qt::Key_Home);
        for (int i = 0; i < fila; ++i)
            QTest::keyClick(f.lstBody, Qt::Key_Down);
        ASSERT_EQ(f.lstBody->currentItem(), f.lstBody->topLevelItem(fila));
        QTest::keyClick(f.lstBody, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    QStringList cajas() const
    {
        QStringList t;
        for (const Dialogs::MessageBox &b : m_dialogs->messages())
            t << b.title + u'|' + b.text;
        return t;
    }
};
ZEL_DB_TEST_SUITE(frmBatchDocsTest);

TEST_P(frmBatchDocsTest, TheStageOpensOnTheFirstItemAndMovesBetweenItemsUpToEitherEnd)
{
    frmBatch f;
    abre(f);
    EXPECT_TRUE(f.fraDocs->isVisible());
    EXPECT_EQ(f.fraDocs->title(), u"Documentos - Item: 0002 - Estado: X");
    EXPECT_EQ(lista(f), (QStringList{QStringLiteral("FACT|S|"), QStringLiteral("CI2||")}));
    EXPECT_EQ(f.lstBody->currentItem(), f.lstBody->topLevelItem(0));
    EXPECT_EQ(botones(f), u"0110") << "Aceptar waits for a move or an insert";
    EXPECT_FALSE(f.cmdValidar->isEnabled());

    // The repeated 0005 and 0002 are presses beyond either end: the stage stays on the same item
    // and the buttons remain enabled.
    const struct
    {
        QPushButton *frmBatch::*boton;
        const char *item;
    } pasos[] = {{&frmBatch::cmdSig, "0003"}, {&frmBatch::cmdSig, "0005"},
                 {&frmBatch::cmdSig, "0005"}, {&frmBatch::cmdAnt, "0003"},
                 {&frmBatch::cmdAnt, "0002"}, {&frmBatch::cmdAnt, "0002"}};
    for (const auto &p : pasos) {
        QTest::mouseClick(f.*p.boton, Qt::LeftButton);
        EXPECT_EQ(f.fraDocs->title(),
                  QStringLiteral("Documentos - Item: %1 - Estado: X").arg(QLatin1String(p.item)));
        // The window keeps the item as a number, so 0003 is compared as 3.
        EXPECT_EQ(f.gNartDoc, QString::fromLatin1(p.item).toInt());
        // From the first move on Aceptar is enabled, and moving back to the first item does not
        // disable it again.
        EXPECT_EQ(botones(f), u"1110");
    }
    EXPECT_EQ(lista(f).size(), 2) << "the first item again, whole";
}

// The stage appears inside the window: the window widens with the frame (whose captions may
// have widened it past the window's own width) so that no field, column or button is cut.
TEST_P(frmBatchDocsTest, TheStageFitsInsideTheWindow)
{
    frmBatch f;
    // Taken before the stage opens, to show that the window does not get narrower with it.
    const int antes = f.width();
    abre(f);
    QCoreApplication::processEvents();
    EXPECT_GE(f.width(), antes);
    const QRect ventana = f.rect();
    // The frame's position is relative to its parent, so its corner is mapped to the window before
    // the rectangles are compared.
    EXPECT_TRUE(ventana.contains(QRect(f.fraDocs->mapTo(&f, QPoint()), f.fraDocs->size())))
        << "frame " << f.fraDocs->width() << " in a window " << f.width();
    // Only direct children are measured, and hidden ones are skipped because they cannot look cut.
    for (const QWidget *w : f.fraDocs->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!w->isVisible())
            continue;
        EXPECT_TRUE(ventana.contains(QRect(w->mapTo(&f, QPoint()), w->size())))
            << w->objectName().toStdString() << " is cut";
    }
}

TEST_P(frmBatchDocsTest, AnsweringDocumentsWritesTheFileAndAcceptWaitsForEveryAnswer)
{
    frmBatch f;
    abre(f);

    // The certificate of the second moment comes in proposed absent, no reference in use.
    enterEnFila(f, 1);
    EXPECT_EQ(f.lblTXTDoc->text(), u"CI2");
    EXPECT_EQ(f.adcPresen->value().toText(), u"N");
    EXPECT_EQ(f.adcPresen->typeUse(), Entrel::UseMandatory);
    EXPECT_EQ(f.adcRef->typeUse(), Entrel::UseNotApplicable);
    // A document being edited leaves the list, and until it is inserted only Insertar is enabled.
    EXPECT_EQ(lista(f), QStringList{QStringLiteral("FACT|S|")});
    EXPECT_EQ(botones(f), u"0001");
    // With CI2 still in the edit area, a double click on the remaining FACT must change nothing.
    dobleClic(f, 0);
    EXPECT_EQ(f.lblTXTDoc->text(), u"CI2") << "one document at a time";
    EXPECT_EQ(lista(f).size(), 1);
    QTest::mouseClick(f.cmdInsert, Qt::LeftButton);
    EXPECT_EQ(lista(f), (QStringList{QStringLiteral("FACT|S|"), QStringLiteral("CI2|N|")}));
    EXPECT_TRUE(f.lblTXTDoc->text().isEmpty());
    EXPECT_EQ(botones(f), u"1110");

    // The invoice the tariff asks for cannot be declared absent; present, it needs its
    // reference, typed in lower case.
    enterEnFila(f, 0);
    EXPECT_EQ(f.lblTXTDoc->text(), u"FACT");
    // The refusal comes at the insert, not while typing, and the document stays in the edit area
    // to be corrected.
    tecleaCampo(f.adcPresen, QStringLiteral("N"));
    QTest::mouseClick(f.cmdInsert, Qt::LeftButton);
    EXPECT_EQ(cajas().size(), 1);
    EXPECT_TRUE(cajas().value(0).contains(u"Mensaje 71")) << cajas().join(u' ').toStdString();
    EXPECT_EQ(f.lblTXTDoc->text(), u"FACT") << "still in the edit area";
    m_dialogs->clear();
    // An unknown presence is refused as soon as the field is left, without pressing Insertar.
    tecleaCampo(f.adcPresen, QStringLiteral("Q"));
    EXPECT_TRUE(cajas().value(0).contains(u"Mensaje 2150")) << cajas().join(u' ').toStdString();
    m_dialogs->clear();
    tecleaCampo(f.adcPresen, QStringLiteral("S"));
    // Presence S turns the reference from not applicable into mandatory and moves the focus to it.
    EXPECT_EQ(f.adcRef->typeUse(), Entrel::UseMandatory);
    EXPECT_TRUE(f.adcRef->hasFocus() || f.adcRef->lineEdit()->hasFocus());
    tecleaCampo(f.adcRef, QStringLiteral("f-1"));
    QTest::mouseClick(f.cmdInsert, Qt::LeftButton);
    EXPECT_TRUE(cajas().isEmpty()) << cajas().join(u' ').toStdString();
    // An inserted document goes to the end of the list, so FACT now follows CI2, while the file
    // keeps its own order.
    EXPECT_EQ(lista(f), (QStringList{QStringLiteral("CI2|N|"), QStringLiteral("FACT|S|F-1")}));
    EXPECT_EQ(archivo(), (QStringList{QStringLiteral("2|FACT|S|F-1"), QStringLiteral("2|CI2|N|"),
                                      QStringLiteral("3|FACT||"), QStringLiteral("5|CI2|N|")}));

    // Item 0003, not shown, still has a document without answer.
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    // Aceptar checks the whole file and not just the item shown, and names the item that is
    // incomplete.
    EXPECT_EQ(cajas(), QStringList{QStringLiteral("Error|Faltan datos de los documentos - "
                                                  "Item: 0003")});
    EXPECT_TRUE(f.isVisible());
    // One missing answer holds back every item: not even the complete 0002 gets its documents
    // stored.
    EXPECT_TRUE(FilasTexto(db(), QStringLiteral("SELECT NART FROM DVD")).isEmpty());

    // Item 0003's invoice, of the first moment, must be presented.
    m_dialogs->clear();
    // The boxes accumulate until cleared, which is why each count of one below needs an empty list
    // first.
    QTest::mouseClick(f.cmdSig, Qt::LeftButton);
    dobleClic(f, 0);
    tecleaCampo(f.adcPresen, QStringLiteral("N"));
    QTest::mouseClick(f.cmdInsert, Qt::LeftButton);
    EXPECT_EQ(cajas().size(), 1);
    // The same N on the same invoice gives another message here: 0002 had the tariff's answer SI
    // and raised 71, while 0003 had no answer and raises 2230.
    EXPECT_TRUE(cajas().value(0).contains(u"Mensaje 2230")) << cajas().join(u' ').toStdString();
    EXPECT_EQ(f.lblTXTDoc->text(), u"FACT");
    m_dialogs->clear();
    tecleaCampo(f.adcPresen, QStringLiteral("S"));
    tecleaCampo(f.adcRef, QStringLiteral("x-1"));
    QTest::mouseClick(f.cmdInsert, Qt::LeftButton);
    ASSERT_TRUE(cajas().isEmpty()) << cajas().join(u' ').toStdString();

    // Present without a reference in the file blocks it just the same.
    Recordset rs = BatchFnc::AbreDocsPresup();
    // The first row is FACT of item 0002, whose reference F-1 is now blanked behind the window's
    // back.
    rs.moveFirst();
    rs.setValue(QStringLiteral("REFERENCIA"), QString());
    rs.update();
    rs.updateBatch();
    BatchFnc::GuardaArchivoDocs(rs);
    // The window works on its own recordset, so it needs the file opened again to see the blanked
    // reference.
    f.gRsDocs = BatchFnc::AbreDocsPresup();
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    EXPECT_EQ(cajas(), QStringList{QStringLiteral("Error|Faltan datos de los documentos - "
                                                  "Item: 0002")});
    EXPECT_TRUE(FilasTexto(db(), QStringLiteral("SELECT NART FROM DVD")).isEmpty());
}

// A document taken with Enter comes into the edit area with its presence selected: the key
// the broker types replaces it, the earlier answer of a document as the absence proposed.
TEST_P(frmBatchDocsTest, TheFirstKeyReplacesThePresenceADocumentComesWith)
{
    // CI2 goes first and returns to the end of the list when inserted, so FACT is still at row 0
    // for the second case. Lower-case keys must come out as capitals.
    const struct
    {
        int fila;
        const char *codigo;
        const char *antes;
        char tecla;
        const char *despues;
        const char *referencia;
    } casos[] = {{1, "CI2", "N", 'n', "N", ""}, {0, "FACT", "S", 's', "S", "R-1"}};
    frmBatch f;
    abre(f);
    for (const auto &c : casos) {
        enterEnFila(f, c.fila);
        ASSERT_EQ(f.lblTXTDoc->text(), QLatin1String(c.codigo));
        EXPECT_EQ(f.adcPresen->value().toText(), QLatin1String(c.antes));
        QWidget *foco = QApplication::focusWidget();
        // The focus is expected on a widget inside the field, so the keys below go to that widget
        // and not to the field itself.
        ASSERT_TRUE(foco && f.adcPresen->isAncestorOf(foco));
        QTest::keyClick(foco, c.tecla);
        QTest::keyClick(foco, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(f.adcPresen->value().toText(), QLatin1String(c.despues)) << c.codigo;
        EXPECT_TRUE(cajas().isEmpty()) << cajas().join(u' ').toStdString();
        // CI2 stays absent and takes no reference, but FACT, being present, could not be inserted
        // without one.
        if (*c.referencia)
            tecleaCampo(f.adcRef, QLatin1String(c.referencia));
        QTest::mouseClick(f.cmdInsert, Qt::LeftButton);
        // An empty label shows that the insert was accepted. Were a document still in the edit
        // area, the next case could not take its own.
        ASSERT_TRUE(f.lblTXTDoc->text().isEmpty()) << cajas().join(u' ').toStdString();
        m_dialogs->clear();
    }
}

} // namespace
