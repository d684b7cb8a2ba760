#pragma once
// A bare animal for the behaviour tests: an Agent with a navigation agent and an animation
// controller on a flat wild-hunt ground, its tuning, and a hunter to run from. Degenerate ranges
// (min = max) make every draw known.
#include <gtest/gtest.h>

#include <memory>

#include "animals/AnimalData.h"
#include "animals/AnimalValues.h"
#include "animals/NavMeshAreas.h"
#include "core/agent/Agent.h"
#include "engine/anim/Animator.h"
#include "engine/app/Application.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/store/MemoryStore.h"

constexpr int kWildHuntAreaIndex = 3;  // mask bit 8, NavMeshAreas::WildHunt

struct AnimalBehaviourTest : ::testing::Test {
    engine::Application app{std::make_unique<engine::MemoryStore>()};
    AnimalData* data = nullptr;
    Agent* agent = nullptr;
    engine::Transform* hunter = nullptr;

    void SetUp() override
    {
        data = &app.assets().Create<AnimalData>("test data");
        app.AddScene({"t", [this](engine::Scene& s) {
                          engine::NavMeshDescription ground;
                          ground.regions.push_back(
                              {.min = {-20.0f, -20.0f}, .max = {20.0f, 20.0f}, .area = kWildHuntAreaIndex});
                          BuildGround(ground);
                          s.GetService<engine::NavMesh>().Build(ground);
                          hunter = &s.CreateObject("hunter").transform();
                          engine::GameObject& animal = s.CreateObject("animal");
                          agent = &animal.AddComponent<Agent>();
                          agent->navMeshAgent = &animal.AddComponent<engine::NavMeshAgent>();
                          agent->navMeshAgent->areaMask = AreaMask(NavMeshAreas::WildHunt);
                          agent->myAnimator = &animal.AddComponent<engine::Animator>();
                          agent->animalValues->data = data;
                          agent->animalValues->hunterTransform = hunter;
                          Build(s);
                      }});
        app.LoadScene(0);
        app.Frame(1.0 / 60.0);
    }
    // Hooks for fixtures that need more ground or objects.
    virtual void BuildGround(engine::NavMeshDescription&) {}
    virtual void Build(engine::Scene&) {}

    AnimalValues& values() { return *agent->animalValues; }
    engine::Transform& body() { return agent->transform(); }
    engine::Scene& scene() { return app.activeScene(); }
    void Run(double seconds)
    {
        for (double t = 0.0; t < seconds; t += 1.0 / 60.0) app.Frame(1.0 / 60.0);
    }
};

inline RandomInRanges Fixed(float value) { return RandomInRanges{{{value, value}}}; }
