/*
 * Runs a test console with three ways in: single-key shortcuts, a command line typed into an
 * overlay, and a panel of test buttons. Update reads the keyboard while isAbleInput() allows it;
 * typed keys gather in inputStr as fragments until Enter hands the joined line to CheckKey. The
 * test buttons appear once the two unlock buttons have built the right sequence in cheatPass.
 * Start has to come first, because it finds the overlay and its labels, wires the unlock buttons
 * and resets the flags the other parts share.
 */
#include "game/cheat.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "accounts/Dialog_withdrawal.h"
#include "accounts/Rank_personal.h"
#include "accounts/anal.h"
#include "backend/zavod_resource.h"
#include "battle/Battle.h"
#include "battle/Battle_expPoint.h"
#include "battle/Enemies.h"
#include "battle/Enemy.h"
#include "battle/Map.h"
#include "core/Timespeed.h"
#include "core/Toast.h"
#include "core/configs.h"
#include "core/states.h"
#include "core/tool.h"
#include "core/v.h"
#include "economy/Resource.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "lobby/Lobby_map.h"
#include "meta/Quest.h"
#include "meta/Setting.h"
#include "meta/Setting_language.h"
#include "playerdata/ItemManager_generator.h"
#include "playerdata/UniqueIds.h"
#include "playerdata/userData.h"
#include "playerdata/userData_stats.h"
#include "sheets/json_artifact.h"
#include "sheets/json_part.h"
#include "sheets/json_resource.h"
#include "sheets/json_unit.h"

