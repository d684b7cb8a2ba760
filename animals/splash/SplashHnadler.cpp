/*
 * Turns each sent SplashData into a running flight: it settles the camera, takes a pooled picture,
 * completes the data and hands it to Initial and then StartSplashing. Start and OnDestroy join and
 * leave the event channel.
 */
#include "animals/splash/SplashHnadler.h"

#include "animals/splash/SplashData.h"
#include "animals/splash/SplashObject.h"
#include "core/events/GameEventsManager.h"
#include "core/events/SendSplashEvent.h"
#include "engine/ui/Camera.h"

void SplashHnadler::SendSplash(SplashData* data)
{
    if (!data || !data->splashObject) return;
    // Settled before Create, so that no picture is taken for a flight that cannot start.
    engine::Camera* camera = mainCamera ? mainCamera : engine::Camera::FindMain(scene());
    if (!camera) return;
    SplashObject* splash = SplashObject::Create(*data->splashObject, transform());
    if (!splash) return;
    const engine::Vector3 s = camera->WorldToScreenPoint(data->rawStartPos);
    // These fields must be written before Initial, which copies them; the next send of the same
    // asset overwrites them.
    data->startPos = {s.x, s.y, 0.0f};
    data->mainCamera = camera;
    data->canvasRectTransform = mainCanvasRect;
    splash->Initial(*data);
    splash->StartSplashing();
}

void SplashHnadler::Start()
{
    channel_ = &GameEventsManager::ChannelOf(&GameEventsManager::sendSplashEvent);
    channel_->RegisterListener(SendSplashEvent::Callback::Bind<&SplashHnadler::SendSplash>(this));
}

void SplashHnadler::OnDestroy()
{
    // Kept from the first frame, so the handler leaves the channel even when the channel
    // holder has gone first.
    if (!channel_) return;
    channel_->UnRegisterListener(SendSplashEvent::Callback::Bind<&SplashHnadler::SendSplash>(this));
    channel_ = nullptr;
}
