#pragma once
// The ranch map the navigation benchmarks share (120 m x 120 m): market ground, six fenced
// pastures with gates, a wild-hunt area cut by a gully with jump links, trees and rocks, a muddy
// patch that costs more to cross. Also the masks and the points the path queries use, so every
// benchmark asks the same questions of the same ground.
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshDescription.h"
#include "engine/random/Random.h"

namespace ranchmap {

using engine::NavMesh;
using engine::NavMeshRegion;
using engine::NavMeshShape;
using engine::Vector2;
using engine::Vector3;

constexpr int kWildHunt = 3;
constexpr int kPasture = 4;
constexpr int kRanchMask = (1 << NavMesh::kWalkableArea) | (1 << NavMesh::kJumpArea) | (1 << kWildHunt) | (1 << kPasture);
constexpr int kNoJumpMask = kRanchMask & ~(1 << NavMesh::kJumpArea);

// From inside a pasture in the south-west to beyond the gully in the north-east: out through the
// gate, across the market, into the wild hunt and over a link.
inline constexpr Vector3 kAcrossFrom(14, 0, 10), kAcrossTo(104, 0, 112);
// A short open walk in the wild hunt beyond the gully, as wandering animals ask for.
inline constexpr Vector3 kShortFrom(60, 0, 112), kShortTo(75, 0, 104);
// A goal beyond the gully, asked for without the jump area (kNoJumpMask): no path reaches it.
inline constexpr Vector3 kUnreachableFrom(14, 0, 10), kUnreachableTo(60, 0, 115);
// A point inside a pasture, sampled with a 1 m radius on the walkable area alone: a miss.
inline constexpr Vector3 kSamplePoint(20, 0, 14.1f);
// A point on a pasture's southern fence, sampled the same way: a hit on the market just south.
inline constexpr Vector3 kSampleHitPoint(20, 0, 6.1f);
inline constexpr float kSampleRadius = 1.0f;
constexpr int kSampleMask = 1 << NavMesh::kWalkableArea;

inline NavMeshRegion Rect(float x0, float z0, float x1, float z1, int area, float cost = 1.0f)
{
    return {.shape = NavMeshShape::Rectangle, .min = {x0, z0}, .max = {x1, z1}, .area = area, .cost = cost};
}

inline engine::NavMeshDescription Ranch(float cellSize)
{
    engine::NavMeshDescription d{.cellSize = cellSize};
    d.regions.push_back(Rect(0, 0, 120, 60, NavMesh::kWalkableArea));  // market
    d.regions.push_back(Rect(0, 60, 120, 120, kWildHunt));             // wild hunt
    // Six pastures in two rows, each fenced with a gate on the side facing the market road.
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 3; ++col) {
            const float x0 = 8.0f + col * 38.0f, z0 = 6.0f + row * 26.0f, x1 = x0 + 26.0f, z1 = z0 + 18.0f;
            d.regions.push_back(Rect(x0, z0, x1, z1, kPasture));
            const float fence = 0.2f;
            d.regions.push_back(Rect(x0, z0, x1, z0 + fence, NavMesh::kNotWalkableArea));
            d.regions.push_back(Rect(x0, z1 - fence, x0 + 11.0f, z1, NavMesh::kNotWalkableArea));
            d.regions.push_back(Rect(x0 + 15.0f, z1 - fence, x1, z1, NavMesh::kNotWalkableArea));
            d.regions.push_back(Rect(x0, z0, x0 + fence, z1, NavMesh::kNotWalkableArea));
            d.regions.push_back(Rect(x1 - fence, z0, x1, z1, NavMesh::kNotWalkableArea));
        }
    }
    // A gully right across the wild hunt: the far side is reached over its links only.
    d.regions.push_back(Rect(0, 84, 120, 88, NavMesh::kNotWalkableArea));
    for (float x = 15.0f; x < 110.0f; x += 20.0f)
        d.links.push_back({.start = {x, 0, 83.5f}, .end = {x, 0, 88.5f}, .width = 3.0f});
    // Trees and rocks in the wild hunt, a muddy patch that costs more to cross.
    engine::Random random(7);
    for (int i = 0; i < 40; ++i) {
        // Drawn one at a time: the order of a call's arguments differs between compilers.
        const float z = random.Range(64.0f, 116.0f);
        const Vector2 c(random.Range(5.0f, 115.0f), z);
        if (c.y > 82.0f && c.y < 90.0f) continue;
        d.regions.push_back({.shape = NavMeshShape::Circle, .center = c, .radius = random.Range(0.5f, 2.5f),
                             .area = NavMesh::kNotWalkableArea});
    }
    d.regions.push_back({.shape = NavMeshShape::Polygon,
                         .points = {{50, 95}, {60, 92}, {66, 100}, {58, 108}, {48, 104}},
                         .area = NavMesh::kNotWalkableArea});
    d.regions.push_back(Rect(70, 62, 100, 78, kWildHunt, 3.0f));
    return d;
}

}  // namespace ranchmap
