#pragma once
// The entries of a search's file table that a draw leaves out (drawn before, in the
// history or earlier in the same run), and the pick among the others: the
// undrawn entry at the index remaining × dRandom, truncated, of the walk's
// order. With nothing left out it is exactly the pick of a draw that may
// repeat (DrawFromTables without bNoRepeat).

#include <cstddef>
#include <cstdint>
#include <vector>

class CHashSet;
struct SearchTables;

class CDrawnEntries {
  public:
    // Of the file table of tables, which must outlive this.
    explicit CDrawnEntries(SearchTables& tables) : m_pTables(&tables) {}

    // Leaves out every entry whose path's hash below the search's folder
    // (engine/PathHash.h) the set holds; hashes that no entry has are passed
    // over. One pass over the files' hashes, whatever the number of hashes.
    // The files' hashes are the tables' (engine/TableHashes.h).
    void MarkHashes(const CHashSet& drawn);
    // Leaves out the entries whose bits are set in words: entry k's is bit
    // k % 64 of word k / 64. No word reaches past the table.
    void MarkBits(const std::vector<std::uint64_t>& words);
    // The hash of the entry at nIndex, as MarkHashes knows it; the tables'
    // hashes are made if they are not yet.
    std::uint64_t HashOf(std::size_t nIndex) const;
    // Leaves out the entry at nIndex.
    void Mark(std::size_t nIndex);
    // Leaves out nothing.
    void Clear();

    // The entries of the file table not left out.
    std::size_t GetRemaining() const;
    // The index in the file table of the drawn entry; GetRemaining() must be above 0.
    std::size_t Pick(double dRandom) const;
    // The index of the entry kept of rank nRank (from 0) in the table's
    // order; below GetRemaining().
    std::size_t NthKept(std::size_t nRank) const;
    // The entries kept before nIndex (at most the table's size).
    std::size_t KeptBefore(std::size_t nIndex) const;

  private:
    // Sizes the marks to the table, nothing left out, unless they are already.
    void Begin();
    // Counts the entries kept in every span of the tree, from m_marked.
    void BuildTree();

    SearchTables* m_pTables;
    // One bit per entry, set where it is left out, 64 to a word; the bits
    // past the table's end are set, so that no word counts them as kept.
    // Over the words a Fenwick tree of the entries kept, so that leaving one
    // out and finding the k-th one kept each take log(count) steps: a run that
    // draws every file of a large tree (-n) would otherwise take time that
    // grows with the square of its files. One node per word, not per entry,
    // keeps the tree small enough to build in no time after every walk. Both
    // are made at the first entry left out, sized to the table then.
    std::vector<std::uint64_t> m_marked;
    std::vector<std::uint32_t> m_kept;
    std::size_t m_nMarked = 0;
};
