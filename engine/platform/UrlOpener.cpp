/*
 * Opens a URL by handing it to xdg-open in a separate process. Open first runs IsAllowed, which
 * refuses anything but a plausible http, https or market address, then passes the command to
 * m_spawner. That spawner can be supplied by the caller and otherwise is SpawnProcess. Failures
 * come back as false with a text, which Open logs in printable form.
 */
#include "engine/platform/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

#include "engine/core/Log.h"

extern char** environ;

namespace engine {

bool SpawnProcess(const std::vector<std::string>& argv, std::string& error, bool wait) {
    if (argv.empty() || argv[0].empty()) {
        error = "no program to start";
        return false;
    }
    // These pointers borrow the strings in argv, which outlive the spawn call; the array must end
    // with a null pointer.
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    // posix_spawnp returns the error code itself, so rc rather than errno goes to strerror.
    if (rc != 0) {
        error = "cannot start " + argv[0] + ": " + std::strerror(rc);
        return false;
    }
    // Without waiting, true means the program was started, not that it succeeded.
    if (!wait) {
        // Reap the child when it exits so it does not linger as a zombie.
        std::thread([pid] {
            int status = 0;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
        return true;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        // A signal can interrupt the wait while the child still runs, so EINTR just tries again.
        if (errno != EINTR) {
            error = std::string("waiting for ") + argv[0] + ": " + std::strerror(errno);
            return false;
        }
    }
    // Death by a signal counts as failure too. The message carries the raw wait status, so on
    // Linux an exit code of 1 reads as 256.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = argv[0] + " failed (status " + std::to_string(status) + ")";
        return false;
    }
    return true;
}

UrlOpener::UrlOpener(ProcessSpawner spawner) : m_spawner(std::move(spawner)) {
    if (!m_spawner) {
        m_spawner = [](const std::vector<std::string>& argv, std::string& error) {
            return SpawnProcess(argv, error);
        };
    }
}

bool UrlOpener::IsAllowed(const std::string& url, std::string& reason) {
    if (url.empty()) {
        reason = "the URL is empty";
        return false;
    }
    if (url.size() > kMaxLength) {
        reason = "the URL is longer than " + std::to_string(kMaxLength) + " bytes";
        return false;
    }
    // Unsigned, so that UTF-8 bytes from 0x80 up do not turn negative and fall under the 0x20
    // test.
    for (unsigned char c : url) {
        if (c <= 0x20 || c == 0x7f) {
            reason = "the URL contains white space or a control character";
            return false;
        }
    }
    const auto colon = url.find(':');
    if (colon == std::string::npos) {
        reason = "the URL has no scheme";
        return false;
    }
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (scheme != "http" && scheme != "https" && scheme != "market") {
        reason = "the scheme '" + scheme + "' is not allowed (only http, https and market)";
        return false;
    }
    const std::string rest = url.substr(colon + 1);
    if (rest.size() <= 2 || rest.compare(0, 2, "//") != 0 || rest[2] == '/') {
        reason = "the URL has no host after '" + scheme + "://'";
        return false;
    }
    return true;
}

namespace {
// The URL as it may appear in a log line: control characters shown as '?', long ones cut.
std::string Printable(const std::string& url) {
    std::string out = url.substr(0, 200);
    for (char& c : out) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f)
            c = '?';
    }
    // Replacing characters keeps the length, so a difference here means the text was cut at 200
    // bytes.
    if (url.size() > out.size())
        out += "...";
    return out;
}
}  // namespace

bool UrlOpener::Open(const std::string& url) {
    std::string reason;
    if (!IsAllowed(url, reason)) {
        log::Error("OpenURL refused '{}': {}", Printable(url), reason);
        return false;
    }
    std::string error;
    if (!m_spawner({"xdg-open", url}, error)) {
        log::Error("OpenURL could not open '{}': {}", Printable(url), error);
        return false;
    }
    return true;
}

}  // namespace engine
