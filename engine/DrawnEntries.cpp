#include "engine/DrawnEntries.h"

#include "engine/SearchTables.h"
#include "platform/system/WinTypes.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// FNV-1a over a name's bytes: the table's names are zero-terminated and the
// drawn paths' are not, and both forms must hash alike. The table's form reads
// the name once, with no separate measuring of its length.
constexpr std::uint64_t FNV_OFFSET = 0xCBF29CE484222325ull;
constexpr std::uint64_t FNV_PRIME = 0x100000001B3ull;

std::uint64_t HashName(std::string_view name) {
    std::uint64_t nHash = FNV_OFFSET;
    for (char c : name)
        nHash = (nHash ^ static_cast<unsigned char>(c)) * FNV_PRIME;
    return nHash;
}

std::uint64_t HashName(const char* pszName) {
    std::uint64_t nHash = FNV_OFFSET;
    for (; *pszName; ++pszName)
        nHash = (nHash ^ static_cast<unsigned char>(*pszName)) * FNV_PRIME;
    return nHash;
}

// A path's hash, built one component at a time down from the root, so that a
// folder's hash comes from its parent's and its own name: the whole table is
// hashed without building a single path.
std::uint64_t Descend(std::uint64_t nParent, std::uint64_t nName) {
    std::uint64_t nHash = (nParent ^ nName) * 0x9E3779B97F4A7C15ull;
    return nHash ^ (nHash >> 29);
}

// The hash of the folder that holds the file at strPath, and of the file;
// false for a path that does not lie below the root text.
bool HashDrawnPath(std::string_view path, std::string_view root, std::uint64_t& nFolder,
                   std::uint64_t& nFile) {
    if (path.size() <= root.size() + 1 || !path.starts_with(root) ||
        path[root.size()] != PATH_SEPARATOR)
        return false;
    std::string_view rest = path.substr(root.size() + 1);
    nFolder = 0;
    for (std::size_t nSlash; (nSlash = rest.find(PATH_SEPARATOR)) != std::string_view::npos;) {
        nFolder = Descend(nFolder, HashName(rest.substr(0, nSlash)));
        rest.remove_prefix(nSlash + 1);
    }
    nFile = Descend(nFolder, HashName(rest));
    return true;
}

// A set of hashes in one block of open addressing: the pass asks it once for
// every folder and for many files, and a node allocated for each entry would
// miss the cache on nearly every question. It keeps 32 bits of each hash, so
// that the block stays small; what passes it is confirmed on the path anyway.
class CHashSet {
  public:
    explicit CHashSet(std::size_t nExpected) {
        std::size_t nSize = 16;
        while (nSize < 2 * nExpected)
            nSize *= 2;
        m_slots.assign(nSize, 0);
        m_nMask = nSize - 1;
    }
    void Insert(std::uint64_t nHash) {
        const std::uint32_t nKept = Kept(nHash);
        std::size_t i = Slot(nHash);
        while (m_slots[i] != 0 && m_slots[i] != nKept)
            i = (i + 1) & m_nMask;
        m_slots[i] = nKept;
    }
    bool Contains(std::uint64_t nHash) const {
        const std::uint32_t nKept = Kept(nHash);
        for (std::size_t i = Slot(nHash); m_slots[i] != 0; i = (i + 1) & m_nMask)
            if (m_slots[i] == nKept)
                return true;
        return false;
    }

  private:
    // The slot from the low bits, the kept bits from the high ones; 0 marks a
    // free slot.
    std::size_t Slot(std::uint64_t nHash) const {
        return static_cast<std::size_t>(nHash) & m_nMask;
    }
    static std::uint32_t Kept(std::uint64_t nHash) {
        return static_cast<std::uint32_t>(nHash >> 32) | 1;
    }

    std::vector<std::uint32_t> m_slots;
    std::size_t m_nMask;
};

// True when path is the full path of the file entry: compared from its end,
// name by name up the chain of parents, without building it.
bool IsPathOf(std::string_view path, const TableEntry& file) {
    auto takeTail = [&path](const char* pszName) {
        std::string_view name = pszName;
        if (!path.ends_with(name))
            return false;
        path.remove_suffix(name.size());
        return true;
    };
    if (!takeTail(file.pszName))
        return false;
    for (std::int32_t i = file.nParent;;) {
        if (path.empty() || path.back() != PATH_SEPARATOR)
            return false;
        path.remove_suffix(1);
        const TableEntry& folder = g_folderTable.GetAt(static_cast<std::size_t>(i));
        if (!takeTail(folder.pszName))
            return false;
        if (folder.nParent < 0)
            return path.empty();
        i = folder.nParent;
    }
}

} // namespace

