/*
 * Hands out the tuning tables and prices and keeps the build flags read from a packed file. Pre
 * reads that file and Load unpacks it into data(); the flag getters look there on every call,
 * through Bool or Text, and fall back to a default for a missing key. The sheet addresses do not
 * depend on the flags: urls() builds them from URL_SHEET and the sheet version.
 */
#include "core/configs.h"

#include <fstream>
#include <optional>
#include <sstream>

#include "core/compressor.h"
#include "core/tool.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Statics.h"
#include "engine/assets/Assets.h"
#include "engine/format/LiteralJson.h"

namespace qm {

std::vector<std::string> configs::languages_supported() {
    return {"kr", "jp", "tw", "en", "cn"};
}

// The accessors below fetch their row with at(), so a key renamed here makes them throw
// std::out_of_range at run time.
const std::map<std::string, std::vector<float>>& config_chances::values() {
    static const std::map<std::string, std::vector<float>> v = [] {
        std::vector<float> unit = {0.6f, 0.325f, 0.05f, 0.0215f, 0.0025f, 0.0005f, 0.0001f};
        // Grade 6 has no chance in this row, and grade 0 has none in the special row.
        std::vector<float> normal = {0.6f, 0.326f, 0.051f, 0.021f, 0.0015f, 0.0005f, 0.0f};
        std::vector<float> special = {0.0f, 0.6095f, 0.255f, 0.105f, 0.025f, 0.005f, 0.0005f};
        return std::map<std::string, std::vector<float>>{
            {"default", unit},
            {"box_unit", unit},
            {"box_magicstone", normal},
            {"box_part", normal},
            {"box_magicstone_special", special},
            {"box_part_special", special},
        };
    }();
    return v;
}
const std::vector<float>& config_chances::gradeDefault() {
    return values().at("default");
}
const std::vector<float>& config_chances::box_unit() {
    return values().at("box_unit");
}
const std::vector<float>& config_chances::box_part() {
    return values().at("box_part");
}
const std::vector<float>& config_chances::box_part_special() {
    return values().at("box_part_special");
}
const std::vector<float>& config_chances::box_magicstone() {
    return values().at("box_magicstone");
}
const std::vector<float>& config_chances::box_magicstone_special() {
    return values().at("box_magicstone_special");
}

const std::map<std::string, int>& config_cooltime::values() {
    // 1, 3, 10 and 24 hours.
    static const std::map<std::string, int> v = {{"challenge_chip", 3600},
                                                 {"challenge_part", 10800},
                                                 {"challenge_tower", 36000},
                                                 {"challenge_artifact", 86400}};
    return v;
}

namespace {
// Units and artifacts share this table, so a change here moves both limits.
int LevelIdMax(int gradeId) {
    static const int kMax[] = {4, 4, 4, 9, 9, 14, 19};
    return gradeId >= 0 && gradeId < 7 ? kMax[gradeId] : 0;
}
}  // namespace

int config_limit::Get_levelId_max_unit(int gradeId) {
    return LevelIdMax(gradeId);
}
int config_limit::Get_levelId_max_artifact(int gradeId) {
    return LevelIdMax(gradeId);
}

// Works on n, the level being bought. Id 0 costs 10, id 1 gives n = 2 and 20, id 19 gives n = 20
// and 2000; id 20 is past the end and costs kImpossible. Id -1 is free.
int config_price::Get_level_upgrade(int levelId) {
    int n = levelId + 1;
    if (n < 0 || n > 20) return kImpossible;
    if (n == 0) return 0;
    if (n == 1) return 10;
    return 5 * n * n;
}

// Adds the prices at ids 0 to levelId: for id 2 that is 10 + 20 + 45 = 75. From id 20 on the sum
// includes kImpossible, so it is meaningful only up to id 19.
int config_price::Get_used_levelstone(int levelId) {
    if (levelId < 0) return 0;
    int sum = 0;
    for (int i = 0; i <= levelId; ++i) sum += Get_level_upgrade(i);
    return sum;
}

int config_price::Get_grade_upgrade(int gradeId) {
    switch (gradeId) {
        case 3:
            return 200;
        case 4:
            return 400;
        case 5:
            return 800;
        // The remaining grades, the top one included, get a prohibitive price rather than an
        // error.
        default:
            return kImpossible;
    }
}

int config_reward::Get_amount_levelstone_byDismantleGradeId(int gradeId) {
    return gradeId * gradeId + 1;
}

// --- build flags ---

std::map<std::string, config_system::Flag>& config_system::data() {
    static std::map<std::string, Flag> d;
    static const engine::StartValues localStartValues{d};
    return d;
}

const std::map<std::string, std::string>& config_system::urls() {
    // Empty again after a reset, so the addresses are fixed from the base of then.
    static std::optional<std::map<std::string, std::string>> u;
    static const engine::StartValues localStartValues{u};
    // Built once, so a later change of URL_SHEET does not reach these addresses until the reset.
    // The language and data files carry the sheet version in their names, as in "5630_data.json";
    // the notice file does not.
    if (!u)
        u = std::map<std::string, std::string>{
            {"language", configs::URL_SHEET + "/" + std::to_string(version_sheet) + "_language.json"},
            {"data", configs::URL_SHEET + "/" + std::to_string(version_sheet) + "_data.json"},
            {"notice", configs::URL_SHEET + "/notice.json"},
        };
    return *u;
}

namespace {
// A missing key falls back silently, a key of the wrong type falls back with an error in the log.
// Load makes a bool only from the exact texts "true" and "false", so "True" or "1" stays a text
// and ends up in the error branch.
bool Bool(const char* key, bool fallback) {
    auto& d = config_system::data();
    auto it = d.find(key);
    if (it == d.end()) return fallback;
    if (auto* b = std::get_if<bool>(&it->second)) return *b;
    engine::LogError(std::string("build flag '") + key + "' holds a text where a true/false is expected");
    return fallback;
}
// The mirror case of Bool: a text flag written as "true" or "false" was stored as a bool and so
// yields the fallback.
std::string Text(const char* key, const char* fallback) {
    auto& d = config_system::data();
    auto it = d.find(key);
    if (it == d.end()) return fallback;
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    engine::LogError(std::string("build flag '") + key + "' holds a true/false where a text is expected");
    return fallback;
}
}  // namespace

// With no flag file, the online sheet and the tutorial are on and the other switches are off.
bool config_system::isLog() {
    return Bool("isLog", false);
}
bool config_system::isOnlineSheet() {
    return Bool("isOnlineSheet", true);
}
bool config_system::isCheat() {
    return Bool("isCheat", false);
}
bool config_system::isInvincible() {
    return Bool("isInvincible", false);
}
bool config_system::isTutorial() {
    return Bool("isTutorial", true);
}
bool config_system::isDebug() {
    return Bool("isDebug", false);
}
bool config_system::isRemovead() {
    return Bool("isRemovead", false);
}
bool config_system::isLive() {
    return Bool("isLive", false);
}
std::string config_system::market() {
    return Text("market", "google");
}
std::string config_system::versionType() {
    return Text("versionType", "live");
}
std::string config_system::language() {
    return Text("language", "en");
}
bool config_system::isDemoVersion() {
    return versionType() == "demo";
}

void config_system::Load(const std::string& packed) {
    std::string text = compressor::DecompressString(packed);
    std::string error;
    auto doc = engine::LiteralJson::Parse(text, &error);
    if (!doc || !doc->IsObject())
        throw std::runtime_error("the build-flag file is not a JSON object: " + error);
    // Collected in a local map and moved into data() at the end, so a throw halfway leaves the
    // earlier flags untouched. A successful load replaces the whole set; it does not merge.
    std::map<std::string, Flag> flags;
    std::string names;
    for (size_t i = 0; i < doc->size(); ++i) {
        const auto& v = doc->at(i);
        // Even switches must be quoted: a bare JSON true is refused here.
        if (!v.IsString()) throw std::runtime_error("build flag '" + doc->keyAt(i) + "' is not a text");
        const std::string& t = v.text();
        if (t == "true")
            flags[doc->keyAt(i)] = true;
        else if (t == "false")
            flags[doc->keyAt(i)] = false;
        else
            flags[doc->keyAt(i)] = t;
        names += (names.empty() ? "" : ", ") + doc->keyAt(i);
    }
    engine::LogInfo("DATA CONFIG FILE : " + names);
    data() = std::move(flags);
}

void config_system::Pre() {
    std::ifstream in(engine::assets::Root() / "configs_sys.txt", std::ios::binary);
    if (in) {
        engine::LogInfo("check : CONFIG start. 1");
        std::stringstream ss;
        ss << in.rdbuf();
        engine::LogInfo("check : CONFIG start. 2");
        Load(ss.str());
    }
    // Both calls read the flags, so they come after Load. If Load throws, neither runs.
    Log_info();
    SetDisplay_debug();
    tool::tshow("check : CONFIG init.");
}

std::string config_system::Log_info_text() {
    std::string s = "\n\n<color=yellow>";
    s += isOnlineSheet() ? "SHEET. ONLINE.\n" : "SHEET. OFFLINE.\n";
    s += isDemoVersion() ? "DEMO.\n" : "FULL.\n";
    s += "TARGET Sheet. s." + std::to_string(version_sheet);
    s += "\nLIMIT prefs. v" + tool::StrF3(version_prefs);
    s += "</color>\n\n";
    return s;
}

void config_system::Log_info() {
    tool::tshow(Log_info_text());
}

void config_system::SetDisplay_debug() {
    engine::GameObject* canvas = engine::FindActive("canvas");
    if (!canvas) return;
    // Set in both directions, so a node left active in the scene is hidden when the flag is off.
    if (engine::GameObject* debug = engine::Find(*canvas, "debug")) debug->SetActive(isDebug());
}

}  // namespace qm
