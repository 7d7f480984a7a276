/*
 * Draws one mail into a copied list row and turns a press on its button into a claim. Init stores
 * the mail, wires the button, then draws the rewards and the message. Drawing the rewards also
 * fills rewards_temp, and Press builds the claim from that sum and not from the items, so the
 * drawing has to come first. The row grants nothing itself: it hands the records to
 * Postbox::Consume and disarms its button.
 */
#include "meta/Postbox_item.h"

#include <string_view>
#include <utility>
#include <vector>

#include "core/tool.h"
#include "engine/Scene.h"
#include "engine/render/SpriteCatalogue.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "meta/Postbox.h"
#include "playerdata/userData.h"
#include "sheets/json.h"
#include "sheets/json_resource.h"

namespace qm {
namespace {

// The slots are the children "reward/0" to "reward/2"; a higher count needs more of them in the
// row template.
constexpr int kSlots = 3;
constexpr int kTextClaim = 2004;
constexpr int kTextClaimAd = 2007;

// Interface language -> the backend's language code of a message in that language.
constexpr std::pair<std::string_view, std::string_view> kLanguagePairs[] = {
    {"kr", "KO"}, {"jp", "JA"}, {"tw", "zh-TW"}, {"cn", "zh-CN"}, {"es", "ES"}, {"fr", "FR"},
    {"de", "DE"}, {"ru", "RU"}, {"pt", "PT"},    {"th", "TH"},    {"vn", "VI"}, {"id", "IN"},
};

// Null when the child or its text component is missing, so callers test the result and a row
// without that label is still drawn.
engine::ui::Text* TextAt(engine::GameObject& row, std::string_view path) {
    engine::GameObject* o = engine::Get(row, path);
    return o ? o->GetComponent<engine::ui::Text>() : nullptr;
}

void SetActive(engine::GameObject& row, std::string_view path, bool on) {
    if (engine::GameObject* o = engine::Get(row, path)) o->SetActive(on);
}

// A missing key and a value that is not a string both read as "", so mail data with gaps does not
// stop the row.
std::string TextOf(const Dict& d, const char* key) {
    auto it = d.find(key);
    return it != d.end() && it->second.is(Value::Kind::String) ? it->second.AsString() : "";
}

// The search resumes where the cut was made, so repeats go too: "ad_ad_gem" becomes "ad_gem", then
// "gem". The part must not be empty, as an empty one matches again and again and the loop would
// not end.
void RemoveAll(std::string& text, std::string_view part) {
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at))
        text.erase(at, part.size());
}

}  // namespace

void Postbox_item::Init(std::string itemKey, List mailItems, List mailMessages) {
    isAd = false;
    item_key = std::move(itemKey);
    items = std::move(mailItems);
    messages = std::move(mailMessages);
    // SetUI_rewards adds to this map, so amounts left from an earlier mail would be claimed with
    // this one.
    rewards_temp.clear();
    if (engine::GameObject* btn = engine::Get(gameObject(), "btn_reward"))
        if (auto* button = btn->GetComponent<engine::ui::Button>())
            button->onClick().AddListener([this] { Press(); });
    // Without items rewards_temp stays empty and there is nothing to claim, but the message below
    // is still drawn.
    if (items.empty()) {
        SetActive(gameObject(), "btn_reward", false);
        SetActive(gameObject(), "reward", false);
    } else {
        SetUI_rewards();
    }
    SetUI_items();
}

