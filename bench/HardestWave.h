#pragma once

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "GameSession.h"
#include "battle/Battle.h"
#include "battle/Battle_deck_item_grabbed.h"
#include "battle/Enemies.h"
#include "battle/Enemy.h"
#include "battle/Enemy_generator.h"
#include "battle/Map.h"
#include "battle/Unit.h"
#include "battle/Units.h"
#include "core/v.h"
#include "economy/ItemManager.h"
#include "engine/Scene.h"
#include "engine/nav/NavMesh.h"
#include "lobby/Lobby_map.h"
#include "playerdata/ItemManager_generator.h"
#include "playerdata/UniqueIds.h"
#include "playerdata/userData.h"
#include "playerdata/userData_stats.h"
#include "sheets/json_wave.h"

// A battle held at its hardest wave, built through the game's own code: a guest goes from the
// title to the stage map and presses the battle button of a ten-wave stage; towers of five
// kinds are placed through the deck's placement (footprint test, payment, Unit.Init, the
// enemies' new paths); the wave controller sits at the stage's final wave, and its enemies,
// made by the spawners' own code, are kept at the wanted number: one that dies is replaced at
// a spawn point and one that comes near the base walks again from a spawn point, so the
// battle is neither won nor lost. The towers shoot as fast as the frame allows with slow
// projectiles, which keeps thousands of them in flight.
//
// The set-up is the scene that the battle's benchmarks measure (the logic frame here, the
// drawing of the same scene elsewhere); Frame() runs one frame of it.
namespace bench {

struct WaveSize {
    int enemies = 1000;
    int towers = 100;
    int stage = 15;  // a general stage of ten waves
};

class HardestWave {
  public:
    // The unit kinds of the deck, in deck order: arrow, ice arrow, cannon, fireball, crossbow.
    static constexpr int kKinds[5] = {0, 3, 7, 8, 29};

    HardestWave(GameSession& session, WaveSize size) : s_(session), size_(size) {
        s_.ReachLobbyAsGuest();
        SetUpPlayer();
        qm::Lobby_map::selected_stageId(size_.stage);
        const std::string ui = "canvas/ui_new/";
        GameSession::Require(s_.driver().Press(ui + "window/map/layout/btns/btn_battle"),
                             "the battle button");
        GameSession::Require(s_.driver().WaitActive(ui + "window/hud_ingame/bottom/deck/1", 5), "the deck");
        GameSession::Require(s_.driver().WaitReal(1.5), "the camera's glide");
        HardenTowers();
        PlaceTowers();
        HoldFinalWave();
        for (int i = 0; i < size_.enemies; ++i) SpawnOnRoad();
        hook_ = s_.runtime().AddHook(engine::FramePhase::BeginFrame, [this] { Keep(); });
    }
    ~HardestWave() { s_.runtime().RemoveHook(hook_); }
    HardestWave(const HardestWave&) = delete;
    HardestWave& operator=(const HardestWave&) = delete;

    void Frame() { s_.runtime().Frame(); }

    int enemies() const {
        qm::Enemies* e = qm::Enemies::Get();
        return e ? e->count() : 0;
    }
    int towers() const { return static_cast<int>(qm::Units::data.size()); }
    int projectiles() const {
        engine::GameObject* layer = qm::v::trBullet();
        return layer ? static_cast<int>(layer->childCount()) : 0;
    }
    // The asset path of the map's navigation data.
    std::string navPath() const {
        return "new/map/mobile_general/nav/" + std::to_string(qm::json_wave::map_id("general", size_.stage));
    }
    long replaced() const { return replaced_; }
    long recycled() const { return recycled_; }

    // A player's sale: the oldest tower is removed, and the enemies plan new paths.
    void RemoveOldest() {
        if (qm::Units::data.empty()) return;
        qm::Unit* oldest = qm::Units::data.begin()->second.Get();
        if (!oldest) return;
        removedKind_ = oldest->item_id;
        removedAt_ = oldest->gameObject().position().xy();
        oldest->Die();
    }
    // The purchase after it: a tower of the same kind where the removed one stood.
    bool PlaceRemoved() { return removedKind_ >= 0 && Place(removedKind_, removedAt_); }

