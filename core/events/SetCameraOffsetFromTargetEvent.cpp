/*
 * Bundles a flag and an offset into one CameraOffsetChange and raises it on the shared channel.
 */
#include "core/events/SetCameraOffsetFromTargetEvent.h"

#include "core/events/GameEventsManager.h"

namespace {

SetCameraOffsetFromTargetEvent& Channel()
{
    return GameEventsManager::ChannelOf(&GameEventsManager::setCameraOffsetFromTargetEvent);
}

}  // namespace

void SetCameraOffsetFromTargetEvent::Invoke(bool getBackToInitialValue, engine::Vector3 offset)
{
    // Both values are sent even when getBackToInitialValue is true; choosing between them is left
    // to the listeners.
    Channel().Raise({getBackToInitialValue, offset});
}

void SetCameraOffsetFromTargetEvent::Register(const Callback& f) { Channel().RegisterListener(f); }

void SetCameraOffsetFromTargetEvent::UnRegister(const Callback& f) { Channel().UnRegisterListener(f); }
