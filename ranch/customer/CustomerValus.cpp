/*
 * Ties the customer's stored state to its bought animals and its pasture. Customer_PayOutAction
 * fills myAnimals and binds them here; the flags set on them afterwards follow the customer into
 * the line, through the cashier's callback and out at the exit. Null animals are skipped
 * throughout.
 */
#include "ranch/customer/CustomerValus.h"

#include "animals/AnimalValues.h"
#include "animals/agent/Animal.h"
#include "core/agent/Agent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "ranch/customer/CustomerOrders.h"
#include "ranch/pasture/PastureHandler.h"

bool CustomerValus::IsMyOrderAvailable() const { return myPasture && order && myPasture->IsOrderAvailable(*order); }

void CustomerValus::SetAnimalsPayOutValues(Agent& customer)
{
    // The animals ask their customer through these; a customer gone with its scene answers no.
    const engine::WeakRef<Agent> self(&customer);
    // Each field is overwritten, so binding the same animals again on a second entry to the
    // pay-out state leaves no duplicates.
    for (Animal* animal : myAnimals) {
        if (!animal) continue;
        AnimalValues& values = *animal->animalValues;
        values.customerTransform = &customer.transform();
        values.isCustomerWaitingInLine = [self] {
            Agent* agent = self.Get();
            return agent && agent->customerValus->IsMyOrderAvailable();
        };
        values.isFollowingCustomerValid = true;
        // The last handler added answers, so the animal's one handler is simply replaced.
        values.hasCustomerStartedPayAction = [self] {
            Agent* agent = self.Get();
            return agent && agent->customerValus->HasPayOutActionStarted();
        };
    }
}

bool CustomerValus::IsAllAnimalReachedCustomer() const
{
    // One animal still on its way is enough for false.
    for (const Animal* animal : myAnimals)
        if (animal && !animal->animalValues->hasReachedCustomer) return false;
    return true;
}

void CustomerValus::OnExitShopping(Agent& customer)
{
    for (Animal* animal : myAnimals)
        if (animal) animal->gameObject().SetActive(false);  // back to its pool
    // The pasture hears of the departure before the customer's own object is switched off.
    if (myPasture) myPasture->OnCustomerLeft();
    customer.gameObject().SetActive(false);
}

void CustomerValus::OnWaitInLine()
{
    for (Animal* animal : myAnimals)
        if (animal) animal->animalValues->isWaitingInLine = true;
}

void CustomerValus::OnStackingFinished()
{
    // Customer_IdleToExitDecision reads this flag, so setting it is what lets the customer out of
    // the line.
    isCashStacked = true;
    for (Animal* animal : myAnimals)
        if (animal) animal->animalValues->isWaitingInLine = false;
}
