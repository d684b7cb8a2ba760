#pragma once
// The backpack side of the two characters and the HUD's carried / capacity text.
//
// Wiring, in the ranch scene builder (after the characters, the view cones, the rider's lasso
// and the catch-feedback HUD):
//   AddHunterToCharacter(hunterObject, *playerData, {.wildHuntData = wild, .fieldOfView = hunterFov,
//                        .throwInPastureSFX = audio.throwInPastureSFX});
//   AddHunterToCharacter(riderObject, *playerData, {.wildHuntData = wild, .fieldOfView = riderFov,
//                        .throwInPastureSFX = audio.throwInPastureSFX, .huntRope = &rope, .isRiding = true});
//   AddHuntCapacityDisplay(scene, hud, *playerData);
namespace engine {
class Canvas;
class GameObject;
class Scene;
}  // namespace engine
class FieldOfView;
class HuntCapacityDisplay;
class HuntRopeHandler;
class Hunter;
class PlayerData;
class SimpleAudioEvent;
class WildHuntData;

struct HunterSetup {
    WildHuntData* wildHuntData = nullptr;
    FieldOfView* fieldOfView = nullptr;  // the character's view cone
    SimpleAudioEvent* throwInPastureSFX = nullptr;
    HuntRopeHandler* huntRope = nullptr;  // the rider's lasso; null on foot
    bool isRiding = false;
    float characterHeight = 1.8f;  // the max sign floats just above it
};

// The Hunter on character, with its "BackPack" (the "BackPack_Bounce" clip), "HunterBack" (where
// caught animals land) and "MaxSignPoint" (over the head) children; also sets the character's
// CharacterColliderHndler::Hunter, so stations reach it.
Hunter& AddHunterToCharacter(engine::GameObject& character, PlayerData& playerData, const HunterSetup& setup);

// "HuntCapacity": the "3 / 10" text at the top of the HUD, with a short bounce on each change.
HuntCapacityDisplay& AddHuntCapacityDisplay(engine::Scene& scene, engine::Canvas& hud, PlayerData& playerData);
