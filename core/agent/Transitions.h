#pragma once
// Where a state goes after its decision; either target may be the agent's remainState marker.
class Decisions;
class State;

struct Transitions {
    Decisions* decision = nullptr;
    State* trueState = nullptr;
    State* falseState = nullptr;
};
