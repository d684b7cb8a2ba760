#pragma once
// The player's controls as the designers set them up: the floating stick on the HUD canvas, the
// follow-camera rig with the main camera, and the out-of-map volume below the ranch.
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class Canvas;
class Scene;
}  // namespace engine
class CameraMovment;
class FloatingJoystick;
class OutOfMapRespawner;

struct JoystickTuning {
    float handleRange;
    float deadZone;
    float freeEffectZone;
    float multiplier;
    engine::Vector2 baseSize;  // canvas units
    engine::Vector2 knobSize;
    const char* baseSprite;
    const char* knobSprite;
};

struct CameraRigTuning {
    engine::Vector3 positionFromTarget;
    engine::Vector3 rotation;  // Euler degrees
    float cameraSpeed;
    float localMoveSpeed;
    float fieldOfView;  // vertical, degrees
    // A landscape screen spans the angle across its width: the hunter stays the size a
    // portrait screen shows.
    bool fieldOfViewOnLongSide = true;
};

struct OutOfMapTuning {
    engine::Vector3 centre;
    engine::Vector3 size;
};

const JoystickTuning& DefaultJoystickTuning();
const CameraRigTuning& DefaultCameraRigTuning();
const OutOfMapTuning& DefaultOutOfMapTuning();

// The stick's touch area spans the whole canvas, so a thumb anywhere steers. It must be the
// canvas's first child: HUD pieces added after it draw over it and keep their own presses.
FloatingJoystick& AddJoystick(engine::Scene& scene, engine::Canvas& hudCanvas,
                              const JoystickTuning& tuning = DefaultJoystickTuning());
// The rig starts over the player's start point; its child "MainCamera" carries the camera.
CameraMovment& AddCameraRig(engine::Scene& scene, const CameraRigTuning& tuning = DefaultCameraRigTuning());
OutOfMapRespawner& AddOutOfMapVolume(engine::Scene& scene, const OutOfMapTuning& tuning = DefaultOutOfMapTuning());
