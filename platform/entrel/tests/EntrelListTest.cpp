/*
 * Drives the help list, the calendar and the search key of a data-entry field with simulated keys
 * and clicks, on a visible form. A test first connects a handler to ListRequest, which answers
 * with a query on a small SQLite table or with rows added by AddItem; F4 or the field's button
 * then raises the request and opens the popup. Keys sent to the popup's view choose a row or close
 * the list, and the test looks at the field's text, the description label and the focus.
 * CheckValue counters tell whether the form was asked to check a value when the field was left.
 */
#include "EntrelFixture.h"
#include "TextosCortados.h"
#include "ZelError.h"

#include <QCalendarWidget>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>

// A field whose help list comes from a real reference table.
class EntrelListForm : public EntrelForm
{
protected:
    // The base SetUp comes first because it makes the window and the fields used here. Of the five
    // rows four are valid until 3001; "XX" ended on 2001-01-01 and serves as the expired code.
    void SetUp() override
    {
        EntrelForm::SetUp();
        // Connections are registered by name for the whole process, and adding one under a name in
        // use replaces the former; the fixture's address keeps the names of live fixtures apart.
        m_connection = QStringLiteral("entrel-list-%1").arg(quintptr(this));
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
        db.setDatabaseName(tempPath(QStringLiteral("list.db")));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral(
            "CREATE TABLE MGA (CMGA TEXT PRIMARY KEY, LMGAABR TEXT, DMGAEFF TEXT, DMGAFIN TEXT)")))
            << q.lastError().text().toStdString();
        const QList<QStringList> rows = {
            {"AR", "Argentina", "2000-01-01", "3001-01-01"},
            {"BR", "Brasil", "2000-01-01", "3001-01-01"},
            {"UY", "Uruguay", "2000-01-01", "3001-01-01"},
            {"CL", "Chile", "2000-01-01", "3001-01-01"},
            {"XX", "Vencido", "2000-01-01", "2001-01-01"},
        };
        for (const QStringList &r : rows) {
            q.prepare(QStringLiteral("INSERT INTO MGA VALUES (?, ?, ?, ?)"));
            for (const QString &v : r)
                q.addBindValue(v);
            ASSERT_TRUE(q.exec());
        }
        a->setListConnection(db);
        a->setButtonVisible(true);
        a->setTypeOfList(Entrel::ListCodes);
        a->setNColumns(2);
        a->setUpperCase(true);
        a->setDescControl(desc);
    }

    void TearDown() override
    {
        // The fields go before their connection does: removeDatabase expects that nothing uses the
        // connection any more. The base TearDown then finds the window already empty, which does
        // no harm.
        window.reset();
        QSqlDatabase::removeDatabase(m_connection);
        EntrelForm::TearDown();
    }

    // The request of the catalogue lists: description in column 0, code in column 1, the
    // codes valid at a date given as a bound value.
    void answerWithQuery(const QString &date = QStringLiteral("2024-06-01"))
    {
        QObject::connect(a, &Entrel::ListRequest, a, [this, date](EntrelListRequest &r) {
            ++requests;
            // The dates are texts in year-month-day form, so comparing them as texts follows the
            // calendar. For 2024-06-01 the row "XX" drops out, since its end 2001-01-01 is not
            // greater.
            r.sql = QStringLiteral("SELECT LMGAABR, CMGA FROM MGA WHERE DMGAEFF <= ? AND "
                                   "DMGAFIN > ? ORDER BY CMGA");
            // One value for each "?", in their order; both conditions test the same date.
            r.params = {Value(date), Value(date)};
            r.codeColumn = 1;
            r.descColumn = 0;
            r.columns[1] = {QStringLiteral("Código"), 800, 0, QStringLiteral("Código de país")};
            r.columns[0] = {QStringLiteral("Descripción"), 3000, 0, QStringLiteral("Descripción")};
        });
    }

    EntrelPopup *popup() const { return a->listPopup(); }
    QTreeView *view() const { return popup()->view(); }
    QStringList column(int c) const
    {
        // Read through the view's own model, so the texts come in the order the list has after
        // sorting, not in that of the query.
        QStringList out;
        for (int r = 0; r < view()->model()->rowCount(); ++r)
            out << view()->model()->index(r, c).data().toString();
        return out;
    }

    QString m_connection;
    int requests = 0;
};

