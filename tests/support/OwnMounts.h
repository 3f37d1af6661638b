#pragma once
// A check run in a child process with a mount namespace of its own, so that
// the mounts it makes are seen by nothing outside it and end with it.

#include <functional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

// The child's exit status when no namespace could be made (not root): the
// test skips then.
constexpr int NO_OWN_MOUNTS = 77;

// 0 when check held, 1 when it did not, NO_OWN_MOUNTS, or -1 when the child
// did not end by itself.
inline int InOwnMounts(const std::function<bool()>& check) {
    pid_t child = fork();
    if (child == 0) {
        if (unshare(CLONE_NEWNS) != 0 ||
            mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            _exit(NO_OWN_MOUNTS);
        _exit(check() ? 0 : 1);
    }
    int nStatus = 0;
    waitpid(child, &nStatus, 0);
    return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
}
