#pragma once
// The files of the tables by the hashes of their full paths, for finding the
// files of a no-repeat history without building a path per table entry. It is
// made at the first search after a walk and kept with the tables, so that
// further draws from the same tables (the window's locked draws) ask it a
// question per path of the history instead of passing over every entry again.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CPathIndex {
  public:
    // The index of the tables as they are now; made again when a walk has
    // refilled them since it was made.
    static const CPathIndex& OfTables();

    // The indexes in g_fileTable of the files whose full paths, as
    // BuildFilePath gives them, are among paths, in the order of paths; a path
    // that no entry has adds none.
    void FindAll(const std::vector<std::string>& paths, std::vector<std::size_t>& found) const;

  private:
    void Build();
    // The file at path, of the hash nHash; SIZE_MAX when no entry has it.
    std::size_t Find(std::string_view path, std::uint64_t nHash) const;
    std::size_t SlotOf(std::uint64_t nHash) const {
        return static_cast<std::size_t>(nHash) & m_nMask;
    }
    static std::size_t FileOf(std::uint64_t nSlot) {
        return static_cast<std::size_t>(nSlot & 0xFFFFFFFFull) - 1;
    }

    bool m_bBuilt = false;
    std::uint64_t m_nGeneration = 0;
    std::size_t m_nFolders = 0;
    std::size_t m_nFiles = 0;
    // Open addressing: the high 32 bits of a path's hash and its file's index
    // plus one in each slot, 0 for a free one. Every slot that passes is
    // confirmed on the path itself.
    std::vector<std::uint64_t> m_slots;
    std::size_t m_nMask = 0;
};
