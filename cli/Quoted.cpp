#include "cli/Quoted.h"

// Appended piece by piece: GCC 12 reports a false overlap (-Wrestrict) in
// "'" + a temporary string.
std::string Quoted(std::string_view text) {
    std::string strQuoted;
    strQuoted.reserve(text.size() + 2);
    strQuoted += '\'';
    strQuoted += text;
    strQuoted += '\'';
    return strQuoted;
}
