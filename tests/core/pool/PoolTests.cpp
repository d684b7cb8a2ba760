// Pools: growth, hand-out order, the deferred move under the pool object, and pools outliving
// nothing but their scene.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/pool/Pool.h"
#include "core/pool/PooledMonobehaviour.h"
#include "engine/app/Application.h"
#include "engine/store/MemoryStore.h"

namespace {

// Exercises the life of a pool: created on demand for a prefab, grown in batches, emptied from the
// front and refilled when copies are deactivated. Taking a copy goes through the prefab, which
// finds its pool in a static registry. Deactivating a copy queues it at once, while its move under
// the pool object waits for a frame, so several tests run one frame between steps. The fixture's
// prefab grows by three unless a test sets another size before the pool is made.
struct Dust : PooledMonobehaviour {
    int initiated = 0;
    void ObjectInitiated() override { ++initiated; }
};

struct PoolTest : testing::Test {
    engine::Application app{std::make_unique<engine::MemoryStore>()};
    Dust* prefab = nullptr;
    engine::Transform* holder = nullptr;  // an unrelated parent in the scene

    void SetUp() override
    {
        auto build = [](engine::GameObject& root) { root.AddComponent<Dust>().initialPoolSize = 3; };
        prefab = app.assets().CreatePrefab("Dust", build).GetComponent<Dust>();
        // The builder runs on each load of this scene, so holder then points into the new scene
        // and not the one torn down.
        app.AddScene({"s", [this](engine::Scene& s) { holder = &s.CreateObject("Holder").transform(); }});
        app.LoadScene(0);
    }
    // Looking up the pool also creates and fills it when there is none, so calling this is not a
    // neutral read at the start of a test.
    Pool& pool() { return Pool::GetPool(*prefab); }
    // Accepts null so that a failed Get shows up as a readable mismatch; Active has no such guard
    // and needs a real copy.
    static std::string Name(const PooledMonobehaviour* p) { return p ? p->gameObject().name() : "null"; }
    static bool Active(const PooledMonobehaviour* p) { return p->gameObject().activeSelf(); }
};

}  // namespace

TEST_F(PoolTest, FirstGetGrowsByInitialPoolSizeAndHandsOutTheFirstCopy)
{
    Dust* first = prefab->Get<Dust>(true);
    Pool& p = pool();
    EXPECT_EQ(p.gameObject().name(), "Pool-Dust");
    EXPECT_EQ(p.prefab, prefab);
    EXPECT_EQ(Name(first), "Dust 0");
    EXPECT_TRUE(Active(first));
    EXPECT_EQ(first->initiated, 1);
    // Three were made and one handed out.
    ASSERT_EQ(p.objects.size(), 2u);
    for (const auto& waiting : p.objects) {
        EXPECT_FALSE(Active(waiting.Get()));
        // Waiting copies have had the hook too, so it belongs to making a copy, not to handing it
        // out.
        EXPECT_EQ(static_cast<Dust*>(waiting.Get())->initiated, 1);
    }
    EXPECT_EQ(Name(p.objects[0].Get()), "Dust 1");
    EXPECT_EQ(Name(p.objects[1].Get()), "Dust 2");
    EXPECT_EQ(&pool(), &p) << "one pool per template";
}

TEST_F(PoolTest, HandsOutTheLongestWaitingCopyFirstAndRenumbersEachGrowth)
{
    std::vector<Dust*> out;
    // Three calls empty the first batch; the fourth makes another three, takes one and leaves two.
    for (int i = 0; i < 4; ++i) out.push_back(prefab->Get<Dust>(true));
    EXPECT_EQ(Name(out[3]), "Dust 0") << "the second growth numbers from 0 again";
    // Names repeat between batches, so only the addresses tell these two apart.
    EXPECT_NE(out[3], out[0]);
    EXPECT_EQ(pool().objects.size(), 2u);

    // Returned in the opposite order to how they were taken, so the checks below can tell order of
    // return from order of creation.
    out[2]->gameObject().SetActive(false);
    out[0]->gameObject().SetActive(false);
    app.Frame(0.02);
    std::vector<Dust*> again;
    for (int i = 0; i < 4; ++i) again.push_back(prefab->Get<Dust>(true));
    // The two left from the second growth, then the returned ones in the order they came back.
    EXPECT_EQ(again[0]->gameObject().name(), "Dust 1");
    EXPECT_EQ(again[1]->gameObject().name(), "Dust 2");
    EXPECT_EQ(again[2], out[2]);
    EXPECT_EQ(again[3], out[0]);
}

