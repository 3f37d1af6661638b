// The transfers run here on a recording clipboard and memory of the test's own,
// so that every step can be made to fail and every block can be read back as
// the clipboard received it.

#include "actions/ClipboardTransfers.h"
#include "platform/desktop/Clipboard.h"
#include "platform/system/memory/GlobalMemory.h"
#include "platform/system/process/Sleep.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

struct FakeBlock {
    UINT uFlags;
    Bytes bytes;
};

// The state behind the clipboard, memory and sleep functions below: the faults to make, the blocks
// handed out, what was placed, and a log of the calls in order. A default one makes no fault,
// since calls are counted from 1 and a fault number of 0 is never reached.
struct FakeClipboard {
    // Faults to make: the nth call (1-based) of an operation fails.
    int nFailAlloc = 0;
    int nFailLock = 0;
    int nOpenFailures = 0; // the first n opens fail
    bool bFailEmpty = false;
    std::set<UINT> failedFormats;
    bool bFailFiles = false;

    int nAllocs = 0, nLocks = 0;
    // Handles count up from 0x100, so none is null and none is given out again after its block is
    // freed.
    std::intptr_t nNextHandle = 0x100;
    std::map<HGLOBAL, FakeBlock> live;
    // A taken block also stays in live, so its flags can still be read, but locking or freeing it
    // counts as a bad call.
    std::set<HGLOBAL> taken; // by the clipboard
    std::map<UINT, Bytes> placed;
    // The file list placed, as the desktop layer was handed it.
    std::optional<std::pair<std::vector<std::string>, FilePaste>> files;
    std::vector<std::string> log;
    std::vector<DWORD> sleeps;
    bool bOpen = false;
    int nBadCalls = 0; // a call that the clipboard's users must never make

    // Blocks still the caller's: everything allocated and neither freed nor taken.
    std::size_t CallerBlocks() const {
        std::size_t n = 0;
        for (const auto& entry : live)
            n += taken.count(entry.first) ? 0 : 1;
        return n;
    }
};

// Set by the fixture for the length of one test. The functions below use it without a null check,
// so a transfer may run only inside a test of that fixture.
FakeClipboard* g_fake = nullptr;

} // namespace

HGLOBAL GlobalAlloc(UINT uFlags, std::size_t dwBytes) {
    g_fake->log.push_back("alloc");
    // The call is logged and counted before the fault is decided, so a failed allocation still
    // shows in the log.
    if (++g_fake->nAllocs == g_fake->nFailAlloc)
        return nullptr;
    auto hMem = reinterpret_cast<HGLOBAL>(g_fake->nNextHandle++);
    // Not zero-filled here: the transfers ask for zero filling, the real blocks
    // give it, and whatever they leave unwritten must show.
    g_fake->live[hMem] = FakeBlock{uFlags, Bytes(dwBytes, 0xEE)};
    if (uFlags & GMEM_ZEROINIT)
        g_fake->live[hMem].bytes.assign(dwBytes, 0);
    return hMem;
}

void* GlobalLock(HGLOBAL hMem) {
    g_fake->log.push_back("lock");
    if (++g_fake->nLocks == g_fake->nFailLock)
        return nullptr;
    auto it = g_fake->live.find(hMem);
    // Once the clipboard has taken a block, its former owner may no longer touch it, so this is as
    // wrong as locking an unknown or freed handle.
    if (it == g_fake->live.end() || g_fake->taken.count(hMem)) {
        ++g_fake->nBadCalls;
        return nullptr;
    }
    // A block of size 0 still needs an address.
    it->second.bytes.reserve(1);
    // The address stays good while other blocks are allocated, because the entries of a map do not
    // move.
    return it->second.bytes.data();
}

BOOL GlobalUnlock(HGLOBAL) {
    g_fake->log.push_back("unlock");
    // As on Windows, FALSE is also what an unlock returns when it succeeds and no lock is left.
    return FALSE;
}

