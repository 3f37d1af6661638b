// The entries a no-repeat draw leaves out, kept one bit each under a tree of
// one node per 64, against a plain model: a flag per entry and a scan for the
// k-th one kept. Tables of every size up to a few words, around each word's
// end and of a few thousand entries, marked one at a time, by words as the
// walk notes them and by the history's hashes, cleared, and picked at every
// rank left; and the set of hashes those marks ask, against a standard set.
#include "engine/DrawnEntries.h"
#include "engine/HashSet.h"
#include "engine/PathHash.h"
#include "engine/SearchTables.h"
#include "engine/TableHashes.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

// Fills the tables with nCount files spread over a few folders, each path
// its own.
void FillTables(SearchTables& tables, std::size_t nCount) {
    tables.folderTable.Clear();
    tables.fileTable.Clear();
    tables.namePool.Reset();
    tables.folderTable.Append(TableEntry{-1, 0, tables.namePool.AddName("/srv/music")});
    for (std::int32_t i = 1; i < 5; ++i)
        tables.folderTable.Append(
            TableEntry{i / 2, 0, tables.namePool.AddName(("disc " + std::to_string(i)).c_str())});
    for (std::size_t k = 0; k < nCount; ++k)
        tables.fileTable.Append(
            TableEntry{static_cast<std::int32_t>(k % 5), 0,
                       tables.namePool.AddName(("track " + std::to_string(k)).c_str())});
}

// The simple version: a flag per entry, the k-th kept entry found by a scan.
struct MarksModel {
    std::vector<bool> marked;

    std::vector<std::size_t> Kept() const {
        std::vector<std::size_t> kept;
        for (std::size_t k = 0; k < marked.size(); ++k)
            if (!marked[k])
                kept.push_back(k);
        return kept;
    }
};

// GetRemaining, and Pick at 0, at the largest fraction below 1, at a fraction
// inside every rank left and at a few random ones, as the model gives them.
void ExpectSame(const CDrawnEntries& entries, const MarksModel& model, std::mt19937_64& random) {
    const std::vector<std::size_t> kept = model.Kept();
    ASSERT_EQ(entries.GetRemaining(), kept.size());
    if (kept.empty())
        return;
    std::vector<double> fractions = {0.0, std::nextafter(1.0, 0.0)};
    for (std::size_t r = 0; r < kept.size(); ++r)
        fractions.push_back((static_cast<double>(r) + 0.5) / static_cast<double>(kept.size()));
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    for (int i = 0; i < 16; ++i)
        fractions.push_back(uniform(random));
    for (double dRandom : fractions) {
        const auto nRank = static_cast<std::size_t>(static_cast<double>(kept.size()) * dRandom);
        ASSERT_EQ(entries.Pick(dRandom), kept[nRank])
            << "fraction " << dRandom << ", rank " << nRank << " of " << kept.size();
    }
}

// Random entries, each with chance dDensity, as words the way the walk hands
// its notes over: bit k % 64 of word k / 64, as many words as reach the last.
std::vector<std::uint64_t> RandomWords(std::size_t nCount, double dDensity,
                                       std::mt19937_64& random) {
    std::bernoulli_distribution chosen(dDensity);
    std::vector<std::uint64_t> words;
    for (std::size_t k = 0; k < nCount; ++k) {
        if (!chosen(random))
            continue;
        if (words.size() <= k / 64)
            words.resize(k / 64 + 1);
        words[k / 64] |= std::uint64_t{1} << (k % 64);
    }
    return words;
}

enum class Step { Mark, MarkAgain, MarkAllButOne, MarkBits, MarkHashes, Clear };

// One step on both, with the entries it picks drawn at random.
void Apply(Step step, CDrawnEntries& entries, MarksModel& model, std::mt19937_64& random) {
    const std::size_t nCount = model.marked.size();
    std::uniform_int_distribution<std::size_t> anyEntry(0, nCount - 1);
    std::uniform_real_distribution<double> anyDensity(0.0, 0.5);
    switch (step) {
    case Step::Mark:
        for (int i = 0; i < 3; ++i) {
            const std::size_t k = anyEntry(random);
            entries.Mark(k);
            model.marked[k] = true;
        }
        break;
    case Step::MarkAgain:
        for (std::size_t k = 0; k < nCount; ++k)
            if (model.marked[k]) {
                entries.Mark(k);
                break;
            }
        break;
    case Step::MarkAllButOne: {
        const std::size_t nLeft = anyEntry(random);
        for (std::size_t k = 0; k < nCount; ++k)
            if (k != nLeft) {
                entries.Mark(k);
                model.marked[k] = true;
            }
        break;
    }
    case Step::MarkBits: {
        const std::vector<std::uint64_t> words = RandomWords(nCount, anyDensity(random), random);
        entries.MarkBits(words);
        for (std::size_t k = 0; k < nCount; ++k)
            if (k / 64 < words.size() && (words[k / 64] >> (k % 64) & 1))
                model.marked[k] = true;
        break;
    }
    case Step::MarkHashes: {
        // Some files', and hashes that no file has: gone files, the search's
        // folder's own (0) and neighbours of the files' that share their
        // filter bit.
        std::vector<std::uint64_t> drawn = {0, HashOfBytes("gone")};
        std::bernoulli_distribution chosen(anyDensity(random));
        for (std::size_t k = 0; k < nCount; ++k) {
            if (chosen(random)) {
                drawn.push_back(entries.HashOf(k));
                model.marked[k] = true;
            } else if (chosen(random)) {
                drawn.push_back(entries.HashOf(k) ^ 1);
            }
        }
        entries.MarkHashes(CHashSet(drawn));
        break;
    }
    case Step::Clear:
        entries.Clear();
        model.marked.assign(nCount, false);
        break;
    }
}

