#pragma once
// What the desktop's search asks of Velbrina: the words typed, matched with the
// names of the folders it offers (recent ones, then the user's own), without
// looking into any folder.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The most results one search gives.
constexpr std::size_t MOST_SEARCH_RESULTS = 3;

// The words of a query as KRunner sends it whole: split at blanks.
std::vector<std::string> SplitSearchWords(std::string_view query);

// The folder's name as a result shows it: its last part ("/" for the root).
std::string FolderDisplayName(const std::string& strFolder);

// The folders, of those offered and in their order, that the words name: the
// words after a first word that is one of the program's keywords ("random",
// "draw", "velbrina", くじ, ランダム; letter case ignored), or all of them,
// joined by blanks, begin a folder's name (ASCII letter case ignored). The
// keyword alone names every folder offered; without it, fewer than two
// characters name none (every search the desktop makes would show them). At
// most MOST_SEARCH_RESULTS.
std::vector<std::string> FoldersNamed(const std::vector<std::string>& words,
                                      const std::vector<std::string>& offered);

// Whether the words name the folder exactly (its whole name), not only its
// start: a host ranks such a result first.
bool NamesWholeFolder(const std::vector<std::string>& words, const std::string& strFolder);

// The id of a folder's result, which the host hands back to activate it: the
// folder's file URI, ASCII whatever bytes the path holds. An id is only ever
// compared with those of the folders offered, never decoded.
std::string SearchResultId(const std::string& strFolder);
