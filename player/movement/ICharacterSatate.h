#pragma once
// One state of the character's two-state machine (idle, move).
class CharacterMovment;

class ICharacterSatate {
public:
    virtual ~ICharacterSatate() = default;
    // Stores the owner.
    virtual void SetInitialData(CharacterMovment& owner) = 0;
    // Acts for one physics step and returns the state for the next step.
    virtual ICharacterSatate* DoState() = 0;
    virtual void OnGameStart() = 0;
    // Called on the state being entered.
    virtual void OnStateChanged() = 0;
};
