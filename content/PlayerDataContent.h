#pragma once
// Designer values of the player's entities: store stems and fresh-install values.
namespace engine {
class Assets;
}
class PlayerData;

struct EntityTuning {
    const char* saveKey;
    float defaulValue;
    const char* upgradeKey = "";
    int maxAmount = 1 << 24;  // integer entities saturate here: every whole number up to 2^24 is exact
};

struct PlayerDataTuning {
    EntityTuning cash;
    EntityTuning level;
    EntityTuning animals;   // the stem before each kind's animalName
    EntityTuning capacity;  // amount under saveKey + "Player", level under upgradeKey + "Player"
    EntityTuning speed;     // amount under saveKey + "Player_MoveSpeed", level under upgradeKey + "Player"
};

// The values the ranch ships with.
const PlayerDataTuning& DefaultPlayerDataTuning();

// Makes the player data asset and its five entities in the registry.
PlayerData& CreatePlayerData(engine::Assets& assets, const PlayerDataTuning& tuning);
