#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "GameSession.h"
#include "Timings.h"
#include "battle/Battle.h"
#include "battle/Battle_deck_item_grabbed.h"
#include "battle/Enemies.h"
#include "battle/Units.h"
#include "core/tool.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/EventSystem.h"
#include "lobby/Lobby_map.h"
#include "playerdata/ItemManager_generator.h"
#include "playerdata/userData.h"
#include "playerdata/userData_decks.h"
#include "sheets/json.h"
#include "sheets/json_enhance.h"
#include "sheets/json_unit.h"

// A stage played the way a player plays it, for the benchmarks that run whole stages: the
// stage map's battle button, the speed button, units dragged from the deck onto the map while
// the points allow, and the result dialog closed back to the stage map. Everything goes
// through the real input path, the stage chosen with the map's tab and arrow buttons.
namespace bench {

// A player far into the game, set on the records the game keeps for it: every guide seen,
// the units of the new player's deck (obstacle, arrow, ground spike, cannon, fireball) at the
// top grade, and every line of the life stone's research at its top level as its window buys
// them (tower health, attack and critical rate, life production, weaker and slower enemies).
inline void StrongPlayer() {
    for (int topic : {10, 20, 40, 50, 60, 70, 80, 100, 110}) qm::userData::Set_complete_tutorial(topic);
    auto& units = qm::userData::data_myItems["unit"];
    for (auto it = units.begin(); it != units.end(); ++it)
        it.value() = qm::ItemManager_generator::get_unit_stats(it.key(), 6);
    for (const char* key :
         {"hp", "atk", "critical_rate", "produce_life", "enemy_hp_reduce", "enemy_speed_reduce"})
        qm::userData::data_enhance[key] = qm::json_enhance::max(std::string_view(key));
}

// One scripted placement: the deck card of a unit and the world point the unit should stand on.
struct Placement {
    int unitId;
    engine::Vec2 at;
};

// What a played stage came to.
struct StageResult {
    bool cleared = false;
    bool ended = false;  // cleared or lost (not cut off by the time limit)
    int waves = 0;       // waves started
    int placed = 0;      // units placed
    double gameSeconds = 0;
    double wallSeconds = 0;
    long frames = 0;
    std::vector<double> frameUs;  // wall time of each frame of the battle
};

class StagePlay {
  public:
    static constexpr const char* kUi = "canvas/ui_new/";
    static constexpr const char* kHud = "canvas/ui_new/window/hud_ingame/";

    explicit StagePlay(GameSession& s) : s_(s) {}

    // Speeds a battle can run at: the HUD's fastest button setting (3x), or as fast as the
    // engine lets one frame go (the game delta of every frame at its cap).
    enum class Speed { Fastest, EngineCap };

