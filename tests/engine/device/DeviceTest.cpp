/*
 * Checks what the engine tells a game about the device it runs on, the SHA-256 and HMAC results,
 * and which addresses may be opened outside the game. Device facts come from the environment and
 * the machine until overrides are set, and then from the overrides. Opening an address normally
 * only records it; desktop mode hands it to an external program, which the last test replaces with
 * a script. Overrides, environment variables, the log and the desktop switch are shared by the
 * whole process, so what one test sets can be seen by those after it.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/Log.h"
#include "engine/device/Device.h"
#include "engine/device/UrlOpener.h"
#include "engine/format/Sha256.h"
#include "support/TestGame.h"

namespace {

using namespace engine;

TEST(SystemLanguage, ReadsLocaleCodes) {
    // Letter case does not matter, "_" and "-" both separate the parts, and an encoding or "@"
    // suffix is ignored. For Chinese the script counts before the region: zh-Hant-CN is
    // Traditional although CN alone means Simplified, and a bare zh stays undecided.
    const std::pair<const char*, SystemLanguage> table[] = {
        {"ko_KR.UTF-8", SystemLanguage::Korean},
        {"ja_JP", SystemLanguage::Japanese},
        {"fr", SystemLanguage::French},
        {"de-AT", SystemLanguage::German},
        {"pt_BR.utf8", SystemLanguage::Portuguese},
        {"es_ES@euro", SystemLanguage::Spanish},
        {"ru", SystemLanguage::Russian},
        {"pl_PL", SystemLanguage::Polish},
        {"th_TH", SystemLanguage::Thai},
        {"vi_VN", SystemLanguage::Vietnamese},
        {"id_ID", SystemLanguage::Indonesian},
        {"in", SystemLanguage::Indonesian},
        {"EN_us", SystemLanguage::English},
        {"it_IT", SystemLanguage::Italian},
        {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
        {"zh-SG", SystemLanguage::ChineseSimplified},
        {"zh-Hans", SystemLanguage::ChineseSimplified},
        {"zh_TW", SystemLanguage::ChineseTraditional},
        {"zh_HK", SystemLanguage::ChineseTraditional},
        {"zh-Hant-CN", SystemLanguage::ChineseTraditional},
        {"zh", SystemLanguage::Chinese},
        {"C", SystemLanguage::Unknown},
        {"C.UTF-8", SystemLanguage::Unknown},
        {"POSIX", SystemLanguage::Unknown},
        {"", SystemLanguage::Unknown},
        {"xx_YY", SystemLanguage::Unknown},
    };
    for (const auto& [code, language] : table) EXPECT_EQ(SystemLanguageFromLocale(code), language) << code;
    EXPECT_EQ(SystemLanguageName(SystemLanguage::Korean), "Korean");
    EXPECT_EQ(SystemLanguageName(SystemLanguage::ChineseTraditional), "ChineseTraditional");
    EXPECT_EQ(SystemLanguageName(SystemLanguage::Unknown), "Unknown");
}

TEST(Device, ReadsThisMachine) {
    // An empty LC_ALL counts as not set, so the language comes from LC_MESSAGES here.
    setenv("LC_ALL", "", 1);
    setenv("LC_MESSAGES", "th_TH.UTF-8", 1);
    setenv("LANG", "de_DE.UTF-8", 1);
    EXPECT_EQ(Device::Language(), SystemLanguage::Thai) << "LC_MESSAGES before LANG";
    setenv("LC_ALL", "ko_KR.UTF-8", 1);
    EXPECT_EQ(Device::Language(), SystemLanguage::Korean) << "LC_ALL first";
    EXPECT_EQ(Device::LanguageCode(), "ko_KR.UTF-8");

    EXPECT_EQ(Device::Screen(), Device::kDefaultScreen) << "no window: the headless screen";
    EXPECT_EQ(Device::SafeArea(), (ScreenRect{0, 0, 540, 960}));
    std::string version = Device::AppVersion();
    char* end = nullptr;
    EXPECT_GT(std::strtod(version.c_str(), &end), 0.0) << version;
    // strtod leaves end at the first character it could not use. For "0.53" that is the
    // terminator, while "0.53b" would stop at the b and fail.
    EXPECT_EQ(*end, '\0') << "the version gate reads the version as a number: " << version;
    EXPECT_GT(Device::SystemMemoryMb(), 0);
    EXPECT_FALSE(Device::Model().empty());
    EXPECT_NE(Device::OperatingSystem().find("Linux"), std::string::npos);

    std::string id = Device::DeviceId();
    EXPECT_EQ(id.size(), 32u);
    // Only lower-case hexadecimal digits may appear, so the id can be compared as plain text.
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(Device::DeviceId(), id) << "stable";
    std::ifstream machine("/etc/machine-id");
    std::string machineId;
    // The check is skipped where the file is missing or empty. It looks for the first 8 digits of
    // the id anywhere in the machine's own, so an id that merely copied or cut the machine id
    // would fail.
    if (machine >> machineId) {
        EXPECT_EQ(machineId.find(id.substr(0, 8)), std::string::npos) << "not the machine id";
    }
}

TEST(Device, OverridesWinOverTheMachine) {
    // Fields not assigned here stay unset. The safe area is one of them at first, and it then
    // follows the overridden screen, not the default one.
    DeviceOverrides o;
    o.language = "zh_TW";
    o.appVersion = "0.53";
    o.online = false;
    o.screen = ScreenSize{1080, 2340};
    o.model = "Pixel 7";
    o.systemMemoryMb = 7680;
    o.deviceId = "fixed-id";
    Device::SetOverrides(o);
    EXPECT_EQ(Device::Language(), SystemLanguage::ChineseTraditional);
    EXPECT_EQ(Device::AppVersion(), "0.53");
    EXPECT_EQ(Device::Reachability(), NetworkReachability::NotReachable);
    EXPECT_EQ(Device::Screen(), (ScreenSize{1080, 2340}));
    EXPECT_EQ(Device::SafeArea(), (ScreenRect{0, 0, 1080, 2340})) << "the whole screen when not set";
    EXPECT_EQ(Device::Model(), "Pixel 7");
    EXPECT_EQ(Device::SystemMemoryMb(), 7680);
    EXPECT_EQ(Device::DeviceId(), "fixed-id");

    o.online = true;
    o.safeArea = ScreenRect{0, 102, 1080, 2136};
    // Changed overrides are handed over again before they are checked, as a change to the local
    // object alone is not expected to reach Device.
    Device::SetOverrides(o);
    EXPECT_EQ(Device::Reachability(), NetworkReachability::ReachableViaLocalArea);
    EXPECT_EQ(Device::SafeArea(), (ScreenRect{0, 102, 1080, 2136}));
}

TEST(Sha256, MatchesPublishedVectors) {
    EXPECT_EQ(Sha256::Hex(Sha256::Hash("")),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Sha256::Hex(Sha256::Hash("abc")),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // These 56 bytes fill one 64-byte block too far: the end marker and the 8-byte length need 9
    // more, 65 in all, so the padding runs over into a second block.
    EXPECT_EQ(Sha256::Hex(Sha256::Hash("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    // A million bytes pass through thousands of blocks, which checks that the state and the total
    // length carry over from block to block.
    EXPECT_EQ(Sha256::Hex(Sha256::Hash(std::string(1000000, 'a'))),
              "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
    // RFC 4231, cases 2 and 6 (a key longer than a block).
    EXPECT_EQ(Sha256::Hex(Sha256::Hmac("Jefe", "what do ya want for nothing?")),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
    // 131 bytes are more than SHA-256's block of 64, so HMAC first replaces the key by its hash.
    EXPECT_EQ(Sha256::Hex(Sha256::Hmac(std::string(131, '\xaa'),
                                       "Test Using Larger Than Block-Size Key - Hash Key First")),
              "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54");
}

TEST(UrlOpener, AcceptsOnlyHttpsAndMailto) {
    // The scheme is matched in any letter case, but https needs "//" and a host, and mailto needs
    // an address. Spaces and line breaks are refused anywhere, and so is a leading "-", which a
    // command-line program could take for an option.
    const std::pair<const char*, bool> table[] = {
        {"https://example.com/notice", true},
        {"HTTPS://Example.com", true},
        {"mailto:help@example.com?subject=FAQ.%20QUILLMARCH&body=SERVICE%20ID", true},
        {"http://example.com", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"intent://scan#Intent;end", false},
        {"", false},
        {"example.com", false},
        {"https:", false},
        {"https:example.com", false},
        {"https://", false},
        {"mailto:", false},
        {"-https://example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--option", false},
    };
    // Lines left in the log by earlier tests would be caught by the checks on every line below.
    ClearLog();
    std::vector<std::string> accepted;
    for (const auto& [url, ok] : table) {
        EXPECT_EQ(UrlOpener::Open(url), ok) << url;
        if (ok) accepted.emplace_back(url);
    }
    EXPECT_EQ(UrlOpener::Opened(), accepted) << "headless by default: recorded, in order";
    // The refused addresses are covered too: turning one down must not log anything above Info.
    // SERVICE stands only in the body of the mailto row, so finding it would mean that the query
    // was logged.
    for (const LogLine& line : LogLines()) {
        EXPECT_EQ(line.level, LogLevel::Info) << line.text;
        EXPECT_EQ(line.text.find("SERVICE"), std::string::npos) << "no query text in the log: " << line.text;
    }
    // Only the second row spells the host with a capital, so this line comes from it. Its scheme
    // is logged in lower case, while the host keeps its spelling.
    EXPECT_TRUE(LogContains("recorded a https page on Example.com"));
}

}  // namespace

namespace {

TEST(UrlOpener, HandsTheAddressToTheDesktopWithoutAShell) {
    qmtest::TempDir dir;
    // A stand-in xdg-open first on the PATH that writes down the arguments it was given.
    const std::string log = dir.path() + "/args.txt";
    {
        std::ofstream script(dir.path() + "/xdg-open");
        // Writes the number of arguments and then the first one. The text goes to a .part file
        // that is renamed when complete, so once args.txt exists it is whole and the waiting loop
        // cannot read half of it.
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << log << ".part' && mv '" << log
               << ".part' '" << log << "'\n";
    }
    // Without the execute permission the search along the PATH would pass over the script.
    std::filesystem::permissions(dir.path() + "/xdg-open", std::filesystem::perms::owner_all);
    // The old PATH stays behind the new entry because the script itself needs mv from it.
    setenv("PATH", (dir.path() + ":" + std::getenv("PATH")).c_str(), 1);

    // Text a shell would act on: a command separator, a substitution and a glob.
    const std::string url = "https://example.com/?q=1;touch${IFS}" + dir.path() + "/pwned&x=$(id)*";
    // Desktop mode is on only for this one call, so addresses opened afterwards are recorded again
    // and start no program.
    engine::UrlOpener::SetDesktop(true);
    ASSERT_TRUE(engine::UrlOpener::Open(url));
    engine::UrlOpener::SetDesktop(false);

    // The opener runs on its own; wait (a bounded while) for what it wrote.
    for (int i = 0; i < 500 && !std::filesystem::exists(log); ++i) usleep(10000);
    std::ifstream in(log);
    std::string count, arg;
    // If nothing was written in time, both strings stay empty and the comparisons below fail; the
    // test does not hang.
    std::getline(in, count);
    std::getline(in, arg);
    EXPECT_EQ(count, "1") << "the address is the one argument";
    EXPECT_EQ(arg, url) << "passed on unchanged";
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/pwned")) << "no shell read the address";
}

}  // namespace
