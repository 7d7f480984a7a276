/*
 * Keeps the running battle's copy of the deck and draws it through one Battle_deck_item per card.
 * Slots are matched by index: slot i is the object named "i" under the deck panel and entry i of
 * both the id and the facing lists. Init fills the lists and binds the cards, the refresh calls go
 * through the bound cards, and End unbinds them.
 */
#include "battle/Battle_deck.h"

#include <algorithm>

#include "battle/Battle_deck_item.h"
#include "core/tool.h"
#include "core/v.h"
#include "engine/Scene.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "playerdata/userData_decks.h"
#include "sheets/json_unit.h"

namespace qm::Battle_deck {

namespace {

// Looked up afresh on each call, so no handle can outlive its scene.
engine::GameObject* HudChild(std::string_view path) {
    engine::GameObject* hud = v::trHud_ingame();
    return hud ? engine::Get(*hud, path) : nullptr;
}

// The card components in slot order (cards without one are skipped).
std::vector<Battle_deck_item*> Items() {
    std::vector<Battle_deck_item*> out;
    engine::GameObject* deck = trDeck();
    if (!deck) return out;
    for (size_t i = 0; i < unitIds_currentDeck.size(); ++i) {
        engine::GameObject* card = engine::Find(*deck, std::to_string(i));
        if (!card) continue;
        // Components destroyed by End stay on the card until the frame ends. Skipping them keeps a
        // redraw from reaching an old card when a new battle starts in that time.
        for (Battle_deck_item* item : card->GetComponents<Battle_deck_item>())
            if (!item->IsBeingDestroyed()) out.push_back(item);
    }
    return out;
}

}  // namespace

engine::GameObject* trDeck() {
    return HudChild("bottom/deck");
}
engine::GameObject* trCancelFloating() {
    return HudChild("bottom/cancelFloating");
}

void Init() {
    unitIds_currentDeck = userData::unitIds_currentDeck();
    unitDirs_currentDeck.clear();
    engine::GameObject* deck = trDeck();
    for (size_t i = 0; i < unitIds_currentDeck.size(); ++i) {
        // Added even when the card object is missing, so facings and ids keep the same length and
        // index.
        unitDirs_currentDeck.emplace_back("up");
        engine::GameObject* card = deck ? engine::Get(*deck, std::to_string(i)) : nullptr;
        if (!card) continue;
        card->AddComponent<Battle_deck_item>().Init(unitIds_currentDeck[i], static_cast<int>(i));
    }
    Fit_width();
    // Flag and highlight are reset together by hand, because Hovering_cancelArea does nothing when
    // the flag already has the requested value.
    isHoveringCancel = false;
    if (engine::GameObject* cancel = trCancelFloating())
        if (engine::GameObject* selector = engine::Get(*cancel, "selector")) selector->SetActive(false);
    Hide_cancelArea();
    RefreshUI();
}

// Goes through all children of the panel, not the slot list, so no card keeps its component. The
// ids stay, but with the facings gone unitDir answers "up" for every slot.
void End() {
    if (engine::GameObject* deck = trDeck()) {
        for (engine::GameObject* card : deck->Children())
            for (Battle_deck_item* item : card->GetComponents<Battle_deck_item>()) engine::Destroy(*item);
    }
    unitDirs_currentDeck.clear();
}

void RefreshUI() {
    for (Battle_deck_item* item : Items()) item->SetUI();
}

void RefreshUI_able_item() {
    for (Battle_deck_item* item : Items()) item->SetUI_able();
}

void Fit_width() {
    engine::GameObject* deck = trDeck();
    auto* rt = deck ? deck->GetComponent<engine::ui::RectTransform>() : nullptr;
    if (!rt) return;
    float width = rt->rect().width;
    // A width of 600 is left alone, and 900 on a screen 800 wide becomes 800. The minimum only
    // decides whether to fit: 700 on a screen 500 wide still shrinks to 500.
    if (width <= width_min) return;
    // The screen's width in the deck's own units: the canvas scales pixels to interface units.
    float screen = static_cast<float>(engine::render::Screen::width());
    if (engine::GameObject* canvas = v::trCanvas())
        if (auto* canvasRect = canvas->GetComponent<engine::ui::RectTransform>())
            screen = canvasRect->rect().width;
    rt->SetSizeWithCurrentAnchors(0, std::min(width, screen));
}

std::string unitDir(int slot) {
    if (slot < 0 || slot >= static_cast<int>(unitDirs_currentDeck.size())) return "up";
    return unitDirs_currentDeck[static_cast<size_t>(slot)];
}

// Finds the first match, so a unit held in two slots resolves to the lower one.
int slot_id(int unit_id) {
    auto it = std::find(unitIds_currentDeck.begin(), unitIds_currentDeck.end(), unit_id);
    return it == unitIds_currentDeck.end() ? -1 : static_cast<int>(it - unitIds_currentDeck.begin());
}

std::string NextDir(int dirWay, std::string_view current) {
    // With two facings, anything other than "up" turns back to "up".
    if (dirWay == 2) return current == "up" ? "right" : "up";
    if (dirWay == 4) {
        if (current == "up") return "right";
        if (current == "right") return "down";
        if (current == "down") return "left";
        if (current == "left") return "up";
    }
    return std::string(current);
}

void SetRotate(int unit_id) {
    if (!json_unit::Has_direction(unit_id)) return;
    int slot = slot_id(unit_id);
    // The size check matters after End, when the ids can still yield a slot but the facings are
    // empty.
    if (slot >= 0 && slot < static_cast<int>(unitDirs_currentDeck.size())) {
        std::string& dir = unitDirs_currentDeck[static_cast<size_t>(slot)];
        dir = NextDir(json_unit::dirWay(unit_id), dir);
    }
    RefreshUI();
}

// Switches both panels together, so deck and cancel area are not visible at once.
void Show_cancelArea() {
    if (engine::GameObject* deck = trDeck()) deck->SetActive(false);
    if (engine::GameObject* cancel = trCancelFloating()) cancel->SetActive(true);
}

void Hide_cancelArea() {
    if (engine::GameObject* deck = trDeck()) deck->SetActive(true);
    if (engine::GameObject* cancel = trCancelFloating()) cancel->SetActive(false);
}

void Hovering_cancelArea(bool b) {
    // Acts on changes only, so repeated calls with the same state cost no lookup.
    if (b == isHoveringCancel) return;
    if (engine::GameObject* cancel = trCancelFloating())
        if (engine::GameObject* selector = engine::Get(*cancel, "selector")) selector->SetActive(b);
    isHoveringCancel = b;
}

float y_cancelLine() {
    engine::GameObject* cancel = trCancelFloating();
    engine::GameObject* top = cancel ? engine::Get(*cancel, "pos_top") : nullptr;
    // Without the marker the line falls back to world y 0.
    if (!top) return 0;
    // Interface objects stand in screen pixels; the battle world is reached through the camera.
    return tool::Pos_screenToWorld(top->position()).y;
}

}  // namespace qm::Battle_deck
