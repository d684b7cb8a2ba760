// The view cones where the characters carry them: an animal the hunter runs onto, or one under
// the horse, stays targeted; and a cone switched off with its character lets go of its animals.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "content/RanchLayers.h"
#include "content/ViewConeContent.h"
#include "engine/app/Application.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/store/MemoryStore.h"
#include "hunting/view/FieldOfView.h"
#include "hunting/view/ICatchable.h"

using engine::Vector3;
using Calls = std::vector<std::string>;

namespace {

// Records what the cone tells it.
struct Probe : engine::Component, ICatchable {
    Calls* log = nullptr;
    engine::Collider* shape = nullptr;

    engine::Collider* MyCollider() const override { return shape; }
    void OnEscapedFromHunter() override { log->push_back("escaped"); }
    void OnBeingTargeted() override { log->push_back("targeted"); }
    void OnBeingInHunterField() override { log->push_back("field"); }
    void OnHuntingNotValid() override { log->push_back("notValid"); }
    bool IsItAllowedToHuntMe() const override { return true; }
};

bool Has(const Calls& calls, const std::string& call) { return std::find(calls.begin(), calls.end(), call) != calls.end(); }

// A character standing at the origin, facing +z, carrying a cone as the content places it; one
// animal (its shape's centre on the ground, as the animals' are).
struct ViewConeOnTheCharacterTest : testing::Test {
    std::unique_ptr<engine::Application> app;
    engine::GameObject* character = nullptr;
    Probe* animal = nullptr;
    Calls log;

    void Build(const ViewConeTuning& tuning, const Vector3& animalAt)
    {
        app = std::make_unique<engine::Application>(std::make_unique<engine::MemoryStore>(), 3);
        app->AddScene({"t", [this, tuning, animalAt](engine::Scene& s) {
                           character = &s.CreateObject("character");
                           AddViewCone(*character, s.app().assets(), tuning);
                           engine::GameObject& o = s.CreateObject("animal");
                           o.SetLayer(RanchLayers::Animal);
                           o.transform().SetPosition(animalAt);
                           auto& shape = o.AddComponent<engine::SphereCollider>();
                           shape.radius = 0.4f;
                           animal = &o.AddComponent<Probe>();
                           animal->log = &log;
                           animal->shape = &shape;
                       }});
        app->LoadScene(0);
    }
    void MoveAnimal(const Vector3& to)
    {
        animal->transform().SetPosition(to);
        app->activeScene().GetService<engine::PhysicsWorld>().SyncTransforms();
    }
    Calls Frame()
    {
        log.clear();
        app->Frame(1.0 / 60.0);
        return log;
    }
};

TEST_F(ViewConeOnTheCharacterTest, AnimalRunOntoStaysTargeted)
{
    struct Case {
        const char* what;
        const ViewConeTuning& tuning;
        Vector3 close;  // where the animal ends up, in the character's space
    } cases[] = {
        {"on foot, 0.3 m ahead", HunterViewConeValues(), {0.0f, 0.0f, 0.3f}},
        {"on foot, under the chest", HunterViewConeValues(), {0.15f, 0.0f, 0.0f}},
        {"riding, under the saddle", RiderViewConeValues(), {0.0f, 0.0f, 0.0f}},
        {"riding, under the horse's side", RiderViewConeValues(), {0.6f, 0.0f, 0.0f}},
        {"riding, under the horse's head", RiderViewConeValues(), {-0.3f, 0.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build(c.tuning, {0.0f, 0.0f, 4.0f});  // spotted ahead first
        Frame();
        ASSERT_TRUE(Has(Frame(), "targeted"));
        MoveAnimal(c.close);
        for (int i = 0; i < 3; ++i) {
            const Calls calls = Frame();
            EXPECT_TRUE(Has(calls, "targeted"));
            EXPECT_FALSE(Has(calls, "escaped"));
        }
    }
}

TEST_F(ViewConeOnTheCharacterTest, AnimalBehindTheCharacterIsOutOfSight)
{
    for (const ViewConeTuning* tuning : {&HunterViewConeValues(), &RiderViewConeValues()}) {
        Build(*tuning, {0.0f, 0.0f, 4.0f});
        Frame();
        MoveAnimal({0.0f, 0.0f, tuning->nodePosition.z - 1.0f});
        Frame();
        EXPECT_FALSE(Has(Frame(), "targeted")) << "node at " << tuning->nodePosition.z;
    }
}

TEST_F(ViewConeOnTheCharacterTest, SwitchedOffWithItsCharacterItLetsGoOfWhatItSaw)
{
    Build(HunterViewConeValues(), {0.0f, 0.0f, 3.0f});
    Frame();
    ASSERT_TRUE(Has(Frame(), "targeted"));
    log.clear();
    character->SetActive(false);
    EXPECT_EQ(log, Calls{"escaped"});
    FieldOfView& cone = *character->GetComponentInChildren<FieldOfView>(true);
    EXPECT_TRUE(cone.lastTargetedColliders.empty());
    EXPECT_TRUE(Frame().empty());  // a parked cone tells nobody anything

    character->SetActive(true);  // back where it was: it sees the animal afresh
    EXPECT_TRUE(Has(Frame(), "targeted"));
}

}  // namespace
