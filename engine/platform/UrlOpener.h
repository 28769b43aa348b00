#pragma once
// Opens a web page or a store page in the system's browser. Only http://, https:// and the store
// scheme market:// are accepted; the URL must not contain white space or control characters.
// The URL is handed to `xdg-open` as one argument of a spawned process: no shell ever sees it,
// so characters such as ; | $ ` in it mean nothing special. Refusals are logged as errors.
#include <functional>
#include <string>
#include <vector>

namespace engine {

// Starts a program (looked up on PATH) with exactly these arguments, argv[0] first. Returns false
// with a reason when it could not be started.
using ProcessSpawner = std::function<bool(const std::vector<std::string>& argv, std::string& error)>;

// The real spawner: posix_spawnp, no shell; the child is reaped in the background. With `wait`
// it waits for the child and fails when it exits with a non-zero status.
bool SpawnProcess(const std::vector<std::string>& argv, std::string& error, bool wait = false);

class UrlOpener {
public:
    // Longest URL accepted, bytes.
    static constexpr std::size_t kMaxLength = 4096;

    explicit UrlOpener(ProcessSpawner spawner = nullptr);

    // Returns true once the browser was asked to open it.
    bool Open(const std::string& url);
    // Whether the URL may be opened; `reason` says why not.
    static bool IsAllowed(const std::string& url, std::string& reason);

private:
    ProcessSpawner m_spawner;
};

}  // namespace engine
