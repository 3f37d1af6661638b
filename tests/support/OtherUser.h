#pragma once
// Acts as another user would: a child process of root that has become a user
// of its own (the numeric uid and gid 65534, "nobody", which needs no entry in
// the user database), for what another user could do to this one's files.

#include <functional>
#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

constexpr uid_t OTHER_UID = 65534;
constexpr gid_t OTHER_GID = 65534;

// The child's exit status when it could not become the other user (this
// process is not root): the test skips then.
constexpr int NO_OTHER_USER = 77;

// 0 when act, run as the other user, gave true, 1 when it gave false,
// NO_OTHER_USER, or -1 when the child did not end by itself.
inline int AsOtherUser(const std::function<bool()>& act) {
    pid_t child = fork();
    if (child == 0) {
        if (geteuid() != 0 || setgroups(0, nullptr) != 0 ||
            setresgid(OTHER_GID, OTHER_GID, OTHER_GID) != 0 ||
            setresuid(OTHER_UID, OTHER_UID, OTHER_UID) != 0)
            _exit(NO_OTHER_USER);
        _exit(act() ? 0 : 1);
    }
    int nStatus = 0;
    waitpid(child, &nStatus, 0);
    return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
}
