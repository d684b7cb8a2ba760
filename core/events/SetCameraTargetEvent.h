/*
 * Declares a signal that carries a scene node by pointer, so the engine's Transform needs only a
 * forward declaration.
 */
#pragma once
// The scene node the follow camera follows.
#include "core/events/GameEvent.h"

namespace engine {
class Transform;
}

class SetCameraTargetEvent : public GameEvent<engine::Transform*> {
public:
    bool runOnce() const override { return false; }

    static void Invoke(engine::Transform* target);
    static void Register(const Callback& f);
    static void UnRegister(const Callback& f);
};
