#include "engine/DrawnEntries.h"

#include "engine/HashSet.h"
#include "engine/SearchTables.h"
#include "engine/TableHashes.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace {

constexpr std::size_t WORD_BITS = 64;

// The position of the bit of rank nRank (from 0) among the bits set in nWord,
// which has more than nRank of them.
unsigned NthSetBit(std::uint64_t nWord, std::size_t nRank) {
    for (; nRank > 0; --nRank)
        nWord &= nWord - 1;
    return static_cast<unsigned>(std::countr_zero(nWord));
}

} // namespace

void CDrawnEntries::Begin() {
    if (!m_kept.empty())
        return;
    const std::size_t nCount = m_pTables->fileTable.GetSize();
    m_marked.assign((nCount + WORD_BITS - 1) / WORD_BITS, 0);
    if (const std::size_t nTail = nCount % WORD_BITS; nTail != 0)
        m_marked.back() = ~std::uint64_t{0} << nTail;
    BuildTree();
}

void CDrawnEntries::MarkHashes(const CHashSet& drawn) {
    const std::size_t nCount = m_pTables->fileTable.GetSize();
    if (nCount == 0)
        return;
    Begin();
    const std::span<const std::uint64_t> files = TableFileHashes(*m_pTables);
    for (std::size_t k = 0; k < nCount; ++k)
        if (drawn.Contains(files[k]))
            m_marked[k / WORD_BITS] |= std::uint64_t{1} << (k % WORD_BITS);
    BuildTree();
}

void CDrawnEntries::MarkBits(const std::vector<std::uint64_t>& words) {
    if (words.empty())
        return;
    Begin();
    for (std::size_t i = 0; i < words.size(); ++i)
        m_marked[i] |= words[i];
    BuildTree();
}

std::uint64_t CDrawnEntries::HashOf(std::size_t nIndex) const {
    return TableFileHashes(*m_pTables)[nIndex];
}

void CDrawnEntries::Mark(std::size_t nIndex) {
    Begin();
    std::uint64_t& nWord = m_marked[nIndex / WORD_BITS];
    const std::uint64_t nBit = std::uint64_t{1} << (nIndex % WORD_BITS);
    if (nWord & nBit)
        return;
    nWord |= nBit;
    ++m_nMarked;
    for (std::size_t i = nIndex / WORD_BITS + 1; i < m_kept.size(); i += i & (~i + 1))
        --m_kept[i];
}

void CDrawnEntries::BuildTree() {
    // Each node counts its own word's entries, then adds itself to its
    // parent: the whole tree in one pass instead of a walk up it per word.
    const std::size_t nWords = m_marked.size();
    m_kept.assign(nWords + 1, 0);
    std::size_t nKept = 0;
    for (std::size_t i = 1; i <= nWords; ++i) {
        const auto nWordKept = static_cast<std::uint32_t>(std::popcount(~m_marked[i - 1]));
        nKept += nWordKept;
        m_kept[i] += nWordKept;
        const std::size_t nParent = i + (i & (~i + 1));
        if (nParent <= nWords)
            m_kept[nParent] += m_kept[i];
    }
    m_nMarked = m_pTables->fileTable.GetSize() - nKept;
}

void CDrawnEntries::Clear() {
    m_marked.clear();
    m_kept.clear();
    m_nMarked = 0;
}

std::size_t CDrawnEntries::GetRemaining() const {
    return m_pTables->fileTable.GetSize() - m_nMarked;
}

std::size_t CDrawnEntries::Pick(double dRandom) const {
    // The product in double precision, truncated toward zero; below the count
    // because dRandom is below 1.
    return NthKept(static_cast<std::size_t>(static_cast<double>(GetRemaining()) * dRandom));
}

std::size_t CDrawnEntries::NthKept(std::size_t nRank) const {
    if (m_kept.empty())
        return nRank;
    // Down the tree from its largest span to the word that holds the kept
    // entry of rank nRank, counting from 0, then to its bit.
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
    return nAt * WORD_BITS + NthSetBit(~m_marked[nAt], nRank);
}

std::size_t CDrawnEntries::KeptBefore(std::size_t nIndex) const {
    if (m_kept.empty())
        return nIndex;
    // The whole words before nIndex's up the tree, then its own bits below it.
    std::size_t nKept = 0;
    for (std::size_t i = nIndex / WORD_BITS; i > 0; i -= i & (~i + 1))
        nKept += m_kept[i];
    if (const std::size_t nBits = nIndex % WORD_BITS; nBits != 0)
        nKept += static_cast<std::size_t>(
            std::popcount(~m_marked[nIndex / WORD_BITS] & ((std::uint64_t{1} << nBits) - 1)));
    return nKept;
}
