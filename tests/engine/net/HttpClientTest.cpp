/*
 * Runs the HTTP client against small servers on the loopback address and checks how each kind of
 * answer ends: content, errors, redirects, timeouts, size limits and aborts. Get returns a request
 * object at once, the transfer goes on in another thread, and the request completes while engine
 * frames run, so the tests step frames with short sleeps until isDone. One test starts a TLS
 * server whose self-signed certificate must be refused, and the last one checks the reachability
 * override without a transfer.
 */
#include "engine/net/HttpClient.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/platform/UrlOpener.h"
#include "support/RunUntil.h"

namespace {

using namespace std::chrono_literals;

// A real HTTP server on 127.0.0.1 and a free port, for the length of one test.
class LocalServer {
public:
    LocalServer() {
        m_server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello, survivor", "text/plain");
        });
        m_server.Get("/bytes", [](const httplib::Request&, httplib::Response& res) {
            // The explicit length is needed: the data starts with a zero byte, at which a plain C
            // string would end.
            res.set_content(std::string("\x00\x01\xff\x7f", 4), "application/octet-stream");
        });
        m_server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // Waits up to 40 x 25 ms = 1 s, in short naps so that the destructor need not sit
            // through all of it.
            for (int i = 0; i < 40 && !m_stopping; ++i)
                std::this_thread::sleep_for(25ms);
            res.set_content("late", "text/plain");
        });
        // 16 MiB sent in chunks, with no length announced.
        m_server.Get("/endless", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/octet-stream",
                                             [](std::size_t offset, httplib::DataSink& sink) {
                                                 // offset counts the bytes already sent, so the
                                                 // stream ends after 256 chunks of 64 KiB.
                                                 if (offset >= 16u * 1024u * 1024u) {
                                                     sink.done();
                                                     return true;
                                                 }
                                                 const std::string chunk(64 * 1024, 'z');
                                                 return sink.write(chunk.data(), chunk.size());
                                             });
        });
        m_server.Get("/announced", [](const httplib::Request&, httplib::Response& res) {
            // The whole body is known here, so the response states its length of 3000 up front,
            // unlike /endless.
            res.set_content(std::string(3000, 'a'), "text/plain");
        });
        m_server.Get("/loop",
                     [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
        m_server.Get("/moved",
                     [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
        // Binding before the thread starts fixes m_port, so Url is usable as soon as the
        // constructor returns.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
    }
    ~LocalServer() {
        // The order matters: the flag releases a handler still in /slow, stop makes
        // listen_after_bind return, and then join can finish. Destroying a thread that is still
        // joinable would end the program.
        m_stopping = true;
        m_server.stop();
        m_thread.join();
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }

private:
    httplib::Server m_server;
    // Written by the test's thread and read by a handler's thread, hence atomic.
    std::atomic<bool> m_stopping{false};
    int m_port = 0;
    std::thread m_thread;
};

class HttpClientTest : public ::testing::Test {
protected:
    // A proxy set in the environment must not stand between the test and its own server.
    HttpClientTest() { setenv("no_proxy", "127.0.0.1", 1); }
    // Runs 60 Hz frames in real time (the transfer happens on another thread) for up to 5 s.
    bool Finish(const std::shared_ptr<engine::HttpRequest>& r) {
        // The sleep inside the condition paces the frames: 300 x 16 ms is about 4.8 s.
        return testing_support::RunUntil(engine, 300, [&] {
            std::this_thread::sleep_for(16ms);
            return r->isDone();
        });
    }
    // Declared before the engine, so it is destroyed after it and still exists while the client
    // shuts down.
    LocalServer server;
    engine::Engine engine;
    engine::HttpClient& http = engine.AddSubsystem<engine::HttpClient>();
};

TEST_F(HttpClientTest, AGoodAnswerArrivesOnALaterFrameAsTextAndBytes) {
    auto text = http.Get(server.Url("/hello"));
    auto bytes = http.Get(server.Url("/bytes"));
    EXPECT_FALSE(text->isDone());  // never done within the call that asked
    int completed = 0;
    text->OnCompleted([&](engine::HttpRequest& r) {
        EXPECT_TRUE(r.success());
        ++completed;
    });
    ASSERT_TRUE(Finish(text));
    ASSERT_TRUE(Finish(bytes));
    EXPECT_TRUE(text->success()) << text->error();
    EXPECT_EQ(text->status(), 200);
    EXPECT_EQ(text->text(), "hello, survivor");
    EXPECT_EQ(bytes->bytes(), (std::vector<std::uint8_t>{0x00, 0x01, 0xff, 0x7f}));
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(http.PendingCount(), 0u);
}

TEST_F(HttpClientTest, NotFoundIsAnError) {
    auto r = http.Get(server.Url("/nothing-here"));
    ASSERT_TRUE(Finish(r));
    EXPECT_FALSE(r->success());
    EXPECT_EQ(r->status(), 404);
    EXPECT_EQ(r->error(), "HTTP status 404");
    EXPECT_TRUE(r->bytes().empty());
}

TEST_F(HttpClientTest, ASlowAnswerTimesOut) {
    engine::HttpOptions options;
    options.totalTimeoutMs = 200;
    const auto start = std::chrono::steady_clock::now();
    auto r = http.Get(server.Url("/slow"), options);
    ASSERT_TRUE(Finish(r));
    EXPECT_FALSE(r->success());
    EXPECT_NE(r->error().find("timed out"), std::string::npos) << r->error();
    // /slow answers after about 1 s, so finishing before 900 ms shows that the 200 ms limit ended
    // the request, not the answer.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 900ms);
}

TEST_F(HttpClientTest, AnAnswerOverTheSizeCapIsCutOffWithAnError) {
    engine::HttpOptions options;
    options.maxBytes = 1024 * 1024;
    auto chunked = http.Get(server.Url("/endless"), options);
    // The same options object is changed between calls; the first request must still report its
    // own limit, 1048576.
    options.maxBytes = 2000;
    auto announced = http.Get(server.Url("/announced"), options);
    auto byDefault = http.Get(server.Url("/endless"));  // 16 MiB against the default 8 MiB
    ASSERT_TRUE(Finish(chunked));
    ASSERT_TRUE(Finish(announced));
    ASSERT_TRUE(Finish(byDefault));
    EXPECT_EQ(byDefault->error(), "the answer is larger than the limit of 8388608 bytes");
    EXPECT_FALSE(chunked->success());
    EXPECT_EQ(chunked->error(), "the answer is larger than the limit of 1048576 bytes");
    EXPECT_TRUE(chunked->bytes().empty());
    EXPECT_FALSE(announced->success());
    EXPECT_EQ(announced->error(), "the answer is larger than the limit of 2000 bytes");
}

TEST_F(HttpClientTest, RedirectsAreFollowedUpToTheLimit) {
    auto moved = http.Get(server.Url("/moved"));
    // /loop redirects to itself, so without a limit it would not end.
    auto loop = http.Get(server.Url("/loop"));
    ASSERT_TRUE(Finish(moved));
    ASSERT_TRUE(Finish(loop));
    EXPECT_EQ(moved->text(), "hello, survivor");
    EXPECT_FALSE(loop->success());
    EXPECT_NE(loop->error().find("redirect"), std::string::npos) << loop->error();
}

TEST_F(HttpClientTest, OnlyHttpAndHttpsAreFetched) {
    // The last one has a host but no scheme. Refusal comes as a completed request with an error,
    // so callers handle it like other failures.
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://x", "127.0.0.1/hello"}) {
        auto r = http.Get(url);
        ASSERT_TRUE(Finish(r)) << url;
        EXPECT_FALSE(r->success()) << url;
        EXPECT_EQ(r->error(), "only http and https URLs can be fetched") << url;
    }
}

TEST_F(HttpClientTest, AnAbortedRequestCompletesWithAnError) {
    auto r = http.Get(server.Url("/slow"));
    // Gives the transfer time to start; /slow holds its answer for about 1 s and no frame runs
    // here, so the request is still open when aborted.
    std::this_thread::sleep_for(50ms);
    r->Abort();
    ASSERT_TRUE(Finish(r));
    EXPECT_EQ(r->error(), "aborted");
}

// An HTTPS server whose certificate nobody vouches for: the client must refuse to talk to it.
TEST(HttpClientTlsTest, ASelfSignedCertificateIsRefused) {
    const auto dir = std::filesystem::temp_directory_path() / "zd-tls-test";
    std::filesystem::create_directories(dir);
    const std::string key = (dir / "key.pem").string();
    const std::string cert = (dir / "cert.pem").string();
    std::string error;
    // Makes a key and a certificate signed by that same key, valid for one day. Where this fails
    // the test is skipped, before a server or thread exists.
    if (!engine::SpawnProcess(
            {"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
             "-keyout", key, "-out", cert, "-days", "1", "-subj", "/CN=127.0.0.1"},
            error, true)) {
        GTEST_SKIP() << "no openssl tool to make a certificate: " << error;
    }
    httplib::SSLServer server(cert.c_str(), key.c_str());
    ASSERT_TRUE(server.is_valid());
    server.Get("/hello",
               [](const httplib::Request&, httplib::Response& res) { res.set_content("hi", "text/plain"); });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });

    // Repeated here because this test does not use the fixture that sets it.
    setenv("no_proxy", "127.0.0.1", 1);
    engine::Engine engine;
    auto& http = engine.AddSubsystem<engine::HttpClient>();
    auto r = http.Get("https://127.0.0.1:" + std::to_string(port) + "/hello");
    testing_support::RunUntil(engine, 300, [&] {
        std::this_thread::sleep_for(16ms);
        return r->isDone();
    });
    // Shut down before asserting: a failing ASSERT returns from the test at once, and a thread
    // left joinable would end the program.
    server.stop();
    thread.join();
    std::filesystem::remove_all(dir);

    ASSERT_TRUE(r->isDone());
    EXPECT_FALSE(r->success());
    EXPECT_NE(r->error().find("certificate"), std::string::npos) << r->error();
    EXPECT_TRUE(r->bytes().empty());
}

TEST(ReachabilityTest, AnOverrideWinsOverTheSystem) {
    engine::Reachability reachability;
    reachability.SetOverride(false);
    EXPECT_FALSE(reachability.IsReachable());
    reachability.SetOverride(true);
    EXPECT_TRUE(reachability.IsReachable());
    reachability.SetOverride(std::nullopt);
    // Without an override the answer depends on the machine, so it is compared with the system
    // query instead of a fixed value.
    EXPECT_EQ(reachability.IsReachable(), engine::Reachability::AnyInterfaceUp());
}

}  // namespace
