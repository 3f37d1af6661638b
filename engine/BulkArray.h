#pragma once
// A growable array of plain values (no constructors, no destructors) in bulk
// memory (platform/system/memory/BulkMemory.h), in the order appended. It
// doubles its storage when full, moving the pages instead of copying them, so
// that each page of a large array is written once; clearing keeps the storage.

#include "platform/system/memory/BulkMemory.h"

#include <cstddef>
#include <span>
#include <type_traits>

template <class T> class CBulkArray {
    static_assert(std::is_trivially_copyable_v<T>);

  public:
    explicit CBulkArray(std::size_t nReserved)
        : m_pItems(static_cast<T*>(AllocateBulk(nReserved * sizeof(T)))), m_nCapacity(nReserved) {}
    ~CBulkArray() { FreeBulk(m_pItems, m_nCapacity * sizeof(T)); }
    CBulkArray(const CBulkArray&) = delete;
    CBulkArray& operator=(const CBulkArray&) = delete;

    std::size_t GetSize() const { return m_nSize; }
    const T& operator[](std::size_t nIndex) const { return m_pItems[nIndex]; }
    std::span<const T> Items() const { return {m_pItems, m_nSize}; }
    void Append(const T& item) {
        if (m_nSize == m_nCapacity)
            Grow();
        m_pItems[m_nSize++] = item;
    }
    void Clear() { m_nSize = 0; }

  private:
    void Grow() {
        const std::size_t nCapacity = m_nCapacity ? 2 * m_nCapacity : 1;
        m_pItems =
            static_cast<T*>(GrowBulk(m_pItems, m_nCapacity * sizeof(T), nCapacity * sizeof(T)));
        m_nCapacity = nCapacity;
    }

    T* m_pItems;
    std::size_t m_nSize = 0;
    std::size_t m_nCapacity;
};
