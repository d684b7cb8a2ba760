#pragma once
// A per-scene engine service (physics world, navigation, tweens, animation, UI, audio...).
// Made on first use by Scene::GetService<S>() with the scene as its only argument, it lives as
// long as the scene and is destroyed after every object of the scene is gone.
namespace engine {

class SceneService {
public:
    virtual ~SceneService() = default;
};

// Points of the frame where services run (see the frame order in Scene.h).
enum class ScenePhase {
    AfterFixedUpdate,  // inside each physics step, after every FixedUpdate (physics, triggers)
    AfterUpdate,       // after every Update, before routines (tweens, navigation, animation)
    AfterLateUpdate,   // after every LateUpdate (signs following the camera, render state)
    FrameEnd,          // just before deferred destruction
};

}  // namespace engine
