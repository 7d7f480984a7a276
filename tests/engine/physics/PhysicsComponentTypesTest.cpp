/*
 * Checks that physics components can be built from JSON by type name. One test builds a box, a
 * circle, a polygon and a body on a single object, reads the values back through the components'
 * getters, then clones the object and checks the clone. The other feeds in faulty JSON and expects
 * a refusal, an error text that says what was wrong, and an object left without components. Both
 * create a Runtime and register the physics types before the first lookup, and both go through the
 * same lookup helper.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/ComponentTypes.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

using namespace engine;
using nlohmann::json;

namespace {
// Returns the builder's own result, with `error` passed through for it to fill. An unregistered
// type fails the test through EXPECT_NE, and the && then returns false without dereferencing the
// null builder. So a refusal test cannot pass merely because the type was missing.
bool Build(GameObject& o, const char* type, const json& props, std::string& error) {
    const ComponentTypes::Builder* b = ComponentTypes::Find(type);
    EXPECT_NE(b, nullptr) << type;
    return b && (*b)(o, props, error);
}
}  // namespace

TEST(PhysicsComponentTypes, FilesDeclareTheComponentsWithTheirProperties) {
    Runtime rt;
    Physics2D::RegisterComponentTypes();
    auto& o = CreateObject("enemy");
    std::string error;
    // The "type" key stays in the object handed to the builder, which has to accept it although it
    // refuses unknown keys such as "sizee".
    ASSERT_TRUE(Build(
        o, "BoxCollider2D",
        json::parse(R"({"type": "BoxCollider2D", "size": [3, 4], "offset": [1, 2], "isTrigger": true})"),
        error))
        << error;
    ASSERT_TRUE(Build(o, "CircleCollider2D", json::parse(R"({"radius": 2.5, "enabled": false})"), error))
        << error;
    ASSERT_TRUE(Build(o, "PolygonCollider2D", json::parse(R"({"points": [[0, 0], [2, 0], [0, 2]]})"), error))
        << error;
    // The body comes after the colliders on purpose of the attachment check below: a box that
    // already exists must still find it.
    ASSERT_TRUE(Build(o, "Rigidbody2D",
                      json::parse(R"({"bodyType": "kinematic", "mass": 2, "linearDrag": 3, "angularDrag": 0.5,
                                      "gravityScale": 1, "freezeRotation": true})"),
                      error))
        << error;

    auto* box = o.GetComponent<BoxCollider2D>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->size(), (Vec2{3, 4}));
    EXPECT_EQ(box->offset(), (Vec2{1, 2}));
    EXPECT_TRUE(box->isTrigger());
    auto* circle = o.GetComponent<CircleCollider2D>();
    // 2.5 and 0.5 are exact in binary floating point, so plain equality is enough here.
    EXPECT_EQ(circle->radius(), 2.5f);
    EXPECT_FALSE(circle->enabled());
    // Built with "enabled" false, the circle must stay out of the world.
    EXPECT_FALSE(circle->inWorld());
    EXPECT_EQ(o.GetComponent<PolygonCollider2D>()->points().size(), 3u);
    auto* rb = o.GetComponent<Rigidbody2D>();
    EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Kinematic);
    EXPECT_EQ(rb->mass(), 2);
    EXPECT_EQ(rb->linearDrag(), 3);
    EXPECT_EQ(rb->angularDrag(), 0.5f);
    EXPECT_EQ(rb->gravityScale(), 1);
    EXPECT_TRUE(rb->freezeRotation());
    EXPECT_EQ(box->attachedRigidbody(), rb);

    // Copies made by Instantiate keep the settings and come into the world on their own.
    auto& copy = Instantiate(o);
    EXPECT_EQ(copy.GetComponent<BoxCollider2D>()->size(), (Vec2{3, 4}));
    EXPECT_TRUE(copy.GetComponent<BoxCollider2D>()->inWorld());
    EXPECT_EQ(copy.GetComponent<Rigidbody2D>()->bodyType(), RigidbodyType2D::Kinematic);
    // Compares pointers, so the copied box must hang on the copy's own body, not on the
    // original's.
    EXPECT_EQ(copy.GetComponent<BoxCollider2D>()->attachedRigidbody(), copy.GetComponent<Rigidbody2D>());
}

TEST(PhysicsComponentTypes, BadPropertiesAreRefusedWithTheirName) {
    Runtime rt;
    Physics2D::RegisterComponentTypes();
    struct Case {
        const char* type;
        const char* props;
        // A fragment that the error must contain, not always its full text.
        const char* message;
    };
    for (const Case& c : {
             Case{"BoxCollider2D", R"({"sizee": [1, 1]})",
                  "BoxCollider2D property 'sizee': unknown property"},
             Case{"BoxCollider2D", R"({"size": [1]})",
                  "BoxCollider2D property 'size': must be a pair of numbers"},
             Case{"BoxCollider2D", R"({"size": [-1, 2]})",
                  "BoxCollider2D property 'size': must not be negative"},
             Case{"BoxCollider2D", R"({"isTrigger": "yes"})", "'isTrigger': must be true or false"},
             Case{"CircleCollider2D", R"({"radius": "big"})",
                  "CircleCollider2D property 'radius': must be a number"},
             Case{"PolygonCollider2D", R"({"points": [[0, 0], [1, 0]]})",
                  "'points': must be a list of at least 3"},
             Case{"Rigidbody2D", R"({"bodyType": "floating"})", "'bodyType': must be \"dynamic\""},
             Case{"Rigidbody2D", R"({"mass": 0})", "Rigidbody2D property 'mass': must be above 0"},
             Case{"Rigidbody2D", R"([1, 2])", "Rigidbody2D: the properties must be a JSON object"},
         }) {
        SCOPED_TRACE(c.props);
        // A fresh object for each case, so the component count below reflects this case alone.
        auto& o = CreateObject("o");
        std::string error;
        EXPECT_FALSE(Build(o, c.type, json::parse(c.props), error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_EQ(o.componentCount(), 0u);  // nothing half-made is left behind
    }
}