namespace qm {
namespace {

using engine::input::Input;
using engine::input::Key;

// The help lines of the overlay panel: hints only, they do not spell the commands.
const std::vector<std::string> kHelpLines = {"finish ad cooltime",
                                             "unlock all research",
                                             "cheat on",
                                             "cheat off",
                                             "xx + number",
                                             "item + number",
                                             "building + number",
                                             "artifact + number",
                                             "leader + number",
                                             "soldier + number",
                                             "startpack",
                                             "gem + N",
                                             "coin + N",
                                             "key + N",
                                             "ore + N",
                                             "diamond + N",
                                             "idea + N",
                                             "food + N",
                                             "heal",
                                             "box + N",
                                             "hp low",
                                             "show ui",
                                             "hide ui",
                                             "playtime"};

// The test buttons of "cheat_btns" and the action each runs.
const std::pair<const char*, const char*> kTestButtons[] = {{"btn_fullcontents", "full_contents"},
                                                            {"btn_level20", "level20"},
                                                            {"btn_level4", "level4"},
                                                            {"btn_item10", "item10"},
                                                            {"btn_box10", "box10"},
                                                            {"btn_gem", "gem"},
                                                            {"btn_log", "log"},
                                                            {"btn_test_rank", "test_rank"}};

// The battle buttons the commands "hide ui" and "show ui" switch, under the interface root.
const char* const kBattleButtons[] = {"window/hud_ingame/top/btn_2xAd", "window/hud_ingame/top/btn_setting",
                                      "window/hud_ingame/bottom/btn_focus_base"};
// The lobby parts the command "stop" hides, under the interface root.
const char* const kStopHidden[] = {"window/hud/resource/population/sprite",
                                   "window/hud/resource/population/text", "window/hud/btn_menu",
                                   "window/panel_top/btns_left", "window/panel_top/btns_right"};

// A plain, case-sensitive search anywhere in the text: "gem" is found in "gem 50" and also in
// "source gem". The order of the tests in CheckKey depends on this.
bool Has(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

std::string RemoveAll(std::string text, std::string_view part) {
    // An empty part would be found at every position and erase nothing, so the loop below would
    // not end.
    if (part.empty()) return text;
    // The search goes on from the place of the cut, because the following text has moved there:
    // "gemgem5" without "gem" becomes "gem5", is matched at 0 again and ends as "5".
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at))
        text.erase(at, part.size());
    return text;
}

// The amount of a command: the line without the command's text (and without spaces when
// asked) read as an integer, 0 for anything else.
int Amount(const std::string& line, std::string_view command, bool removeSpaces) {
    // The command goes first, while its own inner spaces are still there to match. "energy stone
    // 20" becomes " 20", then "20", and gives 20; removing spaces first would leave
    // "energystone20", where the command is no longer found.
    std::string rest = RemoveAll(line, command);
    if (removeSpaces) rest = RemoveAll(rest, " ");
    return tool::ToInt(rest);
}

// Starts one increase of every resource of the list by its key, without waiting between them.
void IncreaseEach(const std::vector<int>& ids, int amount, bool logEach) {
    for (int id : ids) {
        const std::string key = json_resource::key(id);
        if (logEach) tool::tshow("INCREASE BOX : " + key + " | AMOUNT : " + std::to_string(amount));
        Resource::Increase(key, amount);
    }
}

// The battle HUD and lobby parts these commands switch are optional in a layout, so a
// missing one is skipped silently.
void SetActiveUnder(engine::GameObject* root, const char* path, bool active) {
    // Callers pass the interface roots unchecked, so a null root has to end here.
    if (!root) return;
    if (engine::GameObject* o = engine::Find(*root, path)) o->SetActive(active);
}

void SetBattleSpeed(const char* key) {
    // Speed changes apply only during a battle. A missing system host, or one without a Timespeed,
    // leaves the speed as it is.
    if (!states::isIngamePlay) return;
    engine::GameObject* host = v::trSystem();
    if (Timespeed* speed = host ? host->GetComponent<Timespeed>() : nullptr) speed->Set_speed(key);
}

// During a battle: the map of the neighbouring stage of the selected map type in place of the
// current one.
void StepStage(int step) {
    if (!states::isIngamePlay) return;
    // The order matters: the current map is ended first, then the selection moves, and Init reads
    // the moved value. From stage 5 a step of -1 builds stage 4.
    Map::End();
    Lobby_map::selected_stageId(Lobby_map::selected_stageId() + step);
    Map::Init(Lobby_map::selected_map_type, Lobby_map::selected_stageId());
}

// Enemy `id` (the typed text) at the battle map's first spawn point, registered with the wave
// controller. Throws, ending the command's run, without a spawn point or such an enemy.
void SpawnEnemy(const std::string& id) {
    // The list holds handles, so a first entry whose object is gone counts as no spawn point, just
    // like an empty list.
    engine::GameObject* point = Map::spawnPoints.empty() ? nullptr : Map::spawnPoints.front().Get();
    if (!point) throw std::runtime_error("cheat: enemy " + id + ": no battle map with a spawn point");
    engine::GameObject* layer = v::trIngame() ? engine::Find(*v::trIngame(), "layout/enemy") : nullptr;
    if (!layer) throw std::runtime_error("cheat: enemy " + id + ": no layer \"layout/enemy\"");
    const int uId = UniqueIds::get_newId().value_or(-1);
    // The typed text is used twice: as it stands in the template path, so "12" loads
    // "new/enemy/12", and as a number for Init below.
    engine::GameObject* obj = engine::Instantiate("new/enemy/" + id, layer, point->position());
    if (!obj) throw std::runtime_error("cheat: enemy " + id + ": no such enemy template");
    obj->SetLocalScale(v::default_size);
    Enemy* enemy = obj->GetComponent<Enemy>();
    // A template without an Enemy component gets one here, so Init has an object to work on in
    // either case.
    if (!enemy) enemy = &obj->AddComponent<Enemy>();
    enemy->Init(uId, tool::ToInt(id), 0);
    // Without an Enemies component on the system host the enemy still stands on the map but is not
    // registered.
    if (engine::GameObject* host = v::trSystem())
        if (Enemies* enemies = host->GetComponent<Enemies>()) enemies->Add(uId, *enemy);
}

// Every id of the sheet not yet owned in the category gets a new record of grade 0.
template <class Rows, class Make>
void AddMissing(const std::string& category, const Rows& ids, Make make) {
    // Held by reference, so new records go straight into the player's data.
    auto& owned = userData::data_myItems[category];
    // Ids already owned are skipped: existing records keep their state, and a second run adds
    // nothing.
    for (int id : ids)
        if (!owned.contains(id)) owned[id] = make(id, 0);
}

// Can be repeated: the gems are added again each time, while the levels and stages are set to
// fixed values and the items are filled in only where missing.
void FullContents() {
    Resource::Increase("gem", 10000);
    userData::level_id(50);
    AddMissing("unit", json_unit::ids_unit, ItemManager_generator::get_unit_stats);
    std::vector<int> ids;
    // AddMissing takes a list of plain ids, and this sheet maps ids to rows, so the keys are
    // collected first. The same vector is emptied and used again for the parts.
    for (const auto& [id, row] : json_artifact::data) ids.push_back(id);
    AddMissing("artifact", ids, ItemManager_generator::get_artifact_stats);
    ids.clear();
    for (const auto& [id, row] : json_part::data) ids.push_back(id);
    AddMissing("part", ids, ItemManager_generator::get_part_stats);
    userData::cleared_stage_id_general(40);
    userData::cleared_stage_id_tiny(40);
    Toast::Show("Full contents unlocked", "negative");
}

// Keeps three things in step: the panel's visibility, the "cheat" entry in openedWindows and
// isInput. Without a panel none of them changes, so typing cannot be switched on with nothing on
// screen.
void ToggleOverlay() {
    engine::GameObject* panel = cheat::tr.Get();
    if (!panel) return;
    if (!panel->activeSelf()) {
        tool::ShowLayout(*panel);
        states::openedWindows.push_back("cheat");
        cheat::isInput = true;
    } else {
        tool::HideLayout(*panel);
        std::erase(states::openedWindows, std::string("cheat"));
        cheat::isInput = false;
    }
    // Opening and closing both start a new line, so half-typed text is dropped.
    cheat::inputStr = {cheat::kPrompt};
}

// The shortcuts: at most one acts per frame, the first of this order whose key went down.
void ReadShortcuts() {
    if (Input::GetKeyDown(Key::Alpha1)) {
        Quest::Check_kill();
    } else if (Input::GetKeyDown(Key::Alpha2)) {
        Quest::Check_nickname();
    } else if (Input::GetKeyDown(Key::Alpha3)) {
        Quest::Check_towerUpgrade_level();
    } else if (Input::GetKeyDown(Key::Alpha4)) {
        Quest::Check_towerUpgrade_grade();
    } else if (Input::GetKeyDown(Key::Alpha5)) {
        // The check is given the stage after the last cleared one: with 7 cleared it receives 8.
        // The next two shortcuts do the same for their own stage types.
        Quest::Check_clearGeneral(userData::cleared_stage_id_general() + 1);
    } else if (Input::GetKeyDown(Key::Alpha6)) {
        Quest::Check_clearTiny(userData::cleared_stage_id_tiny() + 1);
    } else if (Input::GetKeyDown(Key::Alpha7)) {
        Quest::Check_clearBoss(userData::cleared_stage_id_boss() + 1);
    } else if (Input::GetKeyDown(Key::Alpha8)) {
        Quest::Check_adwatch();
    } else if (Input::GetKeyDown(Key::Alpha9)) {
        Quest::Check_purchased();
    } else if (Input::GetKeyDown(Key::Alpha0)) {
        Quest::Check_clearStage();
    } else if (Input::GetKeyDown(Key::LeftArrow)) {
        StepStage(-1);
    } else if (Input::GetKeyDown(Key::RightArrow)) {
        StepStage(1);
    } else if (Input::GetKeyDown(Key::UpArrow)) {
        SetBattleSpeed("xx");
    } else if (Input::GetKeyDown(Key::DownArrow)) {
        SetBattleSpeed("speed1x");
    } else if (Input::GetKeyDown(Key::Escape)) {
        // Escape does nothing itself, but keeps the keys below from acting in its frame.
    } else if (Input::GetKeyDown(Key::E)) {
        // One below the maximum, so the last point is still gained in play: with a maximum of 20
        // the value becomes 19.
        Battle::exp_point = Battle::exp_point_max - 1;
    } else if (Input::GetKeyDown(Key::BackQuote)) {
        ToggleOverlay();
    } else if (Input::GetKeyDown(Key::RightBracket)) {
        Battle_expPoint::Increase_exp(10);
    }
    // Stands outside the chain above, so it can act in the same frame as a shortcut. It is held
    // back while the overlay is open.
    if (!states::isOpened("cheat") && Input::GetKeyDown(Key::Slash)) {
        if (engine::GameObject* canvas = v::trCanvas())
            if (engine::GameObject* debug = engine::Get(*canvas, "debug"))
                debug->SetActive(!debug->activeSelf());
    }
}

// The key-down events of the frame, while the overlay panel takes input.
void ReadTypedKeys() {
    auto* input = engine::input::InputSystem::Current();
    if (!input) return;
    for (const auto& event : input->FrameEvents()) {
        // Tested for each event, so input switched off part-way through a frame also stops the
        // remaining keys of that frame.
        if (!cheat::isInput) return;
        if (event.type != engine::input::InputEvent::Type::KeyDown) continue;
        if (event.key == Key::Return || event.key == Key::KeypadEnter) {
            cheat::CheckKey();
        } else if (event.key == Key::Backspace) {
            // Removes one whole fragment. The prompt is the first fragment, so enough presses
            // delete it too; CheckKey reads the line the same with or without it.
            if (!cheat::inputStr.empty()) cheat::inputStr.pop_back();
        } else {
            cheat::AddInputCharacter(event.key);
        }
        // Redrawn after each key-down event, including keys that add no character. A layout
        // without the label still takes commands.
        if (engine::ui::Text* label = cheat::t_inputStr.Get()) label->SetText(cheat::InputText());
    }
}

}  // namespace

