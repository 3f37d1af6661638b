#include "RecordedBulkMemory.h"
#include "engine/NamePool.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

constexpr std::size_t BLOCK = CNamePool::BLOCK_SIZE;

// A name that takes n bytes of a block, its terminator included.
std::string NameTaking(std::size_t n, char c = 'x') {
    return std::string(n - 1, c);
}

// The chain of the pool made next, as its bulk runs show it: block 0 has the
// first run to itself, blocks 2k - 1 and 2k share run k.
class CPoolRuns {
  public:
    CPoolRuns() : m_nFirst(BulkRuns().size()) {}
    std::size_t Count() const { return BulkRuns().size() - m_nFirst; }
    const BulkRun& Run(std::size_t k) const { return BulkRuns().at(m_nFirst + k); }
    const char* Block(std::size_t i) const {
        return Run((i + 1) / 2).pStart + (i > 0 && i % 2 == 0 ? BLOCK : 0);
    }

  private:
    std::size_t m_nFirst;
};

TEST(name_pool_test, names_pack_one_behind_the_other_from_the_first_block) {
    CPoolRuns runs;
    CNamePool pool;
    ASSERT_EQ(runs.Count(), 1u);
    const char* pszFirst = pool.AddName("first");
    const char* pszSecond = pool.AddName("");
    const char* pszThird = pool.AddName("third");
    EXPECT_EQ(pszFirst, runs.Block(0));
    EXPECT_EQ(pszSecond, pszFirst + 6);
    EXPECT_EQ(pszThird, pszSecond + 1);
    EXPECT_STREQ(pszFirst, "first");
    EXPECT_STREQ(pszSecond, "");
    EXPECT_STREQ(pszThird, "third");
}

TEST(name_pool_test, a_name_moves_on_when_its_terminator_would_take_the_last_byte) {
    struct Row {
        std::size_t nUsed;
        std::size_t nName;
        bool bStays;
    } rows[] = {
        {0x80000, 0x7FFFF, true},                       // used + n = 0xFFFFF
        {0x80000, 0x80000, false},                      // used + n = 0x100000
        {0xFFFFE, 1, true},        {0xFFFFF, 1, false}, // even the empty name
        {1, 0xFFFFE, true},        {0, 0xFFFFF, true},  // the longest name a block takes
    };
    for (const Row& row : rows) {
        CPoolRuns runs;
        CNamePool pool;
        if (row.nUsed)
            pool.AddName(NameTaking(row.nUsed).c_str());
        std::string name = NameTaking(row.nName, 'n');
        const char* pszName = pool.AddName(name.c_str());
        if (row.bStays) {
            EXPECT_EQ(pszName, runs.Block(0) + row.nUsed) << row.nUsed << " + " << row.nName;
            EXPECT_EQ(runs.Count(), 1u);
        } else {
            ASSERT_EQ(runs.Count(), 2u) << row.nUsed << " + " << row.nName;
            EXPECT_EQ(pszName, runs.Block(1));
        }
        EXPECT_EQ(pszName, name);
    }
}

TEST(name_pool_test, reset_reuses_the_blocks_in_order_and_the_chain_never_shrinks) {
    CPoolRuns runs;
    CNamePool pool;
    // Two halves of a block fill it but for its last byte; three blocks' worth.
    std::string half = NameTaking(0x80000);
    std::string rest = NameTaking(0x7FFFF);
    auto fillBlocks = [&](int nBlocks) {
        const char* pszFirst[3] = {};
        for (int i = 0; i < nBlocks; ++i) {
            pszFirst[i] = pool.AddName(half.c_str());
            pool.AddName(rest.c_str());
        }
        return std::to_array(pszFirst);
    };
    auto first = fillBlocks(3);
    ASSERT_EQ(runs.Count(), 2u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(first[i], runs.Block(i));

    pool.Reset();
    auto again = fillBlocks(3);
    EXPECT_EQ(again, first);
    EXPECT_EQ(runs.Count(), 2u) << "no memory allocated while the chain has room";
    const char* pszFourth = pool.AddName("fourth");
    ASSERT_EQ(runs.Count(), 3u);
    EXPECT_EQ(pszFourth, runs.Block(3));

    pool.Reset();
    const char* pszSmall = pool.AddName("small");
    EXPECT_EQ(pszSmall, runs.Block(0));
    EXPECT_EQ(runs.Count(), 3u);
}

TEST(name_pool_test, a_name_longer_than_a_block_gets_one_of_its_own) {
    CPoolRuns runs;
    CNamePool pool;
    const char* pszBefore = pool.AddName("before");
    for (std::size_t n : {BLOCK, BLOCK + 1, 3 * BLOCK}) {
        std::string huge = NameTaking(n, 'h');
        const char* pszHuge = pool.AddName(huge.c_str());
        EXPECT_EQ(std::strlen(pszHuge), n - 1);
        EXPECT_EQ(pszHuge, huge);
        for (std::size_t k = 0; k < runs.Count(); ++k)
            EXPECT_FALSE(pszHuge >= runs.Run(k).pStart &&
                         pszHuge < runs.Run(k).pStart + BULK_RUN_SIZE)
                << "written into a block of the chain";
    }
    EXPECT_EQ(runs.Count(), 1u);
    // The names around it are where they would be without it.
    EXPECT_EQ(pool.AddName("after"), pszBefore + 7);
    EXPECT_STREQ(pszBefore, "before");
    pool.Reset();
    EXPECT_EQ(pool.AddName("again"), runs.Block(0));
}

} // namespace
