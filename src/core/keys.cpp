/*
 * Translates language codes into column names and holds the fixed lists of key names. STRS asks
 * CurrentLanguage for the code and STRS_OF for its column. The code comes from a callback handed
 * to SetLanguageSource, so this module need not know who keeps the setting; until one is set, the
 * language is "en".
 */
#include "core/keys.h"

#include <stdexcept>

#include "engine/Statics.h"

namespace qm::keys {

const std::vector<std::pair<std::string, std::string>>& STRS_LANGUAGE() {
    // Holds more codes than configs::languages_supported offers; a language added there needs a
    // row here, or STRS throws once it is chosen.
    static const std::vector<std::pair<std::string, std::string>> table = {
        {"en", "LEN"}, {"kr", "LKR"}, {"jp", "LJP"}, {"tw", "LTW"}, {"cn", "LCN"},
        {"pt", "LPT"}, {"es", "LES"}, {"de", "LDE"}, {"fr", "LFR"}, {"ru", "LRU"},
        {"id", "LID"}, {"vn", "LVN"}, {"th", "LTH"},
    };
    return table;
}

// Matches the code exactly: Korean is "kr" here, and "ko" throws. The reference points into the
// static table and stays valid.
const std::string& STRS_OF(std::string_view languageCode) {
    for (const auto& [code, column] : STRS_LANGUAGE())
        if (code == languageCode) return column;
    throw std::out_of_range("no language column for the code '" + std::string(languageCode) + "'");
}

namespace {
std::function<std::string()>& Source() {
    static std::function<std::string()> source;
    static const engine::StartValues localStartValues{source};
    return source;
}
}  // namespace

void SetLanguageSource(std::function<std::string()> source) {
    Source() = std::move(source);
}

std::string CurrentLanguage() {
    // Asked anew on every call, so a language change shows at once. Setting an empty function
    // brings "en" back.
    return Source() ? Source()() : std::string("en");
}

const std::string& STRS() {
    return STRS_OF(CurrentLanguage());
}

}  // namespace qm::keys

namespace qm::keys_class {

const std::vector<std::string>& grades() {
    // Seven entries, as many as each chance row and the level-limit table in configs.cpp; a new
    // grade has to extend them all.
    static const std::vector<std::string> v = {"common", "rare",   "unique", "epic",
                                               "legend", "mythic", "supreme"};
    return v;
}
const std::vector<std::string>& itemTypes() {
    static const std::vector<std::string> v = {"unit", "totem", "part"};
    return v;
}
const std::vector<std::string>& boxTypes() {
    static const std::vector<std::string> v = {"box_item",   "box_unit",     "box_part",  "box_totem",
                                               "box_powder", "box_material", "box_stone", "box_gem"};
    return v;
}
const std::vector<std::string>& powderTypes() {
    // The material names in the same order, each with "powder_" in front.
    static const std::vector<std::string> v = {"powder_bone", "powder_wood", "powder_metal",
                                               "powder_stone_spirit", "powder_stone_unique"};
    return v;
}
const std::vector<std::string>& materialTypes() {
    static const std::vector<std::string> v = {"bone", "wood", "metal", "stone_spirit", "stone_unique"};
    return v;
}
const std::vector<std::string>& stoneTypes() {
    static const std::vector<std::string> v = {"stone_spirit", "stone_unique"};
    return v;
}

}  // namespace qm::keys_class
