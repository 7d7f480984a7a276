/*
 * Runs the panel that offers three upgrade cards for one unit or for the life tower and sells them
 * for points. Show and Show_lifetower record the owner, and the Owner helpers resolve it from
 * selected_tower_type, so drawing and buying share one path for both kinds. Press_upgrade pays
 * through Battle_expPoint, writes the purchase into the owner's Stat_record and redraws. A unit
 * can die while its panel is open, so the handlers check it again before using it.
 */
#include "battle/Battle_upgrade.h"

#include <functional>
#include <string>

#include <fmt/format.h>

#include "battle/Battle.h"
#include "battle/Battle_expPoint.h"
#include "battle/Lifetower.h"
#include "battle/Unit.h"
#include "battle/Units.h"
#include "core/Dialog_notice.h"
#include "core/Timespeed.h"
#include "core/Toast.h"
#include "core/tool.h"
#include "core/v.h"
#include "engine/Scene.h"
#include "engine/Statics.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "playerdata/Sound.h"
#include "sheets/json.h"
#include "sheets/json_unit.h"
#include "sheets/json_unit_upgrade.h"

namespace qm::Battle_upgrade {

namespace {

constexpr int kSlots = 3;
constexpr int kPricePips = 10;
constexpr int kUsagePips = 5;
constexpr float kFxSeconds = 2.0f;

engine::Ref<engine::GameObject> panel;
const engine::StartValues startValues{panel};

// Replaces the first occurrence only; a text without the placeholder stays as it is.
void Replace(std::string& text, std::string_view what, const std::string& with) {
    if (auto at = text.find(what); at != std::string::npos) text.replace(at, what.size(), with);
}

engine::GameObject* Child(std::string_view path) {
    return panel ? engine::Get(*panel, path) : nullptr;
}

void SetActive(engine::GameObject* o, bool b) {
    if (o) o->SetActive(b);
}

void SetText(engine::GameObject* o, const std::string& text) {
    if (auto* t = o ? o->GetComponent<engine::ui::Text>() : nullptr) tool::SetLabel(*t, text);
}

// A button missing from the panel is skipped. Child searches under panel, so panel must be set
// before this is called.
void Wire(const char* path, std::function<void()> action) {
    if (auto* b = Child(path) ? Child(path)->GetComponent<engine::ui::Button>() : nullptr)
        b->onClick().AddListener(std::move(action));
}

// Finds the panel once (again after the display has been rebuilt) and wires its buttons.
void SetUp() {
    // While the panel is alive nothing is wired again, so a press does not run its action twice.
    if (panel) return;
    engine::GameObject* hud = v::trHud_ingame();
    if (!hud) return;
    panel = engine::Get(*hud, "bottom/upgrade");
    if (!panel) return;
    Wire("btn_cancel", Press_cancel);
    // The slot number is captured by value, since the loop variable is gone when the button is
    // pressed.
    for (int i = 0; i < kSlots; ++i) Wire(std::to_string(i).c_str(), [i] { Press_upgrade(i); });
    Wire("btns/btn_info", Press_info);
    Wire("btns/btn_remove", Press_remove);
}

// Both tests are needed: a dead unit's object may still exist for a while.
bool UnitGone() {
    return !selected_unit || selected_unit->isDead;
}
bool IsUnit() {
    return selected_tower_type == "unit";
}

// The stats of the shown unit or life tower, or null when there is none.
Stat_record* OwnerStat() {
    if (IsUnit()) return !UnitGone() && selected_unit->stat ? selected_unit->stat.Get() : nullptr;
    if (selected_tower_type == "lifetower" && selected_lifetower && selected_lifetower->stat)
        return selected_lifetower->stat.Get();
    return nullptr;
}

engine::GameObject* OwnerObject() {
    if (IsUnit()) return UnitGone() ? nullptr : &selected_unit->gameObject();
    return selected_lifetower ? &selected_lifetower->gameObject() : nullptr;
}

int OwnerId() {
    if (IsUnit()) return UnitGone() ? -1 : selected_unit->item_id;
    return selected_lifetower ? selected_lifetower->tower_id : -1;
}

// A missing key reads as 0, so in Press_upgrade a card without "upgrade_max" counts as already
// full.
int IntOf(const upgrade_card& card, const char* key) {
    auto it = card.find(key);
    return it == card.end() ? 0 : it->second.AsInt();
}

// "NULL" is the mark of an empty slot, and a card without a type is treated as one.
std::string TypeOf(const upgrade_card& card) {
    auto it = card.find("type");
    return it == card.end() ? "NULL" : it->second.AsString();
}

// The card's name with its amount in yellow: whole for an amount, per cent for a rate.
std::string CardName(int id) {
    std::string name = json_unit_upgrade::name(id);
    const float amount = json_unit_upgrade::upgrade_amount(id);
    // A rate of 0.15 is shown as 15, while a plain amount of 30 stays 30.
    const std::string shown =
        json_unit_upgrade::increase_type(id) == "rate" ? tool::StrF1(amount * 100.0f) : tool::StrF0(amount);
    Replace(name, "##", tool::Set_yellow(shown));
    return name;
}

void SetUI_slot(int i, const upgrade_card& card) {
    engine::GameObject* slot = Child(std::to_string(i));
    if (!slot) return;
    if (TypeOf(card) == "NULL") {
        slot->SetActive(false);
        return;
    }
    slot->SetActive(true);
    const int usage = IntOf(card, "usage");
    const int price = IntOf(card, "price");
    const int id = IntOf(card, "id");
    SetActive(engine::Get(*slot, "t_max"), usage >= kUsagePips);
    SetActive(engine::Get(*slot, "usage"), usage < kUsagePips);
    // "dis" covers the steps not yet bought: at usage 2 it is off for 0 and 1 and on for 2, 3 and
    // 4.
    for (int j = 0; j < kUsagePips; ++j)
        SetActive(engine::Get(*slot, fmt::format("usage/{}/dis", j)), j >= usage);
    SetText(engine::Get(*slot, "t"), CardName(id));
    for (int j = 0; j < kPricePips; ++j) SetActive(engine::Get(*slot, fmt::format("exp/{}", j)), j < price);
    SetActive(engine::Get(*slot, "dis"), Battle::exp_point < price);
    // The picture goes by owner and slot, not by card id: slot 1 of owner 12 uses
    // "new/icon/upgrade/12_1".
    if (engine::GameObject* icon = engine::Get(*slot, "icon"))
        if (auto* img = icon->GetComponent<engine::ui::Image>())
            img->SetSprite(fmt::format("new/icon/upgrade/{}_{}", OwnerId(), i));
}

// The upgrade effect at the owner's "pos_fx_upgrade", under the battle world's effects.
void Play_fx() {
    engine::GameObject* owner = OwnerObject();
    engine::GameObject* ingame = v::trIngame();
    if (!owner || !ingame) return;
    engine::GameObject* at = engine::Get(*owner, "pos_fx_upgrade");
    engine::GameObject* fx = engine::Get(*ingame, "layout/fx");
    if (!at || !fx) return;
    // A footprint 2 wide gets the smaller effect, one 3 wide or more the larger.
    const std::string path =
        json_unit::place_width(OwnerId()) < 3 ? "new/fx/fx_upgrade_2x2" : "new/fx/fx_upgrade_3x2";
    if (engine::GameObject* o = engine::Instantiate(path, fx, at->position())) {
        o->SetLocalScale(v::default_size);
        engine::Destroy(*o, kFxSeconds);
    }
}

// SetUI follows the flag and the layout because it calls Hide for a unit that is already gone, and
// that Hide has to have the last word.
void Open() {
    SetUp();
    isShow = true;
    isShow_info = false;
    if (panel) tool::ShowLayout(*panel);
    SetUI();
    Hide_info();
}

}  // namespace

void Show(Unit& unit) {
    selected_tower_type = "unit";
    selected_unit = unit;
    // The other owner is dropped, so just one of the two references is set while the panel is
    // open.
    selected_lifetower.Reset();
    Open();
}

void Show_lifetower(Lifetower& lifetower) {
    selected_tower_type = "lifetower";
    selected_lifetower = lifetower;
    selected_unit.Reset();
    Open();
}

// Besides hiding the layout this forgets the owner. With the type empty, IsUnit is false and
// OwnerStat gives null, so a late press finds nothing to buy.
void Hide() {
    SetUp();
    if (panel) tool::HideLayout(*panel);
    selected_unit.Reset();
    selected_lifetower.Reset();
    isShow = false;
    selected_tower_type = "";
}

// More than a question: when the owner is gone it also closes the panel. With no owner type set it
// answers false.
bool isNull_selectedUnit() {
    const bool gone = IsUnit() ? UnitGone() : (selected_tower_type == "lifetower" && !selected_lifetower);
    if (gone) Hide();
    return gone;
}

void SetUI() {
    SetUp();
    if (IsUnit()) {
        if (isNull_selectedUnit()) return;
        SetActive(Child("btns/btn_remove"), true);
    } else {
        // The remove button is for units; the life tower's panel hides it.
        SetActive(Child("btns/btn_remove"), false);
    }
    Stat_record* stat = OwnerStat();
    for (int i = 0; i < kSlots; ++i) {
        // Stands in for slots beyond the owner's cards, and for every slot when there are no
        // stats, so SetUI_slot hides them.
        static const upgrade_card kEmpty = {{"type", Value("NULL")}};
        const bool has = stat && i < static_cast<int>(stat->upgradeCards.size());
        SetUI_slot(i, has ? stat->upgradeCards[i] : kEmpty);
    }
}

void Press_upgrade(int slot) {
    SetUp();
    if (IsUnit() && isNull_selectedUnit()) return;
    Stat_record* stat = OwnerStat();
    if (!stat || slot < 0 || slot >= static_cast<int>(stat->upgradeCards.size())) return;
    const upgrade_card& card = stat->upgradeCards[slot];
    if (TypeOf(card) == "NULL") return;
    const int usage = IntOf(card, "usage");
    const int price = IntOf(card, "price");
    // The maximum is tested before the price, so a full card says so even when the points are
    // short too.
    if (usage >= IntOf(card, "upgrade_max")) {
        Toast::Show("Upgraded to the maximum", "negative");
        return;
    }
    if (Battle::exp_point < price) {
        Toast::Show("Not enough exp point", "negative");
        return;
    }
    // Filled in by the callback, which runs before Decrease_expPoint returns; the local references
    // it captures are therefore still alive.
    bool paid = false;
    Battle_expPoint::Decrease_expPoint(price, [&](bool ok) {
        paid = ok;
        if (!ok) {
            Toast::Show("Not enough exp point", "negative");
            return;
        }
        upgrade_card& bought = stat->upgradeCards[slot];
        // The count read before the payment is raised by one, from 1 to 2 for instance, and
        // Add_upgrade then applies the card to the owner's stats.
        bought["usage"] = Value(usage + 1);
        stat->Add_upgrade(TypeOf(bought), IntOf(bought, "id"));
    });
    if (!paid) return;
    const int id = IntOf(card, "id");
    // The drawn range is renewed only when this card changed it and there is a range to draw.
    if (stat->range() > 0 && json_unit_upgrade::upgrade_key(id) == "range") {
        if (IsUnit())
            selected_unit->Show_range(true);
        else if (selected_lifetower)
            selected_lifetower->Show_range(true);
    }
    Sound::Playsfx("upgrade");
    // The payment refreshed the stones and the deck but not this panel, whose cards may now be too
    // dear or one step further.
    SetUI();
    if (engine::GameObject* o = Child(std::to_string(slot)))
        if (auto* anim = o->GetComponent<engine::anim::Animator>()) anim->Play("touch", -1, 0);
    Play_fx();
}

void Press_info() {
    if (isShow_info)
        Hide_info();
    else
        Show_info();
    // Flipped after the choice above, which reads the old state; Open resets it to false together
    // with hiding the texts.
    isShow_info = !isShow_info;
}

void Show_info() {
    Stat_record* stat = OwnerStat();
    const int count = stat ? static_cast<int>(stat->upgradeCards.size()) : 0;
    tool::tshow(fmt::format("upgrade info : {} cards", count));
    for (int i = 0; i < count && i < kSlots; ++i) {
        // Asked again on each pass, so the loop stops once the unit is gone.
        if (IsUnit() && UnitGone()) break;
        Set_info(i);
    }
}

void Set_info(int slot) {
    tool::tshow(fmt::format("upgrade info : slot {}", slot));
    Stat_record* stat = OwnerStat();
    if (!stat || slot < 0 || slot >= static_cast<int>(stat->upgradeCards.size())) return;
    const upgrade_card& card = stat->upgradeCards[slot];
    if (!card.count("type") || !card.count("id")) return;  // an empty slot has no description
    engine::GameObject* s = Child(std::to_string(slot));
    if (!s) return;
    SetActive(engine::Get(*s, "info"), true);
    // Stays empty for a card that is not of type "upgrade", which also wipes the text an earlier
    // card left in the label.
    std::string text;
    if (TypeOf(card) == "upgrade") {
        const int id = IntOf(card, "id");
        text = json_unit_upgrade::desc(id);
        // The amount is shown as a percentage: 0.2 becomes 20.
        Replace(text, "##",
                "<color=#FFB324>" + tool::StrF0(json_unit_upgrade::upgrade_amount(id) * 100.0f) + "</color>");
    }
    SetText(engine::Get(*s, "info/t"), text);
}

void Hide_info() {
    SetUp();
    // For a unit that is gone the whole panel has just been closed, so there are no texts left to
    // hide.
    if (IsUnit() && isNull_selectedUnit()) return;
    for (int i = 0; i < kSlots; ++i)
        if (engine::GameObject* s = Child(std::to_string(i))) SetActive(engine::Find(*s, "info"), false);
}

void Press_remove() {
    // Time runs slowly while the question is open; OnRemoveUnit restores it after the removal.
    Timespeed::Set_slow();
    std::string message = json::strUI(285);
    Replace(message, "{name}", json::strUI(7021));
    Dialog_notice::Show_back(json::strUI(4619), message, OnRemoveUnit, json::strUI(4619), json::strUI(66));
}

void OnRemoveUnit() {
    // Checked again because the unit may have died while the dialog was open; the deck and the
    // speed come back either way.
    if (IsUnit() && !UnitGone()) selected_unit->Die();
    Battle::Show_deck();
    Timespeed::Set_restore();
}

void Press_cancel() {
    if (selected_tower_type == "lifetower" && selected_lifetower)
        selected_lifetower->Set_unselect();
    else if (IsUnit() && !UnitGone())
        Units::Set_select_unit(selected_unit->unique_id);
    // Comes last, because it clears the owner references that the branches above read.
    Hide();
}

}  // namespace qm::Battle_upgrade
