/*
 * Builds game objects from a JSON map template and sets up the world the map tests run in.
 * ReadTemplate parses the file and passes the root to ReadNode, which recurses through the
 * children. SetUp takes its landmark positions from that tree, registers the tree as a template,
 * and then loads the navigation data made from it. RunSteps and StepUntil measure time by
 * fixedSteps, which only moves through the hook SetUp adds.
 */
#include "NavFixture.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>

#include "engine/ComponentTypes.h"
#include "engine/Layers.h"
#include "engine/Scene.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavTypes.h"

namespace navtest {
namespace {

using json = nlohmann::json;

// An absent key arrives here as null, which is no array and so yields the fallback, as does an
// array of two numbers.
engine::Vec3 ReadVec3(const json& j, engine::Vec3 fallback) {
    if (!j.is_array() || j.size() != 3) return fallback;
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

std::unique_ptr<engine::GameObject> ReadNode(const json& j) {
    auto obj = std::make_unique<engine::GameObject>(j.at("name").get<std::string>());
    obj->SetActive(j.value("active", true));
    obj->SetTag(j.value("tag", std::string("Untagged")));
    // A negative id is raised to 0, so a layer name without a valid id puts the object on layer 0.
    obj->SetLayer(std::max(0, engine::Layers::Id(j.value("layer", std::string("Default")))));
    obj->SetLocalPosition(ReadVec3(j.value("position", json()), {}));
    obj->SetLocalRotation(j.value("rotation", 0.0f));
    obj->SetLocalScale(ReadVec3(j.value("scale", json()), {1, 1, 1}));
    for (const json& c : j.value("components", json::array())) {
        const std::string type = c.at("type").get<std::string>();
        const auto* build = engine::ComponentTypes::Find(type);
        EXPECT_NE(build, nullptr) << "unknown component type " << type << " on " << obj->name();
        if (!build) continue;
        std::string error;
        EXPECT_TRUE((*build)(*obj, c, error)) << type << " on " << obj->name() << ": " << error;
    }
    for (const json& child : j.value("children", json::array())) obj->AddChild(ReadNode(child));
    return obj;
}

}  // namespace

std::unique_ptr<engine::GameObject> ReadTemplate(const std::string& file) {
    std::ifstream in(file);
    EXPECT_TRUE(in.good()) << "cannot open " << file;
    // With exceptions off, bad text gives a discarded value, which the checks below turn into a
    // test failure and a non-null tree.
    json j = json::parse(in, nullptr, false);
    EXPECT_FALSE(j.is_discarded()) << file << " is not valid JSON";
    if (j.is_discarded()) return std::make_unique<engine::GameObject>("broken");
    return ReadNode(j);
}

void MapTest::SetUp() {
    engine::RegisterNavigationTypes();
    auto map = ReadTemplate(std::string(QM_ASSETS_DIR) + "/templates/" + kMapPath + ".json");
    spawn = engine::Find(*map, "tombs")->child(0).position().xy();
    base = engine::Find(*map, "pos_base")->position().xy();
    // Several children may be called "cell"; the one at x = 0, within a thousandth, is the middle
    // of the corridor.
    for (engine::GameObject* cell : engine::Find(*map, "nav/col_nav")->Children())
        if (cell->name() == "cell" && std::abs(cell->position().x) < 1e-3f) blockCell = cell->position().xy();
    // The move empties `map`, so the landmarks have to be read before it.
    engine::Templates::Register(kMapPath, std::move(map));
    instance = engine::NavMesh::AddNavMeshData(engine::NavMeshData::Load(kNavPath));
    ASSERT_TRUE(instance.valid());
    hook_ = runtime.AddHook(engine::FramePhase::FixedStep, [this] { ++fixedSteps; });
}

void MapTest::TearDown() {
    runtime.RemoveHook(hook_);
}

engine::NavMeshAgent& MapTest::MakeAgent(engine::Vec2 at, std::string name) {
    auto& obj = engine::CreateObject(std::move(name));
    obj.SetLocalScale({10, 10, 10});
    obj.SetPosition({at.x, at.y, 0});
    auto& agent = obj.AddComponent<engine::NavMeshAgent>();
    agent.SetUpdateRotation(false);
    agent.SetRadius(0.1f);
    agent.SetSpeed(5);
    agent.SetAcceleration(1000);
    agent.SetAutoBraking(false);
    agent.SetObstacleAvoidanceType(engine::ObstacleAvoidanceType::LowQuality);
    return agent;
}

void MapTest::RunSteps(int steps) {
    const long until = fixedSteps + steps;
    while (fixedSteps < until) runtime.Frame();
}

// The condition is tested before the first frame and again after the last, so a `maxSteps` of 0
// still checks it once.
bool MapTest::StepUntil(const std::function<bool()>& condition, int maxSteps) {
    const long until = fixedSteps + maxSteps;
    while (!condition()) {
        if (fixedSteps >= until) return false;
        runtime.Frame();
    }
    return true;
}

}  // namespace navtest
