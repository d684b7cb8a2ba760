/*
 * Runs an application with one empty scene for each test, so that shapes are built in a real world
 * and moved on by real frames. The helpers create an object, add one shape and return a reference,
 * which a test can still adjust before Step lets the world place it. Trigger callbacks write lines
 * to a log owned by the fixture, and Take hands over what was written since its last call.
 */
#pragma once
// A scene to build shapes in, a logging trigger listener and tolerant vector checks.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ITriggerListener.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/store/MemoryStore.h"

namespace engine {
// Has to stand in the namespace of Vector3, because the test library finds it by
// argument-dependent lookup.
inline void PrintTo(const Vector3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
}  // namespace engine

namespace physicstest {

using namespace engine;

// Compares axis by axis with the tolerance included, so the distance between the points may be up
// to sqrt(3) * tol.
inline ::testing::AssertionResult Near(const Vector3& actual, const Vector3& expected, float tol = 1e-4f)
{
    // Written as a test for closeness, so a NaN on either side makes it false and counts as a
    // failure.
    if (std::fabs(actual.x - expected.x) <= tol && std::fabs(actual.y - expected.y) <= tol &&
        std::fabs(actual.z - expected.z) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ::testing::PrintToString(actual) << " is not within " << tol << " of "
                                         << ::testing::PrintToString(expected);
}

// Writes "<object>.<Enter|Stay|Exit>(<other object>)" to a shared log.
class TriggerLog : public Component, public ITriggerListener {
public:
    explicit TriggerLog(std::vector<std::string>& log) : log_(&log) {}
    void OnTriggerEnter(Collider& other) override { Write("Enter", other); }
    void OnTriggerStay(Collider& other) override { Write("Stay", other); }
    void OnTriggerExit(Collider& other) override { Write("Exit", other); }

private:
    void Write(const char* what, Collider& other)
    {
        // Names the object that holds the other shape, not its body's object, so a shape on a
        // child logs the child's name.
        log_->push_back(gameObject().name() + "." + what + "(" + other.gameObject().name() + ")");
    }
    // Not owned. The log must still exist whenever a callback arrives.
    std::vector<std::string>* log_;
};

struct PhysicsTest : ::testing::Test {
    Application app{std::make_unique<MemoryStore>()};
    std::vector<std::string> log;

    void SetUp() override
    {
        // The scene's build function is empty, so a test starts with no shapes but its own.
        app.AddScene({"physics", [](Scene&) {}});
        app.LoadScene(0);
    }
    Scene& scene() { return app.activeScene(); }
    PhysicsWorld& world() { return scene().GetService<PhysicsWorld>(); }
    void Step() { app.Frame(0.02); }  // one frame holding exactly one physics step

    GameObject& Object(const std::string& name, const Vector3& position, int layer = 0)
    {
        GameObject& go = scene().CreateObject(name);
        go.transform().SetPosition(position);
        go.SetLayer(layer);
        return go;
    }
    BoxCollider& Box(const std::string& name, const Vector3& position, const Vector3& size, int layer = 0,
                     bool trigger = false)
    {
        // The fields are set after the component is added, so a shape may first exist with default
        // values; call Step before relying on its placement.
        auto& box = Object(name, position, layer).AddComponent<BoxCollider>();
        box.size = size;
        box.isTrigger = trigger;
        return box;
    }
    SphereCollider& Ball(const std::string& name, const Vector3& position, float radius, int layer = 0)
    {
        auto& ball = Object(name, position, layer).AddComponent<SphereCollider>();
        ball.radius = radius;
        return ball;
    }
    CapsuleCollider& Pill(const std::string& name, const Vector3& position, float radius, float height, int layer = 0)
    {
        auto& pill = Object(name, position, layer).AddComponent<CapsuleCollider>();
        pill.radius = radius;
        // Tip to tip with both caps, so the straight part is height - 2 * radius long.
        pill.height = height;
        return pill;
    }
    std::vector<std::string> Take()
    {
        std::vector<std::string> out;
        // Swapping with an empty list clears the log in the same move, so the next check sees new
        // lines only.
        out.swap(log);
        return out;
    }
};

}  // namespace physicstest
