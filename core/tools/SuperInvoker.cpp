/*
 * Wraps a callback in a routine that waits once, by real seconds or by one frame, before running
 * it.
 */
#include "core/tools/SuperInvoker.h"

#include <utility>

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

void SuperInvoker::SuperInvoke(engine::Component& component, std::function<void()> action, float delay)
{
    // Whatever the action captures by reference must still exist when the wait ends.
    component.StartRoutine(engine::AfterWait(engine::Wait::RealSeconds(delay), std::move(action)));
}

void SuperInvoker::SuperInvoke(engine::Component& component, std::function<void()> action)
{
    component.StartRoutine(engine::AfterWait(engine::Wait::Frame(), std::move(action)));
}

void SuperInvoker::StopSuperInvoke(engine::Component& component) { component.StopAllRoutines(); }
