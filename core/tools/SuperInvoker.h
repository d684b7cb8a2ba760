#pragma once
// Delayed calls run as routines of the component they are started on, so disabling or destroying
// that component drops them. A single pending call cannot be cancelled on its own.
#include <functional>

namespace engine {
class Component;
}

class SuperInvoker {
public:
    // Calls action after delay seconds of real (unscaled) time.
    static void SuperInvoke(engine::Component& component, std::function<void()> action, float delay);
    // Calls action one frame later.
    static void SuperInvoke(engine::Component& component, std::function<void()> action);
    // Stops every routine of component: its pending delayed calls and any other routine it runs.
    static void StopSuperInvoke(engine::Component& component);
};
