/*
 * Declares a signal whose payload is a bare SplashData pointer, so a forward declaration is enough
 * here.
 */
#pragma once
// Starts a screen-space splash flight.
#include "core/events/GameEvent.h"

class SplashData;

class SendSplashEvent : public GameEvent<SplashData*> {
public:
    bool runOnce() const override { return false; }

    static void Invoke(SplashData* splashData);
    static void Register(const Callback& f);
    static void UnRegister(const Callback& f);
};
