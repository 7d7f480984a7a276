/*
 * Turns the JSON properties of four navigation component types into components on a GameObject.
 * Each builder wraps its properties in a Props, reads known keys through setters into a local
 * settings or prototype object, and ends the chain with NoOthers, which relies on the keys marked
 * by the earlier reads. Only then is the component added and "enabled" applied to it. The chains
 * stop at the first failure, so the error text names one problem, the earliest in reading order.
 */
#include "engine/nav/NavTypes.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <string>

#include "engine/ComponentTypes.h"
#include "engine/GameObject.h"
#include "engine/nav/NavArea.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavSurface.h"

namespace engine {
namespace {

using json = nlohmann::json;

// Reads a component's properties strictly: a property of the wrong type or an unknown name
// is an error naming it.
class Props {
  public:
    // Both references are kept, so the JSON and the error string must outlive this object.
    Props(const json& props, std::string& error) : props_(props), error_(error) {}

    // Whole numbers pass too, so 2 is read as 2.0f; a string such as "2" is refused.
    bool Float(const char* key, const std::function<void(float)>& set) {
        return With(key, [&](const json& v) {
            if (!v.is_number()) return Fail(key, "a number");
            set(v.get<float>());
            return true;
        });
    }
    // The test is on how the JSON number was written: 64 passes, while 64.0 is held as floating
    // point and is refused.
    bool Int(const char* key, const std::function<void(int)>& set) {
        return With(key, [&](const json& v) {
            if (!v.is_number_integer()) return Fail(key, "a whole number");
            set(v.get<int>());
            return true;
        });
    }
    bool Bool(const char* key, const std::function<void(bool)>& set) {
        return With(key, [&](const json& v) {
            if (!v.is_boolean()) return Fail(key, "true or false");
            set(v.get<bool>());
            return true;
        });
    }
    bool Point(const char* key, const std::function<void(Vec2)>& set) {
        return With(key, [&](const json& v) {
            Vec2 p;
            if (!ToPoint(v, p)) return Fail(key, "[x, y]");
            set(p);
            return true;
        });
    }
    // The setter runs only once the whole list has been read, so a bad corner late in the list
    // hands over nothing. An empty list is accepted here and passed on.
    bool Points(const char* key, const std::function<void(std::vector<Vec2>)>& set) {
        return With(key, [&](const json& v) {
            std::vector<Vec2> out;
            if (!v.is_array()) return Fail(key, "a list of [x, y]");
            for (const json& e : v) {
                Vec2 p;
                if (!ToPoint(e, p)) return Fail(key, "a list of [x, y]");
                out.push_back(p);
            }
            set(std::move(out));
            return true;
        });
    }
    // Maps a name to its number. The error lists the options in the map's sorted order, for
    // example: "shape" must be one of "box", "cylinder".
    bool Choice(const char* key, const std::map<std::string, int>& options,
                const std::function<void(int)>& set) {
        return With(key, [&](const json& v) {
            std::string names;
            for (auto& [name, value] : options) names += (names.empty() ? "\"" : ", \"") + name + "\"";
            // The string test has to come first, because get<std::string>() throws on any other
            // JSON type.
            if (!v.is_string() || !options.contains(v.get<std::string>()))
                return Fail(key, "one of " + names);
            set(options.at(v.get<std::string>()));
            return true;
        });
    }
    // Every property must have been read (besides "type" and "enabled").
    bool NoOthers() {
        // With lets a non-object pass as if every key were absent, so this is where such input, a
        // list for example, is finally refused.
        if (!props_.is_object()) {
            error_ = "the properties are not an object";
            return false;
        }
        for (auto it = props_.begin(); it != props_.end(); ++it) {
            if (it.key() == "type" || it.key() == "enabled" || read_.contains(it.key())) continue;
            error_ = "unknown property \"" + it.key() + "\"";
            return false;
        }
        return true;
    }
    // Needs the finished component, so the builders call it after NoOthers, which is why NoOthers
    // lets "enabled" through unread. Without the key the component keeps the state it was added
    // with.
    bool Enabled(Component& c) {
        return With("enabled", [&](const json& v) {
            if (!v.is_boolean()) return Fail("enabled", "true or false");
            c.SetEnabled(v.get<bool>());
            return true;
        });
    }

  private:
    template <class F>
    bool With(const char* key, F&& read) {
        // The key is marked even when it is absent, since the mark means "known to this builder".
        // An absent key counts as success and leaves the setter uncalled, which is how defaults
        // survive.
        read_[key] = true;
        if (!props_.is_object() || !props_.contains(key)) return true;
        return read(props_.at(key));
    }
    bool Fail(const std::string& key, const std::string& expected) {
        error_ = "\"" + key + "\" must be " + expected;
        return false;
    }
    static bool ToPoint(const json& v, Vec2& p) {
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return false;
        p = {v[0].get<float>(), v[1].get<float>()};
        return true;
    }

