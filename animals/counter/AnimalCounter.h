#pragma once
// The HUD panel of carried-animal counters: one icon per kind the hunter has caught since the
// start (or carries from the last session), created at the catch and raised when the catch
// splash lands. Keeps the carried count of each kind in the store.
#include <map>

#include "animals/AnimalKind.h"
#include "core/events/OnAnimalCounterChanged.h"
#include "core/events/SetHuntedAnimalSave.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Transform;
}  // namespace engine

class AnimalCounterIcon;
class AnimalInfo;
class PlayerData;
class WildHuntData;

class AnimalCounter : public engine::Component {
public:
    PlayerData* playerData = nullptr;
    WildHuntData* wildHuntData = nullptr;
    AnimalCounterIcon* animalCounterPerfab = nullptr;
    std::map<AnimalKind, AnimalCounterIcon*> animalKindCounter;
    // The panel's layout: the n-th icon created sits at n × iconSpacing from the panel's anchor.
    engine::Vector2 iconSpacing;

    // The first counter created keeps it; null before any.
    static AnimalCounter* Instance() { return instance_.Get(); }

    // Null / (0, 0) for a kind that has no icon yet.
    engine::Transform* GetIconTransform(AnimalKind kind) const;
    engine::Vector2 GetIconSize(AnimalKind kind) const;

    void OnAnimalSplashEnd(AnimalCountChange change);
    void OnAnimalHunted(AnimalInfo* info);
    void OnSetHuntedAnimalSave(HuntedAnimalChange change);
    void LoadSavedData();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static engine::WeakRef<AnimalCounter> instance_;
    bool registered_ = false;
};