// Prepares a new run in the locked state. Objects the layout lacks are left as null handles, and
// the later uses test for that, so a missing panel or label turns off its display and not the
// whole component.
void cheat::Start() {
    if (engine::GameObject* canvas = v::trCanvas()) {
        tr = engine::Get(*canvas, "cheatHelp");
        if (engine::GameObject* panel = tr.Get()) {
            engine::GameObject* input = engine::Get(*panel, "t_input");
            engine::GameObject* key = engine::Get(*panel, "t_key");
            t_inputStr = input ? input->GetComponent<engine::ui::Text>() : nullptr;
            t_key = key ? key->GetComponent<engine::ui::Text>() : nullptr;
        }
    }
    // These two buttons only feed the unlock sequence; the test buttons get their listeners in
    // CheckEnable, after the sequence is complete.
    if (engine::GameObject* setting = Setting::tr()) {
        const std::pair<const char*, void (*)()> hidden[] = {{"layout/cheat_btns/btn_0", Press_cheat_0},
                                                             {"layout/cheat_btns/btn_1", Press_cheat_1}};
        for (const auto& [path, press] : hidden)
            if (engine::GameObject* b = engine::Get(*setting, path))
                if (auto* button = b->GetComponent<engine::ui::Button>())
                    button->onClick().AddListener(press);
    }
    // These values do not belong to the component object, so they are cleared here to keep an
    // unlock from an earlier run from carrying over.
    cheat_flags::cheatPass.clear();
    cheat_flags::isCheat = false;
    cheat_flags::isRankTest = false;
    Set_logWindow(false);
    if (engine::GameObject* panel = tr.Get()) panel->SetActive(false);
    inputStr = {kPrompt};
    commands = kHelpLines;
    std::string help;
    // The line break goes before each line but the first. The parentheses are needed: without them
    // the + would bind to the "\n" branch alone and the first line would be lost.
    for (const auto& line : commands) help += (help.empty() ? "" : "\n") + line;
    if (engine::ui::Text* label = t_key.Get()) label->SetText("<size=20>" + help + "</size>");
    DisableCheat();
}

