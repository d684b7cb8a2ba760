#pragma once
// Plays one audio event on its first frame (the ranch's music loop), after delay seconds of
// game time when delay is above 0.
#include "engine/scene/Component.h"

class AudioEvent;

class AudioEventStarter : public engine::Component {
public:
    AudioEvent* audioEvent = nullptr;
    float delay = 0.0f;

    void Start() override;
};