HGLOBAL GlobalFree(HGLOBAL hMem) {
    g_fake->log.push_back("free");
    if (!g_fake->live.count(hMem) || g_fake->taken.count(hMem)) {
        ++g_fake->nBadCalls;
        // As on Windows, the handle coming back means that the free failed, and null that it
        // worked.
        return hMem;
    }
    g_fake->live.erase(hMem);
    return nullptr;
}

BOOL OpenClipboard(HWND) {
    g_fake->log.push_back("open");
    if (g_fake->bOpen)
        ++g_fake->nBadCalls;
    // Counts down to zero: with 2, the first two opens fail and the third succeeds.
    if (g_fake->nOpenFailures != 0) {
        --g_fake->nOpenFailures;
        return FALSE;
    }
    g_fake->bOpen = true;
    return TRUE;
}

BOOL EmptyClipboard() {
    g_fake->log.push_back("empty");
    if (!g_fake->bOpen)
        ++g_fake->nBadCalls;
    // A failed emptying leaves the earlier contents in place.
    if (g_fake->bFailEmpty)
        return FALSE;
    g_fake->placed.clear();
    g_fake->files.reset();
    return TRUE;
}

HGLOBAL SetClipboardData(UINT uFormat, HGLOBAL hMem) {
    g_fake->log.push_back("set " + std::to_string(uFormat));
    if (!g_fake->bOpen || !g_fake->live.count(hMem))
        ++g_fake->nBadCalls;
    // A refused block is not added to taken, so it still belongs to the caller, who has to free
    // it.
    if (uFormat == 0 || g_fake->failedFormats.count(uFormat))
        return nullptr;
    g_fake->taken.insert(hMem);
    // The bytes are copied at the moment of the handover, so anything written to the block later
    // would not show here.
    g_fake->placed[uFormat] = g_fake->live[hMem].bytes;
    return hMem;
}

BOOL SetClipboardFiles(const std::vector<std::string>& paths, FilePaste paste) {
    g_fake->log.push_back("set files");
    if (!g_fake->bOpen)
        ++g_fake->nBadCalls;
    if (g_fake->bFailFiles)
        return FALSE;
    g_fake->files.emplace(paths, paste);
    return TRUE;
}

BOOL CloseClipboard() {
    g_fake->log.push_back("close");
    if (!g_fake->bOpen)
        ++g_fake->nBadCalls;
    g_fake->bOpen = false;
    return TRUE;
}

// Records the wait and returns at once; the full schedule would otherwise take 2047 ms.
void Sleep(DWORD dwMilliseconds) {
    g_fake->log.push_back("sleep");
    g_fake->sleeps.push_back(dwMilliseconds);
}

namespace {

const HWND kOwner = reinterpret_cast<HWND>(0x40);

// Points the functions above at a fake of its own and checks it when the test ends. Tests with
// several rows assign a fresh fake to m_fake, which keeps g_fake valid but drops the counts of the
// row before. The checks at the end therefore see the last row only, and a row that needs them
// must make them itself.
class clipboard_transfers_test : public ::testing::Test {
  protected:
    void SetUp() override { g_fake = &m_fake; }
    void TearDown() override {
        EXPECT_EQ(m_fake.nBadCalls, 0)
            << "a call on a closed clipboard or a block not the caller's";
        EXPECT_FALSE(m_fake.bOpen) << "the clipboard was left open";
        EXPECT_EQ(m_fake.CallerBlocks(), 0u) << "a block was neither freed nor taken";
        // Freed blocks have left live, so what is checked here are the flags of those the
        // clipboard took.
        for (const auto& [hMem, block] : m_fake.live)
            EXPECT_EQ(block.uFlags, GMEM_MOVEABLE | GMEM_ZEROINIT);
        g_fake = nullptr;
    }

    // Every block is complete before the clipboard opens.
    void ExpectBlocksBuiltBeforeOpen() const {
        bool bOpened = false;
        for (const std::string& step : m_fake.log) {
            // Stays true after the close, so building a block at that point fails as well.
            bOpened = bOpened || step == "open";
            bool bBuilding = step == "alloc" || step == "lock" || step == "unlock";
            EXPECT_FALSE(bOpened && bBuilding) << step << " after the clipboard opened";
        }
    }