void cheat::Update() {
    if (!isAbleInput()) return;
    ReadShortcuts();
    // Runs after the shortcuts, so the back quote that opens the overlay is also read here in the
    // same frame. AddInputCharacter has no case for it, so the new line stays at the prompt.
    if (isInput) ReadTypedKeys();
}

void cheat::Press_cheat_0() {
    cheat_flags::cheatPass += "0";
    CheckEnable();
}

void cheat::Press_cheat_1() {
    cheat_flags::cheatPass += "1";
    CheckEnable();
}

void cheat::CheckEnable() {
    // Compares everything pressed since Start cleared the string, so a wrong press cannot be made
    // good by pressing on.
    if (cheat_flags::cheatPass != kUnlockSequence) return;
    engine::GameObject* content = Setting::trContent();
    engine::GameObject* btns = content ? engine::Get(*content, "cheat_btns") : nullptr;
    if (btns) {
        btns->SetActive(true);
        for (const auto& [name, action] : kTestButtons) {
            engine::GameObject* b = engine::Get(*btns, name);
            auto* button = b ? b->GetComponent<engine::ui::Button>() : nullptr;
            if (!button) continue;
            // A second unlock in the run must not make one press run its action twice.
            button->onClick().RemoveAllListeners();
            // The listener owns a copy of the action name, so it needs nothing from this loop when
            // it is pressed later.
            button->onClick().AddListener([a = std::string(action)] { Press_cheat(a); });
        }
    }
    // Set even when the layout has no button panel: the unlock counts without the buttons.
    cheat_flags::isRankTest = true;
    cheat_flags::isCheat = true;
    Toast::Show("CHEAT ENABLED", "negative");
}