void Postbox_item::SetUI_rewards() {
    // Every item is counted (a claim grants them all); the first three also have a slot.
    for (int i = 0; i < kSlots; ++i)
        if (static_cast<int>(items.size()) <= i)
            if (engine::GameObject* slot = engine::Get(gameObject(), "reward/" + std::to_string(i)))
                slot->SetActive(false);
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        engine::GameObject* slot =
            i < kSlots ? engine::Get(gameObject(), "reward/" + std::to_string(i)) : nullptr;
        const Dict& item = items[i].AsDict();
        // The mail gives the code as text, while the sheet is looked up by number.
        const int id = tool::ToInt(TextOf(item, "item_code"));
        // A resource the sheet lacks is neither shown nor counted.
        if (!json_resource::data.contains(id)) {
            tool::tshow("POSTBOX : NO RESOURCE " + std::to_string(id) + " IN MAIL " + item_key);
            if (slot) slot->SetActive(false);
            continue;
        }
        const int count = item.at("item_count").AsInt();
        std::string key = json_resource::key(id);
        // The stripped key is used from here on for the sum, the icon and the claim. An "ad_gem"
        // of 5 and a "gem" of 10 therefore end as one entry, "gem" with 15.
        if (key.find("ad_") != std::string::npos) {
            isAd = true;
            RemoveAll(key, "ad_");
        }
        rewards_temp[key] += count;
        // Must stay below the sum: leaving earlier would drop the items after the third from the
        // claim.
        if (!slot) continue;
        slot->SetActive(true);
        // Shows this item's own count, not the sum: two items of 10 of one resource show 10 and 10
        // and are claimed as 20.
        if (auto* amount = TextAt(*slot, "t_amount")) amount->SetText(tool::StrN(count));
        if (engine::GameObject* icon = engine::Get(*slot, "icon"))
            if (auto* image = icon->GetComponent<engine::ui::Image>()) {
                const std::string small = "new/icon/resource/" + key + "_small";
                image->SetSprite(engine::render::Sprites::Exists(small) ? small : "new/icon/resource/" + key);
            }
    }
    // Set after the loop, since an item without a slot can also turn isAd on.
    SetActive(gameObject(), "btn_reward/icon_ad", isAd);
    if (auto* caption = TextAt(gameObject(), "btn_reward/t"))
        tool::SetLabel(*caption, json::strUI(isAd ? kTextClaimAd : kTextClaim));
}

// Takes two passes so that a "default" message placed first does not win over a later one in the
// player's language.
void Postbox_item::SetUI_items() {
    if (messages.empty()) return;
    for (const Value& m : messages)
        if (IsMatchWithUserLanguage(m.AsDict())) {
            SetUI_label(TextOf(m.AsDict(), "title"), TextOf(m.AsDict(), "content"));
            return;
        }
    for (const Value& m : messages)
        if (TextOf(m.AsDict(), "language") == "default") {
            SetUI_label(TextOf(m.AsDict(), "title"), TextOf(m.AsDict(), "content"));
            return;
        }
}

void Postbox_item::SetUI_label(const std::string& title, const std::string& content) {
    if (auto* t = TextAt(gameObject(), "t_title")) tool::SetLabel(*t, title);
    if (auto* t = TextAt(gameObject(), "t_content")) tool::SetLabel(*t, content);
}

// Both comparisons are exact, including case: "kr" pairs with "KO" but not with "ko". A language
// missing from the table matches no message, which leaves SetUI_items to its "default" pass.
bool Postbox_item::IsMatchWithUserLanguage(const Dict& message) const {
    const std::string language = userData::language();
    const std::string code = TextOf(message, "language");
    for (const auto& [ui, mail] : kLanguagePairs)
        if (language == ui && code == mail) return true;
    return false;
}

void Postbox_item::Press() {
    std::vector<Dict> records;
    for (const auto& [key, amount] : rewards_temp) {
        // All keys are resolved before Consume is called, so one unknown key stops the whole claim
        // instead of paying part of it. The button stays armed in that case.
        auto id = json_resource::ids_byKey.find(key);
        if (id == json_resource::ids_byKey.end()) {
            tool::tshow("POSTBOX : MAIL " + item_key + " CANNOT BE CLAIMED : NO RESOURCE \"" + key + "\"");
            return;
        }
        Dict record;
        record["item_type"] = "resource";
        record["item_id"] = id->second;
        record["amount"] = amount;
        records.push_back(std::move(record));
    }
    Postbox::Consume(item_key, std::move(records), false, this);
    if (engine::GameObject* btn = engine::Get(gameObject(), "btn_reward"))
        if (auto* button = btn->GetComponent<engine::ui::Button>()) button->onClick().RemoveAllListeners();
}

// The listener added in Init holds a plain pointer to this component, so it must not outlive it.
// After a claim the list is already empty and this changes nothing.
void Postbox_item::OnDestroy() {
    if (engine::GameObject* btn = engine::Find(gameObject(), "btn_reward"))
        if (auto* button = btn->GetComponent<engine::ui::Button>()) button->onClick().RemoveAllListeners();
}

}  // namespace qm