TEST_F(EntrelListForm, F4OpensTheListFromTheQueryAndEnterTakesTheRow)
{
    answerWithQuery();
    // The field upper-cases the key to "B". No code equals it, so the list opens on the first that
    // begins with it: "BR", row 1 of AR, BR, CL, UY. One Down from there leads to "CL".
    type(a, QStringLiteral("b"));
    key(a, Qt::Key_F4);
    ASSERT_NE(popup(), nullptr);
    ASSERT_TRUE(popup()->isVisible());
    EXPECT_EQ(column(1), (QStringList{"AR", "BR", "CL", "UY"})) << "the expired code is not listed";
    EXPECT_EQ(column(0).first(), QStringLiteral("Argentina"));
    const QAbstractItemModel *m = view()->model();
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Descripción"));
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Código"));
    EXPECT_EQ(m->headerData(1, Qt::Horizontal, Qt::ToolTipRole).toString(),
              QStringLiteral("Código de país"));
    // The form's widths in twips are the least a column gets: the descriptions fit in theirs,
    // the header "Código" with its sort arrow needs more than 800.
    EXPECT_GT(view()->columnWidth(1), 800 / 15);
    // Fifteen twips make a pixel here: 3000 come to 200, and the 800 above, in whole numbers, to
    // 53.
    EXPECT_EQ(view()->columnWidth(0), 3000 / 15);
    EXPECT_EQ(view()->currentIndex().row(), 1) << "the list opens on the typed code";

    QTest::keyClick(view(), Qt::Key_Down);
    QTest::keyClick(view(), Qt::Key_Return);
    settle();
    EXPECT_FALSE(popup()->isVisible());
    EXPECT_EQ(a->text(), QStringLiteral("CL"));
    EXPECT_EQ(desc->text(), QStringLiteral("Chile"));
    EXPECT_FALSE(a->isTextOk()) << "a chosen code is validated on leaving";
    EXPECT_TRUE(a->hasFocus());
}

