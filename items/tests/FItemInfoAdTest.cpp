/*
 * Exercises the complementary-information tab of the real item form, with a stored catalogue of
 * codes behind it. The fixture fills the tables, and abierto opens the form, resets the item's
 * state and shows the tab. Tests then either type into the fields or plant rows straight into the
 * list, where each row keeps its origin under Qt::UserRole. Results are read from the list, the
 * recorded dialogs, the item's state and, in the last test, the database. Tests that open the form
 * several times delete it between rounds, because rows, marks and states would otherwise carry
 * over.
 */
#include "FItemFixture.h"

#include "CAraCall.h"
#include "Entrel.h"
#include "Recordset.h"

#include <QDate>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

namespace {

using Dialogs::Answer;

// The complementary-information tab on the shown item form. ZCP: PESO a number of mask
// 999999.99, MARCA a text, CERTOPC a yes/no letter, the three item-level; NRODOCEXPORT and
// HDR only of the header; VIEJO expired.
class FItemInfoAdTest : public FItemFixture
{
protected:
    void SetUp() override
    {
        FItemFixture::SetUp();
        // A skip or fatal failure inside the base SetUp returns only from that function, so
        // control still arrives here. Without this check the inserts would run on a half-prepared
        // fixture.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Each letter is stored as both code and name. The ZCP rows below refer to these letters
        // through CZCPTYP.
        for (const auto &[aptr, cod] :
             {std::pair{1, "N"}, {2, "T"}, {3, "B"}, {4, "F"}})
            db().Execute(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT, LPTRNAT) "
                                        "VALUES ('TIPO', ?, ?, ?)"),
                         {aptr, QString::fromLatin1(cod), QString::fromLatin1(cod)});
        // The far end date keeps five of the codes in force whatever day the tests run, while
        // VIEJO has its own end date in 2001 and is always past.
        const QDate desde(2000, 1, 1), hasta(3999, 1, 1);
        const struct
        {
            const char *codigo, *ig, *tipo, *mascara;
            QDate fin;
        } zcp[] = {
            {"PESO", "I", "N", "999999.99", hasta},  {"MARCA", "I", "T", "", hasta},
            {"CERTOPC", "I", "B", "", hasta},        {"NRODOCEXPORT", "C", "T", "", hasta},
            {"HDR", "C", "T", "", hasta},            {"VIEJO", "I", "T", "", QDate(2001, 1, 1)},
        };
        // The code is bound twice, the second time as its own description.
        for (const auto &z : zcp)
            db().Execute(QStringLiteral("INSERT INTO ZCP (CZCP, IZCPIG, DZCPINI, DZCPFIN, "
                                        "LZCPDESC, CZCPTYP, CZCPMASCAR) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                         {QString::fromLatin1(z.codigo), QString::fromLatin1(z.ig), Value(desde),
                          Value(z.fin), QString::fromLatin1(z.codigo),
                          QString::fromLatin1(z.tipo), QString::fromLatin1(z.mascara)});
        // The expected texts, such as "2000 - Código inexistente", are made of this row's number
        // and message, so both must agree with the tests.
        db().Execute(QStringLiteral("INSERT INTO ERR (NUMERO, MENSAJE) VALUES (2000, "
                                    "'Código inexistente')"));
    }

    // Returns the form that FItem::Default hands out, set to item 0001 with the tab in front.
    // Callers that loop must delete FItem::Cargada() before calling again.
    FItem &abierto(qint32 modo)
    {
        FItem &form = FItem::Default();
        form.gModo = modo;
        form.gAraCall->InitItem(Id);
        form.gAraCall->Nart = QStringLiteral("0001");
        // The item starts valid, so modificado stays false until the form itself changes the
        // state.
        form.gAraCall->CArtStuDev = Constantes::gValido;
        form.AcCzcp->setTypeUse(Entrel::UseOptional);
        form.AcMcpl->setTypeUse(Entrel::UseOptional);
        form.show();
        // Widgets on a hidden tab page cannot take keyboard focus, and the typing helpers depend
        // on it.
        form.TInfo->setCurrentIndex(FItem::TabInfAdicional);
        return form;
    }

    // Keys go to the inner line edit, and Return ends the entry so that the field's own check
    // runs. It does not empty the field first; a caller that types over earlier text has to do
    // that.
    static void teclea(Entrel *campo, const QString &texto)
    {
        campo->SetFocus();
        QTest::keyClicks(campo->lineEdit(), texto);
        QTest::keyClick(campo->lineEdit(), Qt::Key_Return);
    }

    // Types the pair and presses "&Insertar".
    static void inserta(FItem &form, const QString &codigo, const QString &valor)
    {
        // The code goes first because accepting it gives the value field its type, mask and
        // length.
        teclea(form.AcCzcp, codigo);
        teclea(form.AcMcpl, valor);
        QTest::mouseClick(form.BInsertar, Qt::LeftButton);
    }

    // Renders each row as code=value/origin in list order, so a whole list compares in one
    // assertion. A row SUF with no value and no origin gives "SUF=/null".
    static QStringList filas(const FItem &form)
    {
        QStringList out;
        for (int i = 0; i < form.LVInfAd->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *f = form.LVInfAd->topLevelItem(i);
            // An invalid variant means the origin was never set, which is kept apart from an
            // origin that is an empty string.
            const QVariant tag = f->data(0, Qt::UserRole);
            out << f->text(0) + u'=' + f->text(1) + u'/' +
                       (tag.isValid() ? tag.toString() : QStringLiteral("null"));
        }
        return out;
    }

    // Adds the row behind the form's back, with no checks, so tests can plant codes that typing
    // would refuse, such as NADA. The tree owns the row, and the returned pointer dies with it.
    static QTreeWidgetItem *fila(FItem &form, const QString &codigo, const QString &valor,
                                 const QVariant &tag)
    {
        auto *f = new QTreeWidgetItem({codigo, valor});
        // An invalid tag leaves the role unset, which is how a row without origin is represented.
        if (tag.isValid())
            f->setData(0, Qt::UserRole, tag);
        form.LVInfAd->addTopLevelItem(f);
        return f;
    }

    // The form marks an item as modified by making its state invalid; there is no separate flag.
    static bool modificado(const FItem &form)
    {
        return form.gAraCall->CArtStuDev == Constantes::gInvalido;
    }

    // Gives the texts recorded since the last m_dialogs->clear(), so a test clears before the step
    // it wants to look at alone.
    QStringList textos() const
    {
        QStringList out;
        for (const auto &m : m_dialogs->messages())
            out << m.text;
        return out;
    }
};
ZEL_DB_TEST_SUITE(FItemInfoAdTest);

