#pragma once
// A banknote taken by the money collector, for the collected-cash animation.
#include "core/events/GameEvent.h"
#include "engine/math/Vector3.h"

struct CashCollection {
    engine::Vector3 pos{};
    int cashValue = 0;

    bool operator==(const CashCollection&) const = default;
};

class CollectAnimEvent : public GameEvent<CashCollection> {
public:
    bool runOnce() const override { return false; }

    static void Invoke(engine::Vector3 pos, int cashValue);
    static void Register(const Callback& f);
    static void UnRegister(const Callback& f);
};
