#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <tsl/ordered_map.h>

#include "core/Value.h"
#include "engine/Statics.h"
#include "engine/Task.h"

// The player's countable resources as currency balances on the backend: the fixed table of
// resource keys and their two-letter currency codes (stored data: the codes never change),
// the balance cache keyed by code, and every currency request as an awaitable step. The
// cache is written only from the backend's answers (and by the callers that empty it); a
// cached balance is trusted for the rest of the run. Every request sent is counted with
// zavod::IncreaseCall_resource; one refused here (an amount of 0 or less, a key without a
// code) is neither sent nor counted. Main thread only.
namespace qm::zavod_resource {

struct CurrencyPair {
    std::string_view resource_key;
    std::string_view currency_code;
};

// The 47 resource keys and their currency codes.
inline constexpr std::array<CurrencyPair, 47> kCurrencyCodes = {{
    {"gem", "GE"},
    {"diamond", "DI"},
    {"stone_death", "AP"},
    {"sweep", "SW"},
    {"CHARGELEFT_DSTONE_DAILY_GEM", "CE"},
    {"CHARGELEFT_DSTONE_DAILY_AD", "CD"},
    {"CHARGELEFT_SWEEP_DAILY_GEM", "CC"},
    {"CHARGELEFT_SWEEP_DAILY_AD", "CP"},
    {"box_unit", "BU"},
    {"box_lifetower", "BL"},
    {"box_part", "BP"},
    {"box_part_special", "BR"},
    {"box_magicstone", "BE"},
    {"box_magicstone_special", "BC"},
    {"box_artifact", "BA"},
    {"box_totem", "BT"},
    {"box_item", "BI"},
    {"box_material", "BM"},
    {"box_gem", "BG"},
    {"box_stone", "BS"},
    {"box_powder", "BW"},
    {"stone_energy", "SY"},
    {"stone_rare", "SR"},
    {"stone_unique", "SU"},
    {"stone_epic", "SE"},
    {"stone_legend", "SL"},
    {"stone_spirit", "SS"},
    {"powder_stone_rare", "PR"},
    {"powder_stone_unique", "PU"},
    {"powder_stone_epic", "PE"},
    {"powder_stone_legend", "PL"},
    {"powder_stone_spirit", "PS"},
    {"powder_stone_energy", "PY"},
    {"powder_wood", "PW"},
    {"powder_metal", "PM"},
    {"powder_bone", "PB"},
    {"wood", "WO"},
    {"metal", "MT"},
    {"bone", "BO"},
    {"ELEMENT_FIRE", "AA"},
    {"ELEMENT_SPIRIT", "AB"},
    {"ELEMENT_AIR", "AC"},
    {"ELEMENT_LIGHT", "AE"},
    {"ELEMENT_NATURE", "AF"},
    {"ELEMENT_ICE", "AG"},
    {"MAGIC_SCROLL", "AH"},
    {"xx", "XX"},
}};

// The balance cache: currency code (also codes outside the table) to balance.
inline std::map<std::string, int32_t, std::less<>> cache_resource;
inline const engine::StartValues startValues{cache_resource};

// The code of a resource key, "" outside the table (exact, case-sensitive).
std::string code(std::string_view resource_key);
// The resource key of a code, "" outside the table.
std::string resource_key(std::string_view currency_code);

bool is_cache();                                // the cache holds at least one balance
bool Is_cache(std::string_view currency_code);  // the cache holds that code
void Clear_cache();

// Empties the cache and loads every balance of the signed-in account into it. False (and an
// error line; the cache stays empty) when the backend fails.
engine::Task<bool> LoadResourceAll();
// Loads one balance into the cache. False (and an error line) on a failure.
engine::Task<bool> LoadResource(std::string key);
// The balance of a resource: from the cache when it holds the code, else after a full load
// (empty cache) or a single load, and one more single load when the code is still missing.
// Nothing when no balance could be loaded (the load logged why), never a made-up 0.
engine::Task<std::optional<int>> getResource(std::string type);
// The mark of a charge's success that the backend had applied before under its request id.
inline constexpr std::string_view kRepeated = "REPEATED";

// Adds `resource_amount` on the backend under `requestId` (the backend applies an id once and
// answers a repeat with the earlier success; an empty id is applied every time); the cache
// takes the balances the backend answers. {"SUCCESS": true} (with {"REPEATED": true} for a
// repeat), or {"FAIL": message} ("null" when refused here: amount 0 or less, or a key without
// a code).
engine::Task<Dict> IncreaseResource(std::string key, int resource_amount, std::string requestId = "");
// Subtracts `resource_amount` on the backend (which refuses to go below zero); the cache
// takes the balance answered. Results as for IncreaseResource. Callers test sufficiency.
engine::Task<Dict> DecreaseResource(std::string key, int resource_amount);
// Sets one balance to an absolute amount (0 or more); completes once the request is sent,
// the answer refreshes the cache and a failure is logged. Not for grants: charge instead.
engine::Task<void> Put(std::string key, int amount);
// Sets several absolute balances in one request, in the map's order; completes once the
// request is sent, the answer refreshes the cache and a failure is logged. An entry whose
// key has no code is left out with a log line.
engine::Task<void> PutAll(tsl::ordered_map<std::string, int> resources);
// Adds several amounts on the backend in one all-or-nothing request under `requestId`, in the
// map's order, and waits for the answer; the cache takes the balances answered. Results and
// request id as for IncreaseResource; refused here (nothing sent) for an empty map, an amount
// of 0 or less or a key without a code.
engine::Task<Dict> IncreaseResources(tsl::ordered_map<std::string, int> amounts, std::string requestId = "");
// Sets every listed balance to 0 in one request and waits for the answer; the cache takes the
// balances answered. Results as for IncreaseResource; refused here for an empty list or a key
// without a code.
engine::Task<Dict> ClearResources(std::vector<std::string> keys);
// Sets every listed balance (0 or more) in one request, applied by the backend whole or not
// at all, and waits for the answer; the cache takes the balances answered. Results as for
// IncreaseResource; refused here for an empty map, a negative balance or a key without a
// code. `request` names the request in the log.
engine::Task<Dict> PutResources(tsl::ordered_map<std::string, int> balances,
                                std::string request = "RESOURCE PUT");

}  // namespace qm::zavod_resource

// The backend client's single-resource forwarders. They live beside the currency client,
// which sits above the backend client, and pass arguments and results through unchanged.
namespace qm::zavod {

engine::Task<std::optional<int>> getResource(std::string type);
engine::Task<Dict> IncreaseResource(std::string type, int amount, std::string requestId = "");
engine::Task<Dict> DecreaseResource(std::string type, int amount);
engine::Task<void> PutResource(std::string type, int amount);

}  // namespace qm::zavod