// Typed pairs go into the list tagged "N": numbers with a decimal point whatever their size,
// texts in upper case as typed; the fields are emptied and the item marked.
TEST_P(FItemInfoAdTest, InsertAddsTypedPairs)
{
    FItem &form = abierto(0);
    // Lower-case codes are accepted and listed in upper case. The decimal comma becomes a point
    // and no zero is added to fill the mask: "1234,5" gives 1234.5.
    inserta(form, QStringLiteral("peso"), QStringLiteral("1234,5"));
    inserta(form, QStringLiteral("marca"), QStringLiteral("acme s.a."));
    inserta(form, QStringLiteral("certopc"), QStringLiteral("s"));
    EXPECT_TRUE(textos().isEmpty()) << textos().join(u'|').toStdString();
    EXPECT_EQ(filas(form), (QStringList{"PESO=1234.5/N", "MARCA=ACME S.A./N", "CERTOPC=S/N"}));
    EXPECT_TRUE(form.AcCzcp->text().isEmpty());
    EXPECT_TRUE(form.AcMcpl->text().isEmpty());
    EXPECT_TRUE(modificado(form));
    EXPECT_EQ(form.BuscaOPT(), u"S");
    EXPECT_TRUE(form.EsTipoNumero(QStringLiteral("PESO")));
    EXPECT_FALSE(form.EsTipoNumero(QStringLiteral("MARCA")));
    // A code missing from the catalogue counts as not numeric.
    EXPECT_FALSE(form.EsTipoNumero(QStringLiteral("NADA")));
}

