/*
 * Checks one enemy's stats, hits, skills, death, targets and paths against values worked out by
 * hand from a small edited data sheet. A test boots the game with that sheet, opens a stage, sets
 * the wave on the controller and only then makes the enemy. From there it acts through calls such
 * as TakeDamage, NewPath or RepathAgents, or moves objects about, and lets frames or game time
 * pass where the result needs them. Many checks stand on both sides of a limit, so that a shift in
 * either direction shows. The user data, the pause flag and the current tower are global state
 * that the tests write directly.
 */
#include <cmath>

#include "battle/EnemyWorld.h"
#include "battle/Enemy_bullet.h"
#include "battle/Enemy_progress_hp.h"
#include "battle/Unit.h"
#include "core/SpriteRed.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/render/SpriteRenderer.h"
#include "sheets/json_zombie.h"

namespace enemytest {
namespace {

using qm::Enemy;

// Fixture for the enemy tests. A test here calls BootStats, or Boot with its own sheet edits,
// before it makes an enemy, because the expected hit points follow from the edited cells.
class EnemyTest : public EnemyWorld {
  protected:
    // Stage 0 of every map type starts at 10 hit points; enemy 0 and boss 100 weigh 1.5.
    void BootStats() {
        Boot([](nlohmann::json& d) {
            for (const char* a : {"wave_general", "wave_infinite", "wave_tiny", "wave_boss"})
                SetCell(d, a, 0, "start_hp", "10");
            // The rows are matched and written as text, since the sheet holds its numbers as
            // strings. Ids compare whole, so "0" does not also catch "10" or "100".
            for (auto& row : d["zombie"])
                if (row["id"] == "0" || row["id"] == "100") row["hp_weight"] = "1.5";
            // Only enemy 0 gets this attack weight; boss 100 keeps the one from its own row.
            for (auto& row : d["zombie"])
                if (row["id"] == "0") row["atk_weight"] = "2";
        });
    }
    // The number effects under "instanceUI_bottom", newest last.
    std::vector<engine::GameObject*> Numbers() {
        // Gathers what is shown now. An object stays among its parent's children until its
        // destruction is carried out, so one already marked for it is skipped. Numbers whose time
        // is over must not turn up here either: the reuse test takes an empty list as the sign
        // that they are gone.
        std::vector<engine::GameObject*> out;
        for (engine::GameObject* c : engine::Find(*qm::v::trUI_new(), "instanceUI_bottom")->Children())
            if (c->name() == "tDamage" && !c->IsBeingDestroyed()) out.push_back(c);
        return out;
    }
};

// On a general map the full hit points are weight × (10 + 10 × wave): wave 4 gives 1.5 × 50 = 75
// and wave 0 gives 1.5 × 10 = 15. The infinite map doubles the 75 to 150. The boss row on the boss
// map gives 500 times as much, 37500, while the same row on a general map stays at 75, so both the
// row and the map type count.
TEST_F(EnemyTest, StatsFollowTheWaveTheMapTypeTheBossRowAndTheResearch) {
    BootStats();
    struct Case {
        const char* type;
        int id, wave;
        float hpLevel, speedLevel;
        // Research takes one percent a level. Ten levels of hit point research leave hp_max at 75
        // and start the enemy at 67.5; twenty levels of speed research leave 0.8 of the speed. The
        // boss on its own map walks at 0.3 of its sheet speed.
        float hp_max, hp, speedFactor;
    } cases[] = {
        {"general", 0, 4, 0, 0, 75, 75, 1},         {"infinite", 0, 4, 0, 0, 150, 150, 1},
        {"boss", 100, 4, 0, 0, 37500, 37500, 0.3f}, {"general", 100, 4, 0, 0, 75, 75, 1},
        {"general", 0, 4, 10, 0, 75, 67.5f, 1},     {"general", 0, 0, 0, 20, 15, 15, 0.8f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.type) + " enemy " + std::to_string(k.id));
        Stage(k.type, 0);
        // Research, map type and wave are all set before Make, because the stats are compared
        // right after the spawn with no frame in between.
        qm::userData::data_enhance["enemy_hp_reduce"] = static_cast<int>(k.hpLevel);
        qm::userData::data_enhance["enemy_speed_reduce"] = static_cast<int>(k.speedLevel);
        qm::Enemies& c = Controller();
        c.map_type_current = qm::Enemies::Map_type_of(k.type);
        c.wave_id = k.wave;
        Enemy& e = Make(k.id, {0, 0});
        EXPECT_FLOAT_EQ(e.hp_max, k.hp_max);
        EXPECT_FLOAT_EQ(e.hp, k.hp);
        EXPECT_FLOAT_EQ(e.move_speed, qm::json_zombie::move_speed(k.id) * k.speedFactor);
        // The navigation agent does the walking, so its speed has to match the stat or the
        // reduction would have no effect on the map.
        EXPECT_FLOAT_EQ(e.agent->speed(), e.move_speed);
        engine::Destroy(e.gameObject());
    }
    // An enemy that starts below full keeps its bar hidden until the first hit.
    qm::userData::data_enhance["enemy_hp_reduce"] = 10;
    Stage("general", 0);
    Enemy& e = Make(0, {0, 0});
    auto* bar = e.gameObject().GetComponent<qm::Enemy_progress_hp>();
    ASSERT_TRUE(bar && bar->tr_progress);
    EXPECT_FALSE(bar->tr_progress->activeSelf());
    e.TakeDamage(1, "normal", "cannon");
    EXPECT_TRUE(bar->tr_progress->activeSelf());
}

// The damage is atk × (1 + 3 × wave / wave_id_max), with the share of waves held at 1. With atk 20
// and 10 waves, wave 5 gives 20 × 2.5 = 50 and wave 9 gives 20 × 3.7 = 74. Wave 12 lies past the
// last one and stays at 20 × 4 = 80.
TEST_F(EnemyTest, AShotGrowsFromAtkToFourTimesAtkOverTheWaves) {
    BootStats();
    Stage("general", 0);
    qm::Enemies& c = Controller();
    c.wave_id_max = 10;
    Enemy& e = Make(0, {0, 0});
    struct Case {
        int wave;
        float damage;
    } cases[] = {{0, 20}, {5, 50}, {9, 74}, {12, 80}};
    // The factor is the wave at the moment of the hit, not at the spawn.
    for (const Case& k : cases) {
        // The same enemy is asked again after the wave changes, so a factor stored at its spawn
        // would fail from the second case on.
        c.wave_id = k.wave;
        EXPECT_FLOAT_EQ(e.Shot_damage(), k.damage) << "wave " << k.wave;
    }
}

TEST_F(EnemyTest, ResistancesHalveTheirKindAndShowTheResistanceNumber) {
    BootStats();
    Stage("general", 0);
    // A late wave gives the enemy enough hit points to outlive the 200 damage: enemy 0 has 1.5 ×
    // (10 + 10 × 100) = 1515. A death would cut the measured difference short.
    Controller().wave_id = 100;
    // Bullet kinds match by their whole name: enemy 13 halves "fire" but takes "fireball" in full.
    // A resisted critical hit shows the resisted size 26, not 40, so resistance decides the look
    // before strength does. "critical" adds no damage here; 200 stays 200.
    struct Case {
        int id;
        const char* bullet;
        const char* strength;
        float taken;
        float fontSize;  // 26 resisted, 40 critical, 30 normal
    } cases[] = {
        {11, "bow", "critical", 100, 26},    {11, "cannon", "critical", 200, 40},
        {13, "fire", "normal", 100, 26},     {13, "fireball", "normal", 200, 30},
        {14, "bumerang", "normal", 100, 26}, {0, "bow", "normal", 200, 30},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.id) + " " + k.bullet);
        Enemy& e = Make(k.id, {0, 0});
        // The loss is measured against the hit points just before the hit, because the enemies in
        // the table need not share the same total.
        float before = e.hp;
        e.TakeDamage(200, k.strength, k.bullet);
        EXPECT_FLOAT_EQ(before - e.hp, k.taken);
        auto numbers = Numbers();
        ASSERT_FALSE(numbers.empty());
        auto* t = engine::Find(*numbers.back(), "t")->GetComponent<engine::ui::Text>();
        EXPECT_EQ(t->text(), std::to_string(static_cast<int>(k.taken)));
        EXPECT_EQ(t->fontSize(), k.fontSize);
        // The number is destroyed as well as the enemy, so the next case cannot read this one's
        // text through back(). The frame afterwards lets both leave the tree.
        engine::Destroy(*numbers.back());
        engine::Destroy(e.gameObject());
        Frames(1);
    }
}

