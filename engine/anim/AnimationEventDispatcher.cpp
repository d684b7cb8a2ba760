/*
 * Keeps handlers under ids and calls those whose name matches an event, after the listeners on the
 * object. A removal only zeroes the id while handlers are being called; Compact erases the entry
 * when dispatching_ is back to 0, so the indices and references that running dispatches hold stay
 * valid.
 */
#include "engine/anim/AnimationEventDispatcher.h"

#include <algorithm>
#include <utility>

#include "engine/anim/IAnimationEventListener.h"
#include "engine/scene/GameObject.h"

namespace engine {

int AnimationEventDispatcher::AddHandler(std::string functionName, Handler handler)
{
    const int id = nextId_++;
    entries_.push_back(std::make_unique<Entry>(Entry{id, std::move(functionName), std::move(handler)}));
    return id;
}

void AnimationEventDispatcher::RemoveHandler(int id)
{
    // Removed entries awaiting Compact carry id 0, so a search for 0 could match one of them.
    if (id == 0) return;
    for (auto& entry : entries_) {
        if (entry->id != id) continue;
        entry->id = 0;
        hasRemoved_ = true;
        break;
    }
    if (dispatching_ == 0) Compact();
}

void AnimationEventDispatcher::Compact()
{
    if (!hasRemoved_) return;
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const auto& e) { return e->id == 0; }),
                   entries_.end());
    hasRemoved_ = false;
}

std::size_t AnimationEventDispatcher::handlerCount() const
{
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return e->id != 0; }));
}

void AnimationEventDispatcher::Dispatch(GameObject& object, const AnimationEvent& event)
{
    // The scratch list is taken for the call, so a nested dispatch simply makes its own.
    std::vector<IAnimationEventListener*> listeners = std::move(listenerScratch_);
    listeners.clear();
    object.GetComponents<IAnimationEventListener>(listeners);
    for (IAnimationEventListener* listener : listeners) listener->OnAnimationEvent(event);
    // Handing the list back lets the next event reuse its storage.
    listenerScratch_ = std::move(listeners);

    ++dispatching_;
    // Fixed before the loop, so a handler added meanwhile is not reached: with 3 entries and a
    // fourth added, the loop still ends after index 2.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& entry = *entries_[i];
        if (entry.id != 0 && entry.functionName == event.functionName) entry.handler(event);
    }
    --dispatching_;
    if (dispatching_ == 0) Compact();
}

}  // namespace engine
