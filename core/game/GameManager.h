#pragma once
// Starts the game: 60 frames a second, an empty carried-animal table, and one frame after its
// own first frame the start signal (so components registering on their first frame hear it).
#include <string>
#include <string_view>

#include "engine/scene/Component.h"

class PlayerData;

class GameManager : public engine::Component {
public:
    static inline const std::string _SaveKey = "#SAVE_KEY#_";

    PlayerData* playerData = nullptr;

    // The store key of every saved value: the prefix followed by key, no separator.
    static std::string GetSaveKey(std::string_view key);

    void Awake() override;
    void Start() override;

private:
    engine::RoutineStep OnStartOgTheGame();
};
