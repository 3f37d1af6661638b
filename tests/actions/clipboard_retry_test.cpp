// The transfers on the real clipboard while a holder of the test's keeps it
// open; the waits are handed to the test instead of being slept.

#include "actions/ClipboardTransfers.h"
#include "platform/system/base/SystemCall.h"
#include "platform/system/files/ClipboardLock.h"
#include "support/TestApplication.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <functional>
#include <gtest/gtest.h>
#include <numeric>
#include <time.h>
#include <vector>

namespace {

std::function<void(DWORD)> g_onSleep;

// While one of these lives, each of Sleep's waits is handed to the given
// function (on the sleeping thread) instead of being slept.
class CSleepOverride {
  public:
    explicit CSleepOverride(std::function<void(DWORD dwMilliseconds)> onSleep) {
        g_onSleep = std::move(onSleep);
    }
    ~CSleepOverride() { g_onSleep = nullptr; }
    CSleepOverride(const CSleepOverride&) = delete;
    CSleepOverride& operator=(const CSleepOverride&) = delete;
};

} // namespace

// Takes the place of the kernel's sleep for this program.
int sys::nanosleep(const timespec* pRequest, timespec* pRemaining) {
    if (!g_onSleep)
        return ::nanosleep(pRequest, pRemaining);
    g_onSleep(static_cast<DWORD>(pRequest->tv_sec * 1000 + pRequest->tv_nsec / 1000000));
    return 0;
}

namespace {

const HWND kOwner = nullptr;

std::string ClipboardText() {
    return QGuiApplication::clipboard()->text().toStdString();
}

// The attempts' times after the first, counting the waits only.
std::vector<DWORD> AttemptTimes(const std::vector<DWORD>& sleeps, std::size_t nAttempts) {
    std::vector<DWORD> times{0};
    for (std::size_t i = 0; i + 1 < nAttempts; ++i)
        times.push_back(times.back() + sleeps[i]);
    return times;
}

TEST(clipboard_retry_test, text_is_taken_at_the_first_attempt_after_the_holder_lets_go) {
    TestApplication();
    const std::vector<DWORD> kAttemptTimes = {0, 1, 3, 7, 15, 31, 63, 127, 255, 511, 1023};
    // Released during the wait after attempt n: taken at attempt n + 1.
    for (std::size_t nReleaseAfter : {1u, 4u, 10u}) {
        SCOPED_TRACE(nReleaseAfter);
        ASSERT_TRUE(CopyTextToClipboard(kOwner, "before"));
        CClipboardLock holder;
        ASSERT_TRUE(holder.TryAcquire());
        std::vector<DWORD> sleeps;
        CSleepOverride waits([&](DWORD dwMs) {
            sleeps.push_back(dwMs);
            if (sleeps.size() == nReleaseAfter)
                holder.Release();
        });
        EXPECT_TRUE(CopyTextToClipboard(kOwner, "/music/a b.mp3"));
        ASSERT_EQ(sleeps.size(), nReleaseAfter);
        EXPECT_EQ(
            AttemptTimes(sleeps, nReleaseAfter + 1),
            std::vector<DWORD>(kAttemptTimes.begin(), kAttemptTimes.begin() + nReleaseAfter + 1));
        EXPECT_EQ(ClipboardText(), "/music/a b.mp3");
    }
}

TEST(clipboard_retry_test, text_transfer_gives_up_after_the_eleventh_attempt) {
    TestApplication();
    ASSERT_TRUE(CopyTextToClipboard(kOwner, "before"));
    CClipboardLock holder;
    ASSERT_TRUE(holder.TryAcquire());
    std::vector<DWORD> sleeps;
    CSleepOverride waits([&](DWORD dwMs) { sleeps.push_back(dwMs); });
    EXPECT_FALSE(CopyTextToClipboard(kOwner, "/music/a.mp3"));
    EXPECT_EQ(sleeps, (std::vector<DWORD>{1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024}));
    EXPECT_EQ(std::accumulate(sleeps.begin(), sleeps.end(), DWORD{0}), 2047u);
    EXPECT_EQ(ClipboardText(), "before");
}

TEST(clipboard_retry_test, file_transfer_on_a_busy_clipboard_places_nothing_and_does_not_wait) {
    TestApplication();
    ASSERT_TRUE(CopyTextToClipboard(kOwner, "before"));
    CStringArray files;
    files.SetAtGrow(0, "/music/a.mp3");
    std::vector<DWORD> sleeps;
    CSleepOverride waits([&](DWORD dwMs) { sleeps.push_back(dwMs); });
    {
        CClipboardLock holder;
        ASSERT_TRUE(holder.TryAcquire());
        PutFilesOnClipboard(kOwner, &files, DROPEFFECT_COPY);
        EXPECT_TRUE(sleeps.empty());
        EXPECT_EQ(ClipboardText(), "before");
    }
    // Once free, the same call does reach the clipboard, replacing the text.
    PutFilesOnClipboard(kOwner, &files, DROPEFFECT_COPY);
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    EXPECT_EQ(mime->data("text/uri-list").toStdString(), "file:///music/a.mp3\r\n");
    EXPECT_FALSE(mime->formats().contains("text/plain"));
}

} // namespace