// Only hides the button panel; the flags stay as they are, which is why Start resets them itself.
void cheat::DisableCheat() {
    engine::GameObject* content = Setting::trContent();
    if (engine::GameObject* btns = content ? engine::Get(*content, "cheat_btns") : nullptr)
        btns->SetActive(false);
}

// An action name that matches no branch does nothing.
void cheat::Press_cheat(const std::string& action) {
    if (action == "full_contents") {
        FullContents();
    } else if (action == "level20") {
        userData::level_id(40);
    } else if (action == "level4") {
        userData::level_id(4);
    } else if (action == "item10") {
        IncreaseEach(json_resource::item_ids, 10, false);
    } else if (action == "box10") {
        IncreaseEach(json_resource::box_ids, 10, false);
    } else if (action == "gem") {
        Resource::Increase("gem", 1000);
    } else if (action == "log") {
        Set_logWindow(!cheat_flags::isLog);
    }
    // "test_rank" has no effect of its own: the unlock already switched the leaderboards to
    // their test tables.
}

void cheat::Set_logWindow(bool b) {
    // The flag changes even if the window is missing, so the "log" button, which passes the
    // opposite of the flag, still alternates.
    cheat_flags::isLog = b;
    if (engine::GameObject* canvas = v::trCanvas())
        if (engine::GameObject* log = engine::Get(*canvas, "debug_log")) log->SetActive(b);
}

bool cheat::isAbleInput() {
    return config_system::isCheat();
}

// Adds one fragment for a key that has a character here and nothing for other keys, so modifier
// and function keys leave the line unchanged.
void cheat::AddInputCharacter(Key key) {
    const int k = static_cast<int>(key);
    if (key == Key::Space) {
        inputStr.emplace_back(" ");
    } else if (key == Key::Comma) {
        inputStr.emplace_back(",");
    } else if (key == Key::Minus) {
        inputStr.emplace_back("-");
    } else if (key == Key::Period) {
        inputStr.emplace_back(".");
    } else if (key == Key::Equals) {
        // Shift is not looked at: the equals key by itself types a plus.
        inputStr.emplace_back("+");
    } else if (k >= static_cast<int>(Key::Alpha0) && k <= static_cast<int>(Key::Alpha9)) {
        // The digit comes from the distance to Alpha0, so the ten digit keys must stay consecutive
        // in the enum: Alpha7 lies 7 further and gives '7'.
        inputStr.emplace_back(1, static_cast<char>('0' + (k - static_cast<int>(Key::Alpha0))));
    } else if (k >= static_cast<int>(Key::A) && k <= static_cast<int>(Key::Z)) {
        // Works the same way from A: Key::C lies 2 further and gives 'c'. Letters are always lower
        // case, so command texts must be written in lower case to match.
        inputStr.emplace_back(1, static_cast<char>('a' + (k - static_cast<int>(Key::A))));
    }
}

std::string cheat::InputText() {
    std::string text;
    for (const auto& fragment : inputStr) text += fragment;
    return text;
}

