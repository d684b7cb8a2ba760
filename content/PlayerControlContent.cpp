#include "content/PlayerControlContent.h"

#include "content/RanchLayers.h"
#include "content/RanchLayout.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "player/camera/CameraMovment.h"
#include "player/camera/OutOfMapRespawner.h"
#include "player/input/FloatingJoystick.h"

using engine::Vector2;
using engine::Vector3;

const JoystickTuning& DefaultJoystickTuning()
{
    // Sizes for a HUD laid out at 1080 x 1920: a base about a thumb's reach across (1.4 cm on a
    // 390-point-wide phone). Near the centre the heading holds, so a resting thumb does not
    // spin the hunter; the drag length blends the speed from a tenth to full.
    static const JoystickTuning tuning{
        .handleRange = 1.0f,
        .deadZone = 0.1f,
        .freeEffectZone = 0.2f,
        .multiplier = 0.9f,
        .baseSize = {300.0f, 300.0f},
        .knobSize = {130.0f, 130.0f},
        .baseSprite = "JoystickBase",
        .knobSprite = "JoystickKnob",
    };
    return tuning;
}

const CameraRigTuning& DefaultCameraRigTuning()
{
    // The rig looks west (-x) and 45 degrees down at the hunter, so screen right is world +z
    // (toward the wild-hunt ground) and screen up is world -x: exactly how the move states read a
    // drag. Riding backs it off to (36, 36, 0); on foot a portrait screen shows about 13 m across.
    static const CameraRigTuning tuning{
        .positionFromTarget = {22.0f, 22.0f, 0.0f},
        .rotation = {45.0f, -90.0f, 0.0f},
        .cameraSpeed = 6.0f,
        .localMoveSpeed = 2.0f,
        .fieldOfView = 50.0f,
        .fieldOfViewOnLongSide = true,
    };
    return tuning;
}

const OutOfMapTuning& DefaultOutOfMapTuning()
{
    // A slab well below every floor, reaching far past the market and the wild-hunt ground.
    static const OutOfMapTuning tuning{
        .centre = {-35.0f, -20.0f, 0.0f},  // under the market, the path and the wild-hunt ground (north, −x)
        .size = {260.0f, 10.0f, 240.0f},
    };
    return tuning;
}

namespace {

engine::RectTransform& AddRect(engine::Scene& scene, engine::Transform& parent, const char* name, Vector2 anchorMin,
                               Vector2 anchorMax, Vector2 size)
{
    auto& rect = scene.CreateObject(name, &parent).AddComponent<engine::RectTransform>();
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(Vector2::zero());
    return rect;
}

}  // namespace

FloatingJoystick& AddJoystick(engine::Scene& scene, engine::Canvas& hudCanvas, const JoystickTuning& tuning)
{
    // The touch area: the whole canvas, invisible, catching every press the HUD does not take.
    engine::RectTransform& area = AddRect(scene, hudCanvas.transform(), "Joystick", {0.0f, 0.0f}, {1.0f, 1.0f},
                                          Vector2::zero());
    area.gameObject().SetLayer(RanchLayers::UI);
    area.SetIgnoresSafeArea(true);  // a thumb may start a walk anywhere, the screen's edges too
    auto& catcher = area.gameObject().AddComponent<engine::Image>();
    catcher.color = engine::Color::clear();

    // The base is placed from the area's bottom-left corner, where the thumb lands.
    engine::RectTransform& base = AddRect(scene, area.transform(), "JoystickBase", {0.0f, 0.0f}, {0.0f, 0.0f},
                                          tuning.baseSize);
    base.gameObject().SetLayer(RanchLayers::UI);
    auto& baseImage = base.gameObject().AddComponent<engine::Image>();
    baseImage.sprite = tuning.baseSprite;
    baseImage.raycastTarget = false;

    engine::RectTransform& knob = AddRect(scene, base.transform(), "JoystickKnob", {0.5f, 0.5f}, {0.5f, 0.5f},
                                          tuning.knobSize);
    knob.gameObject().SetLayer(RanchLayers::UI);
    auto& knobImage = knob.gameObject().AddComponent<engine::Image>();
    knobImage.sprite = tuning.knobSprite;
    knobImage.raycastTarget = false;

    auto& stick = area.gameObject().AddComponent<FloatingJoystick>();
    stick.handleRange = tuning.handleRange;
    stick.deadZone = tuning.deadZone;
    stick.freeEffectZone = tuning.freeEffectZone;
    stick.multiplier = tuning.multiplier;
    stick.background = &base;
    stick.handle = &knob;
    stick.baseRect = &area;
    stick.canvas = &hudCanvas;
    return stick;
}

CameraMovment& AddCameraRig(engine::Scene& scene, const CameraRigTuning& tuning)
{
    engine::GameObject& rig = scene.CreateObject("CameraRig");
    rig.transform().SetPosition(RanchLayout::PlayerStart() + tuning.positionFromTarget);
    rig.transform().SetEulerAngles(tuning.rotation);

    engine::GameObject& view = scene.CreateObject("MainCamera", &rig.transform());
    view.SetTag("MainCamera");
    auto& camera = view.AddComponent<engine::Camera>();
    camera.fieldOfView = tuning.fieldOfView;
    camera.fieldOfViewOnLongSide = tuning.fieldOfViewOnLongSide;

    auto& follow = rig.AddComponent<CameraMovment>();
    follow.cameraInitialPositionFromTarget = tuning.positionFromTarget;
    follow.cameraInitialRotation = tuning.rotation;
    follow.cameraSpeed = tuning.cameraSpeed;
    follow.localMoveSpeed = tuning.localMoveSpeed;
    follow.cameraLocal = &view;
    return follow;
}

OutOfMapRespawner& AddOutOfMapVolume(engine::Scene& scene, const OutOfMapTuning& tuning)
{
    engine::GameObject& volume = scene.CreateObject("OutOfMapVolume");
    volume.SetLayer(RanchLayers::Station);
    volume.transform().SetPosition(tuning.centre);
    auto& shape = volume.AddComponent<engine::BoxCollider>();
    shape.size = tuning.size;
    shape.isTrigger = true;
    shape.isStatic = true;
    return volume.AddComponent<OutOfMapRespawner>();
}
