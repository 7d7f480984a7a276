/*
 * Draws the map window and turns its button presses into changes of the selection. Public
 * functions start with SetUp, which finds the panels once and keeps them in the references below.
 * The selection is a tab, a map type and a stage id; Press_tap and the two step handlers change it
 * first and redraw afterwards, since the SetUI functions only read it. On the special tab most
 * drawing is passed on to Lobby_map_special. Stage ids count from 0 and are shown with 1 added,
 * and a cleared id of -1 means no stage is cleared.
 */
#include "lobby/Lobby_map.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>

#include <tsl/ordered_map.h>

#include "basecamp/Dialog_deck_unit.h"
#include "basecamp/Lobby_basecamp.h"
#include "core/Waiting.h"
#include "core/cheat_flags.h"
#include "core/tool.h"
#include "core/ui_path.h"
#include "core/v.h"
#include "economy/Dialog_chargeSweep.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Statics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "lobby/Lobby.h"
#include "lobby/Lobby_map_enemyItem.h"
#include "lobby/Lobby_map_special.h"
#include "meta/Rank_window.h"
#include "playerdata/userData.h"
#include "playerdata/userData_decks.h"
#include "playerdata/userData_items.h"
#include "playerdata/userData_stats.h"
#include "sheets/json.h"
#include "sheets/json_wave.h"
#include "sheets/json_zombie.h"
#include "sheets/v_sprite.h"

