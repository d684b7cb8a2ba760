/*
 * Hands each drag input to the listeners through the live manager's onDragging field.
 */
#include "core/events/OnDraggingEvent.h"

#include "core/events/GameEventsManager.h"

namespace {

OnDraggingEvent& Channel()
{
    return GameEventsManager::ChannelOf(&GameEventsManager::onDragging);
}

}  // namespace

// Passes direction and strength on as given; neither is normalized or clamped here.
void OnDraggingEvent::Invoke(DragInput input) { Channel().Raise(input); }

void OnDraggingEvent::Register(const Callback& f) { Channel().RegisterListener(f); }

void OnDraggingEvent::UnRegister(const Callback& f) { Channel().UnRegisterListener(f); }
