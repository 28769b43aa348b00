#pragma once
// File permissions bind everyone but root, and the tests may run as root (containers, CI). To see
// what a player sees with a write-protected save, a check runs as the unprivileged user 'nobody'.
#include <functional>
#include <string>

namespace testing_support {

// Runs `check` directly for an ordinary user; as root, in a forked child that has given up its
// privileges (uid and gid 65534). `check` returns "" when all is well, else what went wrong. The
// result is that text, or what became of a child that did not report.
std::string RunWherePermissionsHold(const std::function<std::string()>& check);

}  // namespace testing_support
