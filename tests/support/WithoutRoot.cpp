/*
 * Runs a check in this process or, for root, in a forked child whose result text comes back
 * through a pipe. Whatever the check changes in the child's memory is lost to the caller; only the
 * text returns.
 */
#include "support/WithoutRoot.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

std::string RunWherePermissionsHold(const std::function<std::string()>& check) {
    if (::geteuid() != 0)
        return check();
    int fds[2];
    if (::pipe(fds) != 0)
        return "cannot create a pipe";
    const pid_t child = ::fork();
    if (child < 0)
        return "cannot fork";
    if (child == 0) {
        ::close(fds[0]);
        constexpr gid_t kNobody = 65534;
        std::string result;
        // Groups and gid go first, since after setuid the process may no longer change them.
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            result = "cannot drop root privileges";
        else
            result = check();
        std::size_t done = 0;
        while (done < result.size()) {
            // A write may take only part of the text, so the loop continues from what was
            // accepted.
            const ssize_t n = ::write(fds[1], result.data() + done, result.size() - done);
            if (n <= 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string result;
    char buffer[512];
    ssize_t n = 0;
    // Reading ends once every write end is closed, including the parent's own above. It comes
    // before waitpid because a child with a long text would block on a full pipe.
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0)
        result.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // The added text makes even an empty result, which would mean success, count as a failure.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return result + " (the unprivileged check did not finish: status " + std::to_string(status) + ")";
    return result;
}

}  // namespace testing_support
