/*
 * Matches the words of a desktop search with folder names, as text only and with no state kept
 * between calls. FoldersNamed and NamesWholeFolder both take their text from NamingText, so the
 * choice of folders and the exact mark read a query the same way. Both compare it with
 * FolderDisplayName, the last part of the path, so parent folders play no part in a match.
 */
#include "app/SearchTerms.h"

#include "platform/system/text/AsciiCase.h"
#include "platform/system/text/FileUri.h"

#include <array>

namespace {

constexpr std::array<std::string_view, 5> KEYWORDS = {"random", "draw", "velbrina", "くじ",
                                                      "ランダム"};

bool IsKeyword(std::string_view word) {
    for (std::string_view keyword : KEYWORDS)
        if (SameIgnoringAsciiCase(word, keyword))
            return true;
    return false;
}

// The words that name a folder, joined; bKeyword: a keyword came first.
std::string NamingText(const std::vector<std::string>& words, bool& bKeyword) {
    // Only the first word can be a keyword: "draw music" looks for "music", but "music draw" looks
    // for the whole "music draw".
    bKeyword = !words.empty() && IsKeyword(words.front());
    std::string strText;
    for (std::size_t i = bKeyword ? 1 : 0; i < words.size(); ++i) {
        if (!strText.empty())
            strText += ' ';
        strText += words[i];
    }
    return strText;
}

// An empty start fits every text; this is how a keyword alone comes to name all the folders
// offered.
bool BeginsWith(std::string_view text, std::string_view start) {
    return text.size() >= start.size() &&
           SameIgnoringAsciiCase(text.substr(0, start.size()), start);
}

// Characters of UTF-8 text: bytes that do not continue one.
std::size_t CharacterCount(std::string_view text) {
    // Continuation bytes have the form 10xxxxxx, which the mask 0xC0 reduces to 0x80. "くじ" is six
    // bytes, four of them continuations, and counts as 2.
    std::size_t nCount = 0;
    for (char c : text)
        nCount += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return nCount;
}

} // namespace

std::vector<std::string> SplitSearchWords(std::string_view query) {
    std::vector<std::string> words;
    std::size_t nAt = 0;
    while ((nAt = query.find_first_not_of(" \t\r\n", nAt)) != std::string_view::npos) {
        // At the last word find_first_of gives npos, which the minimum turns into the end of the
        // query.
        const std::size_t nEnd = std::min(query.find_first_of(" \t\r\n", nAt), query.size());
        words.emplace_back(query.substr(nAt, nEnd - nAt));
        nAt = nEnd;
    }
    return words;
}

std::string FolderDisplayName(const std::string& strFolder) {
    const std::size_t nSlash = strFolder.rfind('/');
    // A path that ends in '/' is returned whole, since cutting it would leave an empty name.
    if (nSlash == std::string::npos || nSlash + 1 == strFolder.size())
        return strFolder;
    return strFolder.substr(nSlash + 1);
}

std::vector<std::string> FoldersNamed(const std::vector<std::string>& words,
                                      const std::vector<std::string>& offered) {
    bool bKeyword = false;
    const std::string strText = NamingText(words, bKeyword);
    // Counted in characters because a single Japanese letter is already three bytes and would pass
    // a test on size.
    if (!bKeyword && CharacterCount(strText) < 2)
        return {};
    std::vector<std::string> named;
    for (const std::string& strFolder : offered) {
        if (named.size() == MOST_SEARCH_RESULTS)
            break;
        if (BeginsWith(FolderDisplayName(strFolder), strText))
            named.push_back(strFolder);
    }
    return named;
}

// After a keyword alone the text is empty and equals no folder's name, so such a search gives no
// exact result.
bool NamesWholeFolder(const std::vector<std::string>& words, const std::string& strFolder) {
    bool bKeyword = false;
    const std::string strText = NamingText(words, bKeyword);
    const std::string strName = FolderDisplayName(strFolder);
    return SameIgnoringAsciiCase(strName, strText);
}

std::string SearchResultId(const std::string& strFolder) {
    return FileUriFromPath(strFolder);
}