    // From the stage map: starts the stage, places the script's units one after the other as
    // their price in points is there (one try a second of game time), and runs until the
    // battle ends or `maxGameSeconds` pass.
    StageResult Play(const std::string& type, int stage, const std::vector<Placement>& script, Speed speed,
                     double maxGameSeconds) {
        StageResult r;
        Select(type, stage);
        Require(s_.driver().Press(std::string(kUi) + "window/map/layout/btns/btn_battle"),
                "the battle button");
        Require(s_.driver().WaitActive(std::string(kHud) + "bottom/deck/1", 5), "the deck");
        Require(s_.driver().WaitReal(1.5), "the camera's glide");
        int cap = -1;
        if (speed == Speed::EngineCap) {
            // Every frame as long as the engine lets one game delta be, except while a card is
            // lifted (the game slows down for that).
            cap = s_.runtime().AddHook(engine::FramePhase::BeginFrame, [] {
                if (!qm::Battle::isFloating && !qm::Battle::isPause)
                    engine::Time::SetTimeScale(engine::Time::maximumDeltaTime() *
                                               engine::Application::targetFrameRate());
            });
        }
        const double game0 = engine::Time::time();
        const auto wall0 = Clock::now();
        size_t next = 0;
        double lastTry = -1e9;
        bool speedSet = false;
        while (!qm::Battle::isPause && engine::Time::time() - game0 < maxGameSeconds) {
            const double now = engine::Time::time();

            if (next < script.size() && now - lastTry >= 1.0 &&
                qm::Battle::exp_point >= qm::json_unit::price_spawn(script[next].unitId)) {
                lastTry = now;
                switch (Drop(script[next])) {
                    case Dropped::Placed:
                        ++r.placed;
                        ++next;
                        break;
                    case Dropped::Taken:
                    case Dropped::Busy:
                        break;
                    case Dropped::Covered:
                        // Something stands in front of the deck: the script stops here.
                        next = script.size();
                        break;
                }
                // The first placement shows the speed button's row; 3x is two presses away.
                if (!speedSet && speed == Speed::Fastest && qm::Battle::isStartedWave) {
                    Require(s_.driver().Press(std::string(kHud) + "top/btns_timespeed/btn_speed"), "2x");
                    Require(s_.driver().Press(std::string(kHud) + "top/btns_timespeed/btn_speed"), "3x");
                    speedSet = true;
                }
                continue;
            }
            const auto t0 = Clock::now();
            s_.runtime().Frame();
            r.frameUs.push_back(Micros(t0, Clock::now()));
            if (qm::Enemies* e = qm::Enemies::Get(); e && (e->isWave || e->isEnd_wave))
                r.waves = std::max(r.waves, e->wave_id + 1);
        }
        r.wallSeconds = Micros(wall0, Clock::now()) / 1e6;
        r.gameSeconds = engine::Time::time() - game0;
        r.frames = static_cast<long>(r.frameUs.size());
        if (cap >= 0) s_.runtime().RemoveHook(cap);
        r.ended = qm::Battle::isPause;
        if (r.ended) {
            // The result dialog's title tells a clear (text 100) from a defeat.
            const std::string title = std::string(kUi) + "window/dialog_result/layout/t_title";
            Require(s_.driver().WaitActive(title, 10), "the result dialog");
            std::string text;
            s_.driver().ReadText(title, text);
            r.cleared = text == qm::json::strUI(100);
        }
        return r;
    }

    // Closes the result dialog (and the reward window a clear opens) back to the stage map.
    void BackToLobby() {
        app::Driver& d = s_.driver();
        Require(d.WaitActive(std::string(kUi) + "window/dialog_result", 10), "the result dialog");
        Require(d.WaitReal(1), "the result's tiles");
        Require(d.Press(std::string(kUi) + "window/dialog_result/layout/btns/btn_close"),
                "closing the result");
        for (int i = 0; i < 600 && !d.IsActive(std::string(kUi) + "window/map"); ++i) {
            const std::string reward = std::string(kUi) + "window/dialog_reward/layout/btn_close";
            if (d.IsActive(reward)) Require(d.Press(reward), "closing the rewards");
            s_.runtime().Frame();
        }
        Require(d.WaitActive(std::string(kUi) + "window/map", 10), "the stage map");
        Require(d.WaitInactive(std::string(kUi) + "waiting", 10), "the waiting overlay");
    }

    // On the stage map: the tab of the map type ("general", "tiny" or "boss"), then its arrow
    // buttons until `stage` is selected. The tab selects the first stage not cleared yet; the
    // next arrow goes no further, so a stage beyond it ends the program.
    void Select(const std::string& type, int stage) {
        app::Driver& d = s_.driver();
        const std::string map = std::string(kUi) + "window/map/layout/";
        Require(d.Press(map + "tap/btn_" + type), "the " + type + " tab");
        Require(qm::Lobby_map::selected_map_type == type
                    ? app::Result::Ok()
                    : app::Result::Fail("shows " + qm::Lobby_map::selected_map_type),
                "the " + type + " tab");
        while (qm::Lobby_map::selected_stageId() != stage) {
            const int before = qm::Lobby_map::selected_stageId();
            const char* arrow = before < stage ? "btn_next" : "btn_previous";
            Require(d.Press(map + "layout_" + type + "/thumb/" + arrow), arrow);
            if (qm::Lobby_map::selected_stageId() == before) {
                std::fprintf(stderr, "stage %d of %s is not open (the arrows stop at %d)\n", stage + 1,
                             type.c_str(), before + 1);
                std::exit(1);
            }
        }
    }

