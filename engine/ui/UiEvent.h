#pragma once
// A list of callbacks a UI piece calls (a button's click). Each added callback gets an id to
// remove it by. Invoke calls them in the order added; a callback added during a call waits for
// the next one, and one removed during a call is skipped.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class UiEvent {
public:
    using ListenerId = std::uint32_t;

    ListenerId AddListener(std::function<void()> listener);
    bool RemoveListener(ListenerId id);  // false if no listener has that id
    void RemoveAllListeners();
    void Invoke();
    std::size_t listenerCount() const;

private:
    struct Listener {
        ListenerId id;
        std::function<void()> call;  // empty once removed during a call
    };
    void Compact();

    std::vector<Listener> listeners_;
    ListenerId nextId_ = 1;
    int invoking_ = 0;
};

}  // namespace engine