// A code already listed asks before overwriting; No keeps the value yet clears and marks.
TEST_P(FItemInfoAdTest, RepeatedCodeAsksBeforeOverwriting)
{
    for (const Answer respuesta : {Answer::No, Answer::Yes}) {
        FItem &form = abierto(1);
        // The old row has origin D, so answering Yes shows that the origin is replaced together
        // with the value: VIEJA/D becomes NUEVA/N.
        fila(form, QStringLiteral("MARCA"), QStringLiteral("VIEJA"), QStringLiteral("D"));
        // The answer has to be queued before the click, since the question is asked while the
        // click is being handled.
        m_dialogs->answerMessage(respuesta);
        inserta(form, QStringLiteral("MARCA"), QStringLiteral("NUEVA"));
        const auto shown = m_dialogs->messages();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0].text, u"Código ya ingresado. ¿Desea sobreescribirlo?");
        EXPECT_EQ(shown[0].icon, Dialogs::Icon::Question);
        EXPECT_EQ(filas(form), QStringList{respuesta == Answer::Yes ? QStringLiteral("MARCA=NUEVA/N")
                                                                    : QStringLiteral("MARCA=VIEJA/D")});
        EXPECT_TRUE(form.AcCzcp->text().isEmpty());
        EXPECT_TRUE(form.AcMcpl->text().isEmpty());
        EXPECT_TRUE(modificado(form));
        m_dialogs->clear();
        // The next round needs an empty list; with this form kept, its MARCA row would be there
        // beside the newly planted one.
        delete FItem::Cargada();
    }
}

// Codes and values are checked as typed; an incomplete line inserts nothing.
TEST_P(FItemInfoAdTest, CodesAndValuesAreChecked)
{
    FItem &form = abierto(0);
    QTest::mouseClick(form.BInsertar, Qt::LeftButton);
    auto shown = m_dialogs->messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].text, u"Línea Incompleta");
    EXPECT_EQ(shown[0].title, u"Advertencia");
    EXPECT_EQ(shown[0].icon, Dialogs::Icon::Exclamation);

    const struct
    {
        const char *codigo;
        bool aceptado;
    } codigos[] = {
        {"NRODOCEXPORT", false}, // only of the header
        {"HDR", true},           // offered only for the header, accepted all the same
        {"VIEJO", false},
        {"NADA", false},
    };
    for (const auto &c : codigos) {
        m_dialogs->clear();
        // Emptied first so that the new keys cannot join the code left by the previous case.
        form.AcCzcp->setText(QString());
        teclea(form.AcCzcp, QLatin1String(c.codigo));
        EXPECT_EQ(form.AcCzcp->isTextOk(), c.aceptado) << c.codigo;
        // Header-only, expired and unknown codes are all refused with the same message.
        EXPECT_EQ(textos(), c.aceptado ? QStringList{}
                                       : QStringList{QStringLiteral("2000 - Código inexistente")})
            << c.codigo;
    }

    m_dialogs->clear();
    form.AcCzcp->setText(QString());
    teclea(form.AcCzcp, QStringLiteral("MARCA"));
    // MARCA has no mask, so its value is limited by length alone.
    EXPECT_EQ(form.AcMcpl->maxLength(), 40);
    EXPECT_EQ(form.AcMcpl->tag(), u"T");
    form.AcCzcp->setText(QString());
    teclea(form.AcCzcp, QStringLiteral("PESO"));
    EXPECT_EQ(form.AcMcpl->typeMask(), 7);
    // The mask 999999.99 has six digits before the point and two after it.
    EXPECT_EQ(form.AcMcpl->nIntegers(), 6);
    EXPECT_EQ(form.AcMcpl->nDecimals(), 2);
    EXPECT_EQ(form.AcMcpl->tag(), u"N");
    EXPECT_EQ(form.AcMcpl->typeUse(), Entrel::UseOptional);
    // Fills the mask exactly, six whole digits and two decimals, so the widest value allowed must
    // pass.
    teclea(form.AcMcpl, QStringLiteral("123456,78"));
    EXPECT_TRUE(form.AcMcpl->isTextOk()) << textos().join(u'|').toStdString();
    EXPECT_TRUE(textos().isEmpty());
}

