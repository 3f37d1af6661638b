#pragma once
// A set of path hashes (engine/PathHash.h), made once and then only asked:
// the files a no-repeat history holds for one search, asked about every file
// of the tables.
//
// Open addressing over the hashes, which are random already: the low bits of
// one pick its first slot. 0 marks a free slot; the hash 0 is told apart.
// Ahead of the slots, one bit per hash among 2^22, from the hash's high bits:
// small enough to stay in the processor's cache, it turns away nearly every
// file not drawn without a look at the slots, which would miss the cache.

#include <cstddef>
#include <cstdint>
#include <vector>

class CHashSet {
  public:
    explicit CHashSet(const std::vector<std::uint64_t>& hashes) : m_filter(FILTER_BITS / 64) {
        std::size_t nSize = 16;
        while (nSize < 2 * hashes.size())
            nSize *= 2;
        m_slots.assign(nSize, 0);
        m_nMask = nSize - 1;
        for (std::uint64_t nHash : hashes) {
            const std::size_t nBit = FilterBit(nHash);
            m_filter[nBit / 64] |= std::uint64_t{1} << (nBit % 64);
            if (nHash == 0) {
                m_bZero = true;
                continue;
            }
            std::size_t i = nHash & m_nMask;
            while (m_slots[i] != 0 && m_slots[i] != nHash)
                i = (i + 1) & m_nMask;
            m_slots[i] = nHash;
        }
    }
    bool Contains(std::uint64_t nHash) const { return MayContain(nHash) && SlotsContain(nHash); }

    // Contains in two steps, for a caller that fetches what each step reads
    // ahead of it, while it has other work to do: false from MayContain, or
    // else SlotsContain, tells.
    bool MayContain(std::uint64_t nHash) const {
        const std::size_t nBit = FilterBit(nHash);
        return (m_filter[nBit / 64] >> (nBit % 64) & 1) != 0;
    }
    bool SlotsContain(std::uint64_t nHash) const {
        if (nHash == 0)
            return m_bZero;
        for (std::size_t i = nHash & m_nMask; m_slots[i] != 0; i = (i + 1) & m_nMask)
            if (m_slots[i] == nHash)
                return true;
        return false;
    }
    void FetchFilterOf(std::uint64_t nHash) const {
        __builtin_prefetch(&m_filter[FilterBit(nHash) / 64]);
    }
    void FetchSlotsOf(std::uint64_t nHash) const { __builtin_prefetch(&m_slots[nHash & m_nMask]); }

  private:
    static constexpr std::size_t FILTER_BITS = std::size_t{1} << 22;
    static std::size_t FilterBit(std::uint64_t nHash) {
        return static_cast<std::size_t>(nHash >> 40) & (FILTER_BITS - 1);
    }

    std::vector<std::uint64_t> m_filter;
    std::vector<std::uint64_t> m_slots;
    std::size_t m_nMask = 0;
    bool m_bZero = false;
};
