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

// The room read files get for the records of the draws to come, which Save
// adds to what it knows of the file; a draw of more files at once just makes
// more room.
constexpr std::size_t KNOWN_SPARE_BYTES = 4096 * RECORD_SIZE;

} // namespace

std::string DefaultHistoryPath() {
    std::string strFolder = ProgramFolderIn(BaseFolder::State);
    return strFolder.empty() ? strFolder : strFolder + "/draw-history";
}

std::string HistoryPathOf(const SearchJob& job) {
    return job.szHistoryFile.empty() ? DefaultHistoryPath() : job.szHistoryFile;
}

bool MayHoldHistory(const std::string& strPath) {
    // Whatever a link leads to, and whether or not the file can be opened.
    if (IsNoStateFile(strPath))
        return false;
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
        if (std::uint64_t nFile = 0; HashOfFoundPath(job.walk, strPath, nFile))
            history.TakeBack(nKey, nFile);
    return history.Save();
}

CDrawHistory::CDrawHistory(std::string strPath) : m_strPath(std::move(strPath)) {}

void CDrawHistory::Reset() {
    m_searches.clear();
    m_stamps.clear();
    m_searchOf.clear();
    m_nLast = 0;
    m_nRecords = 0;
    m_bWriteWhole = false;
    m_bExists = false;
}

HistoryLoad CDrawHistory::Load(const std::atomic<std::uint8_t>* pStop) {
    m_strPending.clear();
    m_strSetAside.clear();
    m_lock.Release();
    m_folder = FolderTrust::Private;
    // Without the lock the history is still read for the draw; Save refuses.
    const CStateFileLock::Taken taken =
        m_strPath.empty() ? CStateFileLock::Taken::Failed : m_lock.Take(m_strPath, pStop);
    if (taken == CStateFileLock::Taken::Refused)
        return m_load = Refuse(m_lock.Folder());
    return m_load = Read(taken == CStateFileLock::Taken::Held);
}

void CDrawHistory::ReadAhead() {
    m_strPending.clear();
    m_strSetAside.clear();
    m_lock.Release();
    m_folder = FolderTrust::Private;
    const FolderTrust folder =
        m_strPath.empty() ? FolderTrust::NoFolder : StateFolderTrust(m_strPath);
    if (folder == FolderTrust::NotOwn || folder == FolderTrust::OthersMayWrite)
        m_load = Refuse(folder);
    else
        m_load = Read(false);
}

HistoryLoad CDrawHistory::Refuse(FolderTrust folder) {
    // What others may have put there is not read either.
    Reset();
    m_strKnown.clear();
    m_folder = folder;
    return HistoryLoad::FolderRefused;
}

HistoryLoad CDrawHistory::Read(bool bHeld) {
    const HistoryLoad readable = bHeld ? HistoryLoad::Kept : HistoryLoad::NotLocked;
    // What was known and whole, then what others added since: only that is
    // kept and read.
    std::string strText;
    bool bAfterKnown = false;
    FileRead read = FileRead::Failed;
    if (!m_strPath.empty() && !m_strKnown.empty()) {
        // Records are only ever added at the end of the file, which is
        // otherwise replaced whole: the file known, still there, holds the
        // bytes known.
        const FileIdentity known = m_file;
        read = ReadFileAfter(m_strPath.c_str(), m_strKnown, strText, bAfterKnown, &m_file, &known);
    }
    if (!m_strPath.empty() && (m_strKnown.empty() || (read == FileRead::Read && !bAfterKnown)))
        read = ReadWholeFileWithRoom(m_strPath.c_str(), KNOWN_SPARE_BYTES, strText, &m_file);
    if (read != FileRead::Read) {
        const int nError = m_strPath.empty() ? 0 : errno;
        Reset();
        m_strKnown.clear();
        if (read == FileRead::Missing) {
            m_bWriteWhole = true;
            return readable;
        }
        m_lock.Release();
        errno = nError;
        // No regular file (EINVAL), a link (ELOOP), a socket (ENXIO).
        return nError == EINVAL || nError == ELOOP || nError == ENXIO ? HistoryLoad::NotHistory
                                                                      : HistoryLoad::Unreadable;
    }
    const std::string_view text = strText;
    bool bDamaged = false;
    if (bAfterKnown) {
        bDamaged = !ReadRecords(text);
    } else {
        Reset();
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
            m_strKnown.clear();
            m_lock.Release();
            return HistoryLoad::NotHistory;
        }
    }
    m_bExists = true;
    if (bDamaged) {
        Reset();
        m_strKnown.clear();
        m_bWriteWhole = true;
        m_bExists = true;
        // Only the lock's holder moves the file; a file that cannot be set
        // aside cannot be replaced safely either.
        if (bHeld) {
            m_strSetAside = SetStateFileAside(m_strPath);
            if (m_strSetAside.empty()) {
                m_lock.Release();
                return HistoryLoad::Unreadable;
            }
            m_bExists = false;
        }
        return readable;
    }
    // Only a file of whole records in today's form can be read on from.
    if (m_bWriteWhole) {
        m_strKnown.clear();
    } else if (bAfterKnown) {
        m_strKnown += text;
    } else if (text.starts_with(HISTORY_FORMAT)) {
        m_strKnown = std::move(strText);
    } else {
        m_strKnown.clear();
    }
    return readable;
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
        if (bNew) {
            m_searches.push_back(SearchDraws{nKey, {}});
            m_stamps.push_back(0);
        }
        m_nLast = it->second;
    }
    m_stamps[m_nLast] = ++m_nLastStamp;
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

std::uint64_t CDrawHistory::StampOf(std::uint64_t nKey) const {
    auto it = m_searchOf.find(nKey);
    return it == m_searchOf.end() ? 0 : m_stamps[it->second];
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
    if (m_load != HistoryLoad::Kept) {
        // What is drawn here is not in the file.
        if (!m_strPending.empty())
            m_strKnown.clear();
        return false;
    }
    std::size_t nLive = 0;
    for (const SearchDraws& search : m_searches)
        nLive += search.drawn.size();
    const std::size_t nRecords = m_nRecords + m_strPending.size() / RECORD_SIZE;
    bool bDone = true;
    if (m_bWriteWhole || nRecords > 2 * nLive + SPARE_RECORDS) {
        // Nothing to keep and nothing there: no file is begun for it.
        if (m_bExists || nLive > 0) {
            std::string strWhole = WholeFile();
            bDone = ReplaceStateFile(m_strPath, strWhole, &m_file);
            m_strKnown = bDone ? std::move(strWhole) : std::string();
        }
        if (bDone) {
            m_nRecords = nLive;
            m_bWriteWhole = false;
            m_bExists = m_bExists || nLive > 0;
        }
    } else if (!m_strPending.empty()) {
        bDone = AppendToStateFile(m_strPath, m_strPending, m_file);
        if (bDone) {
            m_nRecords = nRecords;
            m_strKnown += m_strPending;
        } else {
            m_bWriteWhole = true;
            m_strKnown.clear();
        }
    }
    m_strPending.clear();
    return bDone;
}
