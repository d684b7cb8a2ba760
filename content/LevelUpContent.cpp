#include "content/LevelUpContent.h"

#include <string>
#include <utility>

#include "animals/AnimalInfo.h"
#include "content/AnimalAgentContent.h"
#include "content/AnimalContent.h"
#include "content/HudContent.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Prefab.h"
#include "engine/math/Vector2.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progression/audio/SimpleAudioEvent.h"
#include "progression/level/AnimalRepresenter.h"
#include "progression/level/AnimalRepresenterHandler.h"
#include "progression/level/LevelCounter.h"
#include "progression/level/LevelUpPageHandler.h"
#include "progression/level/RepresenterCameraHandler.h"

namespace {

using engine::Vector2;
using engine::Vector3;

// ---- The models ----

// How each kind's model is framed: it is lifted so that its middle sits on the spot the camera
// looks at, and the camera's half-height covers it from the front and at the swing's ends
// (60 degrees aside, where the body's length shows).
struct RepresenterFraming {
    AnimalKind kind;
    float modelHeight;  // metres, the model's origin on its feet
    float representerCameraSize;
};

const RepresenterFraming kFramings[] = {
    {AnimalKind::Cow, 1.4f, 1.3f},      {AnimalKind::Giraffe, 3.6f, 2.2f}, {AnimalKind::Zebra, 1.4f, 1.15f},
    {AnimalKind::Ostrich, 2.1f, 1.3f},  {AnimalKind::Elephant, 2.8f, 1.95f}, {AnimalKind::Gemsbok, 1.5f, 1.1f},
    {AnimalKind::Peacock, 1.0f, 0.8f},  {AnimalKind::Rhino, 1.7f, 1.7f},
};

RepresenterFraming FramingOf(AnimalKind kind)
{
    for (const RepresenterFraming& f : kFramings)
        if (f.kind == kind) return f;
    return {kind, 1.5f, 1.5f};
}

constexpr float kAnimatorJumpTime = 0.8f;  // only names the shared animator if it is not made yet

// ---- The stage ----

const LevelUpStageTuning kStage{
    .stagePosition = {0.0f, -200.0f, 0.0f},  // under the ranch's ground, out of the main camera's sight
    .cameraOffset = {0.0f, 1.4f, -10.0f},    // a little above the model's middle, in front of it
    .cameraAngles = {8.0f, 0.0f, 0.0f},      // looking down onto the spot
    .rotationTime = 6.0f,
    .rotateSpeed = 20.0f,
};
constexpr float kModelCameraNear = 0.3f;
constexpr float kModelCameraFar = 30.0f;  // the stage alone: the ranch is 200 m above

// ---- The HUD (canvas units of the 1080 × 1920 design; a 390 × 844 phone shows about 980 × 2120) ----

using Box = HudBox;

// Top left with the other counters: under the money counter (which ends 172 units from the top),
// above the row of carried-animal counters (which starts 300 units from the top).
const Box kCounter{.anchor = {0.0f, 1.0f}, .pivot = {0.0f, 1.0f}, .position = {32.0f, -188.0f}, .size = {220.0f, 96.0f}};
const Box kCounterText{.anchor = {1.0f, 0.5f}, .pivot = {1.0f, 0.5f}, .position = {-16.0f, 0.0f}, .size = {130.0f, 90.0f}};
constexpr int kCounterFontSize = 52;
constexpr const char* kCounterPulse = "LevelCounter_Pulse";
constexpr float kCounterPulseLength = 0.35f;

const Box kCard{.size = {860.0f, 1220.0f}};
const Box kLevelLabel{.anchor = {0.5f, 1.0f}, .position = {-90.0f, -110.0f}, .size = {320.0f, 120.0f}};
const Box kLevelNumber{.anchor = {0.5f, 1.0f}, .position = {160.0f, -110.0f}, .size = {180.0f, 120.0f}};
const Box kModelView{.anchor = {0.5f, 1.0f}, .pivot = {0.5f, 1.0f}, .position = {0.0f, -190.0f}, .size = {640.0f, 640.0f}};
const Box kAnimalName{.anchor = {0.5f, 1.0f}, .pivot = {0.5f, 1.0f}, .position = {0.0f, -850.0f}, .size = {760.0f, 110.0f}};
const Box kOkButton{.anchor = {0.5f, 0.0f}, .pivot = {0.5f, 0.0f}, .position = {0.0f, 60.0f}, .size = {360.0f, 140.0f}};
constexpr int kLevelLabelFontSize = 80;
constexpr int kLevelNumberFontSize = 96;
constexpr int kAnimalNameFontSize = 72;
const engine::Color kShade{0.0f, 0.0f, 0.0f, 0.55f};

constexpr float kPopUpLength = 0.45f;
constexpr float kOkButtonAppearLength = 0.3f;
constexpr float kCloseLength = 0.3f;
constexpr const char* kOkButtonShownEvent = "SetOkButtonShown";
constexpr const char* kCloseDoneEvent = "OnCloseAnimationDone";

engine::Image& AddPicture(engine::GameObject& parent, std::string name, const Box& box, std::string sprite)
{
    auto& image = AddBox(parent, std::move(name), box).gameObject().AddComponent<engine::Image>();
    image.sprite = std::move(sprite);
    image.raycastTarget = false;
    return image;
}

engine::Text& AddLabel(engine::GameObject& parent, std::string name, const Box& box, int fontSize,
                       engine::Text::Alignment alignment)
{
    auto& text = AddBox(parent, std::move(name), box).gameObject().AddComponent<engine::Text>();
    text.fontSize = fontSize;
    text.alignment = alignment;
    text.raycastTarget = false;
    return text;
}

LevelCounter& AddLevelCounter(engine::Canvas& hud, PlayerData& playerData)
{
    engine::GameObject& object = AddBox(hud.gameObject(), "LevelCounter", kCounter).gameObject();
    auto& counter = object.AddComponent<LevelCounter>();
    engine::GameObject& stuff = object.CreateChild("Stuff");
    AddFullRect(stuff);
    auto& pill = stuff.AddComponent<engine::Image>();
    pill.sprite = "LevelCounter";  // a pill with a star on its left
    pill.raycastTarget = false;     // the joystick lies underneath
    auto& pulse = stuff.AddComponent<engine::Animation>();
    pulse.clip = {.name = kCounterPulse, .length = kCounterPulseLength};
    pulse.playAutomatically = false;
    engine::Text& text = AddLabel(stuff, "Level", kCounterText, kCounterFontSize, engine::Text::Alignment::MiddleCenter);
    text.text = "0";
    counter.playerData = &playerData;
    counter.stuffParent = &stuff;
    counter.levelText = &text;
    counter.myAnimation = &pulse;
    return counter;
}

LevelUpPageHandler& AddLevelUpPage(engine::Canvas& hud, PlayerData& playerData, SimpleAudioEvent* click)
{
    engine::GameObject& holder = hud.gameObject().CreateChild("LevelUpPageHandler");
    AddFullRect(holder);
    auto& handler = holder.AddComponent<LevelUpPageHandler>();

    // The page's root: a shade over the whole HUD that takes every press, so nothing under the
    // page can be tapped while it is up.
    engine::GameObject& page = holder.CreateChild("LevelUpPage");
    AddFullRect(page).SetIgnoresSafeArea(true);  // the shade reaches past a notch; the card keeps centred
    page.AddComponent<engine::Image>().color = kShade;
    engine::GameObject& card = AddPicture(page, "Card", kCard, "LevelUpPanel").gameObject();
    AddLabel(card, "LevelLabel", kLevelLabel, kLevelLabelFontSize, engine::Text::Alignment::MiddleRight).text = "Level";
    engine::Text& level = AddLabel(card, "LevelText", kLevelNumber, kLevelNumberFontSize, engine::Text::Alignment::MiddleLeft);
    AddPicture(card, "ModelView", kModelView, kLevelUpModelView);
    engine::Text& name = AddLabel(card, "AnimalNameText", kAnimalName, kAnimalNameFontSize, engine::Text::Alignment::MiddleCenter);

    engine::Image& okImage = AddPicture(card, "LevelUpOkButton", kOkButton, "LevelUpOk");
    okImage.raycastTarget = true;
    engine::GameObject& ok = okImage.gameObject();
    ok.AddComponent<engine::Button>().onClick.AddListener([&handler, click] {
        handler.OnOkButton();
        if (click) click->Play();
    });
    ok.SetActive(false);  // it comes up with its clip

    // The pop-up starts without the OK button, the button's clip brings it, and the closing clip
    // takes it away at once (no second press) and reports its end.
    auto& clips = page.AddComponent<engine::Animation>();
    clips.playAutomatically = false;
    clips.clips = {
        {.name = LevelUpPageHandler::kPopUpClip, .length = kPopUpLength,
         .events = {{.time = 0.0f, .functionName = kOkButtonShownEvent, .intParameter = 0}}},
        {.name = LevelUpPageHandler::kActivateOkButtonClip, .length = kOkButtonAppearLength,
         .events = {{.time = 0.0f, .functionName = kOkButtonShownEvent, .intParameter = 1}}},
        {.name = LevelUpPageHandler::kCloseClip, .length = kCloseLength,
         .events = {{.time = 0.0f, .functionName = kOkButtonShownEvent, .intParameter = 0},
                    {.time = kCloseLength, .functionName = kCloseDoneEvent}}},
    };
    clips.AddEventHandler(kOkButtonShownEvent, [&ok](const engine::AnimationEvent& e) { ok.SetActive(e.intParameter != 0); });
    clips.AddEventHandler(kCloseDoneEvent, [&handler](const engine::AnimationEvent&) { handler.OnCloseAnimationDone(); });
    page.SetActive(false);

    handler.playerData = &playerData;
    handler.parent = &page;
    handler.myAnimation = &clips;
    handler.animalNameText = &name;
    handler.levelText = &level;
    return handler;
}

}  // namespace

