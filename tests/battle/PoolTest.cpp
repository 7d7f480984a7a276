/*
 * Registers small templates under prefab paths, asks Pool::getObj for them by type and name, and
 * checks what comes back. The fixture's Register fills the engine's template table, so it has to
 * run before the getObj calls that rely on it. One test covers parent, name, scale and position
 * for each kind, and the other that two calls give two objects.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/FlowWorld.h"
#include "battle/Pool.h"
#include "core/v.h"
#include "engine/Scene.h"
#include "engine/ui/Text.h"

using namespace qm;

namespace {

class PoolTest : public qmtest::FlowWorld {
  protected:
    static void Register(const std::string& path, bool withText) {
        auto t = std::make_unique<engine::GameObject>("template");
        // The scale differs from v::one on purpose: the later localScale check passes only if
        // getObj resets it.
        t->SetLocalScale({3, 3, 3});
        if (withText) {
            // Deep and inactive: still an interface text.
            engine::GameObject& label = t->CreateChild("a").CreateChild("t");
            label.AddComponent<engine::ui::Text>();
            label.SetActive(false);
        }
        engine::Templates::Register(path, std::move(t));
    }
};

TEST_F(PoolTest, EachKindGoesUnderItsLayer) {
    Register("prefab/fx/tSpeech", true);
    Register("prefab/fx/spark", false);
    Register("prefab/ui/badge", false);
    Register("prefab/zombie/3", false);
    Register("prefab/boss/4", false);
    // This path ends in "/obj", yet the request is ("soldier", "2") and the result must be named
    // "2".
    Register("prefab/soldier/2/obj", false);
    Register("prefab/bullet/arrow", false);
    struct Case {
        const char* type;
        const char* name;
        engine::GameObject* parent;
    } cases[] = {
        {"fx", "tSpeech", v::trInstanceUI()},
        {"fx", "spark", v::trFxs()},
        {"ui", "badge", v::trInstanceUI()},
        {"zombie", "3", v::trUnits()},
        {"boss", "4", v::trUnits()},
        {"soldier", "2", v::trUnits()},
        {"bullet", "arrow", v::trIngame()},
        {"bullet", "missing", nullptr},
        {"tower", "1", nullptr},
    };
    for (const Case& c : cases) {
        engine::GameObject* obj = Pool::getObj(c.type, c.name);
        // A null parent marks a pair with no template, such as "tower" "1": getObj must return
        // null, and the continue skips the dereferences below.
        if (!c.parent) {
            EXPECT_EQ(obj, nullptr) << c.type << " " << c.name;
            continue;
        }
        ASSERT_NE(obj, nullptr) << c.type << " " << c.name;
        EXPECT_EQ(obj->parent(), c.parent) << c.type << " " << c.name;
        EXPECT_EQ(obj->name(), c.name);
        EXPECT_EQ(obj->localScale(), v::one);
        EXPECT_EQ(obj->position(), v::zero);
    }
}

TEST_F(PoolTest, EveryCallMakesANewObject) {
    Register("prefab/fx/tSpeech", true);
    engine::GameObject* a = Pool::getObj("fx", "tSpeech");
    engine::GameObject* b = Pool::getObj("fx", "tSpeech");
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->parent(), b->parent());
}

}  // namespace
