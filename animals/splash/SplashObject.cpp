/*
 * Flies one pooled picture to its target along designer curves. Initial copies the flight's values
 * and limits the swing, StartSplashing shifts the start and activates the object, and Update calls
 * Move until the progress reaches 1, when the end handlers run and the object is deactivated. The
 * swing and scale curves are still read from the shared data in each Move, so that asset has to
 * outlive the flight.
 */
#include "animals/splash/SplashObject.h"

#include <algorithm>
#include <utility>

#include "animals/splash/SplashData.h"
#include "engine/app/Application.h"
#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

SplashObject* SplashObject::Create(SplashObject& prefab, engine::Transform& parent)
{
    SplashObject* splash = prefab.Get<SplashObject>(false);
    if (!splash) return nullptr;
    splash->transform().SetParent(&parent, false);
    splash->transform().SetLocalScale(engine::Vector3::one());
    return splash;
}

void SplashObject::Initial(SplashData& splashData)
{
    data = &splashData;
    if (myImage) myImage->sprite = splashData.splashSprite;
    startPos = {splashData.startPos.x, splashData.startPos.y};
    targetTransform = splashData.targetTransform;
    targetObject_.Reset(targetTransform ? &targetTransform->gameObject() : nullptr);
    mainCamera = splashData.mainCamera;
    canvasRect = splashData.canvasRectTransform;
    if (imageRectTransform) imageRectTransform->SetSizeDelta(splashData.imageSize);
    currentTime = 0.0f;
    moveTime = splashData.time;
    // A reused copy could still hold handlers from a flight that never landed.
    onSplashEnd.clear();
    for (const auto& action : splashData.onEndAction) onSplashEnd.push_back(action);
    moveCurve = splashData.moveCurve;
    verticalOffsetValue = splashData.verticalOffsetMultiplier;
    horizontalOffsetValue = splashData.horizontalOffsetMultiplier;
    // Taken now, so the flight has an end point even if the target goes before the first Move.
    lastTargetPosition_ = TargetPosition();
    CorrectOffsetValue();
}

void SplashObject::CorrectOffsetValue()
{
    const engine::ScreenSize screen = app().screenSize();
    const auto W = static_cast<float>(screen.width);
    const auto H = static_cast<float>(screen.height);
    // Cuts the offset so that start plus offset stays on the screen. With a height of 1000 and a
    // start at 900, an offset of 200 becomes 100 and one of -950 becomes -900.
    if (verticalOffsetValue != 0.0f) {
        if (verticalOffsetValue + startPos.y > H)
            verticalOffsetValue = H - startPos.y;
        else if (startPos.y + verticalOffsetValue < 0.0f)
            verticalOffsetValue = -startPos.y;
    }
    if (horizontalOffsetValue != 0.0f) {
        if (horizontalOffsetValue + startPos.x > W)
            horizontalOffsetValue = W - startPos.x;
        else if (startPos.x + horizontalOffsetValue < 0.0f)
            horizontalOffsetValue = -startPos.x;
    }
}

void SplashObject::StartSplashing()
{
    engine::Random& random = app().random();
    const float r = random.Range(0.3f, 1.0f);
    // The integer Range gives -1 or 0, so each axis is either shifted or left alone, both by the
    // same r: with r 0.5, i -1 and j 0, the start moves 50 pixels left.
    const int i = random.Range(-1, 1);
    const int j = random.Range(-1, 1);
    startPos += engine::Vector2(static_cast<float>(i) * 100.0f * r, static_cast<float>(j) * 100.0f * r);

    transform().SetPosition({startPos.x, startPos.y, 0.0f});
    gameObject().SetActive(true);
    isMovingValid = true;
}

void SplashObject::Update()
{
    if (isMovingValid) Move();
}

void SplashObject::Move()
{
    // Capped at moveTime so that t ends at exactly 1, which the landing test below waits for,
    // however long the last frame was.
    currentTime = std::max(0.0f, std::min(currentTime + time().deltaTime(), moveTime));
    // A flight of no time lands at once rather than never.
    const float t = moveTime > 0.0f ? currentTime / moveTime : 1.0f;

    const float a = data->horizontalOffsetCurve.Evaluate(t) * horizontalOffsetValue;
    const float b = data->verticalOffsetCurve.Evaluate(t) * verticalOffsetValue;
    const float k = engine::Mathf::Clamp01(moveCurve.Evaluate(t));
    // Read again each frame, so the flight follows a moving target. From x 100 to 500 with k 0.25
    // and a swing of 10, the picture is at 210.
    const engine::Vector3 g = TargetPosition();
    transform().SetPosition({startPos.x + (g.x - startPos.x) * k + a, startPos.y + (g.y - startPos.y) * k + b, g.z * k});

    const float scale = 1.0f + data->scaleCurve.Evaluate(t) * data->scaleMultiplier;
    transform().SetLocalScale({scale, scale, scale});

    if (t < 1.0f) return;
    currentTime = 0.0f;
    isMovingValid = false;
    // Taken out first: a handler may send the next splash, and each handler runs once.
    std::vector<std::function<void()>> landed = std::move(onSplashEnd);
    onSplashEnd.clear();
    for (const auto& action : landed)
        if (action) action();
    gameObject().SetActive(false);
}

engine::Vector3 SplashObject::TargetPosition()
{
    // The pointer tells whether a target was set, the weak reference whether it still exists. Once
    // it is gone, the flight goes on to the last position stored here.
    if (!targetTransform || !targetObject_) return lastTargetPosition_;
    const engine::GameObject& target = targetTransform->gameObject();
    if (const auto* rect = target.GetComponent<engine::RectTransform>())
        lastTargetPosition_ = rect->position();
    else
        lastTargetPosition_ = targetTransform->position();
    return lastTargetPosition_;
}
