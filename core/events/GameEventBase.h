#pragma once
// Root of the typed event channels. A channel is a shared data asset: senders raise it, and the
// components listening to it are called at once, in the order they registered.
#include "engine/assets/Asset.h"

class GameEventBase : public engine::Asset {
public:
    bool isActive = false;  // raised since the last clear

    // A run-once channel drops every raise after the first until it is cleared.
    virtual bool runOnce() const = 0;
    virtual bool hasListener() const = 0;
    // Lets a raise through (and marks the channel active) unless a run-once channel already ran.
    virtual bool CanRaise();
    // Forgets the activation; derived channels also drop every listener.
    virtual void Clear();

    void ResetActivation();
};
