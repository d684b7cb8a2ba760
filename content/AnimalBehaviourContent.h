#pragma once
// The animals' state graph as designer assets: the shared states (with their actions and
// transitions) every animal template names, and the remainState marker.
//
//   Null   --NullToIdle--> Idle        (holding state; not the initial state, see below)
//   Idle   --IdleToWalk--> Walk, --ToEscape--> Escape, --IdleToFollow--> FollowCustomer
//   Walk   --WalkToIdle--> Idle, --ToJump--> Jump, --ToEscape--> Escape, --WalkToFollow--> FollowCustomer
//   Jump   --JumpToWalk--> Walk
//   Escape --ToJump--> Jump, --EscapeToWalk--> Walk, --EscapeToCatch--> Catch
//   Catch  (holding state of a caught animal)
//   FollowCustomer --FollowCusTomerToIdle--> Idle   (a bought animal following its customer)
// Every false branch is the remainState marker. The state machine of an animal only runs once it
// is placed (on its spawn point, or in its pasture after the hop), so wild and pasture animals
// share the initial state Idle. Wild animals are never bought, so they never follow anyone.
namespace engine {
class Assets;
}  // namespace engine

class State;

struct AnimalStateGraph {
    State* initialState = nullptr;  // Agent::initialState of every animal template
    State* remainState = nullptr;   // Agent::remainState of every animal template
    State* nullState = nullptr;
    State* idleState = nullptr;
    State* walkState = nullptr;
    State* jumpState = nullptr;
    State* escapeState = nullptr;
    State* catchState = nullptr;
    State* followCustomerState = nullptr;
};

// Makes the behaviours, states and marker once per Assets registry; a second call returns the
// same assets.
AnimalStateGraph CreateAnimalStateGraph(engine::Assets& assets);
