// The gear screens' bulk actions, played by the executable from a scenario script: the base
// camp's dismantle-all and merge-all, the inventory's dismantle-all and the life tower's
// detail, each reached by pressing through the pointer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "PlayScript.h"
#include "engine/device/Device.h"
#include "support/TestGame.h"

namespace {

namespace fs = std::filesystem;

// This device's guest account with boxes to open and every guide seen.
std::string Seed() {
    return R"({"accounts": [{"id": "me", "guest_device": ")" + engine::Device::DeviceId() +
           R"(", "nickname": "Me", "balances": {"BU": 3, "BA": 2, "BP": 14},
  "storage": {"tutorial_complete": "[10,20,40,50,60,70,80,100,110]"}}]})";
}

TEST(GearByPointer, DismantleAllMergeAllAndTheLifeTowerDetailWorkFromTheirButtons) {
    qmtest::TempDir dir;
    fs::create_directories(fs::path(dir.path()) / "data");
    std::ofstream(fs::path(dir.path()) / "data" / "backend_seed.json") << Seed();
    int code = -1;
    const std::string log = qmtest::PlayScript(dir.path(), "gear.script", code);
    ASSERT_EQ(code, 0) << log;
    EXPECT_EQ(log.find("[E]"), std::string::npos) << log;
    for (const char* shot : {"dismantle_units.png", "merge_parts.png", "lifetower.png"})
        EXPECT_TRUE(fs::exists(fs::path(dir.path()) / shot)) << shot;
}

}  // namespace