TEST_F(EnemyTest, ANumberShownAgainAfterItsTimeTakesTheNewHitPlaceAndAFullTime) {
    BootStats();
    Stage("general", 0);
    Controller().wave_id = 100;
    Enemy& e = Make(0, {0, 0});
    // The second enemy stands elsewhere, so the two numbers have different places and a number
    // that kept its old place can be told from one that was moved.
    Enemy& f = Make(0, {3, 2});
    e.TakeDamage(12, "normal", "cannon");
    f.TakeDamage(34, "normal", "cannon");
    auto fresh = Numbers();
    ASSERT_EQ(fresh.size(), 2u);
    const engine::Vec3 atE = fresh[0]->position(), atF = fresh[1]->position();
    ASSERT_NE(atE, atF);
    // 1.4 s and then 0.2 s more reach 1.6 s, which puts the 1.5 s limit between the two checks.
    RunGame(1.4);
    EXPECT_EQ(Numbers().size(), 2u);
    RunGame(0.2);
    EXPECT_TRUE(Numbers().empty()) << "a number shows for 1.5 s";

    // Shown again, each at its new hit: the new value, the new place, upright at scale 1,
    // drawn over every sibling, for 1.5 s from this hit.
    engine::GameObject* layer = engine::Find(*qm::v::trUI_new(), "instanceUI_bottom");
    // The hits come in the opposite order to the first round. A number handed out again in the
    // order it was hidden therefore goes to the other enemy, and a leftover place shows. The
    // damages are new too, so a leftover text shows as well.
    struct Case {
        Enemy* by;
        float damage;
        engine::Vec3 at;
    } cases[] = {{&f, 56, atF}, {&e, 78, atE}};
    for (const Case& k : cases) {
        k.by->TakeDamage(k.damage, "normal", "cannon");
        engine::GameObject* n = Numbers().back();
        EXPECT_TRUE(n->activeInHierarchy());
        EXPECT_EQ(engine::Find(*n, "t")->GetComponent<engine::ui::Text>()->text(),
                  std::to_string(static_cast<int>(k.damage)));
        EXPECT_EQ(n->position(), k.at);
        EXPECT_EQ(n->localScale(), qm::v::one);
        EXPECT_FLOAT_EQ(n->rotation(), 0);
        // The last sibling is drawn on top. It also keeps Numbers() in order of age, which the
        // back() above relies on.
        EXPECT_EQ(n->SiblingIndex(), static_cast<int>(layer->childCount()) - 1);
        EXPECT_EQ(n->parent(), layer);
    }
    // Either order is accepted. Two children of one layer are different objects, so if both match,
    // both old numbers are in use again and no third was made.
    auto again = Numbers();
    ASSERT_EQ(again.size(), 2u);
    EXPECT_TRUE((again[0] == fresh[0] || again[0] == fresh[1]) &&
                (again[1] == fresh[0] || again[1] == fresh[1]))
        << "the hidden numbers are the ones shown again";
    // No frame ran between the two repeated hits, so one pair of checks covers both timers. A
    // timer carried over from the first showing would end before 1.4 s.
    RunGame(1.4);
    EXPECT_EQ(Numbers().size(), 2u);
    RunGame(0.2);
    EXPECT_TRUE(Numbers().empty());
}

