#pragma once
// Texts of the program (UTF-8 in the sources and the catalogue) in the code
// set of the environment's locale, for output that a terminal or a script reads.

#include <string>
#include <string_view>

// The text in the locale's code set: Shift_JIS in a Shift_JIS locale, for one;
// a character the code set lacks becomes '?'. In a UTF-8 locale the text stays
// as it is. In the C locale's ASCII, a typographic mark becomes its ASCII form
// ("…" three dots) and every other character stays UTF-8, as names do.
std::string InLocaleCodeSet(std::string_view text);

// Whether the locale's code set can show Japanese text: UTF-8, EUC-JP and
// Shift_JIS can; ASCII (the C locale) and Latin-1 cannot.
bool LocaleShowsJapanese();
