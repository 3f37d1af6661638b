#pragma once
// The entries of g_fileTable that a draw leaves out (drawn before, in the
// history or earlier in the same run), and the pick among the others: the
// undrawn entry at the index remaining × dRandom, truncated, of the walk's
// order. With nothing left out it is exactly the pick of a draw that may
// repeat (DrawFromTables without bNoRepeat).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CDrawnEntries {
  public:
    // Leaves out every entry whose full path, as BuildFilePath gives it, is one
    // of paths. Paths that no entry has are passed over. Each path is looked up
    // in the tables' index of paths (CPathIndex), made at the first call after
    // a walk.
    void MarkPaths(const std::vector<std::string>& paths);
    // Leaves out the entry at nIndex.
    void Mark(std::size_t nIndex);
    // Leaves out nothing.
    void Clear();

    // The entries of g_fileTable not left out.
    std::size_t GetRemaining() const;
    // The index in g_fileTable of the drawn entry; GetRemaining() must be above 0.
    std::size_t Pick(double dRandom) const;

  private:
    // Which entries are left out, and over them a Fenwick tree of the entries
    // kept, so that leaving one out and finding the k-th one kept each take
    // log(count) steps: a run that draws every file of a large tree (-n) would
    // otherwise take time that grows with the square of its files. Both are
    // made at the first entry left out, sized to the table then.
    std::vector<bool> m_marked;
    std::vector<std::uint32_t> m_kept;
    std::size_t m_nMarked = 0;
};
