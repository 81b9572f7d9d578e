/*
 * Checks calendar-day sums and office deadlines against fixed dates. The sums need no database;
 * the deadline tests are parameterised database tests whose set-up puts the operation date and the
 * holidays in place for the tested functions to use. CalculaPlazo takes its start date by
 * reference, so a test can also see what it leaves in the caller's variable.
 */
#include "Plazos.h"
#include "DbTest.h"
#include "Fechas.h"
#include "Globals.h"
#include "ZelError.h"

namespace {

TEST(SumaDias, AddsCalendarDays)
{
    // The result is a padded date without a time: 1/3/2024 + 1 gives 02/03/2024, and 10:30:00 is
    // dropped. 15/03/2024 - 15 lands on 29/02/2024 because 2024 is a leap year. Empty, unreadable
    // and impossible dates give an empty text, not an error.
    const struct
    {
        const char *date;
        qint16 days;
        const char *expected;
    } cases[] = {
        {"28/02/2024", 1, "29/02/2024"},
        {"31/12/2024", 1, "01/01/2025"},
        {"15/03/2024", -15, "29/02/2024"},
        {"15/03/2024", 0, "15/03/2024"},
        {"15/03/2024", 30, "14/04/2024"},
        {"1/3/2024", 1, "02/03/2024"},
        {"15/03/2024 10:30:00", 1, "16/03/2024"},
        {"", 5, ""},
        {"abc", 5, ""},
        {"31/02/2024", 1, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Fechas::SumaDias(QString::fromLatin1(c.date), c.days),
                  QString::fromLatin1(c.expected))
            << c.date << " + " << c.days;
}

// Holidays of office 001 in March 2024: Wednesday 20 and Easter Thursday 28 and Friday 29.
// Office 002 has none; office 003 has the 20th stored at 10:00, which is no holiday.
class Plazos : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or fatal failure in the base set-up returns from that function alone, so it is
        // tested here before db() is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        db().setOperDate(QStringLiteral("15/03/2024"));
        const auto add = [&](const char *office, const QDateTime &day) {
            db().Execute(QStringLiteral("INSERT INTO DHA (CDHACODBUR, DDHA) VALUES (?, ?)"),
                         {QString::fromLatin1(office), day});
        };
        for (int d : {20, 28, 29})
            add("001", QDateTime(QDate(2024, 3, d), QTime(0, 0)));
        add("003", QDateTime(QDate(2024, 3, 20), QTime(10, 0)));
    }

    QString plazo(const char *office, const char *date, qint16 days)
    {
        // CalculaPlazo needs a variable it can write to. The leading :: reaches the Plazos that
        // this fixture's name hides.
        QString start = QString::fromLatin1(date);
        return ::Plazos::CalculaPlazo(QString::fromLatin1(office), start, days);
    }
};
ZEL_DB_TEST_SUITE(Plazos);

