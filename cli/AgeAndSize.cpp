/*
 * Turns the texts of the age and size filters into numbers. An age is either a count with a unit
 * letter, kept as seconds to go back, or a calendar date, kept as the time of its local midnight.
 * Both parsers work in local variables and write the caller's variable only on success, so a
 * refused text leaves it as it was.
 */
#include "cli/AgeAndSize.h"

#include "platform/system/text/DecimalText.h"

#include <ctime>
#include <limits>

namespace {

// The local midnight that starts the date YYYY-MM-DD.
bool ParseDate(std::string_view text, std::int64_t& nSeconds) {
    std::uint64_t nYear = 0, nMonth = 0, nDay = 0;
    // The fixed length and dashes make the three cuts valid. A month or day of 00 lies within
    // these upper limits; mktime would move it into another month, which the comparison below
    // refuses.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-' ||
        !ParseDecimal(text.substr(0, 4), 9999, nYear) ||
        !ParseDecimal(text.substr(5, 2), 12, nMonth) || !ParseDecimal(text.substr(8, 2), 31, nDay))
        return false;
    std::tm date{};
    date.tm_year = static_cast<int>(nYear) - 1900;
    date.tm_mon = static_cast<int>(nMonth) - 1;
    date.tm_mday = static_cast<int>(nDay);
    // A negative value lets mktime work out whether summer time holds on that date.
    date.tm_isdst = -1;
    // mktime rewrites its argument, so the fields as given are kept for the comparison.
    const std::tm given = date;
    const std::time_t nMidnight = std::mktime(&date);
    // mktime carries a day past the month's end into the next: 02-30 is no date.
    if (nMidnight == static_cast<std::time_t>(-1) || date.tm_year != given.tm_year ||
        date.tm_mon != given.tm_mon || date.tm_mday != given.tm_mday)
        return false;
    nSeconds = static_cast<std::int64_t>(nMidnight);
    return true;
}

} // namespace

bool ParseAge(std::string_view text, WalkMoment& moment) {
    // A dash anywhere selects the date form, so -5d is refused as a bad date.
    if (text.find('-') != std::string_view::npos) {
        std::int64_t nSeconds = 0;
        if (!ParseDate(text, nSeconds))
            return false;
        moment = WalkMoment{true, false, nSeconds};
        return true;
    }
    if (text.empty())
        return false;
    std::uint64_t nUnit = 0;
    switch (text.back()) {
    case 's':
        nUnit = 1;
        break;
    case 'm':
        nUnit = 60;
        break;
    case 'h':
        nUnit = 3600;
        break;
    case 'd':
        nUnit = 86400;
        break;
    case 'w':
        nUnit = 7 * 86400;
        break;
    default:
        return false;
    }
    // Far beyond any file's age, and far from what the moment's arithmetic holds.
    constexpr std::uint64_t MOST_SECONDS = std::uint64_t{1} << 48;
    std::uint64_t nCount = 0;
    // Dividing the limit by the unit first keeps the product below at 2^48 or less.
    if (!ParseDecimal(text.substr(0, text.size() - 1), MOST_SECONDS / nUnit, nCount))
        return false;
    moment = WalkMoment{true, true, static_cast<std::int64_t>(nCount * nUnit)};
    return true;
}

bool ParseSize(std::string_view text, std::uint64_t& nSize) {
    std::uint64_t nUnit = 1;
    if (!text.empty()) {
        switch (text.back()) {
        case 'k':
            nUnit = std::uint64_t{1} << 10;
            break;
        case 'M':
            nUnit = std::uint64_t{1} << 20;
            break;
        case 'G':
            nUnit = std::uint64_t{1} << 30;
            break;
        default:
            break;
        }
    }
    if (nUnit != 1)
        text.remove_suffix(1);
    std::uint64_t nCount = 0;
    // With k the largest count is 2^54 - 1, so the product ends at 2^64 - 1024 and cannot wrap.
    if (!ParseDecimal(text, std::numeric_limits<std::uint64_t>::max() / nUnit, nCount))
        return false;
    nSize = nCount * nUnit;
    return true;
}
