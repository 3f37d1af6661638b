#include "platform/system/process/DetachedProcess.h"

#include "platform/system/base/SystemCall.h"
#include "platform/system/process/RunnableProgram.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// The file to execute for a program name; empty when there is none. Looked up
// here, before the fork, since the child may only make async-signal-safe calls.
std::string ResolveProgram(const std::string& strProgram) {
    if (strProgram.empty())
        return {};
    if (strProgram.find('/') != std::string::npos)
        return strProgram;
    const char* pszSearch = std::getenv("PATH");
    std::string strSearch = pszSearch ? pszSearch : "/usr/local/bin:/usr/bin:/bin";
    std::size_t nStart = 0;
    while (nStart <= strSearch.size()) {
        std::size_t nEnd = strSearch.find(':', nStart);
        if (nEnd == std::string::npos)
            nEnd = strSearch.size();
        std::string strFolder = strSearch.substr(nStart, nEnd - nStart);
        std::string strCandidate = (strFolder.empty() ? "." : strFolder) + "/" + strProgram;
        if (IsExecutableFile(strCandidate.c_str()))
            return strCandidate;
        nStart = nEnd + 1;
    }
    return {};
}

// This process's environment with the changes, as NAME=VALUE entries.
std::vector<std::string> ChangedEnvironment(const EnvironmentChanges& changes) {
    std::vector<std::string> entries;
    for (char** ppEntry = environ; *ppEntry; ++ppEntry) {
        const std::string_view entry = *ppEntry;
        bool bChanged = false;
        for (const auto& [strName, strValue] : changes)
            bChanged = bChanged || (entry.size() > strName.size() && entry[strName.size()] == '=' &&
                                    entry.compare(0, strName.size(), strName) == 0);
        if (!bChanged)
            entries.emplace_back(entry);
    }
    for (const auto& [strName, strValue] : changes)
        if (!strValue.empty())
            entries.push_back(strName + "=" + strValue);
    return entries;
}

std::vector<char*> Pointers(const std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (const std::string& str : strings)
        pointers.push_back(const_cast<char*>(str.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

// In a child between fork and exec: only async-signal-safe calls, made
// directly, never through the sys:: seam, whose test replacements take locks
// that another thread may have held at the fork.
void ReportAndExit(int fdReport, int nError) {
    // raw: after fork
    RetryOnInterrupt([&] { return ::write(fdReport, &nError, sizeof nError); });
    _exit(127);
}

} // namespace

bool StartDetached(const std::vector<std::string>& argv, const char* pszFolder,
                   const EnvironmentChanges& changes) {
    if (argv.empty())
        return false;
    const std::string strFile = ResolveProgram(argv.front());
    if (strFile.empty())
        return false;
    std::vector<char*> args = Pointers(argv);
    // Made before the fork too: the child may not allocate.
    const std::vector<std::string> environment = ChangedEnvironment(changes);
    std::vector<char*> envp = Pointers(environment);

    // The grandchild writes its errno here when it cannot start the program; the
    // pipe closes without a word once exec succeeds.
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return false;
    pid_t pid = fork();
    if (pid < 0) {
        sys::close(fds[0]);
        sys::close(fds[1]);
        return false;
    }
    if (pid == 0) {
        close(fds[0]); // raw: after fork
        setsid();
        pid_t grandchild = fork();
        if (grandchild < 0)
            ReportAndExit(fds[1], errno);
        if (grandchild > 0)
            _exit(0);
        if (pszFolder && chdir(pszFolder) != 0)
            ReportAndExit(fds[1], errno);
        execve(strFile.c_str(), args.data(), envp.data());
        ReportAndExit(fds[1], errno);
    }
    sys::close(fds[1]);
    // The middle process ends as soon as it has forked.
    RetryOnInterrupt([&] { return sys::waitpid(pid, nullptr, 0); });
    int nError = 0;
    ssize_t nRead = RetryOnInterrupt([&] { return sys::read(fds[0], &nError, sizeof nError); });
    sys::close(fds[0]);
    return nRead == 0;
}
