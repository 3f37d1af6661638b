/*
 * Holds movable global memory blocks to zeroed content, a counted lock, a handle that goes dead
 * once freed, and a null result for sizes that cannot be had.
 */
#include "platform/system/memory/GlobalMemory.h"

#include <cstdint>
#include <gtest/gtest.h>

namespace {

TEST(global_memory_test, block_is_zero_filled_and_lent_out_by_lock) {
    HGLOBAL hMem = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 37);
    ASSERT_NE(hMem, nullptr);
    EXPECT_EQ(GlobalSize(hMem), 37u);
    auto* pBytes = static_cast<unsigned char*>(GlobalLock(hMem));
    ASSERT_NE(pBytes, nullptr);
    for (int i = 0; i < 37; ++i)
        EXPECT_EQ(pBytes[i], 0) << "byte " << i;
    pBytes[36] = 0x5A;
    // Locks nest; the block stays where it is.
    EXPECT_EQ(GlobalLock(hMem), pBytes);
    EXPECT_TRUE(GlobalUnlock(hMem));
    // Two locks were taken, so the first unlock gives TRUE (one still held) and this one FALSE
    // because the count reaches 0, which is no failure.
    EXPECT_FALSE(GlobalUnlock(hMem));
    EXPECT_FALSE(GlobalUnlock(hMem)) << "unlocked more often than locked";
    EXPECT_EQ(static_cast<unsigned char*>(GlobalLock(hMem))[36], 0x5A);
    GlobalUnlock(hMem);
    EXPECT_EQ(GlobalFree(hMem), nullptr);
}

TEST(global_memory_test, a_freed_handle_names_nothing) {
    HGLOBAL hMem = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 4);
    ASSERT_NE(hMem, nullptr);
    ASSERT_EQ(GlobalFree(hMem), nullptr);
    EXPECT_EQ(GlobalLock(hMem), nullptr);
    EXPECT_EQ(GlobalSize(hMem), 0u);
    EXPECT_EQ(GlobalFree(hMem), hMem) << "a second free must fail, not free again";
    EXPECT_EQ(GlobalLock(nullptr), nullptr);
}

TEST(global_memory_test, allocation_beyond_memory_gives_null) {
    // A size near the top may wrap once a header is added: SIZE_MAX - 8 plus 16 bytes is 7, a
    // request that would succeed.
    for (std::size_t cbSize : {SIZE_MAX, SIZE_MAX - 8, SIZE_MAX / 2}) {
        EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, cbSize), nullptr) << cbSize;
    }
}

} // namespace
