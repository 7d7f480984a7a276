#pragma once

#include <map>
#include <string>
#include <variant>
#include <vector>

#include "engine/Statics.h"

// Compiled-in tuning values of the game. A few `configs` fields (switches, page addresses,
// version limits) are overwritten by the remote configuration; the build flags come from
// the packaged file "configs_sys"; the page addresses, support address, sheet address and
// backend table codes and the sheet time-outs are settings with compiled-in defaults.
namespace qm::configs {

inline std::string URL_SHEET = "file://" QM_ASSETS_DIR "/sheets";
// Seconds of real time the sheet download waits for the server: for a sheet's size (HEAD),
// so that a server that never answers cannot hold the splash, and for a sheet's text (GET).
inline double TIMEOUT_SHEET_SIZE = 5;
inline double TIMEOUT_SHEET_DOWNLOAD = 3;
inline float VERSION_COUPON = 0.52f;
inline float VERSION_MIN = 0.52f;
inline std::string URL_DISCORD = "";
inline std::string URL_EMAIL = "support@quillmarch.example";
inline std::string URL_GOOGLE = "https://quillmarch.example/store";
inline std::string URL_NOTICE = "https://quillmarch.example/notice";
inline std::string URL_PRIVACY = "https://quillmarch.example/privacy";
inline std::string URL_APPLE = "https://quillmarch.example/store-apple";
// The OAuth web client id of the Firebase project that Google sign-in asks for ID tokens of:
// one for the partner build (application identifier containing "tessaly"), one for every other.
inline std::string GOOGLE_WEB_CLIENT_ID = "quillmarch-web.apps.quillmarch.example";
inline std::string GOOGLE_WEB_CLIENT_ID_PARTNER = "quillmarch-tessaly-web.apps.quillmarch.example";
// The base address of the hosted Apple sign-in and deletion pages, by the same test.
inline std::string URL_FIREBASE_SERVER = "https://quillmarch.example";
inline std::string URL_FIREBASE_SERVER_PARTNER = "https://tessaly.quillmarch.example";
// The partner's web service that hears of every lobby start, and the client key it knows the
// game by. The key goes into the request only, never into a log line. The address defaults to
// the packaged stand-in answer.
inline std::string URL_TESSALY = "file://" QM_ASSETS_DIR "/partner";
inline std::string TESSALY_CLIENT_KEY = "mxqoat_vzyhkp_wen";
inline bool IS_BREAKTIME = false;
inline bool IS_KICK_USERS_ALL = false;
inline bool IS_NOTICE = true;
inline std::string COLLECTION_REWARD = "box_1";
inline int GEM_REFERRAL_REWARD = 5000;
inline int INFINITE_FAIL_REWARD_COUNT_LIMIT_DAILY = 3;
inline float COOL_TIME_SAVE = 60;
inline int limitWatchAd_daily = 5;
inline int adStamp_max = 20;
inline int rewardGem_adStamp = 2000;
inline int COOL_TIME_SHOP_ID_61 = 43200;
inline int COOL_TIME_SHOP_ID_62 = 43200;
inline int COOL_TIME_SHOP_ID_64 = 43200;
inline int STAGE_CLEAR_REWARD_GEM = 200;
inline int cool_charge_deathstone = 600;
inline int price_deathstone_byGem = 10;
inline const engine::StartValues startValues{URL_SHEET,
                                             TIMEOUT_SHEET_SIZE,
                                             TIMEOUT_SHEET_DOWNLOAD,
                                             VERSION_COUPON,
                                             VERSION_MIN,
                                             URL_DISCORD,
                                             URL_EMAIL,
                                             URL_GOOGLE,
                                             URL_NOTICE,
                                             URL_PRIVACY,
                                             URL_APPLE,
                                             GOOGLE_WEB_CLIENT_ID,
                                             GOOGLE_WEB_CLIENT_ID_PARTNER,
                                             URL_FIREBASE_SERVER,
                                             URL_FIREBASE_SERVER_PARTNER,
                                             URL_TESSALY,
                                             TESSALY_CLIENT_KEY,
                                             IS_BREAKTIME,
                                             IS_KICK_USERS_ALL,
                                             IS_NOTICE,
                                             COLLECTION_REWARD,
                                             GEM_REFERRAL_REWARD,
                                             INFINITE_FAIL_REWARD_COUNT_LIMIT_DAILY,
                                             COOL_TIME_SAVE,
                                             limitWatchAd_daily,
                                             adStamp_max,
                                             rewardGem_adStamp,
                                             COOL_TIME_SHOP_ID_61,
                                             COOL_TIME_SHOP_ID_62,
                                             COOL_TIME_SHOP_ID_64,
                                             STAGE_CLEAR_REWARD_GEM,
                                             cool_charge_deathstone,
                                             price_deathstone_byGem};

// The languages the settings window offers (a new list on every call).
std::vector<std::string> languages_supported();
inline int stageId_limit() {
    return 2;
}
inline int default_inventory_space() {
    return 100;
}
inline int produce_cool(const std::string& /*kind*/) {
    return 500;
}
inline int weight_boss_hp() {
    return 10;
}
inline std::string default_collection_reward() {
    return COLLECTION_REWARD;
}

}  // namespace qm::configs

