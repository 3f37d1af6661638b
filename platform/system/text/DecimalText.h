#pragma once
// Whole numbers typed or stored as text: decimal digits alone, as the user
// writes them, with no sign, blank or base that the C run-time's readers
// would take (strtoul reads "-1" as the largest number).

#include <cstdint>
#include <string_view>

// True with nValue for a text of one or more decimal digits whose number is
// at most nMost; false for any other text, nValue then unspecified.
inline bool ParseDecimal(std::string_view text, std::uint64_t nMost, std::uint64_t& nValue) {
    if (text.empty())
        return false;
    nValue = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        const unsigned nDigit = static_cast<unsigned>(c - '0');
        if (nValue > (nMost - nDigit) / 10)
            return false;
        nValue = nValue * 10 + nDigit;
    }
    return true;
}