    FakeClipboard m_fake;
};

// Takes a std::string, whose length counts zero bytes too: the ten digits and their terminator
// below give 11 bytes.
Bytes BytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

CStringArray ArrayOf(const std::vector<std::string>& paths) {
    CStringArray files;
    for (std::size_t i = 0; i < paths.size(); ++i)
        files.SetAtGrow(static_cast<int>(i), CString(paths[i]));
    return files;
}

TEST_F(clipboard_transfers_test, blocks_and_file_lists_reach_the_clipboard_byte_for_byte) {
    // "abc" and four double-byte characters of code page 932: 11 bytes.
    const std::string kMixed = "abc\x83\x66\x81\x5B\x83\x5E\x95\x5C";
    // Only the move bit, 2, decides between the two pastes: 0x80000005 has 4 and 1 set but not 2
    // and copies, while 0x80000003 has 2 and 1 set and moves.
    struct Row {
        const char* pszName;
        std::vector<std::string> paths;
        DWORD dwEffect;
        FilePaste paste;
    } rows[] = {
        {"one path, copy", {"/a/b/c.mp3"}, DROPEFFECT_COPY, FilePaste::Copy},
        {"two paths in their order, move", {"/a/bc", "/d/efgh"}, DROPEFFECT_MOVE, FilePaste::Move},
        {"a multibyte path keeps its bytes", {kMixed}, DROPEFFECT_COPY, FilePaste::Copy},
        {"an effect without the move bit copies", {"/x"}, 0x80000005, FilePaste::Copy},
        {"an effect with the move bit moves", {"/x"}, 0x80000003, FilePaste::Move},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszName);
        FakeClipboard fresh;
        m_fake = fresh;
        CStringArray files = ArrayOf(row.paths);
        PutFilesOnClipboard(kOwner, &files, row.dwEffect);
        ASSERT_TRUE(m_fake.files.has_value());
        EXPECT_EQ(m_fake.files->first, row.paths);
        EXPECT_EQ(m_fake.files->second, row.paste);
        EXPECT_TRUE(m_fake.placed.empty()) << "no block beside the file list";
        // The whole log is compared, so this also shows that a file list needs no memory block and
        // no wait.
        EXPECT_EQ(m_fake.log, (std::vector<std::string>{"open", "empty", "set files", "close"}));
        EXPECT_EQ(m_fake.nBadCalls, 0);
    }

    // Text is placed with its terminating zero, so the empty text still makes a block of one byte.
    struct TextRow {
        const char* pszText;
        Bytes block;
    } texts[] = {
        {"0123456789", BytesOf(std::string("0123456789\0", 11))},
        {"", Bytes{0}},
    };
    for (const TextRow& row : texts) {
        SCOPED_TRACE(row.pszText);
        FakeClipboard fresh;
        m_fake = fresh;
        EXPECT_TRUE(CopyTextToClipboard(kOwner, row.pszText));
        ASSERT_EQ(m_fake.placed.size(), 1u);
        EXPECT_EQ(m_fake.placed[CF_TEXT], row.block);
        ExpectBlocksBuiltBeforeOpen();
    }
}

