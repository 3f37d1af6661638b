#include "platform/system/listing/FolderCheck.h"

#include "platform/system/listing/FileAttributes.h"
#include "platform/system/process/Clock.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

// A check pending this long is taken for a mount that hangs: a folder on a
// disk that answers does so in microseconds, a loaded machine runs the thread
// within tens of milliseconds.
constexpr DWORD HUNG_MS = 1000;
// How long a last answer stands in for one that is late. A folder is seldom
// made or removed between two searches a minute apart, and one that has gone
// is left out by the next answer that comes.
constexpr DWORD ANSWER_KEPT_MS = 60 * 1000;

struct Status {
    // A thread is asking now, since dwAskedAt.
    bool bAsking = false;
    DWORD dwAskedAt = 0;
    // The last answer, when one has come; nAnswers counts them.
    std::uint64_t nAnswers = 0;
    bool bFolder = false;
    DWORD dwAnsweredAt = 0;
};

// Shared with the threads that ask, which may outlive any call and even the
// static clean-up at the process's end (a thread held in the kernel): made
// once and never freed.
struct Checks {
    std::mutex lock;
    std::condition_variable answered;
    std::map<std::string, Status> known;
};

Checks& TheChecks() {
    static Checks* pChecks = new Checks;
    return *pChecks;
}

void Ask(const std::string& strPath) {
    const DWORD dwAttributes = GetFileAttributesA(strPath.c_str());
    Checks& checks = TheChecks();
    std::lock_guard hold(checks.lock);
    // Entries are dropped only while no thread asks for them: this one is there.
    Status& status = checks.known[strPath];
    status.bAsking = false;
    status.bFolder =
        dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_DIRECTORY);
    status.dwAnsweredAt = timeGetTime();
    ++status.nAnswers;
    checks.answered.notify_all();
}

// Forgets the paths whose last answer has grown too old to be used and that
// nobody asks for now, so that a caller that lives long keeps only the paths
// it still asks about.
void ForgetOld(std::map<std::string, Status>& known, DWORD dwNow) {
    for (auto it = known.begin(); it != known.end();) {
        const Status& status = it->second;
        if (!status.bAsking &&
            (status.nAnswers == 0 || dwNow - status.dwAnsweredAt >= ANSWER_KEPT_MS))
            it = known.erase(it);
        else
            ++it;
    }
}

} // namespace

std::vector<bool> FoldersAnswering(const std::vector<std::string>& paths, unsigned nWaitMs) {
    Checks& checks = TheChecks();
    std::unique_lock hold(checks.lock);
    const DWORD dwStart = timeGetTime();
    ForgetOld(checks.known, dwStart);
    struct Asked {
        std::uint64_t nAnswersBefore;
        // Started by this call, so waited for.
        bool bAwaited;
    };
    std::vector<Asked> asked;
    for (const std::string& strPath : paths) {
        Status& status = checks.known[strPath];
        asked.push_back({status.nAnswers, false});
        if (status.bAsking)
            continue;
        // std::thread says a refused thread by throwing: the path then has no
        // fresh answer, and its last one does not stand in.
        try {
            std::thread(Ask, strPath).detach();
        } catch (const std::system_error&) {
            continue;
        }
        status.bAsking = true;
        status.dwAskedAt = dwStart;
        asked.back().bAwaited = true;
    }
    // Looked up again after the wait, in which another call may have
    // forgotten a path.
    const auto statusOf = [&](std::size_t i) -> const Status* {
        const auto it = checks.known.find(paths[i]);
        return it == checks.known.end() ? nullptr : &it->second;
    };
    checks.answered.wait_for(hold, std::chrono::milliseconds(nWaitMs), [&] {
        for (std::size_t i = 0; i < paths.size(); ++i)
            if (asked[i].bAwaited && statusOf(i)->nAnswers == asked[i].nAnswersBefore)
                return false;
        return true;
    });
    const DWORD dwNow = timeGetTime();
    std::vector<bool> folders;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const Status* pStatus = statusOf(i);
        const bool bFresh = pStatus && pStatus->nAnswers != asked[i].nAnswersBefore;
        const bool bLastStands = pStatus && pStatus->bAsking &&
                                 dwNow - pStatus->dwAskedAt < HUNG_MS && pStatus->nAnswers != 0 &&
                                 dwNow - pStatus->dwAnsweredAt < ANSWER_KEPT_MS;
        folders.push_back((bFresh || bLastStands) && pStatus->bFolder);
    }
    return folders;
}
