#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"

// The fixture map (assets/templates/new/map/mobile_fixture/1.json) for navigation tests: a
// corridor 320 world units long and 10 wide between two walls, the spawn point at its west
// end, the base at its east end, and a placement cell in the middle where a placed unit
// blocks the whole corridor. The template loader lives elsewhere; these tests read the file
// with a small reader of the template format that builds only registered component types.
namespace navtest {

inline constexpr const char* kMapPath = "new/map/mobile_fixture/1";
inline constexpr const char* kNavPath = "new/map/mobile_fixture/nav/1";

// Reads a template file into a detached object tree; fails the test on a broken file.
std::unique_ptr<engine::GameObject> ReadTemplate(const std::string& file);

// A fresh runtime with the fixture map's navigation data added.
class MapTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // An object at `at` with an agent of the game's enemy settings (radius 1 world unit on
    // an object of scale 10, speed 5, acceleration 1000, low-quality avoidance).
    engine::NavMeshAgent& MakeAgent(engine::Vec2 at, std::string name = "agent");
    // Runs frames until `steps` more fixed steps have passed.
    void RunSteps(int steps);
    // Runs frames until the condition holds or `maxSteps` fixed steps pass; answers whether it held.
    bool StepUntil(const std::function<bool()>& condition, int maxSteps);

    engine::Runtime runtime;
    engine::NavMeshDataInstance instance;
    engine::Vec2 spawn, base, blockCell;
    long fixedSteps = 0;

  private:
    int hook_ = 0;
};

}  // namespace navtest
