#pragma once

#include <QString>

#include <functional>
#include <optional>

// The regional settings the program insists on: dd/mm/yyyy dates, "," decimals, "." thousands
// in groups of three, for numbers and for currency alike.
//
// The program formats with its own fixed convention, so the items are not the platform
// locale's: they are the settings of the section "Regional", named as the Windows items are
// (sDecimal, sMonDecimalSep, sThousand, sMonThousandSep, sDate, iCentury, iDayLZero, iMonLZero,
// iDate, sGrouping, sMonGrouping). A missing or empty item reads as the value the check
// requires.
namespace LocInfo {

enum class Item {
    SDecimal,
    SMonDecimalSep,
    SThousand,
    SMonThousandSep,
    SDate,
    ICentury,
    IDayLZero,
    IMonLZero,
    IDate,
    SGrouping,
    SMonGrouping,
};

// The settings section of the items.
inline constexpr auto Section = u"Regional";

// The name of an item in the section.
QString itemName(Item item);

// Reads one item: its text, or nothing when the reading fails (the item then keeps the
// fallback the check gives it). May raise; the caller shows the error.
using Reader = std::function<std::optional<QString>(Item)>;

// The reader of the settings section.
std::optional<QString> readSetting(Item item);

// Every output is set; an item that cannot be read keeps its fallback. An error while reading
// is shown (number - [description], "ZUR - Error") and the items not yet read stay empty or 0.
void LeeConfigRegional(QString &pFecha, QString &pSepDecimal, QString &pSepMiles,
                       QString &pSepFecha, qint16 &pAgrupamiento, qint16 &pAgrupamientoMon,
                       QString &pSepMilesMon, QString &pSepDecimalMon,
                       const Reader &reader = readSetting);

// True only when every item is exactly what the program requires. Shows nothing itself.
bool ConfigRegionalOk(const Reader &reader = readSetting);

// The message of wrong regional settings (strings 802 to 808 in their order, one a line); its
// title is string 801.
QString MensajeConfigRegional();

} // namespace LocInfo