// Delete removes the selected row; delete mode does not mark the item; without a selection
// nothing goes.
TEST_P(FItemInfoAdTest, DeleteKeyRemovesTheSelectedRow)
{
    for (qint32 modo : {1, 2}) {
        FItem &form = abierto(modo);
        fila(form, QStringLiteral("MARCA"), QStringLiteral("X"), QStringLiteral("N"));
        QTreeWidgetItem *f = fila(form, QStringLiteral("PESO"), QStringLiteral("1"), QStringLiteral("N"));
        form.LVInfAd->setFocus();
        // Clearing after the list takes focus guarantees that no row is selected when Delete is
        // first pressed.
        form.LVInfAd->clearSelection();
        QTest::keyClick(form.LVInfAd, Qt::Key_Delete);
        EXPECT_EQ(form.LVInfAd->topLevelItemCount(), 2);
        EXPECT_FALSE(modificado(form));
        // The second row is chosen so that a deletion that simply took the first row would be
        // noticed.
        f->setSelected(true);
        QTest::keyClick(form.LVInfAd, Qt::Key_Delete);
        EXPECT_EQ(filas(form), QStringList{"MARCA=X/N"}) << modo;
        EXPECT_EQ(modificado(form), modo != 2) << modo;
        delete FItem::Cargada();
    }
}

// Loading takes the item's stored rows with their origin, Null included; an item without
// rows keeps the list.
TEST_P(FItemInfoAdTest, LoadReadsTheItemsRows)
{
    FItem &form = abierto(1);
    fila(form, QStringLiteral("KEEP"), QStringLiteral("1"), QStringLiteral("N"));
    // CPL holds nothing for this item yet, so the planted row must survive the load.
    form.CargaInfoAd();
    EXPECT_EQ(filas(form), QStringList{"KEEP=1/N"});

    // Only the first two rows belong to item 0001. The others, one of the header (0000) and one of
    // item 0002, must stay out of the list.
    const struct
    {
        const char *nart, *ccpl;
        Value dif, mcpl;
    } cpl[] = {
        {"0001", "MARCA", Value(QStringLiteral("N")), Value(QStringLiteral("ACME"))},
        {"0001", "SUF", Value::null(), Value::null()},
        {"0000", "HDR", Value(QStringLiteral("N")), Value(QStringLiteral("X"))},
        {"0002", "PESO", Value(QStringLiteral("D")), Value(QStringLiteral("2"))},
    };
    for (const auto &c : cpl)
        db().Execute(QStringLiteral("INSERT INTO CPL (ICPL, NART, CCPL, ICPLDIF, MCPL) "
                                    "VALUES (?, ?, ?, ?, ?)"),
                     {Id, QString::fromLatin1(c.nart), QString::fromLatin1(c.ccpl), c.dif, c.mcpl});
    form.CargaInfoAd();
    QStringList vistas = filas(form);
    // Sorted because the test does not depend on the order in which the rows are loaded.
    vistas.sort();
    // KEEP is gone: once there are stored rows they replace the list. SUF is not in the catalogue,
    // so loading does not check codes, and its null value shows as empty text.
    EXPECT_EQ(vistas, (QStringList{"MARCA=ACME/N", "SUF=/null"}));
}

