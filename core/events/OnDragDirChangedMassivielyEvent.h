/*
 * Channel without payload: listeners learn that a turn happened, not the new direction.
 */
#pragma once
// The joystick's drag direction turned sharply.
#include "core/events/GameEvent.h"

class OnDragDirChangedMassivielyEvent : public GameEvent<> {
public:
    // False lets every turn through, not just the first.
    bool runOnce() const override { return false; }

    static void Invoke();
    static void Register(const Callback& f);
    static void UnRegister(const Callback& f);
    static bool HasListiner();
};
