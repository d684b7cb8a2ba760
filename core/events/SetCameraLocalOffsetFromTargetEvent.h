#pragma once
// An extra camera offset from the floor under the character.
#include "core/events/GameEvent.h"
#include "engine/math/Vector3.h"

class SetCameraLocalOffsetFromTargetEvent : public GameEvent<engine::Vector3> {
public:
    bool runOnce() const override { return false; }

    static void Invoke(engine::Vector3 addetiveOffset);
    static void Register(const Callback& f);
    static void UnRegister(const Callback& f);
};
