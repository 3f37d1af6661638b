#include "engine/DrawHistory.h"

#include "engine/LittleEndian.h"
#include "engine/PathHash.h"
#include "engine/SearchKey.h"
#include "platform/system/files/BaseFolders.h"
#include "platform/system/files/StateFile.h"
#include "platform/system/files/WholeFile.h"

#include <algorithm>
#include <cerrno>
#include <string_view>

namespace {

constexpr std::string_view HISTORY_FORMAT = "velbrina draw history 2\n";
constexpr std::size_t RECORD_SIZE = 24;

// What a record says of its search's file.
constexpr std::uint32_t FILE_DRAWN = 1;
constexpr std::uint32_t ROUND_ENDED = 2;
constexpr std::uint32_t DRAW_TAKEN_BACK = 3;

// The file is written again, whole, once it holds this many records more than
// twice those of the rounds that go on: often enough that the records of
// rounds long ended never outweigh the others, seldom enough that hardly a
// draw pays for it.
constexpr std::size_t SPARE_RECORDS = 4096;

std::uint64_t WordAt(std::string_view bytes, std::size_t nAt, std::size_t nBytes) {
    return LittleEndianAt(reinterpret_cast<const unsigned char*>(bytes.data()) + nAt, nBytes);
}

// The check of a record: the low half of the hash of its first 20 bytes, so
// that zeros, a record cut short or one that another shifted all fail it.
std::uint32_t CheckOf(std::string_view record) {
    return static_cast<std::uint32_t>(HashOfBytes(record.substr(0, RECORD_SIZE - 4)));
}

void PutRecord(std::string& strOut, std::uint64_t nKey, std::uint64_t nFile, std::uint32_t nKind) {
    const std::size_t nAt = strOut.size();
    AppendLittleEndian(strOut, nKey, 8);
    AppendLittleEndian(strOut, nFile, 8);
    AppendLittleEndian(strOut, nKind, 4);
    AppendLittleEndian(strOut, CheckOf(std::string_view(strOut).substr(nAt)), 4);
}

const std::vector<std::uint64_t> NO_FILES;

} // namespace

std::string DefaultHistoryPath() {
    std::string strFolder = ProgramFolderIn(BaseFolder::State);
    return strFolder.empty() ? strFolder : strFolder + "/draw-history";
}

std::string HistoryPathOf(const SearchJob& job) {
    return job.szHistoryFile.empty() ? DefaultHistoryPath() : job.szHistoryFile;
}

bool MayHoldHistory(const std::string& strPath) {
    std::string strStart;
    switch (ReadFileStart(strPath.c_str(), HISTORY_FORMAT.size(), strStart)) {
    case FileRead::Missing:
        return true;
    case FileRead::Failed:
        // A FIFO, a device or a folder; a file that cannot be read may still be
        // a history, which its draw then says it could not keep.
        return errno != EINVAL;
    case FileRead::Read:
        break;
    }
    return strStart.empty() || strStart == HISTORY_FORMAT || strStart == TEXT_HISTORY_FORMAT;
}

bool ForgetSearchHistory(const SearchJob& job, bool bWait) {
    const std::string strPath = HistoryPathOf(job);
    std::string strStart;
    if (!strPath.empty() && ReadFileStart(strPath.c_str(), 0, strStart) == FileRead::Missing)
        return true;
    // A stop raised before the wait: the lock is tried once.
    const std::atomic<std::uint8_t> noWait{1};
    CDrawHistory history(strPath);
    if (history.Load(bWait ? nullptr : &noWait) != HistoryLoad::Kept)
        return false;
    history.Forget(SearchHistoryKey(job.walk));
    return history.Save();
}

bool TakeBackDraws(const SearchJob& job, const std::vector<std::string>& paths) {
    CDrawHistory history(HistoryPathOf(job));
    if (history.Load() != HistoryLoad::Kept)
        return false;
    const std::uint64_t nKey = SearchHistoryKey(job.walk);
    for (const std::string& strPath : paths)
        if (std::uint64_t nFile = 0; HashOfPathBelow(job.walk.szFolder, strPath, nFile))
            history.TakeBack(nKey, nFile);
    return history.Save();
}

CDrawHistory::CDrawHistory(std::string strPath) : m_strPath(std::move(strPath)) {}

HistoryLoad CDrawHistory::Load(const std::atomic<std::uint8_t>* pStop) {
    m_searches.clear();
    m_searchOf.clear();
    m_nLast = 0;
    m_strPending.clear();
    m_nRecords = 0;
    m_bWriteWhole = false;
    m_bExists = false;
    m_strSetAside.clear();
    m_lock.Release();
    if (m_strPath.empty())
        return m_load = HistoryLoad::Unreadable;
    // Without the lock the history is still read for the draw; Save refuses.
    const bool bHeld = m_lock.Take(m_strPath, pStop) == CStateFileLock::Taken::Held;
    const HistoryLoad readable = bHeld ? HistoryLoad::Kept : HistoryLoad::NotLocked;
    std::string strText;
    switch (ReadWholeFile(m_strPath.c_str(), strText)) {
    case FileRead::Missing:
        m_bWriteWhole = true;
        return m_load = readable;
    case FileRead::Failed:
        m_lock.Release();
        return m_load = errno == EINVAL ? HistoryLoad::NotHistory : HistoryLoad::Unreadable;
    case FileRead::Read:
        m_bExists = true;
        break;
    }
    const std::string_view text = strText;
    bool bDamaged = false;
    if (text.empty()) {
        m_bWriteWhole = true;
    } else if (text.starts_with(HISTORY_FORMAT)) {
        bDamaged = !ReadRecords(text.substr(HISTORY_FORMAT.size()));
    } else if (text.starts_with(TEXT_HISTORY_FORMAT)) {
        std::vector<SearchDraws> searches;
        bDamaged = !ReadTextHistory(text, searches);
        for (const SearchDraws& search : searches)
            for (std::uint64_t nFile : search.drawn)
                Apply(search.nKey, nFile, FILE_DRAWN);
        m_bWriteWhole = true;
    } else {
        m_lock.Release();
        return m_load = HistoryLoad::NotHistory;
    }
    if (bDamaged) {
        m_searches.clear();
        m_searchOf.clear();
        m_nLast = 0;
        m_bWriteWhole = true;
        // Only the lock's holder moves the file; a file that cannot be set
        // aside cannot be replaced safely either.
        if (bHeld) {
            m_strSetAside = SetStateFileAside(m_strPath);
            if (m_strSetAside.empty()) {
                m_lock.Release();
                return m_load = HistoryLoad::Unreadable;
            }
            m_bExists = false;
        }
    }
    return m_load = readable;
}

