/*
 * Turns a history in the text form into lists of file hashes, one list for each S line whose
 * folder is absolute. ReadTextHistory goes through the lines once: ReadKey fills the walk from an
 * S line, and the paths of the F lines after it are unescaped and hashed below that walk's folder.
 * A line that fits neither form ends the reading with false, and searches may then hold what came
 * before it.
 */
#include "engine/DrawHistoryText.h"

#include "engine/PathHash.h"
#include "engine/SearchKey.h"
#include "engine/WalkOptions.h"
#include "platform/system/base/WinTypes.h"

#include <string>

namespace {

// Most names hold nothing to escape; a plain loop finds that out several times
// faster than find_first_of, which searches the set anew for every byte.
bool HoldsEscapes(std::string_view field) {
    for (char c : field)
        if (c == '\\' || c == '\t' || c == '\n')
            return true;
    return false;
}

// False for a raw tab or line break, or a backslash that starts no escape.
bool Unescape(std::string_view field, std::string& strOut) {
    if (!HoldsEscapes(field)) {
        strOut.assign(field);
        return true;
    }
    strOut.clear();
    for (std::size_t i = 0; i < field.size(); ++i) {
        char c = field[i];
        if (c == '\t' || c == '\n')
            return false;
        if (c != '\\') {
            strOut += c;
            continue;
        }
        // The backslash was the last byte, so there is no letter to tell which escape it begins.
        if (++i == field.size())
            return false;
        switch (field[i]) {
        case '\\':
            strOut += '\\';
            break;
        case 't':
            strOut += '\t';
            break;
        case 'n':
            strOut += '\n';
            break;
        default:
            return false;
        }
    }
    return true;
}

// A key is three flags and three escaped fields, tab-separated.
bool ReadKey(std::string_view key, WalkOptions& walk) {
    if (key.size() < 3)
        return false;
    for (char c : key.substr(0, 3))
        if (c != '0' && c != '1')
            return false;
    walk.bSubFolder = key[0] == '1';
    walk.bSkipHidden = key[1] == '1';
    walk.bOneFileSystem = key[2] == '1';
    std::string_view rest = key.substr(3);
    // With tabs shown as spaces, "101 /a *.txt " sets the first and third flags, folder /a,
    // wildcard *.txt and an empty exclusion. A tab within a field is escaped, so a raw one always
    // separates; a fourth leaves rest non-empty and fails the key.
    for (std::string* pField : {&walk.szFolder, &walk.szWildCard, &walk.szExcludeFolders}) {
        if (rest.empty() || rest[0] != '\t')
            return false;
        rest.remove_prefix(1);
        std::size_t nEnd = rest.find('\t');
        if (nEnd == std::string_view::npos)
            nEnd = rest.size();
        if (!Unescape(rest.substr(0, nEnd), *pField))
            return false;
        rest.remove_prefix(nEnd);
    }
    return rest.empty();
}

} // namespace

bool ReadTextHistory(std::string_view text, std::vector<SearchDraws>& searches) {
    searches.clear();
    // The closing line break lets every find in the loop succeed: without one, nEnd + 1 would wrap
    // to 0 and the loop would never advance.
    if (!text.starts_with(TEXT_HISTORY_FORMAT) || text.back() != '\n')
        return false;
    text.remove_prefix(TEXT_HISTORY_FORMAT.size());
    bool bInSearch = false;
    WalkOptions walk;
    SearchDraws* pSearch = nullptr;
    std::string strPath;
    while (!text.empty()) {
        std::size_t nEnd = text.find('\n');
        std::string_view line = text.substr(0, nEnd);
        text.remove_prefix(nEnd + 1);
        if (line.starts_with("S\t") && ReadKey(line.substr(2), walk)) {
            bInSearch = true;
            pSearch = nullptr;
            // For a relative folder pSearch stays null: its F lines are still checked for form,
            // but their draws are dropped.
            if (!walk.szFolder.empty() && walk.szFolder[0] == PATH_SEPARATOR)
                pSearch = &searches.emplace_back(SearchDraws{SearchHistoryKey(walk), {}});
        } else if (line.starts_with("F\t") && bInSearch && Unescape(line.substr(2), strPath)) {
            std::uint64_t nHash = 0;
            if (pSearch && HashOfPathBelow(walk.szFolder, strPath, nHash))
                pSearch->drawn.push_back(nHash);
        } else {
            return false;
        }
    }
    return true;
}
