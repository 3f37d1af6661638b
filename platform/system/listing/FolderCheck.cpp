#include "platform/system/listing/FolderCheck.h"

#include "platform/system/listing/FileAttributes.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

struct Answer {
    bool bDone = false;
    bool bFolder = false;
};

// Shared with the threads that ask, which may outlive any call and even the
// static clean-up at the process's end (a thread held in the kernel): made
// once and never freed.
struct Checks {
    std::mutex lock;
    std::condition_variable answered;
    // The paths being asked now.
    std::map<std::string, std::shared_ptr<Answer>> asking;
};

Checks& TheChecks() {
    static Checks* pChecks = new Checks;
    return *pChecks;
}

void Ask(const std::string& strPath, const std::shared_ptr<Answer>& pAnswer) {
    const DWORD dwAttributes = GetFileAttributesA(strPath.c_str());
    Checks& checks = TheChecks();
    std::lock_guard hold(checks.lock);
    pAnswer->bFolder =
        dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_DIRECTORY);
    pAnswer->bDone = true;
    checks.asking.erase(strPath);
    checks.answered.notify_all();
}

} // namespace

std::vector<bool> FoldersAnswering(const std::vector<std::string>& paths, unsigned nWaitMs) {
    Checks& checks = TheChecks();
    std::unique_lock hold(checks.lock);
    std::vector<std::shared_ptr<Answer>> answers;
    // Only the answers asked for here are waited for: one that an earlier call
    // asked for and still has not come is a hang, not worth a wait again.
    std::vector<std::shared_ptr<Answer>> awaited;
    for (const std::string& strPath : paths) {
        std::shared_ptr<Answer>& pAsking = checks.asking[strPath];
        if (!pAsking) {
            pAsking = std::make_shared<Answer>();
            awaited.push_back(pAsking);
            // std::thread says a refused thread by throwing: the path then
            // counts as no folder.
            try {
                std::thread(Ask, strPath, pAsking).detach();
            } catch (const std::system_error&) {
                pAsking->bDone = true;
                answers.push_back(pAsking);
                checks.asking.erase(strPath);
                continue;
            }
        }
        answers.push_back(pAsking);
    }
    checks.answered.wait_for(hold, std::chrono::milliseconds(nWaitMs), [&] {
        for (const auto& pAnswer : awaited)
            if (!pAnswer->bDone)
                return false;
        return true;
    });
    std::vector<bool> folders;
    for (const auto& pAnswer : answers)
        folders.push_back(pAnswer->bDone && pAnswer->bFolder);
    return folders;
}