// The hit that starts the cloak still takes its damage; only those after it are ignored. The waits
// of 1.9 s and then 0.2 s enclose the two seconds.
TEST_F(EnemyTest, ACloakingEnemyIgnoresHitsForTwoSecondsUnlessRevealed) {
    BootStats();
    Stage("general", 0);
    qm::Enemies& c = Controller();
    c.wave_id = 100;
    Enemy& e = Make(5, {0, 0});
    float full = e.hp;
    e.TakeDamage(10, "normal", "cannon");
    EXPECT_FLOAT_EQ(e.hp, full - 10);
    EXPECT_TRUE(e.isCloaking);
    e.TakeDamage(10, "normal", "cannon");
    EXPECT_FLOAT_EQ(e.hp, full - 10) << "a cloaked enemy ignores the hit";
    RunGame(1.9);
    EXPECT_TRUE(e.isCloaking);
    RunGame(0.2);
    EXPECT_FALSE(e.isCloaking);
    // The animation must be back at "run" too, or the enemy would walk on in its cloaked look.
    EXPECT_EQ(e.gameObject().GetComponent<engine::anim::Animator>()->currentState(), "run");

    // Revealed while cloaked: uncloaks in the next frame, and never cloaks again.
    e.TakeDamage(10, "normal", "cannon");
    ASSERT_TRUE(e.isCloaking);
    // Added twice on purpose: the list keeps an enemy once, so the single Remove below is enough
    // to end the effect and hide its icon.
    c.Add_resist_cloaking_enemy(e);
    c.Add_resist_cloaking_enemy(e);
    EXPECT_EQ(c.resist_cloaking_enemies.size(), 1u);
    auto* bar = e.gameObject().GetComponent<qm::Enemy_progress_hp>();
    EXPECT_TRUE(engine::Find(*bar->objHp, "effect/resist_cloaking")->activeSelf());
    // Being put on the list does not itself end the cloak being worn; the frame that follows does.
    Frames(1);
    EXPECT_FALSE(e.isCloaking);
    // Two hits in a row must both count, 10 + 10 = 20. Were the first to start a cloak, the second
    // would be lost.
    float now = e.hp;
    e.TakeDamage(10, "normal", "cannon");
    e.TakeDamage(10, "normal", "cannon");
    EXPECT_FLOAT_EQ(e.hp, now - 20);
    EXPECT_FALSE(e.isCloaking);
    c.Remove_resist_cloaking_enemy(e);
    EXPECT_FALSE(c.isResisted_cloaking_enemy(e));
    EXPECT_FALSE(engine::Find(*bar->objHp, "effect/resist_cloaking")->activeSelf());
}

// With 100 hit points a damage reads as a percentage. The first hit leaves 40, which does not
// heal. The second leaves 25, and the skill adds 30% of 100 to give 55, then clears its flag. The
// third leaves 25 again and nothing is added.
TEST_F(EnemyTest, TheHealRunsOnceBelowThirtyPercentAndIsNotCapped) {
    Boot([](nlohmann::json& d) {
        SetCell(d, "wave_general", 0, "start_hp", "10");
        for (auto& row : d["zombie"])
            if (row["id"] == "10") {
                row["hp_weight"] = "1";
                row["skill"] = "heal_30%";
            }
    });
    Stage("general", 0);
    Controller().wave_id = 9;  // 1 × (10 + 10 × 9) = 100
    Enemy& e = Make(10, {0, 0});
    ASSERT_FLOAT_EQ(e.hp_max, 100);
    e.TakeDamage(60, "normal", "cannon");
    EXPECT_FLOAT_EQ(e.hp, 40);
    e.TakeDamage(15, "normal", "cannon");
    EXPECT_FLOAT_EQ(e.hp, 55);
    EXPECT_FALSE(e.enemy_skill.isSkill_heal);
    e.TakeDamage(30, "normal", "cannon");
    EXPECT_FLOAT_EQ(e.hp, 25);
}

