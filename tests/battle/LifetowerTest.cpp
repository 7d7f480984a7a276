/*
 * Checks the life tower from its template to its selection by a tap. The fixture adds a
 * cooldown-bar template if the game has none, and MakeLifetower stores a stat record, instantiates
 * the template and runs Init on the new component. The tests then read the tower's state next to
 * the children that show it: the selector, the range sprite and the outline.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/Battle.h"
#include "battle/Lifetower.h"
#include "battle/Lifetower_progress_coolAtk.h"
#include "battle/TowerWorld.h"
#include "engine/Layers.h"
#include "engine/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"

using namespace qm;

namespace qmtest {
namespace {

class LifetowerWorld : public TowerWorld {
  protected:
    LifetowerWorld() {
        // The shared cooldown-bar asset, in the shape the bar reads.
        if (!engine::Templates::Exists("new/fx/progress_coolAtk")) {
            auto bar = std::make_unique<engine::GameObject>("progress_coolAtk");
            bar->CreateChild("bar").AddComponent<engine::ui::Image>();
            engine::Templates::Register("new/fx/progress_coolAtk", std::move(bar));
        }
    }

    // The life tower of `id` as the map sets it up, over `base` as its assembled record.
    Lifetower& MakeLifetower(int id, const Dict& base) {
        // Stored before Init runs, because the tower takes its hit points and range from this
        // record.
        ItemManager::unit_base_stats[id] = base;
        engine::GameObject* layout = engine::Find(*v::trIngame(), "layout");
        engine::GameObject* obj =
            engine::Instantiate("new/lifetower/" + std::to_string(id), layout, {0, 0, 0});
        EXPECT_NE(obj, nullptr);
        obj->SetLocalScale(v::default_size);
        obj->SetName("lifetower");
        auto& tower = obj->AddComponent<Lifetower>();
        tower.Init(id);
        return tower;
    }
    static bool Shown(Lifetower& t, const char* path) {
        return engine::Find(t.gameObject(), path)->activeSelf();
    }
    static bool RangeShown(Lifetower& t) {
        return engine::Find(t.gameObject(), "range")
            ->GetComponent<engine::render::SpriteRenderer>()
            ->enabled();
    }
};

// Inspects the registered templates themselves, not instances, so a child missing from the asset
// is reported by its path. The battle finds these children by name, so renaming one in a template
// breaks the lookup.
TEST_F(LifetowerWorld, EveryTemplateCarriesTheChildrenTheBattleNames) {
    const char* paths[] = {"sprite/body/crystal/pos_shoot",
                           "pos_center",
                           "pos_fx_upgrade",
                           "pos_coolAtk",
                           "selector",
                           "range",
                           "col_hit",
                           "col_touch"};
    for (int id = 100; id <= 103; ++id) {
        SCOPED_TRACE(id);
        const engine::GameObject* t = engine::Templates::Get("new/lifetower/" + std::to_string(id));
        ASSERT_NE(t, nullptr);
        for (const char* p : paths) EXPECT_NE(engine::Find(*t, p), nullptr) << p;
        EXPECT_NE(engine::Find(*t, "range")->GetComponent<engine::render::SpriteRenderer>(), nullptr);
        EXPECT_NE(engine::Find(*t, "col_hit")->GetComponent<engine::render::SpriteRenderer>(), nullptr);
        const engine::GameObject* touch = engine::Find(*t, "col_touch");
        EXPECT_EQ(touch->layer(), engine::Layers::Id("touch")) << "taps find the tower through this collider";
        EXPECT_NE(touch->GetComponent<engine::Collider>(), nullptr);
    }
}

TEST_F(LifetowerWorld, SetUpGivesFullHitPointsAndABarOnlyWithACooldown) {
    const struct {
        int id;
        bool bar;
    } cases[] = {{100, true}, {103, false}};  // 103's sheet cooldown is empty
    // The cooldown comes from the sheet row of the id, while the hit points come from the record
    // passed in, so both cases expect 1000 but only tower 100 gets the bar component.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        Lifetower& t = MakeLifetower(c.id, StatRecord(1000));
        ASSERT_TRUE(t.stat);
        EXPECT_FLOAT_EQ(t.stat->hp, 1000);
        EXPECT_EQ(t.gameObject().GetComponent<Lifetower_progress_coolAtk>() != nullptr, c.bar);
        EXPECT_FALSE(t.isSelected);
        EXPECT_FALSE(Shown(t, "selector"));
        EXPECT_FALSE(RangeShown(t));
        // The frame lets the destruction take effect, so the next case does not start beside the
        // old tower.
        engine::Destroy(t.gameObject());
        game.WaitFrames(1);
    }
}

// Set_selector works as a toggle, gated by Battle::isStartedWave: the first call is refused, the
// second selects and the third deselects.
TEST_F(LifetowerWorld, SelectableOnlyAfterTheFirstPlacement) {
    Lifetower& t = MakeLifetower(100, StatRecord());
    Battle::isStartedWave = false;
    t.Set_selector();
    EXPECT_FALSE(t.isSelected) << "a tap before the first placement is ignored";
    EXPECT_FALSE(Shown(t, "selector"));
    // The outline object is not part of the tower after Init; it appears with the first accepted
    // selection.
    EXPECT_EQ(engine::Find(t.gameObject(), "line"), nullptr);

    Battle::isStartedWave = true;
    t.Set_selector();
    EXPECT_TRUE(t.isSelected);
    EXPECT_TRUE(Shown(t, "selector"));
    EXPECT_TRUE(RangeShown(t));
    // The record's range of 50 becomes a radius of 50 × 0.1 = 5 in local units. The range sprite
    // is scaled to the diameter, 10, while the outline's first point lies at the radius, 5.
    const float d = 2 * 50 * 0.1f;
    EXPECT_FLOAT_EQ(engine::Find(t.gameObject(), "range")->localScale().x, d);
    engine::GameObject* line = engine::Find(t.gameObject(), "line");
    ASSERT_NE(line, nullptr);
    auto* outline = line->GetComponent<engine::render::LineRenderer>();
    ASSERT_EQ(outline->positionCount(), 50);
    EXPECT_NEAR(outline->GetPosition(0).x, 50 * 0.1f, 1e-5) << "range × 0.1 in local units";
    EXPECT_TRUE(outline->loop());

    t.Set_selector();
    EXPECT_FALSE(t.isSelected);
    EXPECT_FALSE(Shown(t, "selector"));
    EXPECT_FALSE(RangeShown(t));
    // The flag is static and outlives this fixture, so it is put back for the tests that follow.
    Battle::isStartedWave = false;
}

}  // namespace
}  // namespace qmtest
