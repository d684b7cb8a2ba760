/*
 * Forwards a component's requests to the scene of its game object, which holds the routines,
 * delayed calls and update lists. Scene::Attach sets gameObject_, so none of these calls work in a
 * component's constructor.
 */
#include "engine/scene/Component.h"

#include "engine/app/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

Transform& Component::transform() const { return gameObject_->transform(); }
Scene& Component::scene() const { return gameObject_->scene(); }
Application& Component::app() const { return gameObject_->scene().app(); }
const Time& Component::time() const { return gameObject_->scene().time(); }

void Component::SetEnabled(bool enabled) { scene().SetComponentEnabled(*this, enabled); }

RoutineId Component::StartRoutine(RoutineStep step) { return scene().StartRoutine(*this, std::move(step), {}); }

void Component::StopRoutine(RoutineId id) { scene().StopRoutine(*this, id); }

// The two flags pick plain routines and leave delayed calls pending.
void Component::StopAllRoutines() { scene().StopRoutines(*this, nullptr, true, false); }

void Component::Invoke(const std::string& name, float delaySeconds, std::function<void()> call)
{
    // The scene tells delayed calls from plain routines by a non-empty name, so an unnamed call
    // needs this placeholder.
    static const std::string kUnnamed = "?";
    scene().StartDelayedCall(*this, delaySeconds, std::move(call), name.empty() ? kUnnamed : name);
}

void Component::CancelInvoke(const std::string& name) { scene().StopRoutines(*this, &name); }

void Component::CancelInvoke() { scene().StopRoutines(*this, nullptr, false, true); }

bool Component::IsInvoking(const std::string& name) const { return scene().IsInvoking(*this, name); }

}  // namespace engine
