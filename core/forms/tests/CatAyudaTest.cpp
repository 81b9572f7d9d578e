/*
 * Checks CatAyuda against real catalogue tables: the list it prepares for an Entrel field, and the
 * lookup of a single code. SetUp fills MGA and TAX and shows a window with a field. In the list
 * tests F4 makes the field emit ListRequest, the connected handler has CatAyuda fill the request,
 * and listed() reads the rows back from the popup. Other tests pass a hand-made request, to see
 * what is written to it or which error is raised.
 */
#include "CatAyuda.h"

#include "DbTest.h"
#include "Entrel.h"
#include "ModalWatch.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>
#include <QVBoxLayout>

// The catalogue lists on a fresh database of each back end, with a field on a shown form.
class CatAyudaTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it is
        // tested here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Every row starts on 01/01/2000. Those ending in 9999 are still valid at the operation
        // date used without a sign-in, 30/12/3000; the one ending in 2001 is not.
        const QDate from(2000, 1, 1);
        const QDate open(9999, 12, 31);
        const QDate past(2001, 1, 1);
        // Inserted out of code order, so that a sorted list proves the ORDER BY, and with 05
        // expired, so that it proves the date condition.
        const struct
        {
            const char *code;
            const char *name;
            QDate to;
        } motives[] = {{"20", "Suspensivo", open},
                       {"10", "Definitivo", open},
                       {"05", "Vencido", past},
                       {"30", "Temporal", open}};
        for (const auto &m : motives)
            db().Execute(QStringLiteral("INSERT INTO MGA (CMGA, DMGAEFF, DMGAFIN, LMGAABR) "
                                        "VALUES (?, ?, ?, ?)"),
                         {QString::fromUtf8(m.code), from, m.to, QString::fromUtf8(m.name)});
        // The last column feeds the BTAXCON condition: 010 and 012 meet 'S', 011 meets 'N'. The
        // name with an apostrophe serves the test of quotes inside a value.
        const struct
        {
            const char *code;
            const char *name;
            const char *manual;
        } taxes[] = {{"010", "Derechos", "S"}, {"011", "Tasa", "N"}, {"012", "O'Brien", "S"}};
        for (const auto &t : taxes)
            db().Execute(QStringLiteral("INSERT INTO TAX (ctax, dtaxeff, dtaxfin, ltaxabr, "
                                        "BTAXCON) VALUES (?, ?, ?, ?, ?)"),
                         {QString::fromUtf8(t.code), from, open, QString::fromUtf8(t.name),
                          QString::fromUtf8(t.manual)});

        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        field = new Entrel;
        // Two columns, which the requests index as 0 for the description and 1 for the code.
        field->setNColumns(2);
        field->setButtonVisible(true);
        field->setTypeOfList(Entrel::ListCodes);
        layout->addWidget(field);
        window->show();
        // A widget gets the keyboard focus only in an active window, so this comes before
        // setFocus.
        ASSERT_TRUE(ModalSafety::activate(window.get()));
        field->setFocus();
    }

    void TearDown() override
    {
        // Destroys the field with its window before the base class tears down, since the field may
        // hold the database's connection for its list.
        window.reset();
        DbTest::TearDown();
    }

    // Opens the field's list with F4 and reads one column of what it shows.
    QStringList listed(int column)
    {
        // The handler connected to ListRequest has run by the time this returns, so a test
        // connects it before calling listed().
        QTest::keyClick(field->lineEdit(), Qt::Key_F4);
        QStringList out;
        // An empty result therefore means either that no list opened or that it had no rows.
        if (!field->listPopup() || !field->listPopup()->isVisible())
            return out;
        const QAbstractItemModel *m = field->listPopup()->view()->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, column).data().toString();
        return out;
    }

    // Asks the database under test for its date literal, so that the expected SQL holds on
    // whichever back end runs.
    QString literalOf(QString date) { return db().DBDate(date); }

    std::unique_ptr<QWidget> window;
    // Owned by the window through its layout; not to be deleted apart.
    Entrel *field = nullptr;
};

