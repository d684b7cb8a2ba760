#pragma once
// The customer's blackboard: everything its actions and decisions keep per customer. Every agent
// carries one; data comes from the customer template, the rest is run-time state set by the
// pasture at the spawn and by the behaviours.
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}  // namespace engine

class Agent;
class Animal;
class CustomerData;
class CustomerOrders;
class PastureHandler;

struct CustomerValus {
    CustomerData* data = nullptr;
    CustomerOrders* order = nullptr;
    PastureHandler* myPasture = nullptr;
    engine::Vector3 pasturePos;
    engine::Vector3 currentPasturePos;
    bool isCustomerReadyToEnter = false;
    engine::Transform* currentPastureTransform = nullptr;
    int buyActionCount = 0;
    int currentBuyAction = 0;
    bool isCustomerAtPasture = false;
    bool isChangingBuyActionValid = false;
    bool isCustomerChangingPasturePos = false;
    float customerWidth = 0.0f;
    int payLineIndex = 0;
    engine::Vector3 payLinePos;
    engine::Vector3 exitPoint;
    std::vector<Animal*> myAnimals;
    bool hasPayOutActionStarted = false;
    bool isWaitingInPayLine = false;
    bool isCashStacked = false;

    // Whether the customer's pasture could fill its order (once more).
    bool IsMyOrderAvailable() const;
    bool HasPayOutActionStarted() const { return hasPayOutActionStarted; }
    // Binds the bought animals to the customer: they follow it from now on.
    void SetAnimalsPayOutValues(Agent& customer);
    bool IsAllAnimalReachedCustomer() const;  // true for no animals
    // At the exit: the animals and then the customer go back to their pools.
    void OnExitShopping(Agent& customer);
    void OnWaitInLine();
    // The cashier's callback once this customer's payment is stacked: it may leave.
    void OnStackingFinished();
};
