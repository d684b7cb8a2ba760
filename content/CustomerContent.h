#pragma once
// The customers' designer data: their tuning (CustomerData), the shared state graph of the five
// customer states, the animation controller of the customer's model, the footstep dust and the
// pooled customer template every pasture sends (PastureData::customerPrefab).
//
//   Idle        --IdleToEnter--> EnterMarket, --IdleToPayOut--> PayOut, --IdleToExit--> Exit
//   EnterMarket --EnterToBuy--> Buy
//   Buy         --BuyToIdle--> Idle, --BuyToPayOut--> PayOut
//   PayOut      --PayOutToIdle--> Idle
//   Exit        (none: the customer goes back to its pool at the exit)
// Every false branch is the remainState marker; Idle is the initial state.
//
// The template "Customer": the Customer on the root with a navigation agent on the Walkable
// area; a child "Model" with the drawn person (model "Customer"), its Animator and the
// CustomerAnimationHelper that hears the clips' events. Copies wear one of a few shirt colours
// (the renderer's colour), in turn.
//
// Wiring, in the scene builder:
//   Customer& customer = CreateCustomerPrefab(app.assets());
//   for (PastureData* pasture : ...) pasture->customerPrefab = &customer;
namespace engine {
class AnimatorController;
class Assets;
class Prefab;
}  // namespace engine
class Customer;
class CustomerData;
class State;

struct CustomerStateGraph {
    State* initialState = nullptr;  // Agent::initialState of the template
    State* remainState = nullptr;   // Agent::remainState of the template
    State* idleState = nullptr;
    State* enterMarketState = nullptr;
    State* buyState = nullptr;
    State* payOutState = nullptr;
    State* exitState = nullptr;
};

struct CustomerContent {
    CustomerData* data = nullptr;
    CustomerStateGraph graph;
    engine::AnimatorController* animator = nullptr;
    engine::Prefab* footStepDust = nullptr;
    engine::Prefab* prefab = nullptr;
    Customer* customerPrefab = nullptr;  // the template's stored Customer, for Customer::Create
};

// Each of these makes its assets once per registry; a second call returns the same ones.
CustomerStateGraph CreateCustomerStateGraph(engine::Assets& assets);
// "CustomerAnimator": bools "isMoving", "isWalking", "Customer_IsIdle", int "Customer_Shop".
// Base layer: idle, and walking on "isWalking" with two footstep events a stride. Layer 1, the
// standing layer (its weight set by the behaviours): while not walking, a shop clip by
// "Customer_Shop" (-1 left, 1 right) or, with "Customer_IsIdle", an idle shop clip; each shop
// clip raises the shop-done event at its end and plays again while the customer keeps standing.
engine::AnimatorController& CreateCustomerAnimator(engine::Assets& assets);
CustomerContent CreateCustomerContent(engine::Assets& assets);
// The pooled template (with everything it names).
Customer& CreateCustomerPrefab(engine::Assets& assets);
