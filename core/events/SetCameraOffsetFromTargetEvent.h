#pragma once
// Sets the follow camera's offset from its target, or sends it back to its initial one.
#include "core/events/GameEvent.h"
#include "engine/math/Vector3.h"

struct CameraOffsetChange {
    bool getBackToInitialValue = false;
    engine::Vector3 offset{};

    bool operator==(const CameraOffsetChange&) const = default;
};

class SetCameraOffsetFromTargetEvent : public GameEvent<CameraOffsetChange> {
public:
    bool runOnce() const override { return false; }

    static void Invoke(bool getBackToInitialValue, engine::Vector3 offset);
    static void Register(const Callback& f);
    static void UnRegister(const Callback& f);
};
