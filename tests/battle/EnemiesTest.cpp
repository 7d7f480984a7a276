/*
 * Runs stages with an altered wave sheet and checks when waves change, how many enemies they bring
 * and when the stage counts as cleared. A battle test calls Boot with a function that edits the
 * sheets, then Stage and LoadMap, and only then takes the controller and calls Start_wave. A wave
 * puts spawner components on the system object, and these make enemies as game time is advanced.
 * The tests therefore read both the controller and the spawners, while the two EnemiesCount tests
 * call static functions and need no world.
 */
#include <algorithm>
#include <set>

#include "battle/EnemyWorld.h"
#include "battle/Enemy_generator_default.h"
#include "battle/Enemy_generator_fixed.h"
#include "engine/Random.h"

namespace enemytest {
namespace {

using qm::Enemies;

class EnemiesTest : public EnemyWorld {};

// General stage 0 with its own figures; the fixed-wave columns stay unless the test sets them.
void GeneralStage(nlohmann::json& d, int waves, int period, int min, int max) {
    SetCell(d, "wave_general", 0, "wave_max", std::to_string(waves));
    SetCell(d, "wave_general", 0, "wave_duration", std::to_string(period));
    SetCell(d, "wave_general", 0, "enemy_min", std::to_string(min));
    SetCell(d, "wave_general", 0, "enemy_max", std::to_string(max));
    // Wave 99 lies beyond the wave counts used here, so no fixed wave comes by default. A test
    // that wants one must write these cells after calling this function, or its values are
    // overwritten.
    SetCell(d, "wave_general", 0, "fixed_wave", "99");
    SetCell(d, "wave_general", 0, "fixed_enemy", "0");
    SetCell(d, "wave_general", 0, "fixed_count", "1");
}

// More than one spawner can be listed around a wave change, and one that is already being
// destroyed may still be among them, so callers check for that.
std::vector<qm::Enemy_generator_default*> Defaults() {
    return qm::v::trSystem()->GetComponents<qm::Enemy_generator_default>();
}

// The count is a + (b - a) x wave / (c + 1), rounded down and held at b. For 4, 10, 10 at wave 5
// that is 4 + 6 x 5/11 = 6.7, so 6; at wave 50 it would be 31 and is held at 10. For 3, 60, 999 at
// wave 500 it is 3 + 57 x 0.5 = 31.5, so 31.
TEST(EnemiesCount, OrdinaryCountGrowsFromMinToMaxOverTheWaves) {
    struct Case {
        int a, b, c, wave, count;
    } cases[] = {
        {4, 10, 10, 0, 4},   {4, 10, 10, 5, 6},   {4, 10, 10, 9, 8},
        {4, 10, 10, 11, 10}, {4, 10, 10, 50, 10}, {3, 60, 999, 500, 31},
    };
    for (const Case& k : cases)
        EXPECT_EQ(Enemies::Count_of_wave(k.a, k.b, k.c, k.wave), k.count) << "wave " << k.wave;
}

TEST(EnemiesCount, InfiniteCandidatesWalkTheListAndWeightTheSecondFromWaveEleven) {
    const std::vector<int> L{10, 11, 12, 13, 14, 15};
    engine::Random random(7);
    struct Case {
        // The pair of neighbouring ids moves along the list with the wave: it starts at position 0
        // for wave 5, at 2 for wave 50 and at 4, the last possible pair of six, for wave 100.
        int wave, first, second;
    } cases[] = {{0, 10, 11}, {5, 10, 11}, {50, 12, 13}, {100, 14, 15}};
    for (const Case& k : cases) {
        auto ids = Enemies::Candidates_infinite(L, k.wave, random);
        ASSERT_GE(ids.size(), 2u) << "wave " << k.wave;
        EXPECT_EQ(ids[0], k.first);
        EXPECT_EQ(ids[1], k.second);
        if (k.wave <= 10) {
            EXPECT_EQ(ids.size(), 2u) << "wave " << k.wave;
        }
    }
    // Past wave 100 the whole list is returned in its own order.
    EXPECT_EQ(Enemies::Candidates_infinite(L, 101, random), L);
    int doubled = 0;
    for (int i = 0; i < 400; ++i) {
        auto ids = Enemies::Candidates_infinite(L, 60, random);
        // A third entry repeats the second id, which raises its share in a uniform draw from one
        // half to two thirds.
        if (ids.size() == 3) {
            ++doubled;
            EXPECT_EQ(ids[2], ids[1]);
        }
    }
    // An even chance gives about 200 of 400 with a standard deviation of 10, so these bounds leave
    // five deviations on either side.
    EXPECT_GT(doubled, 150);
    EXPECT_LT(doubled, 250);
}

TEST_F(EnemiesTest, WaveLabelsAdvanceOncePerPeriodAndTheTenthIsFinal) {
    Boot([](nlohmann::json& d) { GeneralStage(d, 10, 20, 1, 1); });
    Stage("general", 0);
    LoadMap();
    Enemies& e = Controller();
    e.Start_wave();
    EXPECT_EQ(qm::Battle::t_wave->text(), "1 / 10");
    EXPECT_EQ(e.sec_period, 20);
    // After 4 s there are 16 s left and the label is still empty. At 5.5 s the remaining 14.5 s
    // are under 15, so it appears, rounded down to 14.
    RunGame(4.0);
    EXPECT_EQ(qm::Battle::t_waveLeftTime->text(), "");
    RunGame(1.5);
    EXPECT_EQ(qm::Battle::t_waveLeftTime->text(), "14");
    // wave_id counts from 0 and the label from 1, so id 1 reads "2 / 10". The loop stops at id 8
    // because the tenth wave, id 9, has its own label and is checked below.
    for (int w = 1; w <= 8; ++w) {
        ASSERT_TRUE(RunUntil([&] { return e.wave_id == w; }, 21)) << "wave " << w;
        EXPECT_EQ(qm::Battle::t_wave->text(), std::to_string(w + 1) + " / 10");
        EXPECT_FALSE(e.isEnd_wave);
    }
    // The period is counted strictly: a wave lasts a little over 20 s.
    double started = engine::Time::time();
    ASSERT_TRUE(RunUntil([&] { return e.wave_id == 9; }, 21));
    EXPECT_GT(engine::Time::time() - started, 20.0);
    EXPECT_EQ(qm::Battle::t_wave->text(), "Final");
    EXPECT_TRUE(e.isEnd_wave);
    // The clock stops with the final wave; a period of 15 s or more leaves no countdown.
    float timer = e.timer;
    // Longer than a whole period, so a clock that still ran would have changed both the wave and
    // the timer.
    RunGame(25);
    EXPECT_EQ(e.wave_id, 9);
    EXPECT_EQ(e.timer, timer);
    EXPECT_EQ(qm::Battle::t_waveLeftTime->text(), "");
}

TEST_F(EnemiesTest, ATwoWaveStageRunsTwoWavesTheSecondFinal) {
    Boot([](nlohmann::json& d) { GeneralStage(d, 2, 10, 1, 1); });
    Stage("general", 0);
    LoadMap();
    Enemies& e = Controller();
    e.Start_wave();
    EXPECT_EQ(qm::Battle::t_wave->text(), "1 / 2");
    // A short period shows its countdown and keeps it frozen through the final wave.
    ASSERT_TRUE(RunUntil([&] { return e.isEnd_wave; }, 11));
    EXPECT_EQ(qm::Battle::t_wave->text(), "Final");
    // The final wave starts with its full 10 s left, which is under the 15 s limit, so the label
    // is shown and then stays.
    EXPECT_EQ(qm::Battle::t_waveLeftTime->text(), "10");
    RunGame(2);
    EXPECT_EQ(qm::Battle::t_waveLeftTime->text(), "10");
}

TEST_F(EnemiesTest, TheGeneralFirstWaveDrawsFromItsOwnListAndAFixedWaveHalvesTheOrdinaryCount) {
    Boot([](nlohmann::json& d) {
        GeneralStage(d, 10, 10, 4, 10);
        SetCell(d, "wave_general", 0, "default_enemy_first", "3");
        SetCell(d, "wave_general", 0, "default_enemy", "1,2");
        // This column counts waves from 1, so 2 means wave_id 1; the first wave still has no fixed
        // spawner.
        SetCell(d, "wave_general", 0, "fixed_wave", "2");
        SetCell(d, "wave_general", 0, "fixed_enemy", "9");
        SetCell(d, "wave_general", 0, "fixed_count", "2");
    });
    Stage("general", 0);
    LoadMap();
    Enemies& e = Controller();
    e.Start_wave();
    auto first = Defaults();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0]->targetItemIds, std::vector<int>{3});
    EXPECT_EQ(first[0]->targetCount, 3);  // four, the first already made
    EXPECT_EQ(qm::v::trSystem()->GetComponent<qm::Enemy_generator_fixed>(), nullptr);

