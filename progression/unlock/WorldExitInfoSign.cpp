#include "progression/unlock/WorldExitInfoSign.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Camera.h"

void WorldExitInfoSign::OnEnable()
{
    FollowAnchor();
    if (label) label->SetActive(true);
}

void WorldExitInfoSign::LateUpdate() { FollowAnchor(); }

void WorldExitInfoSign::OnDisable()
{
    if (label) label->SetActive(false);
}

void WorldExitInfoSign::FollowAnchor()
{
    if (!cam || !label) return;
    const engine::Vector3 anchor = labelAnchor ? labelAnchor->position() : transform().position();
    const engine::Vector3 screen = cam->WorldToScreenPoint(anchor);
    label->transform().SetPosition({screen.x, screen.y, 0.0f});
}