const LevelUpStageTuning& DefaultLevelUpStageTuning() { return kStage; }

std::map<AnimalKind, AnimalRepresenter*> CreateAnimalRepresenters(engine::Assets& assets, const AnimalContent& animals)
{
    std::map<AnimalKind, AnimalRepresenter*> representers;
    const engine::AnimatorController* controller = &CreateAnimalAnimator(assets, kAnimatorJumpTime);
    for (const AnimalKindTuning& tuning : AnimalKindTunings()) {
        AnimalInfo* info = animals.InfoOf(tuning.kind);
        if (!info) continue;
        const std::string name = std::string("Representer_") + tuning.name;
        engine::Prefab* prefab = assets.Find<engine::Prefab>(name);
        if (!prefab) {
            const RepresenterFraming framing = FramingOf(tuning.kind);
            const std::string model = AnimalModelName(tuning);
            prefab = &assets.CreatePrefab(name, [info, framing, model, controller](engine::GameObject& root) {
                auto& animator = root.AddComponent<engine::Animator>();
                animator.SetController(controller);
                engine::GameObject& look = root.CreateChild("Model");
                look.transform().SetLocalPosition({0.0f, -0.5f * framing.modelHeight, 0.0f});
                look.AddComponent<engine::MeshRenderer>().model = model;
                auto& representer = root.AddComponent<AnimalRepresenter>();
                representer.animalInfo = info;
                representer.representerCameraSize = framing.representerCameraSize;
                representer.myAnmator = &animator;
            });
        }
        info->representer = prefab->GetComponent<AnimalRepresenter>();
        representers[tuning.kind] = info->representer;
    }
    return representers;
}

