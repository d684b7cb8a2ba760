/*
 * Takes a hand from the prefab's pool and parents it; Create returns null when the pool yields
 * none.
 */
#include "tutorial/HandTutorial.h"

#include "engine/scene/Transform.h"

HandTutorial* HandTutorial::Create(HandTutorial& prefab, engine::Transform& parent)
{
    HandTutorial* hand = prefab.Get<HandTutorial>(true);
    if (hand) hand->transform().SetParent(&parent, true);
    return hand;
}

void HandTutorial::SetInPosition(const engine::Vector3& position) { transform().SetPosition(position); }
