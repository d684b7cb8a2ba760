#pragma once
// A running scene holding a GameEventsManager whose channels are all assigned.
#include <gtest/gtest.h>

#include <memory>

#include "core/events/GameEventsManager.h"
#include "engine/app/Application.h"
#include "engine/store/MemoryStore.h"

struct EventsSceneTest : ::testing::Test {
    engine::Application app{std::make_unique<engine::MemoryStore>()};
    GameEventsManager* manager = nullptr;

    void SetUp() override
    {
        app.AddScene({"events", [this](engine::Scene& scene) {
                           manager = &scene.CreateObject("GameEventsManager").AddComponent<GameEventsManager>();
                           manager->AssignChannels(app.assets());
                       }});
        app.LoadScene(0);
        ASSERT_EQ(GameEventsManager::Instance(), manager);
    }
};

// A stand-in address for a type this test cannot make; never dereferenced.
template <class T>
T* FakePointer(int n)
{
    static char storage[16];
    return reinterpret_cast<T*>(&storage[n]);
}
