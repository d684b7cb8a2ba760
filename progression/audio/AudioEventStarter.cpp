/*
 * Starts its event once, passing itself as the routine's owner when there is a delay.
 */
#include "progression/audio/AudioEventStarter.h"

#include "progression/audio/AudioEvent.h"

void AudioEventStarter::Start()
{
    if (!audioEvent) return;
    if (delay > 0.0f)
        audioEvent->Play(*this, delay);
    else
        audioEvent->Play();
}