// Before a budget every typed or returned datum must still be valid; value suffixes and rows
// without origin are not checked. The first failing row is shown and marked.
TEST_P(FItemInfoAdTest, ValidationReportsTheFirstFailingRow)
{
    FItem &form = abierto(1);
    EXPECT_TRUE(form.ValidaInfCpl());
    // Both rows would fail if checked, one for an unknown code and the other for an expired one;
    // origin S and a missing origin exempt them.
    fila(form, QStringLiteral("NADA"), QStringLiteral("X"), QStringLiteral("S"));
    fila(form, QStringLiteral("VIEJO"), QStringLiteral("X"), QVariant());
    EXPECT_TRUE(form.ValidaInfCpl());
    EXPECT_TRUE(m_dialogs->shown().isEmpty());

    fila(form, QStringLiteral("MARCA"), QStringLiteral("ACME"), QStringLiteral("N"));
    // Seven whole digits against the six of the mask make this the first failing row, at index 3.
    // The expired row after it fails too but must not be reported yet.
    fila(form, QStringLiteral("PESO"), QStringLiteral("1234567.1"), QStringLiteral("D"));
    fila(form, QStringLiteral("VIEJO"), QStringLiteral("X"), QStringLiteral("N"));
    // Another tab is put in front so that the return to this one can only come from the
    // validation.
    form.TInfo->setCurrentIndex(FItem::TabMontos);
    EXPECT_FALSE(form.ValidaInfCpl());
    const auto shown = m_dialogs->messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].text, u"PESO - El formato del número es incorrecto.");
    EXPECT_EQ(shown[0].icon, Dialogs::Icon::Critical);
    EXPECT_EQ(form.TInfo->currentIndex(), FItem::TabInfAdicional);
    for (int i = 0; i < form.LVInfAd->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *f = form.LVInfAd->topLevelItem(i);
        EXPECT_EQ(f->font(0).bold(), i == 3) << i;
        EXPECT_EQ(f->isSelected(), i == 3) << i;
    }
    // A double click shows the mark's text.
    m_dialogs->clear();
    QTreeWidgetItem *marcada = form.LVInfAd->topLevelItem(3);
    EXPECT_EQ(marcada->toolTip(0), u"PESO - El formato del número es incorrecto.");
    // Item views receive mouse events on their viewport, and visualItemRect gives its coordinates.
    const QPoint centro = form.LVInfAd->visualItemRect(marcada).center();
    QTest::mousePress(form.LVInfAd->viewport(), Qt::LeftButton, {}, centro);
    QTest::mouseRelease(form.LVInfAd->viewport(), Qt::LeftButton, {}, centro);
    QTest::mouseDClick(form.LVInfAd->viewport(), Qt::LeftButton, {}, centro);
    EXPECT_EQ(textos(), QStringList{"PESO - El formato del número es incorrecto."});

    // An expired code reports message 2000.
    delete form.LVInfAd->topLevelItem(3);
    m_dialogs->clear();
    // With the PESO row deleted, the expired one moves up to index 3 and becomes the first to
    // fail. The pointer marcada is dangling from here on.
    EXPECT_FALSE(form.ValidaInfCpl());
    EXPECT_EQ(textos(), QStringList{"VIEJO - 2000 - Código inexistente"});
}

// A click on a column header sorts the list by it, the next click the other way.
TEST_P(FItemInfoAdTest, HeaderClickSortsTheList)
{
    FItem &form = abierto(1);
    // Planted out of order with B first, so neither sorted result can be mistaken for the
    // untouched list.
    for (const char *c : {"B", "C", "A"})
        fila(form, QLatin1String(c), QStringLiteral("1"), QStringLiteral("N"));
    const int x = form.LVInfAd->header()->sectionViewportPosition(0) + 5;
    QTest::mouseClick(form.LVInfAd->header()->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
    const QString primero = form.LVInfAd->topLevelItem(0)->text(0);
    // Far enough apart not to be a double click.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QTest::mouseClick(form.LVInfAd->header()->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
    const QString despues = form.LVInfAd->topLevelItem(0)->text(0);
    // The first click puts C on top, which is descending order, and the second puts A there.
    EXPECT_EQ(QStringList({primero, despues}).join(u','), u"C,A");
}

} // namespace

