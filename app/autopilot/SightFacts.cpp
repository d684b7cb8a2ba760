/*
 * Adds what is visible on screen to a state reply that the caller already holds, writing one
 * object per topic into it. The tutorial part needs only the tutorial manager; the upgrade, stable
 * and camera parts are looked up in the active scene. The small helpers turn engine values into
 * JSON, with null standing for a value that cannot be given.
 */
#include "app/autopilot/SightFacts.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "core/data/HuntCapacityEntity.h"
#include "core/data/PlayerData.h"
#include "core/data/SpeedEntity.h"
#include "core/game/GameManager.h"
#include "engine/app/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Camera.h"
#include "engine/util/FloatText.h"
#include "hunting/stable/HorseStable.h"
#include "progression/upgrade/UpgradeData.h"
#include "progression/upgrade/UpgradeHandler.h"
#include "progression/upgrade/UpgradePageHandler.h"
#include "tutorial/TutorialHelper.h"
#include "tutorial/TutorialManager.h"

namespace {

using Json = nlohmann::ordered_json;

// JSON has no NaN or infinity, so those become null. Going through the shortest text keeps a float
// of 0.1 from being written as 0.10000000149011612 once widened to double.
Json Number(float v)
{
    if (!std::isfinite(v)) return nullptr;
    return std::strtod(engine::ShortestFloatText(v).c_str(), nullptr);
}

Json Ground(const engine::Vector3& p) { return Json::array({Number(p.x), Number(p.z)}); }

// A direction laid flat on the ground, unit length; null when it stands straight up or down.
Json FlatDirection(engine::Vector3 d)
{
    d.y = 0.0f;
    const float length = std::sqrt(d.x * d.x + d.z * d.z);
    // Written as a negated test so that a NaN length also ends in null, as a length near zero
    // does.
    if (!(length > 1e-4f)) return nullptr;
    return Ground(d * (1.0f / length));
}

// What the page's price label says: the next purchase's price, or null once bought out.
Json PriceShown(const std::vector<int>& prices, int level)
{
    // The page asks the price at the current level (levels count from 1); past the list it shows "MAX".
    if (level < 1 || static_cast<std::size_t>(level) > prices.size()) return nullptr;
    // Level 1 reads the first price; with five prices, level 5 reads the last and level 6 gives
    // null.
    return prices[static_cast<std::size_t>(level - 1)];
}

}  // namespace

void SightFacts::AddTo(Json& state, engine::Application& app)
{
    if (const TutorialManager* tutorial = TutorialManager::Instance()) {
        const int step = tutorial->CurrentTutorialStep();
        Json entry = Json::object();
        entry["step"] = step;
        // The step can lie outside the list or name an empty slot; either way the step number is
        // still reported, with a null key.
        const bool listed = step >= 0 && static_cast<std::size_t>(step) < tutorial->tutorialSteps.size() &&
                            tutorial->tutorialSteps[static_cast<std::size_t>(step)] != nullptr;
        entry["key"] = listed ? Json(tutorial->tutorialSteps[static_cast<std::size_t>(step)]->saveKey) : Json(nullptr);
        const bool guiding = tutorial->IsThisAvailable() && tutorial->isSettingTutorialValid && tutorial->currentTargetPos;
        entry["guide"] = guiding ? Ground(tutorial->currentTargetPos->position()) : Json(nullptr);
        state["tutorial"] = entry;
    }
    // The tutorial entry above is already in place by now, so it is reported even without a scene.
    if (!app.hasScene()) return;
    engine::Scene& scene = app.activeScene();
    if (const UpgradeHandler* upgrade = scene.FindObjectOfType<UpgradeHandler>(true)) {
        Json entry = Json::object();
        entry["shown"] = upgrade->station != nullptr && upgrade->station->activeInHierarchy();
        const UpgradePageHandler* page = upgrade->upgradePageHandler;
        // If a link is missing, both prices are left out rather than set to null, because null
        // already means bought out.
        if (page && page->upgradeData && page->playerData && page->playerData->huntCapacityEntity &&
            page->playerData->speedEntity) {
            // The levels read straight from the store: the entities' own readers note the suffix asked for.
            const auto level = [&app](const std::string& upgradeKey) {
                // A level not saved yet reads as 1, the first level, which makes PriceShown give
                // the first price.
                return app.store().GetInt(GameManager::GetSaveKey(upgradeKey + "Player"), 1);
            };
            entry["capacity"] = PriceShown(page->upgradeData->capacityUpgradePrices,
                                           level(page->playerData->huntCapacityEntity->upgradeKey));
            entry["speed"] = PriceShown(page->upgradeData->speedUpgradePrices, level(page->playerData->speedEntity->upgradeKey));
        }
        state["upgrade"] = entry;
    }
    if (const HorseStable* stable = scene.FindObjectOfType<HorseStable>(true)) {
        Json entry = Json::object();
        entry["shown"] = stable->gameObject().activeInHierarchy();
        state["stable"] = entry;
    }
    if (const engine::Camera* camera = engine::Camera::FindMain(scene)) {
        Json entry = Json::object();
        entry["forward"] = FlatDirection(camera->transform().forward());
        entry["right"] = FlatDirection(camera->transform().right());
        state["camera"] = entry;
    }
}
