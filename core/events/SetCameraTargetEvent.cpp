/*
 * Passes a scene node pointer to the listeners of the shared camera-target channel; the pointer
 * goes through as given, null included, without taking ownership.
 */
#include "core/events/SetCameraTargetEvent.h"

#include "core/events/GameEventsManager.h"

namespace {

SetCameraTargetEvent& Channel()
{
    return GameEventsManager::ChannelOf(&GameEventsManager::setCameraTargetEvent);
}

}  // namespace

void SetCameraTargetEvent::Invoke(engine::Transform* target) { Channel().Raise(target); }

void SetCameraTargetEvent::Register(const Callback& f) { Channel().RegisterListener(f); }

void SetCameraTargetEvent::UnRegister(const Callback& f) { Channel().UnRegisterListener(f); }
