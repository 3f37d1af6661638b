#include "engine/NamePool.h"

#include <cstring>

CNamePool::CNamePool() : m_nCurrent(0), m_pWrite(nullptr) {
    m_blocks.emplace_back(new char[BLOCK_SIZE]);
    m_pWrite = m_blocks[0].get();
}

const char* CNamePool::AddName(const char* pszName) {
    std::size_t n = std::strlen(pszName) + 1;
    if (n >= BLOCK_SIZE) {
        m_oversized.emplace_back(new char[n]);
        std::memcpy(m_oversized.back().get(), pszName, n);
        return m_oversized.back().get();
    }
    std::size_t used = static_cast<std::size_t>(m_pWrite - m_blocks[m_nCurrent].get());
    // A block's last byte is never written: a sum of exactly BLOCK_SIZE moves on.
    if (used + n >= BLOCK_SIZE) {
        ++m_nCurrent;
        if (m_nCurrent == m_blocks.size())
            m_blocks.emplace_back(new char[BLOCK_SIZE]);
        m_pWrite = m_blocks[m_nCurrent].get();
    }
    char* pCopy = m_pWrite;
    std::memcpy(pCopy, pszName, n);
    m_pWrite += n;
    return pCopy;
}

void CNamePool::Reset() {
    m_nCurrent = 0;
    m_pWrite = m_blocks[0].get();
    m_oversized.clear();
}
