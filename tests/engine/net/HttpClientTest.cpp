// The HTTP client against a cpp-httplib server on 127.0.0.1 in this process, and against
// files. The runtime is headless, so time-outs count on its virtual clock.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <fstream>
#include <mutex>
#include <thread>

#include "engine/Runtime.h"
#include "engine/Task.h"
#include "engine/net/HttpClient.h"
#include "support/TestGame.h"

namespace {

using namespace engine;

// Served over HTTP and also written to disk, so both kinds of address are held to the same bytes.
const std::string kSheet = R"({"ui":[{"key":1,"en":"Start"}]})";

// Runs a real server on its own thread beside the client under test. Handlers run on the server's
// threads while the tests run on the main one, so the recorded request values and `release_` are
// shared under `mutex_`. SetUp returns only once the server is running, and TearDown has to free a
// waiting handler before it can join the thread.
class HttpClientTest : public ::testing::Test {
  protected:
    void SetUp() override {
        server_.Get("/sheet.json", [this](const httplib::Request& req, httplib::Response& res) {
            {
                std::lock_guard lock(mutex_);
                acceptEncoding_ = req.get_header_value("Accept-Encoding");
            }
            res.set_header("Date", "Tue, 19 Jan 2038 03:14:08 GMT");
            res.set_content(kSheet, "application/json");
        });
        // Holds its answer until TearDown sets `release_`, or for ten seconds at most. The wait
        // gives up the mutex meanwhile, so other handlers and the test can still take it.
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            released_.wait_for(lock, std::chrono::seconds(10), [this] { return release_; });
            res.set_content("late", "text/plain");
        });
        // Leads from HTTP to a local file, a step the client must refuse to follow.
        server_.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/hostname");
        });
        server_.Post("/qv/user/check", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            postBody_ = req.body;
            postType_ = req.get_header_value("Content-Type");
            res.set_content("{\"result\":\"ok\"}", "application/json");
        });
        // Binding comes before the thread starts, so the port is known here and Url can use it.
        port_ = server_.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0);
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // Waits up to about two seconds, 2000 naps of 1 ms, for the thread to reach its listening
        // loop.
        for (int i = 0; i < 2000 && !server_.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(server_.is_running());
    }
    void TearDown() override {
        {
            // Set under the lock, so a handler that has just tested the flag and is about to sleep
            // cannot miss the wake-up.
            std::lock_guard lock(mutex_);
            release_ = true;
        }
        released_.notify_all();
        http_.reset();  // closes the kept-alive connections, so the server can stop at once
        server_.stop();
        // The thread was never started if SetUp stopped at the port check, and joining it then
        // would throw.
        if (thread_.joinable()) thread_.join();
    }

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    // Runs frames until the answer is in (at most `seconds` of the runtime's real time).
    HttpResponse Await(const Promise<HttpResponse>& p, double seconds = 5) {
        runtime_.RunUntil([&] { return p.IsSet(); }, seconds);
        EXPECT_TRUE(p.IsSet()) << "no answer within " << seconds << " s";
        // Without an answer the caller gets an empty response, so its own checks fail instead of
        // reading an unset promise.
        return p.IsSet() ? p.Value() : HttpResponse{};
    }

    Runtime runtime_;
    // Declared after `runtime_`, which it is built with, and therefore destroyed before it. It is
    // optional so that TearDown can end the client early.
    std::optional<HttpClient> http_{std::in_place, runtime_};
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable released_;
    bool release_ = false;
    std::string acceptEncoding_, postBody_, postType_;
};

TEST_F(HttpClientTest, HeadReportsTheLengthWithTheRequestHeader) {
    HttpResponse r = Await(http_->Head(Url("/sheet.json"), {{"Accept-Encoding", "identity"}}));
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.status, 200);
    // "identity" asks for no compression, so the length is that of the plain text, although a HEAD
    // answer carries no body.
    EXPECT_EQ(r.Header("content-length"), std::to_string(kSheet.size()));
    EXPECT_TRUE(r.body.empty());
    std::lock_guard lock(mutex_);
    EXPECT_EQ(acceptEncoding_, "identity");
}

TEST_F(HttpClientTest, GetDeliversBodyAndHeadersFromThePollOnly) {
    Promise<HttpResponse> p = http_->Get(Url("/sheet.json"), 3.0);
    EXPECT_FALSE(p.IsSet()) << "never answered inside the call";
    std::string seen;
    // The coroutine reaches `p` and `seen` through the lambda's captures, so `fetch` must outlive
    // it and cannot be a temporary.
    auto fetch = [&]() -> Task<void> {
        HttpResponse r = co_await p;
        seen = r.body;
    };
    Task<void> step = fetch();
    HttpResponse r = Await(p);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.body, kSheet);
    EXPECT_EQ(r.Header("date"), "Tue, 19 Jan 2038 03:14:08 GMT") << "names in any letter case";
    EXPECT_EQ(r.Header("Content-Type"), "application/json");
    EXPECT_EQ(r.Header("X-Missing"), std::nullopt);
    // Await stops as soon as the promise is set; one more frame gives the awaiting coroutine its
    // turn to run.
    runtime_.Frame();
    EXPECT_EQ(seen, kSheet) << "an awaiting step resumed with the answer";
    EXPECT_EQ(http_->inFlight(), 0u);
}

