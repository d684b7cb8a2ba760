/*
 * Keeps one pasture going: its saved unlock and animal count, the queue of animals ready for
 * orders, its customers and its tutorial steps. Start refills the pasture from the saved count;
 * each animal hops in and is handed to AddAnimalToPasture, which queues it. GetAnimal takes
 * animals out for an order and lowers the saved count. StartSpawnCustomer opens the flow of
 * customers, which Update paces by timer, head count and free standing points. Count and queue are
 * separate, so a restored animal in mid-hop is counted but cannot be ordered yet.
 */
#include "ranch/pasture/PastureHandler.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <string_view>

#include "animals/AnimalData.h"
#include "animals/AnimalInfo.h"
#include "animals/NavMeshAreas.h"
#include "animals/agent/Animal.h"
#include "core/data/LevelEntity.h"
#include "core/data/PlayerData.h"
#include "core/data/SavedBool.h"
#include "core/events/FirstAnimalsSpawnEvent.h"
#include "core/events/OpenLevelUpPageEvent.h"
#include "core/events/SpawnAnimalEvent.h"
#include "core/events/StartSpawnCustomerEvent.h"
#include "core/game/GameManager.h"
#include "core/tools/GenericTools.h"
#include "core/tools/SuperInvoker.h"
#include "core/tools/Tweener_Vector3.h"
#include "engine/anim/Animation.h"
#include "engine/app/Application.h"
#include "engine/app/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "progression/audio/SimpleAudioEvent.h"
#include "progression/settings/Setting.h"
#include "ranch/customer/Customer.h"
#include "ranch/customer/CustomerOrders.h"
#include "ranch/pasture/PastureData.h"
#include "ranch/pasture/PasturesHandler.h"
#include "tutorial/TutorialHelper.h"
#include "tutorial/TutorialManager.h"

namespace {

constexpr const char* kSignBounce = "PastureBillboardBounce";
constexpr float kExitSpread = 2.0f;  // customers leave up to this far either side of the exit point

void AddAnimalToPastureCall(PastureHandler& pasture, Animal& animal) { pasture.AddAnimalToPasture(animal); }

void SetShown(engine::GameObject* object, bool shown)
{
    if (object) object->SetActive(shown);
}

}  // namespace

// ---- Saved state ----

AnimalInfo* PastureHandler::PastureAnimalInfo() const { return data->animalInfo; }

const std::vector<int>& PastureHandler::nxtPastureToUnlock() const { return data->nextUnlockPasturesIndex; }

bool PastureHandler::IsThisAvailable() const
{
    // A flag that was never written reads as 0, so a pasture starts out locked.
    return app().store().GetInt(availableKey_.Of(data->saveKey), 0) == 1;
}

void PastureHandler::SetIsThisAvailable(bool value) { Save(GameManager::GetSaveKey(data->saveKey), value); }

const std::string& PastureHandler::AnimalCountKey() const
{
    // Sixteen characters are enough for a 32-bit index, whose longest form, -2147483648, takes 11.
    // to_chars writes no terminator, so the view's length comes from the end pointer it returns.
    char index[16];
    const auto written = std::to_chars(index, index + sizeof index, myIndex).ptr;
    return countKey_.Of(pastureKey, std::string_view(index, static_cast<std::size_t>(written - index)));
}

int PastureHandler::AnimalCount() const { return app().store().GetInt(AnimalCountKey(), 0); }

void PastureHandler::SetAnimalCount(int value) { Save(AnimalCountKey(), value); }

bool PastureHandler::IsUnlockerActive() const { return app().store().GetInt(AnimalCountKey() + "Unlocker", 0) == 1; }

// Kept apart from the unlocked flag, because the pad can be open while the pasture is still
// locked; Start reads it to show the pad again.
void PastureHandler::SetIsUnlockerActive(bool value) { Save(AnimalCountKey() + "Unlocker", value); }

// With a capacity of 10 and 4 animals this gives 6. It is not clamped, so a count above the
// capacity gives a negative result.
int PastureHandler::LeftCapacity() const { return data->pastureCapacity - AnimalCount(); }

bool PastureHandler::DoesPastureHaveCapacity() const { return AnimalCount() <= data->pastureCapacity; }

void PastureHandler::Save(const std::string& key, bool value) { SavedBool::Write(app().store(), key, value); }

