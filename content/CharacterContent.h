#pragma once
// The two player characters: the hunter on foot and the horse rider, their movement tuning,
// their animation controllers and the footstep dust they kick up.
//
// Wiring, in the ranch scene builder (after the channel holder and the ground):
//   CharacterContent characters = CreateCharacterContent(app.assets());  // once, with the other assets
//   AddHunterCharacter(scene, characters, *playerData);                  // active
//   AddHorseRiderCharacter(scene, characters, *playerData, horseStepOrNull);  // inactive
namespace engine {
class Animator;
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
    // "IsRunning"; the lasso's "Catch" (throw, whose end raises "OnFireAnimDone") and "PullRope";
    // the horse's "IdleSpeed" (horse and rider are one model with one animator).
    engine::AnimatorController* riderController = nullptr;
    engine::Prefab* footStepDust = nullptr;
};

// Makes the assets in the registry; a second call finds the ones made by the first.
CharacterContent CreateCharacterContent(engine::Assets& assets);

// The hunter on foot at RanchLayout::PlayerStart(), active. The collision shape's
// CharacterColliderHndler::Hunter is left empty for AddHunterToCharacter.
engine::GameObject& AddHunterCharacter(engine::Scene& scene, const CharacterContent& content, PlayerData& playerData);

// The horse rider at RanchLayout::PlayerStart(), inactive until the stable swaps it in.
// horseRiderTutorial: the tutorial's horse step, or null.
engine::GameObject& AddHorseRiderCharacter(engine::Scene& scene, const CharacterContent& content,
                                           PlayerData& playerData, TutorialHelper* horseRiderTutorial = nullptr);

// The animator of a character made above (on its "Model" child); the rider's also drives the horse.
engine::Animator& CharacterAnimator(engine::GameObject& character);