    // Lifts a deck unit at a world point and releases it there, as the deck's drag ends: the
    // game's placement tests the footprint, pays the points and makes the unit. Answers
    // whether a unit was placed.
    bool Place(int kind, engine::Vec2 at) {
        engine::GameObject* layer = engine::Find(*qm::v::trIngame(), "layout/grabbedItem");
        if (!layer) return false;
        qm::Battle::exp_point = qm::Battle::exp_point_max;  // the points never run out here
        const size_t before = qm::Units::data.size();
        engine::GameObject* obj =
            engine::Instantiate("new/unit/" + std::to_string(kind), layer, {at.x, at.y, 0});
        if (!obj) return false;
        obj->SetLocalScale(qm::v::default_size);
        obj->SetName("grabbedItem");
        qm::Battle::isFloating = true;
        auto& grabbed = obj->AddComponent<qm::Battle_deck_item_grabbed>();
        grabbed.Init(kind);
        grabbed.Place();
        return qm::Units::data.size() > before;
    }

  private:
    // A new player's account with the deck of the five kinds owned, every guide seen, and
    // the stage open.
    void SetUpPlayer() {
        for (int topic : {10, 20, 40, 50, 60, 70, 80, 100, 110}) qm::userData::Set_complete_tutorial(topic);
        auto& units = qm::userData::data_myItems["unit"];
        for (int id : kKinds) units[id] = qm::ItemManager_generator::get_unit_stats(id, 0);
        auto& decks = qm::userData::data_decks["unit"];
        for (auto it = decks.begin(); it != decks.end(); ++it)
            it.value().assign(std::begin(kKinds), std::end(kKinds));
        qm::userData::cleared_stage_id_general(size_.stage);
    }

    // Every kind shoots five times a second and its projectiles take about four seconds to
    // the edge of its range, so that each tower has some twenty in the air; a quarter of the
    // damage lets an enemy take a few dozen hits, so that the wave's enemies die at about the
    // rate a wave brings them.
    void HardenTowers() {
        for (int id : kKinds) {
            auto& stats = qm::ItemManager::unit_base_stats[id];
            const float range = stats.at("range").AsFloat();
            stats["cool_atk"] = qm::Value(0.2f);
            stats["bullet_speed"] = qm::Value(range / 4.0f);
            stats["atk"] = qm::Value(stats.at("atk").AsFloat() * 0.25f);
            stats["hp"] = qm::Value(1.0e9f);
        }
    }

    // Towers on a shuffled grid of the field, kinds in turn; a spot whose tower would cut
    // the way from a spawn point to the base is given up again (the tower removed).
    void PlaceTowers() {
        std::vector<engine::Vec2> spots;
        for (float x = -140; x <= 140; x += 20)
            for (float y = -220; y <= 220; y += 20) spots.push_back({x, y});
        std::mt19937 shuffle(7);
        std::shuffle(spots.begin(), spots.end(), shuffle);
        int kind = 0;
        for (engine::Vec2 at : spots) {
            if (towers() >= size_.towers) break;
            const bool placed = Place(kKinds[kind], at);
            Frame();
            if (!placed) continue;
            kind = (kind + 1) % 5;
            if (RoadOpen()) continue;
            qm::Units::data.rbegin()->second->Die();
            Frame();
        }
        if (towers() < size_.towers)
            std::fprintf(stderr, "only %d of %d towers could be placed\n", towers(), size_.towers);
    }

    static bool RoadOpen() {
        for (const auto& point : qm::Map::spawnPoints) {
            engine::NavMeshPath path;
            if (!engine::NavMesh::CalculatePath(point->position().xy(), qm::Map::pos_base(), path) ||
                path.status() != engine::NavMeshPathStatus::PathComplete)
                return false;
        }
        return true;
    }

