#pragma once
// An actor driven by the shared state machine (animals, customers). The machine steps once per
// physics step while isUpdateingStateValid is set; the states are shared data assets, and what
// varies per actor lives on the two blackboards every agent carries.
#include <memory>

#include "core/pool/PooledMonobehaviour.h"

struct AnimalValues;
struct CustomerValus;
class State;

namespace engine {
class Animator;
class NavMeshAgent;
}  // namespace engine

class Agent : public PooledMonobehaviour {
public:
    State* initialState = nullptr;
    engine::NavMeshAgent* navMeshAgent = nullptr;
    engine::Animator* myAnimator = nullptr;
    State* remainState = nullptr;  // the marker target meaning "stay in the current state"
    State* currentState = nullptr;
    std::unique_ptr<CustomerValus> customerValus;
    std::unique_ptr<AnimalValues> animalValues;
    bool isUpdateingStateValid = false;

    Agent();
    ~Agent() override;

    void Start() override {}
    void FixedUpdate() override;

    // Enters initialState without exiting the current one: a reused agent simply starts over.
    void SetStateOnStart();
    void StartBehaviour() { isUpdateingStateValid = true; }
    void SetUpdatingStateStatus(bool status) { isUpdateingStateValid = status; }
    // Exits and enters even when state is already current; remainState does nothing.
    void TransitionToState(State* state);
};
