#pragma once
// The eight animal kinds: their info and behaviour tuning, one kind unlocked per player level
// (cows at 1 ... rhinos at 8), and the HUD row of carried-animal counters.
#include <map>
#include <string>
#include <vector>

#include "animals/AnimalKind.h"

namespace engine {
class Assets;
class Canvas;
class Scene;
}  // namespace engine
class AnimalCounter;
class AnimalCounterIcon;
class AnimalData;
class AnimalInfo;
class PlayerData;
class WildHuntData;

// What sets one kind apart; everything else is shared by all kinds (see AnimalContent.cpp).
struct AnimalKindTuning {
    AnimalKind kind;
    const char* name;    // animalName, the model name, and the stem of the sprite names
    int cost;            // price of one in a customer's order
    int availabilityLevel;
    float walkSpeed;     // m/s
    float escapeSpeed;   // cruising escape speed, m/s (the hunter walks at 6)
    float startEscapeSpeed;
    float escapeTurnSpeed;  // degrees per second
    float jumpHeight;
    int jumpChance;      // escape jumps when a draw in 0..100 is at least this
    float catchTime;     // seconds of continuous targeting
    float pastureScale;  // uniform local scale inside a pasture
};

// In AnimalKind order.
const std::vector<AnimalKindTuning>& AnimalKindTunings();

// Sprite and model names of a kind: "Icon_Cow" (HUD counter and catch splash),
// "FullIcon_Cow" (a pasture's order sign), model "Cow".
std::string AnimalIconSprite(const AnimalKindTuning& kind);
std::string AnimalFullIconSprite(const AnimalKindTuning& kind);
std::string AnimalModelName(const AnimalKindTuning& kind);

struct AnimalContent {
    std::map<AnimalKind, AnimalInfo*> infos;  // "AnimalInfo_Cow" ...
    std::map<AnimalKind, AnimalData*> datas;  // "AnimalData_Cow" ...; infos[k]->animalData == datas[k]
    AnimalCounterIcon* counterIcon = nullptr;  // the "AnimalCounterIcon" template

    AnimalInfo* InfoOf(AnimalKind kind) const;  // null for an unknown kind
};

// Registers (or reuses) the eight AnimalInfo and AnimalData assets and the counter icon template.
// Every info's onAnimalCatchSFX is the ranch's catch sound (CreateRanchAudio's, made here when it
// does not exist yet). The infos' animatorOverrideController, representer and animalPrefab are
// left to whoever builds those pieces.
AnimalContent CreateAnimalContent(engine::Assets& assets);

// The "AnimalCounterIcon" template: a 96 × 96 icon image with its count below and the bounce clip.
AnimalCounterIcon& CreateAnimalCounterIconPrefab(engine::Assets& assets);

// The "AnimalCounter" panel under the HUD canvas, top-left under the money counter; icons line up
// to the right in the order of their kinds' first catches.
AnimalCounter& AddAnimalCounter(engine::Scene& scene, engine::Canvas& hud, PlayerData& playerData,
                                WildHuntData& wildHuntData, const AnimalContent& content);