TEST_P(Plazos, BusinessDaysSkipWeekendsAndTheOfficesHolidays)
{
    // The deadline is the start plus the days plus the non-working days met on the way, the start
    // day included. Office 001 from 01/03 with 29 days meets 14 weekend days and 3 holidays: 29 +
    // 17 = 46 days, so 16/04.
    const struct
    {
        const char *office;
        const char *start;
        qint16 days;
        const char *deadline;
        const char *why;
    } cases[] = {
        {"002", "15/03/2024", 1, "18/03/2024", "Friday + 1: the weekend lengthens the window"},
        {"002", "16/03/2024", 1, "19/03/2024", "Saturday + 1: the Tuesday"},
        {"002", "18/03/2024", 0, "18/03/2024", "Monday + 0: the Monday"},
        {"002", "16/03/2024", 0, "18/03/2024", "Saturday + 0: the Monday"},
        {"001", "20/03/2024", 1, "22/03/2024", "a holiday on the start date counts too"},
        {"002", "20/03/2024", 1, "21/03/2024", "another office's holiday does not"},
        {"003", "20/03/2024", 1, "21/03/2024", "a holiday stored with a time never matches"},
        {"001", "27/03/2024", 1, "01/04/2024", "Easter Thursday, Friday and the weekend"},
        {"001", "01/03/2024", 29, "16/04/2024", "29 days are business days"},
        {"002", "01/03/2024", 29, "11/04/2024", "29 business days without holidays"},
        {"001", "01/03/2024", 30, "31/03/2024", "30 days are calendar days"},
        {"001", "01/03/2024", 45, "15/04/2024", "more than 30 days, calendar days"},
        {"001", "20/03/2024", -3, "17/03/2024", "a negative period examines no day"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(plazo(c.office, c.start, c.days), QString::fromLatin1(c.deadline)) << c.why;
}

TEST_P(Plazos, EmptyStartCountsFromTheOperationDate)
{
    QString start;
    EXPECT_EQ(::Plazos::CalculaPlazo(QStringLiteral("002"), start, 1), u"18/03/2024");
    EXPECT_EQ(start, u"15/03/2024") << "the caller's variable holds the date used";

    // At 30 days the calendar path is taken: an empty start stays empty and is not replaced by the
    // operation date.
    QString calendar;
    EXPECT_EQ(::Plazos::CalculaPlazo(QStringLiteral("002"), calendar, 30), QString());
    EXPECT_EQ(calendar, QString());
}

TEST_P(Plazos, AStartThatIsNoDate)
{
    // Calendar days give the empty text; business days cannot convert it.
    EXPECT_EQ(plazo("001", "no es fecha", 30), QString());
    EXPECT_THROW(plazo("001", "no es fecha", 5), ZelError);
}

TEST_P(Plazos, CuentaDiasInhabiles)
{
    // The count is the days asked plus the non-working ones: Friday + 1 meets Saturday and Sunday,
    // so 3. For office 001, 30 days meet 14 weekend days and 3 holidays, so 47.
    QString start = QStringLiteral("15/03/2024");
    EXPECT_EQ(::Plazos::CuentaDiasInhabiles(QStringLiteral("002"), start, 1), 3);
    // 30 is still counted here (only CalculaPlazo turns to calendar days at 30).
    EXPECT_EQ(::Plazos::CuentaDiasInhabiles(QStringLiteral("001"), start, 30), 47);
    // Above 30 nothing is read: no database is needed.
    CDataBase *database = Inicio::gDataBase;
    // With no database to reach, a query would fail here. EXPECT does not leave the test on a
    // mismatch, so the pointer is still put back below.
    Inicio::gDataBase = nullptr;
    EXPECT_EQ(::Plazos::CuentaDiasInhabiles(QStringLiteral("001"), start, 31), 31);
    Inicio::gDataBase = database;
}

TEST_P(Plazos, EsFeriadoComparesDateAndTimeAndRewinds)
{
    Recordset holidays;
    db().GetRs(QStringLiteral("SELECT * FROM DHA WHERE CDHACODBUR = ? ORDER BY DDHA"),
               {QStringLiteral("001")}, holidays);
    const auto at = [](int day, QTime time = QTime(0, 0)) {
        return QDateTime(QDate(2024, 3, day), time, Qt::UTC);
    };
    // The rewind after a match lets the next call search from the first row again, so the dates
    // can be asked in any order.
    EXPECT_TRUE(::Plazos::EsFeriado(at(28), holidays));
    EXPECT_EQ(holidays.absolutePosition(), 1) << "back on the first row";
    EXPECT_TRUE(::Plazos::EsFeriado(at(29), holidays));
    EXPECT_FALSE(::Plazos::EsFeriado(at(21), holidays));
    EXPECT_FALSE(::Plazos::EsFeriado(at(20, QTime(10, 0)), holidays));

    Recordset none;
    db().GetRs(QStringLiteral("SELECT * FROM DHA WHERE CDHACODBUR = ?"), {QStringLiteral("002")},
               none);
    // A set without rows answers false instead of failing on a missing current row.
    EXPECT_FALSE(::Plazos::EsFeriado(at(20), none));
}

} // namespace