TEST_F(PoolTest, GetOfTheWrongTypeTakesTheCopyAndReturnsNull)
{
    struct Other : engine::Component {};
    EXPECT_EQ(pool().Get<Other>(), nullptr);
    // The new pool held three. The copy leaves the queue before its type is known, and a failed
    // lookup does not put it back.
    EXPECT_EQ(pool().objects.size(), 2u);
}

TEST_F(PoolTest, WarmupCountGrowsOnlyANewPool)
{
    // The explicit count replaces the prefab's three when the pool is new; the later requests for
    // 9 and 7 add nothing to the existing five.
    Pool& p = Pool::GetPool(*prefab, 5);
    EXPECT_EQ(p.objects.size(), 5u);
    EXPECT_EQ(&Pool::GetPool(*prefab, 9), &p);
    EXPECT_EQ(p.objects.size(), 5u);
    prefab->PreLoad(7);
    EXPECT_EQ(p.objects.size(), 5u);
}

// A copy returns at once but moves under the pool object only on the pool's next frame update,
// and only if it is still inactive then.
struct ReturnCase {
    const char* name;
    bool takenAgain;
    bool enable;
    bool underPool;
};

class PoolReturnTest : public PoolTest, public testing::WithParamInterface<ReturnCase> {};

TEST_P(PoolReturnTest, ReturnedCopyMovesUnderThePoolUnlessActiveAgain)
{
    const ReturnCase& c = GetParam();
    // Must come before the first Get, which creates the pool. With a second copy waiting, the
    // repeated Get would return that one instead.
    prefab->initialPoolSize = 1;  // this copy is the only one
    Dust* copy = prefab->Get<Dust>(true);
    copy->transform().SetParent(holder, false);
    copy->transform().SetLocalPosition({1.0f, 2.0f, 3.0f});

    copy->gameObject().SetActive(false);
    EXPECT_EQ(pool().objects.size(), 1u) << "queued by the disable hook";
    EXPECT_EQ(copy->transform().parent(), holder) << "not moved while being deactivated";
    if (c.takenAgain) {
        EXPECT_EQ(prefab->Get<Dust>(c.enable), copy) << "same frame: the same copy comes back";
        EXPECT_EQ(Active(copy), c.enable);
    }
    app.Frame(0.02);

    // The deciding state is whether the copy is active when the frame runs, not whether it was
    // taken. TakenAgainInactive was handed out but left disabled, so the pending move still
    // happens; TakenAgainActive stays under the holder.
    EXPECT_EQ(copy->transform().parent(), c.underPool ? &pool().transform() : holder);
    EXPECT_EQ(copy->transform().localPosition(), engine::Vector3(1.0f, 2.0f, 3.0f)) << "local placement kept";
    // The pending list is emptied even when the copy was skipped, so a stale entry cannot move it
    // in a later frame.
    EXPECT_TRUE(pool().disabledObjects.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, PoolReturnTest,
                         testing::Values(ReturnCase{"Waiting", false, false, true},
                                         ReturnCase{"TakenAgainActive", true, true, false},
                                         ReturnCase{"TakenAgainInactive", true, false, true}),
                         [](const testing::TestParamInfo<ReturnCase>& info) { return std::string(info.param.name); });

TEST_F(PoolTest, GetWithParentPlacesTheCopyLocally)
{
    // The offset separates local from world placement: keeping the world position (5, 5, 5) under
    // this parent would give the local position (-5, 5, 5).
    holder->SetPosition({10.0f, 0.0f, 0.0f});
    prefab->initialPoolSize = 1;
    Dust* kept = prefab->Get<Dust>(true);
    kept->transform().SetPosition({5.0f, 5.0f, 5.0f});
    kept->gameObject().SetActive(false);

    Dust* attached = prefab->Get<Dust>(*holder, false);
    EXPECT_EQ(attached, kept);
    EXPECT_TRUE(Active(attached));
    EXPECT_EQ(attached->transform().parent(), holder);
    EXPECT_EQ(attached->transform().localPosition(), engine::Vector3(5.0f, 5.0f, 5.0f)) << "world placement not kept";

    attached->gameObject().SetActive(false);
    // True resets the local placement, so the copy lands on the holder at (10, 0, 0) instead of
    // keeping its earlier (5, 5, 5).
    Dust* reset = prefab->Get<Dust>(*holder, true);
    EXPECT_EQ(reset->transform().localPosition(), engine::Vector3::zero());
    EXPECT_EQ(reset->transform().position(), engine::Vector3(10.0f, 0.0f, 0.0f));

    reset->gameObject().SetActive(false);
    const engine::Quaternion turn = engine::Quaternion::Euler(0.0f, 90.0f, 0.0f);
    // Position and rotation are taken relative to the parent, and the last argument leaves the
    // copy inactive.
    Dust* placed = prefab->Get<Dust>(*holder, {0.0f, 1.0f, 0.0f}, turn, false);
    EXPECT_FALSE(Active(placed));
    EXPECT_EQ(placed->transform().parent(), holder);
    EXPECT_EQ(placed->transform().localPosition(), engine::Vector3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(placed->transform().localRotation(), turn);
}

TEST_F(PoolTest, ALoadedSceneGetsAFreshPool)
{
    prefab->Get<Dust>(true);  // active and queued copies are both torn down with the scene
    prefab->Get<Dust>(true)->gameObject().SetActive(false);

    app.LoadScene(0);
    // The prefab's entry stays in the registry after its pool is gone, so it has to test as false;
    // the next lookup replaces it.
    ASSERT_FALSE(Pool::pools.at(prefab)) << "the registry sees the old pool as dead";
    Pool& after = pool();
    EXPECT_TRUE(Pool::pools.at(prefab));
    EXPECT_EQ(&after.scene(), &app.activeScene());
    EXPECT_EQ(after.objects.size(), 3u);
    EXPECT_EQ(Name(prefab->Get<Dust>(true)), "Dust 0");
}

TEST_F(PoolTest, ADestroyedCopyIsSkipped)
{
    prefab->initialPoolSize = 1;
    Dust* first = prefab->Get<Dust>(true);
    first->gameObject().SetActive(false);
    // The copy is already queued, so its entry outlives it and the next Get has to pass over it.
    app.activeScene().Destroy(first->gameObject());
    app.Frame(0.02);
    Dust* next = prefab->Get<Dust>(true);
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->isActiveAndEnabled()) << "a fresh growth, not the destroyed copy";
    // The growth made one copy and handed it out; an empty queue shows that the dead entry is gone
    // as well.
    EXPECT_TRUE(pool().objects.empty());
}

TEST_F(PoolTest, CopiesMadeWhileTheSceneIsBuiltAreQueuedToo)
{
    Pool* built = nullptr;
    app.AddScene({"preloading", [&](engine::Scene&) {
                      prefab->PreLoad();
                      // Looked up inside the builder, so this is the pool made during the build;
                      // the later counts show that the same pool goes on serving the scene.
                      built = &pool();
                  }});
    app.LoadScene(1);
    EXPECT_EQ(built->objects.size(), 3u);
    Dust* copy = prefab->Get<Dust>(true);
    EXPECT_TRUE(copy->isActiveAndEnabled());
    copy->gameObject().SetActive(false);
    // Three, two after the Get, then three again.
    EXPECT_EQ(built->objects.size(), 3u) << "and it comes back by being deactivated";
}
