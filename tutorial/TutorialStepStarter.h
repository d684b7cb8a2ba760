#pragma once
// Starts a tutorial step on its first frame, pointing the guides at a target: for places whose
// own gameplay does not start the step itself (yet).
#include "engine/scene/Component.h"

class TutorialHelper;

class TutorialStepStarter : public engine::Component {
public:
    TutorialHelper* step = nullptr;
    engine::GameObject* target = nullptr;

    void Start() override;
};
