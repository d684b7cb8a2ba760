/*
 * Raises the step's start event with the target and the step; a missing reference or unavailable
 * step raises nothing.
 */
#include "tutorial/TutorialStepStarter.h"

#include "core/events/LegacyGameEvent.h"
#include "engine/scene/GameObject.h"
#include "tutorial/TutorialHelper.h"

void TutorialStepStarter::Start()
{
    if (!step || !target || !step->onThisStepStartEvent || !step->IsThisAvailable()) return;
    step->onThisStepStartEvent->Raise(LegacyGameEvent::Parameters{target, step});
}
