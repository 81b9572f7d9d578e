/*
 * Reads the regional items one by one through a replaceable reader, builds a date format,
 * separators and group sizes from them, and compares the result with the one convention the
 * program accepts. ConfigRegionalOk runs LeeConfigRegional and judges nothing but its outputs, so
 * a reading error shows its dialog and then also fails the check. The default reader puts the
 * required value in place of an empty one, so a section with no items passes.
 */
#include "LocInfo.h"

#include "Dialogs.h"
#include "Inicio.h"
#include "Registry.h"
#include "StringTable.h"
#include "ZelError.h"

namespace LocInfo {
namespace {

struct ItemInfo
{
    Item item;
    const char16_t *name;
    const char16_t *required; // what a missing setting reads as
};

// Each Item needs a row here, because info() has no answer for one without; an added enumerator
// must bring its row.
constexpr ItemInfo Items[] = {
    {Item::SDecimal, u"sDecimal", u","},
    {Item::SMonDecimalSep, u"sMonDecimalSep", u","},
    {Item::SThousand, u"sThousand", u"."},
    {Item::SMonThousandSep, u"sMonThousandSep", u"."},
    {Item::SDate, u"sDate", u"/"},
    {Item::ICentury, u"iCentury", u"1"},
    {Item::IDayLZero, u"iDayLZero", u"1"},
    {Item::IMonLZero, u"iMonLZero", u"1"},
    {Item::IDate, u"iDate", u"1"},
    {Item::SGrouping, u"sGrouping", u"3;0"},
    {Item::SMonGrouping, u"sMonGrouping", u"3;0"},
};

const ItemInfo &info(Item item)
{
    for (const ItemInfo &i : Items) {
        if (i.item == item)
            return i;
    }
    // Reaching this point is undefined behaviour, not an error that can be caught.
    Q_UNREACHABLE();
}

// The leading number of a text, as the platform reads a number out of a text: blanks, a sign,
// digits; 0 when there are none.
qint64 leadingNumber(const QString &text)
{
    int i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    // Either sign is stepped over, but only '-' sets the flag.
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    qint64 value = 0;
    // The bound is tested before each digit is added, so the value ends below 10,000,000,000 and
    // cannot overflow a qint64. Reading stops at the first character that is no digit: "3;0" gives
    // 3 and " -12x" gives -12.
    for (; i < text.size() && text[i].isDigit() && value < 1000000000; ++i)
        value = value * 10 + text[i].digitValue();
    return negative ? -value : value;
}

QString firstCharacter(const QString &text)
{
    // An empty text gives an empty separator, not the caller's fallback, which is for items the
    // reader returns nothing for.
    return text.left(1);
}

} // namespace

QString itemName(Item item)
{
    return QString::fromUtf16(info(item).name);
}

std::optional<QString> readSetting(Item item)
{
    const QString value = Registry::RegGetValor(QString::fromUtf16(Section), itemName(item));
    // A text comes back in every case, so the fallbacks in LeeConfigRegional come into play only
    // with another reader.
    return value.isEmpty() ? QString::fromUtf16(info(item).required) : value;
}

void LeeConfigRegional(QString &pFecha, QString &pSepDecimal, QString &pSepMiles,
                       QString &pSepFecha, qint16 &pAgrupamiento, qint16 &pAgrupamientoMon,
                       QString &pSepMilesMon, QString &pSepDecimalMon, const Reader &reader)
{
    pFecha.clear();
    pSepDecimal.clear();
    pSepMiles.clear();
    pSepFecha.clear();
    pAgrupamiento = 0;
    pAgrupamientoMon = 0;
    pSepMilesMon.clear();
    pSepDecimalMon.clear();
    try {
        auto separator = [&](Item item, const QString &fallback) {
            const std::optional<QString> text = reader(item);
            return text ? firstCharacter(*text) : fallback;
        };
        auto number = [&](Item item) -> std::optional<qint64> {
            const std::optional<QString> text = reader(item);
            if (!text)
                return std::nullopt;
            return leadingNumber(*text);
        };
        // Only the first character is converted, so "3;0" becomes "3" and then 3; a single digit
        // always fits the qint16.
        auto grouping = [&](Item item) -> qint16 {
            const std::optional<QString> text = reader(item);
            return text ? qint16(leadingNumber(firstCharacter(*text))) : 0;
        };

        pSepDecimal = separator(Item::SDecimal, QString());
        pSepDecimalMon = separator(Item::SMonDecimalSep, QString());
        pSepMiles = separator(Item::SThousand, QString());
        pSepMilesMon = separator(Item::SMonThousandSep, QString());
        pSepFecha = separator(Item::SDate, QStringLiteral("/"));

        QString year = QStringLiteral("YYYY");
        QString day = QStringLiteral("DD");
        QString month = QStringLiteral("MM");
        // An unread item compares unequal to 0 and keeps the long form, while a text without a
        // leading number counts as 0 and selects the short one. The same holds for day and month
        // below.
        if (number(Item::ICentury) == 0)
            year = QStringLiteral("YY");
        if (number(Item::IDayLZero) == 0)
            day = QStringLiteral("D");
        if (number(Item::IMonLZero) == 0)
            month = QStringLiteral("M");
        const QString &sep = pSepFecha;
        // The value -1 sends an unread order to the default, which has fixed slashes whatever
        // pSepFecha holds. With iDate 1, "/" and the other items at 1 the result is DD/MM/YYYY;
        // iDayLZero 0 makes it D/MM/YYYY, which ConfigRegionalOk refuses.
        switch (number(Item::IDate).value_or(-1)) {
        case 0:
            pFecha = month + sep + day + sep + year;
            break;
        case 1:
            pFecha = day + sep + month + sep + year;
            break;
        case 2:
            pFecha = year + sep + month + sep + day;
            break;
        default:
            pFecha = QStringLiteral("DD/MM/YYYY");
            break;
        }

        pAgrupamiento = grouping(Item::SGrouping);
        pAgrupamientoMon = grouping(Item::SMonGrouping);
    } catch (const ZelError &e) {
        // This handler comes first because a ZelError carries its own number; other standard
        // exceptions are shown under UnexpectedNumber.
        Dialogs::message(QString::number(e.number()) + QStringLiteral(" - [") + e.description() +
                             u']',
                         Inicio::tituloError(), Dialogs::Icon::Critical);
    } catch (const std::exception &e) {
        Dialogs::message(QString::number(ZelError::UnexpectedNumber) + QStringLiteral(" - [") +
                             QString::fromLocal8Bit(e.what()) + u']',
                         Inicio::tituloError(), Dialogs::Icon::Critical);
    }
}

bool ConfigRegionalOk(const Reader &reader)
{
    QString fecha, sepDecimal, sepMiles, sepFecha, sepMilesMon, sepDecimalMon;
    qint16 agrupamiento = 0;
    qint16 agrupamientoMon = 0;
    LeeConfigRegional(fecha, sepDecimal, sepMiles, sepFecha, agrupamiento, agrupamientoMon,
                      sepMilesMon, sepDecimalMon, reader);
    // The currency grouping is read last, so any error shown by LeeConfigRegional leaves it at 0
    // and the result is false.
    return fecha == u"DD/MM/YYYY" && sepDecimal == u"," && sepMiles == u"." && sepFecha == u"/" &&
           agrupamiento == 3 && agrupamientoMon == 3 && sepMilesMon == u"." &&
           sepDecimalMon == u",";
}

QString MensajeConfigRegional()
{
    QStringList lines;
    // The list order is the order of the lines: 808 comes between 805 and 806.
    for (int number : {802, 803, 804, 805, 808, 806, 807})
        lines << StringTable::text(number);
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace LocInfo
