/*
 * Turns the text of a user-dirs.dirs into a list of folder paths. UserFolders reads the file and
 * hands its text to ParseUserFolders, which has QuotedValue take each line apart and keeps one
 * slot for each entry of KEYS. The slots are then gathered in the order of KEYS, whatever the
 * order of the lines.
 */
#include "platform/system/files/UserFolders.h"

#include "platform/system/files/BaseFolders.h"
#include "platform/system/files/WholeFile.h"

#include <algorithm>
#include <array>

namespace {

// The folders offered, in the order they are offered.
constexpr std::array<std::string_view, 6> KEYS = {"XDG_MUSIC_DIR",    "XDG_PICTURES_DIR",
                                                  "XDG_VIDEOS_DIR",   "XDG_DOCUMENTS_DIR",
                                                  "XDG_DOWNLOAD_DIR", "XDG_DESKTOP_DIR"};

// The value of one line KEY="VALUE" (blanks before KEY allowed), unescaped;
// false when the line is of no such form.
bool QuotedValue(std::string_view line, std::string_view& key, std::string& value) {
    // A blank line gives npos here; the clamp to its size leaves it empty instead of cutting past
    // its end.
    line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
    const std::size_t nEquals = line.find('=');
    if (nEquals == std::string_view::npos || nEquals + 1 >= line.size() || line[nEquals + 1] != '"')
        return false;
    key = line.substr(0, nEquals);
    value.clear();
    for (std::size_t i = nEquals + 2; i < line.size(); ++i) {
        // The first unescaped quote ends the value, and only blanks or a carriage return may
        // follow it.
        if (line[i] == '"')
            return line.find_first_not_of(" \t\r", i + 1) == std::string_view::npos;
        if (line[i] == '\\' && i + 1 < line.size())
            ++i;
        value += line[i];
    }
    return false;
}

} // namespace

std::vector<std::string> ParseUserFolders(std::string_view text, const std::string& strHome) {
    std::array<std::string, KEYS.size()> found;
    std::size_t nStart = 0;
    while (nStart < text.size()) {
        std::size_t nEnd = text.find('\n', nStart);
        if (nEnd == std::string_view::npos)
            nEnd = text.size();
        std::string_view key;
        std::string strValue;
        if (QuotedValue(text.substr(nStart, nEnd - nStart), key, strValue)) {
            const auto pKey = std::find(KEYS.begin(), KEYS.end(), key);
            // Stays empty for a value of another form, so such a line also clears what an earlier
            // line of its key gave.
            std::string strFolder;
            // Dropping five characters keeps the slash: "$HOME/Music" with home "/home/u" gives
            // "/home/u/Music".
            if (strValue.rfind("$HOME/", 0) == 0 && !strHome.empty())
                strFolder = strHome + strValue.substr(5);
            else if (!strValue.empty() && strValue.front() == '/')
                strFolder = strValue;
            // "$HOME/" becomes "/home/u/" and then "/home/u", which the comparison with strHome
            // below leaves out; a lone "/" stays.
            while (strFolder.size() > 1 && strFolder.back() == '/')
                strFolder.pop_back();
            // The last line of a key wins, as it does for the shell that may
            // read the file.
            if (pKey != KEYS.end())
                found[static_cast<std::size_t>(pKey - KEYS.begin())] = strFolder;
        }
        nStart = nEnd + 1;
    }
    std::vector<std::string> folders;
    for (const std::string& strFolder : found) {
        if (strFolder.empty() || strFolder == strHome ||
            std::find(folders.begin(), folders.end(), strFolder) != folders.end())
            continue;
        folders.push_back(strFolder);
    }
    return folders;
}

std::vector<std::string> UserFolders() {
    const std::string strConfig = BaseFolderPath(BaseFolder::Config);
    const std::string strHome = HomeFolder();
    std::string strText;
    // With an empty strConfig the path would name a file in the root folder.
    if (strConfig.empty() ||
        ReadWholeFile((strConfig + "/user-dirs.dirs").c_str(), strText) != FileRead::Read)
        return {};
    return ParseUserFolders(strText, strHome);
}
