/*
 * Checks how the regional settings are read and judged, with the stored settings or a substitute
 * reader as the source. The fixture writes single items into the settings and gathers the eight
 * values LeeConfigRegional hands back through its reference arguments. The tests compare those
 * values, and then the verdict of ConfigRegionalOk, for settings that are absent, altered,
 * unreadable or that raise an error. An absent setting counts as the required value, whereas a
 * reader that returns no value leaves most results empty or 0.
 */
#include "LocInfo.h"
#include "Registry.h"
#include "TestEnvironment.h"
#include "ZelError.h"

#include <QFile>

#include <map>

namespace {

using LocInfo::Item;

class LocInfoTest : public ZelTest
{
protected:
    // The ASSERT leaves only this helper when storing fails; the calling test records the failure
    // and goes on.
    void set(Item item, const QString &value)
    {
        ASSERT_TRUE(Registry::RegSetValor(QString::fromUtf16(LocInfo::Section),
                                          LocInfo::itemName(item), value));
    }

    // The groupings start at -1, a value no test expects, so an expected 0 proves that the call
    // wrote it.
    struct Read
    {
        QString fecha, sepDecimal, sepMiles, sepFecha, sepMilesMon, sepDecimalMon;
        qint16 agrupamiento = -1, agrupamientoMon = -1;
    };

