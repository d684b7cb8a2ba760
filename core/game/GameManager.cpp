/*
 * Resets the carried-animal data in Awake, then raises the start signal from a routine begun in
 * Start.
 */
#include "core/game/GameManager.h"

#include "core/data/PlayerData.h"
#include "core/events/OnStartOfTheGameEvent.h"
#include "engine/app/Application.h"

std::string GameManager::GetSaveKey(std::string_view key)
{
    std::string result = _SaveKey;
    result.append(key);
    return result;
}

void GameManager::Awake()
{
    app().SetTargetFrameRate(60);
    if (playerData) {
        playerData->allHutedAnimalInfo.clear();
        playerData->currentHuntedAnimalCount = 0;
    }
}

void GameManager::Start() { StartRoutine(OnStartOgTheGame()); }

engine::RoutineStep GameManager::OnStartOgTheGame()
{
    // The flag lives inside the lambda and survives between steps: the first call waits a frame,
    // the second raises the event and ends.
    return [waited = false]() mutable {
        if (!waited) {
            waited = true;
            return engine::Wait::Frame();
        }
        OnStartOfTheGameEvent::Invoke();
        return engine::Wait::Done();
    };
}
