#pragma once
// A pooled customer: an agent whose state machine walks it to a standing point of its pasture,
// shops, buys its order when the pasture can fill it, waits for the animals to reach it, takes a
// place in the cashier's pay line, pays, waits for its cash to be stacked and leaves through the
// exit, where it and its animals go back to their pools. The behaviours live in the customer
// actions and decisions and keep their state on the agent's CustomerValus.
#include "animals/NavMeshAreas.h"
#include "core/agent/Agent.h"
#include "engine/math/Vector3.h"

namespace engine {
class MeshRenderer;
class Transform;
}  // namespace engine

class CustomerOrders;
class PastureHandler;

class Customer final : public Agent {
public:
    engine::MeshRenderer* myRendere = nullptr;  // its bounds give the customer's depth
    NavMeshAreas customerArea = NavMeshAreas::Walkable;

    // An active copy from the template's pool whose state machine does not run yet.
    static Customer* Create(Customer& prefab);

    // The pasture's spawn set-up, in this order; then SetStateOnStart and StartBehaviour.
    void SetInitials(const engine::Vector3& pos, engine::Transform& parent, PastureHandler& pasture,
                     CustomerOrders& orders);
    void SetPasturePos(engine::Transform& pastureTransform, const engine::Vector3& exitPoint);

    // Animation events of the customer's model (through CustomerAnimationHelper).
    void OnCustomerBuyActionDone();
    void PlayStepsParticle();
};
