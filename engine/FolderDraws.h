#pragma once
// The draw that gives every folder the same chance: a pick takes two
// fractions, the first for a folder among those that hold at least one file
// not left out, in the order of their first file in the file table, the
// second for a file of that folder not left out, in the table's order. A
// folder is the one a file was listed in: its files stand together in the
// table, as the walk lists a folder's entries in one go.

#include <cstddef>
#include <cstdint>
#include <vector>

class CDrawnEntries;
class CEntryTable;

class CFolderDraws {
  public:
    // The folders of files, the file table of the entries that drawn knows,
    // whose count drawn leaves kept; drawn's marks change after this only
    // through Mark below, or are counted again by Recount.
    CFolderDraws(const CEntryTable& files, const CDrawnEntries& drawn);

    // Counts again the files that drawn keeps in each folder.
    void Recount(const CDrawnEntries& drawn);
    // The file picked by the two fractions, each in [0, 1); drawn must keep
    // at least one file.
    std::size_t Pick(const CDrawnEntries& drawn, double dFolder, double dFile) const;
    // drawn has just left out the file at nIndex, which it kept before.
    void Marked(std::size_t nIndex);

  private:
    // Folder g's files are the entries [m_starts[g], m_starts[g + 1]).
    std::vector<std::uint32_t> m_starts;
    // The files of each folder kept, and over the folders a Fenwick tree of
    // those that keep any, so that a pick finds its folder in log(folders)
    // steps however many a run has used up (-n).
    std::vector<std::uint32_t> m_kept;
    std::vector<std::uint32_t> m_tree;
    std::size_t m_nFoldersKept = 0;
};
