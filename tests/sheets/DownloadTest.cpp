// The sheet download and its file cache against a sheet server on 127.0.0.1.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "SheetFixtures.h"
#include "core/configs.h"
#include "core/prefs.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/Storage.h"
#include "sheets/json_downloader.h"
#include "sheets/json_language.h"
#include "support/TestGame.h"

namespace {

using namespace qm;

// Serves the clean fixture sheets; counts requests and can drop Content-Length or fail.
class SheetServer {
  public:
    // httplib also passes HEAD requests to the GET handlers, so Serve sees both methods. The
    // system picks the port, and the constructor returns only once the server is running;
    // otherwise a test's first request would race the listening thread.
    SheetServer() {
        for (const char* name : {"5630_language.json", "5630_data.json", "notice.json"}) {
            std::string file = name;
            texts_["/" + file] = sheetstest::ReadFixture("check_clean/" + file);
            server_.Get("/" + file,
                        [this](const httplib::Request& req, httplib::Response& res) { Serve(req, res); });
        }
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    // The flag is set and announced before stop and join. A GET held by Hang sits in a server
    // thread, and joining without waking it would wait for ever.
    ~SheetServer() {
        {
            std::lock_guard l(mutex_);
            stopping_ = true;
        }
        released_.notify_all();
        server_.stop();
        thread_.join();
    }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }

    struct Counts {
        int head = 0, get = 0;
        std::string acceptEncoding;
    };
    // Returns a copy taken under the lock, because the server's threads keep counting. A path not
    // requested so far reads as zero counts.
    Counts counts(const std::string& path) {
        std::lock_guard l(mutex_);
        return counts_[path];
    }
    void SetNoLength(bool on) { noLength_ = on; }
    void Fail(const std::string& path) {
        std::lock_guard l(mutex_);
        failing_[path] = true;
    }
    // GETs of the path wait until the server is stopped (longer than any time-out).
    void Hang(const std::string& path) {
        std::lock_guard l(mutex_);
        hanging_[path] = true;
    }
    void SetText(const std::string& path, std::string text) {
        std::lock_guard l(mutex_);
        texts_[path] = std::move(text);
    }

  private:
    // Holds the mutex to the end, apart from the wait of a hanging GET. Failing and hanging touch
    // GET alone: a HEAD still gets the normal answer.
    void Serve(const httplib::Request& req, httplib::Response& res) {
        std::lock_guard l(mutex_);
        auto& c = counts_[req.path];
        (req.method == "HEAD" ? c.head : c.get)++;
        if (req.method == "HEAD") c.acceptEncoding = req.get_header_value("Accept-Encoding");
        if (hanging_[req.path] && req.method == "GET") {
            // The guard above already holds the mutex, so u adopts it instead of locking again.
            // The wait unlocks it, which lets other requests and the destructor in. release()
            // leaves the relocked mutex to the guard; without it both would unlock.
            std::unique_lock u(mutex_, std::adopt_lock);
            released_.wait(u, [this] { return stopping_; });
            u.release();
            res.status = 503;
            return;
        }
        if (failing_[req.path] && req.method == "GET") {
            res.status = 500;
            return;
        }
        std::string text = texts_[req.path];
        if (noLength_) {
            // The provider runs after Serve has returned, so it keeps its own copy of the text. A
            // chunked answer carries no Content-Length.
            res.set_chunked_content_provider("application/json", [text](size_t, httplib::DataSink& sink) {
                sink.write(text.data(), text.size());
                sink.done();
                return true;
            });
            return;
        }
        res.set_content(text, "application/json");
    }

    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::map<std::string, std::string> texts_;
    std::map<std::string, Counts> counts_;
    std::map<std::string, bool> failing_;
    std::map<std::string, bool> hanging_;
    std::condition_variable released_;
    bool stopping_ = false;
    std::atomic<bool> noLength_{false};
};

// One start of the game's download step: a runtime, the data folder and the service host.
struct Start {
    // Belongs to the fixture and outlives the Start, so a second Start finds the files and prefs
    // the first one left.
    engine::Storage& storage;
    engine::Runtime rt;
    engine::HttpClient http{rt};
    explicit Start(engine::Storage& s) : storage(s) { engine::CreateObject("_system"); }