    ASSERT_TRUE(RunUntil([&] { return e.wave_id == 1; }, 11));
    auto* fixed = qm::v::trSystem()->GetComponent<qm::Enemy_generator_fixed>();
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(fixed->targetItemId, 9);
    qm::Enemy_generator_default* second = nullptr;
    // The first wave's spawner may still be listed after the change. It is told apart by its list,
    // {3}, and by the mark of destruction.
    for (auto* g : Defaults())
        if (!g->IsBeingDestroyed() && g->targetItemIds != std::vector<int>{3}) second = g;
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->targetItemIds, (std::vector<int>{1, 2}));
    // 4 + 6 × 1/11 = 4.5 gives 4, halved to 2; one made at once.
    EXPECT_EQ(second->targetCount, 1);
}

TEST_F(EnemiesTest, SpawnsComeOneIntervalApartTheFirstAtOnce) {
    Boot([](nlohmann::json& d) { GeneralStage(d, 10, 30, 10, 10); });
    Stage("general", 0);
    LoadMap();
    Enemies& e = Controller();
    double start = engine::Time::time();
    e.Start_wave();
    EXPECT_EQ(EnemyCount(), 1);
    EXPECT_NEAR(Defaults()[0]->interval, 2.7, 1e-5);
    // The first enemy is made inside Start_wave, before the loop can see it, so its time is
    // entered by hand as 0.
    std::vector<double> times{0};
    RunUntil(
        [&] {
            // Notes at most one time per check, which is enough because spawns lie 2.7 s apart.
            // The tenth is due at 9 x 2.7 = 24.3 s, inside the limit of 28 and before the period
            // of 30 s ends.
            if (EnemyCount() > static_cast<int>(times.size())) times.push_back(engine::Time::time() - start);
            return times.size() == 10;
        },
        28);
    ASSERT_EQ(times.size(), 10u);
    for (size_t i = 1; i < times.size(); ++i) {
        double gap = times[i] - times[i - 1];
        EXPECT_GE(gap, 2.7 - 1e-6) << "spawn " << i;
        // A spawn can only happen on a frame, so it may come late by up to two sixtieths of a
        // second; the tiny allowance below 2.7 is for rounding.
        EXPECT_LE(gap, 2.7 + 2.0 / 60) << "spawn " << i;
    }
    RunGame(0.1);
    EXPECT_TRUE(Defaults().empty() || Defaults()[0]->IsBeingDestroyed()) << "the spent spawner stops";
}

