// The physics components as layout and template files declare them, for example
//   {"type": "BoxCollider2D", "size": [w, h], "offset": [x, y], "isTrigger": true}
//   {"type": "Rigidbody2D", "bodyType": "kinematic", "freezeRotation": true}
// Properties are named as in the C++ API; an unknown or ill-typed property is an error
// that names the type and the property, and the component is then not added.
#include <cmath>
#include <initializer_list>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/ComponentTypes.h"
#include "engine/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine::Physics2D {
namespace {

using nlohmann::json;

// Reads the properties of one component, stopping at the first bad one.
class Props {
  public:
    // Keeps references to `props` and `error`, so both must outlive this object; the builders use
    // it only as a local.
    Props(const char* type, const json& props, std::string& error)
        : type_(type), props_(props), error_(error) {}

    // Every key must be one of `known` (or "type"); answers false on the first stranger.
    bool OnlyKnown(std::initializer_list<const char*> known) {
        // Null properties are accepted, and every later read then keeps its default.
        if (props_.is_null()) return true;
        if (!props_.is_object()) return Fail("", "the properties must be a JSON object");
        for (auto it = props_.begin(); it != props_.end(); ++it) {
            if (it.key() == "type") continue;
            bool ok = false;
            for (const char* k : known) ok = ok || it.key() == k;
            if (!ok) return Fail(it.key(), "unknown property");
        }
        return true;
    }
    bool Bool(const char* key, bool& out) {
        // An absent key counts as success and leaves `out` alone, so the caller's initial value is
        // the default. The other readers do the same.
        const json* v = Find(key);
        if (!v) return true;
        if (!v->is_boolean()) return Fail(key, "must be true or false");
        out = v->get<bool>();
        return true;
    }
    bool Float(const char* key, float& out) {
        const json* v = Find(key);
        if (!v) return true;
        if (!v->is_number()) return Fail(key, "must be a number");
        // A number can be valid JSON yet too large for a float: 1e39 becomes infinity, which the
        // next check refuses.
        out = v->get<float>();
        if (!std::isfinite(out)) return Fail(key, "must be a finite number");
        return true;
    }
    bool Point(const char* key, Vec2& out) {
        const json* v = Find(key);
        if (!v) return true;
        return ReadPoint(*v, key, out);
    }
    bool Points(const char* key, std::vector<Vec2>& out) {
        const json* v = Find(key);
        if (!v) return true;
        if (!v->is_array() || v->size() < 3) return Fail(key, "must be a list of at least 3 points [x, y]");
        // Collected in a separate list, so a bad point halfway leaves `out` as it was.
        std::vector<Vec2> pts;
        for (const json& p : *v) {
            Vec2 q;
            if (!ReadPoint(p, key, q)) return false;
            pts.push_back(q);
        }
        out = std::move(pts);
        return true;
    }
    bool String(const char* key, std::string& out) {
        const json* v = Find(key);
        if (!v) return true;
        if (!v->is_string()) return Fail(key, "must be a text");
        out = v->get<std::string>();
        return true;
    }
    bool Fail(const std::string& key, const std::string& why) {
        // Gives "BoxCollider2D property 'size': must not be negative", or "BoxCollider2D: ..."
        // when the key is empty. Returning false lets callers report and stop in one statement.
        error_ = std::string(type_) + (key.empty() ? "" : " property '" + key + "'") + ": " + why;
        return false;
    }

  private:
    const json* Find(const char* key) const {
        if (!props_.is_object()) return nullptr;
        auto it = props_.find(key);
        return it == props_.end() ? nullptr : &*it;
    }
    bool ReadPoint(const json& v, const char* key, Vec2& out) {
        // Tests the array and its length before indexing, as the order of the || operands
        // guarantees.
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
            return Fail(key, "must be a pair of numbers [x, y]");
        out = {v[0].get<float>(), v[1].get<float>()};
        if (!std::isfinite(out.x) || !std::isfinite(out.y)) return Fail(key, "must be finite numbers");
        return true;
    }