    // Six of the arguments are strings, so two in the wrong order would still compile; keep them
    // in step with LeeConfigRegional.
    Read read(const LocInfo::Reader &reader = LocInfo::readSetting)
    {
        Read r;
        LocInfo::LeeConfigRegional(r.fecha, r.sepDecimal, r.sepMiles, r.sepFecha, r.agrupamiento,
                                   r.agrupamientoMon, r.sepMilesMon, r.sepDecimalMon, reader);
        return r;
    }
};

TEST_F(LocInfoTest, MissingSettingsAreWhatTheProgramRequires)
{
    const Read r = read();
    EXPECT_EQ(r.fecha, u"DD/MM/YYYY");
    EXPECT_EQ(r.sepDecimal, u",");
    EXPECT_EQ(r.sepDecimalMon, u",");
    EXPECT_EQ(r.sepMiles, u".");
    EXPECT_EQ(r.sepMilesMon, u".");
    EXPECT_EQ(r.sepFecha, u"/");
    EXPECT_EQ(r.agrupamiento, 3);
    EXPECT_EQ(r.agrupamientoMon, 3);
    EXPECT_TRUE(LocInfo::ConfigRegionalOk());
    EXPECT_TRUE(m_dialogs->shown().isEmpty());
}

TEST_F(LocInfoTest, EachItemDecidesTheCheck)
{
    const struct
    {
        const char *name;
        // Items not listed keep their required value. The pattern and the verdict are separate
        // expectations: grouping "2;0" leaves DD/MM/YYYY intact yet fails the check, while order
        // "7" is unknown and passes because the required pattern stays.
        std::map<Item, QString> settings;
        const char16_t *pattern;
        bool ok;
    } cases[] = {
        {"explicit Windows defaults",
         {{Item::IDate, "1"},
          {Item::ICentury, "1"},
          {Item::IDayLZero, "1"},
          {Item::IMonLZero, "1"},
          {Item::SGrouping, "3;0"},
          {Item::SMonGrouping, "3;0"}},
         u"DD/MM/YYYY",
         true},
        {"short day and month",
         {{Item::IDayLZero, "0"}, {Item::IMonLZero, "0"}},
         u"D/M/YYYY",
         false},
        {"two-digit year", {{Item::ICentury, "0"}}, u"DD/MM/YY", false},
        {"dash between the parts", {{Item::SDate, "-"}}, u"DD-MM-YYYY", false},
        {"year first", {{Item::IDate, "2"}}, u"YYYY/MM/DD", false},
        {"month first", {{Item::IDate, "0"}}, u"MM/DD/YYYY", false},
        {"unknown order keeps the required pattern", {{Item::IDate, "7"}}, u"DD/MM/YYYY", true},
        {"unknown order ignores the other tokens",
         {{Item::IDate, "5"}, {Item::ICentury, "0"}},
         u"DD/MM/YYYY",
         true},
        {"leading-zero items other than 0 keep two digits",
         {{Item::IDayLZero, "2"}},
         u"DD/MM/YYYY",
         true},
        {"only the first grouping digit counts", {{Item::SGrouping, "3;2;0"}}, u"DD/MM/YYYY", true},
        {"groups of two", {{Item::SGrouping, "2;0"}}, u"DD/MM/YYYY", false},
        {"currency groups of none", {{Item::SMonGrouping, "0"}}, u"DD/MM/YYYY", false},
        {"point as currency decimal", {{Item::SMonDecimalSep, "."}}, u"DD/MM/YYYY", false},
        {"point as decimal", {{Item::SDecimal, "."}}, u"DD/MM/YYYY", false},
        {"blank as thousands", {{Item::SThousand, " "}}, u"DD/MM/YYYY", false},
        {"comma as currency thousands", {{Item::SMonThousandSep, ","}}, u"DD/MM/YYYY", false},
        {"only the first character of a separator", {{Item::SDecimal, ",."}}, u"DD/MM/YYYY", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, items stored by one case would carry over into the next, which counts on
        // them being absent.
        QFile::remove(Registry::settingsFilePath());
        for (const auto &[item, value] : c.settings)
            set(item, value);
        EXPECT_EQ(read().fecha, QString::fromUtf16(c.pattern));
        EXPECT_EQ(LocInfo::ConfigRegionalOk(), c.ok);
    }
}

TEST_F(LocInfoTest, FailedCallsKeepTheirFallbacks)
{
    // No item yields a value here. The pattern and the date separator keep their required values,
    // but the other separators end empty and the groupings 0, which is enough to fail the check.
    const Read r = read([](Item) { return std::optional<QString>(); });
    EXPECT_EQ(r.fecha, u"DD/MM/YYYY");
    EXPECT_EQ(r.sepDecimal, u"");
    EXPECT_EQ(r.sepMiles, u"");
    EXPECT_EQ(r.sepMilesMon, u"");
    EXPECT_EQ(r.sepDecimalMon, u"");
    EXPECT_EQ(r.sepFecha, u"/");
    EXPECT_EQ(r.agrupamiento, 0);
    EXPECT_EQ(r.agrupamientoMon, 0);
    EXPECT_FALSE(LocInfo::ConfigRegionalOk([](Item) { return std::optional<QString>(); }));

    // A failed order item leaves the required pattern even when the tokens read otherwise.
    const Read noOrder = read([](Item item) -> std::optional<QString> {
        if (item == Item::IDate)
            return std::nullopt;
        // With the order readable, a century of "0" would give DD/MM/YY, as the two-digit year
        // case shows.
        return item == Item::ICentury ? QStringLiteral("0") : LocInfo::readSetting(item);
    });
    EXPECT_EQ(noOrder.fecha, u"DD/MM/YYYY");

    // An empty text reads as 0 for the number items.
    const Read empty = read([](Item item) -> std::optional<QString> {
        if (item == Item::IDayLZero || item == Item::SGrouping)
            return QString();
        return LocInfo::readSetting(item);
    });
    EXPECT_EQ(empty.fecha, u"D/MM/YYYY");
    EXPECT_EQ(empty.agrupamiento, 0);
}

TEST_F(LocInfoTest, AnErrorWhileReadingIsShownAndFailsTheCheck)
{
    const LocInfo::Reader failing = [](Item item) -> std::optional<QString> {
        // The exception does not reach the test: LeeConfigRegional turns it into a message box and
        // returns normally. The separators were read before this item, the pattern and the
        // grouping were not yet set.
        if (item == Item::ICentury)
            throw ZelError(5, QStringLiteral("Llamada a procedimiento no válida"));
        return LocInfo::readSetting(item);
    };
    const Read r = read(failing);
    // What was read before the error stays; the rest is empty or 0.
    EXPECT_EQ(r.sepDecimal, u",");
    EXPECT_EQ(r.sepFecha, u"/");
    EXPECT_EQ(r.fecha, u"");
    EXPECT_EQ(r.agrupamiento, 0);
    // Counted before ConfigRegionalOk runs the failing reader a second time.
    ASSERT_EQ(m_dialogs->messages().size(), 1);
    EXPECT_EQ(m_dialogs->messages()[0].text, u"5 - [Llamada a procedimiento no válida]");
    EXPECT_EQ(m_dialogs->messages()[0].title, u"ZUR - Error");
    EXPECT_EQ(m_dialogs->messages()[0].icon, Dialogs::Icon::Critical);

    EXPECT_FALSE(LocInfo::ConfigRegionalOk(failing));
}

} // namespace