    const json& props_;
    std::string& error_;
    std::map<std::string, bool> read_;
};

bool BuildSurface(GameObject& obj, const json& props, std::string& error) {
    Props p(props, error);
    NavMeshBuildSettings s;
    if (!p.Float("cellSize", [&](float v) { s.cellSize = v; }) ||
        !p.Float("agentRadius", [&](float v) { s.agentRadius = v; }) ||
        !p.Int("tileSize", [&](int v) { s.tileSize = v; }) ||
        !p.Int("maxObstacles", [&](int v) { s.maxObstacles = v; }) || !p.NoOthers())
        return false;
    // A failure before this point leaves the object without the component.
    auto& c = obj.AddComponent<NavSurface>();
    c.settings = s;
    return p.Enabled(c);
}

bool BuildArea(GameObject& obj, const json& props, std::string& error) {
    Props p(props, error);
    NavArea proto;
    if (!p.Bool("walkable", [&](bool v) { proto.walkable = v; }) ||
        !p.Point("size", [&](Vec2 v) { proto.size = v; }) ||
        !p.Point("offset", [&](Vec2 v) { proto.offset = v; }) ||
        !p.Points("points", [&](std::vector<Vec2> v) { proto.points = std::move(v); }) || !p.NoOthers())
        return false;
    // No points at all is allowed, one or two are refused, and three or more are taken as corners.
    if (!proto.points.empty() && proto.points.size() < 3) {
        error = "\"points\" needs at least three corners";
        return false;
    }
    auto& c = obj.AddComponent<NavArea>();
    c.walkable = proto.walkable;
    c.size = proto.size;
    c.offset = proto.offset;
    c.points = std::move(proto.points);
    return p.Enabled(c);
}

bool BuildObstacle(GameObject& obj, const json& props, std::string& error) {
    Props p(props, error);
    // The setters run on a prototype that belongs to no object; the real component is then
    // constructed from it with its values already in place.
    NavMeshObstacle proto;
    if (!p.Choice(
            "shape", {{"box", 0}, {"cylinder", 1}},
            [&](int v) { proto.SetShape(v ? NavMeshObstacleShape::Cylinder : NavMeshObstacleShape::Box); }) ||
        !p.Point("center", [&](Vec2 v) { proto.SetCenter(v); }) ||
        !p.Point("size", [&](Vec2 v) { proto.SetSize(v); }) ||
        !p.Float("radius", [&](float v) { proto.SetRadius(v); }) || !p.NoOthers())
        return false;
    auto& c = obj.AddComponent<NavMeshObstacle>(proto);
    return p.Enabled(c);
}

bool BuildAgent(GameObject& obj, const json& props, std::string& error) {
    Props p(props, error);
    NavMeshAgent proto;
    // These numbers are cast straight to ObstacleAvoidanceType, so they must stay in step with
    // that enum: "medium" becomes the enumerator with value 2.
    const std::map<std::string, int> qualities = {
        {"none", 0}, {"low", 1}, {"medium", 2}, {"good", 3}, {"high", 4}};
    if (!p.Float("speed", [&](float v) { proto.SetSpeed(v); }) ||
        !p.Float("acceleration", [&](float v) { proto.SetAcceleration(v); }) ||
        !p.Float("angularSpeed", [&](float v) { proto.SetAngularSpeed(v); }) ||
        !p.Float("radius", [&](float v) { proto.SetRadius(v); }) ||
        !p.Int("avoidancePriority", [&](int v) { proto.SetAvoidancePriority(v); }) ||
        !p.Choice("obstacleAvoidanceType", qualities,
                  [&](int v) { proto.SetObstacleAvoidanceType(static_cast<ObstacleAvoidanceType>(v)); }) ||
        !p.Bool("autoBraking", [&](bool v) { proto.SetAutoBraking(v); }) ||
        !p.Bool("updatePosition", [&](bool v) { proto.SetUpdatePosition(v); }) ||
        !p.Bool("updateRotation", [&](bool v) { proto.SetUpdateRotation(v); }) ||
        !p.Bool("isStopped", [&](bool v) { proto.SetStopped(v); }) || !p.NoOthers())
        return false;
    auto& c = obj.AddComponent<NavMeshAgent>(proto);
    return p.Enabled(c);
}

}  // namespace

// The strings are the type names that layout and template files use, so renaming one breaks the
// files that mention it. The builders are local to this file and are reached only through this
// table.
void RegisterNavigationTypes() {
    ComponentTypes::Register("NavSurface", BuildSurface);
    ComponentTypes::Register("NavArea", BuildArea);
    ComponentTypes::Register("NavMeshObstacle", BuildObstacle);
    ComponentTypes::Register("NavMeshAgent", BuildAgent);
}

}  // namespace engine
