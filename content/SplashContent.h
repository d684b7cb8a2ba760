#pragma once
// Splash flights: the picture template, the animals' catch flight and the handler on the HUD.
#include "engine/tween/AnimationCurve.h"

namespace engine {
class Assets;
class Camera;
class RectTransform;
}  // namespace engine
class SplashData;
class SplashHnadler;
class SplashObject;

// The designer fields of a SplashData.
struct SplashTuning {
    float time;
    engine::AnimationCurve moveCurve;
    float horizontalOffsetMultiplier;
    engine::AnimationCurve horizontalOffsetCurve;
    float verticalOffsetMultiplier;
    engine::AnimationCurve verticalOffsetCurve;
    float scaleMultiplier;
    engine::AnimationCurve scaleCurve;
};

// The catch splash: a quick pop up and to the side near the animal, then a rush to the counter.
const SplashTuning& AnimalSplashTuning();

// The pooled picture: "SplashObject", a rectangle with an image that lets touches through.
SplashObject& CreateSplashObjectPrefab(engine::Assets& assets);
// A SplashData named name flying splashTemplate with the given tuning.
SplashData& CreateSplashData(engine::Assets& assets, const char* name, SplashObject& splashTemplate,
                             const SplashTuning& tuning);
// "AnimalSplashData": the animals' catch flight (the template is made when missing).
SplashData& CreateAnimalSplashData(engine::Assets& assets);

// The "SplashHandler" object, a full-size rectangle under hudCanvas (the HUD's root canvas
// rectangle). Add it after the rest of the HUD, so the pictures fly over the counters.
SplashHnadler& AddSplashHandler(engine::RectTransform& hudCanvas, engine::Camera& mainCamera);
