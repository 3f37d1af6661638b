#include "engine/PathIndex.h"

#include "engine/SearchTables.h"
#include "platform/system/WinTypes.h"

#include <cstring>

namespace {

std::uint64_t Mix(std::uint64_t nValue) {
    nValue *= 0xBF58476D1CE4E5B9ull;
    return nValue ^ (nValue >> 31);
}

// A name's hash, eight bytes at a time: the index hashes every name of the
// tables when it is made, and a byte at a time took most of that time.
std::uint64_t HashName(const char* pName, std::size_t nLength) {
    std::uint64_t nHash = 0x9E3779B97F4A7C15ull ^ nLength;
    for (; nLength >= 8; pName += 8, nLength -= 8) {
        std::uint64_t nWord;
        std::memcpy(&nWord, pName, 8);
        nHash = Mix(nHash ^ nWord);
    }
    std::uint64_t nLast = 0;
    std::memcpy(&nLast, pName, nLength);
    return Mix(nHash ^ nLast);
}

// A path's hash, built one component at a time down from the root, so that a
// folder's hash comes from its parent's and its own name: the whole table is
// hashed without building a single path.
std::uint64_t Descend(std::uint64_t nParent, std::uint64_t nName) {
    return Mix((nParent ^ nName) * 0x9E3779B97F4A7C15ull);
}

// The hash of the file at path, below the root text; false for a path that
// does not lie below it.
bool HashPath(std::string_view path, std::string_view root, std::uint64_t& nHash) {
    if (path.size() <= root.size() + 1 || !path.starts_with(root) ||
        path[root.size()] != PATH_SEPARATOR)
        return false;
    std::string_view rest = path.substr(root.size() + 1);
    nHash = 0;
    for (std::size_t nSlash; (nSlash = rest.find(PATH_SEPARATOR)) != std::string_view::npos;) {
        nHash = Descend(nHash, HashName(rest.data(), nSlash));
        rest.remove_prefix(nSlash + 1);
    }
    nHash = Descend(nHash, HashName(rest.data(), rest.size()));
    return true;
}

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

const CPathIndex& CPathIndex::OfTables() {
    static CPathIndex index;
    if (!index.m_bBuilt || index.m_nGeneration != g_fileTable.GetGeneration() ||
        index.m_nFolders != g_folderTable.GetSize() || index.m_nFiles != g_fileTable.GetSize())
        index.Build();
    return index;
}

void CPathIndex::Build() {
    m_bBuilt = true;
    m_nGeneration = g_fileTable.GetGeneration();
    m_nFolders = g_folderTable.GetSize();
    m_nFiles = g_fileTable.GetSize();
    // The root's own text is compared, not hashed; parents come before their
    // folders in the table.
    std::vector<std::uint64_t> folderHashes(m_nFolders);
    for (std::size_t i = 1; i < m_nFolders; ++i) {
        const TableEntry& folder = g_folderTable.GetAt(i);
        folderHashes[i] = Descend(folderHashes[static_cast<std::size_t>(folder.nParent)],
                                  HashName(folder.pszName, std::strlen(folder.pszName)));
    }
    std::size_t nSize = 16;
    while (nSize < 2 * m_nFiles)
        nSize *= 2;
    m_slots.assign(nSize, 0);
    m_nMask = nSize - 1;
    // The hashes first, in the table's order, then into their slots: the slots
    // are written at random, and knowing each one some files ahead lets the
    // memory fetch them side by side instead of one after another.
    std::vector<std::uint64_t> hashes(m_nFiles);
    for (std::size_t k = 0; k < m_nFiles; ++k) {
        const TableEntry& file = g_fileTable.GetAt(k);
        hashes[k] = Descend(folderHashes[static_cast<std::size_t>(file.nParent)],
                            HashName(file.pszName, std::strlen(file.pszName)));
    }
    constexpr std::size_t AHEAD = 16;
    for (std::size_t k = 0; k < m_nFiles; ++k) {
        if (k + AHEAD < m_nFiles)
            __builtin_prefetch(&m_slots[SlotOf(hashes[k + AHEAD])], 1);
        const std::uint64_t nHash = hashes[k];
        std::size_t i = SlotOf(nHash);
        while (m_slots[i] != 0)
            i = (i + 1) & m_nMask;
        m_slots[i] = (nHash & 0xFFFFFFFF00000000ull) | (k + 1);
    }
}

std::size_t CPathIndex::Find(std::string_view path, std::uint64_t nHash) const {
    for (std::size_t i = SlotOf(nHash); m_slots[i] != 0; i = (i + 1) & m_nMask) {
        if ((m_slots[i] ^ nHash) >> 32 != 0)
            continue;
        const std::size_t k = FileOf(m_slots[i]);
        // Confirmed on the path itself, so that two paths of one hash never
        // pass for each other.
        if (IsPathOf(path, g_fileTable.GetAt(k)))
            return k;
    }
    return SIZE_MAX;
}

void CPathIndex::FindAll(const std::vector<std::string>& paths,
                         std::vector<std::size_t>& found) const {
    found.clear();
    if (m_nFolders == 0)
        return;
    const std::string_view root = g_folderTable.GetAt(0).pszName;
    // Each lookup meets memory that no cache holds, one piece after another:
    // its slot, the file's entry, its name and its folder's. With the hashes
    // known first, each of these is fetched a few paths ahead, so that the
    // fetches of several paths overlap.
    std::vector<std::uint64_t> hashes(paths.size());
    std::vector<bool> below(paths.size());
    for (std::size_t n = 0; n < paths.size(); ++n)
        below[n] = HashPath(paths[n], root, hashes[n]);
    constexpr std::size_t AHEAD = 4;
    auto firstFile = [&](std::size_t n) {
        std::uint64_t nSlot = m_slots[SlotOf(hashes[n])];
        return nSlot != 0 ? &g_fileTable.GetAt(FileOf(nSlot)) : nullptr;
    };
    for (std::size_t n = 0; n < paths.size(); ++n) {
        if (n + 3 * AHEAD < paths.size())
            __builtin_prefetch(&m_slots[SlotOf(hashes[n + 3 * AHEAD])]);
        if (n + 2 * AHEAD < paths.size())
            if (const TableEntry* pFile = firstFile(n + 2 * AHEAD))
                __builtin_prefetch(pFile);
        if (n + AHEAD < paths.size())
            if (const TableEntry* pFile = firstFile(n + AHEAD)) {
                __builtin_prefetch(pFile->pszName);
                __builtin_prefetch(&g_folderTable.GetAt(static_cast<std::size_t>(pFile->nParent)));
            }
        if (!below[n])
            continue;
        if (std::size_t k = Find(paths[n], hashes[n]); k != SIZE_MAX)
            found.push_back(k);
    }
}
