#include "engine/DrawnEntries.h"

#include "engine/PathHash.h"
#include "engine/SearchTables.h"
#include "engine/TableHashes.h"

#include <cstdint>
#include <vector>

namespace {

// Open addressing over the hashes, which are random already: the low bits of
// one pick its first slot. 0 marks a free slot; the hash 0 is told apart.
// Ahead of the slots, one bit per hash among 2^22, from the hash's high bits:
// small enough to stay in the processor's cache, it turns away nearly every
// file not drawn without a look at the slots, which would miss the cache.
class CHashSet {
  public:
    explicit CHashSet(const std::vector<std::uint64_t>& hashes) : m_filter(FILTER_BITS / 64) {
        std::size_t nSize = 16;
        while (nSize < 2 * hashes.size())
            nSize *= 2;
        m_slots.assign(nSize, 0);
        m_nMask = nSize - 1;
        for (std::uint64_t nHash : hashes) {
            const std::size_t nBit = FilterBit(nHash);
            m_filter[nBit / 64] |= std::uint64_t{1} << (nBit % 64);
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
        const std::size_t nBit = FilterBit(nHash);
        if ((m_filter[nBit / 64] >> (nBit % 64) & 1) == 0)
            return false;
        if (nHash == 0)
            return m_bZero;
        for (std::size_t i = nHash & m_nMask; m_slots[i] != 0; i = (i + 1) & m_nMask)
            if (m_slots[i] == nHash)
                return true;
        return false;
    }

  private:
    static constexpr std::size_t FILTER_BITS = std::size_t{1} << 22;
    static std::size_t FilterBit(std::uint64_t nHash) {
        return static_cast<std::size_t>(nHash >> 40) & (FILTER_BITS - 1);
    }

    std::vector<std::uint64_t> m_filter;
    std::vector<std::uint64_t> m_slots;
    std::size_t m_nMask = 0;
    bool m_bZero = false;
};

} // namespace

void CDrawnEntries::MarkHashes(const std::vector<std::uint64_t>& hashes) {
    const std::size_t nCount = g_fileTable.GetSize();
    if (hashes.empty() || nCount == 0)
        return;
    const CHashSet drawn(hashes);
    const std::vector<std::uint64_t>& files = TableFileHashes();
    if (m_kept.empty())
        m_marked.assign(nCount, false);
    for (std::size_t k = 0; k < nCount; ++k) {
        if (!m_marked[k] && drawn.Contains(files[k])) {
            m_marked[k] = true;
            ++m_nMarked;
        }
    }
    BuildTree();
}

std::uint64_t CDrawnEntries::HashOf(std::size_t nIndex) {
    return TableFileHashes()[nIndex];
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
