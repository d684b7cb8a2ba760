#pragma once
// What the customer's actions and decisions share: arriving and steering on the navigation mesh,
// the walking and standing poses of the animator, facing a point, and the pay-line tests.
#include "engine/math/Vector3.h"

class Agent;

class CustomerBehaviourHelper {
public:
    static constexpr int kStandingLayer = 1;  // weighs 1 while the customer stands, 0 while it walks

    // The agent has no way left to go: its remaining distance is within its stopping distance
    // and no path is being worked out.
    static bool HasArrived(const Agent& customer);
    // Sets the destination and lets the agent move.
    static void SteerTo(Agent& customer, const engine::Vector3& target);
    // "isMoving" and "isWalking" false, the standing layer at 1.
    static void SetStandingPose(Agent& customer);
    // "isMoving" false, "isWalking" true, the standing layer at 0.
    static void SetWalkingPose(Agent& customer);
    // Turns the customer at once to look along normalized(target - position).
    static void Face(Agent& customer, const engine::Vector3& target);

    // The move-up check: when the line can be joined and a lower place than the customer's is
    // free, the cashier swaps it in; the new number and position are kept. True when it moved.
    static bool IsThereFreeLinePosAheadOfMine(Agent& customer);
};