TEST(drawn_entries_test, marks_and_picks_are_those_of_a_flag_per_entry) {
    std::vector<std::size_t> counts;
    for (std::size_t n = 1; n <= 200; ++n)
        counts.push_back(n);
    for (std::size_t nWords : {4u, 8u, 16u, 47u, 64u})
        for (std::size_t n : {64 * nWords - 1, 64 * nWords, 64 * nWords + 1})
            counts.push_back(n);
    counts.push_back(3000);
    counts.push_back(5000);
    // Marks of each kind first on untouched entries, then on marked ones, a
    // clear in the middle, and the tree updated one entry at a time after it
    // was built from words or hashes.
    const Step steps[] = {Step::Mark,       Step::Mark,       Step::MarkBits,      Step::Mark,
                          Step::MarkAgain,  Step::MarkHashes, Step::Mark,          Step::Clear,
                          Step::MarkHashes, Step::MarkBits,   Step::MarkAgain,     Step::Clear,
                          Step::MarkBits,   Step::Mark,       Step::MarkAllButOne, Step::MarkAgain,
                          Step::MarkBits,   Step::Clear,      Step::MarkAllButOne, Step::Mark};
    SearchTables tables;
    for (std::size_t nCount : counts) {
        SCOPED_TRACE(std::to_string(nCount) + " entries");
        FillTables(tables, nCount);
        const std::span<const std::uint64_t> files = TableFileHashes(tables);
        ASSERT_EQ(std::unordered_set<std::uint64_t>(files.begin(), files.end()).size(), nCount)
            << "the model takes each file's hash for its own";
        std::mt19937_64 random(nCount);
        CDrawnEntries entries(tables);
        MarksModel model{std::vector<bool>(nCount, false)};
        ExpectSame(entries, model, random);
        for (std::size_t i = 0; i < std::size(steps); ++i) {
            SCOPED_TRACE("step " + std::to_string(i));
            Apply(steps[i], entries, model, random);
            ExpectSame(entries, model, random);
            if (testing::Test::HasFatalFailure())
                return;
        }
    }
}

TEST(drawn_entries_test, an_empty_table_leaves_nothing_to_pick) {
    SearchTables tables;
    FillTables(tables, 0);
    CDrawnEntries entries(tables);
    entries.MarkHashes(CHashSet({0, HashOfBytes("gone")}));
    entries.MarkBits({});
    EXPECT_EQ(entries.GetRemaining(), 0u);
}

// Hashes that share their first slot (their low bits), the last slot's among
// them so that probing wraps to the first, and their filter bit (their high
// bits), with 0, which marks a free slot, in the set or not.
TEST(drawn_entries_test, the_hash_set_holds_exactly_its_hashes) {
    std::mt19937_64 random(7);
    for (std::size_t nSize : {0u, 1u, 7u, 8u, 9u, 16u, 17u, 100u, 1000u}) {
        for (bool bZero : {false, true}) {
            SCOPED_TRACE(std::to_string(nSize) + " hashes, 0 " + (bZero ? "in" : "out"));
            std::vector<std::uint64_t> hashes;
            std::vector<std::uint64_t> others = {0, 1, ~std::uint64_t{0}};
            for (std::size_t i = 0; i < nSize; ++i) {
                const std::uint64_t nRandom = random();
                switch (i % 4) {
                case 0:
                    hashes.push_back(nRandom);
                    break;
                case 1:
                    // The low bits of the last slot of any size up to 2^16.
                    hashes.push_back(nRandom | 0xffff);
                    break;
                case 2:
                    hashes.push_back(hashes.back());
                    break;
                case 3:
                    hashes.push_back((nRandom & ~std::uint64_t{0xffff}) | (i & 0xff));
                    break;
                }
                others.push_back(hashes.back() ^ 1);
                others.push_back(hashes.back() + (std::uint64_t{1} << 20));
                others.push_back(nRandom ^ (std::uint64_t{1} << 63));
            }
            if (bZero)
                hashes.push_back(0);
            const CHashSet set(hashes);
            const std::unordered_set<std::uint64_t> model(hashes.begin(), hashes.end());
            for (std::uint64_t nHash : hashes) {
                EXPECT_TRUE(set.MayContain(nHash)) << nHash;
                EXPECT_TRUE(set.SlotsContain(nHash)) << nHash;
                EXPECT_TRUE(set.Contains(nHash)) << nHash;
            }
            for (std::uint64_t nHash : others) {
                EXPECT_EQ(set.SlotsContain(nHash), model.contains(nHash)) << nHash;
                EXPECT_EQ(set.Contains(nHash), model.contains(nHash)) << nHash;
            }
        }
    }
}

} // namespace
