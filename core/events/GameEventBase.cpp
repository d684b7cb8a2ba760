/*
 * Keeps the activation flag that gates raises.
 */
#include "core/events/GameEventBase.h"

bool GameEventBase::CanRaise()
{
    // With run-once, the first call returns true and the second false, until the flag is reset.
    if (runOnce() && isActive) return false;
    isActive = true;
    return true;
}

void GameEventBase::Clear() { isActive = false; }

// Reopens a run-once channel but keeps its listeners, which a derived Clear would drop.
void GameEventBase::ResetActivation() { isActive = false; }
