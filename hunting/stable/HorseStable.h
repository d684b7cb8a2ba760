#pragma once
// The horse stable beside the path's mouth. It stays hidden until the player first reaches
// levelAvailability, then stands for good (a saved flag). Its station swaps the hunter on foot
// for the horse rider and back; while the rider is out the stable's own horse is hidden. When
// the rider is stopped at the market floor during the horse step, the tutorial is pointed back
// here; leaving the horse completes that step.
//
// Set-up: key (the flag's stem) and levelAvailability; playerData; horseRiderObject (the rider
// character, switched off on the first frame); horseIconInStable (the horse standing inside);
// stationTr (the station, the tutorial's target); horseRiderTutorial (may be left empty).
// The component sits on the stable's root object, which it hides while the stable is locked
// (it keeps listening), so the station must be a child of it.
#include <string>

#include "core/data/ISavable.h"
#include "core/events/LegacyGameEvent.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class PlayerData;
class TutorialHelper;

class HorseStable final : public engine::Component, public ISavable<bool> {
public:
    std::string key;
    int levelAvailability = 0;
    PlayerData* playerData = nullptr;
    engine::GameObject* horseRiderObject = nullptr;
    engine::GameObject* horseIconInStable = nullptr;
    engine::Transform* stationTr = nullptr;
    TutorialHelper* horseRiderTutorial = nullptr;

    // The stable stands (stored under GetSaveKey(key), false until levelAvailability).
    bool IsThisAvailable() const override;
    void SetIsThisAvailable(bool value) override;
    void Save(const std::string& storeKey, bool value) override;
    bool LoadSave(const std::string& storeKey, bool defaultValue) override;

    void ActivateHorseRider();   // the horse leaves the stable with the rider on it
    void DeActiveHorseRider();   // back in the stable; the horse step is done
    void OnLevelChanged();
    void ShowHorseTutorial(const LegacyGameEvent::Parameters& parameters);

    void Start() override;
    void OnDestroy() override;

private:
    LegacyGameEvent* horseActions_ = nullptr;  // where ShowHorseTutorial listens
    bool registered_ = false;
};
