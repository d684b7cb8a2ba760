/*
 * Projects a world point to the screen each frame and keeps a separate HUD label on it. The enable
 * and disable hooks record in isShown_ whether the sign is up, and FollowAnchor joins that with a
 * view test to switch the label.
 */
#include "progression/unlock/WorldExitInfoSign.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Camera.h"

void WorldExitInfoSign::OnEnable()
{
    isShown_ = true;
    FollowAnchor();
}

void WorldExitInfoSign::LateUpdate() { FollowAnchor(); }

void WorldExitInfoSign::OnDisable()
{
    isShown_ = false;
    // The label is a HUD object of its own, so hiding the sign does not hide it.
    if (label) label->SetActive(false);
}

void WorldExitInfoSign::FollowAnchor()
{
    if (!cam || !label) return;
    const engine::Vector3 anchor = labelAnchor ? labelAnchor->position() : transform().position();
    const engine::Vector3 screen = cam->WorldToScreenPoint(anchor);
    // Out of view the label would hang off the screen's edge: it waits until the sign comes in.
    const float width = static_cast<float>(cam->pixelWidth()), height = static_cast<float>(cam->pixelHeight());
    // The z test rejects an anchor behind the camera, whose x and y could still fall on the
    // screen. With a margin of 0.1 and a width of 1000 pixels, x must lie between 100 and 900.
    const bool inView = screen.z > 0.0f && screen.x >= kViewMargin * width && screen.x <= (1.0f - kViewMargin) * width &&
                        screen.y >= kViewMargin * height && screen.y <= (1.0f - kViewMargin) * height;
    label->transform().SetPosition({screen.x, screen.y, 0.0f});
    if (label->activeSelf() != (isShown_ && inView)) label->SetActive(isShown_ && inView);
}
