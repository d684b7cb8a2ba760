/*
 * Feeds two animator parameters from the start, moving and stop handlers, while Move checks the
 * floor and refreshes the heading before the base step.
 */
#pragma once
// The hunter on foot: the run blend follows the drag strength ("isMoving", "RunSpeed").
#include "player/movement/MoveState_Base.h"

class CharacterMoveState : public MoveState_Base {
public:
    // Set on each entry to the state and passed to CheckTheFloorUnder on every Move.
    bool isJustEnteredMoveState = false;
    // RunSpeed as read at the latest start or stop; added to the drag strength while moving.
    float currentMoveBlendValue = 0.0f;

    CharacterMovment* Character() const override { return character; }
    bool IsMoving() const override { return isMoving; }
    engine::Transform* Parent() const override { return parent; }
    engine::Animator* CharacterAnimator() const override { return characterAnimator; }
    void OnStateChanged() override;
    void Move() override;
    void RegisterInputEvents() override { RegisterMoveHandlers(); }
    void UnRegisterInputEvents() override { UnRegisterMoveHandlers(); }
    void OnStartCharactertMovement() override;
    void OnCharacterMoving(DragInput input) override;
    void OnCharacterCompleteStop() override;

    void CheckTheFloor();
};