// Chances of each grade (index = grade id) per box kind.
namespace qm::config_chances {
const std::map<std::string, std::vector<float>>& values();
const std::vector<float>& gradeDefault();
const std::vector<float>& box_unit();
const std::vector<float>& box_part();
const std::vector<float>& box_part_special();
const std::vector<float>& box_magicstone();
const std::vector<float>& box_magicstone_special();
}  // namespace qm::config_chances

// Periods and cool-downs in seconds.
namespace qm::config_cooltime {
inline constexpr int notice = 600;
inline constexpr int userkick = 600;
inline constexpr int charge_deathstone = 600;
inline constexpr int upload_playdata = 120;
inline constexpr int charge_sweep = 1800;
// Cool-downs of the challenge maps by map type.
const std::map<std::string, int>& values();
inline int challenge_chip() {
    return values().at("challenge_chip");
}
inline int challenge_part() {
    return values().at("challenge_part");
}
inline int challenge_tower() {
    return values().at("challenge_tower");
}
inline int challenge_artifact() {
    return values().at("challenge_artifact");
}
}  // namespace qm::config_cooltime

namespace qm::config_limit {
inline constexpr int diamond_max = 50000;
inline constexpr int gem_max = 500000;
inline constexpr int count_pity_box_unit_cycle_0 = 50;
inline constexpr int count_pity_box_unit_cycle_1 = 150;
inline constexpr int count_pity_box_unit_cycle_2 = 300;
inline constexpr int count_pity_box_magicstone = 10;
inline constexpr int count_pity_box_magicstone_special = 20;
inline constexpr int count_pity_box_part = 10;
inline constexpr int count_pity_box_part_special = 20;
inline constexpr int CHARGELEFT_DSTONE_DAILY_AD_MAX = 5;
inline constexpr int CHARGELEFT_DSTONE_DAILY_GEM_MAX = 10;
inline constexpr int CHARGELEFT_SWEEP_DAILY_AD_MAX = 1;
inline constexpr int CHARGELEFT_SWEEP_DAILY_GEM_MAX = 2;
// Highest level id by grade id (4, 4, 4, 9, 9, 14, 19); 0 outside 0..6.
int Get_levelId_max_unit(int gradeId);
int Get_levelId_max_artifact(int gradeId);
}  // namespace qm::config_limit

namespace qm::config_price {
inline constexpr int challenge_chip_gem = 200;
inline constexpr int challenge_part_gem = 400;
inline constexpr int challenge_tower_gem = 400;
inline constexpr int challenge_artifact_gem = 3000;
inline constexpr int PRICE_CHARGE_SWEEP_DAILY_GEM = 500;
inline constexpr int kImpossible = 99999999;
// Level-stone price of the level after `levelId`: 0, 10, then 5·n² up to n = 20.
int Get_level_upgrade(int levelId);
// Level stones spent up to and including `levelId`.
int Get_used_levelstone(int levelId);
// Grade-stone price of the grade after `gradeId` (200, 400, 800 for 3, 4, 5).
int Get_grade_upgrade(int gradeId);
}  // namespace qm::config_price

namespace qm::config_reward {
inline constexpr int gradestone_unique_byDismantle = 2;
inline constexpr int gradestone_epic_byDismantle = 15;
inline constexpr int gradestone_legend_byDismantle = 40;
inline constexpr int gradestone_mythic_byDismantle = 100;
inline constexpr int gem_survey = 5000;
// grade id squared plus 1.
int Get_amount_levelstone_byDismantleGradeId(int gradeId);
}  // namespace qm::config_reward

// Build flags from the packaged "configs_sys" and the data-sheet addresses.
namespace qm::config_system {
inline constexpr float version_prefs = 0.001f;
inline constexpr int version_sheet = 5630;
using Flag = std::variant<bool, std::string>;
std::map<std::string, Flag>& data();
// The three sheet addresses, fixed at first use ("language", "data", "notice").
const std::map<std::string, std::string>& urls();

// Reads the packaged flag file (a missing file keeps every default); throws on a file that
// is not Base64 of Gzip of a JSON object of texts.
void Pre();
// Fills the flags from the file's text (the same unpacking as Pre).
void Load(const std::string& packed);

bool isLog();
bool isOnlineSheet();
bool isCheat();
bool isInvincible();
bool isTutorial();
bool isDebug();
bool isRemovead();
bool isLive();
std::string market();
std::string versionType();
std::string language();
bool isDemoVersion();
std::string Log_info_text();
void Log_info();
void SetDisplay_debug();
}  // namespace qm::config_system

// Backend table codes (settings).
namespace qm::ids {
inline std::string zavod_remote_table_code_sys = "sys";
inline std::string zavod_remote_table_code_url = "url";
inline std::string zavod_remote_table_code_cooltime = "cooltime";
inline std::string zavod_remote_table_code_resource = "resource";
inline std::string zavod_rank_table_stage = "rank_stage";
inline const engine::StartValues startValues{zavod_remote_table_code_sys, zavod_remote_table_code_url,
                                             zavod_remote_table_code_cooltime,
                                             zavod_remote_table_code_resource, zavod_rank_table_stage};
}  // namespace qm::ids