bool PastureHandler::LoadSave(const std::string& key, bool defaultValue)
{
    return SavedBool::Read(app().store(), key, defaultValue);
}

// The argument's type picks the overload: a count has to be passed as an int, since a bool goes to
// the flag form.
void PastureHandler::Save(const std::string& key, int value) { app().store().SetInt(key, value); }

int PastureHandler::LoadSave(const std::string& key, int defaultValue) { return app().store().GetInt(key, defaultValue); }

// ---- Lifecycle ----

void PastureHandler::Awake()
{
    // Animals end their hop into a pasture by handing themselves to it.
    Animal::pastureCalls.addAnimalToPasture = &AddAnimalToPastureCall;
    SetShown(pastureParent, IsThisAvailable());
}

void PastureHandler::OnEnable()
{
    // Pastures 0 and 1 re-open their come-to-pasture step when the tutorial asks its hooks.
    if (myIndex != 0 && myIndex != 1) return;
    // Enabling can happen more than once; a remembered event means the listener is already in
    // place and must not be added twice.
    if (comeToPastureActions_ || !comeToPastureTutorialHelper) return;
    comeToPastureActions_ = comeToPastureTutorialHelper->thisStepActionsEvent;
    if (comeToPastureActions_)
        comeToPastureActions_->RegisterListener(
            LegacyGameEvent::Listener::Bind<&PastureHandler::ComeToPastureTutorial>(this));
}

void PastureHandler::OnDestroy()
{
    // Unregisters from the event remembered at registration rather than asking the helper again,
    // so both calls reach the same event.
    if (!comeToPastureActions_) return;
    comeToPastureActions_->UnRegisterListener(
        LegacyGameEvent::Listener::Bind<&PastureHandler::ComeToPastureTutorial>(this));
    comeToPastureActions_ = nullptr;
}

void PastureHandler::Start()
{
    if (!IsThisAvailable()) {
        // Pasture 0 gets its pad without a saved flag, since in a new game no earlier unlock could
        // have opened it.
        if (myIndex == 0 || IsUnlockerActive()) {
            SetIsUnlockerActive(true);
            SetShown(unlockerObject, true);
            TutorialHelper* step = unlockPasture0TutorialHelper;
            if (myIndex == 0 && step && step->IsThisAvailable() && step->onThisStepStartEvent)
                step->onThisStepStartEvent->Raise({&gameObject(), step});
        } else if (PasturesHandler* list = PasturesHandler::Instance();
                   list && list->IsLastPastureAvailable(myIndex, static_cast<int>(data->nextUnlockPasturesIndex.size()))) {
            SetShown(unlockerObject, true);  // shown, not saved: the test runs again next start
        }
    }

    if (animalIcon && order && data->animalInfo) {
        // The first order line of this pasture's kind supplies the icon; without a match the
        // sprite is left as it was.
        for (const CustomerOrder& line : order->orders) {
            if (line.animalInfo && line.animalInfo->animalKind == data->animalInfo->animalKind) {
                animalIcon->sprite = line.animalInfo->animalFullIcon;
                break;
            }
        }
    }

    pastureAnimals.clear();

    // Shuffled once, so customers do not fill the standing points in their listed order. A point
    // listed twice is queued once.
    GenericTools::Shuffle(pastureCustomerStandingPoint, app());
    for (engine::Transform* point : pastureCustomerStandingPoint) AddPointToQueue(point);

    SpawnAnimalInStart();
}

void PastureHandler::SpawnAnimalInStart()
{
    // The first call only asks for a frame's wait and the second does the work, so the animals
    // come after this Start has finished.
    StartRoutine([this, waited = false]() mutable {
        if (!waited) {
            waited = true;
            return engine::Wait::Frame();
        }
        // A damaged or tampered count must neither hang the start nor flood the pasture: what
        // comes back is what the fence holds, and the store is set to what came back.
        const int saved = AnimalCount();
        // With a capacity of 10, a saved 250 becomes 10 and a saved -3 becomes 0. The inner max
        // keeps the upper bound from falling below the lower one, which std::clamp does not allow.
        const int restored = std::clamp(saved, 0, std::max(data->pastureCapacity, 0));
        if (restored != saved) SetAnimalCount(restored);
        // Spawning leaves the saved count alone, which is right here because these animals are
        // already in it. A caller that brings new animals has to raise the count itself.
        SpawnAnimal(transform(), restored);
        return engine::Wait::Done();
    });
}

