/*
 * Keeps colliders' boxes in a binary tree whose inner nodes enclose their two children. Leaves
 * store boxes widened by kMargin, so small movements need no change to the tree. Inserting or
 * removing a leaf relinks its neighbourhood, then FixUpwards walks to the root, refitting boxes
 * and heights and rotating where that shrinks a box. Nodes live in one array and refer to each
 * other by index, with freed slots chained for reuse.
 */
#include "engine/physics/BoundsTree.h"

#include <cassert>
#include <utility>

namespace engine {

int BoundsTree::Allocate()
{
    if (freeList_ < 0) {
        // May move the whole array, so Node references taken before a call to Allocate must not be
        // used after it.
        nodes_.emplace_back();
        return static_cast<int>(nodes_.size()) - 1;
    }
    const int i = freeList_;
    // In a free slot, parent holds the index of the next free one.
    freeList_ = at(i).parent;
    at(i) = Node{};
    return i;
}

void BoundsTree::Free(int node)
{
    Node& n = at(node);
    n = Node{};
    // Marks the slot as free; the assert in Remove relies on it, since a live leaf has height 0.
    n.height = -1;
    n.parent = freeList_;
    freeList_ = node;
}

// The returned index stays the leaf's handle until Remove; Update and rotations change its links,
// not its slot.
int BoundsTree::Insert(const Bounds& bounds, Collider* collider)
{
    const int leaf = Allocate();
    at(leaf).box = bounds.Expanded(kMargin);
    at(leaf).collider = collider;
    InsertLeaf(leaf);
    ++leafCount_;
    return leaf;
}

void BoundsTree::Remove(int leaf)
{
    assert(at(leaf).isLeaf() && at(leaf).height == 0);
    RemoveLeaf(leaf);
    Free(leaf);
    --leafCount_;
}

bool BoundsTree::Update(int leaf, const Bounds& bounds)
{
    // Compares the true bounds with the widened box. A collider that shrinks in place therefore
    // keeps its larger box.
    if (at(leaf).box.Contains(bounds)) return false;
    // Frees the leaf's parent but not the leaf, so the handle survives, and InsertLeaf takes the
    // parent's slot back from the free list.
    RemoveLeaf(leaf);
    at(leaf).box = bounds.Expanded(kMargin);
    InsertLeaf(leaf);
    return true;
}

void BoundsTree::InsertLeaf(int leaf)
{
    if (root_ < 0) {
        root_ = leaf;
        at(leaf).parent = -1;
        return;
    }
    // Walk down toward the sibling whose pairing adds the least surface area, counting the
    // growth forced on every ancestor on the way.
    const Bounds box = at(leaf).box;
    int index = root_;
    while (!at(index).isLeaf()) {
        const Node& n = at(index);
        const float area = n.box.HalfArea();
        const float combined = Bounds::Union(n.box, box).HalfArea();
        // Example: a node of area 10 that grows to 12 costs 24 to pair with here. Going down adds
        // 2 * (12 - 10) = 4, so a leaf child whose union has area 8 costs 12 and the walk goes on.
        const float here = 2.0f * combined;
        const float inherited = 2.0f * (combined - area);
        auto descendCost = [&](int child) {
            const Node& c = at(child);
            const float grown = Bounds::Union(c.box, box).HalfArea();
            // A leaf child would get a new parent of the full united size; an inner child only
            // pays for its growth.
            return (c.isLeaf() ? grown : grown - c.box.HalfArea()) + inherited;
        };
        const float left = descendCost(n.left);
        const float right = descendCost(n.right);
        if (here < left && here < right) break;
        index = left <= right ? n.left : n.right;
    }

    const int sibling = index;
    const int oldParent = at(sibling).parent;
    // Allocated before the references below are taken, because the array may move. The new node
    // takes the sibling's place and holds sibling and leaf as children.
    const int parent = Allocate();
    Node& p = at(parent);
    p.parent = oldParent;
    p.box = Bounds::Union(at(sibling).box, box);
    p.height = at(sibling).height + 1;
    p.left = sibling;
    p.right = leaf;
    at(sibling).parent = parent;
    at(leaf).parent = parent;
    if (oldParent < 0) {
        root_ = parent;
    } else {
        Node& op = at(oldParent);
        (op.left == sibling ? op.left : op.right) = parent;
    }
    FixUpwards(parent);
}

void BoundsTree::RemoveLeaf(int leaf)
{
    if (leaf == root_) {
        root_ = -1;
        return;
    }
    const int parent = at(leaf).parent;
    const int grand = at(parent).parent;
    // An inner node always has two children, so once the leaf is gone its parent is dropped and
    // the sibling moves up.
    const int sibling = at(parent).left == leaf ? at(parent).right : at(parent).left;
    if (grand < 0) {
        root_ = sibling;
        at(sibling).parent = -1;
        Free(parent);
        return;
    }
    Node& g = at(grand);
    (g.left == parent ? g.left : g.right) = sibling;
    at(sibling).parent = grand;
    Free(parent);
    FixUpwards(grand);
}

void BoundsTree::FixUpwards(int node)
{
    // Rotating at i leaves its parent link alone, so the walk still reaches the root. The second
    // Refit corrects the height, which a swap below can change.
    for (int i = node; i >= 0; i = at(i).parent) {
        Refit(i);
        Rotate(i);
        Refit(i);
    }
}

// A local rotation that tightens the tree: swap a child of node a with a grandchild from the
// other side when that shrinks the box of the other child. Keeps the tree shallow also when
// shapes arrive in a sorted order (rows of fence posts, walk points).
void BoundsTree::Rotate(int a)
{
    Node& A = at(a);
    if (A.isLeaf()) return;
    int bestDown = -1;  // child of a that moves one level down
    int bestUp = -1;    // grandchild that takes its place
    // Starting at zero means that only a real reduction causes a swap, never a tie.
    float bestGain = 0.0f;
    for (const int down : {A.left, A.right}) {
        const Node& other = at(down == A.left ? A.right : A.left);
        if (other.isLeaf()) continue;
        const float area = other.box.HalfArea();
        for (const int up : {other.left, other.right}) {
            const int stays = up == other.left ? other.right : other.left;
            // After the swap the other child would hold down and stays, so its new area is that of
            // their union. The box of a itself does not change, as it covers the same leaves.
            const float gain = area - Bounds::Union(at(down).box, at(stays).box).HalfArea();
            if (gain > bestGain) {
                bestGain = gain;
                bestDown = down;
                bestUp = up;
            }
        }
    }
    if (bestDown < 0) return;
    // Looked up before the links change, since it is found through bestDown's old place.
    const int otherIndex = A.left == bestDown ? A.right : A.left;
    Node& other = at(otherIndex);
    (A.left == bestDown ? A.left : A.right) = bestUp;
    (other.left == bestUp ? other.left : other.right) = bestDown;
    at(bestUp).parent = a;
    at(bestDown).parent = otherIndex;
    Refit(otherIndex);
}

// Works from the direct children only, so they must be up to date first; the node must not be a
// leaf.
void BoundsTree::Refit(int node)
{
    Node& n = at(node);
    const Node& l = at(n.left);
    const Node& r = at(n.right);
    n.height = 1 + (l.height > r.height ? l.height : r.height);
    n.box = Bounds::Union(l.box, r.box);
}

// Narrows the interval 0 to maxT by the box's span on each axis. Returns where the ray enters, 0
// when it starts inside, or -1 for a miss.
float BoundsTree::RayEntry(const Bounds& box, const Vector3& origin, const Vector3& invDir, const bool parallel[3],
                           float maxT)
{
    const float o[3] = {origin.x, origin.y, origin.z};
    const float inv[3] = {invDir.x, invDir.y, invDir.z};
    const float lo[3] = {box.min.x, box.min.y, box.min.z};
    const float hi[3] = {box.max.x, box.max.y, box.max.z};
    float tmin = 0.0f;
    float tmax = maxT;
    for (int i = 0; i < 3; ++i) {
        // A ray along the slab never crosses its faces, so only the origin's place decides; this
        // also avoids multiplying by an unusable inverse.
        if (parallel[i]) {
            if (o[i] < lo[i] || o[i] > hi[i]) return -1.0f;
            continue;
        }
        float t1 = (lo[i] - o[i]) * inv[i];
        float t2 = (hi[i] - o[i]) * inv[i];
        // A negative direction meets the upper face first: from 5 with inverse -1, faces 2 and 4
        // give 3 and 1, swapped to 1 and 3.
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tmin) tmin = t1;
        if (t2 < tmax) tmax = t2;
        if (tmin > tmax) return -1.0f;
    }
    return tmin;
}

}  // namespace engine
