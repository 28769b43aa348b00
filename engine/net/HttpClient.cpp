/*
 * Fetches URLs on one worker thread and delivers the results on the thread that calls Poll. Get
 * wraps a request in a Job and queues it; the worker takes jobs from the front, runs each transfer
 * without holding the lock and appends it to the finished list, which Poll empties into the
 * requests before running their callbacks. The mutex guards both lists and the pending count,
 * while the abort and stopping flags are atomics read during a transfer. The worker never writes
 * to a request, only to its Job.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"

namespace engine {

struct HttpClient::Job {
    // Shared ownership keeps the request alive until Poll has filled it, even if the caller drops
    // its handle.
    std::shared_ptr<HttpRequest> request;
    std::string url;
    HttpOptions options;
    std::shared_ptr<std::atomic<bool>> abort;
    // Written by the worker only, read on the main thread once the job is in m_finished.
    std::string error;
    long status = 0;
    std::vector<std::uint8_t> body;
    bool overCap = false;
};

namespace {

void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool HasWebScheme(const std::string& url) {
    auto startsWith = [&](const char* prefix) {
        const std::size_t n = std::char_traits<char>::length(prefix);
        if (url.size() < n)
            return false;
        for (std::size_t i = 0; i < n; ++i) {
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i])
                return false;
        }
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}

struct TransferState {
    std::vector<std::uint8_t>* body;
    std::size_t maxBytes;
    bool* overCap;
    const std::atomic<bool>* abort;
    const std::atomic<bool>* stopping;
};

std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* state = static_cast<TransferState*>(user);
    const std::size_t n = size * count;
    // A body of exactly maxBytes is accepted. With a limit of 10 and 8 bytes held, a chunk of 3
    // stops the transfer and none of it is stored.
    if (state->body->size() + n > state->maxBytes) {
        *state->overCap = true;
        return 0;  // makes libcurl stop with a write error
    }
    state->body->insert(state->body->end(), data, data + n);
    return n;
}

// A non-zero result makes libcurl end the transfer as aborted. Watching stopping too spares the
// destructor from waiting out a slow transfer.
int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* state = static_cast<TransferState*>(user);
    return (state->abort->load() || state->stopping->load()) ? 1 : 0;
}

}  // namespace

HttpClient::HttpClient(HttpOptions defaults) : m_defaults(defaults) {
    InitCurlOnce();
    // Started last, once libcurl is initialised and the members the loop uses exist.
    m_worker = std::thread([this] { WorkerLoop(); });
}

HttpClient::~HttpClient() {
    {
        // Setting the flag under the lock keeps the worker from missing the wake-up between
        // testing its condition and going to sleep. Jobs still queued are dropped, so their
        // requests never become done.
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_worker.joinable())
        m_worker.join();
}

std::shared_ptr<HttpRequest> HttpClient::Get(const std::string& url) {
    return Get(url, m_defaults);
}

std::shared_ptr<HttpRequest> HttpClient::Get(const std::string& url, const HttpOptions& options) {
    auto request = std::make_shared<HttpRequest>();
    request->m_url = url;
    auto job = std::make_shared<Job>();
    job->request = request;
    job->url = url;
    job->options = options;
    job->abort = request->m_abort;
    std::lock_guard lock(m_mutex);
    ++m_pending;
    // A refused URL skips the worker but still goes through the finished list, so the caller
    // learns of it from Poll like any other failure.
    if (!HasWebScheme(url)) {
        job->error = "only http and https URLs can be fetched";
        m_finished.push_back(std::move(job));
        return request;
    }
    m_queue.push_back(std::move(job));
    m_wake.notify_one();
    return request;
}

std::size_t HttpClient::PendingCount() const {
    std::lock_guard lock(m_mutex);
    return m_pending;
}

void HttpClient::Poll() {
    std::vector<std::shared_ptr<Job>> finished;
    {
        std::lock_guard lock(m_mutex);
        // Swapped out so that callbacks run without the lock; a callback that calls Get would
        // otherwise deadlock on it.
        finished.swap(m_finished);
        m_pending -= finished.size();
    }
    for (auto& job : finished) {
        HttpRequest& r = *job->request;
        r.m_error = std::move(job->error);
        r.m_status = job->status;
        r.m_body = std::move(job->body);
        // Set before the callbacks run, so that OnCompleted called from inside one fires at once
        // instead of being stored.
        r.m_done = true;
        if (!r.m_error.empty())
            log::Warning("HTTP GET {} failed: {}", r.m_url, r.m_error);
        // Moved to a local so that whatever the callbacks captured is released after they run,
        // even if the request lives on.
        auto callbacks = std::move(r.m_callbacks);
        r.m_callbacks.clear();
        for (auto& callback : callbacks)
            callback(r);
    }
}

void HttpRequest::OnCompleted(std::function<void(HttpRequest&)> callback) {
    if (!callback)
        return;
    if (m_done) {
        callback(*this);
        return;
    }
    m_callbacks.push_back(std::move(callback));
}

void HttpClient::WorkerLoop() {
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [&] { return m_stopping || !m_queue.empty(); });
            // Tested before the queue, so shutdown wins over waiting jobs.
            if (m_stopping)
                return;
            job = std::move(m_queue.front());
            m_queue.pop_front();
        }
        Run(*job, m_stopping);
        std::lock_guard lock(m_mutex);
        m_finished.push_back(std::move(job));
    }
}

void HttpClient::Run(Job& job, const std::atomic<bool>& stopping) {
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        job.error = "cannot create a transfer";
        return;
    }
    // Lives on this stack frame, which is enough because curl_easy_perform blocks until the
    // callbacks are finished with it.
    TransferState state{&job.body, job.options.maxBytes, &job.overCap, job.abort.get(), &stopping};
    const auto maxBytes = static_cast<curl_off_t>(job.options.maxBytes);
    curl_easy_setopt(curl, CURLOPT_URL, job.url.c_str());
    // Keeps libcurl from using signals for time-outs, which is needed off the main thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, job.options.maxRedirects);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, job.options.connectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, job.options.totalTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // Refuses early when the server announces a larger body; chunked answers are caught in WriteBody.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, maxBytes);
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &state);
    // Progress is only called while this option is off.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &state);
    char curlError[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, curlError);

    const CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &job.status);
    curl_easy_cleanup(curl);

    const std::string limit = std::to_string(job.options.maxBytes);
    // overCap is tested first because a stop from WriteBody reaches here as a plain write error.
    if (job.overCap || code == CURLE_FILESIZE_EXCEEDED) {
        job.error = "the answer is larger than the limit of " + limit + " bytes";
    } else if (code == CURLE_ABORTED_BY_CALLBACK) {
        job.error = "aborted";
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        job.error = "timed out (" + std::string(curlError[0] ? curlError : curl_easy_strerror(code)) + ")";
    } else if (code != CURLE_OK) {
        job.error = curlError[0] ? curlError : curl_easy_strerror(code);
    } else if (job.status >= 400) {
        job.error = "HTTP status " + std::to_string(job.status);
    }
    // A failed request exposes no partial body or error page; its status is kept.
    if (!job.error.empty())
        job.body.clear();
}

HttpClient* HttpClient::Current() {
    return Engine::HasCurrent() ? Engine::Current().GetSubsystem<HttpClient>() : nullptr;
}

}  // namespace engine
