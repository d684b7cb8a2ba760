#include "ranch/money/Money.h"

#include <utility>

#include "engine/app/Application.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Bounds.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "ranch/money/MoneyStackData.h"

namespace {
using CashDone = engine::Delegate<void()>;
}  // namespace

Money* Money::Create(Money& prefab, MoneyStackData& data)
{
    Money* note = prefab.Get<Money>();
    if (!note) return nullptr;
    note->data = &data;
    if (!note->hasSizesSet) note->SetDemintionsSize();
    return note;
}

void Money::Awake()
{
    originalRotation = transform().eulerAngles();
    // Ready as soon as the note is out of its pool: the collector may take a note in the very
    // frame it was sent, before the note's first update.
    OnCashDoneAction.push_back(CashDone::Bind<&Money::OnCashDone>(this));
}

void Money::OnDestroy()
{
    const CashDone own = CashDone::Bind<&Money::OnCashDone>(this);
    for (auto it = OnCashDoneAction.begin(); it != OnCashDoneAction.end();)
        it = *it == own ? OnCashDoneAction.erase(it) : it + 1;
}

void Money::SetDemintionsSize()
{
    if (myRenderer) {
        const engine::Vector3 size = myRenderer->bounds().size();
        myWidth_ = size.z;
        myLenght_ = size.x;
        myHeight_ = size.y;
    }
    originalScale = transform().localScale();
    hasSizesSet = true;
}

void Money::SetAnimationValues(const engine::Vector3& startPostion, const engine::Vector3& targetPosition,
                               engine::Transform& parent, int value, std::function<void()> splashEnded,
                               std::function<void()> moneyCollected)
{
    auto& tweens = scene().GetService<engine::Tweens>();
    // A note collected in flight keeps flying in its pool and may be taken again before it
    // lands: it lands at once, so whoever counts its landing still hears of it.
    if (tweens.IsTweening(flight_)) tweens.Cancel(flight_, true);

    onSplashEnded.clear();
    onMoneyCollected.clear();
    cashValue = value;

    engine::Transform& t = transform();
    t.SetParent(&parent, false);
    t.SetEulerAngles(originalRotation);
    targetRotation = {0.0f, data->finalCashRotationRange.GetValue(app().random()), 0.0f};
    t.SetPosition(startPostion);
    t.SetLocalScale(originalScale);
    if (moneyObject) moneyObject->transform().SetLocalScale(engine::Vector3::one());

    if (splashEnded) onSplashEnded.push_back(std::move(splashEnded));
    if (moneyCollected) onMoneyCollected.push_back(std::move(moneyCollected));

    flight_ = tweens.Move(gameObject(), targetPosition, data->stackTime)
                  .SetOnUpdate([this](float progress) { OnCashAnimPlaying(progress); })
                  .SetOnComplete([this] { OnFlightEnded(); });
}

void Money::OnCashAnimPlaying(float t)
{
    engine::Transform& tr = transform();
    // The tween has just put the note on the straight line; lift it off that line.
    engine::Vector3 position = tr.position();
    position.y += data->cashHeigthCurve.Evaluate(t) * data->cashHeightPeak;
    tr.SetPosition(position);

    const float swing = data->cashRotationOffset * data->cashRotationOffsetCurve.Evaluate(t);
    tr.SetEulerAngles({engine::Mathf::Lerp(originalRotation.x, 0.0f, t),
                       engine::Mathf::Lerp(originalRotation.y, targetRotation.y, t) + swing,
                       engine::Mathf::Lerp(originalRotation.z, 0.0f, t)});

    const float bulge = data->scaleCurve.Evaluate(t);
    tr.SetLocalScale(engine::Vector3::one() + data->scalePeakValue * bulge);
}

void Money::OnFlightEnded()
{
    flight_ = engine::kNoTween;
    const std::vector<std::function<void()>> landed = onSplashEnded;  // a callback may start a new flight
    for (const std::function<void()>& callback : landed) callback();
}

void Money::OnCashDone()
{
    const std::vector<std::function<void()>> collected = onMoneyCollected;
    for (const std::function<void()>& callback : collected) callback();
    gameObject().SetActive(false);
}
