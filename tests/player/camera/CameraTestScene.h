/*
 * Builds a small camera scene and drives it by counted physics steps. SetUp loads the scene and
 * runs one frame too short for a step, so a test starts at a count of zero. Steps then runs frames
 * until the counter has risen by the number asked for, and the test reads the result through
 * RigPosition and ChildLocal. Near compares those positions, and its failure text is readable
 * because of PrintTo.
 */
#pragma once
// A running scene with the channel holder, a follow rig with its camera child, and a target.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>

#include "core/events/GameEventsManager.h"
#include "engine/app/Application.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Scene.h"
#include "engine/store/MemoryStore.h"
#include "player/camera/CameraMovment.h"

namespace engine {
// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in Vector3's own
// namespace.
inline void PrintTo(const Vector3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
}  // namespace engine

namespace cameratest {

using engine::Vector3;

inline ::testing::AssertionResult Near(const Vector3& actual, const Vector3& expected, float tol = 1e-3f)
{
    // The tolerance holds for each axis, not for the distance: an error of 0.0009 on all three
    // axes passes, although the points are about 0.0016 apart. A NaN coordinate fails, since its
    // comparison is false.
    if (std::fabs(actual.x - expected.x) <= tol && std::fabs(actual.y - expected.y) <= tol &&
        std::fabs(actual.z - expected.z) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ::testing::PrintToString(actual) << " is not within " << tol << " of "
                                         << ::testing::PrintToString(expected);
}

// Counts the physics steps, so a test can say "one step" and mean it.
class StepCounter : public engine::Component {
public:
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

struct CameraScene : ::testing::Test {
    static constexpr float kStep = 0.02f;

    engine::Application app{std::make_unique<engine::MemoryStore>()};
    engine::Scene* scene = nullptr;
    CameraMovment* rig = nullptr;
    engine::GameObject* child = nullptr;
    engine::GameObject* hunter = nullptr;
    StepCounter* counter = nullptr;

    void SetUp() override
    {
        app.AddScene({"camera", [this](engine::Scene& s) {
                          scene = &s;
                          s.CreateObject("events").AddComponent<GameEventsManager>().AssignChannels(s.app().assets());
                          counter = &s.CreateObject("counter").AddComponent<StepCounter>();
                          engine::GameObject& rigObject = s.CreateObject("rig");
                          rigObject.transform().SetPosition({1.0f, 2.0f, 3.0f});
                          child = &rigObject.CreateChild("camera");
                          rig = &rigObject.AddComponent<CameraMovment>();
                          rig->cameraInitialPositionFromTarget = {0.0f, 20.0f, -10.0f};
                          rig->cameraInitialRotation = {50.0f, 0.0f, 0.0f};
                          rig->cameraSpeed = 10.0f;     // 0.2 of the way per step
                          rig->localMoveSpeed = 25.0f;  // half way per step
                          rig->cameraLocal = child;
                          hunter = &s.CreateObject("hunter");
                          hunter->transform().SetPosition({4.0f, 5.0f, 6.0f});
                      }});
        app.LoadScene(0);
        app.Frame(0.001);  // first frames, no physics step yet
        // A fatal failure here keeps the test body from running, so no test starts with a step
        // already spent.
        ASSERT_EQ(counter->steps, 0);
    }

    // Exactly n physics steps.
    void Steps(int n)
    {
        const int goal = counter->steps + n;
        while (counter->steps < goal) app.Frame(kStep);
        // A frame that ran two steps could carry the count past the goal; this check catches that.
        ASSERT_EQ(counter->steps, goal);
    }

    Vector3 RigPosition() const { return rig->transform().position(); }
    Vector3 ChildLocal() const { return child->transform().localPosition(); }
};

}  // namespace cameratest
