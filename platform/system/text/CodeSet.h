#pragma once
// Texts of the program (UTF-8 in the sources and the catalogue) in the code
// set of the environment's locale, for output that a terminal or a script reads.

#include <string>
#include <string_view>

// The text in the locale's code set: Shift_JIS in a Shift_JIS locale, for one.
// In a UTF-8 locale, and in the C locale, whose ASCII cannot hold the source
// texts, the text stays UTF-8; a character the code set lacks becomes '?'.
std::string InLocaleCodeSet(std::string_view text);
