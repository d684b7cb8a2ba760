#pragma once
// Catch feedback: the catch bar, the level-lock sign and the full-backpack sign on the HUD, and
// the lasso's rope tube.
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class Animator;
class Assets;
class Camera;
class Canvas;
class GameObject;
class Material;
class Scene;
}  // namespace engine
class AnimalLock;
class AnimalLockHandler;
class AnimalsHP;
class AnimalsHPHandler;
class CharacterMaxSign;
class CharacterMaxSignHandler;
class HuntRopeHandler;
class TubeRenderer;

struct HuntFeedbackTuning {
    engine::Vector3 catchBarOffset;  // screen pixels from the animal's node
    engine::Vector2 catchBarSize;    // canvas units
    engine::Vector2 lockSignSize;
    int lockTextSize;
    engine::Vector2 maxSignSize;
    int maxTextSize;
    int ropeSides;
    float ropeRadius;
    float fireSpeed;               // the loop's speed, metres per second
    engine::Vector3 saddlePoint;   // the coiled rope, in the rider's space
    engine::Vector3 handPoint;     // where the thrown rope leaves the hand
    engine::Vector3 pullPoint;     // hunterPos: where a caught animal is pulled to
};
const HuntFeedbackTuning& HuntFeedbackValues();

// "AnimalsHP": a "CatchBar_Back" rectangle with a horizontally filled "CatchBar_Fill" image.
AnimalsHP& CreateAnimalsHPPrefab(engine::Assets& assets);
// "AnimalLock": the "LockSign" picture with the level text and a pop-up clip.
AnimalLock& CreateAnimalLockPrefab(engine::Assets& assets);
// "CharacterMaxSign": the "MaxSign" picture saying "Maxed!", with "SpawnAnim" (its end calls
// OnSPawnAnimEnd) and the looping "MaxSignBounce".
CharacterMaxSign& CreateCharacterMaxSignPrefab(engine::Assets& assets);
// "RopeMaterial": the lasso rope's look.
engine::Material& CreateRopeMaterial(engine::Assets& assets);

// A "FireRopePart" child of parent drawing the rope tube (two points, world space).
TubeRenderer& AddRopeTube(engine::GameObject& parent, engine::Assets& assets);

// The lasso rig on the horse rider: "IdleRope" (model "RopeCoil") with its "IdleRopeCircle"
// (model "RopeLoop") at the saddle, the hidden "FireRope" with the flying "FireRopeCircle",
// its "FireRopeCirclePos" and the rope tube from the hand, and "HunterPos". horseAnimator may be
// null. The rider's controller needs the trigger "Catch", the bool "PullRope" and a throw clip
// whose end raises "OnFireAnimDone"; the horse's the float "IdleSpeed".
HuntRopeHandler& AddHuntRope(engine::GameObject& rider, engine::Animator& riderAnimator,
                             engine::Animator* horseAnimator, engine::Assets& assets);

struct HuntFeedback {
    AnimalsHPHandler* catchBars = nullptr;
    AnimalLockHandler* lockSigns = nullptr;
    CharacterMaxSignHandler* maxSign = nullptr;
};
// The three sign spawners, full-size rectangles under the HUD canvas: "AnimalsHPHandler",
// "AnimalLockHandler", "CharacterMaxSignHandler". Add them before the splash handler, so the
// flying pictures pass over the signs.
HuntFeedback AddHuntFeedback(engine::Scene& scene, engine::Canvas& hud, engine::Camera& mainCamera);
