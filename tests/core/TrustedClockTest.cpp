// The trusted clock against a time server on 127.0.0.1 that answers with a fixed Date header.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <thread>

#include "core/states.h"
#include "core/time.h"
#include "core/tool.h"
#include "engine/Scene.h"
#include "support/TestGame.h"

using namespace qm;

namespace {

// Serves from its own thread while the test runs the game. The object is ready once its
// constructor returns, so a request made right afterwards finds a listening server.
class TimeServer {
  public:
    TimeServer() {
        server_.Get("/time", [this](const httplib::Request&, httplib::Response& res) {
            ++requests;
            res.set_header("Date", "Tue, 07 Apr 2026 16:59:05 GMT");
            res.set_content("ok", "text/plain");
        });
        // Binding before the thread starts means port_ is known before Url() can be called, and a
        // free port avoids clashes with other programs.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~TimeServer() {
        // Stopping comes first, since it ends the listening loop; join would otherwise wait
        // forever.
        server_.stop();
        thread_.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/time"; }
    // Atomic because the server's thread counts while the test's thread reads.
    std::atomic<int> requests{0};

  private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

const DateTime kServer = DateTime::FromParts(2026, 4, 7, 16, 59, 5);

// The server is declared first, so its address is known when the constructor body sets the url,
// and it outlives the game on destruction.
struct Clock {
    TimeServer server;
    qmtest::TestGame game;
    qm::time* clock = nullptr;
    Clock() {
        qm::time::url = server.Url();
        clock = &engine::CreateObject("_system").AddComponent<qm::time>();
        states::time = clock;
        states::isPlay = true;
        game.SetClock("20260407165905");
    }
    DateTime Now() {
        engine::Task<DateTime> t = clock->getNow();
        // The answer needs frames to arrive, so the game runs until the task is done, for at most
        // 10 s.
        game.Runtime().RunUntil([&] { return t.IsDone(); }, 10);
        EXPECT_TRUE(t.IsDone());
        return t.IsDone() ? t.Result() : DateTime{};
    }
};

TEST(TrustedClock, AdvancesWithPlayAndAsksTheWebOnlyWhenTheDeviceDrifts) {
    Clock c;
    EXPECT_EQ(c.Now(), kServer);
    EXPECT_EQ(c.server.requests, 1);
    c.game.WaitReal(10);
    DateTime later = c.Now();
    EXPECT_NEAR(static_cast<double>(MillisBetween(kServer, later)), 10000, 100) << later.ToString14();
    EXPECT_EQ(c.server.requests, 1) << "no request while the device agrees";

    // The trusted time has moved on by 10 s, so adding 10 + 90 puts the device 90 s ahead of it.
    c.game.SetClock(kServer.AddSeconds(10 + 90).ToString14());  // 90 s ahead: reused
    c.Now();
    EXPECT_EQ(c.server.requests, 1);
    c.game.SetClock(kServer.AddSeconds(10 + 150).ToString14());  // 150 s ahead: read again
    // The server's answer is fixed, so falling back to kServer shows that the time was read again
    // and not carried forward.
    EXPECT_EQ(c.Now(), kServer);
    EXPECT_EQ(c.server.requests, 2);
}

TEST(TrustedClock, OfflineFallbackNeverGoesBackInTime) {
    Clock c;
    c.Now();
    // A port where nothing is expected to listen makes the request fail, leaving only the held
    // time and the device to choose from.
    qm::time::url = "http://127.0.0.1:1/refused";
    c.game.SetClock(kServer.AddSeconds(-3600).ToString14());  // device set back an hour
    DateTime now = c.Now();
    EXPECT_GE(now, kServer) << "the held trusted time, not the device's";
    c.game.SetClock(kServer.AddSeconds(7200).ToString14());  // device ahead: the device wins
    EXPECT_NEAR(static_cast<double>(MillisBetween(kServer.AddSeconds(7200), c.Now())), 0, 100);
}

TEST(TrustedClock, LastMondayAndTheReadingsOfTheUtilityLibrary) {
    EXPECT_EQ(qm::time::GetLastMonday(DateTime::FromParts(2026, 4, 12, 12, 0, 0)),
              DateTime::FromParts(2026, 4, 6));  // a Sunday: six days back
    // A Monday counts as its own last Monday, even a minute before midnight, and the result is cut
    // to 00:00.
    EXPECT_EQ(qm::time::GetLastMonday(DateTime::FromParts(2026, 4, 6, 23, 59, 0)),
              DateTime::FromParts(2026, 4, 6));

    Clock c;
    c.Now();
    auto run = [&](auto task) {
        c.game.Runtime().RunUntil([&] { return task.IsDone(); }, 10);
        return task.Result();
    };
    EXPECT_EQ(run(tool::LeftSec(kServer, 59.9f)), 59) << "coolSec is cut to whole seconds";
    EXPECT_EQ(run(tool::PassedSeconds(kServer.AddSeconds(-30))), 30);
    // 25 s hold two whole periods of 10 s; the remaining 5 s do not count.
    EXPECT_EQ(run(tool::PassedTimes(kServer.AddSeconds(-25), 10.0f)), 2);
    EXPECT_EQ(run(tool::StrToDateTime("")), kServer) << "an empty text reads as the trusted now";
    EXPECT_EQ(run(tool::StrToDateTime("20250126090503")), DateTime::FromParts(2025, 1, 26, 9, 5, 3));
}

}  // namespace
