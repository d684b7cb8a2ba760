#pragma once
// One kind of splash flight (the animals' catch, the money pickup). Designers set the template,
// the time and the curves; the sender fills the per-flight fields and raises SendSplashEvent;
// the splash handler fills the screen start. Each flight copies what it needs when it starts,
// so one asset serves several flights at once.
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/AnimationCurve.h"

namespace engine {
class Camera;
class RectTransform;
class Transform;
}  // namespace engine

class SplashObject;

class SplashData : public engine::Asset {
public:
    // Designer fields; the curves are read over the flight's progress t in 0..1.
    SplashObject* splashObject = nullptr;  // the pooled template
    float time = 1.0f;                     // seconds of one flight (0 lands on the first frame)
    engine::AnimationCurve moveCurve;      // share of the way to the target (clamped to 0..1)
    float horizontalOffsetMultiplier = 0.0f;  // screen pixels of sideways swing
    engine::AnimationCurve horizontalOffsetCurve;
    float verticalOffsetMultiplier = 0.0f;  // screen pixels of up or down swing
    engine::AnimationCurve verticalOffsetCurve;
    float scaleMultiplier = 0.0f;  // scale is 1 + scaleCurve(t) * scaleMultiplier
    engine::AnimationCurve scaleCurve;

    // Filled by the sender before each send.
    std::string splashSprite;
    engine::Vector2 imageSize;
    engine::Vector3 rawStartPos;                  // world position of the start
    engine::Transform* targetTransform = nullptr;  // on the screen-space canvas
    std::vector<std::function<void()>> onEndAction;  // called in order on landing

    // Filled by the splash handler at send.
    engine::Vector3 startPos;  // screen pixels, z 0
    engine::Camera* mainCamera = nullptr;
    engine::RectTransform* canvasRectTransform = nullptr;
};
