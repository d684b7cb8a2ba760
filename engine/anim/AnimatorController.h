#pragma once
// Designer data of an animation state machine, shared by every Animator that plays it.
// Layers of states; each state plays a clip at a speed and lists its outgoing transitions;
// a layer's "any state" transitions are tried before the current state's own. Animators keep
// pointers into this data: finish editing a controller before animators use it (or Rebind them).
//
//   using C = AnimatorController;
//   controller.parameters = {{.name = "isMoving", .type = C::ParameterType::Bool}};
//   controller.layers = {{.name = "Base", .states = {
//       {.name = "Idle", .clip = {.name = "Idle", .length = 1.0f, .loop = true},
//        .transitions = {{.destination = "Run", .conditions = {{.mode = C::ConditionMode::If, .parameter = "isMoving"}}}}},
//       {.name = "Run", .clip = {.name = "Run", .length = 0.8f, .loop = true}}}}};
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/assets/Asset.h"

namespace engine {

class AnimatorController : public Asset {
public:
    enum class ParameterType { Float, Int, Bool, Trigger };

    // A declared parameter with its default value (an Animator holds the current values).
    struct Parameter {
        std::string name{};
        ParameterType type = ParameterType::Bool;
        float floatValue = 0.0f;
        int intValue = 0;
        bool boolValue = false;  // bools and triggers
    };

    // If / IfNot test a bool or trigger (a number: non-zero); the others compare a number
    // (a float, an int, or a bool as 0 / 1) with the threshold.
    enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };
    struct Condition {
        ConditionMode mode = ConditionMode::If;
        std::string parameter{};
        float threshold = 0.0f;
    };

    // Taken when every condition holds (and, with an exit time, once the state has played that
    // far). Transitions are immediate. A trigger in a condition is consumed when it is taken.
    struct Transition {
        std::string destination{};
        std::vector<Condition> conditions{};
        // Normalized time of the source state. Below 1 on a looping state the transition is
        // possible each time a pass crosses that point; otherwise from that point on.
        bool hasExitTime = false;
        float exitTime = 1.0f;
        float offset = 0.0f;               // normalized time the destination starts at
        bool canTransitionToSelf = false;  // "any state" transitions only
    };

    struct State {
        std::string name{};
        AnimationClip clip{};
        float speed = 1.0f;
        std::vector<Transition> transitions{};
    };

    struct Layer {
        std::string name{};
        std::vector<State> states{};
        std::string defaultState{};  // empty: the first state
        float defaultWeight = 1.0f;  // the base layer always weighs 1
        std::vector<Transition> anyStateTransitions{};
    };

    using Asset::Asset;

    std::vector<Parameter> parameters{};
    std::vector<Layer> layers{};

    int FindParameter(std::string_view name) const;
    int FindLayer(std::string_view name) const;
    int FindState(int layer, std::string_view name) const;  // -1 when absent
    int DefaultState(int layer) const;                       // -1 when the layer has no state
};

}  // namespace engine
