#pragma once
// The files of the tables by the hashes of their folders' paths and of their
// names, for finding the files of a no-repeat history without building a path
// per table entry. It is made at the first search after a walk and kept with
// the tables, so that further draws from the same tables (the window's locked
// draws) ask it a few questions per path of the history instead of passing
// over the tables again. Making it reads every folder's name and every file's
// folder, not the files' names: a folder of many files has its names hashed
// when a path first asks for one of them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CPathIndex {
  public:
    // The index of the tables as they are now; made again when a walk has
    // refilled them since it was made.
    static CPathIndex& OfTables();

    // The indexes in g_fileTable of the files whose full paths, as
    // BuildFilePath gives them, are among paths, in the order of paths; a path
    // that no entry has adds none.
    void FindAll(const std::vector<std::string>& paths, std::vector<std::size_t>& found);

  private:
    // Open addressing: the high 32 bits of a hash and an index plus one in each
    // slot, 0 for a free one. What passes is confirmed on the path itself.
    class CSlots {
      public:
        void Reserve(std::size_t nCount);
        void Insert(std::uint64_t nHash, std::size_t nIndex);
        // The slot where the search for nHash starts, to fetch ahead.
        const std::uint64_t* First(std::uint64_t nHash) const { return &m_slots[SlotOf(nHash)]; }
        // Calls found(index) for each index kept under nHash's bits until it
        // returns true; false when none did.
        template <typename Found> bool ForEach(std::uint64_t nHash, Found found) const {
            for (std::size_t i = SlotOf(nHash); m_slots[i] != 0; i = (i + 1) & m_nMask)
                if ((m_slots[i] ^ nHash) >> 32 == 0 && found(IndexOf(m_slots[i])))
                    return true;
            return false;
        }
        static std::size_t IndexOf(std::uint64_t nSlot) {
            return static_cast<std::size_t>(nSlot & 0xFFFFFFFFull) - 1;
        }

      private:
        std::size_t SlotOf(std::uint64_t nHash) const {
            return static_cast<std::size_t>(nHash) & m_nMask;
        }
        std::vector<std::uint64_t> m_slots;
        std::size_t m_nMask = 0;
    };
    // A path of the history, as its folder's hash, its name and that name's hash.
    struct Question {
        bool bBelowRoot;
        std::uint64_t nFolder;
        std::uint64_t nName;
        std::string_view name;
    };

    void Build();
    std::size_t Find(std::string_view path, const Question& question);
    const CSlots& NamesOf(std::size_t nFolder);

    // The tables it was made from; before the first Build, the empty tables,
    // of which it finds nothing.
    std::uint64_t m_nGeneration = 0;
    std::size_t m_nFolders = 0;
    std::size_t m_nFiles = 0;
    // The folders by the hashes of their paths below the root.
    CSlots m_folders;
    // Each folder's files, which lie one after another in g_fileTable.
    struct FolderFiles {
        std::uint32_t nFirst;
        std::uint32_t nCount;
    };
    std::vector<FolderFiles> m_files;
    // The files of the folders of many files by their names' hashes, made for
    // each such folder when a path first asks for it.
    std::unordered_map<std::size_t, CSlots> m_names;
};
