// Files read whole, and read after a start they are compared with as they are
// read, which goes by chunks of 64 KiB: starts and rests of sizes around a
// chunk's, a difference at the first byte, at the last of the start and in a
// later chunk, files shorter than the start, and what is no plain file.
#include "platform/system/files/WholeFile.h"
#include "support/TempTree.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <sys/stat.h>

namespace {

constexpr std::size_t CHUNK = 65536;

// Bytes of every value, NUL among them.
std::string Bytes(std::size_t nSize, std::uint32_t nSeed) {
    std::mt19937 random(nSeed);
    std::string bytes(nSize, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random());
    return bytes;
}

std::string Flipped(std::string bytes, std::size_t nAt) {
    bytes[nAt] = static_cast<char>(bytes[nAt] ^ 0x5a);
    return bytes;
}

struct AfterRead {
    FileRead result;
    bool bBegins;
    std::string rest;
};

AfterRead ReadAfter(const std::string& path, const std::string& start) {
    // Both as a reader from before would leave them.
    AfterRead read{FileRead::Failed, !start.empty(), "left from before"};
    read.result = ReadFileAfter(path.c_str(), start, read.rest, read.bBegins);
    return read;
}

TEST(whole_file_test, a_file_that_begins_with_the_start_gives_the_rest) {
    CTempFolder folder;
    for (std::size_t nStart :
         {std::size_t{0}, std::size_t{1}, CHUNK - 1, CHUNK, CHUNK + 1, std::size_t{200000}}) {
        for (std::size_t nRest : {0u, 1u, 24u, 70000u}) {
            SCOPED_TRACE("start " + std::to_string(nStart) + ", rest " + std::to_string(nRest));
            const std::string start = Bytes(nStart, 1);
            const std::string rest = Bytes(nRest, 2);
            folder.Put(start + rest);
            const AfterRead read = ReadAfter(folder.Path(), start);
            EXPECT_EQ(read.result, FileRead::Read);
            EXPECT_TRUE(read.bBegins);
            EXPECT_TRUE(read.rest == rest) << read.rest.size() << " bytes kept";
        }
    }
}

TEST(whole_file_test, a_file_that_does_not_begin_with_the_start_gives_nothing) {
    struct Row {
        const char* pszName;
        std::size_t nStart;
        // The file: the start with the byte at nFlip changed, then nMore bytes;
        // or with nCut bytes of its end cut.
        std::size_t nFlip;
        std::size_t nMore;
        std::size_t nCut;
    };
    const std::size_t NONE = ~std::size_t{0};
    const Row rows[] = {
        {"at the first byte", 200000, 0, 100, 0},
        {"at the only byte", 1, 0, 100, 0},
        {"at the last byte of a start of one chunk less a byte", CHUNK - 1, CHUNK - 2, 100, 0},
        {"at the last byte of a start of one chunk", CHUNK, CHUNK - 1, 100, 0},
        {"at the last byte of a start of one chunk and a byte", CHUNK + 1, CHUNK, 100, 0},
        {"at the last byte of a long start", 200000, 199999, 100, 0},
        {"at the last byte of the start, which is the file", 200000, 199999, 0, 0},
        {"at the first byte of the second chunk", 200000, CHUNK, 100, 0},
        {"inside the second chunk", 200000, CHUNK + 1000, 100, 0},
        {"inside the third chunk", 200000, 2 * CHUNK + 7, 100, 0},
        {"a byte short", 200000, NONE, 0, 1},
        {"a chunk's byte short", CHUNK, NONE, 0, 1},
        {"a chunk and a byte short", CHUNK + 1, NONE, 0, 1},
        {"empty", 10, NONE, 0, 10},
        {"half", 200000, NONE, 0, 100000},
    };
    CTempFolder folder;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszName);
        const std::string start = Bytes(row.nStart, 3);
        std::string file = row.nFlip == NONE ? start : Flipped(start, row.nFlip);
        file = file.substr(0, file.size() - row.nCut) + Bytes(row.nMore, 4);
        folder.Put(file);
        const AfterRead read = ReadAfter(folder.Path(), start);
        EXPECT_EQ(read.result, FileRead::Read);
        EXPECT_FALSE(read.bBegins);
        EXPECT_EQ(read.rest.size(), 0u);
    }
}

// Whether such a file begins with the start is left unsaid; the rest is
// emptied as a whole read empties its text.
TEST(whole_file_test, what_cannot_be_read_after_a_start_says_why) {
    CTempFolder folder;
    ASSERT_EQ(::mkfifo(folder.Path("fifo").c_str(), 0600), 0);
    folder.Folder("folder");
    for (const char* pszStart : {"", "start"}) {
        SCOPED_TRACE(std::string("start '") + pszStart + "'");
        EXPECT_EQ(ReadAfter(folder.Path("missing"), pszStart).result, FileRead::Missing);
        EXPECT_EQ(ReadAfter(folder.Path("missing"), pszStart).rest, "");
        for (const char* pszName : {"fifo", "folder"}) {
            SCOPED_TRACE(pszName);
            errno = 0;
            const AfterRead read = ReadAfter(folder.Path(pszName), pszStart);
            EXPECT_EQ(read.result, FileRead::Failed);
            EXPECT_EQ(errno, EINVAL);
            EXPECT_EQ(read.rest, "");
            EXPECT_FALSE(read.bBegins) << "nothing was read";
        }
    }
}

TEST(whole_file_test, room_asked_for_is_there_beyond_the_text) {
    CTempFolder folder;
    for (std::size_t nSize : {std::size_t{0}, std::size_t{1}, CHUNK, std::size_t{200000}}) {
        const std::string bytes = Bytes(nSize, 5);
        folder.Put(bytes);
        for (std::size_t nRoom : {0u, 1u, 24u, 100000u}) {
            SCOPED_TRACE(std::to_string(nSize) + " bytes, room for " + std::to_string(nRoom));
            std::string whole = "left from before";
            ASSERT_EQ(ReadWholeFile(folder.Path().c_str(), whole), FileRead::Read);
            std::string roomy = "left from before";
            ASSERT_EQ(ReadWholeFileWithRoom(folder.Path().c_str(), nRoom, roomy), FileRead::Read);
            EXPECT_TRUE(whole == bytes);
            EXPECT_TRUE(roomy == bytes);
            EXPECT_GE(roomy.capacity(), nSize + nRoom);
        }
    }
    std::string text;
    EXPECT_EQ(ReadWholeFileWithRoom(folder.Path("missing").c_str(), 10, text), FileRead::Missing);
}

} // namespace
