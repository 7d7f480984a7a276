/*
 * Gives every fixed text a compile-time name, so that a misspelled key fails to build instead of
 * quietly missing a stored value at run time. Each constant is a view of a string literal, which
 * lives as long as the program, so it can be kept and copied freely. A function that takes a const
 * std::string&, such as prefs::Set_data for its key, needs an explicit std::string around the
 * constant, because a view does not convert by itself. The value-type tags also describe how prefs
 * lays out a stored value. The language functions form a chain: a source supplies the language
 * code, and the code selects the sheet column.
 */
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// The game's vocabulary: every key of the stores, records, sheets and services, spelled once.
// A constant's value is its name in lower case, except the groups that the stores keep in
// upper case (sign-in record, backend results, remote configuration, counters, time stamps,
// daily charges and a few single keys). Stored data depends on these exact texts.
namespace qm::keys {

// Sign-in record keys
inline constexpr std::string_view UID_FIREBASE_APPLE = "UID_FIREBASE_APPLE";
// Four of the sign-in facts have one key for Apple and one for Google, so a record can hold both
// providers side by side. The suffix has to match the provider on each of the four.
inline constexpr std::string_view UID_FIREBASE_GOOGLE = "UID_FIREBASE_GOOGLE";
// A Firebase user id stays with the account, while an ID token is a signed credential that
// expires, so neither can stand in for the other.
inline constexpr std::string_view ID_TOKEN_APPLE = "ID_TOKEN_APPLE";
inline constexpr std::string_view ID_TOKEN_GOOGLE = "ID_TOKEN_GOOGLE";
inline constexpr std::string_view EMAIL_APPLE = "EMAIL_APPLE";
inline constexpr std::string_view EMAIL_GOOGLE = "EMAIL_GOOGLE";
inline constexpr std::string_view DISPLAY_NAME_APPLE = "DISPLAY_NAME_APPLE";
inline constexpr std::string_view DISPLAY_NAME_GOOGLE = "DISPLAY_NAME_GOOGLE";
// The one key of this group without a provider suffix.
inline constexpr std::string_view LOGIN_TYPE = "LOGIN_TYPE";

// Backend result keys
inline constexpr std::string_view ERROR_CODE = "ERROR_CODE";
inline constexpr std::string_view SUCCESS = "SUCCESS";
inline constexpr std::string_view FAIL = "FAIL";
inline constexpr std::string_view NEW_USER = "NEW_USER";
inline constexpr std::string_view EXIST_USER = "EXIST_USER";

// Remote-configuration keys
inline constexpr std::string_view URL_SHEET = "URL_SHEET";
inline constexpr std::string_view VERSION_MIN = "VERSION_MIN";
inline constexpr std::string_view VERSION_COUPON = "VERSION_COUPON";
// This text is also the beginning of VERSION_MIN and VERSION_COUPON, so compare whole keys; a
// search by prefix would find all three.
inline constexpr std::string_view VERSION = "VERSION";
inline constexpr std::string_view IS_BREAKTIME = "IS_BREAKTIME";
inline constexpr std::string_view IS_KICK_USERS_ALL = "IS_KICK_USERS_ALL";
inline constexpr std::string_view IS_NOTICE = "IS_NOTICE";
inline constexpr std::string_view URL_DISCORD = "URL_DISCORD";
inline constexpr std::string_view URL_PRIVACY = "URL_PRIVACY";
inline constexpr std::string_view URL_NOTICE = "URL_NOTICE";
inline constexpr std::string_view URL_MARKET_GOOGLE = "URL_MARKET_GOOGLE";
inline constexpr std::string_view URL_MARKET_APPLE = "URL_MARKET_APPLE";

// Counters of the player statistics
inline constexpr std::string_view COUNT_CALLNANOO = "COUNT_CALLNANOO";
// Not interchangeable with purchased_count or inapp_purchase_count further down: the three are
// different texts and so address different entries.
inline constexpr std::string_view COUNT_PURCHASE = "COUNT_PURCHASE";
inline constexpr std::string_view COUNT_BATTLE = "COUNT_BATTLE";
inline constexpr std::string_view COUNT_WATCH_AD = "COUNT_WATCH_AD";
inline constexpr std::string_view COUNT_INFINITE_FAIL_REWARD_DAILY = "COUNT_INFINITE_FAIL_REWARD_DAILY";
// The box counters end in the upper-case category. Joining this prefix to UNIT gives
// COUNT_OPENBOX_unit, which is another key, so use the constants instead of building the text.
inline constexpr std::string_view COUNT_OPENBOX_UNIT = "COUNT_OPENBOX_UNIT";
inline constexpr std::string_view COUNT_OPENBOX_MAGICSTONE = "COUNT_OPENBOX_MAGICSTONE";
// Extends COUNT_OPENBOX_MAGICSTONE, just as the special part counter extends the plain one.
// Matching by prefix would mix the two counts.
inline constexpr std::string_view COUNT_OPENBOX_MAGICSTONE_SPECIAL = "COUNT_OPENBOX_MAGICSTONE_SPECIAL";
inline constexpr std::string_view COUNT_OPENBOX_PART = "COUNT_OPENBOX_PART";
inline constexpr std::string_view COUNT_OPENBOX_PART_SPECIAL = "COUNT_OPENBOX_PART_SPECIAL";
// Belongs to this group but does not begin with COUNT_, so code that picks the counters by that
// prefix passes it over.
inline constexpr std::string_view PITY_ID_OPENBOX_UNIT = "PITY_ID_OPENBOX_UNIT";

// Map types and selected stages
inline constexpr std::string_view SWEEP = "sweep";
inline constexpr std::string_view GENERAL = "general";
inline constexpr std::string_view RANK = "rank";
inline constexpr std::string_view INFINITE = "infinite";
inline constexpr std::string_view TINY = "tiny";
inline constexpr std::string_view BOSS = "boss";
// A map key is "map_" followed by the bare type, as "general" gives "map_general". The two sets
// are not complete mirrors: sweep has no map key here, and map_hell has no bare constant.
inline constexpr std::string_view MAP_GENERAL = "map_general";
inline constexpr std::string_view MAP_TINY = "map_tiny";
inline constexpr std::string_view MAP_BOSS = "map_boss";
inline constexpr std::string_view MAP_RANK = "map_rank";
inline constexpr std::string_view MAP_HELL = "map_hell";
inline constexpr std::string_view MAP_INFINITE = "map_infinite";
// Built as "selected_", the map key and "_stage_id". General, tiny, boss and hell have such a key;
// rank and infinite do not, so a loop over all map types must leave those two out.
inline constexpr std::string_view SELECTED_MAP_GENERAL_STAGE_ID = "selected_map_general_stage_id";
inline constexpr std::string_view SELECTED_MAP_TINY_STAGE_ID = "selected_map_tiny_stage_id";
inline constexpr std::string_view SELECTED_MAP_BOSS_STAGE_ID = "selected_map_boss_stage_id";
inline constexpr std::string_view SELECTED_MAP_HELL_STAGE_ID = "selected_map_hell_stage_id";

// Colour and collision-layer names
inline constexpr std::string_view RED = "red";
inline constexpr std::string_view COL_OBSTACLE = "col_obstacle";
inline constexpr std::string_view COL_UNIT = "col_unit";

// Stat keys
inline constexpr std::string_view HP = "hp";
// Also contained in atk_speed, cool_atk and atk_double_chance, so stats must be matched by the
// whole key. In an item record prefs::RetypeItemRecord reads the stats of this group as floats,
// since none of them is on its integer list.
inline constexpr std::string_view ATK = "atk";
inline constexpr std::string_view ATK_SPEED = "atk_speed";
inline constexpr std::string_view COOL_ATK = "cool_atk";
inline constexpr std::string_view CRITICAL_RATE = "critical_rate";
inline constexpr std::string_view RANGE = "range";
inline constexpr std::string_view SPLASH_RADIUS = "splash_radius";
inline constexpr std::string_view LUCK = "luck";
inline constexpr std::string_view MOVE_SPEED = "move_speed";
inline constexpr std::string_view PENETRATION = "penetration";
// Read from an item record as a float although it is a count: the integer list in RetypeItemRecord
// names bullet_count and part_count, but not this key.
inline constexpr std::string_view TARGET_COUNT = "target_count";
inline constexpr std::string_view BULLET_SPEED = "bullet_speed";
inline constexpr std::string_view STUN = "stun";
inline constexpr std::string_view ATK_DOUBLE_CHANCE = "atk_double_chance";

// Item categories, unit kinds and item parts
inline constexpr std::string_view UNIT = "unit";
inline constexpr std::string_view LIFETOWER = "lifetower";
inline constexpr std::string_view MAGICSTONE = "magicstone";
// Begins with the text of MAGICSTONE, as PART_SPECIAL begins with that of PART. Test for equality,
// or test the special category first.
inline constexpr std::string_view MAGICSTONE_SPECIAL = "magicstone_special";
inline constexpr std::string_view PART = "part";
inline constexpr std::string_view PART_SPECIAL = "part_special";
// RetypeItemRecord looks for this text anywhere in a field name, so a numbered field such as
// part_slot_1 is read as an integer too.
inline constexpr std::string_view PART_SLOT = "part_slot";
// Matched by its exact name and read as an integer; a longer name containing it would be read as a
// float.
inline constexpr std::string_view PART_COUNT = "part_count";
inline constexpr std::string_view ARTIFACT = "artifact";
inline constexpr std::string_view TOTEM = "totem";
inline constexpr std::string_view POWDER = "powder";
inline constexpr std::string_view MATERIAL = "material";
inline constexpr std::string_view RESOURCE = "resource";
inline constexpr std::string_view SOLDIER = "soldier";

// Grade keys
inline constexpr std::string_view COMMON = "common";
// The grade texts recur inside longer keys, for example in stone_rare, powder_stone_rare and
// unit_epic. Changing one here does not change those keys, because each is spelled out separately.
inline constexpr std::string_view RARE = "rare";
inline constexpr std::string_view UNIQUE = "unique";
inline constexpr std::string_view EPIC = "epic";
inline constexpr std::string_view LEGEND = "legend";
inline constexpr std::string_view MYTHIC = "mythic";
inline constexpr std::string_view SUPREME = "supreme";

// Magic-stone attributes
inline constexpr std::string_view FIRE = "fire";
inline constexpr std::string_view AIR = "air";
inline constexpr std::string_view NATURE = "nature";
inline constexpr std::string_view ICE = "ice";
inline constexpr std::string_view LIGHT = "light";
inline constexpr std::string_view SPIRIT = "spirit";

// Magic-stone element keys
inline constexpr std::string_view ELEMENT_FIRE = "ELEMENT_FIRE";
// The element keys hold the attribute in upper case, so "fire" corresponds to "ELEMENT_FIRE" and a
// plain join of the two texts does not match. The two groups also list their six entries in
// different orders, so pair them by name and not by position.
inline constexpr std::string_view ELEMENT_SPIRIT = "ELEMENT_SPIRIT";
inline constexpr std::string_view ELEMENT_AIR = "ELEMENT_AIR";
inline constexpr std::string_view ELEMENT_ICE = "ELEMENT_ICE";
inline constexpr std::string_view ELEMENT_LIGHT = "ELEMENT_LIGHT";
inline constexpr std::string_view ELEMENT_NATURE = "ELEMENT_NATURE";

// Record field names
inline constexpr std::string_view LEVEL_ID_MAX = "level_id_max";
// Item records keep this field as an integer. The longer level_id_max is a different name to
// RetypeItemRecord and comes back as a float, as do exp, progress and progress_max.
inline constexpr std::string_view LEVEL_ID = "level_id";
inline constexpr std::string_view GRADE_ID = "grade_id";
inline constexpr std::string_view EXP = "exp";
inline constexpr std::string_view PROGRESS_MAX = "progress_max";
inline constexpr std::string_view PROGRESS = "progress";
// In an item record the exact name "type" keeps its value as text. Longer names such as item_type
// do not match that test.
inline constexpr std::string_view TYPE = "type";
inline constexpr std::string_view CONTENT = "content";
inline constexpr std::string_view ITEM_TYPE = "item_type";
inline constexpr std::string_view ITEM_ID = "item_id";
inline constexpr std::string_view UPGRADE_COST_TYPE = "upgrade_cost_type";
inline constexpr std::string_view REWARD_TYPE = "reward_type";

// Save-data and store keys
inline constexpr std::string_view DATA_SYS = "data_sys";
inline constexpr std::string_view DATA_INGAME = "data_ingame";
inline constexpr std::string_view DATA_RESOURCES = "data_resources";
inline constexpr std::string_view DATA_PLAYER_STATS = "data_player_stats";
inline constexpr std::string_view DATA_DECKS = "data_decks";
inline constexpr std::string_view DATA_PLAYER_UPGRADES = "data_player_upgrades";
inline constexpr std::string_view DATA_TIME_STAMPS = "data_time_stamps";
inline constexpr std::string_view DATA_COLLECTION = "data_collection";
inline constexpr std::string_view DATA_INVENTORY = "data_inventory";
inline constexpr std::string_view DATA_NEWS = "data_news";
// The two rank entries put "rank" first, so a filter on the prefix "data_" does not find them.
inline constexpr std::string_view RANK_DATA_PERSONAL = "rank_data_personal";
inline constexpr std::string_view RANK_DATA_TOTAL = "rank_data_total";

// Player-statistics keys
inline constexpr std::string_view COUPON_CODE = "coupon_code";
inline constexpr std::string_view BASE_LEVEL_ID = "base_level_id";
inline constexpr std::string_view BASE_DECO_ID = "base_deco_id";
inline constexpr std::string_view SELECTED_UNIT_DECK_ID = "selected_unit_deck_id";
inline constexpr std::string_view SELECTED_ARTIFACT_DECK_ID = "selected_artifact_deck_id";
inline constexpr std::string_view SELECTED_TOTEM_DECK_ID = "selected_totem_deck_id";
inline constexpr std::string_view INSTALL_DATE_ESTIMATED = "install_date_estimated";
// A lower-case key with the words in the opposite order to COUNT_PURCHASE; check which of the two
// a caller means before changing either.
inline constexpr std::string_view PURCHASED_COUNT = "purchased_count";
inline constexpr std::string_view IS_BACK_TO_BASE = "is_back_to_base";
inline constexpr std::string_view IS_SELECTION_MULTI = "is_selection_multi";
inline constexpr std::string_view IS_SHOW_OFFSCREEN_INDICATOR = "is_show_offscreen_indicator";
inline constexpr std::string_view IS_MOVE_SHORT_TOUCH = "is_move_short_touch";
inline constexpr std::string_view ZAVOD_CALL = "zavod_call";
inline constexpr std::string_view RANK_LAST_RETRIEVE = "rank_last_retrieve";
inline constexpr std::string_view REVIEW = "review";

// Player-statistics keys stored in upper case
inline constexpr std::string_view SELECTED_LIFETOWER_ID = "SELECTED_LIFETOWER_ID";
// Slots are numbered from 0 to 5, so a loop that builds the key must stop before 6. The slots
// spell LIFE_TOWER with an underscore, while the selected id above and the item category write it
// as one word.
inline constexpr std::string_view LIFE_TOWER_SLOT_0 = "LIFE_TOWER_SLOT_0";
inline constexpr std::string_view LIFE_TOWER_SLOT_1 = "LIFE_TOWER_SLOT_1";
inline constexpr std::string_view LIFE_TOWER_SLOT_2 = "LIFE_TOWER_SLOT_2";
inline constexpr std::string_view LIFE_TOWER_SLOT_3 = "LIFE_TOWER_SLOT_3";
inline constexpr std::string_view LIFE_TOWER_SLOT_4 = "LIFE_TOWER_SLOT_4";
inline constexpr std::string_view LIFE_TOWER_SLOT_5 = "LIFE_TOWER_SLOT_5";

// Device settings keys
inline constexpr std::string_view IS_SFX = "is_sfx";
inline constexpr std::string_view IS_BGM = "is_bgm";
inline constexpr std::string_view IS_VSYNC = "is_vsync";
// Names the setting itself; its value is one of the language codes below, such as "en", and not a
// sheet column such as "LEN".
inline constexpr std::string_view LANGUAGE = "language";
inline constexpr std::string_view IS_FULL_SCREEN = "is_full_screen";
inline constexpr std::string_view IS_TIP = "is_tip";
inline constexpr std::string_view LAST_ATTENDANCE_TIME = "last_attendance_time";
inline constexpr std::string_view LAST_LOGINED_DATE = "last_logined_date";
inline constexpr std::string_view PLAYTIME = "playtime";
inline constexpr std::string_view INAPP_PURCHASE_COUNT = "inapp_purchase_count";
inline constexpr std::string_view TOTAL_KILL_COUNT = "total_kill_count";
inline constexpr std::string_view TOTAL_BOSSKILL_COUNT = "total_bosskill_count";

// Device settings keys stored in upper case
inline constexpr std::string_view IS_SHOW_AD_STAMP = "IS_SHOW_AD_STAMP";
// Upper case matters here: a lower-case "is_reported_feedback" would be a separate entry, although
// most of the settings keys above are lower case.
inline constexpr std::string_view IS_REPORTED_FEEDBACK = "IS_REPORTED_FEEDBACK";

// Time-stamp names
inline constexpr std::string_view LASTTIME_CHECKED_DAILY = "LASTTIME_CHECKED_DAILY";
inline constexpr std::string_view LASTTIME_CHECKED_WEEKLY = "LASTTIME_CHECKED_WEEKLY";
// Writes STONEDEATH as one word, while the resource key is stone_death. A search for one spelling
// does not find the other.
inline constexpr std::string_view LASTTIME_STONEDEATH_CHARGED_TIME = "LASTTIME_STONEDEATH_CHARGED_TIME";
inline constexpr std::string_view LASTTIME_CHANGED_INFINITE_FAIL_REWARD =
    "LASTTIME_CHANGED_INFINITE_FAIL_REWARD";
// The advertisement names are upper case throughout, so they cannot be built from AD, whose text
// is "ad".
inline constexpr std::string_view AD_CHARGE_STONEDEATH = "AD_CHARGE_STONEDEATH";
inline constexpr std::string_view AD_CHARGE_SWEEP = "AD_CHARGE_SWEEP";
inline constexpr std::string_view AD_POSTBOX = "AD_POSTBOX";
inline constexpr std::string_view TIME = "TIME";

// Daily charge counters
inline constexpr std::string_view CHARGELEFT_DSTONE_DAILY_AD = "CHARGELEFT_DSTONE_DAILY_AD";
// Four separate counters, one for each pairing of DSTONE or SWEEP with AD or GEM. Spending one
// leaves the other three as they are, so a daily reset has to cover all four.
inline constexpr std::string_view CHARGELEFT_DSTONE_DAILY_GEM = "CHARGELEFT_DSTONE_DAILY_GEM";
inline constexpr std::string_view CHARGELEFT_SWEEP_DAILY_AD = "CHARGELEFT_SWEEP_DAILY_AD";
inline constexpr std::string_view CHARGELEFT_SWEEP_DAILY_GEM = "CHARGELEFT_SWEEP_DAILY_GEM";

// Quest keys
inline constexpr std::string_view DAILY = "daily";
inline constexpr std::string_view WEEKLY = "weekly";
inline constexpr std::string_view REPEAT = "repeat";
inline constexpr std::string_view SPECIAL = "special";

// Quest mission states
inline constexpr std::string_view STATE_QUEST_DAILY_MISSION = "STATE_QUEST_DAILY_MISSION";
// Mission states exist for the daily and weekly quests; repeat and special have no such key. The
// quest word is upper case inside the text, so "daily" cannot be spliced in.
inline constexpr std::string_view STATE_QUEST_WEEKLY_MISSION = "STATE_QUEST_WEEKLY_MISSION";

// Advertisement and survey keys
inline constexpr std::string_view AD_STAMP = "AD_STAMP";
inline constexpr std::string_view WATCHED_AD_TODAY = "WATCHED_AD_TODAY";
inline constexpr std::string_view SURVEY = "SURVEY";

// Advertisement key
inline constexpr std::string_view AD = "ad";

// Resources, materials and economy counters
inline constexpr std::string_view DIAMOND = "diamond";
inline constexpr std::string_view GEM = "gem";
inline constexpr std::string_view GEM_RANDOM_S = "gem_random_s";
// Sink and source keys are the prefix followed by the currency, as "sink_" and "gem" give
// "sink_gem". A currency added to the economy counters needs both.
inline constexpr std::string_view SINK_GEM = "sink_gem";
inline constexpr std::string_view SINK_DIAMOND = "sink_diamond";
inline constexpr std::string_view SOURCE_GEM = "source_gem";
inline constexpr std::string_view SOURCE_DIAMOND = "source_diamond";
// Lower case, unlike the COUNT_OPENBOX_ counters per category, and therefore not their common
// prefix.
inline constexpr std::string_view COUNT_OPENBOX = "count_openbox";
inline constexpr std::string_view STONE_ENERGY = "stone_energy";
// Of the seven stones four end in a grade text, and energy, spirit and death do not, so the ending
// cannot always be looked up as a grade.
inline constexpr std::string_view STONE_LEGEND = "stone_legend";
inline constexpr std::string_view STONE_EPIC = "stone_epic";
inline constexpr std::string_view STONE_UNIQUE = "stone_unique";
inline constexpr std::string_view STONE_RARE = "stone_rare";
inline constexpr std::string_view STONE_SPIRIT = "stone_spirit";
inline constexpr std::string_view STONE_DEATH = "stone_death";
// A powder key is "powder_" followed by the material's whole key: "stone_energy" gives
// "powder_stone_energy" and "bone" gives "powder_bone". The exception is stone_death, which has no
// powder key, so a conversion by prefix must leave it out.
inline constexpr std::string_view POWDER_STONE_ENERGY = "powder_stone_energy";
inline constexpr std::string_view POWDER_STONE_LEGEND = "powder_stone_legend";
inline constexpr std::string_view POWDER_STONE_EPIC = "powder_stone_epic";
inline constexpr std::string_view POWDER_STONE_UNIQUE = "powder_stone_unique";
inline constexpr std::string_view POWDER_STONE_RARE = "powder_stone_rare";
inline constexpr std::string_view POWDER_STONE_SPIRIT = "powder_stone_spirit";
inline constexpr std::string_view POWDER_BONE = "powder_bone";
inline constexpr std::string_view POWDER_WOOD = "powder_wood";
inline constexpr std::string_view POWDER_METAL = "powder_metal";
inline constexpr std::string_view BONE = "bone";
inline constexpr std::string_view WOOD = "wood";
inline constexpr std::string_view METAL = "metal";

// The magic scroll
inline constexpr std::string_view MAGIC_SCROLL = "MAGIC_SCROLL";

// Box keys
inline constexpr std::string_view BOX_UNIT = "box_unit";
// A box key is "box_" followed by what the box holds, as "part" gives "box_part". Most endings are
// constants of their own; "stone" and "item" are not, and resource and soldier have no box key.
inline constexpr std::string_view BOX_PART = "box_part";
inline constexpr std::string_view BOX_TOTEM = "box_totem";
inline constexpr std::string_view BOX_ARTIFACT = "box_artifact";
inline constexpr std::string_view BOX_POWDER = "box_powder";
inline constexpr std::string_view BOX_MATERIAL = "box_material";
inline constexpr std::string_view BOX_STONE = "box_stone";
inline constexpr std::string_view BOX_GEM = "box_gem";
inline constexpr std::string_view BOX_ITEM = "box_item";
inline constexpr std::string_view BOX_MAGICSTONE = "box_magicstone";
inline constexpr std::string_view BOX_LIFETOWER = "box_lifetower";
inline constexpr std::string_view BOX_MAGICSTONE_SPECIAL = "box_magicstone_special";
inline constexpr std::string_view BOX_PART_SPECIAL = "box_part_special";

// Category-and-grade keys
inline constexpr std::string_view UNIT_LEGEND = "unit_legend";
// Category and grade joined by an underscore. Only legend, epic and unique have a constant for
// units.
inline constexpr std::string_view UNIT_EPIC = "unit_epic";
inline constexpr std::string_view UNIT_UNIQUE = "unit_unique";

// Window and feature names
inline constexpr std::string_view NEWS = "news";
inline constexpr std::string_view QUEST = "quest";
// The bare word is also the beginning of each box key, so a window name must be compared in full.
inline constexpr std::string_view BOX = "box";
inline constexpr std::string_view SHOP = "shop";
inline constexpr std::string_view UPGRADE_ITEM = "upgrade_item";
inline constexpr std::string_view STATS = "stats";

// Language codes
inline constexpr std::string_view EN = "en";
// Several codes are country codes and not ISO language codes: kr, jp, cn and vn stand where a
// system locale reports ko, ja, zh and vi. Translate a locale before comparing it or passing it to
// STRS_OF.
inline constexpr std::string_view KR = "kr";
inline constexpr std::string_view JP = "jp";
inline constexpr std::string_view TW = "tw";
inline constexpr std::string_view CN = "cn";
inline constexpr std::string_view PT = "pt";
inline constexpr std::string_view ES = "es";
inline constexpr std::string_view DE = "de";
inline constexpr std::string_view FR = "fr";
inline constexpr std::string_view RU = "ru";
inline constexpr std::string_view VN = "vn";
inline constexpr std::string_view TH = "th";
// The Indonesian code has the same text as the "id" field of an item record. The two meet only in
// spelling, so do not use this constant for the record field.
inline constexpr std::string_view ID = "id";

// Value-type tags of the key-value store
inline constexpr std::string_view DIC_INT_INT = "dic_int_int";
// Tags are read from left to right, split at underscores: a "dic" is followed by its key type and
// then its value type, a "list" by its element type. Here the words dic, int, list, int mean a map
// from integers to lists of integers. A new tag must also be added to the table in prefs.cpp,
// which spells the texts again.
inline constexpr std::string_view DIC_INT_LIST_INT = "dic_int_list_int";
inline constexpr std::string_view DIC_INT_DIC_STRING_INT = "dic_int_dic_string_int";
inline constexpr std::string_view DIC_STRING_INT = "dic_string_int";
inline constexpr std::string_view DIC_STRING_FLOAT = "dic_string_float";
inline constexpr std::string_view DIC_STRING_STRING = "dic_string_string";
inline constexpr std::string_view DIC_STRING_LIST_INT = "dic_string_list_int";
inline constexpr std::string_view DIC_STRING_DIC_INT_INT = "dic_string_dic_int_int";
inline constexpr std::string_view DIC_STRING_DIC_STRING_STRING = "dic_string_dic_string_string";
// "object" accepts any JSON value, whose own kind then decides the type: 5 is read as a 64-bit
// integer and 5.5 as a float.
inline constexpr std::string_view DIC_INT_DIC_STRING_OBJECT = "dic_int_dic_string_object";
// One of two tags whose innermost records go through RetypeItemRecord, where the field's name and
// not its JSON kind decides the type. The other is dic_string_dic_string_object.
inline constexpr std::string_view DIC_STRING_DIC_INT_DIC_STRING_OBJECT =
    "dic_string_dic_int_dic_string_object";
inline constexpr std::string_view DIC_STRING_DIC_INT_DIC_STRING_FLOAT = "dic_string_dic_int_dic_string_float";
inline constexpr std::string_view DIC_STRING_DIC_INT_DIC_STRING_INT = "dic_string_dic_int_dic_string_int";
inline constexpr std::string_view DIC_STRING_DIC_INT_DIC_STRING_STRING =
    "dic_string_dic_int_dic_string_string";
inline constexpr std::string_view DIC_STRING_DIC_INT_LIST_INT = "dic_string_dic_int_list_int";
inline constexpr std::string_view DIC_STRING_DIC_STRING_OBJECT = "dic_string_dic_string_object";
inline constexpr std::string_view DIC_INT_DIC_STRING_LIST_INT = "dic_int_dic_string_list_int";
inline constexpr std::string_view DIC_INT_DIC_STRING_DIC_STRING_INT = "dic_int_dic_string_dic_string_int";
inline constexpr std::string_view DIC_INT_DIC_STRING_DIC_STRING_FLOAT = "dic_int_dic_string_dic_string_float";
inline constexpr std::string_view LIST_INT = "list_int";
inline constexpr std::string_view LIST_BOOL = "list_bool";
inline constexpr std::string_view LIST_STRING = "list_string";
inline constexpr std::string_view LIST_DATETIME = "list_datetime";
// Written and read exactly like a list; the word differs but the stored JSON does not.
inline constexpr std::string_view QUE_STRING = "que_string";
// A lone boolean is stored as T or F, while the elements of a list_bool are JSON booleans.
inline constexpr std::string_view BOOL = "bool";
inline constexpr std::string_view DATETIME = "datetime";
// Not in the tag table of prefs.cpp, so Encode throws for it and Decode returns no value. Instants
// are stored under "datetime".
inline constexpr std::string_view DATE = "date";
// A lone text is stored as it is, without quotes or escapes; inside a list or map it is a JSON
// string.
inline constexpr std::string_view STRING = "string";
inline constexpr std::string_view INT = "int";
// A lone float is cut down to two decimals when it is read, so 1.239 comes back as about 1.23.
// Floats inside lists and maps are not cut.
inline constexpr std::string_view FLOAT = "float";
// Accepts an int value when writing, but is read back as a 64-bit integer, so the kind may differ
// after a round trip.
inline constexpr std::string_view LONG = "long";

// Other words
inline constexpr std::string_view CIVIL = "civil";
inline constexpr std::string_view WAREHOUSE = "warehouse";
inline constexpr std::string_view WEAPON = "weapon";
inline constexpr std::string_view SCORE_POWER = "score_power";

// Exceptions to the rule above.
inline constexpr std::string_view NICK_NAME = "nickname";
// The underscore is missing from the text, so lowering the constant's name would give "speed_1x"
// and miss the stored key.
inline constexpr std::string_view SPEED_1X = "speed1x";
inline constexpr std::string_view SPEED_2X = "speed2x";
inline constexpr std::string_view SPEED_3X = "speed3x";
inline constexpr std::string_view SPEED_SLOW = "speedslow";
inline constexpr std::string_view SPEED_RESTORE = "speedrestore";
// Unlike its neighbours this one keeps both the underscore and the upper case.
inline constexpr std::string_view SPEED_PAUSE = "SPEED_PAUSE";

// Language-sheet columns of the thirteen interface languages.
inline constexpr std::string_view STRS_EN = "LEN";
// A column is "L" followed by the language code in upper case: "kr" becomes "LKR".
inline constexpr std::string_view STRS_KR = "LKR";
inline constexpr std::string_view STRS_JP = "LJP";
inline constexpr std::string_view STRS_TW = "LTW";
inline constexpr std::string_view STRS_CN = "LCN";
inline constexpr std::string_view STRS_PT = "LPT";
inline constexpr std::string_view STRS_ES = "LES";
inline constexpr std::string_view STRS_DE = "LDE";
inline constexpr std::string_view STRS_FR = "LFR";
inline constexpr std::string_view STRS_RU = "LRU";
// Indonesian stands before Vietnamese and Thai here but last among the codes above, so the two
// groups must not be paired by position.
inline constexpr std::string_view STRS_ID = "LID";
inline constexpr std::string_view STRS_VN = "LVN";
inline constexpr std::string_view STRS_TH = "LTH";

// Language code to its language-sheet column, in the sheet's order.
const std::vector<std::pair<std::string, std::string>>& STRS_LANGUAGE();
// The column of a language code; throws std::out_of_range for a code outside the thirteen.
const std::string& STRS_OF(std::string_view languageCode);
// The column of the current interface language; throws like STRS_OF. The language comes
// from the player's device settings (userData.language), which register themselves as
// the source when they load; until then it is "en".
const std::string& STRS();
// The source is held as a callable, so anything it captures by reference must live for as long as
// the language can be asked for.
void SetLanguageSource(std::function<std::string()> source);
// Returns a copy of the code, which does not follow a later change of language; ask again instead
// of keeping it.
std::string CurrentLanguage();

}  // namespace qm::keys

// Ordered lists built from the vocabulary; the grade list's index is the grade id.
namespace qm::keys_class {
// Item records store grade_id as an integer, so inserting or moving a grade would change the
// meaning of ids already saved. A new grade belongs at the end.
const std::vector<std::string>& grades();
const std::vector<std::string>& itemTypes();
const std::vector<std::string>& boxTypes();
const std::vector<std::string>& powderTypes();
const std::vector<std::string>& materialTypes();
const std::vector<std::string>& stoneTypes();
}  // namespace qm::keys_class
