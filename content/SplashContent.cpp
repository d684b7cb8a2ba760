/*
 * Builds what a splash flight needs: the pooled picture template, the data asset that shapes the
 * flight, and the handler object on the HUD. The tuning's numbers and curves are copied field by
 * field into a SplashData, which also points at the picture template. CreateAnimalSplashData ties
 * these together, so a caller needs only that and AddSplashHandler. The template and the animals'
 * data are looked up by name first, so repeated calls share one asset.
 */
#include "content/SplashContent.h"

#include "animals/splash/SplashData.h"
#include "animals/splash/SplashHnadler.h"
#include "animals/splash/SplashObject.h"
#include "engine/assets/Assets.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

using engine::AnimationCurve;
using engine::Keyframe;

// A swing out and back: 0 at both ends, 1 at peakTime, rising fast and easing back.
AnimationCurve Swing(float peakTime)
{
    // Keys must stay in time order, so peakTime has to lie strictly between 0 and 1.
    return AnimationCurve({Keyframe{.time = 0.0f, .value = 0.0f, .outTangent = 3.0f},
                           Keyframe{.time = peakTime, .value = 1.0f},
                           Keyframe{.time = 1.0f, .value = 0.0f, .inTangent = -2.0f}});
}

const SplashTuning& MakeAnimalSplashTuning()
{
    // The scale figures below come from 1 + multiplier × curve: 1 + 0.8 × 0.5 = 1.4 at the peak
    // and 1 + 0.8 × −0.25 = 0.8 at the end.
    static const SplashTuning tuning{
        .time = 0.9f,
        // Ease in (t squared): it lingers by the animal while it pops, then rushes home.
        .moveCurve = AnimationCurve({Keyframe{.time = 0.0f, .value = 0.0f}, Keyframe{.time = 1.0f, .value = 1.0f, .inTangent = 2.0f}}),
        .horizontalOffsetMultiplier = 140.0f,
        .horizontalOffsetCurve = Swing(0.4f),
        .verticalOffsetMultiplier = 220.0f,
        .verticalOffsetCurve = Swing(0.3f),
        // Up to 1.4 times its size early on, landing at 0.8 as it drops into the counter.
        .scaleMultiplier = 0.8f,
        .scaleCurve = AnimationCurve({Keyframe{.time = 0.0f, .value = 0.0f, .outTangent = 5.0f},
                                      Keyframe{.time = 0.2f, .value = 0.5f},
                                      Keyframe{.time = 1.0f, .value = -0.25f}}),
    };
    return tuning;
}

constexpr int kSplashPoolSize = 4;  // several catches may land at once

}  // namespace

const SplashTuning& AnimalSplashTuning() { return MakeAnimalSplashTuning(); }

SplashObject& CreateSplashObjectPrefab(engine::Assets& assets)
{
    // A prefab of this name is reused only if it carries a SplashObject; otherwise a new one is
    // built.
    if (auto* existing = assets.Find<engine::Prefab>("SplashObject"))
        if (auto* splash = existing->GetComponent<SplashObject>()) return *splash;
    engine::Prefab& prefab = assets.CreatePrefab("SplashObject", [](engine::GameObject& root) {
        auto& rect = root.AddComponent<engine::RectTransform>();
        auto& image = root.AddComponent<engine::Image>();
        image.raycastTarget = false;  // the joystick is underneath
        auto& splash = root.AddComponent<SplashObject>();
        splash.initialPoolSize = kSplashPoolSize;
        splash.myImage = &image;
        splash.imageRectTransform = &rect;
    });
    return *prefab.GetComponent<SplashObject>();
}

SplashData& CreateSplashData(engine::Assets& assets, const char* name, SplashObject& splashTemplate,
                             const SplashTuning& tuning)
{
    // Creates without looking for the name first, so callers that may run twice must check, as
    // CreateAnimalSplashData does. The asset keeps the template's address, so the template must
    // outlive it.
    auto& data = assets.Create<SplashData>(name);
    data.splashObject = &splashTemplate;
    data.time = tuning.time;
    data.moveCurve = tuning.moveCurve;
    data.horizontalOffsetMultiplier = tuning.horizontalOffsetMultiplier;
    data.horizontalOffsetCurve = tuning.horizontalOffsetCurve;
    data.verticalOffsetMultiplier = tuning.verticalOffsetMultiplier;
    data.verticalOffsetCurve = tuning.verticalOffsetCurve;
    data.scaleMultiplier = tuning.scaleMultiplier;
    data.scaleCurve = tuning.scaleCurve;
    return data;
}

SplashData& CreateAnimalSplashData(engine::Assets& assets)
{
    // An asset found here is returned as it stands; the tuning is not applied again.
    if (auto* existing = assets.Find<SplashData>("AnimalSplashData")) return *existing;
    return CreateSplashData(assets, "AnimalSplashData", CreateSplashObjectPrefab(assets), AnimalSplashTuning());
}

SplashHnadler& AddSplashHandler(engine::RectTransform& hudCanvas, engine::Camera& mainCamera)
{
    engine::GameObject& object = hudCanvas.gameObject().CreateChild("SplashHandler");
    auto& rect = object.AddComponent<engine::RectTransform>();
    // Anchors on opposite corners with a zero size delta make the rectangle follow the canvas at
    // whatever size it has.
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect.SetSizeDelta({0.0f, 0.0f});
    auto& handler = object.AddComponent<SplashHnadler>();
    handler.mainCamera = &mainCamera;
    handler.mainCanvasRect = &hudCanvas;
    return handler;
}