// Tests the line against one block after another, not just until the first match, so a line can
// run several commands; inside an else-if chain only the first match runs. Blocks below a co_await
// are reached only after that call has finished.
engine::Task<void> cheat::CheckKey() {
    cheat_flags::isRankTest = true;
    cheat_flags::isCheat = true;
    // A separate copy of the line: keys typed while a command waits change inputStr but not the
    // command being run.
    const std::string c = RemoveAll(InputText(), kPrompt);

    // The longer command has to be tested first, because "source gem" also contains "gem" and
    // would otherwise be taken by the branch below.
    if (Has(c, "source gem")) {
        anal::Check_source("source_gem", 10, "", -1);
    } else if (Has(c, "gem")) {
        Resource::Increase("gem", Amount(c, "gem", true));
    }

    // The space is part of the command, so "enemy 12" passes on "12", and "enemy" without a space
    // does not match.
    if (Has(c, "enemy ")) SpawnEnemy(RemoveAll(c, "enemy "));

    // Reads the balance by two routes and logs both, so they can be compared. A value that cannot
    // be read throws, and the blocks below are then not run.
    if (c == "check dia") {
        std::optional<int> cached = co_await Resource::getValue("diamond");
        if (!cached) throw std::runtime_error("cheat: check dia: the diamond balance could not be read");
        tool::tshow("DIA : " + std::to_string(*cached));
        std::optional<int> backend = co_await zavod::getResource("diamond");
        if (!backend) throw std::runtime_error("cheat: check dia: the diamond balance could not be read");
        tool::tshow("DIA : " + std::to_string(*backend));
    } else if (Has(c, "stage general")) {
        // The command text includes its last space, so "stage general 5" leaves "5". Both the
        // selected and the cleared id are then set to 5 - 2 = 3; the two branches below use the
        // same shift.
        const int n = Amount(c, "stage general ", false);
        userData::selected_stage_id_general(n - 2);
        userData::cleared_stage_id_general(n - 2);
    } else if (Has(c, "stage tiny")) {
        const int n = Amount(c, "stage tiny ", false);
        userData::selected_stage_id_tiny(n - 2);
        userData::cleared_stage_id_tiny(n - 2);
    } else if (Has(c, "stage boss")) {
        const int n = Amount(c, "stage boss ", false);
        userData::selected_stage_id_boss(n - 2);
        userData::cleared_stage_id_boss(n - 2);
    }

    // The commands of this chain need the whole line to be equal, so "delete 1" does not open the
    // dialog.
    if (c == "delete") {
        Dialog_withdrawal::Show();
    } else if (c == "post scores all") {
        co_await Rank_personal::Post_scoresAll();
    } else if (c == "refresh resource") {
        co_await Resource::SetUI_all();
    } else if (c == "stop") {
        if (engine::GameObject* host = v::trSystem())
            if (Enemies* enemies = host->GetComponent<Enemies>()) enemies->Pause();
        // "show ui" does not bring these back, as it works on the separate list kBattleButtons.
        for (const char* path : kStopHidden) SetActiveUnder(v::trUI(), path, false);
    }

    // Awaited, unlike the gem and diamond increases, so the blocks below wait for it to finish.
    if (Has(c, "energy stone")) co_await Resource::Increase("stone_energy", Amount(c, "energy stone", true));

    if (Has(c, "resource material"))
        IncreaseEach(json_resource::material_ids, Amount(c, "resource material", true), false);

    if (Has(c, "level ")) userData::level_id(Amount(c, "level ", true));

    if (Has(c, "resource box")) IncreaseEach(json_resource::box_ids, Amount(c, "resource box", true), true);

    if (Has(c, "resource item"))
        IncreaseEach(json_resource::item_ids, Amount(c, "resource item", true), false);

    if (c == "exp full") Battle::exp_point = Battle::exp_point_max - 1;

    // One loop serves both commands: the comparison passed as the last argument is true for "show
    // ui" and false for "hide ui".
    if (c == "hide ui" || c == "show ui")
        for (const char* path : kBattleButtons) SetActiveUnder(v::trUI_new(), path, c == "show ui");

    if (Has(c, "english")) {
        Setting_language::Set_language("en");
    } else if (Has(c, "korean")) {
        Setting_language::Set_language("kr");
    }

    // Takes whole numbers: "xx 3" sets the scale to 3, and "xx" alone gives 0, which stops scaled
    // time.
    if (Has(c, "xx")) engine::Time::SetTimeScale(static_cast<double>(Amount(c, "xx", true)));

    if (Has(c, "diamond")) Resource::Increase("diamond", Amount(c, "diamond", true));

    if (Has(c, "playtime")) tool::tshow("@  play time : " + std::to_string(userData::playtime()));

    // Comes after all the blocks, so the line returns to the bare prompt once the commands on it
    // are done.
    inputStr = {kPrompt};
}

}  // namespace qm
