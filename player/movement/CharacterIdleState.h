#pragma once
// The idle state of both characters: a drag start asks for the move state at the next physics
// step, and entering idle finds out which floor the character stands on.
#include "player/movement/IdleState_Base.h"

class CharacterIdleState : public IdleState_Base {
public:
    CharacterMovment* Character() const override { return character; }
    void Character(CharacterMovment* owner) override { character = owner; }
    void OnStateChanged() override;
    void RegisterToInputEvents() override;
    void UnRegisterInputEvents() override;

    void CheckTheFloor();

    void OnDragStarted();
    void OnDragEnded();

private:
    // Registering twice (enable, then first frame) would leave a stray handler behind after
    // the one unregister on leaving idle.
    bool isRegistered_ = false;
};
