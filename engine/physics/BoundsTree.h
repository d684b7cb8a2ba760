#pragma once
// The broad phase: a dynamic bounding-volume tree over the colliders of a physics world.
// Each leaf holds a collider's bounds grown by a margin ("fat" bounds), so a shape that moves a
// little stays in its leaf; one that leaves its fat bounds is taken out and inserted again.
// Inserting picks the sibling that grows the tree's surface area least, and on the path back to
// the root each node may swap a child with a grandchild when that shrinks a box, so compact
// queries visit about log(n) nodes. The layout depends only on the order of calls, so runs
// are reproducible.
#include <cstdint>
#include <vector>

#include "engine/physics/Bounds.h"

namespace engine {

class Collider;

class BoundsTree {
public:
    static constexpr float kMargin = 0.2f;  // metres added around each leaf

    int Insert(const Bounds& bounds, Collider* collider);  // returns the leaf id
    void Remove(int leaf);
    // Refits a leaf whose collider moved; true when the leaf had to be moved in the tree.
    bool Update(int leaf, const Bounds& bounds);

    const Bounds& fatBounds(int leaf) const { return nodes_[static_cast<std::size_t>(leaf)].box; }
    int height() const { return root_ < 0 ? 0 : nodes_[static_cast<std::size_t>(root_)].height; }
    int leafCount() const { return leafCount_; }

    // visit(Collider*) -> bool for every leaf whose fat bounds touch box; false stops the walk.
    template <class Visit>
    void Query(const Bounds& box, Visit&& visit) const;
    // visit(Collider*, float maxT) -> float: for every leaf whose fat bounds the ray meets within
    // maxT; the visitor returns the new maxT (smaller to stop looking farther). dir need not be
    // unit length; t is measured in multiples of dir.
    template <class Visit>
    void Raycast(const Vector3& origin, const Vector3& dir, float maxT, Visit&& visit) const;

private:
    struct Node {
        Bounds box;
        Collider* collider = nullptr;
        int parent = -1;
        int left = -1;  // -1 for a leaf
        int right = -1;
        int height = 0;  // 0 for a leaf, -1 for a free node
        bool isLeaf() const { return left < 0; }
    };

    int Allocate();
    void Free(int node);
    void InsertLeaf(int leaf);
    void RemoveLeaf(int leaf);
    void FixUpwards(int node);  // refits and rotates from node to the root
    void Rotate(int node);
    void Refit(int node);
    // Entry parameter of the ray into box within [0, maxT], or a negative value for a miss.
    static float RayEntry(const Bounds& box, const Vector3& origin, const Vector3& invDir, const bool parallel[3],
                          float maxT);
    Node& at(int i) { return nodes_[static_cast<std::size_t>(i)]; }
    const Node& at(int i) const { return nodes_[static_cast<std::size_t>(i)]; }

    std::vector<Node> nodes_;
    int root_ = -1;
    int freeList_ = -1;
    int leafCount_ = 0;
    mutable std::vector<int> stack_;  // traversal scratch (queries are not re-entrant)
};

template <class Visit>
void BoundsTree::Query(const Bounds& box, Visit&& visit) const
{
    if (root_ < 0) return;
    stack_.clear();
    stack_.push_back(root_);
    while (!stack_.empty()) {
        const int i = stack_.back();
        stack_.pop_back();
        const Node& n = at(i);
        if (!n.box.Intersects(box)) continue;
        if (n.isLeaf()) {
            if (!visit(n.collider)) return;
        } else {
            stack_.push_back(n.right);
            stack_.push_back(n.left);
        }
    }
}

template <class Visit>
void BoundsTree::Raycast(const Vector3& origin, const Vector3& dir, float maxT, Visit&& visit) const
{
    if (root_ < 0) return;
    constexpr float kTiny = 1e-12f;
    const bool parallel[3] = {dir.x > -kTiny && dir.x < kTiny, dir.y > -kTiny && dir.y < kTiny,
                              dir.z > -kTiny && dir.z < kTiny};
    const Vector3 invDir(parallel[0] ? 0.0f : 1.0f / dir.x, parallel[1] ? 0.0f : 1.0f / dir.y,
                         parallel[2] ? 0.0f : 1.0f / dir.z);
    stack_.clear();
    stack_.push_back(root_);
    while (!stack_.empty()) {
        const int i = stack_.back();
        stack_.pop_back();
        const Node& n = at(i);
        if (RayEntry(n.box, origin, invDir, parallel, maxT) < 0.0f) continue;
        if (n.isLeaf()) {
            maxT = visit(n.collider, maxT);
            continue;
        }
        // Nearer child on top of the stack, so a close hit prunes the far side.
        const float tl = RayEntry(at(n.left).box, origin, invDir, parallel, maxT);
        const float tr = RayEntry(at(n.right).box, origin, invDir, parallel, maxT);
        if (tl >= 0.0f && tr >= 0.0f) {
            stack_.push_back(tl <= tr ? n.right : n.left);
            stack_.push_back(tl <= tr ? n.left : n.right);
        } else if (tl >= 0.0f) {
            stack_.push_back(n.left);
        } else if (tr >= 0.0f) {
            stack_.push_back(n.right);
        }
    }
}

}  // namespace engine
