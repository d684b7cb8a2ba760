#pragma once
// The two player characters: the hunter on foot and the horse rider, their movement tuning,
// their animation controllers and the footstep dust they kick up.
//
// Wiring, in the ranch scene builder (after the channel holder and the ground):
//   CharacterContent characters = CreateCharacterContent(app.assets());  // once, with the other assets
//   AddHunterCharacter(scene, characters, *playerData);                  // active
//   AddHorseRiderCharacter(scene, characters, *playerData, horseStepOrNull);  // inactive
namespace engine {
class AnimatorController;
class Assets;
class GameObject;
class Prefab;
class Scene;
}  // namespace engine
class CharacterData;
class PlayerData;
class TutorialHelper;

struct CharacterContent {
    CharacterData* hunterData = nullptr;
    CharacterData* riderData = nullptr;
    engine::AnimatorController* hunterController = nullptr;  // "isMoving", "RunSpeed"
    engine::AnimatorController* riderController = nullptr;   // "IsRunning"
    engine::Prefab* footStepDust = nullptr;
};

// Makes the assets in the registry; a second call finds the ones made by the first.
CharacterContent CreateCharacterContent(engine::Assets& assets);

// The hunter on foot at RanchLayout::PlayerStart(), active. Its `Hunter` is later work: the
// collision shape's CharacterColliderHndler::Hunter is left empty for it.
engine::GameObject& AddHunterCharacter(engine::Scene& scene, const CharacterContent& content, PlayerData& playerData);

// The horse rider at RanchLayout::PlayerStart(), inactive until the stable swaps it in.
// horseRiderTutorial: the tutorial's horse step, or null.
engine::GameObject& AddHorseRiderCharacter(engine::Scene& scene, const CharacterContent& content,
                                           PlayerData& playerData, TutorialHelper* horseRiderTutorial = nullptr);
