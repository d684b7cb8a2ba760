/*
 * Prepares a pooled customer for a new visit and takes the events of its animations. Create hands
 * it out with its state machine held, SetInitials binds it to its pasture and order and puts it on
 * the ground, and SetPasturePos then gives it a standing point and an exit. The methods mostly
 * write to the blackboard and leave acting on it to the state machine.
 */
#include "ranch/customer/Customer.h"

#include <cstddef>

#include "core/pool/ParticleSystemSource.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshHit.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "ranch/customer/CustomerData.h"
#include "ranch/customer/CustomerOrders.h"
#include "ranch/customer/CustomerValus.h"
#include "ranch/pasture/PastureHandler.h"

namespace {

constexpr float kSpawnSearchDistance = 1.0f;  // spawn points lie this close to the customers' ground

}  // namespace

Customer* Customer::Create(Customer& prefab)
{
    Customer* customer = prefab.Get<Customer>(true);
    // A reused customer could otherwise go on updating its states before the set-up has filled in
    // its values.
    if (customer) customer->isUpdateingStateValid = false;
    return customer;
}

void Customer::SetInitials(const engine::Vector3& pos, engine::Transform& parent, PastureHandler& pasture,
                           CustomerOrders& orders)
{
    CustomerValus& values = *customerValus;
    values.order = &orders;
    values.myPasture = &pasture;
    values.isCustomerReadyToEnter = false;
    values.pasturePos = pasture.transform().position();
    // Parented before it is placed: the world position set below then holds wherever the parent
    // stands.
    transform().SetParent(&parent, false);

    engine::NavMeshHit hit;
    const bool onGround =
        scene().GetService<engine::NavMesh>().SamplePosition(pos, kSpawnSearchDistance, AreaMask(customerArea), hit);
    // A spawn point off the customers' ground is a layout fault; the customer then starts as near
    // to it as its agent finds ground.
    const engine::Vector3 start = onGround ? hit.position : pos;
    // The agent is asked to move itself first; the transform is set directly just when there is no
    // agent or it refuses.
    if (!navMeshAgent || !navMeshAgent->Warp(start)) transform().SetPosition(start);

    values.customerWidth = myRendere ? myRendere->bounds().extents().z : 0.0f;
    // A negative count is taken as 0, since the cast to an unsigned size would turn it into a huge
    // one.
    values.myAnimals.assign(static_cast<std::size_t>(orders.OrdersAnimalCount() > 0 ? orders.OrdersAnimalCount() : 0),
                            nullptr);
}

void Customer::SetPasturePos(engine::Transform& pastureTransform, const engine::Vector3& exitPoint)
{
    CustomerValus& values = *customerValus;
    values.currentPastureTransform = &pastureTransform;
    values.currentPasturePos = pastureTransform.position();
    values.exitPoint = exitPoint;
    // SetInitials clears this flag, so calling it after this method would leave the customer not
    // ready to enter.
    values.isCustomerReadyToEnter = true;
    values.isCustomerAtPasture = false;
    values.isCashStacked = false;
    values.isWaitingInPayLine = false;
    values.myAnimals.clear();
}

void Customer::OnCustomerBuyActionDone()
{
    customerValus->currentBuyAction += 1;
    customerValus->isChangingBuyActionValid = true;
}

void Customer::PlayStepsParticle()
{
    const CustomerData* data = customerValus->data;
    if (!data || !data->footStepParticle) return;
    if (ParticleSystemSource* dust = ParticleSystemSource::Create(*data->footStepParticle))
        dust->SetPosition(transform().position()).PoolAfterPlayed();
}
