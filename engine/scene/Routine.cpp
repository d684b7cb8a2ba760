/*
 * Builds a two-call routine step: the first call returns the wait, the second runs the action and
 * ends.
 */
#include "engine/scene/Routine.h"

#include <utility>

namespace engine {

RoutineStep AfterWait(Wait wait, std::function<void()> action)
{
    return [wait, action = std::move(action), waited = false]() mutable {
        if (!waited) {
            waited = true;
            return wait;
        }
        action();
        return Wait::Done();
    };
}

}  // namespace engine
