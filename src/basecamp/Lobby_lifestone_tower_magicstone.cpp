/*
 * Lists the owned magic stones as cards under group containers and merges them in batches.
 * pool_items maps each stone's unique id to its card; SetUI empties and refills it, Press_sorting
 * moves the same cards to other containers, and Process_merge drops the cards of consumed stones.
 * Containers are hidden before cards are placed, and placing a card shows its container again, so
 * empty groups stay out of sight. Press_mergeAll collects the new stones of all its batches,
 * grants them together and then rebuilds the list.
 */
#include "basecamp/Lobby_lifestone_tower_magicstone.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "basecamp/Dialog_magicstoneDetail.h"
#include "basecamp/Gear_cards.h"
#include "basecamp/Lobby_lifestone_tower.h"
#include "core/Toast.h"
#include "core/keys.h"
#include "core/tool.h"
#include "core/ui_path.h"
#include "core/v.h"
#include "economy/Rewards.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Statics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "playerdata/userData.h"
#include "playerdata/userData_items.h"
#include "sheets/json.h"
#include "sheets/json_magicstone.h"

namespace qm::Lobby_lifestone_tower_magicstone {
namespace {

using namespace ui_path;

struct Panels {
    engine::Ref<engine::GameObject> tr, content, cardTemplate;
};

// The panel is found through the tower tab's own lookup, so asking for the list also sets up that
// tab if this has not happened yet.
Panels& Get() {
    static Panels p;
    static const engine::StartValues localStartValues{p};
    if (p.tr) return p;
    engine::GameObject* tab = Lobby_lifestone_tower::tr();
    p.tr = At(tab, "magicstones");
    p.content = At(p.tr.Get(), "viewport/content");
    // The card template leaves the list, so that rebuilding the list keeps it.
    p.cardTemplate = At(p.content.Get(), "item");
    if (p.cardTemplate) {
        p.cardTemplate->SetActive(false);
        if (engine::GameObject* holder = v::trUI_new()) p.cardTemplate->SetParent(*holder);
    }
    return p;
}

// Container names for both sorting modes, grades first and then attributes. HideGroups works from
// this list alone: a container that is not named here would stay visible after a change of sorting
// mode.
const char* const kGroups[] = {"common", "rare", "unique", "epic",   "legend", "mythic", "supreme",
                               "fire",   "ice",  "air",    "nature", "light",  "spirit"};

// Index of the highest grade, one less than the number of grades: seven grades would give 6.
int LastGrade() {
    return static_cast<int>(keys_class::grades().size()) - 1;
}

int StoneId(int uniqueId) {
    return userData::GetMagicstoneId_byUniqueId(uniqueId);
}
int Grade(int uniqueId) {
    return userData::Get_gradeId("magicstone", uniqueId);
}

// The group a stone's card sits in under a sorting mode; "" when it cannot be told.
std::string GroupOf(int uniqueId, const std::string& mode) {
    if (mode == "attribute") {
        const int stoneId = StoneId(uniqueId);
        return stoneId < 0 ? std::string() : json_magicstone::attribute(stoneId);
    }
    // The grade is checked against the list before it is used as an index; a stone without a valid
    // grade gets the empty group name, which PlaceCard refuses.
    const int grade = Grade(uniqueId);
    return grade >= 0 && grade <= LastGrade() ? keys_class::grades()[static_cast<size_t>(grade)]
                                              : std::string();
}

void HideGroups() {
    engine::GameObject* content = Get().content.Get();
    for (const char* name : kGroups)
        if (engine::GameObject* g = content ? engine::Find(*content, name) : nullptr) g->SetActive(false);
}

// Appends the card to its group's container, activating the container.
bool PlaceCard(engine::GameObject& card, const std::string& group) {
    engine::GameObject* content = Get().content.Get();
    engine::GameObject* container = content && !group.empty() ? engine::Find(*content, group) : nullptr;
    // On failure the card keeps its present parent, and it is up to the caller to destroy it or
    // leave it there.
    if (!container) return false;
    container->SetActive(true);
    card.SetParent(*container);
    return true;
}

}  // namespace

engine::GameObject* tr() {
    return Get().tr.Get();
}
engine::GameObject* trContent() {
    return Get().content.Get();
}

void SetUI() {
    if (!trContent()) return;
    // Cards are destroyed while the pool still refers to them; clearing the pool first would leave
    // the old cards in the list with nothing to remove them by.
    for (auto& [uniqueId, card] : pool_items)
        if (card) engine::Destroy(*card);
    pool_items.clear();
    SetUI_tapName();
    SetUI_desc();
    SetUI_items();
}

void SetUI_tapName() {
    engine::GameObject* content = trContent();
    if (!content) return;
    static const std::map<std::string, int> attributeTexts = {
        {"fire", 9026}, {"ice", 9027}, {"air", 9028}, {"nature", 9029}, {"light", 9030}, {"spirit", 9031}};
    for (engine::GameObject* group : content->Children()) {
        std::string label;
        const auto& grades = keys_class::grades();
        // A grade container takes its label from its position in the grade list, an attribute
        // container from the text table above. A child that is neither gets an empty label if it
        // has a "tap/t" text.
        if (auto g = std::find(grades.begin(), grades.end(), group->name()); g != grades.end())
            label = tool::GetGradeName(static_cast<int>(g - grades.begin()));
        else if (auto a = attributeTexts.find(group->name()); a != attributeTexts.end())
            label = json::strUI(a->second);
        if (engine::Find(*group, "tap/t")) SetText(group, "tap/t", label);
    }
}

void SetUI_desc() {
    std::string text = json::strUI(65);
    text = Replace(text, "{name}", tool::Set_yellow(json::strUI(24)));
    // The count comes from the constant the merge itself uses, so the text reads 5 for as long as
    // a batch takes 5.
    text = Replace(text, "{count_before}", tool::Set_yellow(tool::StrN(merge_source_count)));
    text = Replace(text, "{count_after}", tool::Set_yellow("1"));
    text += " " + Replace(json::strUI(92), "{name}", json::strUI(24)) + "\n" + json::strUI(229);
    SetText(tr(), "desc/t_desc", text);
}

void SetUI_items() {
    Panels& p = Get();
    HideGroups();
    const std::vector<int> owned = userData::getMagicstoneUniqueIds_inMyItems();
    if (p.cardTemplate)
        for (int uniqueId : owned) {
            engine::GameObject& card = engine::Instantiate(*p.cardTemplate, v::trUI_new());
            // The card starts under the UI root and moves into its group here. One that finds no
            // group is destroyed before it reaches the pool, so the pool holds only placed cards.
            if (!PlaceCard(card, GroupOf(uniqueId, sorting_mode))) {
                engine::Destroy(card);
                continue;
            }
            card.SetLocalScale({1, 1, 1});
            card.SetActive(true);
            // The name carries the stone id, which several cards may share; the pool key and the
            // click handler use the unique id, which tells like stones apart.
            card.SetName(tool::StrN(StoneId(uniqueId)));
            pool_items[uniqueId] = &card;
            if (auto* b = card.GetComponent<engine::ui::Button>())
                b->onClick().AddListener([uniqueId] { Press_magicstone(uniqueId); });
            SetUI_item(card, uniqueId);
        }
    // Judged by the owned stones and not by the cards drawn: the note stays hidden even when a
    // stone found no group.
    SetUI_empty(owned.empty());
}

void SetUI_item(engine::GameObject& card, int unique_id) {
    if (engine::GameObject* icon = At(&card, "icon"))
        if (auto* image = icon->GetComponent<engine::ui::Image>())
            image->SetSprite(std::string_view("new/icon/magicstone/" + std::to_string(StoneId(unique_id))));
    SetShown(&card, "lock", false);
    if (engine::GameObject* grade = At(&card, "grade"))
        if (auto* image = grade->GetComponent<engine::ui::Image>())
            image->SetColor(tool::GetGradeColor(Grade(unique_id)));
    SetShown(&card, "equip", userData::IsEquippedMagicstoneUniqueId(unique_id));
}

void SetUI_empty(bool empty) {
    SetShown(tr(), "t_empty", empty);
}

void Press_sorting() {
    sorting_mode = sorting_mode == "grade" ? "attribute" : "grade";
    // The containers of the old mode must disappear before the cards move, as PlaceCard only ever
    // shows containers. A card that cannot be placed stays in its old container and is hidden
    // along with it.
    HideGroups();
    for (auto& [uniqueId, card] : pool_items) {
        if (!card) continue;
        if (sorting_mode == "attribute" && StoneId(uniqueId) < 0) {
            engine::LogInfo("ERROR : NO STONE ID");
            continue;
        }
        PlaceCard(*card, GroupOf(uniqueId, sorting_mode));
    }
}

void Set_select(int unique_id) {
    Gear_cards::Toggle_select(selected_unique_ids, pool_items, unique_id);
}

void Press_deselectAll() {
    // The list and the "lock" marks on the cards are reset together, so the cards need no rebuild.
    selected_unique_ids.clear();
    for (auto& [uniqueId, card] : pool_items)
        if (card) SetShown(card.Get(), "lock", false);
}

bool Process_merge(const std::vector<int>& unique_ids, int target_grade_id) {
    // The target must lie below the last grade: if that is 6, a target of 5 passes and 6 is
    // refused. Both tests come before any removal, so a refusal leaves the inventory as it was.
    if (target_grade_id >= LastGrade() || static_cast<int>(unique_ids.size()) < merge_source_count)
        return false;
    const std::vector<int> owned = userData::getMagicstoneUniqueIds_inMyItems();
    // One call handles a single batch from the front of the list; with 12 ids the last 7 are not
    // looked at.
    for (int i = 0; i < merge_source_count; ++i) {
        const int uniqueId = unique_ids[static_cast<size_t>(i)];
        if (std::find(owned.begin(), owned.end(), uniqueId) == owned.end()) continue;
        userData::RemoveMagicstoneUniqueId_inInventory(uniqueId);
        if (auto card = pool_items.find(uniqueId); card != pool_items.end()) {
            // Card and pool entry go together, so that later passes over the pool do not meet a
            // stone that was consumed.
            if (card->second) engine::Destroy(*card->second);
            pool_items.erase(card);
        }
    }
    return true;
}

engine::Task<void> Press_mergeAll() {
    const Gear_cards::Merge_groups groups = Gear_cards::Magicstone_merge_groups(selected_unique_ids);
    const std::string shortage = Replace(json::strUI(265), "{name}", json::strUI(24));
    if (groups.empty()) {
        Toast::Show(shortage, "negative");
        co_return;
    }
    std::vector<Dict> rewards;
    for (auto& [attribute, grades] : groups)
        for (auto& [grade, ids] : grades) {
            // The grade test repeats the one in Process_merge so that no stone is drawn for a
            // batch that would be refused. Seven stones of grade 2 yield one of grade 3 and leave
            // two over; twelve also yield one, and the remaining seven can supply another batch at
            // the next press.
            if (static_cast<int>(ids.size()) < merge_source_count || grade + 1 >= LastGrade()) continue;
            // The new stone is drawn before anything is consumed: without a free item id the
            // batch stays as it is.
            std::optional<Dict> stone = Rewards::GetReward_magicstone(-1, grade + 1, "general");
            if (!stone) continue;
            if (!Process_merge(ids, grade + 1)) continue;
            rewards.push_back(std::move(*stone));
            // Marks the time in which stones have been removed but their replacements not yet
            // granted; nothing is awaited in between.
            isChanged_myItems = true;
        }
    if (rewards.empty()) {
        Toast::Show(shortage, "negative");
        co_return;
    }
    // One grant stores the new stones and saves the owned items with the consumed ones gone,
    // so no save ever holds the removal without the stones it made.
    isChanged_myItems = false;
    auto grant = Rewards::Get(std::move(rewards));
    co_await std::move(grant);
    // Redrawn only after the grant has finished, so that the rebuilt list is read from the updated
    // inventory.
    SetUI();
    engine::LogInfo("MERGE COMPLETE");
}

void Press_magicstone(int unique_id) {
    Dialog_magicstoneDetail::Show(unique_id);
}

}  // namespace qm::Lobby_lifestone_tower_magicstone
