#pragma once
// HTTP GET of text and bytes on a background thread (one worker, requests run one after another
// in the order asked). A request is a handle the game polls once per frame, like a scene load:
// its result appears at the start of the frame after the transfer ended (the engine's
// PollInput step), on the main thread, so game code never sees a half-written answer.
//
// Every transfer has a connect time-out, a total time-out and a size cap on the body (checked
// while it arrives, so chunked answers without a length are cut off too), follows at most a few
// redirects, verifies TLS certificates and speaks only http and https (redirects included).
// An HTTP status of 400 or more counts as a failure.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/net/Reachability.h"

namespace engine {

struct HttpOptions {
    long connectTimeoutMs = 10'000;
    // The whole transfer, connection included.
    long totalTimeoutMs = 30'000;
    // Largest body accepted, bytes (after decompression).
    std::size_t maxBytes = 8u * 1024u * 1024u;
    long maxRedirects = 5;
};

class HttpRequest {
public:
    const std::string& url() const { return m_url; }
    // False until the frame after the transfer ended; then the fields below are final.
    bool isDone() const { return m_done; }
    bool success() const { return m_done && m_error.empty(); }
    // Why it failed ("" on success): time-out, size cap, HTTP status, refused URL, network error.
    const std::string& error() const { return m_error; }
    // HTTP status of the last answer (0 when none arrived).
    long status() const { return m_status; }
    const std::vector<std::uint8_t>& bytes() const { return m_body; }
    std::string text() const { return std::string(m_body.begin(), m_body.end()); }

    // Runs on the main thread when the request is done (at once if it already is).
    void OnCompleted(std::function<void(HttpRequest&)> callback);
    // Stops the transfer; the request then completes with an "aborted" error.
    void Abort() { m_abort->store(true); }

private:
    friend class HttpClient;
    std::string m_url;
    bool m_done = false;
    std::string m_error;
    long m_status = 0;
    std::vector<std::uint8_t> m_body;
    std::vector<std::function<void(HttpRequest&)>> m_callbacks;
    std::shared_ptr<std::atomic<bool>> m_abort = std::make_shared<std::atomic<bool>>(false);
};

class HttpClient final : public Subsystem {
public:
    explicit HttpClient(HttpOptions defaults = {});
    ~HttpClient() override;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    const HttpOptions& defaults() const { return m_defaults; }
    std::shared_ptr<HttpRequest> Get(const std::string& url);
    std::shared_ptr<HttpRequest> Get(const std::string& url, const HttpOptions& options);

    // Hands finished results to their requests (main thread). The engine calls it each frame.
    void Poll();
    void PollInput() override { Poll(); }
    // Requests asked for and not yet handed back.
    std::size_t PendingCount() const;

    Reachability& reachability() { return m_reachability; }

    // The client of the current engine, or null when it has none.
    static HttpClient* Current();

private:
    struct Job;
    void WorkerLoop();
    static void Run(Job& job, const std::atomic<bool>& stopping);

    HttpOptions m_defaults;
    Reachability m_reachability;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::shared_ptr<Job>> m_queue;
    std::vector<std::shared_ptr<Job>> m_finished;
    std::size_t m_pending = 0;
    std::atomic<bool> m_stopping{false};
    std::thread m_worker;
};

}  // namespace engine