// The first lethal hit does not kill: it swaps the egg for the body, fills the hit points again,
// triples the speed and counts no kill. Only the next lethal hit is a death.
TEST_F(EnemyTest, AnEggHatchesAtItsFirstLethalHitAndDiesAtTheSecond) {
    BootStats();
    Stage("general", 0);
    Enemy& e = Make(6, {0, 0});
    EXPECT_FALSE(engine::Find(e.gameObject(), "sprite/root/body")->activeSelf());
    EXPECT_TRUE(engine::Find(e.gameObject(), "sprite/root/egg")->activeSelf());
    // Speed and kill count are read before the hatch, since both are compared with their values
    // afterwards.
    float speed = e.move_speed;
    int kills = qm::userData::totalKillCount();
    e.TakeDamage(1e6f, "normal", "cannon");
    EXPECT_FALSE(e.isDead);
    EXPECT_FLOAT_EQ(e.hp, e.hp_max);
    EXPECT_FLOAT_EQ(e.move_speed, speed * 3);
    EXPECT_FLOAT_EQ(e.agent->acceleration(), 9999);
    EXPECT_TRUE(engine::Find(e.gameObject(), "sprite/root/body")->activeSelf());
    EXPECT_FALSE(engine::Find(e.gameObject(), "sprite/root/egg")->activeSelf());
    EXPECT_EQ(qm::userData::totalKillCount(), kills);
    // Two lethal hits in one frame: one death, one kill.
    e.TakeDamage(1e6f, "normal", "cannon");
    // This hit lands on an enemy that is already dead but not yet removed. isDead has to turn it
    // away, or the kill would be counted twice.
    e.TakeDamage(1e6f, "normal", "cannon");
    EXPECT_TRUE(e.isDead);
    EXPECT_EQ(qm::userData::totalKillCount(), kills + 1);
    Frames(1);
    EXPECT_EQ(EnemyCount(), 0);
}