bool CDrawHistory::ReadRecords(std::string_view records) {
    const std::size_t nWhole = records.size() / RECORD_SIZE;
    // A write cut short leaves part of a record, or with a power cut a record
    // of zeros or old bytes, at the end: the file is written whole next time.
    m_bWriteWhole = records.size() % RECORD_SIZE != 0;
    for (std::size_t n = 0; n < nWhole; ++n) {
        const std::string_view record = records.substr(n * RECORD_SIZE, RECORD_SIZE);
        const std::uint32_t nKind = static_cast<std::uint32_t>(WordAt(record, 16, 4));
        const bool bGood = nKind >= FILE_DRAWN && nKind <= DRAW_TAKEN_BACK &&
                           WordAt(record, 20, 4) == CheckOf(record);
        if (!bGood) {
            if (n + 1 < nWhole)
                return false;
            m_bWriteWhole = true;
            break;
        }
        Apply(WordAt(record, 0, 8), WordAt(record, 8, 8), nKind);
        ++m_nRecords;
    }
    return true;
}

void CDrawHistory::Apply(std::uint64_t nKey, std::uint64_t nFile, std::uint32_t nKind) {
    // Records of one search mostly follow one another: the last one's search
    // is asked first.
    if (m_searches.empty() || m_searches[m_nLast].nKey != nKey) {
        auto [it, bNew] = m_searchOf.try_emplace(nKey, m_searches.size());
        if (bNew)
            m_searches.push_back(SearchDraws{nKey, {}});
        m_nLast = it->second;
    }
    std::vector<std::uint64_t>& drawn = m_searches[m_nLast].drawn;
    switch (nKind) {
    case FILE_DRAWN:
        drawn.push_back(nFile);
        break;
    case ROUND_ENDED:
        drawn.clear();
        break;
    case DRAW_TAKEN_BACK:
        if (auto at = std::find(drawn.rbegin(), drawn.rend(), nFile); at != drawn.rend())
            drawn.erase(std::next(at).base());
        break;
    }
}

const std::vector<std::uint64_t>& CDrawHistory::Drawn(std::uint64_t nKey) const {
    auto it = m_searchOf.find(nKey);
    return it == m_searchOf.end() ? NO_FILES : m_searches[it->second].drawn;
}

void CDrawHistory::Add(std::uint64_t nKey, std::uint64_t nFile) {
    Apply(nKey, nFile, FILE_DRAWN);
    PutRecord(m_strPending, nKey, nFile, FILE_DRAWN);
}

void CDrawHistory::Forget(std::uint64_t nKey) {
    if (Drawn(nKey).empty())
        return;
    Apply(nKey, 0, ROUND_ENDED);
    PutRecord(m_strPending, nKey, 0, ROUND_ENDED);
}

void CDrawHistory::TakeBack(std::uint64_t nKey, std::uint64_t nFile) {
    const std::vector<std::uint64_t>& drawn = Drawn(nKey);
    if (std::find(drawn.begin(), drawn.end(), nFile) == drawn.end())
        return;
    Apply(nKey, nFile, DRAW_TAKEN_BACK);
    PutRecord(m_strPending, nKey, nFile, DRAW_TAKEN_BACK);
}

std::string CDrawHistory::WholeFile() const {
    std::string strText(HISTORY_FORMAT);
    for (const SearchDraws& search : m_searches)
        for (std::uint64_t nFile : search.drawn)
            PutRecord(strText, search.nKey, nFile, FILE_DRAWN);
    return strText;
}

bool CDrawHistory::Save() {
    if (m_load != HistoryLoad::Kept)
        return false;
    std::size_t nLive = 0;
    for (const SearchDraws& search : m_searches)
        nLive += search.drawn.size();
    const std::size_t nRecords = m_nRecords + m_strPending.size() / RECORD_SIZE;
    bool bDone = true;
    if (m_bWriteWhole || nRecords > 2 * nLive + SPARE_RECORDS) {
        // Nothing to keep and nothing there: no file is begun for it.
        if (m_bExists || nLive > 0)
            bDone = ReplaceStateFile(m_strPath, WholeFile());
        if (bDone) {
            m_nRecords = nLive;
            m_bWriteWhole = false;
            m_bExists = m_bExists || nLive > 0;
        }
    } else if (!m_strPending.empty()) {
        bDone = AppendToStateFile(m_strPath, m_strPending);
        if (bDone)
            m_nRecords = nRecords;
        else
            m_bWriteWhole = true;
    }
    m_strPending.clear();
    return bDone;
}
