#include "engine/MersenneTwister.h"

#include <gtest/gtest.h>
#include <random>

namespace {

TEST(mersenne_twister_test, published_check_values) {
    CMersenneTwister random;
    random.Seed(5489);
    EXPECT_EQ(random.NextWord(), 3499211612u);
    EXPECT_EQ(random.NextWord(), 581869302u);
    EXPECT_EQ(random.NextWord(), 3890346734u);
    for (int i = 4; i < 10000; ++i)
        random.NextWord();
    EXPECT_EQ(random.NextWord(), 4123659995u);
}

TEST(mersenne_twister_test, words_equal_the_standard_engine_across_several_renewals) {
    // std::mt19937 is the same generator, written independently: a renewal at the
    // wrong draw, or a step of it in the wrong order, shows as a different word.
    for (DWORD dwSeed : {0u, 1u, 5489u, 19650218u, 0x80000000u, 0xFFFFFFFFu}) {
        CMersenneTwister random;
        random.Seed(dwSeed);
        std::mt19937 reference(dwSeed);
        for (int i = 1; i <= 3 * CMersenneTwister::STATE_WORDS + 5; ++i) {
            DWORD dwExpected = static_cast<DWORD>(reference());
            ASSERT_EQ(random.NextWord(), dwExpected) << "seed " << dwSeed << ", draw " << i;
        }
    }
}

TEST(mersenne_twister_test, seeding_again_starts_over) {
    CMersenneTwister random;
    random.Seed(42);
    for (int i = 0; i < 700; ++i)
        random.NextWord();
    random.Seed(5489);
    EXPECT_EQ(random.NextWord(), 3499211612u);
    CMersenneTwister unseeded;
    EXPECT_EQ(unseeded.NextWord(), 3499211612u) << "the reference code's default seed";
}

TEST(mersenne_twister_test, refill_restarts_at_the_renewed_first_word) {
    CMersenneTwister random;
    random.Seed(5489);
    random.Refill();
    // The first draw after seeding renews the state once and hands out its word 0;
    // an explicit renewal right after seeding leads to the same word.
    EXPECT_EQ(random.NextWord(), 3499211612u);
}

TEST(mersenne_twister_test, fractions) {
    struct Row {
        DWORD dwWord;
        double dExpected;
    } rows[] = {
        {0u, 0.0},
        {1u, 2.3283064365386963e-10},
        {0x80000000u, 0.5},
        {0xFFFFFFFFu, 0.99999999976716936},
    };
    for (const Row& row : rows)
        EXPECT_EQ(CMersenneTwister::FractionOf(row.dwWord), row.dExpected) << row.dwWord;
    EXPECT_LT(CMersenneTwister::FractionOf(0xFFFFFFFFu), 1.0);

    CMersenneTwister words, fractions;
    words.Seed(7);
    fractions.Seed(7);
    for (int i = 0; i < 1000; ++i) {
        DWORD dwWord = words.NextWord();
        double dFraction = fractions.NextFraction();
        ASSERT_EQ(dFraction, dwWord / 4294967296.0);
        ASSERT_EQ(dFraction >= 0.5, (dwWord & 0x80000000u) != 0);
    }
}

} // namespace
