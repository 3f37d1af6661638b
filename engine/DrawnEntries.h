#pragma once
// The entries of g_fileTable that a draw leaves out (drawn before, in the
// history or earlier in the same run), and the pick among the others: the
// undrawn entry at the index remaining × dRandom, truncated, of the walk's
// order. With nothing left out it is exactly the pick of a draw that may
// repeat (DrawFromTables without bNoRepeat).

#include <cstddef>
#include <cstdint>
#include <vector>

class CDrawnEntries {
  public:
    // Leaves out every entry whose path's hash below the search's folder
    // (engine/PathHash.h) is one of hashes; hashes that no entry has are passed
    // over. One pass over the files' hashes, whatever the number of hashes,
    // each asked of a table of them. The files' hashes are the tables'
    // (engine/TableHashes.h).
    void MarkHashes(const std::vector<std::uint64_t>& hashes);
    // The hash of the entry at nIndex, as MarkHashes knows it; the tables'
    // hashes are made if they are not yet.
    static std::uint64_t HashOf(std::size_t nIndex);
    // Leaves out the entry at nIndex.
    void Mark(std::size_t nIndex);
    // Leaves out nothing.
    void Clear();

    // The entries of g_fileTable not left out.
    std::size_t GetRemaining() const;
    // The index in g_fileTable of the drawn entry; GetRemaining() must be above 0.
    std::size_t Pick(double dRandom) const;

  private:
    // Counts the entries kept in every span of the tree, from m_marked.
    void BuildTree();

    // Which entries are left out, and over them a Fenwick tree of the entries
    // kept, so that leaving one out and finding the k-th one kept each take
    // log(count) steps: a run that draws every file of a large tree (-n) would
    // otherwise take time that grows with the square of its files. Both are
    // made at the first entry left out, sized to the table then.
    std::vector<bool> m_marked;
    std::vector<std::uint32_t> m_kept;
    std::size_t m_nMarked = 0;
};
