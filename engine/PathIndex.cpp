#include "engine/PathIndex.h"

#include "engine/SearchTables.h"
#include "platform/system/WinTypes.h"

#include <algorithm>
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

// Folders of more files than this have their names hashed; the files of the
// others are compared by name, one after another.
constexpr std::uint32_t FEW_FILES = 32;

// True when the zero-terminated pszName is name.
bool NameIs(const char* pszName, std::string_view name) {
    return std::strncmp(pszName, name.data(), name.size()) == 0 && pszName[name.size()] == '\0';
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

CPathIndex& CPathIndex::OfTables() {
    static CPathIndex index;
    if (index.m_nGeneration != g_fileTable.GetGeneration() ||
        index.m_nFolders != g_folderTable.GetSize() || index.m_nFiles != g_fileTable.GetSize())
        index.Build();
    return index;
}

void CPathIndex::CSlots::Reserve(std::size_t nCount) {
    std::size_t nSize = 16;
    while (nSize < 2 * nCount)
        nSize *= 2;
    m_slots.assign(nSize, 0);
    m_nMask = nSize - 1;
}

void CPathIndex::CSlots::Insert(std::uint64_t nHash, std::size_t nIndex) {
    std::size_t i = SlotOf(nHash);
    while (m_slots[i] != 0)
        i = (i + 1) & m_nMask;
    m_slots[i] = (nHash & 0xFFFFFFFF00000000ull) | (nIndex + 1);
}

void CPathIndex::Build() {
    m_nGeneration = g_fileTable.GetGeneration();
    m_nFolders = g_folderTable.GetSize();
    m_nFiles = g_fileTable.GetSize();
    m_names.clear();
    // The root's own text is compared, not hashed; parents come before their
    // folders in the table.
    std::vector<std::uint64_t> folderHashes(m_nFolders);
    m_folders.Reserve(m_nFolders);
    m_folders.Insert(0, 0);
    for (std::size_t i = 1; i < m_nFolders; ++i) {
        const TableEntry& folder = g_folderTable.GetAt(i);
        folderHashes[i] = Descend(folderHashes[static_cast<std::size_t>(folder.nParent)],
                                  HashName(folder.pszName, std::strlen(folder.pszName)));
        m_folders.Insert(folderHashes[i], i);
    }
    m_files.assign(m_nFolders, FolderFiles{0, 0});
    for (std::size_t k = 0; k < m_nFiles; ++k) {
        FolderFiles& files = m_files[static_cast<std::size_t>(g_fileTable.GetAt(k).nParent)];
        if (files.nCount++ == 0)
            files.nFirst = static_cast<std::uint32_t>(k);
    }
}

const CPathIndex::CSlots& CPathIndex::NamesOf(std::size_t nFolder) {
    auto [it, bNew] = m_names.try_emplace(nFolder);
    if (bNew) {
        const std::size_t nFirst = m_files[nFolder].nFirst;
        const std::size_t nEnd = nFirst + m_files[nFolder].nCount;
        it->second.Reserve(nEnd - nFirst);
        for (std::size_t k = nFirst; k < nEnd; ++k) {
            const char* pszName = g_fileTable.GetAt(k).pszName;
            it->second.Insert(HashName(pszName, std::strlen(pszName)), k);
        }
    }
    return it->second;
}

std::size_t CPathIndex::Find(std::string_view path, const Question& question) {
    std::size_t nFound = SIZE_MAX;
    // Confirmed on the path itself, so that two paths of one hash never pass
    // for each other.
    auto isFile = [&](std::size_t k) {
        if (!IsPathOf(path, g_fileTable.GetAt(k)))
            return false;
        nFound = k;
        return true;
    };
    m_folders.ForEach(question.nFolder, [&](std::size_t nFolder) {
        const FolderFiles files = m_files[nFolder];
        if (files.nCount > FEW_FILES)
            return NamesOf(nFolder).ForEach(question.nName, isFile);
        for (std::size_t k = files.nFirst; k < files.nFirst + files.nCount; ++k)
            if (NameIs(g_fileTable.GetAt(k).pszName, question.name) && isFile(k))
                return true;
        return false;
    });
    return nFound;
}

void CPathIndex::FindAll(const std::vector<std::string>& paths, std::vector<std::size_t>& found) {
    found.clear();
    if (m_nFolders == 0)
        return;
    const std::string_view root = g_folderTable.GetAt(0).pszName;
    std::vector<Question> questions(paths.size());
    for (std::size_t n = 0; n < paths.size(); ++n) {
        std::string_view path = paths[n];
        Question& question = questions[n];
        question.bBelowRoot = path.size() > root.size() + 1 && path.starts_with(root) &&
                              path[root.size()] == PATH_SEPARATOR;
        if (!question.bBelowRoot)
            continue;
        std::string_view rest = path.substr(root.size() + 1);
        question.nFolder = 0;
        for (std::size_t nSlash; (nSlash = rest.find(PATH_SEPARATOR)) != std::string_view::npos;) {
            question.nFolder = Descend(question.nFolder, HashName(rest.data(), nSlash));
            rest.remove_prefix(nSlash + 1);
        }
        question.name = rest;
        question.nName = HashName(rest.data(), rest.size());
    }
    // Each lookup meets memory that no cache holds, one piece after another:
    // its folder's slot, that folder's files and their names. With every
    // question known first, each piece is fetched a few paths ahead, so that
    // the fetches of several lookups overlap.
    constexpr std::size_t AHEAD = 4;
    auto folderOf = [&](std::size_t n) {
        const std::uint64_t nSlot = *m_folders.First(questions[n].nFolder);
        return nSlot != 0 ? CSlots::IndexOf(nSlot) : SIZE_MAX;
    };
    for (std::size_t n = 0; n < paths.size(); ++n) {
        if (n + 3 * AHEAD < paths.size() && questions[n + 3 * AHEAD].bBelowRoot)
            __builtin_prefetch(m_folders.First(questions[n + 3 * AHEAD].nFolder));
        if (n + 2 * AHEAD < paths.size() && questions[n + 2 * AHEAD].bBelowRoot)
            if (std::size_t nFolder = folderOf(n + 2 * AHEAD); nFolder != SIZE_MAX)
                __builtin_prefetch(&m_files[nFolder]);
        if (n + AHEAD < paths.size() && questions[n + AHEAD].bBelowRoot)
            if (std::size_t nFolder = folderOf(n + AHEAD);
                nFolder != SIZE_MAX && m_files[nFolder].nCount > 0) {
                // The folder's first entries and names, which lie together.
                const FolderFiles files = m_files[nFolder];
                const TableEntry* pFiles = &g_fileTable.GetAt(files.nFirst);
                const std::size_t nBytes =
                    std::min<std::size_t>(files.nCount, FEW_FILES) * sizeof(TableEntry);
                for (std::size_t nAt = 0; nAt < nBytes; nAt += 64)
                    __builtin_prefetch(reinterpret_cast<const char*>(pFiles) + nAt);
                for (std::size_t nAt = 0; nAt < 256; nAt += 64)
                    __builtin_prefetch(pFiles->pszName + nAt);
            }
        if (!questions[n].bBelowRoot)
            continue;
        if (std::size_t k = Find(paths[n], questions[n]); k != SIZE_MAX)
            found.push_back(k);
    }
}
