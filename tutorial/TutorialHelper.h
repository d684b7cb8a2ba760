#pragma once
// One tutorial step: its saved "still to do" flag, its three channels and how its guides are
// drawn. Gameplay code holds references to the steps it starts, completes or kicks.
#include <string>

#include "core/data/ISavable.h"
#include "core/game/CachedSaveKey.h"
#include "engine/assets/Asset.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

class LegacyGameEvent;

class TutorialHelper : public engine::Asset, public ISavable<bool> {
public:
    static inline const std::string key = "Tutorial_";  // stem of every step's store key

    std::string saveKey;    // unique per step
    int stepIndex = 0;      // position in the manager's sorted list: 0, 1, 2, ...
    int performCount = 1;   // performances a repeatable step needs before it completes
    LegacyGameEvent* onThisStepStartEvent = nullptr;      // [target GameObject, this step]
    LegacyGameEvent* onThisStepCompletedEvent = nullptr;  // [this step]
    LegacyGameEvent* thisStepActionsEvent = nullptr;      // [] or [caught animal's agent]; may be shared
    bool arrowActive = true;
    bool areaActive = true;
    bool pointerArrowActive = true;
    engine::Vector3 originOffset{};       // added to the guide line's player end
    engine::Vector3 targetOffset{};       // added to the guide line's target end
    engine::Vector3 arrowObjectOffset{};  // added to the target to place the area marker
    engine::Vector3 areaObjectOffset{};   // added (with -3 in y) to the target to place the pointer arrow
    engine::Vector2 pinterAreaSize{1.0f, 1.0f};
    int performedCount = 0;  // run time only, never saved

    // True while the step is still to do (stored under GetSaveKey("Tutorial_" + saveKey)).
    bool IsThisAvailable() const override;
    void SetIsThisAvailable(bool value) override;
    void Save(const std::string& storeKey, bool value) override;
    bool LoadSave(const std::string& storeKey, bool defaultValue) override;

private:
    CachedSaveKey availableKey_;  // asked at every catch
};
