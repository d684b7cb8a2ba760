#pragma once
// Where things are on the ranch (world metres, y up). The market (pastures, cashier, stations)
// lies around the origin; the wild-hunt ground lies north of it, reached over a path. North is
// world −x: the follow camera looks along −x, so north is up the phone's screen and a drag up
// walks the hunter toward the wild.
//
// The market: an aisle runs north–south through the middle, from the customers' gate in the
// south fence to the path in the north. The eight pastures stand in four rows either side of
// it, their gates opening onto the aisle; the cashier stands in the aisle between the first
// pastures and the path, so the hunter passes it on every trip to the wild.
//
//        north (−x), the path
//   [P6]  |         |  [P7]     row x ≈ −17
//   [P2]  |         |  [P3]     row x ≈ −6
//         | cashier |           x ≈ −2 … 2.5
//   [P0]  | start   |  [P1]     row x ≈ 5
//   [P4]  |         |  [P5]     row x ≈ 16
//        south (+x), the customers' gate
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace RanchLayout {
// market floor: a square centred on the origin
constexpr float kMarketHalfSize = 22.0f;
// the path from the market's north edge to the wild-hunt ground (distances north of the origin)
constexpr float kPathHalfWidth = 4.0f;
constexpr float kPathStart = 22.0f;
constexpr float kPathEnd = 32.0f;
// the wild-hunt ground
constexpr float kWildCentreNorth = 62.0f;
constexpr float kWildHalfLength = 30.0f;  // north–south
constexpr float kWildHalfWidth = 30.0f;   // east–west (along z)

inline engine::Vector3 North() { return {-1.0f, 0.0f, 0.0f}; }
inline engine::Vector3 WildCentre() { return North() * kWildCentreNorth; }
// where the player starts: on the market floor, south of its centre
inline engine::Vector3 PlayerStart() { return {6.0f, 0.0f, 0.0f}; }

// ---- pastures
constexpr int kPastureCount = 8;
constexpr float kAisleHalfWidth = 5.0f;    // the pastures' gate sides stand this far either side of the aisle's middle
constexpr float kPastureFrontage = 8.0f;  // the gate side, along x
constexpr float kPastureDepth = 7.0f;     // from the gate side away from the aisle, along z
constexpr float kGateWidth = 3.0f;        // the opening in the gate side

// One pasture's place: the middle of its gate on the fence line (the pasture's own origin,
// where its pad lies while it is locked and its unload station once it is open) and the side
// of the aisle it stands on.
struct PasturePlace {
    engine::Vector3 gate;
    float side;  // −1: west of the aisle (its inside toward −z, the screen's left), +1: east
};
// Pastures in unlock order: the first pair beside the start, the next pair nearer the path,
// then the south pair and last the pair by the path's mouth.
inline PasturePlace PastureAt(int index)
{
    constexpr float kRowX[] = {5.0f, -6.0f, 16.0f, -17.0f};
    const float side = (index % 2 == 0) ? -1.0f : 1.0f;
    return {{kRowX[(index / 2) % 4], 0.0f, side * kAisleHalfWidth}, side};
}
// The pay pad of the first pasture, a few steps from the start (west, the screen's left).
inline engine::Vector3 Pasture0Pad() { return PastureAt(0).gate; }

// ---- the cashier, in the aisle just north of the start, between the first two rows. The hunter's straight way north
// from the start crosses the cash grid and then the cashier's mat (and the other way round
// coming back from the wild); the booth and its pay line stand beside that way, to the west.
// The booth: its origin is the head of the pay line, which runs south (+x) from its counter.
inline engine::Vector3 CashierPosition() { return {-1.2f, 0.0f, -2.2f}; }
constexpr float kCashierYaw = 0.0f;  // the cashier's right axis (the pay line) is world +x
inline engine::Vector2 CashierBoothSize() { return {1.0f, 2.4f}; }  // its footprint along x, z
// The player's mat beside the booth, on the way.
inline engine::Vector3 CashierStation() { return {-1.2f, 0.0f, 0.0f}; }
constexpr float kCashierStationSize = 2.0f;
// The cash grid south of the mat, with the collector's volume over it. Notes fill columns along
// +x and rows along −z from the grid's corner, centred over the volume.
inline engine::Vector3 CashGridCentre() { return {1.3f, 0.0f, 0.2f}; }
inline engine::Vector2 CashGridSize() { return {2.4f, 2.2f}; }  // along x, z

// ---- the customers' gate in the south fence
constexpr float kMarketGateHalfWidth = 2.5f;  // the opening in the south fence, along z
inline engine::Vector3 MarketGate() { return {kMarketHalfSize, 0.0f, 0.0f}; }
// Customers appear just inside the gate and leave from its middle (each a little to the side,
// along the exit's forward axis, world z).
inline engine::Vector3 CustomerSpawnPoint(int index) { return {20.5f, 0.0f, -1.5f + 1.5f * static_cast<float>(index)}; }
constexpr int kCustomerSpawnPointCount = 3;
inline engine::Vector3 CustomerExit() { return {21.0f, 0.0f, 0.0f}; }

// ---- progression
// The upgrade point: its mat in the aisle between the first and the south rows of pastures,
// west of the aisle's middle, where the hunter passes on the way back from the cashier.
inline engine::Vector3 UpgradeStation() { return {10.5f, 0.0f, -2.5f}; }
constexpr float kUpgradeStationSize = 2.2f;
// The horse stable stands on the wild ground just past the path's mouth, east of it (the rider
// is kept off the market floor, so horse and hunter change over out in the wild). The rider
// starts on the station.
inline engine::Vector3 StableStation() { return {-34.5f, 0.0f, 6.5f}; }
inline engine::Vector3 StableBuilding() { return {-34.5f, 0.0f, 10.5f}; }
constexpr float kStableStationSize = 2.4f;
// The world exit: a gate in the west fence's lee, reached through the gap between the first
// and the second rows of pastures; its pay pad lies in front of it.
inline engine::Vector3 WorldExitPad() { return {-0.5f, 0.0f, -17.0f}; }
inline engine::Vector3 WorldExitGate() { return {-0.5f, 0.0f, -20.5f}; }
}  // namespace RanchLayout
