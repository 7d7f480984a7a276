#include "battle/EnemyWorld.h"
#include "battle/Enemy_bullet.h"
#include "battle/Enemy_progress_coolAtk.h"
#include "battle/Enemy_progress_hp.h"
#include "battle/Unit.h"
#include "engine/ui/Image.h"

namespace enemytest {
namespace {

using qm::Enemy;

class EnemyShotTest : public EnemyWorld {
  protected:
    qm::Unit& PlaceUnit(engine::Vec2 at) {
        engine::GameObject& unit =
            engine::CreateObject("unit", engine::Find(*qm::v::trIngame(), "layout/ally"));
        unit.SetPosition({at.x, at.y, 0});
        unit.SetLocalScale(qm::v::default_size);
        return unit.AddComponent<qm::Unit>();
    }
    // A shot made as the enemy makes one: the projectile at the enemy, the shot on its object.
    engine::Ref<engine::GameObject> Fire(Enemy& e) {
        engine::GameObject* obj =
            engine::Instantiate("new/bullet/enemy_bullet", nullptr, e.gameObject().position());
        e.gameObject().AddComponent<qm::Enemy_bullet>().Init(*obj);
        return obj;
    }
};

TEST_F(EnemyShotTest, AShotFliesToItsTargetFollowingItAndEndsWithoutOne) {
    Boot();
    Stage("general", 0);
    Enemy& e = Make(0, {0, 0});
    // The enemy's own update would drop the target here (no blocked way), so it is held still.
    e.SetEnabled(false);
    qm::Unit& unit = PlaceUnit({30, 0});
    e.targetUnit = unit;
    auto shot = Fire(e);
    EXPECT_EQ(shot->parent(), engine::Find(*qm::v::trIngame(), "layout/bullet"));
    // 150 units a second: 30 units take 0.2 s; the unit steps aside halfway and is still met.
    RunGame(0.1);
    ASSERT_TRUE(shot);
    EXPECT_NEAR(shot->position().x, 15, 3);
    unit.gameObject().SetPosition({30, 10, 0});
    engine::Vec3 last{};
    RunUntil(
        [&] {
            if (shot) last = shot->position();
            return !shot;
        },
        1);
    EXPECT_FALSE(shot);
    EXPECT_NEAR(last.x, 30, 1.01f);
    EXPECT_NEAR(last.y, 10, 1.01f);
    EXPECT_EQ(e.gameObject().GetComponent<qm::Enemy_bullet>(), nullptr);

    // The target is gone while the shot flies: the shot vanishes at once.
    auto second = Fire(e);
    Frames(2);
    ASSERT_TRUE(second);
    e.targetUnit = nullptr;
    Frames(2);
    EXPECT_FALSE(second);
    // The enemy's death takes its shots with it.
    e.targetUnit = unit;
    auto third = Fire(e);
    Frames(1);
    e.TakeDamage(1e9f, "normal", "cannon");
    Frames(1);
    EXPECT_FALSE(third);
}

TEST_F(EnemyShotTest, TheBarsFollowThePlayerSettingAndHideWhenFull) {
    Boot();
    Stage("general", 0);
    struct Case {
        bool setting;
    } cases[] = {{true}, {false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.setting);
        qm::userData::is_progressBar(k.setting);
        Enemy& e = Make(11, {0, 0});
        auto* hp = e.gameObject().GetComponent<qm::Enemy_progress_hp>();
        auto* cool = e.gameObject().GetComponent<qm::Enemy_progress_coolAtk>();
        ASSERT_TRUE(hp && hp->objHp && cool && cool->objCoolAtk);
        EXPECT_EQ(hp->objHp->parent(), qm::Enemy_progress_hp::Layer());
        EXPECT_FALSE(hp->tr_progress->activeSelf()) << "a full bar is hidden";
        e.TakeDamage(1, "normal", "cannon");
        EXPECT_EQ(hp->tr_progress->activeSelf(), k.setting);
        EXPECT_FLOAT_EQ(hp->imgHp_bar->fillAmount(), k.setting ? e.hp / e.hp_max : 1);
        hp->Show_buffStun(true);
        EXPECT_EQ(engine::Find(*hp->objHp, "effect/stun")->activeSelf(), k.setting);
        EXPECT_EQ(hp->buff_names, std::vector<std::string>{"stun"});
        // The cooldown bar fills while the enemy reloads.
        RunGame(0.5);
        EXPECT_EQ(cool->objCoolAtk->activeSelf(), k.setting);
        if (k.setting) {
            EXPECT_NEAR(cool->imgCoolAtk_bar->fillAmount(), 0.5f / e.cool_attack, 0.05f);
        }
        // Destroying the enemy takes its floating bars with it.
        engine::Ref<engine::GameObject> floating = hp->objHp;
        engine::Destroy(e.gameObject());
        Frames(2);
        EXPECT_FALSE(floating);
    }
}

}  // namespace
}  // namespace enemytest
