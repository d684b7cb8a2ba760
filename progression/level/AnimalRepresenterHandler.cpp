/*
 * Tracks one model at a time: a spawn removes the previous one, and the page's close event removes
 * the last. The shared instance is a weak reference claimed in Awake by the first live handler.
 */
#include "progression/level/AnimalRepresenterHandler.h"

#include "core/events/OnLvlUpPageClosedEvent.h"
#include "engine/assets/Prefab.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "progression/level/AnimalRepresenter.h"
#include "progression/level/RepresenterCameraHandler.h"

engine::WeakRef<AnimalRepresenterHandler> AnimalRepresenterHandler::instance_;

void AnimalRepresenterHandler::Awake()
{
    if (!instance_) instance_.Reset(this);
}

void AnimalRepresenterHandler::Start()
{
    OnLvlUpPageClosedEvent::Register(
        OnLvlUpPageClosedEvent::Callback::Bind<&AnimalRepresenterHandler::OnLvlUpPageClosed>(this));
    registered_ = true;
}

void AnimalRepresenterHandler::OnDestroy()
{
    if (!registered_) return;
    OnLvlUpPageClosedEvent::UnRegister(
        OnLvlUpPageClosedEvent::Callback::Bind<&AnimalRepresenterHandler::OnLvlUpPageClosed>(this));
    registered_ = false;
}

void AnimalRepresenterHandler::SpawnRepresenter(AnimalRepresenter* representerTemplate)
{
    if (!representerTemplate) return;
    // The template only leads to its prefab; without one nothing is spawned and the model already
    // showing stays.
    const engine::Prefab* prefab = representerTemplate->gameObject().sourcePrefab();
    if (!prefab) return;
    // A page opened over one still showing would leave the older model standing in the view.
    DestroyCurrent();
    engine::GameObject& copy = scene().Instantiate(*prefab, parent);
    AnimalRepresenter* model = copy.GetComponent<AnimalRepresenter>();
    currentRepresenter.Reset(model);
    copy.transform().SetLocalPosition(engine::Vector3::zero());
    if (!model) return;
    // The camera may still stand where its last swing stopped; the model would face that old spot
    // if this came later.
    if (representerCamera) representerCamera->SetToOriginValues();
    // Without a camera this is the model's own position, so the direction is zero and the model
    // keeps its default facing.
    const engine::Vector3 cameraPoint =
        representerCamera ? representerCamera->transform().position() : copy.transform().position();
    model->PlayIdleAnimation(cameraPoint);
    if (representerCamera) representerCamera->StartRotation(parent, model->CameraSize());
}

void AnimalRepresenterHandler::OnLvlUpPageClosed() { DestroyCurrent(); }

void AnimalRepresenterHandler::DestroyCurrent()
{
    // The weak reference gives null once the model is gone, so a repeated close does nothing.
    if (AnimalRepresenter* model = currentRepresenter.Get()) scene().Destroy(model->gameObject());
    currentRepresenter.Reset();
}