namespace qm::Lobby_map {
namespace {

using namespace ui_path;

// The boss lock of the boss map, in account levels.
constexpr int kBossLevel = 20;

// SetUp tests this one reference to decide whether to run, so the others may be relied on only
// while it is set. Even then each can be null, when the layout lacks that object.
engine::Ref<engine::GameObject> window;
engine::Ref<engine::GameObject> deck;
engine::Ref<engine::GameObject> btnRank;
engine::Ref<engine::GameObject> preparingGeneral;
engine::Ref<engine::GameObject> preparingTiny;
engine::Ref<engine::GameObject> preparingBoss;
engine::Ref<engine::ui::Text> desc;
engine::Ref<engine::GameObject> enemyTemplate;
engine::Ref<engine::GameObject> dotTemplate;
tsl::ordered_map<std::string, engine::Ref<engine::GameObject>> tapButtons;
tsl::ordered_map<std::string, engine::Ref<engine::GameObject>> layouts;
// Stands after the references it takes, because the statics of one source file are constructed in
// the order they are written.
const engine::StartValues startValues{window,        deck,          btnRank, preparingGeneral,
                                      preparingTiny, preparingBoss, desc,    enemyTemplate,
                                      dotTemplate,   tapButtons,    layouts};

// These three types share their name with their tab and keep the selected stage in userData. Other
// types take their stage from Lobby_map_special.
bool IsStageMap(std::string_view type) {
    return type == "general" || type == "tiny" || type == "boss";
}

// A missing object or button is passed over without a message. The listener is added to those
// already there, so wiring the same window twice would run each action twice per press.
void OnClick(engine::GameObject* base, std::string_view path, std::function<void()> action) {
    engine::GameObject* o = At(base, path);
    if (auto* b = o ? o->GetComponent<engine::ui::Button>() : nullptr)
        b->onClick().AddListener(std::move(action));
}

// Deactivated at once, so a list rebuilt in the same frame never shows or lays out the old
// entries, and destroyed at the end of the frame.
void ClearChildren(engine::GameObject* list) {
    if (!list) return;
    // The children are still attached during the loop, as their destruction waits for the end of
    // the frame.
    for (engine::GameObject* c : list->Children()) {
        c->SetActive(false);
        engine::Destroy(*c);
    }
}

void Wire() {
    // The lambda copies the tab name, so the listener owns its string.
    for (const std::string& tab : tap_names) OnClick(tapButtons[tab].Get(), "", [tab] { Press_tap(tab); });
    for (const char* tab : {"general", "tiny", "boss", "special"}) {
        engine::GameObject* page = layouts[tab].Get();
        OnClick(page, "thumb/btn_previous", Set_stagePrevious);
        OnClick(page, "thumb/btn_next", Set_stageNext);
        OnClick(page, "thumb/sweep/btn_sweep", [] { Press_sweep(); });
    }
    OnClick(window.Get(), "layout/top/resource/sweep", Press_chargeSweep);
    // Press_deck has two overloads, so its bare name could not be turned into a std::function; the
    // lambda picks the one without an id.
    OnClick(deck.Get(), "btns/btn_deck_edit", [] { Press_deck(); });
    for (int i = 0; i < 3; ++i)
        OnClick(deck.Get(), "btns/btn_deck_" + std::to_string(i), [i] { Press_deck(i); });
    for (int i = 0; i < 5; ++i) OnClick(deck.Get(), std::to_string(i), [i] { Press_deckItem(i); });
    OnClick(window.Get(), "layout/btns/btn_battle", Press_battle);
    OnClick(window.Get(), "layout/btns/btn_rank", Press_rank);
    OnClick(window.Get(), "layout/layout_special/thumb/lock/btn_refresh",
            [] { Lobby_map_special::Press_unlock(); });
}

// Runs on the first use, and again once a scene rebuild has replaced the window.
engine::GameObject* SetUp() {
    if (window) return window.Get();
    engine::GameObject* root = v::trUI_new();
    engine::GameObject* w = root ? engine::Get(*root, "window/map") : nullptr;
    // The window reference stays empty here, so the next call of any getter tries again. Callers
    // must expect null.
    if (!w) return nullptr;
    // Entries of a replaced window are dropped before the new ones are stored.
    tapButtons.clear();
    layouts.clear();
    deck = At(w, "layout/deck");
    btnRank = At(w, "layout/btns/btn_rank");
    preparingGeneral = At(w, "layout/layout_general/thumb/preparing");
    preparingTiny = At(w, "layout/layout_tiny/thumb/preparing");
    preparingBoss = At(w, "layout/layout_boss/thumb/preparing");
    engine::GameObject* descObj = At(w, "layout/desc/t");
    desc = descObj ? descObj->GetComponent<engine::ui::Text>() : nullptr;
    // The icon template sits beside the enemies list, not in it, so clearing that list leaves it
    // alone. Its copies start inactive as well and are switched on one by one.
    enemyTemplate = At(w, "layout/layout_general/thumb/item");
    if (enemyTemplate) enemyTemplate->SetActive(false);
    // The dot template leaves the dot list, so that clearing the dots keeps it.
    dotTemplate = At(w, "layout/pages/point");
    if (dotTemplate) {
        dotTemplate->SetActive(false);
        if (engine::GameObject* layout = At(w, "layout")) dotTemplate->SetParent(*layout);
    }
    for (const std::string& tab : tap_names) {
        engine::GameObject* button = At(w, "layout/tap/btn_" + tab);
        engine::GameObject* page = At(w, "layout/layout_" + tab);
        tapButtons[tab] = button;
        layouts[tab] = page;
        // Every tab starts unmarked with its page hidden, because Press_tap only switches off the
        // tab that was selected before and switches on the new one.
        SetShown(button, "selector", false);
        if (page) page->SetActive(false);
    }
    // Must come before Wire and Press_tap. Wire reads the reference, and Press_tap calls SetUp
    // again: with the reference still empty, that call would start the whole set-up over without
    // end.
    window = w;
    Wire();
    // Selects the remembered tab again, which also moves its stage to the first uncleared one and
    // draws the window. After a scene rebuild the stage selection is therefore reset too.
    Press_tap(selected_tap_name);
    Hide();
    return window.Get();
}

engine::GameObject* Page() {
    return trLayouts(selected_tap_name);
}

// The icons of one stage: its default enemies, then its fixed ones, each id once.
std::vector<int> StageEnemies(std::string_view mapType, int stageId) {
    // The order of first appearance is kept: defaults 3, 5, 3 and fixed 5, 9 give 3, 5, 9. The
    // search is linear, which suits the short lists of one stage.
    std::vector<int> ids = json_wave::default_enemies(mapType, stageId);
    for (int id : json_wave::fixed_enemies(mapType, stageId)) ids.push_back(id);
    std::vector<int> unique;
    for (int id : ids)
        if (std::find(unique.begin(), unique.end(), id) == unique.end()) unique.push_back(id);
    return unique;
}

}  // namespace

engine::GameObject* tr() {
    return SetUp();
}

engine::GameObject* trTap_btns(std::string_view tapName) {
    SetUp();
    // Looks up with find because operator[] would add an empty entry for an unknown tab name.
    auto it = tapButtons.find(std::string(tapName));
    return it == tapButtons.end() ? nullptr : it->second.Get();
}

engine::GameObject* trLayouts(std::string_view tapName) {
    SetUp();
    auto it = layouts.find(std::string(tapName));
    return it == layouts.end() ? nullptr : it->second.Get();
}

// Like the getters around it, this runs SetUp first, so the pointer belongs to the current window.
// Fetch it again after a wait instead of keeping it.
engine::GameObject* trDeck() {
    SetUp();
    return deck.Get();
}

engine::GameObject* trBtn_rank() {
    SetUp();
    return btnRank.Get();
}

engine::GameObject* trPreparing_general() {
    SetUp();
    return preparingGeneral.Get();
}

engine::GameObject* trPreparing_tiny() {
    SetUp();
    return preparingTiny.Get();
}

engine::GameObject* trPreparing_boss() {
    SetUp();
    return preparingBoss.Get();
}

engine::ui::Text* t_desc() {
    SetUp();
    return desc.Get();
}

engine::GameObject* enemy_icon_template() {
    SetUp();
    return enemyTemplate.Get();
}

engine::GameObject* page_dot_template() {
    SetUp();
    return dotTemplate.Get();
}

int selected_stageId() {
    const std::string& type = selected_map_type;
    if (type == "general") return userData::selected_stage_id_general();
    if (type == "tiny") return userData::selected_stage_id_tiny();
    if (type == "boss") return userData::selected_stage_id_boss();
    return Lobby_map_special::StageOf(type);
}

void selected_stageId(int stageId) {
    const std::string& type = selected_map_type;
    if (type == "general") userData::selected_stage_id_general(stageId);
    if (type == "tiny") userData::selected_stage_id_tiny(stageId);
    if (type == "boss") userData::selected_stage_id_boss(stageId);
}

int last_stageId() {
    const std::string& type = selected_map_type;
    if (type == "general") return userData::cleared_stage_id_general();
    if (type == "tiny") return userData::cleared_stage_id_tiny();
    if (type == "boss") return userData::cleared_stage_id_boss();
    return 0;
}

// Valid stage ids run from 0 to this count minus 1. An unknown map type gives 0, so every id fails
// the range tests made with it.
int StageCount(std::string_view mapType) {
    auto it = json_wave::data.find(std::string(mapType));
    return it == json_wave::data.end() ? 0 : static_cast<int>(it->second.size());
}

bool isShow() {
    engine::GameObject* w = tr();
    return w && w->activeSelf();
}

engine::Task<void> Show() {
    Waiting::Show_trans();
    // The selection moves before the drawing, because nearly every part of SetUI reads it.
    Set_stage_id();
    SetUI();
    if (engine::GameObject* w = tr()) tool::ShowLayout(*w);
    co_await Lobby::Check_dailyItems();
    co_await Lobby::Check_weeklyItems();
    Waiting::Hide();
}

void Hide() {
    // On the first use tr runs SetUp, which itself calls Hide. That inner call finds the window
    // already set, so the nesting ends there.
    if (engine::GameObject* w = tr()) tool::HideLayout(*w);
    cheat_flags::cheatPass.clear();
}

void Press_close() {
    Hide();
}

// The parts can also be called alone, so they test for missing objects themselves. Press_tap calls
// this during the set-up, when the window reference is already set.
void SetUI() {
    if (!SetUp()) return;
    SetUI_btns();
    SetUI_title();
    SetUI_thumb();
    SetUI_enemy();
    SetUI_deck();
    SetUI_stageBtns_general();
    SetUI_record();
    SetUI_desc();
    SetUI_reward();
    SetUI_page();
}

void SetUI_btns() {
    engine::GameObject* w = SetUp();
    if (!w) return;
    Waiting::Show_trans();
    const std::string& tab = selected_tap_name;
    if (tab == "special")
        Lobby_map_special::SetUI_btnRank();
    else if (btnRank)
        btnRank->SetActive(true);

    engine::GameObject* battle = At(w, "layout/btns/btn_battle");
    SetText(battle, "t", json::strUI(86));
    const int price = price_battle();
    // The special maps cost nothing, so their battle button shows no price.
    SetShown(battle, "cost", price > 0);
    if (price > 0) SetText(battle, "cost/t", tool::StrN(price));

    const std::pair<const char*, int> labels[] = {
        {"general", 9001}, {"tiny", 9002}, {"boss", 9006}, {"special", 7092}};
    for (const auto& [name, textId] : labels) SetText(trTap_btns(name), "t", json::strUI(textId));

    // The sweep button belongs to the page of the selected tab, while the counter at the top is
    // shared by all tabs and has to be rewritten on each change.
    engine::GameObject* sweep = At(Page(), "thumb/sweep");
    engine::GameObject* counter = At(w, "layout/top/resource/sweep");
    const int selected = selected_stageId();
    bool sweepShown = false;
    // The counter shows the ticket balance once sweeping is open on the tab, otherwise the
    // stage that opens it.
    auto counterUnlocked = [&](bool unlocked, const char* opensAt) {
        SetShown(counter, "icon_charge", unlocked);
        if (unlocked)
            SetUI_resource().Detach();
        else
            SetText(counter, "t", Replace(json::strUI(287), "{stage}", opensAt));
    };
    if (tab == "special") {
        SetShown(counter, "icon_charge", false);
        SetText(counter, "t", "");
    } else if (tab == "general") {
        const int cleared = userData::cleared_stage_id_general();
        // Cleared id 9 is the tenth stage, so "above 8" agrees with the "10" in the text. With 9
        // cleared, ids 0 to 9 can be swept and the first uncleared stage, id 10, shows no sweep
        // button. With 8 cleared, no stage does.
        sweepShown = selected <= cleared && cleared > 8;
        counterUnlocked(cleared > 8, "10");
    } else if (tab == "tiny") {
        const int cleared = userData::cleared_stage_id_tiny();
        // The same rule at a later stage: id 19 must be cleared, which the player sees as stage
        // 20.
        sweepShown = selected <= cleared && cleared > 18;
        counterUnlocked(cleared > 18, "20");
    } else if (tab == "boss") {
        // Boss stages have no opening threshold. With none cleared the id is -1, below every
        // stage, so the button stays hidden.
        sweepShown = selected <= userData::cleared_stage_id_boss();
        counterUnlocked(true, "");
    }
    if (sweep) sweep->SetActive(sweepShown);
    if (sweepShown) {
        SetText(sweep, "btn_sweep/t", json::strUI(227));
        SetText(sweep, "btn_sweep/cost/t", tool::StrN(price_sweep()));
    }
    Waiting::Hide();
}

engine::Task<void> SetUI_resource() {
    const std::optional<int> balance = co_await Resource::getValue("sweep");
    if (!balance) co_return;  // the read logged why
    // The window is fetched after the wait, so a rebuild during the read does not leave a stale
    // pointer here.
    SetText(
        tr(), "layout/top/resource/sweep/t",
        json::strUI(227) + " : " + tool::Set_yellow(tool::StrN(*balance)) + "/" + tool::StrN(2 * sweep_max));
}

void SetUI_deck() {
    engine::GameObject* d = trDeck();
    if (!d) return;
    SetText(d, "btns/btn_deck_edit/t_value", json::strUI(7020));
    try {
        const std::vector<int> ids = userData::unitIds_currentDeck();
        // The strip has five slots. A longer deck is cut off, and a shorter one leaves the
        // remaining slots as they were.
        for (size_t slot = 0; slot < ids.size() && slot < 5; ++slot) {
            const int unitId = ids[slot];
            const std::string name = std::to_string(slot);
            if (engine::GameObject* icon = At(d, name + "/icon"))
                if (auto* image = icon->GetComponent<engine::ui::Image>()) {
                    // A negative unit id marks an empty slot, which gets the transparent sprite.
                    if (unitId >= 0)
                        image->SetSprite(std::string_view("new/icon/unit/" + std::to_string(unitId)));
                    else
                        image->SetSprite(v::getSprite_trans());
                }
            if (engine::GameObject* grade = At(d, name + "/grade"))
                if (auto* image = grade->GetComponent<engine::ui::Image>())
                    image->SetColor(tool::GetGradeColor(userData::Get_gradeId("unit", unitId)));
        }
        const int selectedDeck = userData::selected_deckId("unit");
        // The object named dis is shown on the selected deck's button and hidden on the other two.
        for (int i = 0; i < 3; ++i)
            SetShown(d, "btns/btn_deck_" + std::to_string(i) + "/dis", i == selectedDeck);
    } catch (const std::out_of_range& e) {
        engine::LogError(std::string("Lobby_map: the unit deck cannot be drawn: ") + e.what());
    }
}

void SetUI_title() {
    SetText(tr(), "layout/top/t_title", json::strUI(34));
}

void SetUI_thumb() {
    if (!SetUp()) return;
    if (selected_tap_name == "special") {
        Lobby_map_special::SetUI_thumb();
        return;
    }
    // Any redraw on another tab removes the timer of the special pages, so it does not go on after
    // the player has left them.
    Lobby_map_special::Remove_lockTimer();
    const std::string& type = selected_map_type;
    engine::GameObject* page = trLayouts(type);
    const int selected = selected_stageId();
    // The selection can lie one past the last stage. With 60 stages and id 59 cleared,
    // Set_stage_id selects 60, which does not exist, and the "preparing" panel is shown instead.
    const bool exists = selected >= 0 && selected < StageCount(type);
    if (type == "general" || type == "tiny") {
        SetText(page, "thumb/t_stage", tool::StrN(selected + 1));
        engine::GameObject* preparing = type == "general" ? preparingGeneral.Get() : preparingTiny.Get();
        if (preparing) preparing->SetActive(!exists);
    } else if (type == "boss") {
        std::string title = tool::StrN(selected + 1);
        if (exists) {
            // The title takes the name of the first fixed enemy of the stage. Without one it stays
            // a plain number.
            const std::vector<int> bosses = json_wave::fixed_enemies("boss", selected);
            if (!bosses.empty()) title += " " + json_zombie::name(bosses.front());
        }
        SetText(page, "thumb/t_stage", title);
        if (engine::GameObject* thumb = At(page, "thumb"))
            if (auto* image = thumb->GetComponent<engine::ui::Image>())
                image->SetSprite(std::string_view("new/icon/map/boss_" + std::to_string(selected)));
        if (preparingBoss) preparingBoss->SetActive(!exists);
        if (exists) {
            // Level ids count from 0: id 18 is level 19 and still locked, id 19 is level 20 and
            // open. This only draws the lock; Process_battle makes the same test before a battle.
            const bool locked = userData::level_id() + 1 < kBossLevel;
            SetShown(page, "thumb/lock", locked);
            if (locked)
                SetText(page, "thumb/lock/t", Replace(json::strUI(7089), "##", tool::StrN(kBossLevel)));
        }
    }
}

void SetUI_enemy() {
    if (!SetUp()) return;
    const std::string type = selected_map_type;
    if (type == "infinite") {
        Lobby_map_special::SetUI_enemy();
        return;
    }
    engine::GameObject* list = At(Page(), "thumb/enemies");
    // The list is emptied before any of the later returns, so a locked challenge or a stage
    // outside the sheet shows no icons rather than those of the previous selection.
    ClearChildren(list);
    std::string source;
    int stage = 0;
    if (IsStageMap(type)) {
        source = type;
        stage = selected_stageId();
    } else if (const Lobby_map_special::Challenge* c = Lobby_map_special::challenge(type)) {
        // A challenge has no enemies of its own: it borrows a stage of its source map, and they
        // stay hidden until it is unlocked.
        if (!Lobby_map_special::IsUnlocked(*c)) return;
        source = c->sourceMap;
        stage = Lobby_map_special::StageOf(type);
    } else {
        return;
    }
    if (stage < 0 || stage >= StageCount(source) || !list || !enemyTemplate) return;
    for (int id : StageEnemies(source, stage)) {
        engine::GameObject& icon = engine::Instantiate(*enemyTemplate, list);
        icon.SetLocalScale({1, 1, 1});
        if (engine::GameObject* image = engine::Find(icon, "icon"))
            if (auto* img = image->GetComponent<engine::ui::Image>())
                img->SetSprite(std::string_view("new/icon/enemy/" + std::to_string(id)));
        icon.SetActive(true);
        // Init gives the icon its enemy id and connects its button, so it has to follow the adding
        // of the component at once.
        icon.AddComponent<Lobby_map_enemyItem>().Init(id);
    }
}

void SetUI_stageBtns_general() {
    if (!SetUp()) return;
    if (selected_tap_name == "special") {
        Lobby_map_special::SetUI_btnPage();
        return;
    }
    engine::GameObject* page = Page();
    const int selected = selected_stageId();
    SetShown(page, "thumb/btn_previous", selected > 0);
    // The player may step up to the first uncleared stage and no further. With id 4 cleared,
    // stages 0 to 4 show the button and stage 5 does not. Set_stageNext keeps the same limits, so
    // change both together.
    SetShown(page, "thumb/btn_next",
             selected <= last_stageId() && selected < json_wave::last_stage_id(selected_map_type));
}

void SetUI_record() {
    if (SetUp() && selected_tap_name == "special") Lobby_map_special::SetUI_record();
}

void SetUI_desc() {
    if (!SetUp()) return;
    if (selected_tap_name == "special") {
        Lobby_map_special::SetUI_desc();
        return;
    }
    const std::string& type = selected_map_type;
    // The special tab has already returned, so the last choice in each line stands for boss, or
    // for general and tiny.
    const int textId = type == "general" ? 9004 : type == "tiny" ? 9003 : 9005;
    const int noteId = type == "boss" ? 7088 : 6027;
    if (desc)
        tool::SetLabel(*desc, json::strUI(textId) + "\n<size=20>" + tool::Set_red_light(json::strUI(noteId)) +
                                  "</size>");
}

void SetUI_reward() {
    engine::GameObject* w = SetUp();
    if (!w) return;
    // Both reward labels are written before the tabs part ways, because the special pages use
    // these boxes too.
    SetText(w, "layout/info_reward_wave/reward/t", json::strUI(7069));
    SetText(w, "layout/info_reward_time/reward/t", json::strUI(7069));
    if (selected_tap_name == "special") {
        Lobby_map_special::SetUI_reward();
        return;
    }
    const std::string& type = selected_map_type;
    const int selected = selected_stageId();
    const bool exists = selected >= 0 && selected < StageCount(type);
    SetShown(w, "layout/info_reward_wave", exists);
    SetShown(w, "layout/info_reward_time", false);
    if (!exists) return;
    const int cleared = last_stageId();
    // The mission is ticked when the selected stage is at or below the highest cleared one.
    SetShown(w, "layout/info_reward_wave/mission/checkbox/check", cleared >= 0 && cleared >= selected);
    if (type == "boss") {
        SetText(w, "layout/info_reward_wave/mission/t_wave", json::strUI(7087));
        SetText(w, "layout/info_reward_wave/reward/t_amount", "2");
    } else {
        SetText(w, "layout/info_reward_wave/mission/t_wave",
                tool::StrN(json_wave::wave_max(type, selected)) + " " + json::strUI(2009));
        SetText(w, "layout/info_reward_wave/reward/t_amount", "1");
    }
}

void SetUI_page() {
    engine::GameObject* w = SetUp();
    engine::GameObject* pages = At(w, "layout/pages");
    if (!pages || !dotTemplate) return;
    // The old dots stay under the same parent until the frame ends, inactive but with the same
    // names as the new ones.
    ClearChildren(pages);
    const bool special = selected_tap_name == "special";
    // The special tab gets one dot per special map, with the selected one marked. The other tabs
    // show three dots, none of them marked.
    const int count = special ? static_cast<int>(Lobby_map_special::map_types.size()) : 3;
    for (int i = 0; i < count; ++i) {
        engine::GameObject& dot = engine::Instantiate(*dotTemplate, pages);
        dot.SetLocalScale({1, 1, 1});
        dot.SetName(std::to_string(i));
        dot.SetActive(true);
        if (engine::GameObject* selector = engine::Find(dot, "selector"))
            selector->SetActive(special && i == Lobby_map_special::selected_map_id);
    }
}

void SetUI_stageMap() {
    SetUI_stageBtns_general();
    SetUI_thumb();
    SetUI_enemy();
    SetUI_reward();
    SetUI_record();
}

void Set_stage_id() {
    // From a cleared id of -1 this selects stage 0. There is no upper limit here, so after the
    // last stage the selection points one past the end, which the drawing code and Process_battle
    // both test for.
    if (IsStageMap(selected_map_type))
        selected_stageId(last_stageId() + 1);
    else
        (void)selected_stageId();  // draws and stores a challenge's stage on its first read
}

void Press_tap(const std::string& tapName) {
    if (!SetUp()) return;
    // An unknown name returns before anything has changed.
    if (std::find(tap_names.begin(), tap_names.end(), tapName) == tap_names.end()) return;
    // The old tab's mark and page are switched off while selected_tap_name still holds the old
    // name; after the assignment below they could no longer be found.
    SetShown(trTap_btns(selected_tap_name), "selector", false);
    if (engine::GameObject* page = Page()) page->SetActive(false);
    selected_tap_name = tapName;
    // Must be set before Set_stage_id, which picks the stage by map type. The page index is used
    // unchecked, so selected_map_id has to stay inside map_types.
    selected_map_type =
        tapName == "special" ? Lobby_map_special::map_types[Lobby_map_special::selected_map_id] : tapName;
    Set_stage_id();
    SetShown(trTap_btns(tapName), "selector", true);
    if (engine::GameObject* page = Page()) page->SetActive(true);
    SetUI();
}

void Set_stagePrevious() {
    // The infinite page matches neither branch: it has nothing to step back to, and the press only
    // redraws.
    if (selected_map_type.find("challenge") != std::string::npos) {
        Lobby_map_special::Set_stagePrevious();
    } else if (IsStageMap(selected_map_type)) {
        const int selected = selected_stageId();
        if (selected > 0) selected_stageId(selected - 1);
    }
    SetUI_stageMap();
    // Stepping can cross the border between cleared and uncleared stages, which decides whether
    // the sweep button is shown.
    SetUI_btns();
}

void Set_stageNext() {
    const std::string& type = selected_map_type;
    // With four special maps, index 3 is the last page. The size is cast before 1 is taken off,
    // which keeps the comparison signed.
    const bool lastPage =
        Lobby_map_special::selected_map_id >= static_cast<int>(Lobby_map_special::map_types.size()) - 1;
    if (type == "infinite" || (type.find("challenge") != std::string::npos && !lastPage)) {
        Lobby_map_special::Set_stageNext();
    } else if (IsStageMap(type)) {
        const int selected = selected_stageId();
        // Tests the limits again rather than relying on the button being hidden: no step beyond
        // the first uncleared stage or the last stage of the sheet.
        if (selected < last_stageId() + 1 && selected < json_wave::last_stage_id(type))
            selected_stageId(selected + 1);
    }
    SetUI_stageMap();
    SetUI_btns();
}

void Press_chargeSweep() {
    // These thresholds must match those in SetUI_btns, or the counter would offer a charge that
    // the press ignores. A press while closed does nothing.
    const bool open = (selected_tap_name == "general" && userData::cleared_stage_id_general() > 8) ||
                      (selected_map_type == "tiny" && userData::cleared_stage_id_tiny() > 18) ||
                      selected_map_type == "boss";
    if (!open) return;
    Dialog_chargeSweep::Show();
}

void Press_deck() {
    Hide();
    Lobby_basecamp::Show();
    Lobby::Set_menu_selector("base");
}

void Press_deck(int deckId) {
    userData::Set_selected_deck_id("unit", deckId);
    // Only the strip depends on the chosen deck, so the rest of the window is not redrawn.
    SetUI_deck();
}

void Press_deckItem(int slotId) {
    Dialog_deck_unit::Show(slotId);
}

void Press_rank() {
    // The ranking is named after the map type, not the tab: "map_boss" on the boss tab,
    // "map_infinite" on the infinite page.
    Rank::Show("map_" + selected_map_type).Detach();
}

}  // namespace qm::Lobby_map