TEST_P(CatAyudaTest, ArmaListaCatalogoListsTheCodesValidAtTheDate)
{
    EntrelListRequest seen;
    QObject::connect(field, &Entrel::ListRequest, field, [&](EntrelListRequest &r) {
        // A local variable because the call rewrites the date it is given.
        QString date = db().OperDate();
        CatAyuda::ArmaListaCatalogo(*field, QStringLiteral("MGA"), QStringLiteral("CMGA"),
                                    QStringLiteral("LMGAABR"), date, QStringLiteral("DMGAEFF"),
                                    QStringLiteral("DMGAFIN"), r, 800, 3000, 1, 0);
        // Copied after the call has filled it, so that the test can examine it once the list is
        // open.
        seen = r;
    });
    // Nobody signed in: the operation date is 30/12/3000.
    EXPECT_EQ(listed(1), (QStringList{"10", "20", "30"}));
    const QString lit = literalOf(QStringLiteral("30/12/3000"));
    // The start date is included and the end date is not: a code ending on the very date asked for
    // is already out. Both dates stand in the text as literals, which is why no parameters are
    // expected.
    EXPECT_EQ(seen.sql, QStringLiteral("SELECT LMGAABR,CMGA FROM MGA WHERE DMGAEFF <= ") + lit +
                            QStringLiteral(" AND DMGAFIN > ") + lit +
                            QStringLiteral(" ORDER BY CMGA"));
    EXPECT_TRUE(seen.params.isEmpty());
    // The last two arguments of the call, 1 and 0, place the code and the description; the widths
    // 800 and 3000 follow them to those columns.
    EXPECT_EQ(seen.codeColumn, 1);
    EXPECT_EQ(seen.descColumn, 0);
    EXPECT_EQ(seen.columns[1].header, QStringLiteral("Código"));
    EXPECT_EQ(seen.columns[1].description, QStringLiteral("Código"));
    EXPECT_EQ(seen.columns[1].width, 800);
    EXPECT_EQ(seen.columns[0].header, QStringLiteral("Descripción"));
    EXPECT_EQ(seen.columns[0].width, 3000);

    // The choice goes into the field.
    QTreeView *view = field->listPopup()->view();
    // The list opens on its first row, 10, so one Down reaches 20 and Return takes its code.
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(field->text(), QStringLiteral("20"));
}

TEST_P(CatAyudaTest, ArmaListaCatalogoRewritesTheCallersDate)
{
    EntrelListRequest request;
    // No field prepares this request, so the columns that the indexes 1 and 0 refer to must exist
    // beforehand; otherwise error 9 is raised.
    request.columns.resize(2);
    QString date = QStringLiteral("20000615");
    CatAyuda::ArmaListaCatalogo(*field, QStringLiteral("MGA"), QStringLiteral("CMGA"),
                                QStringLiteral("LMGAABR"), date, QStringLiteral("DMGAEFF"),
                                QStringLiteral("DMGAFIN"), request, 800, 3000, 1, 0);
    // A date given as year, month and day comes back as day/month/year in the caller's own
    // variable.
    EXPECT_EQ(date, QStringLiteral("15/06/2000"));
    // The same call gives the field the connection its list will be read through.
    EXPECT_EQ(field->listConnection().connectionName(), db().Connection().connectionName());

    // An empty date is replaced by the operation date, again in the caller's variable.
    date.clear();
    CatAyuda::ArmaListaCatalogo(*field, QStringLiteral("MGA"), QStringLiteral("CMGA"),
                                QStringLiteral("LMGAABR"), date, QStringLiteral("DMGAEFF"),
                                QStringLiteral("DMGAFIN"), request, 800, 3000, 1, 0);
    EXPECT_EQ(date, QStringLiteral("30/12/3000"));
}

TEST_P(CatAyudaTest, ArmaListaCatalogoFiltroBindsTheComparisonValue)
{
    EntrelListRequest seen;
    // The value comes written as an SQL text, quotes included. The call takes them off and binds
    // what is inside, so the SQL shows a ? and the parameter is a bare S.
    QString value = QStringLiteral("'S'");
    QObject::connect(field, &Entrel::ListRequest, field, [&](EntrelListRequest &r) {
        QString date = db().OperDate();
        CatAyuda::ArmaListaCatalogoFiltro(
            *field, QStringLiteral("TAX"), QStringLiteral("ctax"), QStringLiteral("ltaxabr"), date,
            QStringLiteral("dtaxeff"), QStringLiteral("dtaxfin"), QStringLiteral("BTAXCON"),
            QStringLiteral("="), value, r, 800, 2000, 1, 0);
        seen = r;
    });
    // 011 is valid at the date too, but its BTAXCON is N.
    EXPECT_EQ(listed(1), (QStringList{"010", "012"}));
    EXPECT_TRUE(seen.sql.endsWith(QStringLiteral(" AND BTAXCON=? ORDER BY ctax")))
        << seen.sql.toStdString();
    EXPECT_EQ(seen.params, QList<Value>{Value(QStringLiteral("S"))});

    // A quote inside the text is the text's own.
    QTest::keyClick(field->listPopup()->view(), Qt::Key_Escape);
    // The doubled quote stands for a single one: the bound value is O'Brien, which is the name of
    // 012.
    value = QStringLiteral("'O''Brien'");
    // Drops the first handler, which would otherwise run as well and fill the same request with
    // the BTAXCON condition.
    QObject::disconnect(field, &Entrel::ListRequest, nullptr, nullptr);
    QObject::connect(field, &Entrel::ListRequest, field, [&](EntrelListRequest &r) {
        QString date = db().OperDate();
        CatAyuda::ArmaListaCatalogoFiltro(
            *field, QStringLiteral("TAX"), QStringLiteral("ctax"), QStringLiteral("ltaxabr"), date,
            QStringLiteral("dtaxeff"), QStringLiteral("dtaxfin"), QStringLiteral("ltaxabr"),
            QStringLiteral("="), value, r, 800, 2000, 1, 0);
    });
    EXPECT_EQ(listed(1), QStringList{"012"});
}

