#pragma once
// Sits on the character's "Player"-tagged collision shape: trigger volumes that react to the
// player (stations, pads, the out-of-map volume) reach the character through it.
#include "engine/scene/Component.h"

class CharacterMovment;
class Hunter;

class CharacterColliderHndler : public engine::Component {
public:
    CharacterMovment* CharacterController = nullptr;
    // The field shares its type's name, hence the qualified type.
    ::Hunter* Hunter = nullptr;
};