// Each row's log ends where the transfer stops. A block that could not be locked is freed without
// an unlock; after a later failure the clipboard is closed first and the block freed last. CF_TEXT
// is format 1, hence "set 1".
TEST_F(clipboard_transfers_test, text_transfer_fails_at_each_step_with_nothing_left_over) {
    struct Row {
        const char* pszStep;
        void (*fault)(FakeClipboard&);
        std::vector<std::string> expectedLog;
    } rows[] = {
        {"allocation", [](FakeClipboard& f) { f.nFailAlloc = 1; }, {"alloc"}},
        {"locking", [](FakeClipboard& f) { f.nFailLock = 1; }, {"alloc", "lock", "free"}},
        {"emptying",
         [](FakeClipboard& f) { f.bFailEmpty = true; },
         {"alloc", "lock", "unlock", "open", "empty", "close", "free"}},
        {"placing",
         [](FakeClipboard& f) { f.failedFormats.insert(CF_TEXT); },
         {"alloc", "lock", "unlock", "open", "empty", "set 1", "close", "free"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszStep);
        FakeClipboard fresh;
        m_fake = fresh;
        // The fault goes in after the reset, which would wipe it out.
        row.fault(m_fake);
        EXPECT_FALSE(CopyTextToClipboard(kOwner, "/music/a.mp3"));
        EXPECT_EQ(m_fake.log, row.expectedLog);
        EXPECT_TRUE(m_fake.placed.empty());
        EXPECT_EQ(m_fake.CallerBlocks(), 0u);
        EXPECT_EQ(m_fake.nBadCalls, 0);
    }
}

TEST_F(clipboard_transfers_test, text_transfer_retries_a_busy_clipboard_on_the_doubling_schedule) {
    const std::vector<DWORD> kSchedule = {1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024};
    // With 1 busy open the second attempt succeeds after a wait of 1 ms. With 10 the eleventh, the
    // last one made, succeeds. With 11 every attempt fails, and the text is given up after eleven
    // waits.
    for (int nBusy : {1, 10, 11}) {
        SCOPED_TRACE(nBusy);
        FakeClipboard fresh;
        m_fake = fresh;
        m_fake.nOpenFailures = nBusy;
        const bool bTaken = nBusy < 11;
        EXPECT_EQ(CopyTextToClipboard(kOwner, "/x"), bTaken);
        // Each failed attempt is followed by the next wait, even the eleventh.
        EXPECT_EQ(m_fake.sleeps, std::vector<DWORD>(kSchedule.begin(), kSchedule.begin() + nBusy));
        std::size_t nAttempts = 0;
        for (const std::string& step : m_fake.log)
            nAttempts += step == "open";
        EXPECT_EQ(nAttempts, bTaken ? nBusy + 1u : 11u);
        EXPECT_EQ(m_fake.placed.count(CF_TEXT), bTaken ? 1u : 0u);
        // The block never reached the clipboard, so it must be freed, and as the last step in the
        // log that comes after the final wait.
        if (!bTaken) {
            EXPECT_EQ(m_fake.log.back(), "free") << "gave up before its last wait";
        }
    }
}

// The outcome is read from the fake alone, as no result is taken from the call. Unlike the text
// transfer, this one goes on when emptying fails and still places its list.
TEST_F(clipboard_transfers_test, file_transfer_fails_silently_with_one_attempt) {
    struct Row {
        const char* pszFault;
        void (*fault)(FakeClipboard&);
        bool bPlaced;
        std::vector<std::string> expectedLog;
    } rows[] = {
        {"clipboard busy", [](FakeClipboard& f) { f.nOpenFailures = 1; }, false, {"open"}},
        {"emptying fails",
         [](FakeClipboard& f) { f.bFailEmpty = true; },
         true,
         {"open", "empty", "set files", "close"}},
        {"file list refused",
         [](FakeClipboard& f) { f.bFailFiles = true; },
         false,
         {"open", "empty", "set files", "close"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszFault);
        FakeClipboard fresh;
        m_fake = fresh;
        row.fault(m_fake);
        CStringArray files = ArrayOf({"/a/b.txt"});
        PutFilesOnClipboard(kOwner, &files, DROPEFFECT_MOVE);
        EXPECT_EQ(m_fake.files.has_value(), row.bPlaced);
        EXPECT_EQ(m_fake.log, row.expectedLog) << "one attempt, no wait, closed when opened";
        EXPECT_TRUE(m_fake.sleeps.empty());
        EXPECT_EQ(m_fake.nBadCalls, 0);
        EXPECT_FALSE(m_fake.bOpen);
    }
}

} // namespace
