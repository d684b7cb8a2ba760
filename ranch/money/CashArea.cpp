/*
 * Switches between three clips as the pad is entered and left; the last clip's closing event
 * brings back idle.
 */
#include "ranch/money/CashArea.h"

#include "engine/anim/Animation.h"


void CashArea::OnDestroy()
{
    // The handler captures this and so must not outlive the pad; the weak reference covers an
    // animation destroyed earlier.
    if (engine::Animation* animation = handlerOwner_.Get(); animation && backToIdleHandler_ != 0)
        animation->RemoveEventHandler(backToIdleHandler_);
    backToIdleHandler_ = 0;
}

void CashArea::Start()
{
    if (myAnimation) {
        handlerOwner_.Reset(myAnimation);
        backToIdleHandler_ = myAnimation->AddEventHandler(
            kBackToIdleEnd, [this](const engine::AnimationEvent&) { OnBackToIdleAnimEnd(); });
    }
    Play(kIdle);
}

void CashArea::OnEnteredCashArea() { Play(kTrigger); }

void CashArea::OnExitCashArea() { Play(kBackToIdle); }

void CashArea::OnBackToIdleAnimEnd() { Play(kIdle); }

void CashArea::Play(const char* clip)
{
    if (myAnimation) myAnimation->Play(clip);
}
