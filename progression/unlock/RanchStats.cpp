/*
 * Keeps running totals of animals caught, animals sold, cash earned and play time in the key-value
 * store. The three counts are updated at each event by reading the stored value and adding to it,
 * so no second copy exists here. Play time instead gathers in a field and is saved in portions,
 * and the total is the stored part plus the unsaved part. Catches come from an event, sales from a
 * callback placed in the cashier's list.
 */
#include "progression/unlock/RanchStats.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <string>
#include <string_view>

#include "core/agent/Agent.h"
#include "core/events/OnAnimalHuntedEvent.h"
#include "core/game/GameManager.h"
#include "engine/app/Application.h"
#include "engine/app/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/store/KeyValueStore.h"
#include "ranch/customer/CustomerOrders.h"
#include "ranch/customer/CustomerValus.h"

engine::WeakRef<RanchStats> RanchStats::instance_;

namespace {
// How many animals a payment bought: its customer's order (a payer that is no customer counts one).
int AnimalsPaidFor(const CashStackHandler::CashStackHelper& payment)
{
    if (!payment.customerTransform) return 1;
    const Agent* customer = payment.customerTransform->gameObject().GetComponent<Agent>();
    if (!customer || !customer->customerValus || !customer->customerValus->order) return 1;
    // A negative count would shrink the sold figure, so it is held at 0.
    return std::max(customer->customerValus->order->OrdersAnimalCount(), 0);
}

// The save key of one of the figures, built once: the play time is saved about once a second.
const std::string& SaveKey(const char* key)
{
    static const std::string keys[] = {GameManager::GetSaveKey(RanchStats::kCaughtKey), GameManager::GetSaveKey(RanchStats::kSoldKey),
                                       GameManager::GetSaveKey(RanchStats::kCashEarnedKey),
                                       GameManager::GetSaveKey(RanchStats::kPlayTimeKey)};
    static const char* const names[] = {RanchStats::kCaughtKey, RanchStats::kSoldKey, RanchStats::kCashEarnedKey, RanchStats::kPlayTimeKey};
    // Compared as text, since equal keys may arrive as different pointers.
    for (std::size_t i = 0; i < std::size(names); ++i)
        if (std::string_view(key) == names[i]) return keys[i];
    static std::string other;
    // Unlisted keys share this one string, so the returned reference holds its value only until
    // the next such call.
    other = GameManager::GetSaveKey(key);
    return other;
}
}  // namespace

void RanchStats::Awake()
{
    if (!instance_) instance_.Reset(this);
}

void RanchStats::Start()
{
    OnAnimalHuntedEvent::Register(OnAnimalHuntedEvent::Callback::Bind<&RanchStats::OnAnimalHunted>(this));
    registered_ = true;
    if (CashStackHandler* cashier = CashStackHandler::Instance()) {
        // The callback stays in the cashier's list after this object is destroyed, so it holds a
        // weak reference and then does nothing instead of using a dead pointer.
        const engine::WeakRef<RanchStats> self(this);
        cashier->onPaymentsBooked.push_back([self](const std::vector<CashStackHandler::CashStackHelper>& payments) {
            if (RanchStats* stats = self.Get()) stats->OnPaymentsBooked(payments);
        });
    }
    // The first Update measures from here, so time before Start is not counted.
    lastUnscaledTime_ = app().time().unscaledTime();
}

void RanchStats::Update()
{
    const float now = app().time().unscaledTime();
    // A clock that steps back adds nothing: 10.0 to 10.5 adds 0.5, while 10.5 to 10.2 adds 0.
    unsavedPlayTime_ += std::max(now - lastUnscaledTime_, 0.0f);
    lastUnscaledTime_ = now;
    if (unsavedPlayTime_ >= kPlayTimeSaveInterval) SavePlayTime();
}

void RanchStats::OnDestroy()
{
    // Comes before the registration check, so the last unsaved portion is kept either way.
    SavePlayTime();
    if (!registered_) return;
    OnAnimalHuntedEvent::UnRegister(OnAnimalHuntedEvent::Callback::Bind<&RanchStats::OnAnimalHunted>(this));
    registered_ = false;
}

int RanchStats::GetInt(const char* key) const { return app().store().GetInt(SaveKey(key), 0); }

void RanchStats::AddInt(const char* key, int amount)
{
    // The figures only grow and stop at the largest int rather than wrap.
    const long long sum = static_cast<long long>(GetInt(key)) + amount;
    // With a 32-bit int, 2147483647 plus 5 is 2147483652 in the wider type and is stored as
    // 2147483647.
    app().store().SetInt(SaveKey(key), static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX)));
}

int RanchStats::AnimalsCaught() const { return GetInt(kCaughtKey); }
int RanchStats::AnimalsSold() const { return GetInt(kSoldKey); }
int RanchStats::CashEarned() const { return GetInt(kCashEarnedKey); }

float RanchStats::PlayTime() const
{
    return app().store().GetFloat(SaveKey(kPlayTimeKey), 0.0f) + unsavedPlayTime_;
}

void RanchStats::SavePlayTime()
{
    if (unsavedPlayTime_ <= 0.0f) return;
    // PlayTime already includes the unsaved part, so 100.0 stored and 1.2 unsaved writes 101.2.
    // Clearing the field first would lose that portion, and not clearing it would count it twice.
    app().store().SetFloat(SaveKey(kPlayTimeKey), PlayTime());
    unsavedPlayTime_ = 0.0f;
}

void RanchStats::OnAnimalHunted(AnimalInfo* /*animalInfo*/) { AddInt(kCaughtKey, 1); }

void RanchStats::OnPaymentsBooked(const std::vector<CashStackHandler::CashStackHelper>& payments)
{
    int animals = 0;
    int cash = 0;
    for (const CashStackHandler::CashStackHelper& payment : payments) {
        animals += AnimalsPaidFor(payment);
        cash += payment.amount;
    }
    // The whole batch is summed first, so each figure is written at most once, and not at all when
    // it does not change.
    if (animals != 0) AddInt(kSoldKey, animals);
    if (cash != 0) AddInt(kCashEarnedKey, cash);
}
