/*
 * Builds the backpack rig of a character and the carried-amount text on the HUD. Both functions
 * work alike: they create the child objects first, then add the gameplay component and point its
 * fields at those children and at the caller's data. Only addresses are handed over, so the player
 * data and whatever the setup points to must outlive the built objects. Each call adds a new set
 * without looking for an earlier one.
 */
#include "content/HunterContent.h"

#include "engine/anim/Animation.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hunting/hunter/HuntCapacityDisplay.h"
#include "hunting/hunter/Hunter.h"
#include "player/movement/CharacterColliderHndler.h"

namespace {

// The backpack sits between the shoulders, behind the body (characters face +z).
constexpr float kBackHeightShare = 0.7f;
constexpr float kBackDepth = -0.35f;
constexpr float kMaxSignAboveHead = 0.6f;  // metres: clear of the hat from the follow camera
constexpr float kBackPackBounceLength = 0.3f;

// Top centre of a 1080-wide portrait HUD, below the notch, large enough to read mid-run.
const engine::Vector2 kCapacityRectSize{360.0f, 90.0f};
// Measured from the top edge, where the rect is anchored, so a negative y moves the text down.
const engine::Vector2 kCapacityPosition{0.0f, -170.0f};
constexpr int kCapacityFontSize = 56;
constexpr float kCapacityBounceLength = 0.25f;

}  // namespace

Hunter& AddHunterToCharacter(engine::GameObject& character, PlayerData& playerData, const HunterSetup& setup)
{
    engine::GameObject& backPack = character.CreateChild("BackPack");
    // With the default height of 1.8 this is 1.8 * 0.7 = 1.26 up and 0.35 behind the character's
    // origin.
    backPack.transform().SetLocalPosition({0.0f, setup.characterHeight * kBackHeightShare, kBackDepth});
    auto& bounce = backPack.AddComponent<engine::Animation>();
    bounce.clip = {.name = Hunter::kBackPackBounce, .length = kBackPackBounceLength};
    bounce.playAutomatically = false;

    // A child of the backpack, so the landing point moves with it; the sign point hangs on the
    // character instead and stays out of the bounce.
    engine::GameObject& back = backPack.CreateChild("HunterBack");
    engine::GameObject& signPoint = character.CreateChild("MaxSignPoint");
    signPoint.transform().SetLocalPosition({0.0f, setup.characterHeight + kMaxSignAboveHead, 0.0f});

    auto& hunter = character.AddComponent<Hunter>();
    hunter.playerData = &playerData;
    hunter.wildHuntData = setup.wildHuntData;
    hunter.backPackAnimation = &bounce;
    hunter.myFOV = setup.fieldOfView;
    hunter.maxSignTransform = &signPoint.transform();
    hunter.throInPAstureSFX = setup.throwInPastureSFX;
    hunter.isRiding = setup.isRiding;
    hunter.huntRope = setup.huntRope;
    hunter.hunterBackTransform = &back.transform();
    // The collider handler must already be on the character: without one the link is silently
    // skipped, and adding it later does not make it.
    if (auto* collider = character.GetComponent<CharacterColliderHndler>()) collider->Hunter = &hunter;
    return hunter;
}

HuntCapacityDisplay& AddHuntCapacityDisplay(engine::Scene& /*scene*/, engine::Canvas& hud, PlayerData& playerData)
{
    engine::GameObject& object = hud.gameObject().CreateChild("HuntCapacity");
    auto& rect = object.AddComponent<engine::RectTransform>();
    // Both anchors are the same point, so the size delta is the rect's whole size, 360 by 90,
    // whatever the canvas width.
    rect.SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    rect.SetSizeDelta(kCapacityRectSize);
    rect.SetAnchoredPosition(kCapacityPosition);
    auto& text = object.AddComponent<engine::Text>();
    text.fontSize = kCapacityFontSize;
    text.alignment = engine::Text::Alignment::MiddleCenter;
    text.raycastTarget = false;  // the joystick lies underneath
    auto& bounce = object.AddComponent<engine::Animation>();
    bounce.clip = {.name = "HuntCapacityBounce", .length = kCapacityBounceLength};
    bounce.playAutomatically = false;

    auto& display = object.AddComponent<HuntCapacityDisplay>();
    display.playerData = &playerData;
    display.myAnimation = &bounce;
    display.capacityText = &text;
    return display;
}
