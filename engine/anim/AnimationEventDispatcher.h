#pragma once
// Delivers the animation events of one player (Animator or Animation): first to every
// component on the player's object that implements IAnimationEventListener (in component
// order; like the engines this layer stands in for, a disabled listener still hears them),
// then to the handlers added for the event's function name, in the order they were added.
// Handlers may add or remove handlers while an event is delivered: one added then hears the
// next event, one removed is not called again.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationEvent.h"

namespace engine {

class GameObject;
class IAnimationEventListener;

class AnimationEventDispatcher {
public:
    using Handler = std::function<void(const AnimationEvent&)>;

    // Returns an id (never 0) for RemoveHandler.
    int AddHandler(std::string functionName, Handler handler);
    void RemoveHandler(int id);
    std::size_t handlerCount() const;

    void Dispatch(GameObject& object, const AnimationEvent& event);

private:
    struct Entry {
        int id = 0;  // 0 once removed
        std::string functionName;
        Handler handler;
    };

    void Compact();

    // Entries are held by pointer so that a handler running keeps its place when others are added.
    std::vector<std::unique_ptr<Entry>> entries_;
    std::vector<IAnimationEventListener*> listenerScratch_;
    int nextId_ = 1;
    int dispatching_ = 0;
    bool hasRemoved_ = false;
};

}  // namespace engine
