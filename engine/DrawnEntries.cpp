#include "engine/DrawnEntries.h"

#include "engine/PathHash.h"
#include "engine/SearchTables.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// Open addressing over the hashes, which are random already: the low bits of
// one pick its first slot. 0 marks a free slot; the hash 0 is told apart.
class CHashSet {
  public:
    explicit CHashSet(const std::vector<std::uint64_t>& hashes) {
        std::size_t nSize = 16;
        while (nSize < 2 * hashes.size())
            nSize *= 2;
        m_slots.assign(nSize, 0);
        m_nMask = nSize - 1;
        for (std::uint64_t nHash : hashes) {
            if (nHash == 0) {
                m_bZero = true;
                continue;
            }
            std::size_t i = nHash & m_nMask;
            while (m_slots[i] != 0 && m_slots[i] != nHash)
                i = (i + 1) & m_nMask;
            m_slots[i] = nHash;
        }
    }
    bool Contains(std::uint64_t nHash) const {
        if (nHash == 0)
            return m_bZero;
        for (std::size_t i = nHash & m_nMask; m_slots[i] != 0; i = (i + 1) & m_nMask)
            if (m_slots[i] == nHash)
                return true;
        return false;
    }
    // Asks the memory for nHash's first slot ahead of Contains.
    void Fetch(std::uint64_t nHash) const { __builtin_prefetch(&m_slots[nHash & m_nMask]); }

  private:
    std::vector<std::uint64_t> m_slots;
    std::size_t m_nMask = 0;
    bool m_bZero = false;
};

// The hashes of the folders' paths below the root, parents coming before
// their folders in the table.
std::vector<std::uint64_t> FolderHashes() {
    std::vector<std::uint64_t> hashes(g_folderTable.GetSize());
    for (std::size_t i = 1; i < hashes.size(); ++i) {
        const TableEntry& folder = g_folderTable.GetAt(i);
        hashes[i] = HashBelow(hashes[static_cast<std::size_t>(folder.nParent)], folder.pszName);
    }
    return hashes;
}

} // namespace

void CDrawnEntries::MarkHashes(const std::vector<std::uint64_t>& hashes) {
    const std::size_t nCount = g_fileTable.GetSize();
    if (hashes.empty() || nCount == 0)
        return;
    const CHashSet drawn(hashes);
    const std::vector<std::uint64_t> folders = FolderHashes();
    if (m_kept.empty())
        m_marked.assign(nCount, false);
    // Nearly every question misses the cache on its slot: the hashes of a
    // batch of files come first and their slots are fetched together, so
    // that the misses of a batch overlap instead of following one another.
    constexpr std::size_t BATCH = 32;
    std::uint64_t batch[BATCH];
    for (std::size_t nFirst = 0; nFirst < nCount; nFirst += BATCH) {
        const std::size_t nEnd = std::min(nCount, nFirst + BATCH);
        for (std::size_t k = nFirst; k < nEnd; ++k) {
            const TableEntry& file = g_fileTable.GetAt(k);
            batch[k - nFirst] =
                HashBelow(folders[static_cast<std::size_t>(file.nParent)], file.pszName);
            drawn.Fetch(batch[k - nFirst]);
        }
        for (std::size_t k = nFirst; k < nEnd; ++k) {
            if (!m_marked[k] && drawn.Contains(batch[k - nFirst])) {
                m_marked[k] = true;
                ++m_nMarked;
            }
        }
    }
    BuildTree();
}

std::uint64_t CDrawnEntries::HashOf(std::size_t nIndex) {
    const TableEntry& file = g_fileTable.GetAt(nIndex);
    std::vector<std::int32_t> chain;
    for (std::int32_t i = file.nParent; i > 0;
         i = g_folderTable.GetAt(static_cast<std::size_t>(i)).nParent)
        chain.push_back(i);
    std::uint64_t nHash = 0;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        nHash = HashBelow(nHash, g_folderTable.GetAt(static_cast<std::size_t>(*it)).pszName);
    return HashBelow(nHash, file.pszName);
}

void CDrawnEntries::Mark(std::size_t nIndex) {
    if (m_kept.empty()) {
        m_marked.assign(g_fileTable.GetSize(), false);
        BuildTree();
    }
    if (m_marked[nIndex])
        return;
    m_marked[nIndex] = true;
    ++m_nMarked;
    for (std::size_t i = nIndex + 1; i < m_kept.size(); i += i & (~i + 1))
        --m_kept[i];
}

void CDrawnEntries::BuildTree() {
    // Each node counts its own entry, then adds itself to its parent: the
    // whole tree in one pass instead of a walk up it per entry left out.
    const std::size_t nCount = m_marked.size();
    m_kept.assign(nCount + 1, 0);
    for (std::size_t i = 1; i <= nCount; ++i) {
        m_kept[i] += m_marked[i - 1] ? 0 : 1;
        const std::size_t nParent = i + (i & (~i + 1));
        if (nParent <= nCount)
            m_kept[nParent] += m_kept[i];
    }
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
