/*
 * Groups the file table into runs of entries with the same parent and keeps, per run, a count of
 * the files still drawable. Pick reads both these counts and the marks in drawn, so each file
 * marked there must be passed to Marked, or Recount run, before the next Pick.
 */
#include "engine/FolderDraws.h"

#include "engine/DrawnEntries.h"
#include "engine/SearchTables.h"

#include <algorithm>

CFolderDraws::CFolderDraws(const CEntryTable& files, const CDrawnEntries& drawn) {
    const std::size_t nCount = files.GetSize();
    for (std::size_t k = 0; k < nCount; ++k)
        if (k == 0 || files.GetAt(k).nParent != files.GetAt(k - 1).nParent)
            m_starts.push_back(static_cast<std::uint32_t>(k));
    // The table's size closes the last folder, so m_starts[g + 1] exists for every folder g.
    m_starts.push_back(static_cast<std::uint32_t>(nCount));
    Recount(drawn);
}

void CFolderDraws::Recount(const CDrawnEntries& drawn) {
    const std::size_t nFolders = m_starts.size() - 1;
    m_kept.assign(nFolders, 0);
    m_tree.assign(nFolders + 1, 0);
    m_nFoldersKept = 0;
    std::size_t nBefore = drawn.KeptBefore(m_starts[0]);
    for (std::size_t g = 0; g < nFolders; ++g) {
        const std::size_t nUpTo = drawn.KeptBefore(m_starts[g + 1]);
        m_kept[g] = static_cast<std::uint32_t>(nUpTo - nBefore);
        nBefore = nUpTo;
        // The tree in one pass, each node adding itself to its parent.
        const std::size_t i = g + 1;
        m_tree[i] += m_kept[g] != 0 ? 1 : 0;
        m_nFoldersKept += m_kept[g] != 0 ? 1 : 0;
        if (const std::size_t nParent = i + (i & (~i + 1)); nParent <= nFolders)
            m_tree[nParent] += m_tree[i];
    }
}

std::size_t CFolderDraws::Pick(const CDrawnEntries& drawn, double dFolder, double dFile) const {
    // Each product in double precision, truncated toward zero, as the plain pick's.
    std::size_t nRank = static_cast<std::size_t>(static_cast<double>(m_nFoldersKept) * dFolder);
    // Down the tree to the folder that keeps files of rank nRank among those that do.
    std::size_t nStep = 1;
    while (nStep * 2 < m_tree.size())
        nStep *= 2;
    std::size_t nAt = 0;
    for (; nStep > 0; nStep /= 2) {
        // A span with no more keeping folders than nRank is passed whole, empty folders included:
        // with kept counts 0, 2, 0, 3 and dFolder 0.5, rank 1 ends at folder 3.
        if (nAt + nStep < m_tree.size() && m_tree[nAt + nStep] <= nRank) {
            nAt += nStep;
            nRank -= m_tree[nAt];
        }
    }
    const std::size_t nFolder = nAt;
    const auto nFile = static_cast<std::size_t>(static_cast<double>(m_kept[nFolder]) * dFile);
    return drawn.NthKept(drawn.KeptBefore(m_starts[nFolder]) + nFile);
}

void CFolderDraws::Marked(std::size_t nIndex) {
    // The last start not above nIndex: with starts 0, 3, 5, entry 3 is in folder 1.
    const std::size_t nFolder = static_cast<std::size_t>(
        std::upper_bound(m_starts.begin(), m_starts.end(), static_cast<std::uint32_t>(nIndex)) -
        m_starts.begin() - 1);
    // The tree counts folders, not files, so it changes only when a folder's last file goes.
    if (--m_kept[nFolder] != 0)
        return;
    --m_nFoldersKept;
    for (std::size_t i = nFolder + 1; i < m_tree.size(); i += i & (~i + 1))
        --m_tree[i];
}