// The anchor "pos_hp" and the layer "instanceUI_bottom" must be the ones that bear the name at the
// moment of the hit. A reference kept from an earlier hit would fail once the object is destroyed,
// renamed or moved.
TEST_F(EnemyTest, ANumberStandsOverTheAnchorAndUnderTheLayerThatStandAtItsHit) {
    BootStats();
    Stage("general", 0);
    Enemy& e = Make(0, {0, 0});
    engine::GameObject& obj = e.gameObject();
    engine::GameObject& ui = *qm::v::trUI_new();
    using Change = void (*)(engine::GameObject&, engine::GameObject&);  // enemy, interface root
    // The cases run on one enemy and one interface, so each change applies to the tree the earlier
    // ones left behind.
    const struct Case {
        const char* what;
        Change change;
    } cases[] = {
        {"as it is", [](engine::GameObject&, engine::GameObject&) {}},
        {"anchor moved",
         [](engine::GameObject& en, engine::GameObject&) {
             engine::Find(en, "pos_hp")->SetLocalPosition({0, 9, 0});
         }},
        {"anchor replaced",
         [](engine::GameObject& en, engine::GameObject&) {
             // The replacement is made in the same frame, so for a while two children carry the
             // name until the destroyed one leaves.
             engine::Destroy(*engine::Find(en, "pos_hp"));
             en.CreateChild("pos_hp").SetLocalPosition({0, -4, 0});
         }},
        {"anchor renamed, another taking its name",
         [](engine::GameObject& en, engine::GameObject&) {
             // The old anchor lives on at its old height under another name, so a kept pointer
             // would still be valid and give a wrong place without any error.
             engine::Find(en, "pos_hp")->SetName("old");
             en.CreateChild("pos_hp").SetLocalPosition({0, 6, 0});
         }},
        {"anchor moved under another parent",
         [](engine::GameObject& en, engine::GameObject&) {
             engine::Find(en, "pos_hp")->SetParent(*engine::Find(en, "sprite"), false);
             en.CreateChild("pos_hp").SetLocalPosition({0, 2, 0});
         }},
        {"layer renamed, another taking its name",
         [](engine::GameObject&, engine::GameObject& u) {
             // Earlier numbers stay with the renamed layer. Numbers() looks the layer up by name,
             // so it finds only a number put under the new one.
             engine::Find(u, "instanceUI_bottom")->SetName("old");
             u.CreateChild("instanceUI_bottom");
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        k.change(obj, ui);
        Frames(2);  // a destroyed anchor leaves the tree at the end of the first
        e.TakeDamage(1, "normal", "cannon");
        auto numbers = Numbers();
        ASSERT_FALSE(numbers.empty());
        engine::GameObject* n = numbers.back();
        const engine::Vec3 own = obj.position();
        // The expected point takes x and z from the enemy itself and only the height from the
        // anchor, raised by 0.5.
        const engine::Vec3 at = qm::Enemy_progress_hp::ScreenPoint(
            engine::Vec3{own.x, engine::Find(obj, "pos_hp")->position().y + 0.5f, own.z});
        EXPECT_NEAR(n->position().x, at.x, 1e-3);
        EXPECT_NEAR(n->position().y, at.y, 1e-3);
        EXPECT_EQ(n->parent(), engine::Find(ui, "instanceUI_bottom"));
    }
}

// Hits an enemy from its own Update by a schedule of damages per frame, and at every hit adds
// the one-off SpriteRed to a plain copy of the enemy's sprite tree, whose egg and body follow
// the enemy's: the copy shows what the flash must look like.
class FlashHitter : public engine::Component {
  public:
    // Plays one schedule entry per frame. The copy gets its flash before the hit, while its egg
    // and body still match the enemy's state before that hit, and takes over a hatch only
    // afterwards. Doing this per hit rather than per frame matters for {kHatch, 1}: the second
    // flash must already meet the body. Past the end of the schedule it does nothing.
    void Update() override {
        if (frame >= schedule.size()) return;
        for (float damage : schedule[frame++]) {
            mirror->AddComponent<qm::SpriteRed>();
            enemy->TakeDamage(damage, "normal", "cannon");
            mirrorBody->SetActive(engine::Find(enemy->gameObject(), "sprite/root/body")->activeSelf());
            mirrorEgg->SetActive(engine::Find(enemy->gameObject(), "sprite/root/egg")->activeSelf());
        }
    }
    // One inner list per frame, one number per hit: {{1}, {}, {1}} hits, rests a frame and hits
    // again.
    std::vector<std::vector<float>> schedule;
    size_t frame = 0;
    // The pointers are borrowed. The test fills them before the first frame runs, and destroys
    // their objects only when the schedule is used up and Update no longer follows them.
    Enemy* enemy = nullptr;
    engine::GameObject* mirror = nullptr;
    engine::GameObject* mirrorBody = nullptr;
    engine::GameObject* mirrorEgg = nullptr;
};

// Compares colours after each frame, so that start, length and overlap of the flashes must all
// agree with the copy, not just the end state.
TEST_F(EnemyTest, TheHitFlashShowsFrameByFrameWhatAFlashComponentPerHitShowed) {
    BootStats();
    Stage("general", 0);
    constexpr float kHatch = 1e6f;  // the egg's first lethal hit hatches it
    const struct Case {
        const char* name;
        std::vector<std::vector<float>> schedule;
    } cases[] = {
        {"one hit", {{1}}},
        {"two hits in one frame", {{1, 1}}},
        {"hits on consecutive frames", {{1}, {1}, {1}}},
        {"hits a frame apart", {{1}, {}, {1}}},
        {"a hit after the last flash is over", {{1}, {}, {}, {}, {1}}},
        {"a hit, then the hatch at the next frame", {{1}, {kHatch}}},
        {"the hatch and a hit in one frame, then a hit", {{kHatch, 1}, {1}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Enemy& e = Make(6, {0, 0});
        engine::GameObject& mirror = engine::CreateObject("mirror");
        engine::GameObject& root = mirror.CreateChild("root");
        engine::GameObject& mirrorBody = root.CreateChild("body");
        mirrorBody.AddComponent<engine::render::SpriteRenderer>();
        // Enemy 6 starts as an egg, so the copy starts with its body hidden and its egg shown.
        mirrorBody.SetActive(false);
        engine::GameObject& mirrorEgg = root.CreateChild("egg");
        mirrorEgg.AddComponent<engine::render::SpriteRenderer>();
        auto& hitter = engine::CreateObject("hitter").AddComponent<FlashHitter>();
        hitter.schedule = k.schedule;
        hitter.enemy = &e;
        hitter.mirror = &mirror;
        hitter.mirrorBody = &mirrorBody;
        hitter.mirrorEgg = &mirrorEgg;
        auto colour = [](engine::GameObject& o) {
            return o.GetComponent<engine::render::SpriteRenderer>()->color();
        };
        engine::GameObject& body = *engine::Find(e.gameObject(), "sprite/root/body");
        engine::GameObject& egg = *engine::Find(e.gameObject(), "sprite/root/egg");
        bool red = false;
        // Four frames past the schedule leave time for the last flash to end, which the white
        // checks below need.
        for (size_t f = 0; f < k.schedule.size() + 4; ++f) {
            Frames(1);
            EXPECT_EQ(colour(body), colour(mirrorBody)) << "body after frame " << f;
            EXPECT_EQ(colour(egg), colour(mirrorEgg)) << "egg after frame " << f;
            // A red value above 1 marks a flash. Without this check the test would also pass if
            // neither the enemy nor the copy ever changed colour.
            red = red || colour(mirrorBody).r > 1 || colour(mirrorEgg).r > 1;
        }
        EXPECT_TRUE(red) << "the copy flashed";
        EXPECT_EQ(colour(body), (engine::Color{1, 1, 1, 1}));
        EXPECT_EQ(colour(egg), (engine::Color{1, 1, 1, 1}));
        for (engine::GameObject* o : {&e.gameObject(), &mirror, &hitter.gameObject()}) engine::Destroy(*o);
        Frames(1);
    }
}

// The key reads as enemy id and count: "spawn_7_x3" brings three of enemy 7, "x0" brings none, and
// a key without a count brings one.
TEST_F(EnemyTest, SpawnKeysBringTheirCountOfEnemiesAroundTheDeadOne) {
    BootStats();
    Stage("general", 0);
    struct Case {
        const char* key;
        int count;
    } cases[] = {{"spawn_7_x3", 3}, {"spawn_7_x0", 0}, {"spawn_7", 1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.key);
        // The enemy dies away from the origin, so that enemies spawned at the origin instead of
        // around it would fail the distance checks.
        Enemy& e = Make(0, {50, 0});
        e.enemy_skill.Init_skills({k.key});
        e.TakeDamage(1e6f, "normal", "cannon");
        // Counted with no frame in between: the spawn happens within the lethal hit, and the dead
        // enemy no longer counts.
        ASSERT_EQ(EnemyCount(), k.count);
        for (Enemy* s : Live()) {
            EXPECT_EQ(s->enemy_id, 7);
            EXPECT_LE(std::abs(s->gameObject().position().x - 50), 2.0f);
            EXPECT_LE(std::abs(s->gameObject().position().y), 2.0f);
            engine::Destroy(s->gameObject());
        }
        Frames(1);
    }
}

TEST(EnemiesMapType, ChallengesPlayTheWavesOfTheirKind) {
    struct Case {
        const char* selected;
        const char* waves;
    } cases[] = {{"challenge_chip", "tiny"},     {"challenge_part", "tiny"},
                 {"challenge_tower", "general"}, {"challenge_artifact", "general"},
                 {"infinite", "infinite"},       {"boss", "boss"}};
    for (const Case& k : cases) EXPECT_EQ(qm::Enemies::Map_type_of(k.selected), k.waves) << k.selected;
}

// Entries match exactly, so "fly " with a trailing space sets nothing. Of two spawn keys the first
// wins, and a new Init_skills call replaces the key kept from an earlier one.
TEST(EnemySkill, FlagsComeFromExactEntriesAndTheFirstSpawnAndHealKeys) {
    qm::Enemy_skill s;
    s.Init_skills({"spawn_7_x3"});
    EXPECT_TRUE(s.isSkill_spawn);
    EXPECT_EQ(s.raw_skill_spawn, "spawn_7_x3");
    EXPECT_FALSE(s.is_fly || s.is_shift || s.isSkill_cloaking || s.is_egg || s.isSkill_heal);
    s.Init_skills({"fly "});
    EXPECT_FALSE(s.is_fly);
    s.Init_skills({"fly", "resistance_punch", "heal_40%", "cloaking", "spawn_9_x2", "spawn_8"});
    EXPECT_TRUE(s.is_fly && s.is_resistance_punch && s.isSkill_cloaking && s.isSkill_heal);
    EXPECT_FALSE(s.is_resistance_bow);
    EXPECT_EQ(s.raw_skill_spawn, "spawn_9_x2");
    EXPECT_EQ(s.raw_skill_heal, "heal_40%");
}

TEST_F(EnemyTest, MalformedSpawnAndHealKeysAreLoggedAndHaveNoEffect) {
    BootStats();
    struct Case {
        const char* key;
    } cases[] = {{"spawn_x_x2"}, {"spawn_7_xa"}, {"spawn_"}, {"heal_3a%"}, {"heal_%"}, {"heal"}};
    for (const Case& k : cases) {
        // The error is announced before Init_skills runs, because the key is read and logged
        // inside that call. The expected text ends with the key, so the log must name the faulty
        // entry.
        game->ExpectError(std::string("expected): ") + k.key);
        qm::Enemy_skill s;
        s.Init_skills({k.key});
        EXPECT_FALSE(s.isSkill_spawn) << k.key;
        EXPECT_FALSE(s.isSkill_heal) << k.key;
    }
    int id = 0, count = 0;
    float percent = 0;
    // The well-formed counterparts: ids may have several digits and a heal percentage may have a
    // fraction.
    EXPECT_TRUE(qm::Enemy_skill::Parse_spawn("spawn_12_x4", id, count));
    EXPECT_EQ(id, 12);
    EXPECT_EQ(count, 4);
    EXPECT_TRUE(qm::Enemy_skill::Parse_heal("heal_12.5%", percent));
    EXPECT_FLOAT_EQ(percent, 12.5f);
}

// The limit itself is outside: 4.99 units from the edge counts as at the base, exactly 5 does not.
TEST_F(EnemyTest, TheBattleIsLostUnderFiveFromTheBaseEdge) {
    BootStats();
    Stage("general", 0);
    LoadMap();
    Enemy& e = Make(0, {100, 0});
    float edge = base.x - 5;  // the tower's box is one cell wide
    e.gameObject().SetPosition({edge - 4.99f, 0, 0});
    EXPECT_TRUE(e.isAtBase());
    e.gameObject().SetPosition({edge - 5.0f, 0, 0});
    EXPECT_FALSE(e.isAtBase());
}

// The reach is measured from the box the tower has now: after an enemy has asked once, its
// "col_unit" box is replaced by one twice as wide, or the tower by another with such a box.
TEST_F(EnemyTest, TheReachFollowsTheTowersBoxWhenItIsReplaced) {
    BootStats();
    Stage("general", 0);
    LoadMap();
    qm::Battle::isPause = true;  // an enemy within reach does not end the battle here
    enum class Change { DestroyBox, RenameBox, NewTower };
    for (Change change : {Change::DestroyBox, Change::RenameBox, Change::NewTower}) {
        SCOPED_TRACE(static_cast<int>(change));
        // Read anew in each pass, since a pass may have put another tower in its place.
        engine::GameObject* tower = qm::Map::objLifetower.Get();
        engine::GameObject* old = engine::Find(*tower, "col_unit");
        Enemy& e = Make(0, {100, 0});
        const float edge = base.x - 5;
        e.gameObject().SetPosition({edge - 4.99f, 0, 0});
        // Asking here makes the enemy use the old box once, so that anything it remembers about
        // that box would show after the change.
        ASSERT_TRUE(e.isAtBase());
        if (change == Change::NewTower) {
            engine::GameObject& other = engine::CreateObject("lifetower", tower->parent());
            other.SetPosition(tower->position());
            other.SetLocalScale(qm::v::default_size);
            tower = &other;
            // The old tower stays in the scene with its own box; this assignment alone makes the
            // other one count.
            qm::Map::objLifetower = other;
        } else if (change == Change::DestroyBox) {
            engine::Destroy(*old);
        } else {
            // The renamed box keeps its collider and size, so the name alone decides which box is
            // measured.
            old->SetName("col_old");
        }
        // A cell is 10 units wide, so doubling the box moves its edge from 5 to 10 units before
        // the base. The reach then begins at base.x - 15, which the two positions below enclose.
        tower->CreateChild("col_unit").AddComponent<engine::BoxCollider2D>().SetSize({2, 2});
        Frames(1);
        e.gameObject().SetPosition({edge - 5 - 4.99f, 0, 0});
        EXPECT_TRUE(e.isAtBase());
        e.gameObject().SetPosition({edge - 5 - 5.0f, 0, 0});
        EXPECT_FALSE(e.isAtBase());
        // The next case starts from a one-cell box again.
        engine::Destroy(*engine::Find(*tower, "col_unit"));
        tower->CreateChild("col_unit").AddComponent<engine::BoxCollider2D>().SetSize({1, 1});
        engine::Destroy(e.gameObject());
        Frames(1);
    }
}

TEST_F(EnemyTest, AnEnemyWalksToTheBaseAndStopsWithinReach) {
    BootStats();
    Stage("general", 0);
    LoadMap();
    // A paused battle is not lost again, so the enemy only walks.
    qm::Battle::isPause = true;
    Enemy& e = Make(1, spawn);  // the fastest walker
    EXPECT_EQ(e.targetType, "base");
    EXPECT_TRUE(e.isPath());
    ASSERT_TRUE(RunUntil([&] { return e.isAtBase(); }, 40));
    EXPECT_EQ(e.targetType, "base");
    // Reaching the base and halting are separate steps; these frames let the enemy's update stop
    // the agent.
    Frames(2);
    EXPECT_TRUE(e.agent->isStopped());
}

TEST_F(EnemyTest, ABlockedEnemyTargetsTheBlockingUnitAndShootsIt) {
    BootStats();
    Stage("general", 0);
    LoadMap();
    engine::GameObject& unit = PlaceBlocker({0, 0});
    Frames(1);

    Enemy& e = Make(1, spawn);
    // Blocking is handled over two frames: in the first the target type turns to "unit", in the
    // second the unit itself is picked.
    Frames(1);
    EXPECT_FALSE(e.isPath());
    EXPECT_EQ(e.targetType, "unit");
    Frames(1);
    ASSERT_TRUE(e.targetUnit);
    EXPECT_EQ(&e.targetUnit->gameObject(), &unit);
    // The shot component sits on the enemy's own object, so its appearance there is the sign that
    // the enemy has fired.
    ASSERT_TRUE(RunUntil([&] { return e.gameObject().GetComponent<qm::Enemy_bullet>() != nullptr; }, 40));
    EXPECT_LT(e.distanceToUnit(), e.range);
    EXPECT_TRUE(e.agent->isStopped());

    // The unit is gone: the enemy returns to the base with a complete path.
    e.targetUnit->isDead = true;
    engine::Destroy(unit);
    Frames(2);
    // The new path is asked for directly here; the tests below go through the controller, which
    // does it for all enemies.
    e.NewPath();
    EXPECT_EQ(e.targetType, "base");
    EXPECT_TRUE(e.isPath());
}

// The enemy stands between the two units, so only the one at 0 blocks it. Removing the other does
// not open its way, and it must end up at the same blocker after trying the base.
TEST_F(EnemyTest, AfterAUnitDiesEveryEnemyTriesTheBaseAgainAndABlockedOneSearchesAnew) {
    BootStats();
    Stage("general", 0);
    LoadMap();
    engine::GameObject& blocker = PlaceBlocker({0, 0});
    engine::GameObject& other = PlaceBlocker({-100, 0});
    Frames(1);
    // Near the blocker and past the other unit, which no longer stands in its way.
    Enemy& e = Make(1, {-30, 0});
    Frames(2);
    ASSERT_TRUE(e.targetUnit);
    EXPECT_EQ(&e.targetUnit->gameObject(), &blocker);

    qm::Enemies& c = Controller();
    engine::Destroy(other);
    // The target is reset first and the paths are planned after it. The checks that follow run
    // without a frame, so the target, the dropped unit and the released agent must all change
    // within these calls.
    c.Set_targetBaseAll();
    c.RepathAgents();
    EXPECT_EQ(e.targetType, "base");
    EXPECT_FALSE(e.targetUnit);
    EXPECT_FALSE(e.agent->isStopped());
    Frames(1);
    EXPECT_EQ(e.targetType, "unit");
    Frames(1);
    ASSERT_TRUE(e.targetUnit);
    EXPECT_EQ(&e.targetUnit->gameObject(), &blocker);
}

// A crowd larger than one frame's share of new paths: a unit that cuts the corridor reaches
// the enemies a share a frame, and in the end every one of them stops at it; once it is gone
// every one walks to the base again.
TEST_F(EnemyTest, AfterAPlacementACrowdPlansItsNewPathsAShareAFrameAndEveryEnemyStopsAtTheBlock) {
    BootStats();
    Stage("general", 0);
    LoadMap();
    constexpr int kShare = qm::Enemies::kRepathsPerFrame;
    std::vector<Enemy*> crowd;
    // Three full shares, placed one unit apart to the left of the block, so that the planning has
    // to spread over several frames.
    for (int i = 0; i < 3 * kShare; ++i) crowd.push_back(&Make(0, {-150.0f + static_cast<float>(i), 0}));
    Frames(1);
    auto blocked = [&] {
        int n = 0;
        for (Enemy* e : crowd) n += !e->isPath();
        return n;
    };
    ASSERT_EQ(blocked(), 0);

    engine::GameObject& unit = PlaceBlocker({0, 0});
    qm::Enemies& c = Controller();
    c.RepathAgents();
    EXPECT_EQ(blocked(), kShare) << "the first share plans in the placement's frame";
    Frames(1);
    EXPECT_GE(blocked(), 2 * kShare);
    EXPECT_LT(blocked(), 3 * kShare) << "the rest waits for later frames";
    Frames(2);
    EXPECT_EQ(blocked(), 3 * kShare) << "every enemy has its new path three frames on";
    RunGame(3);
    for (Enemy* e : crowd) {
        EXPECT_EQ(e->targetType, "unit");
        EXPECT_LT(e->gameObject().position().x, 0.0f) << "no enemy passes the block";
    }

    // The unit is gone: every enemy plans a complete path to the base again.
    unit.GetComponent<qm::Unit>()->isDead = true;
    engine::Destroy(unit);
    Frames(1);
    c.Set_targetBaseAll();
    c.RepathAgents();
    // Two frames are enough for three shares, as RepathAgents plans the first one itself.
    Frames(2);
    EXPECT_EQ(blocked(), 0);
    std::vector<float> before;
    // The base lies to the right, so a larger x for each enemy shows that it walks again and does
    // not merely hold a path.
    for (Enemy* e : crowd) before.push_back(e->gameObject().position().x);
    RunGame(2);
    for (size_t i = 0; i < crowd.size(); ++i) {
        EXPECT_EQ(crowd[i]->targetType, "base");
        EXPECT_GT(crowd[i]->gameObject().position().x, before[i]) << "enemy " << i << " walks on to the base";
    }
}

TEST_F(EnemyTest, APunchKnocksBackAFifthAsFarWithThePunchResistance) {
    BootStats();
    Stage("general", 0);
    LoadMap();
    // Returns the farthest distance an enemy is pushed to the right. The force comes from one unit
    // to its left, and the peak is sampled until isSync returns, which marks the end of the push.
    auto push = [&](int id) {
        Enemy& e = Make(id, {0, 0});
        Frames(2);
        float x0 = e.gameObject().position().x;
        e.ApplyForce(x0 - 1, 0);
        EXPECT_FALSE(e.isSync);
        float peak = 0;
        RunUntil(
            [&] {
                peak = std::max(peak, e.gameObject().position().x - x0);
                return e.isSync;
            },
            5);
        EXPECT_TRUE(e.isSync);
        EXPECT_FALSE(e.agent->isStopped());
        engine::Destroy(e.gameObject());
        Frames(1);
        return peak;
    };
    float plain = push(0);
    float resisted = push(12);
    // The plain push must be a real one before it is used as the divisor; a tiny value would make
    // the ratio meaningless.
    EXPECT_GT(plain, 1.0f);
    EXPECT_NEAR(resisted / plain, 0.2f, 0.08f);
}

}  // namespace
}  // namespace enemytest
