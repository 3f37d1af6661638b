#include "engine/DrawHistory.h"

#include "platform/system/StateFile.h"
#include "platform/system/WholeFile.h"

#include <string_view>

namespace {

constexpr std::string_view HISTORY_FORMAT = "velbrina draw history 1";

// Most names hold nothing to escape; a plain loop finds that out several times
// faster than find_first_of, which searches the set anew for every byte.
bool HoldsEscapes(std::string_view field) {
    for (char c : field)
        if (c == '\\' || c == '\t' || c == '\n')
            return true;
    return false;
}

void AppendEscaped(std::string& strOut, std::string_view field) {
    if (!HoldsEscapes(field)) {
        strOut += field;
        return;
    }
    for (char c : field) {
        switch (c) {
        case '\\':
            strOut += "\\\\";
            break;
        case '\t':
            strOut += "\\t";
            break;
        case '\n':
            strOut += "\\n";
            break;
        default:
            strOut += c;
        }
    }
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
bool IsKey(std::string_view key) {
    if (key.size() < 3)
        return false;
    for (char c : key.substr(0, 3))
        if (c != '0' && c != '1')
            return false;
    std::string strField;
    std::string_view rest = key.substr(3);
    for (int nField = 0; nField < 3; ++nField) {
        if (rest.empty() || rest[0] != '\t')
            return false;
        rest.remove_prefix(1);
        std::size_t nEnd = rest.find('\t');
        if (nEnd == std::string_view::npos)
            nEnd = rest.size();
        if (!Unescape(rest.substr(0, nEnd), strField))
            return false;
        rest.remove_prefix(nEnd);
    }
    return rest.empty();
}

const std::vector<std::string> NO_FILES;

} // namespace

std::string DefaultHistoryPath() {
    std::string strFolder = GetStateFolder();
    return strFolder.empty() ? strFolder : strFolder + "/draw-history";
}

std::string HistoryPathOf(const SearchJob& job) {
    return job.szHistoryFile.empty() ? DefaultHistoryPath() : job.szHistoryFile;
}

bool ForgetSearchHistory(const SearchJob& job) {
    CDrawHistory history(HistoryPathOf(job));
    if (!history.Load())
        return false;
    history.Forget(SearchHistoryKey(job.walk));
    return history.Save();
}

std::string SearchHistoryKey(const WalkOptions& walk) {
    std::string strKey;
    strKey += walk.bSubFolder ? '1' : '0';
    strKey += walk.bSkipHidden ? '1' : '0';
    strKey += walk.bOneFileSystem ? '1' : '0';
    for (const std::string* pField : {&walk.szFolder, &walk.szWildCard, &walk.szExcludeFolders}) {
        strKey += '\t';
        AppendEscaped(strKey, *pField);
    }
    return strKey;
}

CDrawHistory::CDrawHistory(std::string strPath) : m_strPath(std::move(strPath)) {}

bool CDrawHistory::Load() {
    m_searches.clear();
    m_bLoaded = false;
    m_bSetAside = false;
    m_lock.Release();
    if (m_strPath.empty())
        return false;
    // Without the lock the history is still read for the draw; Save refuses.
    m_lock.Take(m_strPath);
    std::string strText;
    switch (ReadWholeFile(m_strPath.c_str(), strText)) {
    case FileRead::Missing:
        break;
    case FileRead::Failed:
        return false;
    case FileRead::Read:
        if (!Parse(strText)) {
            m_searches.clear();
            // A file that cannot be set aside cannot be replaced safely either.
            if (!SetStateFileAside(m_strPath))
                return false;
            m_bSetAside = true;
        }
        break;
    }
    m_bLoaded = true;
    return true;
}

bool CDrawHistory::Parse(const std::string& strText) {
    std::string_view text = strText;
    if (text.empty() || text.back() != '\n')
        return false;
    Search* pSearch = nullptr;
    std::string strPath;
    bool bFirst = true;
    while (!text.empty()) {
        std::size_t nEnd = text.find('\n');
        std::string_view line = text.substr(0, nEnd);
        text.remove_prefix(nEnd + 1);
        if (bFirst) {
            if (line != HISTORY_FORMAT)
                return false;
            bFirst = false;
        } else if (line.starts_with("S\t") && IsKey(line.substr(2))) {
            pSearch = &SearchOf(std::string(line.substr(2)));
        } else if (line.starts_with("F\t") && pSearch && Unescape(line.substr(2), strPath)) {
            pSearch->drawn.push_back(strPath);
        } else {
            return false;
        }
    }
    return true;
}

CDrawHistory::Search& CDrawHistory::SearchOf(const std::string& strKey) {
    for (Search& search : m_searches)
        if (search.strKey == strKey)
            return search;
    return m_searches.emplace_back(Search{strKey, {}});
}

const std::vector<std::string>& CDrawHistory::Drawn(const std::string& strKey) const {
    for (const Search& search : m_searches)
        if (search.strKey == strKey)
            return search.drawn;
    return NO_FILES;
}

void CDrawHistory::Add(const std::string& strKey, const std::string& strPath) {
    SearchOf(strKey).drawn.push_back(strPath);
}

void CDrawHistory::Forget(const std::string& strKey) {
    std::erase_if(m_searches, [&](const Search& search) { return search.strKey == strKey; });
}

bool CDrawHistory::Save() const {
    if (!m_bLoaded || !m_lock.IsHeld())
        return false;
    std::string strText(HISTORY_FORMAT);
    strText += '\n';
    for (const Search& search : m_searches) {
        strText += "S\t";
        strText += search.strKey;
        strText += '\n';
        for (const std::string& strPath : search.drawn) {
            strText += "F\t";
            AppendEscaped(strText, strPath);
            strText += '\n';
        }
    }
    return ReplaceStateFile(m_strPath, strText);
}
