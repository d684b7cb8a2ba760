// The broad phase answers exactly what a brute-force scan of the fat bounds would, through
// inserts, moves and removals, and stays shallow.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/physics/BoundsTree.h"
#include "engine/random/Random.h"

using namespace engine;

namespace {

// The tree never dereferences its colliders: ids stand in for them.
Collider* Tag(std::size_t i) { return reinterpret_cast<Collider*>(i + 1); }

// The expected answers come from the tree's own fat bounds rather than the tight boxes, so the
// comparisons test how the tree is searched, while the containment check ties each fat box to the
// box it was given.
TEST(PhysicsBroadPhaseTest, MatchesABruteForceScanThroughChurn)
{
    Random random(7);
    BoundsTree tree;
    // The leaf number from Insert stays in use through every later Update, so the tree has to keep
    // it valid across moves. Once live is false the leaf has been removed and must not be passed
    // to the tree again.
    struct Item {
        int leaf;
        Bounds box;
        bool live;
    };
    std::vector<Item> items;
    auto randomBox = [&] {
        const Vector3 c(random.Range(-100.0f, 100.0f), random.Range(-5.0f, 5.0f), random.Range(-100.0f, 100.0f));
        const Vector3 e(random.Range(0.1f, 3.0f), random.Range(0.1f, 3.0f), random.Range(0.1f, 3.0f));
        return Bounds::FromCenterExtents(c, e);
    };
    for (std::size_t i = 0; i < 2000; ++i) {
        const Bounds b = randomBox();
        items.push_back({tree.Insert(b, Tag(i)), b, true});
    }
    // Only every fifth round can remove, at most 600 in all, so at least 1400 of the 2000 items
    // stay live.
    for (int round = 0; round < 3000; ++round) {
        Item& it = items[static_cast<std::size_t>(random.Range(0, static_cast<int>(items.size())))];
        if (!it.live) continue;
        if (round % 5 == 0) {
            tree.Remove(it.leaf);
            it.live = false;
        } else {
            const Vector3 step(random.Range(-1.0f, 1.0f), 0.0f, random.Range(-1.0f, 1.0f));
            it.box = Bounds(it.box.min + step, it.box.max + step);
            tree.Update(it.leaf, it.box);
        }
    }
    int live = 0;
    for (const Item& it : items) {
        if (!it.live) continue;
        ++live;
        EXPECT_TRUE(tree.fatBounds(it.leaf).Contains(it.box));
    }
    EXPECT_EQ(tree.leafCount(), live);
    // With 1400 to 2000 leaves the logarithm rounds up to 11, which puts the limit at 22.
    EXPECT_LE(tree.height(), 2 * static_cast<int>(std::ceil(std::log2(live))));

    for (int q = 0; q < 200; ++q) {
        const Bounds query = randomBox().Expanded(random.Range(0.0f, 20.0f));
        std::vector<Collider*> got;
        tree.Query(query, [&](Collider* c) {
            got.push_back(c);
            return true;
        });
        // Built in index order, and Tag grows with the index, so this list is already sorted and
        // only the tree's answer needs sorting. Comparing whole lists also catches a collider
        // reported twice.
        std::vector<Collider*> want;
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i].live && tree.fatBounds(items[i].leaf).Intersects(query)) want.push_back(Tag(i));
        std::sort(got.begin(), got.end());
        ASSERT_EQ(got, want);
    }
    for (int q = 0; q < 200; ++q) {
        const Vector3 origin(random.Range(-120.0f, 120.0f), random.Range(-10.0f, 10.0f), random.Range(-120.0f, 120.0f));
        const Vector3 dir = Vector3(random.Range(-1.0f, 1.0f), random.Range(-0.2f, 0.2f), random.Range(-1.0f, 1.0f)).Normalized();
        const float reach = q % 2 ? 50.0f : std::numeric_limits<float>::infinity();
        std::vector<Collider*> got;
        // Handing maxT back unchanged keeps the ray at full reach, so the tree has to report every
        // box along it, not just the nearest.
        tree.Raycast(origin, dir, reach, [&](Collider* c, float maxT) {
            got.push_back(c);
            return maxT;
        });
        std::sort(got.begin(), got.end());
        // Brute force: the slab test on each live fat box.
        std::vector<Collider*> want;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (!items[i].live) continue;
            const Bounds& b = tree.fatBounds(items[i].leaf);
            // Starting at 0 rules out boxes behind the origin. On one axis, a slab from 2 to 4
            // seen from 0 with direction 0.5 gives 4 to 8; with -0.5 it gives -8 to -4 after the
            // swap, and t1 falls below t0.
            float t0 = 0.0f;
            float t1 = reach;
            const float o[3] = {origin.x, origin.y, origin.z};
            const float d[3] = {dir.x, dir.y, dir.z};
            const float lo[3] = {b.min.x, b.min.y, b.min.z};
            const float hi[3] = {b.max.x, b.max.y, b.max.z};
            bool hit = true;
            for (int k = 0; k < 3 && hit; ++k) {
                float a = (lo[k] - o[k]) / d[k];
                float c = (hi[k] - o[k]) / d[k];
                if (a > c) std::swap(a, c);
                t0 = std::max(t0, a);
                t1 = std::min(t1, c);
                hit = t0 <= t1;
            }
            if (hit) want.push_back(Tag(i));
        }
        ASSERT_EQ(got, want);
    }
}

// Boxes arriving in order along one line would turn a tree that never rebalances into a long
// chain.
TEST(PhysicsBroadPhaseTest, ShapesArrivingInARowKeepTheTreeShallow)
{
    BoundsTree tree;
    for (std::size_t i = 0; i < 4096; ++i)
        tree.Insert(Bounds::FromCenterExtents({2.0f * static_cast<float>(i), 0, 0}, {0.5f, 0.5f, 0.5f}), Tag(i));
    EXPECT_LE(tree.height(), 24);  // twice the height of a perfect tree
}

// Update returns false while the new box still fits the leaf's fat bounds, as after a shift of
// 0.1, and true once it has left them, as after a jump of 3. The same leaf number still works for
// Remove afterwards.
TEST(PhysicsBroadPhaseTest, SmallMovesStayInTheirLeaf)
{
    BoundsTree tree;
    const int leaf = tree.Insert(Bounds({0, 0, 0}, {1, 1, 1}), Tag(0));
    tree.Insert(Bounds({5, 0, 0}, {6, 1, 1}), Tag(1));
    EXPECT_FALSE(tree.Update(leaf, Bounds({0.1f, 0, 0}, {1.1f, 1, 1})));
    EXPECT_TRUE(tree.Update(leaf, Bounds({3, 0, 0}, {4, 1, 1})));
    tree.Remove(leaf);
    EXPECT_EQ(tree.leafCount(), 1);
}

}  // namespace
