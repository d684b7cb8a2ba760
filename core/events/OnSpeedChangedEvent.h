#pragma once
// The character's speed changed: permanently (an upgrade) or for now (a full backpack).
#include "core/events/GameEvent.h"

struct SpeedChange {
    bool isChangePermenant = false;
    float tmpAmount = 0.0f;

    bool operator==(const SpeedChange&) const = default;
};

class OnSpeedChangedEvent : public GameEvent<SpeedChange> {
public:
    bool runOnce() const override { return false; }

    static void Invoke(bool isChangePermenant, float tmpAmount);
    static void Register(const Callback& f);
    static void UnRegister(const Callback& f);
    static void ClearListiner();
};
