#include "engine/DrawnEntries.h"

#include "engine/PathIndex.h"
#include "engine/SearchTables.h"

#include <cstdint>
#include <vector>

void CDrawnEntries::MarkPaths(const std::vector<std::string>& paths) {
    if (g_folderTable.GetSize() == 0)
        return;
    std::vector<std::size_t> found;
    // Made even for an empty history: the search's first draw comes right
    // after its walk, and the draws from its tables that follow find it made.
    CPathIndex::OfTables().FindAll(paths, found);
    for (std::size_t nIndex : found)
        Mark(nIndex);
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