TEST_P(CatAyudaTest, PiecesThatAreNotNamesOrValuesAreRefused)
{
    // Each case spoils one piece and leaves the others valid, so the refusal can only come from
    // that piece. Names and the operator go into the SQL text itself, where no parameter can stand
    // for them.
    const struct
    {
        const char *name;
        const char *table;
        const char *column;
        const char *op;
        const char *value;
    } cases[] = {
        {"value with SQL after the text", "TAX", "BTAXCON", "=", "'S' OR 1=1"},
        {"unknown operator", "TAX", "BTAXCON", "; DELETE", "'S'"},
        {"condition column with SQL", "TAX", "BTAXCON=BTAXCON OR 1", "=", "'S'"},
        {"table with SQL", "TAX; DROP TABLE TAX", "BTAXCON", "=", "'S'"},
    };
    for (const auto &c : cases) {
        EntrelListRequest request;
        request.columns.resize(2);
        QString date;
        try {
            CatAyuda::ArmaListaCatalogoFiltro(
                *field, QString::fromUtf8(c.table), QStringLiteral("ctax"),
                QStringLiteral("ltaxabr"), date, QStringLiteral("dtaxeff"),
                QStringLiteral("dtaxfin"), QString::fromUtf8(c.column), QString::fromUtf8(c.op),
                QString::fromUtf8(c.value), request, 800, 2000, 1, 0);
            ADD_FAILURE() << c.name;
        } catch (const ZelError &e) {
            EXPECT_EQ(e.number(), 5) << c.name;
        }
        // The refusal comes before any SQL is put in the request.
        EXPECT_TRUE(request.sql.isEmpty()) << c.name;
    }
    EXPECT_TRUE(db().tableExists(QStringLiteral("TAX")));
}

TEST_P(CatAyudaTest, AColumnArrayWithoutTheIndexFails)
{
    EntrelListRequest request;
    // Only index 0 exists, while the code is asked for in column 1, hence error 9.
    request.columns.resize(1);
    QString date;
    try {
        CatAyuda::ArmaListaCatalogo(*field, QStringLiteral("MGA"), QStringLiteral("CMGA"),
                                    QStringLiteral("LMGAABR"), date, QStringLiteral("DMGAEFF"),
                                    QStringLiteral("DMGAFIN"), request, 800, 3000, 1, 0);
        ADD_FAILURE();
    } catch (const ZelError &e) {
        EXPECT_EQ(e.number(), 9);
    }
}

TEST_P(CatAyudaTest, ValidaRefCatalogoChecksValidityAndTheCondition)
{
    // An empty date means the operation date. 31/12/1999 is one day before 010 becomes valid, so
    // that code is refused although it exists and meets the condition.
    const struct
    {
        const char *name;
        const char *code;
        const char *date;
        const char *value;
        bool valid;
    } cases[] = {
        {"valid and meeting the condition", "010", "", "'S'", true},
        {"exists but fails the condition", "011", "", "'S'", false},
        {"another code meeting its own condition", "011", "", "'N'", true},
        {"not yet valid at the date", "010", "31/12/1999", "'S'", false},
        {"unknown code", "099", "", "'S'", false},
        {"a quote in the code is only text", "010' OR '1'='1", "", "'S'", false},
    };
    for (const auto &c : cases) {
        // A new recordset for each case, so that no count is left over from the one before.
        Recordset rs;
        QString date = QString::fromUtf8(c.date);
        const bool valid = CatAyuda::ValidaRefCatalogo(
            QStringLiteral("TAX"), QStringLiteral("ctax"), QString::fromUtf8(c.code), date,
            QStringLiteral("dtaxeff"), QStringLiteral("dtaxfin"), QStringLiteral("BTAXCON"),
            QStringLiteral("="), QString::fromUtf8(c.value), rs);
        EXPECT_EQ(valid, c.valid) << c.name;
        // The recordset has to agree with the answer: it holds the record found, or none.
        EXPECT_EQ(rs.recordCount(), c.valid ? 1 : 0) << c.name;
        if (c.valid) {
            EXPECT_EQ(rs.value(QStringLiteral("ctax")).toText(), QString::fromUtf8(c.code));
        }
    }
}

TEST_P(CatAyudaTest, ValidaRefCatalogoNamesItselfInTheErrorSource)
{
    Recordset rs;
    QString date;
    try {
        // All the names are well formed, so what fails is the missing table, not the check of the
        // pieces.
        CatAyuda::ValidaRefCatalogo(QStringLiteral("NOEXISTE"), QStringLiteral("C"),
                                    QStringLiteral("1"), date, QStringLiteral("D1"),
                                    QStringLiteral("D2"), QStringLiteral("B"), QStringLiteral("="),
                                    QStringLiteral("'S'"), rs);
        ADD_FAILURE();
    } catch (const ZelError &e) {
        // Only the end is compared, where the method adds its own name.
        EXPECT_TRUE(e.source().endsWith(QStringLiteral(" - CatAyuda.ValidaRefCatalogo")))
            << e.source().toStdString();
    }
}

ZEL_DB_TEST_SUITE(CatAyudaTest);
