/*
 * Sends one offset vector to the listeners of its own channel, separate from that of
 * SetCameraOffsetFromTargetEvent.
 */
#include "core/events/SetCameraLocalOffsetFromTargetEvent.h"

#include "core/events/GameEventsManager.h"

namespace {

SetCameraLocalOffsetFromTargetEvent& Channel()
{
    // This member is spelled exactly like the class, capital S included; the qualifier selects the
    // member.
    return GameEventsManager::ChannelOf(&GameEventsManager::SetCameraLocalOffsetFromTargetEvent);
}

}  // namespace

void SetCameraLocalOffsetFromTargetEvent::Invoke(engine::Vector3 addetiveOffset)
{
    Channel().Raise(addetiveOffset);
}

void SetCameraLocalOffsetFromTargetEvent::Register(const Callback& f) { Channel().RegisterListener(f); }

void SetCameraLocalOffsetFromTargetEvent::UnRegister(const Callback& f) { Channel().UnRegisterListener(f); }
