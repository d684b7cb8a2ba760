#pragma once
// The joystick's input on each frame of a drag.
#include "core/events/GameEvent.h"
#include "engine/math/Vector2.h"

struct DragInput {
    engine::Vector2 direction{};  // unit length, or zero
    float strength = 0.0f;  // up to 1

    bool operator==(const DragInput&) const = default;
};

class OnDraggingEvent : public GameEvent<DragInput> {
public:
    bool runOnce() const override { return false; }

    static void Invoke(DragInput input);
    static void Register(const Callback& f);
    static void UnRegister(const Callback& f);
};
