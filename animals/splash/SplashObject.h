#pragma once
// A splash picture in flight: from the start's screen point to the target on the canvas,
// swinging sideways and up or down and growing or shrinking on the way. On landing it calls its
// end handlers once and goes back to its pool.
#include <functional>
#include <vector>

#include "core/pool/PooledMonobehaviour.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Object.h"
#include "engine/tween/AnimationCurve.h"

namespace engine {
class Camera;
class Image;
class RectTransform;
class Transform;
}  // namespace engine

class SplashData;

class SplashObject : public PooledMonobehaviour {
public:
    engine::Image* myImage = nullptr;
    engine::RectTransform* imageRectTransform = nullptr;
    SplashData* data = nullptr;
    engine::Vector2 startPos;  // screen pixels
    engine::Transform* targetTransform = nullptr;
    engine::Camera* mainCamera = nullptr;
    engine::RectTransform* canvasRect = nullptr;
    float verticalOffsetValue = 0.0f;    // pixels
    float horizontalOffsetValue = 0.0f;  // pixels
    float currentTime = 0.0f;
    float moveTime = 0.0f;
    bool isMovingValid = false;
    engine::AnimationCurve moveCurve;
    std::vector<std::function<void()>> onSplashEnd;

    // A copy from the template's pool, still inactive, under parent with its local values
    // kept and a local scale of 1.
    static SplashObject* Create(SplashObject& prefab, engine::Transform& parent);

    // Takes this flight's values from data (then reads only its designer fields).
    void Initial(SplashData& data);
    // Keeps the swing's far point on the screen.
    void CorrectOffsetValue();
    // Shifts the start left and down by up to 100 pixels (or not), shows the picture there and
    // starts the flight.
    void StartSplashing();
    void Move();

    void Update() override;

private:
    engine::Vector3 TargetPosition();

    engine::WeakRef<engine::GameObject> targetObject_;  // the target may go before the landing
    engine::Vector3 lastTargetPosition_;
};
