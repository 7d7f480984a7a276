// The game's boot hands its data folder and device overrides to the engine's storage,
// network and device modules.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/Game.h"
#include "engine/device/Device.h"
#include "engine/device/UrlOpener.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/Storage.h"
#include "support/TestGame.h"

namespace {

TEST(GameServices, BootWiresStorageNetworkAndDevice) {
    qmtest::TempDir dir;
    std::string data = dir.path() + "/data";
    // Written beside the data folder, not in it, to serve as the body of the file request below.
    std::ofstream(dir.path() + "/sheet.json") << "{\"ui\":[]}";
    {
        // The game lives in this inner scope so that its destruction comes before the checks that
        // no current storage or HTTP client remains.
        app::GameConfig config;
        config.dataDir = data;
        config.device.language = "ja_JP";
        config.device.online = false;
        config.device.screen = engine::ScreenSize{720, 1280};
        app::Game game(config);

        engine::Storage* storage = engine::Storage::Current();
        ASSERT_NE(storage, nullptr);
        EXPECT_EQ(storage->folder(), data);
        // Stored through the running game and read back at the end by a second Storage on the same
        // folder, so the value must have reached the disk.
        ASSERT_TRUE(storage->prefs().Set("last_size_json_data", "long|9"));
        EXPECT_TRUE(std::filesystem::exists(data + "/prefs.sqlite"));

        EXPECT_EQ(engine::Device::Language(), engine::SystemLanguage::Japanese);
        EXPECT_EQ(engine::Device::Reachability(), engine::NetworkReachability::NotReachable);
        EXPECT_EQ(engine::Device::Screen(), (engine::ScreenSize{720, 1280}));

        ASSERT_EQ(engine::HttpClient::Current(), &game.http());
        // A file address needs no server, and the offline override above does not stop it. One
        // frame must be enough to settle the promise.
        engine::Promise<engine::HttpResponse> p =
            game.http().Get("file://" + dir.path() + "/sheet.json", 3.0);
        game.runtime().RunFrames(1);
        ASSERT_TRUE(p.IsSet()) << "the game's frame polls the network";
        EXPECT_EQ(p.Value().body, "{\"ui\":[]}");

        EXPECT_TRUE(engine::UrlOpener::Open("https://example.com/privacy"));
        EXPECT_EQ(engine::UrlOpener::Opened().back(), "https://example.com/privacy")
            << "recorded when headless";
    }
    EXPECT_EQ(engine::Storage::Current(), nullptr);
    EXPECT_EQ(engine::HttpClient::Current(), nullptr);
    // Opened only after the game has gone, so nothing it held in memory can supply the answer.
    engine::Storage again(data);
    EXPECT_EQ(again.prefs().Get("last_size_json_data"), "long|9");
}

}  // namespace
