/*
 * Turns filter values into the walk's units and back into field text.
 */
#include "ui/FilterFields.h"

namespace {

constexpr std::int64_t DAY_SECONDS = 86400;

} // namespace

WalkMoment DaysBack(std::uint64_t nDays) {
    return WalkMoment{true, true, static_cast<std::int64_t>(nDays) * DAY_SECONDS};
}

std::string DaysText(const WalkMoment& moment) {
    return moment.bSet ? std::to_string(moment.nSeconds / DAY_SECONDS) : std::string();
}

// With nShift 10, 2048 bytes give "2"; a remainder below one unit is dropped.
std::string SizeText(std::uint64_t nBytes, std::uint64_t nOff, unsigned nShift) {
    return nBytes == nOff ? std::string() : std::to_string(nBytes >> nShift);
}
