/*
 * Adds up collected cash over a time window and shows the sum as one label. OnCashCollected opens
 * the window and adds to it; Update closes it once the timer elapses, calls ShowAnim and clears
 * the sum. The callback stays registered from Start to OnDestroy.
 */
#include "ranch/money/CollectedAnimHandler.h"

#include "engine/app/Application.h"
#include "engine/app/Time.h"
#include "engine/random/Random.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Camera.h"
#include "ranch/money/CollectedAnimData.h"
#include "ranch/money/CollectedAnimObject.h"

void CollectedAnimHandler::Start()
{
    CollectAnimEvent::Register(CollectAnimEvent::Callback::Bind<&CollectedAnimHandler::OnCashCollected>(this));
    registered_ = true;
}

void CollectedAnimHandler::OnDestroy()
{
    if (!registered_) return;
    CollectAnimEvent::UnRegister(CollectAnimEvent::Callback::Bind<&CollectedAnimHandler::OnCashCollected>(this));
    registered_ = false;
}

void CollectedAnimHandler::OnCashCollected(CashCollection collected)
{
    // Only the first collection sets the start time and spot; later ones do not extend the window.
    // With a timeRange of 0.5, 5 at 0 s and 10 at 0.3 s appear as 15 after 0.5 s, near the first
    // spot.
    if (!isUpdatingTimerValid) {
        cashAddTimer.emplace(time().time(), data->timeRange);
        pos = collected.pos;
        isUpdatingTimerValid = true;
    }
    currentAddedCash += collected.cashValue;
}

void CollectedAnimHandler::Update()
{
    if (!isUpdatingTimerValid || !cashAddTimer) return;
    if (!cashAddTimer->UpdateTimer(time().time()).IsTimerElapseCompleted()) return;
    cashAddTimer.reset();
    isUpdatingTimerValid = false;
    ShowAnim();
    // Cleared only after ShowAnim, which reads the sum.
    currentAddedCash = 0;
}

void CollectedAnimHandler::ShowAnim()
{
    CollectedAnimObject* label =
        data->collectedAnimObject ? CollectedAnimObject::Create(*data->collectedAnimObject, transform()) : nullptr;
    // The draws happen with or without a label, so a seeded run stays in step.
    engine::Random& random = app().random();
    // A factor from -1 to 1 scales a drawn distance: u1 = -0.5 with m1 = 2 shifts x by -1. Height
    // stays unchanged.
    const float u1 = random.Range(-1.0f, 1.0f);
    const float m1 = data->posOffsetMultiplier.GetValue(random);
    const float u2 = random.Range(-1.0f, 1.0f);
    const float m2 = data->posOffsetMultiplier.GetValue(random);
    const engine::Vector3 world{pos.x + u1 * m1, pos.y, pos.z + u2 * m2};
    if (mainCamera) pos = mainCamera->WorldToScreenPoint(world);
    if (!label) return;
    label->SetInitialValues(currentAddedCash, pos);
    label->StartAnim();
}
