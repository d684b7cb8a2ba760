/*
 * Declares a signal that tells listeners which pasture is meant by pointer, so PastureHandler is
 * only forward declared.
 */
#pragma once
// An unlocked pasture starts receiving customers.
#include "core/events/GameEvent.h"

class PastureHandler;

class StartSpawnCustomerEvent : public GameEvent<PastureHandler*> {
public:
    bool runOnce() const override { return false; }

    static void Invoke(PastureHandler* pasture);
    static void Register(const Callback& f);
    static void UnRegister(const Callback& f);
};