// ---- Animals ----

engine::RoutineId PastureHandler::SpawnAnimal(engine::Transform& initialPos, int count)
{
    // initialPos is read again for every animal (a hunter walking away is followed); should its
    // object be gone, the rest come from the pasture's own origin.
    return StartRoutine([this, from = engine::WeakRef<engine::GameObject>(&initialPos.gameObject()),
                         left = count]() mutable {
        // Each call spawns one animal and then waits, so a count of 3 spawns on three calls and
        // ends on the fourth. Zero or less ends at once.
        if (left <= 0) return engine::Wait::Done();
        --left;
        engine::GameObject* origin = from.Get();
        SpawnOneAnimal(origin ? origin->transform() : transform());
        return engine::Wait::Seconds(kSpawnAnimalWait);
    });
}

void PastureHandler::SpawnOneAnimal(engine::Transform& initialPos)
{
    AnimalInfo& info = *data->animalInfo;
    const AnimalData& animalData = *info.animalData;
    const SpawnedAnimals spawned =
        SpawnAnimalEvent::Invoke(info.animalKind, 1, true, AreaMask(NavMeshAreas::Walkable | NavMeshAreas::Pasture),
                                 pointsHandler, animalData.walkRangeOnPasture, 0.0f);
    if (!spawned || spawned->empty()) return;  // no spawner in the scene, or no template of the kind
    Animal* animal = spawned->front();
    // Set before the hop begins, because the animal hands itself to its pasture when the hop ends.
    animal->SetAnimalPasture(this);
    animal->SetScale(info.pastureScale);
    // Read once, so that the animal's place and the start of its hop agree even while the origin
    // is moving.
    const engine::Vector3 from = initialPos.position();
    animal->transform().SetPosition(from);

    Tweener_Vector3& hop = Tweener_Vector3::Create(animal->gameObject());
    hop.Tween(TweenValueHelper<engine::Vector3>(
        from, animal->InitialPos(), animalData.pastureEnteringTime, true, engine::AnimationCurve::Linear01(),
        [animal](engine::Vector3 pos) { animal->OnAnimalEnteringPasture(pos); },
        [animal] { animal->OnAnimalEnteredPasture(); }));
    animal->pastureEnteringTweener = &hop;
}

// The argument is a change, not a new total: with 8 saved, -3 leaves 5.
void PastureHandler::UpdateAnimalCount(int count) { SetAnimalCount(AnimalCount() + count); }

void PastureHandler::AddAnimalToPasture(Animal& animal)
{
    // An animal of another kind is turned away before it can move the tutorial on or enter the
    // queue.
    if (animal.AnimalKind() != data->animalInfo->animalKind) return;

    // The tutorial: the second catch is done once its giraffes arrive; the come-to-pasture step
    // once the animals of its catch step arrive.
    if (myIndex == 1 && secondCatchTutorial && secondCatchTutorial->IsThisAvailable() &&
        secondCatchTutorial->performedCount >= secondCatchTutorial->performCount)
        RaiseCompleted(secondCatchTutorial);
    TutorialHelper* come = comeToPastureTutorialHelper;
    if (come && come->IsThisAvailable() && myIndex == 0 && firstCatchTutorial && !firstCatchTutorial->IsThisAvailable())
        RaiseCompleted(come);
    // Tested after the second catch has been raised as complete: if that closes the catch step,
    // the same arrival can complete this step too.
    if (come && come->IsThisAvailable() && myIndex == 1 && secondCatchTutorial &&
        !secondCatchTutorial->IsThisAvailable())
        RaiseCompleted(come);

    // Arrivals join at the back and GetAnimal takes from the front, so the animal that landed
    // first leaves first.
    pastureAnimals[animal.AnimalKind()].push_back(&animal);
    if (animalSignAnim) animalSignAnim->Play(kSignBounce);
}

// ---- Orders ----

bool PastureHandler::IsAnimalAvailable(AnimalKind animalKind, int count) const
{
    // Uses find because the method is const and operator[] would insert an empty queue for an
    // unknown kind. A kind without a queue fails even a count of zero.
    const auto queue = pastureAnimals.find(animalKind);
    if (queue == pastureAnimals.end()) return false;
    return static_cast<int>(queue->second.size()) >= count;
}