TEST_F(EnemiesTest, PausedSpawningKeepsItsTimerAndAgentsResumeOnePerFrame) {
    Boot([](nlohmann::json& d) { GeneralStage(d, 10, 30, 10, 10); });
    Stage("general", 0);
    LoadMap();
    Enemies& e = Controller();
    e.Start_wave();
    RunUntil([&] { return EnemyCount() == 3; }, 10);
    RunGame(1.0);
    e.Pause_spawn();
    e.Pause_agentAll();
    for (qm::Enemy* x : Live()) EXPECT_TRUE(x->agent->isStopped());
    // The third enemy came about 5.4 s after the start and 1 s has passed since, so about 1 s of
    // the 2.7 s interval is used up. The 10 s pause would have room for three more spawns if the
    // timer ran.
    float timer = Defaults()[0]->timer;
    RunGame(10);
    EXPECT_EQ(EnemyCount(), 3);
    EXPECT_EQ(Defaults()[0]->timer, timer);
    // The wave clock does not stop for a placement.
    EXPECT_GT(e.timer, 15);

    // The resume walks the enemies one per frame: the first moves at once, the others wait.
    e.Pause_agentAll();
    e.Resume_agents();
    e.Resume_spawn();
    EXPECT_FALSE(Live()[0]->agent->isStopped());
    EXPECT_TRUE(Live()[1]->agent->isStopped());
    EXPECT_TRUE(Live()[2]->agent->isStopped());
    // The next spawn comes the rest of the interval after the resume.
    RunGame(2.7 - timer - 0.1);
    // With about 1 s already used, some 1.7 s remain. This check falls 0.1 s before the spawn is
    // due and the next one 0.1 s after it.
    EXPECT_EQ(EnemyCount(), 3);
    RunGame(0.2);
    EXPECT_EQ(EnemyCount(), 4);
}

