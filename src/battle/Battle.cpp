/*
 * Runs one stage from start to tear-down: Begin resets the shared state and builds map, deck, HUD
 * and service components, and End takes the battle down again. Clear, Defeat and a confirmed
 * give-up all lead to End, and isPause lets the first of them through and turns later ones away.
 * HUD objects are reached through handles that SetUp finds on first use. The map in play is known
 * twice: map_name and stage_id drive the map and the start message, while Lobby_map's selection
 * drives tracking and the saving of the infinite record.
 */
#include "battle/Battle.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "accounts/anal.h"
#include "accounts/zavod_rank.h"
#include "battle/Battle_deck.h"
#include "battle/Battle_expPoint.h"
#include "battle/Battle_hud.h"
#include "battle/Battle_upgrade.h"
#include "battle/Dialog_result.h"
#include "battle/Dialog_unitDetail_ingame.h"
#include "battle/Enemies.h"
#include "battle/Enemy.h"
#include "battle/Map.h"
#include "battle/ScreenScroll.h"
#include "battle/ScreenZoom.h"
#include "battle/Tutorial.h"
#include "battle/Units.h"
#include "core/Dialog_notice.h"
#include "core/TimerBattle.h"
#include "core/Timespeed.h"
#include "core/states.h"
#include "core/tool.h"
#include "core/v.h"
#include "economy/ItemManager.h"
#include "economy/Resource.h"
#include "engine/Layers.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Statics.h"
#include "engine/physics/Physics2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "lobby/Lobby.h"
#include "lobby/Lobby_account.h"
#include "lobby/Lobby_map.h"
#include "lobby/Lobby_map_enemyItem.h"
#include "meta/Setting.h"
#include "meta/review.h"
#include "playerdata/Sound.h"
#include "playerdata/UniqueIds.h"
#include "playerdata/userData.h"
#include "playerdata/userData_stats.h"
#include "sheets/json.h"
#include "sheets/json_wave.h"

