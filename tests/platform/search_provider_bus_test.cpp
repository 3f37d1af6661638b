// The search service's life on the bus: it ends once no call has come for its
// idle time, each call starts that time again, and a call that comes while it
// runs is answered. Run on a session bus of the test's own.

#include "platform/desktop/SearchProviderBus.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace {

class CFixedAnswers : public CSearchAnswers {
  public:
    std::vector<SearchResult> Find(const std::vector<std::string>&) override {
        return {{"file:///music", "Draw a File from music", "/music", true}};
    }
    bool Result(const std::string&, SearchResult&) override { return false; }
    void Activate(const std::string&, const EnvironmentChanges&) override {}
    void OpenWindow(const std::vector<std::string>&, const EnvironmentChanges&) override {}
};

// What gdbus prints for a call of GetInitialResultSet, or "" when it failed
// (the service is gone: the bus can start none).
std::string AskForResults() {
    FILE* pOut = popen("gdbus call --session --dest org.velbrina.Velbrina.SearchProvider "
                       "--object-path /org/velbrina/Velbrina/SearchProvider --method "
                       "org.gnome.Shell.SearchProvider2.GetInitialResultSet \"['mu']\" 2>/dev/null",
                       "r");
    if (!pOut)
        return {};
    std::string strOut;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pOut))
        strOut += buffer;
    return pclose(pOut) == 0 ? strOut : std::string();
}

TEST(search_provider_bus_test, ends_when_no_call_comes_for_its_idle_time) {
    CFixedAnswers answers;
    EXPECT_EQ(ServeDesktopSearch(answers, 100), 0);
}

// Calls 300 ms apart for twice the idle time of 1 s: were the time not started
// again by each, the later calls would find no service.
TEST(search_provider_bus_test, each_call_starts_the_idle_time_again) {
    CFixedAnswers answers;
    std::atomic<int> nAnswered{0};
    std::thread client([&] {
        // The first call may come before the name is taken: asked again.
        for (int i = 0; i < 50 && AskForResults().empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const auto start = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - start < std::chrono::seconds(2)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            if (AskForResults() == "(['file:///music'],)\n")
                ++nAnswered;
        }
    });
    EXPECT_EQ(ServeDesktopSearch(answers, 1000), 0);
    client.join();
    EXPECT_GE(nAnswered.load(), 6);
}

} // namespace