void CDrawnEntries::MarkPaths(const std::vector<std::string>& paths) {
    if (paths.empty() || g_folderTable.GetSize() == 0)
        return;
    const std::string_view root = g_folderTable.GetAt(0).pszName;
    CHashSet folders(paths.size()), files(paths.size());
    // Each file's whole hash and its path, sorted by hash, for the files that
    // pass the sets.
    std::vector<std::pair<std::uint64_t, std::string_view>> byHash;
    byHash.reserve(paths.size());
    for (const std::string& strPath : paths) {
        std::uint64_t nFolder = 0, nFile = 0;
        if (HashDrawnPath(strPath, root, nFolder, nFile)) {
            folders.Insert(nFolder);
            files.Insert(nFile);
            byHash.emplace_back(nFile, strPath);
        }
    }
    std::sort(byHash.begin(), byHash.end());
    // Parents come before their folders in the table.
    std::vector<std::uint64_t> folderHashes(g_folderTable.GetSize());
    for (std::size_t i = 1; i < folderHashes.size(); ++i) {
        const TableEntry& folder = g_folderTable.GetAt(i);
        folderHashes[i] = Descend(folderHashes[static_cast<std::size_t>(folder.nParent)],
                                  HashName(folder.pszName));
    }
    // A folder's files come one after another in the table, all of them
    // appended while it was listed.
    std::int32_t nFolder = -1;
    bool bDrawnIn = false;
    const std::size_t nCount = g_fileTable.GetSize();
    for (std::size_t k = 0; k < nCount; ++k) {
        const TableEntry& file = g_fileTable.GetAt(k);
        if (file.nParent != nFolder) {
            nFolder = file.nParent;
            bDrawnIn = folders.Contains(folderHashes[static_cast<std::size_t>(nFolder)]);
        }
        if (!bDrawnIn)
            continue;
        const std::uint64_t nFile =
            Descend(folderHashes[static_cast<std::size_t>(nFolder)], HashName(file.pszName));
        if (!files.Contains(nFile))
            continue;
        // Confirmed on the path itself, so that two paths of one hash never
        // pass for each other.
        auto match = std::lower_bound(byHash.begin(), byHash.end(),
                                      std::pair<std::uint64_t, std::string_view>(nFile, {}));
        for (; match != byHash.end() && match->first == nFile; ++match) {
            if (IsPathOf(match->second, file)) {
                Mark(k);
                break;
            }
        }
    }
}

void CDrawnEntries::Mark(std::size_t nIndex) {
    const std::size_t nCount = g_fileTable.GetSize();
    if (m_kept.empty()) {
        // Every entry kept: each node counts the entries of its own span.
        m_marked.assign(nCount, false);
        m_kept.resize(nCount + 1);
        for (std::size_t i = 1; i <= nCount; ++i)
            m_kept[i] = static_cast<std::uint32_t>(i & (~i + 1));
    }
    if (m_marked[nIndex])
        return;
    m_marked[nIndex] = true;
    ++m_nMarked;
    for (std::size_t i = nIndex + 1; i <= nCount; i += i & (~i + 1))
        --m_kept[i];
}

void CDrawnEntries::Clear() {
    m_marked.clear();
    m_kept.clear();
    m_nMarked = 0;
}

std::size_t CDrawnEntries::GetRemaining() const {
    return g_fileTable.GetSize() - m_nMarked;
}

std::size_t CDrawnEntries::Pick(double dRandom) const {
    // The product in double precision, truncated toward zero; below the count
    // because dRandom is below 1.
    std::size_t nRank = static_cast<std::size_t>(static_cast<double>(GetRemaining()) * dRandom);
    if (m_kept.empty())
        return nRank;
    // Down the tree from its largest span: the position before the kept entry
    // of rank nRank, counting from 0.
    std::size_t nStep = 1;
    while (nStep * 2 < m_kept.size())
        nStep *= 2;
    std::size_t nAt = 0;
    for (; nStep > 0; nStep /= 2) {
        if (nAt + nStep < m_kept.size() && m_kept[nAt + nStep] <= nRank) {
            nAt += nStep;
            nRank -= m_kept[nAt];
        }
    }
    return nAt;
}