namespace qm::Battle {
namespace {

// The HUD's handles, found once by the static set-up.
struct Hud {
    // Only means "found" together with a live panel handle; SetUp checks both.
    bool setUp = false;
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::ui::Text> t_wave, t_stage, t_leftTime, t_record, t_myRecord;
    engine::Ref<engine::GameObject> record, deck, upgrade, cancelFloating, btns_timespeed, btn_enemy;
};

// The handles live in a function-local static, so they are built on the first call and do not
// depend on the initialisation order of other source files.
Hud& H() {
    static Hud h;
    static const engine::StartValues localStartValues{h};
    return h;
}

// Passes null through, so a lookup that failed can be nested in the call without its own check.
engine::ui::Text* TextOf(engine::GameObject* o) {
    return o ? o->GetComponent<engine::ui::Text>() : nullptr;
}

// An object under the HUD panel, with a logged miss.
engine::GameObject* At(std::string_view path) {
    engine::GameObject* p = H().panel.Get();
    return p ? engine::Get(*p, path) : nullptr;
}

void SetText(std::string_view path, std::string text) {
    if (engine::ui::Text* t = TextOf(At(path))) tool::SetLabel(*t, std::move(text));
}

void SetText(const engine::Ref<engine::ui::Text>& label, std::string text) {
    if (engine::ui::Text* t = label.Get()) tool::SetLabel(*t, std::move(text));
}

void SetActive(std::string_view path, bool on) {
    if (engine::GameObject* o = At(path)) o->SetActive(on);
}

void SetActive(const engine::Ref<engine::GameObject>& obj, bool on) {
    if (engine::GameObject* o = obj.Get()) o->SetActive(on);
}

// Adds a listener on top of those already there. SetUp's early return keeps this to one per
// button; a second speed listener, for instance, would make one press step twice.
void Bind(std::string_view path, void (*press)()) {
    engine::GameObject* o = At(path);
    if (auto* b = o ? o->GetComponent<engine::ui::Button>() : nullptr) b->onClick().AddListener(press);
}

engine::GameObject* Host() {
    return v::trSystem();
}

template <class T>
T* OnHost() {
    engine::GameObject* host = Host();
    return host ? host->GetComponent<T>() : nullptr;
}

// Returns the component already on the host, else a new one, or null without a host. End leaves
// Enemies and ScreenScroll in place, so a later battle gets the same objects back and depends on
// Begin calling their Init again.
template <class T>
T* AddWhenAbsent() {
    engine::GameObject* host = Host();
    if (!host) return nullptr;
    if (T* t = host->GetComponent<T>()) return t;
    return &host->AddComponent<T>();
}

template <class T>
void DestroyOnHost() {
    if (T* t = OnHost<T>()) engine::Destroy(*t);
}

// Switches only the image component, so the background object and its children stay active. Begin
// turns it off to uncover the map and End turns it on again.
void EnableBackground(bool on) {
    engine::GameObject* ui = v::trUI_new();
    engine::GameObject* bg = ui ? engine::Get(*ui, "window/bg") : nullptr;
    if (auto* image = bg ? bg->GetComponent<engine::ui::Image>() : nullptr) image->SetEnabled(on);
}

// Finds the HUD handles, puts the panels in their hidden starting state and binds the buttons. It
// is called from many entry points and returns at once while the panel it found is still alive.
void SetUp() {
    Hud& h = H();
    // A new scene (the next game of a run) needs its handles found again.
    if (h.setUp && h.panel) return;
    // Drops every handle of the old scene first, so that none survives when a lookup below finds
    // nothing.
    h = Hud{};
    // Set before the panel check, yet a missing panel does not block later attempts: the early
    // return above needs a live panel too, so the next call searches again.
    h.setUp = true;
    h.panel = v::trHud_ingame();
    if (!h.panel) return;
    h.t_wave = TextOf(At("top/wave/t_wave"));
    h.t_stage = TextOf(At("top/stage/t_stage"));
    h.t_leftTime = TextOf(At("top/leftTime/t_leftTime"));
    // The wave controller writes the wave number and its countdown.
    t_wave = h.t_wave;
    // These two module-level handles are separate copies of the ones in Hud and have to be renewed
    // with them whenever the scene changes.
    t_waveLeftTime = h.t_leftTime;
    h.record = At("top/leftTop/record");
    if (engine::GameObject* r = h.record.Get()) {
        h.t_record = TextOf(engine::Get(*r, "t_record"));
        h.t_myRecord = TextOf(engine::Get(*r, "t_myRecord"));
    }
    // The deck, upgrade and cancel panels come with the deck's and the upgrades' own layout
    // files, so a scene without them is looked up silently.
    h.deck = engine::Find(*h.panel, "bottom/deck");
    h.upgrade = engine::Find(*h.panel, "bottom/upgrade");
    h.cancelFloating = engine::Find(*h.panel, "bottom/cancelFloating");
    h.btns_timespeed = At("top/btns_timespeed");
    h.btn_enemy = At("label_start/enemies/btn_enemy");
    // The icon template moves out of its row because Show_msg destroys every child of that row
    // before filling it. After the move its old path no longer leads to it, so it is reachable
    // only through this handle.
    if (engine::GameObject* icon = h.btn_enemy.Get()) {
        if (engine::GameObject* ui = v::trUI_new()) icon->SetParent(*ui, false);
        icon->SetActive(false);
    }
    SetActive(h.deck, false);
    SetActive(h.upgrade, false);
    tool::HideLayout(*h.panel);
    states::isIngamePlay = false;
    isFloating = false;
    exp_point_max = 10;
    selected_speed = 1;
    // The lobby background draws behind every window, the lobby's HUD included.
    if (engine::GameObject* ui = v::trUI_new())
        if (engine::GameObject* bg = engine::Find(*ui, "window/bg")) bg->SetAsFirstSibling();
    Bind("bottom/btn_focus_base", Press_focus_base);
    Bind("bottom/btn_grid", Press_grid);
    Bind("top/btn_setting", Press_setting);
    Bind("top/btns_timespeed/btn_speed", Press_speed);
    // The battle clock reaches the record row through this callback.
    TimerBattle::SetUI_record = SetUI_record;
}

// The sheet's map type of the enemy list: the challenges use their source map's rows.
std::string SheetMapType() {
    if (map_name == "challenge_chip" || map_name == "challenge_part") return "tiny";
    if (map_name == "challenge_tower" || map_name == "challenge_artifact") return "general";
    // Other types pass through unchanged. Show_msg lists icons only for "general", "tiny" and
    // "boss", so an unknown type ends with an empty row.
    return map_name;
}

// Every trigger handler of the battle listens for enemies only (an enemy's "hitbox" or "col"):
// projectiles and area triggers meet them. Pairs between two enemies, between two projectiles,
// and between either and the map's cells or a unit's occupancy and tap colliders reach no
// handler that would act on them, so they are switched off: the physics step then does not
// track the tens of thousands of overlaps of a crowded wave for nobody. Queries do not look at
// the matrix, and every collider of these layers is a trigger, so nothing moves differently.
void IgnoreUnheardPairs() {
    using engine::Layers::Id;
    // The pairs of "bullet" with "enemy" and with "enemy_hitbox" are left out on purpose: those
    // are the meetings the handlers act on, and adding them here would stop projectiles from
    // hitting.
    constexpr const char* kPairs[][2] = {
        {"enemy", "enemy"},      {"enemy", "enemy_hitbox"}, {"enemy", "nav"},
        {"enemy", "touch"},      {"enemy", "unit"},         {"enemy_hitbox", "enemy_hitbox"},
        {"enemy_hitbox", "nav"}, {"enemy_hitbox", "touch"}, {"enemy_hitbox", "unit"},
        {"bullet", "bullet"},    {"bullet", "nav"},         {"bullet", "touch"},
        {"bullet", "unit"},
    };
    for (const auto& [a, b] : kPairs) engine::Physics2D::IgnoreLayerCollision(Id(a), Id(b));
}

// Picks the map layout for the type in play and decides whether the stage number is shown. It can
// also change exp_point, so it has to run after Begin's defaults and before exp_max is computed.
// An unknown type initialises no map.
void InitMap() {
    const std::string& m = map_name;
    bool stageRow = true;
    if (m == "general") {
        Map::Init("general", json_wave::map_id("general", stage_id));
    } else if (m == "boss") {
        // The boss map takes its map id from the "general" rows but is initialised under its own
        // type.
        Map::Init("boss", json_wave::map_id("general", stage_id));
        // Replaces the 4 points Begin gave, which also raises the first exp_max from 100 to 20 ×
        // 10 + 20 = 220.
        exp_point = 10;
    } else if (m == "tiny") {
        // The last digit of the stage id selects the map, so stages 3, 13 and 23 share map 3.
        Map::Init("tiny", stage_id % 10);
    } else if (m == "infinite") {
        Map::Init("infinite", 0);
        stageRow = false;
    } else if (m == "challenge_tower" || m == "challenge_artifact") {
        // The stage id is used directly as the map id here, without the map_id lookup of the
        // "general" type.
        Map::Init("general", stage_id);
        stageRow = false;
    } else if (m == "challenge_chip" || m == "challenge_part") {
        Map::Init("tiny", stage_id % 10);
        stageRow = false;
    }
    SetActive("top/stage", stageRow);
}

void HideTutorial() {
    if (Tutorial::isProgress) Tutorial::Hide();
}

// The winning path, in a fixed order: payment, result window, experience, tear-down, log. It waits
// for the result window before ending the battle, whereas Defeat does not wait.
engine::Task<void> ProcessClear() {
    HideTutorial();
    // Set before the first co_await, so a defeat or give-up arriving during the waits below finds
    // isPause true and returns.
    Pause();
    Sound::Stop();
    Sound::Playsfx("stage_clear");
    // Read before the waits, so the result shows the time of the clear itself.
    const int record = RecordSeconds();
    auto pay = Resource::Decrease("stone_death", Lobby_map::price_battle());
    co_await std::move(pay);
    auto result = Dialog_result::Show("clear", record);
    co_await std::move(result);
    // Two experience per full minute. The division is done in integers first: 150 s gives 150 / 60
    // = 2, then 4; under 60 s gives 0. This must precede End, which drops the clock handle.
    if (TimerBattle* clock = timer_battle.Get())
        Lobby_account::Increase_exp(static_cast<int>(std::trunc(clock->timer)) / 60 * 2);
    // Detached, so the review prompt and the log do not wait for the tear-down's own saves.
    End("").Detach();
    // The review prompt appears after about half of the clears.
    if (engine::Random::Game().Value01() > 0.5) review::Show();
    auto log = userData::Save_log();
    co_await std::move(log);
}

}  // namespace

int RecordSeconds() {
    TimerBattle* clock = timer_battle.Get();
    return clock ? static_cast<int>(std::trunc(clock->timer)) : 0;
}

// The order matters in several places: SetUp provides the handles, the map type and stage must be
// stored before InitMap and Show_msg read them, and the service components must be on the host
// before the calls that look them up there.
void Begin(std::string_view map_name_, int stage_id_) {
    SetUp();
    Hud& h = H();
    map_name = std::string(map_name_);
    stage_id = stage_id_;
    Set_speed(1);
    // These flags and counters are module-wide and keep the last battle's values, so each start
    // resets them. Clearing isPause is what allows this battle to be ended.
    isStartedWave = false;
    isPause = false;
    exp = 0;
    exp_point = 4;

    SetActive("top/stage", true);
    SetText("top/stage/t_title", json::strUI(4509));
    SetText("top/wave/t_title", json::strUI(2009));
    SetText(h.t_wave, "1");
    SetText(h.t_stage, tool::StrN(stage_id + 1));

    ItemManager::Set_Stats();
    IgnoreUnheardPairs();
    InitMap();
    // Uses the points as InitMap left them: 4 points give 20 × 4 + 20 = 100.
    exp_max = 20.0f * static_cast<float>(exp_point) + 20;

    if (engine::GameObject* p = h.panel.Get()) tool::ShowLayout(*p);
    EnableBackground(false);

    Battle_deck::Init();
    Units::Init();
    states::isIngamePlay = true;

    // Has to come before SetUI_enemyCount below, which returns without touching the label when the
    // host has no Enemies.
    if (Enemies* enemies = AddWhenAbsent<Enemies>()) enemies->Init();
    AddWhenAbsent<Battle_cancelArea_sensor>();
    AddWhenAbsent<Battle_touch_sensor>();
    AddWhenAbsent<Battle_hud>();
    AddWhenAbsent<ScreenZoom>();

    SetText(h.t_wave, "1");
    SetText(h.t_leftTime, "");
    SetActive(h.btns_timespeed, true);

    Show_msg(true);
    SetUI_enemyCount();
    Show_deck();

    SetActive("bottom/btn_focus_base", userData::isHomeBtn());
    SetActive("bottom/btn_grid", userData::isGridBtn());
    SetActive("top/leftTop/minimap", userData::isMinimap());

    Battle_expPoint::Init();
    anal::Tracking_stage_start(Lobby_map::selected_map_type, Lobby_map::selected_stageId());
    Sound::PlayBgm("normal");

    // Only the infinite map shows the record row. The two captions are placeholders until
    // SetUI_record writes the times.
    const bool infinite = map_name == "infinite";
    SetActive(h.record, infinite);
    if (infinite) {
        SetText(h.t_record, "RECORD");
        SetText(h.t_myRecord, "MY RECORD");
    }

    Tutorial::Show(100);
    Tutorial::Show(10);

    // The scroll must exist before the focus call, which does nothing unless it finds both a
    // ScreenScroll on the host and the life tower.
    if (ScreenScroll* scroll = AddWhenAbsent<ScreenScroll>()) scroll->Init();
    Press_focus_base();
}

// Stores the speed, applies the preset and names the icon after the number, so 2 loads
// "icon_speed_x2".
void Set_speed(int speed) {
    SetUp();
    // Stored even when no preset matches. Press_speed knows only 1, 2 and 3, so from any other
    // value the button no longer changes anything.
    selected_speed = speed;
    if (speed == 3)
        Timespeed::Set_3x();
    else if (speed == 2)
        Timespeed::Set_2x();
    else if (speed == 1)
        Timespeed::Set_1x();
    engine::GameObject* icon = At("top/btns_timespeed/btn_speed/icon");
    if (auto* image = icon ? icon->GetComponent<engine::ui::Image>() : nullptr)
        image->SetSprite("new/icon/ui/icon_speed_x" + std::to_string(speed));
}

void Press_speed() {
    if (selected_speed == 1)
        Set_speed(2);
    else if (selected_speed == 2)
        Set_speed(3);
    else if (selected_speed == 3)
        Set_speed(1);
}

void Press_focus_base() {
    engine::GameObject* tower = Map::objLifetower.Get();
    ScreenScroll* scroll = OnHost<ScreenScroll>();
    if (!tower || !scroll) return;
    const engine::Vec3 p = tower->position();
    scroll->FocusTo(p.x, p.y);
}

void Press_grid() {
    // Flips the grid's own active flag, so no separate state has to be kept for the button.
    if (engine::GameObject* limit = Map::objLimit.Get()) limit->SetActive(!limit->activeSelf());
}

void Press_setting() {
    Setting::Show();
}

// Redraws points and cards in both cases, then, when showing, rebuilds the row of enemy icons from
// the sheet. The row is filled afresh each time, so repeated calls do not pile up icons.
void Show_msg(bool b) {
    SetUp();
    SetActive("label_start", b);
    Battle_expPoint::SetUI();
    Battle_deck::RefreshUI();
    if (!b) return;
    SetText("label_start/t_msg", json::strUI(7003) + "\n<color=red>" + json::strUI(7004) + "</color>");
    engine::GameObject* row = At("label_start/enemies");
    if (!row) return;
    if (map_name == "infinite") {
        row->SetActive(false);
        return;
    }
    row->SetActive(true);
    for (engine::GameObject* child : row->Children()) engine::Destroy(*child);
    const std::string sheet = SheetMapType();
    engine::GameObject* templ = H().btn_enemy.Get();
    if (!templ || (sheet != "general" && sheet != "tiny" && sheet != "boss")) return;
    // Default enemies come first and fixed ones after them, which sets the order of the icons.
    std::vector<int> ids = json_wave::default_enemies(sheet, stage_id);
    for (int id : json_wave::fixed_enemies(sheet, stage_id)) ids.push_back(id);
    std::vector<int> seen;
    for (int id : ids) {
        // Keeps the first occurrence of each id: defaults 3, 5 and fixed 5, 8 give icons for 3, 5
        // and 8.
        if (std::find(seen.begin(), seen.end(), id) != seen.end()) continue;
        seen.push_back(id);
        engine::GameObject& icon = engine::Instantiate(*templ, row);
        icon.SetLocalScale(v::one);
        if (engine::GameObject* picture = engine::Get(icon, "icon"))
            if (auto* image = picture->GetComponent<engine::ui::Image>())
                image->SetSprite("new/icon/enemy/" + std::to_string(id));
        // The template was deactivated in SetUp and a copy takes over that state, so each copy
        // must be switched on.
        icon.SetActive(true);
        Lobby_map_enemyItem* item = icon.GetComponent<Lobby_map_enemyItem>();
        // Reuses the item component when the template carries one, so an icon does not get two.
        if (!item) item = &icon.AddComponent<Lobby_map_enemyItem>();
        item->Init(id);
    }
}

void SetUI_enemyCount() {
    Enemies* enemies = OnHost<Enemies>();
    if (!enemies) return;
    const int n = enemies->count();
    SetText("top/leftTop/enemy_count/t_enemy_count", n > 0 ? std::to_string(n) : "");
}

// Hides the upgrade panel as well as showing the deck, because both Show_upgradeBtns functions do
// the reverse and only one of the two panels should be visible.
void Show_deck() {
    SetUp();
    SetActive(H().deck, true);
    Battle_upgrade::Hide();
    Battle_deck::RefreshUI();
}

void Show_upgradeBtns(Unit& unit) {
    SetUp();
    SetActive(H().deck, false);
    Battle_upgrade::Show(unit);
}

void Show_upgradeBtns_lifeTower(Lifetower& lifetower) {
    SetUp();
    SetActive(H().deck, false);
    Battle_upgrade::Show_lifetower(lifetower);
}

void SetUI_record(float record_sec) {
    // Returns before any lookup on other maps, which keeps the per-frame call cheap there.
    if (Lobby_map::selected_map_type != "infinite") return;
    SetUp();
    const int stored = userData::getRecord("map_infinite");
    const std::string now = "NEW : " + tool::TimeString(std::trunc(record_sec), "SEC");
    SetText(H().t_record,
            record_sec > static_cast<float>(stored) ? tool::Set_yellow(now) : tool::Set_gray(now));
    // A stored 0 stands for no record yet: the row reads NOTHING, and any time above zero already
    // colours the current one yellow.
    SetText(H().t_myRecord, tool::Set_gray(stored != 0 ? "RECORD : " + tool::TimeString(stored, "SEC")
                                                       : std::string("RECORD : NOTHING")));
}

// Only raises the flag, and nothing here lowers it again until the next Begin.
void Pause() {
    isPause = true;
}

void Clear() {
    if (isPause) return;
    ProcessClear().Detach();
}

// The losing path. It does its work without waiting: the result window and the tear-down are both
// started and left to run.
void Defeat() {
    if (isPause) return;
    HideTutorial();
    Pause();
    Sound::Stop();
    Sound::Playsfx("stage_fail");
    // Taken before End is started, since RecordSeconds returns 0 once the clock handle is dropped.
    const int record = RecordSeconds();
    const std::string& type = Lobby_map::selected_map_type;
    // Stage maps report the stage, the infinite map reports the seconds survived, and the
    // challenge types report nothing.
    if (type == "general" || type == "tiny" || type == "boss")
        anal::Tracking_stage_fail(type, Lobby_map::selected_stageId());
    else if (type == "infinite")
        anal::Tracking_stage_fail("infinite", record);
    Dialog_result::Show("defeat", record).Detach();
    // One experience per full minute, half of what a clear gives, and only beyond 300 s: 330 s
    // gives 5, while 300 s exactly gives none.
    if (TimerBattle* clock = timer_battle.Get(); clock && clock->timer > 300)
        Lobby_account::Increase_exp(static_cast<int>(std::trunc(clock->timer)) / 60);
    End("").Detach();
}

// Leaves isPause alone, so the battle can still be cleared or lost while the question is open.
// Process_giveup checks the flag again when the player confirms.
void GiveUp() {
    HideTutorial();
    Sound::Stop();
    Sound::Playsfx("stage_fail");
    Dialog_notice::Show_back(
        json::strUI(396), json::strUI(395), [] { Process_giveup().Detach(); }, json::strUI(396),
        json::strUI(66));
}

engine::Task<void> Process_giveup() {
    if (isPause) co_return;
    Pause();
    // The task is kept and awaited last, after the lobby windows have been brought up.
    auto end = End("giveup");
    Lobby::Show_hud();
    Lobby_map::Show().Detach();
    Setting::Hide();
    co_await std::move(end);
}

// Takes the battle down in the reverse sense of Begin. With "giveup" none of the waits is reached:
// no record, statistics or quests are saved on that path.
engine::Task<void> End(std::string type) {
    SetUp();
    // Cleared ahead of the record's waits, because the component stays on the host until it is
    // destroyed further down.
    if (Battle_hud* hud = OnHost<Battle_hud>()) hud->isReady = false;
    if (type != "giveup" && Lobby_map::selected_map_type == "infinite") {
        const int record = RecordSeconds();
        // Only a longer time counts, in whole seconds; an equal one is neither posted nor saved.
        if (record > userData::getRecord("map_infinite")) {
            userData::Set_record("map_infinite", record);
            auto post = zavod_rank::Post("map_infinite", record, "");
            co_await std::move(post);
            auto save = userData::Save_player_stats();
            co_await std::move(save);
        }
    }
    // A unit still floating when the battle ends has no placement to complete, so its copy is
    // removed and the lifted state cleared with it.
    if (engine::GameObject* ingame = v::trIngame()) {
        if (engine::GameObject* grabbed = engine::Find(*ingame, "layout/grabbedItem/grabbedItem"))
            engine::Destroy(*grabbed);
    }
    isFloating = false;
    if (Setting::isShow()) Setting::Hide();
    if (Dialog_unitDetail_ingame::isShow()) Dialog_unitDetail_ingame::Hide();
    // Ends the enemies' run but keeps the component on the host for the next battle, unlike the
    // four destroyed below.
    if (Enemies* enemies = OnHost<Enemies>()) enemies->End();
    DestroyOnHost<Battle_cancelArea_sensor>();
    DestroyOnHost<Battle_touch_sensor>();
    DestroyOnHost<Battle_hud>();
    DestroyOnHost<ScreenZoom>();
    Units::End();
    Battle_deck::End();
    if (engine::GameObject* p = H().panel.Get()) tool::HideLayout(*p);
    states::isIngamePlay = false;
    // Sets the preset directly and leaves selected_speed and the icon as they were; the next Begin
    // brings them back to 1.
    Timespeed::Set_1x();
    EnableBackground(true);
    if (engine::GameObject* ingame = v::trIngame())
        for (const char* layer : {"layout/ally", "layout/bullet", "layout/fx", "layout/enemy"})
            if (engine::GameObject* parent = engine::Get(*ingame, layer))
                // An enemy that leaves with the battle gives its runtime id back when it is
                // destroyed, so a lost or abandoned battle does not use up the pool.
                for (engine::GameObject* child : parent->Children()) engine::Destroy(*child);
    Map::End();
    Sound::PlayBgm("lobby");
    if (type != "giveup") {
        anal::Check_source("COUNT_BATTLE", 1, "", -1);
        auto stats = userData::Save_player_stats();
        co_await std::move(stats);
        // Quests are saved only if a unit was placed. The flag is therefore cleared at the very
        // end, after this test.
        if (isStartedWave) {
            auto quest = userData::Save_quest();
            co_await std::move(quest);
        }
    }
    // From here RecordSeconds returns 0, so every reader of the battle time has to come earlier.
    timer_battle.Reset();
    isStartedWave = false;
}

}  // namespace qm::Battle
