#pragma once
// Storage for the names a search meets: each name is copied once, packed behind
// the one before in blocks of 1 MiB, so that storing a name allocates nothing.
// Reset keeps the blocks and reuses them in order; the chain of blocks only
// ever grows, to the size the largest search has needed. After the first, the
// blocks come two at a time from one run of bulk memory.

#include <cstddef>
#include <memory>
#include <vector>

class CNamePool {
  public:
    static constexpr std::size_t BLOCK_SIZE = 0x100000;

    CNamePool();
    ~CNamePool();
    CNamePool(const CNamePool&) = delete;
    CNamePool& operator=(const CNamePool&) = delete;

    // Copies the name with its terminator and returns the copy, valid until the
    // next Reset. A name whose terminator would take a block's last byte goes to
    // the next block; a name too long for any block gets one of its own.
    const char* AddName(const char* pszName);
    // The same, for a name whose length (nLength, without the terminator) the
    // caller knows already.
    const char* AddName(const char* pszName, std::size_t nLength);

    // Starts writing at the first block again. Earlier names become invalid.
    void Reset();

  private:
    // Moves on to the next block, adding one to the chain when it has no more.
    void NextBlock();
    const char* AddOversized(const char* pszName, std::size_t n);

    // The blocks in chain order: block 0 has the run m_runs[0] to itself, blocks
    // 2k - 1 and 2k share the run m_runs[k].
    std::vector<char*> m_blocks;
    std::vector<void*> m_runs;
    std::size_t m_nCurrent;
    char* m_pWrite;
    // The current block's last byte, which is never written.
    char* m_pLast;
    // Blocks of a single name longer than a block; they go at the next Reset.
    std::vector<std::unique_ptr<char[]>> m_oversized;
};
