// Walk points: each point goes to one animal at a time, and every point given back is free again
// exactly once, even when the area ran out of points and had to lend one twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "animals/spawning/WalkablePointsHandler.h"
#include "engine/app/Application.h"
#include "engine/scene/Scene.h"
#include "engine/store/MemoryStore.h"

namespace {

using engine::Transform;
using engine::Vector3;

// A handler whose points stand 1, 2, 3, 4 m east of the origin (pointCount of them).
struct WalkPointsTest : ::testing::Test {
    engine::Application app{std::make_unique<engine::MemoryStore>()};
    WalkablePointsHandler* handler = nullptr;
    std::vector<Transform*> points;

    void Build(int pointCount)
    {
        app.AddScene({"t", [this, pointCount](engine::Scene& s) {
                          engine::GameObject& area = s.CreateObject("Area");
                          handler = &area.AddComponent<WalkablePointsHandler>();
                          for (int i = 0; i < pointCount; ++i) {
                              engine::GameObject& p = s.CreateObject("Point", &area.transform());
                              p.transform().SetPosition({float(i + 1), 0.0f, 0.0f});
                              points.push_back(&p.transform());
                          }
                          handler->allWalkablePoints = points;
                      }});
        app.LoadScene(0);
        app.Frame(1.0 / 60.0);
    }
    bool IsFree(Transform* p) const
    {
        return std::count(handler->currentPoints.begin(), handler->currentPoints.end(), p) == 1;
    }
};

TEST_F(WalkPointsTest, StartsWithEveryPointFreeInOrderAndHandsEachOutOnce)
{
    Build(4);
    EXPECT_EQ(handler->currentPoints, points);

    std::set<Transform*> taken;
    for (int i = 0; i < 4; ++i) taken.insert(handler->GetInitialPos());
    EXPECT_EQ(taken, std::set<Transform*>(points.begin(), points.end()));  // no point twice
    EXPECT_TRUE(handler->currentPoints.empty());
    EXPECT_EQ(handler->lentWhileFullCount(), 0u);

    handler->AddPointBack(points[2]);
    EXPECT_EQ(handler->currentPoints, std::vector<Transform*>{points[2]});
    EXPECT_EQ(handler->GetInitialPos(), points[2]);  // the only free one
    EXPECT_TRUE(handler->currentPoints.empty());
}

TEST_F(WalkPointsTest, PointInRangeKeepsBothBoundsInclusiveAndFallsBackToAnyFreePoint)
{
    Build(4);
    struct Case {
        const char* what;
        float sqrRange, sqrOffDis;
        std::set<int> allowed;  // points by distance from the origin, in metres
    };
    const Case cases[] = {
        {"both bounds on the 2 m point", 4.0f, 4.0f, {2}},
        {"2 m to 3 m", 9.0f, 4.0f, {2, 3}},
        {"up to 1 m", 1.0f, 0.0f, {1}},
        {"nothing in range: any free point", 0.25f, 0.0f, {1, 2, 3, 4}},
        {"minimum beyond every point: any", 100.0f, 50.0f, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        std::set<int> seen;
        for (int draw = 0; draw < 40; ++draw) {
            Transform* p = handler->GetPointInRange(Vector3::zero(), c.sqrRange, c.sqrOffDis);
            ASSERT_NE(p, nullptr) << c.what;
            EXPECT_FALSE(IsFree(p)) << c.what;  // taken off the free list
            seen.insert(int(p->position().x + 0.5f));
            handler->AddPointBack(p);
        }
        EXPECT_EQ(seen, c.allowed) << c.what;  // every candidate comes up, nothing else
        EXPECT_EQ(handler->currentPoints.size(), 4u) << c.what;
    }

    // A single free point outside the range is still handed out.
    for (int i = 0; i < 3; ++i) handler->GetPointInRange(Vector3::zero(), 100.0f, 0.0f);
    ASSERT_EQ(handler->currentPoints.size(), 1u);
    Transform* last = handler->currentPoints[0];
    EXPECT_EQ(handler->GetPointInRange(Vector3(50, 0, 0), 1.0f, 0.0f), last);
}

TEST_F(WalkPointsTest, WithNoFreePointLendsAPointTwiceAndFreesItOnlyWhenBothGiveItBack)
{
    Build(2);
    Transform* a = handler->GetInitialPos();
    Transform* b = handler->GetInitialPos();

    Transform* extra = handler->GetPointInRange(Vector3(2, 0, 0), 0.25f, 0.0f);  // full: the 2 m point is lent again
    EXPECT_EQ(extra, points[1]);
    EXPECT_EQ(handler->lentWhileFullCount(), 1u);
    Transform* another = handler->GetInitialPos();  // and once more, any point
    ASSERT_TRUE(another == a || another == b);
    EXPECT_EQ(handler->lentWhileFullCount(), 2u);

    // Four holders give back: each point turns free once, after its last holder.
    handler->AddPointBack(extra);
    handler->AddPointBack(another);
    EXPECT_TRUE(handler->currentPoints.empty());
    handler->AddPointBack(a);
    handler->AddPointBack(b);
    EXPECT_EQ(handler->lentWhileFullCount(), 0u);
    EXPECT_TRUE(IsFree(points[0]) && IsFree(points[1]));
    EXPECT_EQ(handler->currentPoints.size(), 2u);
}

TEST_F(WalkPointsTest, StrayGiveBacksNeverMakeAPointFreeTwice)
{
    Build(2);
    Transform* p = handler->GetInitialPos();
    handler->AddPointBack(p);
    handler->AddPointBack(p);  // twice
    handler->AddPointBack(nullptr);
    handler->AddPointBack(&handler->transform());  // not one of the area's points
    EXPECT_EQ(handler->currentPoints.size(), 2u);
    EXPECT_TRUE(IsFree(points[0]) && IsFree(points[1]));
}

TEST_F(WalkPointsTest, AnAreaWithoutPointsHandsOutItsOwnNode)
{
    Build(0);
    EXPECT_EQ(handler->GetInitialPos(), &handler->transform());
    EXPECT_EQ(handler->GetPointInRange(Vector3::zero(), 1.0f, 0.0f), &handler->transform());
    handler->AddPointBack(&handler->transform());
    EXPECT_TRUE(handler->currentPoints.empty());
    EXPECT_EQ(handler->lentWhileFullCount(), 0u);
}

}  // namespace