// Regression (F1): the five enemies of a group step each take their own runtime id.
TEST_F(EnemiesTest, AGroupStepBringsFiveEnemiesWithTheirOwnIds) {
    Boot([](nlohmann::json& d) {
        // A minimum and maximum of 0 keep ordinary enemies out, so the ones counted come from the
        // fixed wave alone: 3 steps of five make 15.
        GeneralStage(d, 10, 10, 0, 0);
        SetCell(d, "wave_general", 0, "fixed_wave", "1");
        SetCell(d, "wave_general", 0, "fixed_enemy", "7");
        SetCell(d, "wave_general", 0, "fixed_count", "3");
    });
    Stage("general", 0);
    LoadMap();
    Enemies& e = Controller();
    e.Start_wave();
    EXPECT_EQ(EnemyCount(), 5);
    ASSERT_TRUE(RunUntil([&] { return EnemyCount() == 15; }, 9.5));
    // A set drops duplicates, so a size of 15 at the end proves that no two enemies share an id.
    std::set<int> ids;
    for (qm::Enemy* x : Live()) {
        EXPECT_EQ(x->enemy_id, 7);
        ids.insert(x->unique_id);
        EXPECT_EQ(x->gameObject().name(), std::to_string(x->unique_id));
    }
    EXPECT_EQ(ids.size(), 15u);
    // One death gives back only its own id.
    qm::Enemy* victim = Live()[0];
    int freed = victim->unique_id;
    victim->TakeDamage(1e9f, "normal", "cannon");
    Frames(1);
    // The freed id is handed out again before a fresh one. The fallback of -1 turns an empty
    // result into a failed comparison.
    EXPECT_EQ(qm::UniqueIds::get_newId().value_or(-1), freed);
}

TEST_F(EnemiesTest, ABossGroupOfNoneSoundsAndBringsNoEnemy) {
    Boot([](nlohmann::json& d) {
        GeneralStage(d, 10, 10, 0, 0);
        SetCell(d, "wave_general", 0, "fixed_wave", "1");
        SetCell(d, "wave_general", 0, "fixed_enemy", "100");
        SetCell(d, "wave_general", 0, "fixed_count", "0");
    });
    Stage("general", 0);
    LoadMap();
    Controller().Start_wave();
    // Nine of the ten seconds of the wave, long enough for a late group to show itself.
    RunGame(9);
    EXPECT_EQ(EnemyCount(), 0);
    EXPECT_EQ(qm::v::trSystem()->GetComponent<qm::Enemy_generator_fixed>(), nullptr);
}

TEST_F(EnemiesTest, TheClearIsDueOnceTheFinalWaveHasBegunAndTheFieldIsEmpty) {
    Boot([](nlohmann::json& d) { GeneralStage(d, 1, 10, 3, 3); });
    Stage("general", 0);
    LoadMap();
    Enemies& e = Controller();
    // The final wave starts only after the first period even with wave_max 1, which gives the test
    // a stretch of time in which an empty field must not count as a clear.
    e.Start_wave();
    Frames(2);
    EXPECT_FALSE(e.isClear_due());
    for (qm::Enemy* x : Live()) x->TakeDamage(1e9f, "normal", "cannon");
    Frames(1);
    EXPECT_EQ(e.count(), 0);
    EXPECT_FALSE(e.isClear_due()) << "an empty field before the final wave is no clear";
    ASSERT_TRUE(RunUntil([&] { return e.isEnd_wave; }, 11));
    Frames(1);
    ASSERT_GT(e.count(), 0);  // the final wave's first enemy came at once
    EXPECT_FALSE(e.isClear_due());
    for (qm::Enemy* x : Live()) x->TakeDamage(1e9f, "normal", "cannon");
    Frames(1);
    // Its spawner still has enemies to make, but the field is empty.
    EXPECT_TRUE(e.isClear_due());
    // The field is still empty and the final wave still runs, so the pause alone holds the clear
    // back.
    qm::Battle::isPause = true;
    EXPECT_FALSE(e.isClear_due());
}

// Regression (F2): the enemies the tear-down destroys give their runtime ids back, and no
// spawner of the ended battle is left to spawn into the next one.
TEST_F(EnemiesTest, TheTearDownReleasesEveryIdAndLeavesNoSpawner) {
    Boot([](nlohmann::json& d) { GeneralStage(d, 10, 10, 6, 6); });
    Stage("general", 0);
    LoadMap();
    Enemies& e = Controller();
    e.Start_wave();
    RunUntil([&] { return EnemyCount() == 3; }, 5);
    // Puts a live enemy on the controller's cloaking list, so the tear-down also has to cope with
    // an entry there.
    e.Add_resist_cloaking_enemy(*Live()[0]);
    e.End();
    // The destruction is carried out on the frame. After it the controller is gone and the
    // reference e must not be used.
    Frames(1);
    EXPECT_EQ(Enemies::Get(), nullptr);
    EXPECT_EQ(EnemyCount(), 0);
    EXPECT_TRUE(Defaults().empty());
    // Getting 0 shows that the ids of the three enemies were released. The call takes that id
    // itself, which is why exactly one is in use on the next line.
    EXPECT_EQ(qm::UniqueIds::get_newId().value_or(-1), 0);
    EXPECT_EQ(qm::UniqueIds::ids.size(), 1u);
    // The first three enemies came within 5 s, so a spawner left behind would show up in this
    // time.
    RunGame(5);
    EXPECT_EQ(EnemyCount(), 0);
}

}  // namespace
}  // namespace enemytest
