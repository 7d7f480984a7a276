/*
 * Draws the five pages of the special tab into the stage map's window and looks after the stage
 * each challenge plays. The selected index decides what is drawn: it becomes a map type, and the
 * type is looked up in the challenge table, where a miss means the infinite page. A challenge's
 * stage comes from the key-value store while it still fits the source map, and is otherwise drawn
 * and stored. The page switches move the index first and redraw afterwards, so a redraw shows
 * whatever page is selected at that moment.
 */
#include "lobby/Lobby_map_special.h"

#include <algorithm>
#include <array>
#include <exception>
#include <optional>

#include "core/Payout.h"
#include "core/Toast.h"
#include "core/Value.h"
#include "core/configs.h"
#include "core/prefs.h"
#include "core/tool.h"
#include "core/ui_path.h"
#include "economy/Resource.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/ui/Text.h"
#include "lobby/Lobby_map.h"
#include "playerdata/LeftTimer.h"
#include "playerdata/TimeManager_stamp.h"
#include "playerdata/userData.h"
#include "playerdata/userData_stats.h"
#include "sheets/json.h"
#include "sheets/json_wave.h"

namespace qm::Lobby_map_special {
namespace {

using namespace ui_path;

// The account level that opens the infinite page. The level id counts from zero, so id 4 is the
// first that passes.
constexpr int kInfiniteLevel = 5;
// One infinite-mode mission step, in seconds of survival.
constexpr int kMissionStep = 300;

// Each type must also stand in map_types to get a page, and needs a cool-down entry in
// config_cooltime, which the lock's timer looks up by the same name.
constexpr std::array<Challenge, 4> kChallenges = {{
    {"challenge_chip", "tiny", "challenge_chip_selected_stage_id", 5, 9008, 9014, 200},
    {"challenge_part", "tiny", "challenge_part_selected_stage_id", 10, 9009, 9015, 400},
    {"challenge_tower", "general", "challenge_tower_selected_stage_id", 10, 9010, 9016, 400},
    {"challenge_artifact", "general", "challenge_artifact_selected_stage_id", 20, 9011, 9017, 3000},
}};

// Clamping keeps the lookup inside the list whatever the index holds: with five types, 7 reads as
// 4 and -1 as 0.
std::string SelectedType() {
    return map_types[static_cast<size_t>(
        std::clamp(selected_map_id, 0, static_cast<int>(map_types.size()) - 1))];
}

// Any name other than "tiny" is answered with the general map's progress.
int ClearedId(std::string_view sourceMap) {
    return sourceMap == "tiny" ? userData::cleared_stage_id_tiny() : userData::cleared_stage_id_general();
}

// The stored stage when it is an integer naming a stage of the source map; the store is the
// player's to edit, so anything else is dropped (and drawn anew).
std::optional<int> StoredStage(const Challenge& c) {
    const std::string key(c.stageKey);
    std::optional<Value> stored;
    // A failed read is handled like a missing value, so the page can still be drawn with a new
    // stage.
    try {
        stored = prefs::Get_data(key);
    } catch (const std::exception& e) {
        engine::LogInfo("Lobby_map_special: the stored stage " + key + " cannot be read (" + e.what() +
                        "); a new one is drawn");
        return std::nullopt;
    }
    // Nothing stored yet is the normal state before the first draw, so it is not logged.
    if (!stored) return std::nullopt;
    if (stored->is(Value::Kind::Int)) {
        const int stage = stored->AsInt();
        // The count is exclusive: on a map of 40 stages 39 is kept and 40 is dropped.
        if (stage >= 0 && stage < Lobby_map::StageCount(c.sourceMap)) return stage;
    }
    engine::LogInfo("Lobby_map_special: the stored stage " + key + " is no stage of the " +
                    std::string(c.sourceMap) + " map; a new one is drawn");
    return std::nullopt;
}

int DrawStage(const Challenge& c) {
    // Among the cleared stages but the last one; never past the end of the sheet.
    const int bound = std::min(ClearedId(c.sourceMap), Lobby_map::StageCount(c.sourceMap));
    // With a cleared id of 7 on a longer map the result is 0 to 6. With a bound of 0 or less there
    // is no range to draw from, so stage 0 is taken.
    const int stage = bound > 0 ? engine::Random::Game().Range(0, bound) : 0;
    // Stored at once, so that the next call finds this stage instead of drawing another.
    prefs::Set_data(std::string(c.stageKey), "int", Value(stage));
    return stage;
}

engine::GameObject* Lock() {
    return At(trLayout_special(), "thumb/lock");
}

}  // namespace

const Challenge* challenge(std::string_view mapType) {
    // The result points into the constant table, so it stays valid for the whole run and may be
    // held across a co_await.
    for (const Challenge& c : kChallenges)
        if (c.type == mapType) return &c;
    return nullptr;
}

bool IsUnlocked(const Challenge& c) {
    // The cleared id is zero-based, so adding one gives the count: id 4 makes 5 and opens a
    // challenge that asks for 5, id 3 does not.
    return ClearedId(c.sourceMap) + 1 >= c.unlockCleared;
}

engine::GameObject* trLayout_special() {
    return Lobby_map::trLayouts("special");
}

engine::GameObject* tr() {
    return Lobby_map::tr();
}

engine::ui::Text* t_desc() {
    return Lobby_map::t_desc();
}

int selected_stage_id() {
    return StageOf(SelectedType());
}

// More than a read: when no usable stage is stored, the call draws one and writes it to the store,
// so even a redraw that asks for the stage can fix it.
int StageOf(std::string_view mapType) {
    const Challenge* c = challenge(mapType);
    if (!c) return 0;
    std::optional<int> stage = StoredStage(*c);
    if (!stage) stage = DrawStage(*c);
    tool::tshow("#################### result ; " + std::to_string(*stage));
    return *stage;
}

void Set_stagePrevious() {
    // On the first page the index stays as it is, and the redraws below still run.
    if (selected_map_id > 0) --selected_map_id;
    Lobby_map::selected_map_type = SelectedType();
    SetUI_page();
    SetUI_desc();
    SetUI_btnRank();
}

void Set_stageNext() {
    if (selected_map_id < static_cast<int>(map_types.size()) - 1) ++selected_map_id;
    // Set before the redraws, so that the stage map's own copy of the type agrees with the index
    // that SetUI_desc reads.
    Lobby_map::selected_map_type = SelectedType();
    SetUI_page();
    SetUI_desc();
    SetUI_btnRank();
}

void SetUI_btnPage() {
    engine::GameObject* page = trLayout_special();
    SetShown(page, "thumb/btn_previous", selected_map_id > 0);
    SetShown(page, "thumb/btn_next", selected_map_id < static_cast<int>(map_types.size()) - 1);
}

void SetUI_btnRank() {
    if (engine::GameObject* rank = Lobby_map::trBtn_rank()) rank->SetActive(selected_map_id == 0);
}

void SetUI_page() {
    Lobby_map::SetUI_page();
}

void SetUI_desc() {
    engine::ui::Text* desc = t_desc();
    if (!desc) return;
    const std::string type = SelectedType();
    if (const Challenge* c = challenge(type)) {
        // The inner text says what a clear earns; it is coloured first and then put in place of
        // "##" in the sentence shared by the challenges.
        tool::SetLabel(*desc, Replace(json::strUI(9012), "##", tool::Set_yellow(json::strUI(c->descId))));
        return;
    }
    tool::SetLabel(*desc, json::strUI(6025) + "\n<size=20>" +
                              tool::Set_red_light(Replace(json::strUI(452), "{count}", "200")) + "</size>");
}

void SetUI_thumb() {
    engine::GameObject* page = trLayout_special();
    if (!page) return;
    SetShown(page, "thumb/sweep", false);
    engine::GameObject* lock = Lock();
    const std::string type = SelectedType();
    const Challenge* c = challenge(type);
    if (!c) {
        SetText(page, "thumb/t_stage", json::strUI(9000));
        // Level id 3 gives 4, which is below 5, so the page is locked; level id 4 opens it.
        const bool locked = userData::level_id() + 1 < kInfiniteLevel;
        if (lock) lock->SetActive(locked);
        if (locked) {
            SetShown(lock, "icon", true);
            SetText(lock, "t", Replace(json::strUI(7089), "##", tool::StrN(kInfiniteLevel)));
            SetShown(lock, "btn_refresh", false);
        }
        // The pages share one lock object and its label, so a countdown started on a challenge
        // page must not go on writing here.
        Remove_lockTimer();
        return;
    }
    SetText(page, "thumb/t_stage", json::strUI(c->titleId));
    if (!IsUnlocked(*c)) {
        if (lock) lock->SetActive(true);
        SetShown(lock, "icon", true);
        const int mapNameId = c->sourceMap == "tiny" ? 9002 : 9001;
        SetText(lock, "t",
                Replace(Replace(json::strUI(9007), "##", json::strUI(mapNameId)), "$$",
                        tool::StrN(c->unlockCleared)));
        SetShown(lock, "btn_refresh", false);
        Remove_lockTimer();
        return;
    }
    // A stamp kept under the type's name means the challenge is cooling down; without one the lock
    // is hidden.
    if (!TimeManager_stamp::isKey(std::string(type))) {
        if (lock) lock->SetActive(false);
        return;
    }
    if (!lock) return;
    lock->SetActive(true);
    SetShown(lock, "icon", false);
    SetShown(lock, "btn_refresh", true);
    SetText(lock, "btn_refresh/t_price", tool::StrN(c->refreshPrice));
    engine::GameObject* label = At(lock, "t");
    auto* text = label ? label->GetComponent<engine::ui::Text>() : nullptr;
    if (!text) return;
    LeftTimer* timer = nullptr;
    // A timer already marked for destruction may still be listed, so it is passed over; a living
    // one is reused, which keeps a single countdown writing to the label.
    for (LeftTimer* t : lock->GetComponents<LeftTimer>())
        if (!t->IsBeingDestroyed()) timer = t;
    if (!timer) timer = &lock->AddComponent<LeftTimer>();
    timer->Init(*text, type, config_cooltime::values().at(type));
}

void SetUI_record() {
    engine::GameObject* page = trLayout_special();
    const bool infinite = !challenge(SelectedType());
    SetShown(page, "thumb/t_record", infinite);
    SetShown(page, "thumb/t_record_label", infinite);
    if (!infinite) return;
    // The record is in seconds; zero or less means there is none, and a fixed text stands in for
    // the time.
    const int record = userData::getRecord("map_infinite");
    SetText(page, "thumb/t_record", record <= 0 ? json::strUI(7017) : tool::TimeString(record, "SEC"));
}

void SetUI_reward() {
    engine::GameObject* w = tr();
    if (!w) return;
    const std::string type = SelectedType();
    const Challenge* c = challenge(type);
    SetShown(w, "layout/info_reward_wave", c != nullptr);
    SetShown(w, "layout/info_reward_time", c == nullptr);
    if (c) {
        const int stage = StageOf(type);
        // On a map without stages the drawn stage is 0 and fails this test, so the wave text is
        // left empty instead of reading a row that does not exist.
        const bool exists = stage >= 0 && stage < Lobby_map::StageCount(c->sourceMap);
        SetText(w, "layout/info_reward_wave/mission/t_wave",
                exists ? tool::StrN(json_wave::wave_max(c->sourceMap, stage)) + " " + json::strUI(2009) : "");
        SetText(w, "layout/info_reward_wave/reward/t_amount", "1");
        SetShown(w, "layout/info_reward_wave/mission/checkbox/check", false);
        return;
    }
    const std::string base = "layout/info_reward_time/mission/";
    const int record = userData::getRecord("map_infinite");
    // Rounds down to the last full step: a record of 750 seconds gives 600, shown as 10 minutes
    // reached and 15 minutes next. Below 300 only the first step is shown, unchecked.
    const int reached = record > 0 ? record / kMissionStep * kMissionStep : 0;
    const std::string minutes = Replace(json::strUI(7016), "##", "");
    SetShown(w, base + "current/checkbox", true);
    if (reached >= kMissionStep) {
        SetShown(w, base + "current/checkbox/check", true);
        SetText(w, base + "current/t_min", tool::StrN(reached / 60) + " " + minutes);
        SetShown(w, base + "next", true);
        SetText(w, base + "next/t_min", tool::StrN((reached + kMissionStep) / 60) + minutes);
    } else {
        SetShown(w, base + "current/checkbox/check", false);
        SetText(w, base + "current/t_min", Replace(json::strUI(7016), "##", tool::StrN(kMissionStep / 60)));
        SetShown(w, base + "next", false);
    }
}

void SetUI_enemy() {
    engine::GameObject* list = At(trLayout_special(), "thumb/enemies");
    if (!list) return;
    for (engine::GameObject* icon : list->Children()) {
        // Switched off first, so the icon is out of sight whenever its destruction takes effect.
        icon->SetActive(false);
        engine::Destroy(*icon);
    }
}

void Remove_lockTimer() {
    engine::GameObject* lock = Lock();
    if (!lock) return;
    for (LeftTimer* t : lock->GetComponents<LeftTimer>()) {
        t->isRunning = false;  // its loop ends at its next turn, before writing again
        engine::Destroy(*t);
    }
}

engine::Task<void> Press_unlock() {
    // Read once, before any wait: the player may turn the page while the gems are being taken, and
    // the cool-down to end is that of the page pressed.
    const std::string type = SelectedType();
    // One refresh at a time: a press while one pays is ignored, so it costs the gems once.
    Payout::Running running = Payout::Start("unlock_" + type);
    if (!running) co_return;
    const Challenge* c = challenge(type);
    if (!c) co_return;
    const int price = c->refreshPrice;
    const std::optional<int> gems = co_await Resource::getValue("gem");
    if (!gems) co_return;  // the read logged why
    if (*gems < price) {
        Toast::Show(Replace(json::strUI(265), "{name}", json::strUI(4043)), "negative");
        co_return;
    }
    // The price is taken before the cool-down is ended, so a refused payment leaves the challenge
    // as it was.
    const bool paid = (co_await Resource::Decrease("gem", price)).all();
    if (!paid) co_return;  // the backend did not take the gems: the cool-down stays
    co_await Resource::SetUI("gem");
    co_await TimeManager_stamp::Finish(type);
    // Draws the page selected now, which need not be the one that was paid for.
    SetUI_thumb();
}

}  // namespace qm::Lobby_map_special