    // Runs the download; answers whether it completed (and with what) within `seconds`.
    std::optional<bool> Run(double seconds = 20) {
        engine::Task<bool> t = json::Download();
        rt.RunUntil([&] { return t.IsDone(); }, seconds);
        // Keeps a download still pending at the limit apart from one that finished with false.
        if (!t.IsDone()) return std::nullopt;
        return t.Result();
    }
};

class Download : public ::testing::Test {
  protected:
    // The server's port is known only at run time, so the address must be set before a Start
    // downloads anything.
    void SetUp() override {
        sheetstest::PrintDebugLines();
        configs::URL_SHEET = server.Base();
    }
    SheetServer server;
    qmtest::TempDir dir;
    engine::Storage storage{dir.path()};
};

// Both starts send a HEAD for each sheet, but only the first sends a GET: the second finds the
// stored size equal to the served length. That size is the byte length of the saved text, so the
// HEAD asks for identity encoding; a compressed answer would have another length.
TEST_F(Download, FirstStartDownloadsSecondStartReadsTheCache) {
    {
        Start s(storage);
        EXPECT_EQ(s.Run(), true);
    }
    for (const char* p : {"/5630_language.json", "/5630_data.json", "/notice.json"}) {
        EXPECT_EQ(server.counts(p).head, 1) << p;
        EXPECT_EQ(server.counts(p).get, 1) << p;
        EXPECT_EQ(server.counts(p).acceptEncoding, "identity") << p;
    }
    for (const char* key : {"language", "data", "notice"}) {
        EXPECT_TRUE(storage.files().Exists(json_downloader::GetSaveFilePath(key))) << key;
        auto size = prefs::Get_data(json_downloader::SizeKey(key));
        ASSERT_TRUE(size) << key;
        EXPECT_EQ(size->AsLong(),
                  static_cast<int64_t>(
                      storage.files().ReadText("downloaded/" + std::string(key) + ".json")->size()));
    }
    {
        Start s(storage);
        EXPECT_EQ(s.Run(), true);
    }
    for (const char* p : {"/5630_language.json", "/5630_data.json", "/notice.json"}) {
        EXPECT_EQ(server.counts(p).head, 2) << p;
        EXPECT_EQ(server.counts(p).get, 1) << "the second start takes the cache: " << p;
    }
}

// With no length to compare, the cache cannot be matched, so two starts make two GETs of the data
// sheet.
TEST_F(Download, WithoutContentLengthEveryStartDownloads) {
    server.SetNoLength(true);
    for (int i = 0; i < 2; ++i) {
        Start s(storage);
        EXPECT_EQ(s.Run(), true);
    }
    EXPECT_EQ(server.counts("/5630_data.json").get, 2);
    EXPECT_FALSE(storage.prefs().Has(json_downloader::SizeKey("data"))) << "no size is ever stored";
}

// Two of the three sheets are enough to complete, so the answer is true although the dialog was
// shown and no data file was written.
TEST_F(Download, OneFailedSheetShowsTheFatalDialogAndTheOthersLoad) {
    server.Fail("/5630_data.json");
    Start s(storage);
    EXPECT_EQ(s.Run(), true);
    EXPECT_TRUE(engine::LogContains("system error "));
    EXPECT_TRUE(engine::LogContains("DOWNLOAD FAIL : "));
    EXPECT_FALSE(storage.files().Exists("downloaded/data.json"));
    EXPECT_FALSE(json_language::data.empty()) << "the language sheet was parsed";
}

// The server holds the notice GET until the fixture is destroyed, so only the client's time-out
// can end it. It then counts like a 500 answer, and the two other sheets complete the step.
TEST_F(Download, AGetThatTimesOutCountsAsAFailure) {
    server.Hang("/notice.json");
    Start s(storage);
    EXPECT_EQ(s.Run(), true) << "language and data arrive; the notice GET gives up after 3 s";
    EXPECT_TRUE(engine::LogContains("DOWNLOAD FAIL : "));
    EXPECT_TRUE(engine::LogContains("system error "));
    EXPECT_GE(engine::Time::realtimeSinceStartup(), 3.0);
}

// With the language sheet alone the task stays pending, so Run gives nothing after 5 s rather than
// false.
TEST_F(Download, FewerThanTwoSheetsNeverComplete) {
    server.Fail("/5630_data.json");
    server.Fail("/notice.json");
    Start s(storage);
    EXPECT_EQ(s.Run(5), std::nullopt);
    EXPECT_GE(server.counts("/notice.json").get, 1);
}

// The second start is offered a notice of length 0, which differs from the stored size. Neither
// the saved text nor the size may change: a new size beside the old text would break the match
// that the cache relies on.
TEST_F(Download, AnEmptyAnswerLeavesTheCacheAndItsSizeAlone) {
    {
        Start s(storage);
        ASSERT_EQ(s.Run(), true);
    }
    std::string before = *storage.files().ReadText("downloaded/notice.json");
    auto sizeBefore = prefs::Get_data(json_downloader::SizeKey("notice"))->AsLong();
    server.SetText("/notice.json", "");
    {
        Start s(storage);
        EXPECT_EQ(s.Run(), true) << "language and data still arrive";
    }
    EXPECT_EQ(*storage.files().ReadText("downloaded/notice.json"), before);
    EXPECT_EQ(prefs::Get_data(json_downloader::SizeKey("notice"))->AsLong(), sizeBefore);
}

}  // namespace