TEST_F(HttpClientTest, TimesOutOnTheRuntimesClock) {
    const double sent = runtime_.clock().Now();
    Promise<HttpResponse> p = http_->Get(Url("/slow"), 0.25);
    runtime_.RunUntil([&] { return p.IsSet(); }, 5);
    ASSERT_TRUE(p.IsSet());
    // Measured on the runtime's clock: the wait must last at least 0.25 s and less than 0.30 s,
    // which leaves three sixtieths of a second for the poll to notice.
    const double waited = runtime_.clock().Now() - sent;
    EXPECT_GE(waited, 0.25);
    EXPECT_LT(waited, 0.25 + 3.0 / 60) << "the time-out fired at the first poll past its deadline";
    EXPECT_FALSE(p.Value().ok);
    // Status 0 means that no HTTP answer came, which sets a time-out apart from an error the
    // server sent.
    EXPECT_EQ(p.Value().status, 0);
    EXPECT_NE(p.Value().error.find("timed out"), std::string::npos) << p.Value().error;
}

TEST_F(HttpClientTest, FailuresComeBackWithTheirReason) {
    // A port nobody listens on: bound, then closed again.
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port in `addr` is still 0, so the system picks a free one; getsockname then reads back
    // which, in network byte order.
    ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    socklen_t len = sizeof addr;
    getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
    close(s);
    const std::string refused = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/";

    struct Case {
        const char* name;
        HttpRequest request;
        long status;
        const char* errorPart;
    };
    // Some fragments leave out the first letter so that they match in either case: "onnect" fits
    // both "Connect" and "connect". The status is 0 where no response was received, but the
    // refused redirect keeps its 302, since the server did answer before the file address was
    // turned down.
    const Case cases[] = {
        {"refused", {HttpMethod::Get, refused, {}, {}, 0}, 0, "onnect"},
        {"not found", {HttpMethod::Get, Url("/nothing"), {}, {}, 0}, 404, "404 Not Found"},
        {"redirect to a file", {HttpMethod::Get, Url("/to-file"), {}, {}, 0}, 302, "rotocol"},
        {"unknown scheme", {HttpMethod::Get, "gopher://127.0.0.1/", {}, {}, 0}, 0, "rotocol"},
        {"header with a line break",
         {HttpMethod::Get, Url("/sheet.json"), {{"X-A", "b\r\nX-Injected: 1"}}, {}, 0},
         0,
         "line break"},
    };
    for (const Case& c : cases) {
        HttpResponse r = Await(http_->Send(c.request));
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_NE(r.error.find(c.errorPart), std::string::npos) << c.name << ": " << r.error;
    }
}

TEST_F(HttpClientTest, FormPostSendsFieldsInOrderUrlEncoded) {
    HttpFields form = {
        {"client_key", "k&y=1"},       {"version", "0.52"}, {"device_uid", "3f2a"},
        {"extra1", "Model X (1) + ü"}, {"network_uid", ""}, {"platform_type", "aos"},
    };
    HttpResponse r = Await(http_->PostForm(Url("/qv/user/check"), form));
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.body, "{\"result\":\"ok\"}");
    std::lock_guard lock(mutex_);
    // A space becomes %20 and not "+", a real "+" becomes %2B, and "ü" becomes its two UTF-8
    // bytes, %C3%BC. An empty value still sends its name, as in "network_uid=".
    EXPECT_EQ(postBody_,
              "client_key=k%26y%3D1&version=0.52&device_uid=3f2a&extra1=Model%20X%20%281%29%20%2B%20%C3%BC"
              "&network_uid=&platform_type=aos");
    EXPECT_EQ(postType_, "application/x-www-form-urlencoded");
}

TEST_F(HttpClientTest, FileAddressesWorkTheSameWay) {
    qmtest::TempDir dir;
    const std::string path = dir.path() + "/5630_data.json";
    // The temporary stream closes at the end of this statement, so the content is on disk before
    // the first request.
    std::ofstream(path, std::ios::binary) << kSheet;
    const std::string url = "file://" + path;

    Promise<HttpResponse> head = http_->Head(url, {{"Accept-Encoding", "identity"}});
    EXPECT_FALSE(head.IsSet());
    runtime_.Frame();
    ASSERT_TRUE(head.IsSet()) << "a file answers at the next frame's poll";
    ASSERT_TRUE(head.Value().ok) << head.Value().error;
    // A file has no HTTP status, so success shows in `ok` and not in a status of 200.
    EXPECT_EQ(head.Value().status, 0);
    EXPECT_EQ(head.Value().Header("Content-Length"), std::to_string(kSheet.size()));
    EXPECT_TRUE(head.Value().body.empty());

    HttpResponse get = Await(http_->Get(url, 3.0));
    ASSERT_TRUE(get.ok) << get.error;
    EXPECT_EQ(get.body, kSheet);

    HttpResponse post = Await(http_->PostForm(url, {{"a", "1"}}));
    ASSERT_TRUE(post.ok) << post.error;
    EXPECT_EQ(post.body, kSheet) << "a file answers a form with its content, like a static server";

    // A file that does not exist comes back as an ordinary failed response with a reason, like a
    // failure over the network.
    HttpResponse missing = Await(http_->Get("file://" + dir.path() + "/absent.json"));
    EXPECT_FALSE(missing.ok);
    EXPECT_FALSE(missing.error.empty());
}

}  // namespace