  private:
    using Clock = bench::Clock;
    static void Require(const app::Result& r, const std::string& what) { GameSession::Require(r, what); }

    // The deck card of a unit id, by its place in the selected deck.
    static int CardOf(int unitId) {
        const auto& decks = qm::userData::data_decks["unit"];
        auto it = decks.find(qm::userData::selected_deckId("unit"));
        if (it == decks.end()) return -1;
        const auto& slots = it->second;
        auto at = std::find(slots.begin(), slots.end(), unitId);
        return at == slots.end() ? -1 : static_cast<int>(at - slots.begin());
    }

    // Drags the unit's card so that the unit stands at the wanted point or, when the ground
    // there is taken (the base's pad, the road, a unit), at the nearest free point of rings
    // around it. Answers whether it was placed.
    enum class Dropped { Placed, Taken, Busy, Covered };
    Dropped Drop(const Placement& p) {
        const int card = CardOf(p.unitId);
        if (card < 0) {
            std::fprintf(stderr, "unit %d is not in the deck\n", p.unitId);
            return Dropped::Covered;
        }
        constexpr float kStep = 30;
        constexpr int kRings = 4;
        if (Dropped d = DropAt(card, p.at); d != Dropped::Taken) return d;
        for (int ring = 1; ring <= kRings; ++ring)
            for (int k = 0; k < 8 * ring; ++k) {
                const float a = 6.2831853f * static_cast<float>(k) / static_cast<float>(8 * ring);
                const engine::Vec2 at{p.at.x + kStep * ring * std::cos(a),
                                      p.at.y + kStep * ring * std::sin(a)};
                if (Dropped d = DropAt(card, at); d != Dropped::Taken) return d;
            }
        return Dropped::Taken;
    }

    // Drags deck card `card` to the screen point under which the lifted unit, drawn its hand's
    // height above the pointer, stands at `at`: placed, the ground taken, the deck still hidden
    // (a second later it is tried again), or the card covered by something in front of it.
    Dropped DropAt(int card, engine::Vec2 at) {
        const size_t before = qm::Units::data.size();
        // The deck stays hidden while the unit of the last drag is still being set down, and
        // the waiting overlay lies over everything while a request is out.
        const std::string path = std::string(kHud) + "bottom/deck/" + std::to_string(card);
        const std::string waiting = std::string(kUi) + "waiting";
        auto ready = [&] { return s_.driver().IsActive(path) && !s_.driver().IsActive(waiting); };
        for (int i = 0; i < 60 && !ready() && !qm::Battle::isPause; ++i) s_.runtime().Frame();
        if (!ready()) return Dropped::Busy;
        const engine::Vec2 screen =
            qm::tool::Pos_worldToScreen({at.x, at.y - qm::Battle_deck_item_grabbed::offset_hand, 0});
        // A release over the interface (the deck, the top bar) drops nothing: a release on a
        // card would open its unit's details instead.
        if (engine::ui::EventSystem* events = engine::ui::EventSystem::Current();
            events && events->RaycastTop(screen) != nullptr)
            return Dropped::Taken;
        const app::Result dragged =
            s_.driver().Drag(std::string(kHud) + "bottom/deck/" + std::to_string(card), screen.x, screen.y);
        if (!dragged) {
            std::fprintf(stderr, "drag: %s\n", dragged.message.c_str());
            return Dropped::Covered;
        }
        for (int i = 0; i < 3 && qm::Units::data.size() == before; ++i) s_.runtime().Frame();
        return qm::Units::data.size() > before ? Dropped::Placed : Dropped::Taken;
    }

    GameSession& s_;
};

}  // namespace bench
