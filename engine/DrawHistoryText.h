#pragma once
// The history's file as it was first written, as text: a first line naming the
// format, then for each search a line "S", tab, its key (three flags, then the
// folder as typed, the wildcard list and the excluded folders, tab-separated),
// and a line "F", tab, path for each drawn file; a backslash, tab or line
// break inside a field written as \\, \t or \n. Such files are read once and
// written again in today's form.

#include <cstdint>
#include <string_view>
#include <vector>

inline constexpr std::string_view TEXT_HISTORY_FORMAT = "velbrina draw history 1\n";

struct SearchDraws {
    std::uint64_t nKey = 0;
    // The hashes of the files drawn in the search's round, in the order drawn.
    std::vector<std::uint64_t> drawn;
};

// The searches of the text, which begins with TEXT_HISTORY_FORMAT, by their
// keys of today. A search whose folder was not absolute is left out: the
// current folder it was typed in is not known. A path that does not lie below
// its search's folder is left out too. False when the text is damaged (not in
// the format above, cut short included).
bool ReadTextHistory(std::string_view text, std::vector<SearchDraws>& searches);
