/*
 * Keeps callbacks in the order added and lets them change the list while it is being called.
 * Removal empties an entry in place, and Compact erases the empty ones once no Invoke is running,
 * so indices stay valid throughout.
 */
#include "engine/ui/UiEvent.h"

#include <algorithm>
#include <utility>

namespace engine {

UiEvent::ListenerId UiEvent::AddListener(std::function<void()> listener)
{
    // An empty listener still uses up an id, one that RemoveListener will not find.
    const ListenerId id = nextId_++;
    if (listener) listeners_.push_back({id, std::move(listener)});
    return id;
}

bool UiEvent::RemoveListener(ListenerId id)
{
    for (Listener& l : listeners_) {
        if (l.id != id || !l.call) continue;
        l.call = nullptr;
        if (invoking_ == 0) Compact();
        return true;
    }
    return false;
}

void UiEvent::RemoveAllListeners()
{
    for (Listener& l : listeners_) l.call = nullptr;
    if (invoking_ == 0) Compact();
}

void UiEvent::Invoke()
{
    ++invoking_;
    // Fixed before the loop, so callbacks added meanwhile lie beyond it.
    const std::size_t count = listeners_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (!listeners_[i].call) continue;
        // A copy: the callback may add listeners, which can move the list.
        const std::function<void()> call = listeners_[i].call;
        call();
    }
    // In nested calls, only the outermost compacts.
    if (--invoking_ == 0) Compact();
}

std::size_t UiEvent::listenerCount() const
{
    return static_cast<std::size_t>(
        std::count_if(listeners_.begin(), listeners_.end(), [](const Listener& l) { return bool(l.call); }));
}

void UiEvent::Compact()
{
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [](const Listener& l) { return !l.call; }),
                     listeners_.end());
}

}  // namespace engine
