/*
 * Drives one pooled cash label from fetch to return. The caller takes it with Create, still
 * inactive, fills in text and place with SetInitialValues and then calls StartAnim. The clip's
 * closing event switches it off again.
 */
#include "ranch/money/CollectedAnimObject.h"

#include <string>

#include "engine/anim/Animation.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"

CollectedAnimObject* CollectedAnimObject::Create(CollectedAnimObject& prefab, engine::Transform& parent)
{
    CollectedAnimObject* label = prefab.Get<CollectedAnimObject>(false);
    if (label) label->transform().SetParent(&parent, true);
    return label;
}

void CollectedAnimObject::SetInitialValues(int amount, const engine::Vector3& screenPos)
{
    if (text) text->text = "+ " + std::to_string(amount) + "$";
    // The point's own depth is dropped, so the label lies at z 0 wherever the money was.
    transform().SetPosition({screenPos.x, screenPos.y, 0.0f});
}

void CollectedAnimObject::StartAnim()
{
    // The clip plays by itself each time the label is shown.
    gameObject().SetActive(true);
    if (auto* animation = gameObject().GetComponent<engine::Animation>()) animation->Play();
}

void CollectedAnimObject::AfterAnimPlayed() { gameObject().SetActive(false); }

void CollectedAnimObject::OnAnimationEvent(const engine::AnimationEvent& event)
{
    if (event.functionName == kAfterAnimPlayed) AfterAnimPlayed();
}
