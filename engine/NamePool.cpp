#include "engine/NamePool.h"

#include "platform/system/memory/BulkMemory.h"

#include <cstring>

static_assert(BULK_RUN_SIZE == 2 * CNamePool::BLOCK_SIZE);

CNamePool::CNamePool() : m_nCurrent(0), m_pWrite(nullptr), m_pLast(nullptr) {
    // The first block, which is all that most walks need, has a run of its
    // own; the blocks after it come in pairs.
    m_runs.push_back(AllocateBulk(BLOCK_SIZE));
    m_blocks.push_back(static_cast<char*>(m_runs[0]));
    m_pWrite = m_blocks[0];
    m_pLast = m_pWrite + BLOCK_SIZE - 1;
}

CNamePool::~CNamePool() {
    for (void* pRun : m_runs)
        FreeBulk(pRun, BULK_RUN_SIZE);
}

const char* CNamePool::AddName(const char* pszName) {
    return AddName(pszName, std::strlen(pszName));
}

const char* CNamePool::AddName(const char* pszName, std::size_t nLength) {
    std::size_t n = nLength + 1;
    // A block's last byte is never written: a name that would reach it moves on.
    // What is left of a block is below BLOCK_SIZE, so a name that fits here is
    // no oversized one.
    if (n > static_cast<std::size_t>(m_pLast - m_pWrite)) {
        if (n >= BLOCK_SIZE)
            return AddOversized(pszName, n);
        NextBlock();
    }
    char* pCopy = m_pWrite;
    std::memcpy(pCopy, pszName, n);
    m_pWrite += n;
    return pCopy;
}

void CNamePool::NextBlock() {
    ++m_nCurrent;
    if (m_nCurrent == m_blocks.size()) {
        if (m_blocks.size() % 2 == 1) {
            m_runs.push_back(AllocateBulk(BULK_RUN_SIZE));
            m_blocks.push_back(static_cast<char*>(m_runs.back()));
        } else {
            m_blocks.push_back(m_blocks.back() + BLOCK_SIZE);
        }
    }
    m_pWrite = m_blocks[m_nCurrent];
    m_pLast = m_pWrite + BLOCK_SIZE - 1;
}

const char* CNamePool::AddOversized(const char* pszName, std::size_t n) {
    m_oversized.emplace_back(new char[n]);
    std::memcpy(m_oversized.back().get(), pszName, n);
    return m_oversized.back().get();
}

void CNamePool::Reset() {
    m_nCurrent = 0;
    m_pWrite = m_blocks[0];
    m_pLast = m_pWrite + BLOCK_SIZE - 1;
    m_oversized.clear();
}