    // The wave clock stops at the final wave, so that the stage's spawners add nothing and
    // every new enemy has the final wave's strength.
    void HoldFinalWave() {
        // The first placement starts the waves 2 s of real time later.
        GameSession::Require(s_.driver().WaitReal(2.5), "the first wave");
        qm::Enemies* e = qm::Enemies::Get();
        if (!e) {
            std::fprintf(stderr, "no wave controller\n");
            std::exit(1);
        }
        e->Pause();
        e->wave_id = e->wave_id_max - 1;
        ids_ = qm::json_wave::default_enemies(e->map_type_current, size_.stage);
    }

    int RandomId() { return ids_[std::uniform_int_distribution<size_t>(0, ids_.size() - 1)(rng_)]; }

    qm::Enemy* Spawn(engine::Vec2 at, int k) {
        qm::Enemies* e = qm::Enemies::Get();
        const int uId = qm::UniqueIds::get_newId().value_or(-1);
        return e ? qm::Enemy_generator::Make_enemy(*e, uId, RandomId(), at, k) : nullptr;
    }

    // An enemy at a random point of the field that lies on the way to the base.
    void SpawnOnRoad() {
        std::uniform_real_distribution<float> x(-150, 150), y(-230, 230);
        for (int tries = 0; tries < 100; ++tries) {
            engine::NavMeshHit hit;
            if (!engine::NavMesh::SamplePosition({x(rng_), y(rng_)}, hit, 5)) continue;
            engine::NavMeshPath path;
            if (!engine::NavMesh::CalculatePath(hit.position, qm::Map::pos_base(), path) ||
                path.status() != engine::NavMeshPathStatus::PathComplete)
                continue;
            if (engine::Vec2::Distance(hit.position, qm::Map::pos_base()) < kNearBase * 2) continue;
            Spawn(hit.position, 0);
            return;
        }
    }

    engine::Vec2 SpawnPoint(int& k) {
        k = std::uniform_int_distribution<int>(0, static_cast<int>(qm::Map::spawnPoints.size()) - 1)(rng_);
        std::uniform_real_distribution<float> off(-20, 20);
        const engine::Vec2 p = qm::Map::spawnPoints[static_cast<size_t>(k)]->position().xy();
        return {p.x + off(rng_), p.y + off(rng_)};
    }

    // Before each frame: enemies near the base walk again from a spawn point, and the dead
    // are replaced there.
    void Keep() {
        qm::Enemies* e = qm::Enemies::Get();
        if (!e || !e->tr()) return;
        const engine::Vec2 base = qm::Map::pos_base();
        // The same enemies as a test of each in the order written, but the distance first: the
        // enemy's component is looked for only near the base, not for all thousand every frame.
        for (engine::GameObject* child : e->tr()->Children()) {
            if (child->IsBeingDestroyed()) continue;
            if (engine::Vec2::Distance(child->position().xy(), base) > kNearBase) continue;
            qm::Enemy* enemy = child->GetComponent<qm::Enemy>();
            if (!enemy || enemy->isDead) continue;
            int k = 0;
            const engine::Vec2 at = SpawnPoint(k);
            child->SetPosition({at.x, at.y, 0});
            enemy->Set_syncAgent();
            enemy->NewPath();
            ++recycled_;
        }
        int live = 0;
        for (engine::GameObject* child : e->tr()->Children()) live += !child->IsBeingDestroyed();
        for (; live < size_.enemies; ++live) {
            int k = 0;
            Spawn(SpawnPoint(k), k);
            ++replaced_;
        }
    }

    static constexpr float kNearBase = 40;  // world units from the base's centre
    GameSession& s_;
    WaveSize size_;
    std::vector<int> ids_;
    std::mt19937 rng_{11};
    int hook_ = 0;
    long replaced_ = 0;
    long recycled_ = 0;
    int removedKind_ = -1;
    engine::Vec2 removedAt_{};
};

}  // namespace bench