bool PastureHandler::IsOrderAvailable(const CustomerOrders& orders) const
{
    // Lines of one kind are added up first: each alone may fit the queue while together they take
    // more than it holds. Asked by every follower every step, so it sums in place.
    const std::vector<CustomerOrder>& lines = orders.orders;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i].animalInfo) return false;
        const AnimalKind kind = lines[i].animalInfo->animalKind;
        bool counted = false;  // an earlier line of this kind has summed them all
        // Earlier lines need no null check, since a line without animalInfo has already ended the
        // method.
        for (std::size_t j = 0; j < i && !counted; ++j) counted = lines[j].animalInfo->animalKind == kind;
        if (counted) continue;
        int wanted = 0;
        // Starting at i is enough, as no earlier line has this kind. Two lines of 2 and 3 with 4
        // animals queued want 5 together and fail, though each alone would pass. Later lines have
        // not been checked yet, hence the null test.
        for (std::size_t j = i; j < lines.size(); ++j)
            if (lines[j].animalInfo && lines[j].animalInfo->animalKind == kind) wanted += lines[j].count;
        if (!IsAnimalAvailable(kind, wanted)) return false;
    }
    // An order without lines also ends here and counts as available; GetAnimal then returns an
    // empty list.
    return true;
}

std::vector<Animal*> PastureHandler::GetAnimal(const CustomerOrders& orders)
{
    // All or nothing: a partly filled order takes no animals. The check also guarantees that each
    // line has its animalInfo and that the queues hold enough for every front() below.
    if (!IsOrderAvailable(orders)) return {};
    std::vector<Animal*> animals;
    // A negative total would turn into a huge size in the cast, so it is raised to zero first.
    animals.reserve(static_cast<std::size_t>(std::max(orders.OrdersAnimalCount(), 0)));
    for (const CustomerOrder& line : orders.orders) {
        std::deque<Animal*>& queue = pastureAnimals[line.animalInfo->animalKind];
        for (int i = 0; i < line.count; ++i) {
            animals.push_back(queue.front());
            queue.pop_front();
        }
    }
    // Written once for the whole order instead of once per animal.
    UpdateAnimalCount(-static_cast<int>(animals.size()));
    return animals;
}

// ---- Customers ----

void PastureHandler::AddPointToQueue(engine::Transform* point)
{
    // A point queued twice could be given to two customers at the same time.
    if (std::find(currentStartPoint.begin(), currentStartPoint.end(), point) != currentStartPoint.end()) return;
    currentStartPoint.push_back(point);
}

engine::Transform* PastureHandler::GetPoint()
{
    // The queue must not be empty, which Update checks before it spawns. A point taken here stays
    // out of use until AddPointToQueue returns it.
    engine::Transform* point = currentStartPoint.front();
    currentStartPoint.pop_front();
    return point;
}

void PastureHandler::StartSpawnCustomer(const std::vector<engine::Transform*>& points, engine::Transform* exit)
{
    // A call to a locked pasture is dropped, not remembered, so it has to come again after the
    // unlock; UnLock raises the event for that.
    if (!IsThisAvailable()) return;
    customerSpawnPoint = points;
    exitPoint = exit;
    isSpawningCustomerValid = true;
}

void PastureHandler::Update()
{
    if (spawnerTimer) spawnerTimer->UpdateTimer(time().time());
    // Before the first customer there is no timer, which counts as elapsed, so the first one does
    // not wait for a spawn interval.
    const bool elapsed = !spawnerTimer || spawnerTimer->IsTimerElapseCompleted();
    if (!elapsed || !isSpawningCustomerValid || currentCustomerCount >= data->maxCustomerCount ||
        currentStartPoint.empty())
        return;
    // Without spawn points, an exit, a customer template or an order there is nobody to send.
    if (customerSpawnPoint.empty() || !exitPoint || !data->customerPrefab || !order) return;
    SpawnCustomer();
}