LevelUpScene AddLevelUp(engine::Scene& scene, engine::Canvas& hud, PlayerData& playerData, SimpleAudioEvent* click,
                        const LevelUpStageTuning& stage)
{
    LevelUpScene built;
    built.counter = &AddLevelCounter(hud, playerData);
    built.page = &AddLevelUpPage(hud, playerData, click);

    engine::GameObject& stageObject = scene.CreateObject("LevelUpStage");
    stageObject.transform().SetPosition(stage.stagePosition);
    engine::GameObject& spot = scene.CreateObject("RepresenterParent", &stageObject.transform());

    // Not tagged "MainCamera": it only ever draws into the page's picture.
    engine::GameObject& cameraObject = scene.CreateObject("RepresenterCamera", &stageObject.transform());
    cameraObject.transform().SetLocalPosition(stage.cameraOffset);
    cameraObject.transform().SetLocalEulerAngles(stage.cameraAngles);
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.orthographic = true;
    camera.orthographicSize = FramingOf(AnimalKind::Cow).representerCameraSize;
    camera.nearClipPlane = kModelCameraNear;
    camera.farClipPlane = kModelCameraFar;
    camera.targetTexture = kLevelUpModelView;
    auto& swing = cameraObject.AddComponent<RepresenterCameraHandler>();
    swing.myCamera = &camera;
    swing.rotationTime = stage.rotationTime;
    swing.rotateSpeed = stage.rotateSpeed;
    built.camera = &swing;

    auto& handler = stageObject.AddComponent<AnimalRepresenterHandler>();
    handler.parent = &spot.transform();
    handler.representerCamera = &swing;
    built.stage = &handler;
    return built;
}