TEST_F(EntrelListForm, EscapeClosesTheListWithoutChoosing)
{
    answerWithQuery();
    type(a, QStringLiteral("UY"));
    key(a, Qt::Key_F4);
    ASSERT_TRUE(popup()->isVisible());
    QTest::keyClick(view(), Qt::Key_Down);
    // A QDialog closes on Escape, so a key that got past the list would take the whole form with
    // it; the visible window below rules that out.
    QTest::keyClick(view(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(popup()->isVisible());
    EXPECT_EQ(a->text(), QStringLiteral("UY"));
    EXPECT_TRUE(window->isVisible()) << "Escape in the list does not reach the window";
}

TEST_F(EntrelListForm, TheButtonOpensTheListAndADoubleClickChooses)
{
    answerWithQuery();
    QTest::mouseClick(a->button(), Qt::LeftButton);
    settle();
    ASSERT_TRUE(popup()->isVisible());
    // Row 3 in code order is "UY". visualRect answers in coordinates of the viewport, which is why
    // the clicks go to the viewport and not to the view.
    const QRect cell = view()->visualRect(view()->model()->index(3, 0));
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(view()->viewport(), Qt::LeftButton, {}, cell.center());
    settle();
    EXPECT_EQ(a->text(), QStringLiteral("UY"));
    EXPECT_EQ(desc->text(), QStringLiteral("Uruguay"));
}

TEST_F(EntrelListForm, HeaderClicksSortTheListAndReverseIt)
{
    answerWithQuery();
    key(a, Qt::Key_F4);
    QHeaderView *header = view()->header();
    // The middle of the section, well away from its edges, where a press would start resizing the
    // column instead of sorting.
    const int x = header->sectionViewportPosition(0) + header->sectionSize(0) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    EXPECT_EQ(column(0), (QStringList{"Argentina", "Brasil", "Chile", "Uruguay"}));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    EXPECT_EQ(column(0), (QStringList{"Uruguay", "Chile", "Brasil", "Argentina"}));

    // The row taken is the one shown, whatever the order.
    view()->setCurrentIndex(view()->model()->index(0, 0));
    // With the descriptions reversed, row 0 of the view is Uruguay, which the query returned as
    // its fourth row. Using the view's row number directly on the query's rows would put "AR" in
    // the field.
    QTest::keyClick(view(), Qt::Key_Return);
    EXPECT_EQ(a->text(), QStringLiteral("UY"));
}

TEST_F(EntrelListForm, Prop71SortsTheListWhenItOpens)
{
    answerWithQuery();
    // The sort column counts from 1, so 1 means result column 0, the descriptions; a value of 0
    // would keep the query's order.
    a->setProp71(1);
    key(a, Qt::Key_F4);
    EXPECT_EQ(column(0), (QStringList{"Argentina", "Brasil", "Chile", "Uruguay"}));
}

TEST_F(EntrelListForm, ColumnsBeyondNColumnsOrWithoutWidthAreHidden)
{
    QObject::connect(a, &Entrel::ListRequest, a, [](EntrelListRequest &r) {
        r.sql = QStringLiteral("SELECT LMGAABR, CMGA, DMGAEFF, DMGAFIN FROM MGA ORDER BY CMGA");
        // Indexing a QList needs an existing entry, so there must be a record for each of the four
        // result columns before one is changed. The records left alone keep width -1, which takes
        // a default width, and an empty header.
        r.columns.resize(4);
        r.columns[1].width = 0;
    });
    // Three columns lets 0, 1 and 2 through; of these, column 1 is still hidden by its own width
    // of 0.
    a->setNColumns(3);
    key(a, Qt::Key_F4);
    EXPECT_FALSE(view()->isColumnHidden(0));
    EXPECT_TRUE(view()->isColumnHidden(1)) << "width 0";
    EXPECT_FALSE(view()->isColumnHidden(2));
    EXPECT_EQ(view()->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("DMGAEFF"))
        << "a column without a header shows its name";
    EXPECT_TRUE(view()->isColumnHidden(3)) << "beyond NColumns";
}

// Whatever widths in twips the form gives the columns, each header and each value shows whole,
// and no horizontal scroll bar hides a column; a list of up to twelve rows shows them all
// without a vertical one. The gross-income condition list: three rows, a narrow "Código".
TEST_F(EntrelListForm, TheListShowsEveryTextWholeAndScrollsOnlyALongList)
{
    // Captured by reference: the handler is connected once and reads the count of the current case
    // each time the list is asked for.
    int filas = 0;
    QObject::connect(a, &Entrel::ListRequest, a, [this, &filas](EntrelListRequest &r) {
        const QStringList condiciones = {
            QStringLiteral("INSCRIPTO"), QStringLiteral("NO INSCRIPTO"),
            QStringLiteral("EXENTO POR LEY EN TODAS LAS JURISDICCIONES")};
        // The three descriptions repeat while the codes run from 1 up, so even the forty-row list
        // contains the long third text, and its codes reach two digits.
        for (int i = 0; i < filas; ++i)
            a->AddItem(condiciones.at(i % 3), QString::number(i + 1));
        r.codeColumn = 1;
        r.descColumn = 0;
        r.columns[0] = {QStringLiteral("Descripción"), 2500, 0, QStringLiteral("Descripción")};
        r.columns[1] = {QStringLiteral("Código"), 700, 0,
                        QStringLiteral("Condición frente al Ingreso Bruto")};
    });
    // 12 and 13 rows stand on both sides of the limit at which the vertical scroll bar appears; 3
    // and 40 lie well away from it.
    const struct
    {
        int filas;
        bool desplaza;
    } casos[] = {{3, false}, {12, false}, {13, true}, {40, true}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.filas);
        filas = c.filas;
        key(a, Qt::Key_F4);
        ASSERT_TRUE(popup()->isVisible());
        const QStringList cortados = TextosCortados::de(popup());
        EXPECT_TRUE(cortados.isEmpty()) << cortados.join(u'\n').toStdString();
        EXPECT_FALSE(view()->horizontalScrollBar()->isVisible());
        // The header's length is the sum of its visible sections; kept within the viewport, it
        // leaves no column out of sight to the right.
        EXPECT_LE(view()->header()->length(), view()->viewport()->width()) << "every column shows";
        EXPECT_EQ(view()->verticalScrollBar()->isVisible(), c.desplaza);
        // Closes the list so that the next F4 makes a new request with the next row count.
        QTest::keyClick(view(), Qt::Key_Escape);
        settle();
    }
}

TEST_F(EntrelListForm, FormFillsTheListItselfWithAddItem)
{
    QObject::connect(a, &Entrel::ListRequest, a, [this](EntrelListRequest &r) {
        ++requests;
        a->AddItem(QStringLiteral("Pesos"), QStringLiteral("PES"));
        a->AddItem(QStringLiteral("Dólares"), QStringLiteral("DOL"));
        r.columns[1] = {QStringLiteral("Código"), 700, 0, QStringLiteral("Código de Moneda")};
        r.columns[0].width = 2500;
    });
    key(a, Qt::Key_F4);
    EXPECT_EQ(column(1), (QStringList{"PES", "DOL"}));
    QTest::keyClick(view(), Qt::Key_Escape);
    // The handler adds its two rows again. Had the first ones stayed, the list would hold PES,
    // DOL, PES, DOL.
    key(a, Qt::Key_F4);
    EXPECT_EQ(column(1), (QStringList{"PES", "DOL"})) << "earlier rows are dropped at each request";
    // Nothing was typed, yet Enter takes a row: the first one, "PES".
    QTest::keyClick(view(), Qt::Key_Return);
    EXPECT_EQ(a->text(), QStringLiteral("PES"));
    // One request for each F4; taking a row asks for none.
    EXPECT_EQ(requests, 2);
}

TEST_F(EntrelListForm, ValidateWithListRefusesACodeOutsideTheList)
{
    answerWithQuery();
    a->setValidateWithList(true);
    Checks checks;
    countChecks(a, checks);

    // "XX" is in the table but expired at the date of the query, so what counts is the list and
    // not the table. Enter tries to leave the field, and the refusal keeps the focus there.
    type(a, QStringLiteral("XX"));
    key(a, Qt::Key_Return);
    EXPECT_TRUE(a->hasFocus());
    EXPECT_EQ(checks.count, 0) << "the form does not see a value the list refused";
    ASSERT_EQ(m_dialogs->messages().size(), 1);
    EXPECT_EQ(m_dialogs->messages().at(0).text,
              QStringLiteral("El valor ingresado no figura en la lista"));

    // Without upper-casing the text stays " br ", in small letters and with its blanks, so that
    // the comparison of codes has to deal with both.
    a->setUpperCase(false);
    a->lineEdit()->clear();
    type(a, QStringLiteral(" br "));
    key(a, Qt::Key_Return);
    EXPECT_TRUE(b->hasFocus()) << "codes match without regard to case and blanks";
    EXPECT_EQ(checks.count, 1);
    EXPECT_EQ(desc->text(), QStringLiteral("Brasil"));
}

TEST_F(EntrelListForm, DescriptionFollowsTheCode)
{
    answerWithQuery();
    a->setText(QStringLiteral("AR"));
    // Setting the text from code does not fill the label; that takes RefreshDesc.
    EXPECT_EQ(desc->text(), QString());
    a->RefreshDesc();
    EXPECT_EQ(desc->text(), QStringLiteral("Argentina"));
    type(a, QStringLiteral("X"));
    EXPECT_EQ(desc->text(), QString()) << "an edited code no longer has its description";
    a->setText(QStringLiteral("ZZ"));
    // A code that is not in the list gives an empty description, without an error.
    a->RefreshDesc();
    EXPECT_EQ(desc->text(), QString());
}

// A loaded code passed over shows its description as its check would; a code chosen from the
// list or a day from the calendar over a loaded one is the user's, checked on leaving.
TEST_F(EntrelListForm, ACodeChosenOverALoadedOneIsTheUsers)
{
    answerWithQuery();
    Checks checks;
    countChecks(a, checks);
    a->setText(QStringLiteral("AR"));
    // The code came from setText, not from the user, so leaving the field raises no CheckValue;
    // the description is still looked up on the way out.
    key(a, Qt::Key_Tab);
    EXPECT_TRUE(b->hasFocus());
    EXPECT_EQ(checks.count, 0);
    EXPECT_EQ(desc->text(), QStringLiteral("Argentina"));

    a->setFocus();
    settle();
    key(a, Qt::Key_F4);
    ASSERT_NE(popup(), nullptr);
    // The list opens on the loaded "AR", so one Down makes "BR" current.
    QTest::keyClick(view(), Qt::Key_Down);
    QTest::keyClick(view(), Qt::Key_Return);
    settle();
    EXPECT_EQ(a->text(), QStringLiteral("BR"));
    key(a, Qt::Key_Tab);
    EXPECT_EQ(checks.count, 1);

    // The same rule for a date: a counter of its own for field b, whose loaded day is then
    // replaced from the calendar.
    Checks checksB;
    countChecks(b, checksB);
    b->setTypeMask(5);
    b->setTypeOfList(Entrel::ListDate);
    b->setText(QStringLiteral("10/03/2005"));
    b->setFocus();
    settle();
    key(b, Qt::Key_F4);
    ASSERT_NE(b->calendarPopup(), nullptr);
    // The calendar handles its arrow and Enter keys in an inner table of days, so the keys have to
    // be sent there.
    QTableView *grid = b->calendarPopup()->calendar()->findChild<QTableView *>();
    ASSERT_NE(grid, nullptr);
    QTest::keyClick(grid, Qt::Key_Right);
    QTest::keyClick(grid, Qt::Key_Return);
    settle();
    key(b, Qt::Key_Tab);
    EXPECT_EQ(checksB.count, 1);
}

TEST_F(EntrelListForm, TheDateOfTheQueryIsABoundValue)
{
    // On this date "XX" was still valid, from 2000-01-01 to 2001-01-01, so all five codes are
    // listed. The query text is the same as in the other tests; only the bound value differs.
    answerWithQuery(QStringLiteral("2000-06-01"));
    key(a, Qt::Key_F4);
    EXPECT_EQ(column(1), (QStringList{"AR", "BR", "CL", "UY", "XX"}));
}

TEST_F(EntrelListForm, AFailingQueryIsReportedAndOpensNothing)
{
    QObject::connect(a, &Entrel::ListRequest, a, [](EntrelListRequest &r) {
        // The fixture creates no table BUR, so the database refuses the query.
        r.sql = QStringLiteral("SELECT LBUR, CBUR FROM BUR");
    });
    key(a, Qt::Key_F4);
    // The popup may not have been created at all or may exist without being shown; either will do.
    EXPECT_TRUE(popup() == nullptr || !popup()->isVisible());
    ASSERT_EQ(m_dialogs->messages().size(), 1);
    EXPECT_TRUE(m_dialogs->messages().at(0).text.startsWith(QStringLiteral("Error: ")));
    EXPECT_EQ(m_dialogs->messages().at(0).title,
              QStringLiteral("Sistema Informático VELNA - Error"));

    // Validation through the list lets the failure reach the caller.
    a->setValidateWithList(true);
    // Opening the list with F4 turns the failure into a message; a direct call of NewValidate
    // throws it instead, so its caller has to be ready for a ZelError.
    a->setText(QStringLiteral("AR"));
    bool cancel = false;
    EXPECT_THROW(a->NewValidate(cancel), ZelError);
}

TEST_F(EntrelListForm, ARequestWithoutAnswerOrASearchFieldRaisesButtonClick)
{
    QSignalSpy clicks(a, &Entrel::ButtonClick);
    // The handler only counts: it gives no query text and adds no rows, which the field takes as
    // no answer and raises ButtonClick instead.
    QObject::connect(a, &Entrel::ListRequest, a, [this](EntrelListRequest &) { ++requests; });
    key(a, Qt::Key_F4);
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(clicks.count(), 1);

    // For a search field the button goes straight to ButtonClick: the clicks rise to 2 while the
    // requests stay at 1.
    a->setTypeOfList(Entrel::ListSearch);
    QTest::mouseClick(a->button(), Qt::LeftButton);
    EXPECT_EQ(requests, 1) << "a search field asks for no list";
    EXPECT_EQ(clicks.count(), 2);
}

// A search window the field's key opens puts its choice in as the form's code does with a
// stored value; the choice is the user's all the same: checked on leaving, a change for the
// form's handlers. A search closed without a choice leaves the loaded code as it was.
TEST_F(EntrelListForm, ACodeChosenInASearchWindowIsTheUsers)
{
    a->setTypeOfList(Entrel::ListSearch);
    const struct
    {
        const char *name;
        QString chosen; // empty: the search closed without a choice
        int checks;
    } cases[] = {
        {"a code chosen", QStringLiteral("BR"), 1},
        {"the same code chosen again", QStringLiteral("AR"), 0},
        {"the search closed", QString(), 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The case before may have left "BR" chosen by the user. Emptying the field and loading
        // "AR" again gives each case the same start.
        a->setText(QString());
        a->setText(QStringLiteral("AR"));
        a->setFocus();
        settle();
        Checks checks;
        countChecks(a, checks);
        QList<bool> unchanged;
        // leftUnchanged is read while Validate is being raised, the moment at which a form's
        // handler would ask for it.
        QObject::connect(a, &Entrel::Validate, a,
                         [&](bool &) { unchanged << a->leftUnchanged(); });
        // Stands in for the search window: the choice is set while the signal raised by the
        // field's key is still being handled. That timing is what sets it apart from a value
        // loaded by the form, though both use setValue or setText.
        QObject::connect(a, &Entrel::ButtonClick, a, [&] {
            if (!c.chosen.isEmpty())
                a->setValue(Value(c.chosen));
        });
        key(a, Qt::Key_F4);
        key(a, Qt::Key_Tab);
        EXPECT_TRUE(b->hasFocus());
        EXPECT_EQ(checks.count, c.checks);
        // Comparing with a list of one entry also checks that Validate was raised exactly once.
        EXPECT_EQ(unchanged, QList<bool>{c.checks == 0});
        // The handlers refer to variables of this pass of the loop, which end with it; left
        // connected, they would run again in the next case on objects that are gone.
        QObject::disconnect(a, &Entrel::CheckValue, nullptr, nullptr);
        QObject::disconnect(a, &Entrel::Validate, nullptr, nullptr);
        QObject::disconnect(a, &Entrel::ButtonClick, nullptr, nullptr);
    }
}

TEST_F(EntrelListForm, ADateFieldOpensACalendar)
{
    b->setTypeMask(5);
    b->setTypeOfList(Entrel::ListDate);
    b->setText(QStringLiteral("10/03/2005"));
    b->setFocus();
    settle();
    key(b, Qt::Key_F4);
    ASSERT_NE(b->calendarPopup(), nullptr);
    ASSERT_TRUE(b->calendarPopup()->isVisible());
    QCalendarWidget *calendar = b->calendarPopup()->calendar();
    // The text is read day first: 10/03/2005 is 10 March, not 3 October.
    EXPECT_EQ(calendar->selectedDate(), QDate(2005, 3, 10));
    QTableView *grid = calendar->findChild<QTableView *>();
    ASSERT_NE(grid, nullptr);
    // Right moves one day on, from the 10th to the 11th; Enter takes it and closes the calendar.
    QTest::keyClick(grid, Qt::Key_Right);
    QTest::keyClick(grid, Qt::Key_Return);
    settle();
    EXPECT_EQ(b->text(), QStringLiteral("11/03/2005"));
    EXPECT_FALSE(b->calendarPopup()->isVisible());
}

TEST_F(EntrelListForm, FieldsNotInUseOpenNoList)
{
    answerWithQuery();
    a->setTypeUse(Entrel::UseShown);
    key(a, Qt::Key_F4);
    // The field stops at the key itself: the form is not even asked for a list.
    EXPECT_EQ(requests, 0);
}