void PastureHandler::SpawnCustomer()
{
    Customer* customer = Customer::Create(*data->customerPrefab);
    // Leaves the timer, the count and the standing point untouched, so Update can try again.
    if (!customer) return;
    engine::Random& random = app().random();
    engine::Transform* spawn =
        customerSpawnPoint[static_cast<std::size_t>(random.Range(0, static_cast<int>(customerSpawnPoint.size())))];
    customer->SetInitials(spawn->position(), transform(), *this, *order);
    const engine::Vector3 exit = exitPoint->position() + exitPoint->forward() * random.Range(-kExitSpread, kExitSpread);
    customer->SetPasturePos(*GetPoint(), exit);
    spawnerTimer.emplace(time().time(), random.Range(data->customerSpawnRateRage.x, data->customerSpawnRateRage.y));
    // The ceiling lies one above the maximum because that may be fractional: at 2.5 a count of 2
    // still admits a customer, and the resulting 3 must not be cut back.
    currentCustomerCount = engine::Mathf::Clamp(currentCustomerCount + 1.0f, 0.0f, data->maxCustomerCount + 1.0f);
    // Started last, once the customer has its order, standing point and exit.
    customer->SetStateOnStart();
    customer->StartBehaviour();
}

void PastureHandler::OnCustomerLeft()
{
    // The lower bound matters: a count below zero would let in more customers than the maximum.
    currentCustomerCount = engine::Mathf::Clamp(currentCustomerCount - 1.0f, 0.0f, data->maxCustomerCount + 1.0f);
}

// ---- Unlocking ----

void PastureHandler::UnLock()
{
    // A second call must not repeat the level change, the events and the tutorial steps.
    if (IsThisAvailable()) return;
    // Saved before anything else is told, since listeners may ask whether the pasture is open and
    // StartSpawnCustomer refuses a locked one.
    SetIsThisAvailable(true);
    SetShown(pastureParent, true);
    if (myAnimation) myAnimation->Play();
    if (pastureUnlockSFX) pastureUnlockSFX->Play();
    Setting::Vibrate(scene(), unlockVibrateMilliseconds);

    FirstAnimalsSpawnEvent::Invoke();  // a spawn pass with the level before this unlock
    if (PasturesHandler* list = PasturesHandler::Instance()) list->OnPastureUnlocked(myIndex, data->nextUnlockPasturesIndex);
    playerData->levelEntity->SetAmount(1.0f);

    if (myIndex == 0) CompleteUnlockStep(unlockPasture0TutorialHelper);
    if (myIndex == 1) CompleteUnlockStep(unlockPasture1TutorialHelper);

    // Taken out here so that the delayed page call holds the info itself and does not reach
    // through the pasture.
    AnimalInfo* info = data->animalInfo;
    SuperInvoker::SuperInvoke(*this, [info] { OpenLevelUpPageEvent::Invoke(info); }, kLevelUpPageDelay);
    // CustomerHandler answers this event by calling StartSpawnCustomer on this pasture with the
    // spawn points and exit it lacks until then.
    SuperInvoker::SuperInvoke(*this, [this] { StartSpawnCustomerEvent::Invoke(this); }, kStartCustomersDelay);
}

void PastureHandler::OnLastPastureUnlocked()
{
    if (IsThisAvailable()) return;
    // Saved as well as shown, so the next Start opens the pad without asking the pasture list
    // again.
    SetIsUnlockerActive(true);
    SetShown(unlockerObject, true);
}

// ---- Tutorial ----

void PastureHandler::RaiseCompleted(TutorialHelper* step) const
{
    if (step && step->onThisStepCompletedEvent) step->onThisStepCompletedEvent->Raise({step});
}

void PastureHandler::CompleteUnlockStep(TutorialHelper* step) const
{
    // The step is reported complete before its follow-up actions are raised. Without a tutorial
    // manager only the completion goes out.
    RaiseCompleted(step);
    TutorialManager* manager = TutorialManager::Instance();
    if (LegacyGameEvent* next = manager ? manager->ThisStepActionsEvent(step) : nullptr) next->Raise();
}

void PastureHandler::ComeToPastureTutorial(const LegacyGameEvent::Parameters& /*parameters*/)
{
    TutorialHelper* step = comeToPastureTutorialHelper;
    if (!IsThisAvailable() || !step || (myIndex != 0 && myIndex != 1)) return;
    // Opened before the start event goes out, so listeners find the step available;
    // AddAnimalToPasture also completes it only while it is.
    step->SetIsThisAvailable(true);
    if (step->onThisStepStartEvent) step->onThisStepStartEvent->Raise({&gameObject(), step});
    // Once is enough: the step now points here until the animals arrive.
    if (comeToPastureActions_) {
        comeToPastureActions_->UnRegisterListener(
            LegacyGameEvent::Listener::Bind<&PastureHandler::ComeToPastureTutorial>(this));
        comeToPastureActions_ = nullptr;
    }
}