    const char* type_;
    const json& props_;
    std::string& error_;
};

// The properties every collider shares.
struct ColliderProps {
    Vec2 offset{};
    bool isTrigger = false;
    bool enabled = true;
    // && stops at the first failure, so its message is not overwritten by a later one.
    bool Read(Props& p) {
        return p.Point("offset", offset) && p.Bool("isTrigger", isTrigger) && p.Bool("enabled", enabled);
    }
    // Runs after the whole declaration has been checked. The offset and trigger setters return
    // early on an unchanged value, so defaults cause no extra rebuild.
    void Apply(Collider& c) const {
        c.SetOffset(offset);
        c.SetIsTrigger(isTrigger);
        if (!enabled) c.SetEnabled(false);
    }
};

bool BuildBox(GameObject& obj, const json& props, std::string& error) {
    Props p("BoxCollider2D", props, error);
    ColliderProps common;
    Vec2 size{1, 1};
    // OnlyKnown comes first, so a misspelt key is reported even when another value is wrong too.
    // Its list must name every key read below it and in ColliderProps, or a valid property would
    // be refused.
    if (!p.OnlyKnown({"size", "offset", "isTrigger", "enabled"}) || !common.Read(p) || !p.Point("size", size))
        return false;
    // Stricter than SetSize, which accepts negative sizes as their absolute value. Zero passes and
    // yields a collider without area.
    if (size.x < 0 || size.y < 0) return p.Fail("size", "must not be negative");
    // The component is added only after the last check, so a failed declaration leaves the object
    // unchanged. The other builders keep this order too.
    auto& c = obj.AddComponent<BoxCollider2D>();
    c.SetSize(size);
    common.Apply(c);
    return true;
}

bool BuildCircle(GameObject& obj, const json& props, std::string& error) {
    Props p("CircleCollider2D", props, error);
    ColliderProps common;
    float radius = 0.5f;
    if (!p.OnlyKnown({"radius", "offset", "isTrigger", "enabled"}) || !common.Read(p) ||
        !p.Float("radius", radius))
        return false;
    // Zero passes and gives a circle with no pieces, which nothing can touch.
    if (radius < 0) return p.Fail("radius", "must not be negative");
    auto& c = obj.AddComponent<CircleCollider2D>();
    c.SetRadius(radius);
    common.Apply(c);
    return true;
}

bool BuildPolygon(GameObject& obj, const json& props, std::string& error) {
    Props p("PolygonCollider2D", props, error);
    ColliderProps common;
    std::vector<Vec2> points;
    // Tells an absent list from a given one: without "points" the component keeps its own initial
    // shape instead of receiving an empty list.
    bool hasPoints = props.is_object() && props.contains("points");
    if (!p.OnlyKnown({"points", "offset", "isTrigger", "enabled"}) || !common.Read(p) ||
        !p.Points("points", points))
        return false;
    auto& c = obj.AddComponent<PolygonCollider2D>();
    if (hasPoints) c.SetPoints(std::move(points));
    common.Apply(c);
    return true;
}

bool BuildBody(GameObject& obj, const json& props, std::string& error) {
    Props p("Rigidbody2D", props, error);
    std::string type = "dynamic";
    bool freeze = false, enabled = true;
    // These apply when a key is absent. With gravity scale 0, a dynamic body does not fall unless
    // the declaration asks for it.
    float mass = 1, gravity = 0, drag = 0, angularDrag = 0.05f;
    if (!p.OnlyKnown(
            {"bodyType", "mass", "linearDrag", "angularDrag", "gravityScale", "freezeRotation", "enabled"}) ||
        !p.String("bodyType", type) || !p.Float("mass", mass) || !p.Float("linearDrag", drag) ||
        !p.Float("angularDrag", angularDrag) || !p.Float("gravityScale", gravity) ||
        !p.Bool("freezeRotation", freeze) || !p.Bool("enabled", enabled))
        return false;
    // Left unset here: each branch below either assigns it or returns. The names are matched
    // exactly, so "Dynamic" is an error.
    RigidbodyType2D bodyType;
    if (type == "dynamic")
        bodyType = RigidbodyType2D::Dynamic;
    else if (type == "kinematic")
        bodyType = RigidbodyType2D::Kinematic;
    else if (type == "static")
        bodyType = RigidbodyType2D::Static;
    else
        return p.Fail("bodyType", "must be \"dynamic\", \"kinematic\" or \"static\", not \"" + type + "\"");
    // Zero is refused as well as negative values; an absent mass keeps 1 and passes.
    if (!(mass > 0)) return p.Fail("mass", "must be above 0");
    // When both are negative, linearDrag is the one reported.
    if (drag < 0 || angularDrag < 0)
        return p.Fail(drag < 0 ? "linearDrag" : "angularDrag", "must not be negative");
    auto& rb = obj.AddComponent<Rigidbody2D>();
    rb.SetBodyType(bodyType);
    rb.SetMass(mass);
    rb.SetLinearDrag(drag);
    rb.SetAngularDrag(angularDrag);
    rb.SetGravityScale(gravity);
    rb.SetFreezeRotation(freeze);
    // Disabling comes last, after every setting is in place, as in ColliderProps::Apply.
    if (!enabled) rb.SetEnabled(false);
    return true;
}

}  // namespace

// The builders are local to this file, so this call is what makes them reachable by name. Each
// name equals the one its builder passes to Props, which keeps error messages in line with the
// declared type.
void RegisterComponentTypes() {
    ComponentTypes::Register("BoxCollider2D", BuildBox);
    ComponentTypes::Register("CircleCollider2D", BuildCircle);
    ComponentTypes::Register("PolygonCollider2D", BuildPolygon);
    ComponentTypes::Register("Rigidbody2D", BuildBody);
}

}  // namespace engine::Physics2D