namespace {

// The export-document number of a Paraguayan provenance must have 16 characters: the item's
// own datum is checked first; a failing one invalidates the item only, a failing header datum
// the declaration too.
TEST_P(FItemInfoAdTest, ExportDocumentNumberFollowsTheCountrysRule)
{
    db().Execute(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT, LPTRNAT) "
                                "VALUES ('PAYMRC', 2, '221', 'PARAGUAY')"));
    item(QStringLiteral("0001"), 1);
    // No number at all is valid. With both too short, the item's own is reported and the
    // declaration stays untouched. With only the header's, "CORTO" has 5 characters instead of 16
    // and the declaration is invalidated as well.
    const struct
    {
        const char *enItem;   // the item's datum; nullptr: none
        const char *cabecera; // the header's datum; nullptr: none
        bool valido;
        bool tocaDdt;
    } cases[] = {
        {nullptr, nullptr, true, false},
        {"CORTO", "OTRO CORTO", false, false},
        {nullptr, "CORTO", false, true},
    };
    for (const auto &c : cases) {
        // A failing round leaves header data and X states behind, so each round starts again from
        // no data and V everywhere.
        db().Execute(QStringLiteral("DELETE FROM CPL"));
        db().Execute(QStringLiteral("UPDATE DDT SET CDDTSTUSGG = 'V', CDDTSTUDEV = 'V'"));
        db().Execute(QStringLiteral("UPDATE ART SET CARTETA = 'V', CARTSTUDEV = 'V'"));
        if (c.cabecera)
            db().Execute(QStringLiteral("INSERT INTO CPL (ICPL, NART, CCPL, ICPLDIF, MCPL) "
                                        "VALUES (?, '0000', 'NRODOCEXPORT', 'N', ?)"),
                         {Id, QString::fromLatin1(c.cabecera)});
        Constantes::gPacOri = QStringLiteral("S");
        FItem &form = abierto(1);
        form.AcCartpayprc->setText(QStringLiteral("221"));
        // The item's datum is planted in the form's list only, while the header's is stored in
        // CPL; the check has to look in both places.
        if (c.enItem)
            fila(form, QStringLiteral("NRODOCEXPORT"), QLatin1String(c.enItem),
                 QStringLiteral("N"));
        m_dialogs->clear();
        EXPECT_EQ(form.ValidarInfComplMercosur(QStringLiteral("0001")), c.valido);
        // One message even when both data are wrong, since the check stops at the item's.
        EXPECT_EQ(m_dialogs->messages().size(), c.valido ? 0 : 1);
        EXPECT_EQ(Constantes::gPacOri, c.valido ? u"S" : u"N");
        Recordset art;
        ASSERT_TRUE(db().GetRs(QStringLiteral("SELECT CARTSTUDEV FROM ART"), art));
        EXPECT_EQ(art.value(0).toText(), c.valido ? u"V" : u"X");
        Recordset ddt;
        ASSERT_TRUE(db().GetRs(QStringLiteral("SELECT CDDTSTUSGG, CDDTSTUDEV FROM DDT"), ddt));
        EXPECT_EQ(ddt.value(0).toText(), c.tocaDdt ? u"X" : u"V");
        EXPECT_EQ(ddt.value(1).toText(), c.tocaDdt ? u"X" : u"V");
        // The item row planted in the second round would otherwise be found first in the third,
        // which is about the header alone.
        delete FItem::Cargada();
    }
}

} // namespace
