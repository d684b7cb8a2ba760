/*
 * Checks how a transform's local values combine with its parent's into a world placement, and what
 * changes when it moves within the tree. The tests build small trees in a scene that starts empty
 * and compare the results with values worked out by hand. Reparenting is checked for its effect on
 * placement, on the active state and on the order among roots, and sibling order is checked
 * through the parent's child list.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/app/Application.h"
#include "engine/store/MemoryStore.h"

using namespace engine;

namespace {

// The tolerance is needed because a 90 degree turn in float arithmetic leaves tiny remainders
// where the exact answer is 0.
void ExpectNear(const Vector3& a, const Vector3& b, const char* what)
{
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

struct TransformTest : ::testing::Test {
    Application app{std::make_unique<MemoryStore>()};
    Scene* scene = nullptr;
    void SetUp() override
    {
        app.AddScene({"t", [](Scene&) {}});
        app.LoadScene(0);
        scene = &app.activeScene();
    }
};

}  // namespace

TEST_F(TransformTest, WorldPlacementComposesThroughParents)
{
    Transform& parent = scene->CreateObject("p").transform();
    parent.SetPosition({10, 0, 0});
    parent.SetRotation(Quaternion::Euler(0, 90, 0));
    parent.SetLocalScale({2, 2, 2});
    Transform& child = parent.gameObject().CreateChild("c").transform();
    child.SetLocalPosition({0, 0, 1});  // parent's forward is +x after the yaw

    // Scale, then rotation, then translation: (0,0,1) doubles to (0,0,2), the yaw turns it to
    // (2,0,0), and the parent's position makes it (12,0,0).
    ExpectNear(child.position(), {12, 0, 0}, "child world position");
    ExpectNear(child.forward(), {1, 0, 0}, "child forward follows the parent's yaw");
    ExpectNear(parent.InverseTransformPoint(child.position()), {0, 0, 1}, "round trip");
    child.SetPosition({10, 4, 0});
    // The new position is (0,4,0) away from the parent; the yaw leaves y alone and the scale of 2
    // halves it.
    ExpectNear(child.localPosition(), {0, 2, 0}, "world set divides by the parent's scale");
}

TEST_F(TransformTest, ReparentingKeepsWorldPlacementOrLocalValues)
{
    Transform& a = scene->CreateObject("a").transform();
    a.SetPosition({5, 0, 5});
    Transform& b = scene->CreateObject("b").transform();
    b.SetPosition({1, 2, 3});

    b.SetParent(&a, true);
    ExpectNear(b.position(), {1, 2, 3}, "kept world");
    // (1,2,3) minus the parent's (5,0,5); `a` has no rotation or scale to undo.
    ExpectNear(b.localPosition(), {-4, 2, -2}, "local adjusted");

    // With false the local values stay, so at the root they become the world position and `b`
    // jumps away from (1,2,3).
    b.SetParent(nullptr, false);
    ExpectNear(b.position(), {-4, 2, -2}, "kept local values at the root");
    EXPECT_EQ(scene->roots().back(), &b);

    b.SetParent(&a, false);
    a.SetParent(&b, true);  // would make a cycle: refused
    EXPECT_EQ(a.parent(), nullptr);
}

TEST_F(TransformTest, ReparentingUnderAnInactiveParentDeactivatesInHierarchy)
{
    GameObject& hidden = scene->CreateObject("hidden");
    hidden.SetActive(false);
    GameObject& obj = scene->CreateObject("obj");
    obj.transform().SetParent(&hidden.transform(), false);
    // The object's own flag is untouched; only the state combined with its parents turns inactive.
    EXPECT_TRUE(obj.activeSelf());
    EXPECT_FALSE(obj.activeInHierarchy());
    EXPECT_EQ(scene->Find("obj"), nullptr);  // Find skips inactive objects
    EXPECT_EQ(hidden.transform().Find("obj"), &obj.transform());
}

TEST_F(TransformTest, SiblingOrderCanBeChanged)
{
    Transform& parent = scene->CreateObject("p").transform();
    Transform& a = parent.gameObject().CreateChild("a").transform();
    Transform& b = parent.gameObject().CreateChild("b").transform();
    Transform& c = parent.gameObject().CreateChild("c").transform();
    a.SetAsLastSibling();
    EXPECT_EQ(parent.children(), (std::vector<Transform*>{&b, &c, &a}));
    a.SetAsFirstSibling();
    c.SetSiblingIndex(1);
    // From b, c, a the first call gives a, b, c; moving c to index 1 then pushes b to 2.
    EXPECT_EQ(parent.children(), (std::vector<Transform*>{&a, &c, &b}));
    EXPECT_EQ(b.GetSiblingIndex(), 2u);
}
