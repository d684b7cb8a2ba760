#pragma once
// The older, untyped channel the tutorial steps talk through: listeners take an array of
// objects and pick out what they expect (dynamic_cast). Scene nodes travel as their
// GameObject. There is no run-once gate.
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/scene/Object.h"
#include "engine/util/Delegate.h"

class LegacyGameEvent : public engine::Asset {
public:
    using Parameters = std::vector<engine::Object*>;
    using Listener = engine::Delegate<void(const Parameters& parameters)>;

    std::vector<Listener> listeners;  // run time only

    void Raise(const Parameters& parameters);
    void Raise();  // with an empty array
    void RegisterListener(const Listener& listener);
    void UnRegisterListener(const Listener& listener);
    void EmptyTheListiner();
};
