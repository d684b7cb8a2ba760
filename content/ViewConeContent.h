#pragma once
// The hunter's view cone as designers tune it: reach, width, what it sees and what blocks it,
// how finely the cone is drawn, and where its node sits on the character.
#include "engine/math/Vector3.h"
#include "engine/physics/LayerMask.h"

namespace engine {
class Assets;
class GameObject;
class Material;
}  // namespace engine
class FieldOfView;

struct ViewConeTuning {
    float viewRadius;             // world units
    float viewAngle;              // the full cone width, degrees
    int huntingCapacityAtOnce;
    engine::LayerMask targetMask;
    engine::LayerMask obstacleMask;
    float meshResolution;         // rays per degree of the drawn cone
    int edgeResolveIterations;
    float edgeDstThreshold;
    float maskCutawayDst;
    engine::Vector3 nodePosition;  // the cone's node in the character's space
};
const ViewConeTuning& HunterViewConeValues();  // on foot
const ViewConeTuning& RiderViewConeValues();   // on horseback: sees a little further

// "ViewConeMaterial": the cone's translucent look.
engine::Material& CreateViewConeMaterial(engine::Assets& assets);

// A "FieldOfView" child of the character holding the cone: FieldOfView, MeshFilter and a
// MeshRenderer with the cone material. Give the result to the character's Hunter (myFOV).
FieldOfView& AddViewCone(engine::GameObject& character, engine::Assets& assets, const ViewConeTuning& tuning);
