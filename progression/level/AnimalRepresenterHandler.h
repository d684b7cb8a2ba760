#pragma once
// The stage of the level-up page's model, far from the ranch: it places a fresh copy of the
// kind's model on its spot, turns the camera back to its start, lets the model face it and
// starts the camera's swing. The model is removed when the page's OK button is pressed.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Transform;
}  // namespace engine

class AnimalRepresenter;
class RepresenterCameraHandler;

class AnimalRepresenterHandler : public engine::Component {
public:
    static AnimalRepresenterHandler* Instance() { return instance_.Get(); }

    engine::Transform* parent = nullptr;  // where the model stands; the centre of the camera's swing
    RepresenterCameraHandler* representerCamera = nullptr;
    engine::WeakRef<AnimalRepresenter> currentRepresenter;  // the model shown

    void SpawnRepresenter(AnimalRepresenter* representerTemplate);
    void OnLvlUpPageClosed();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void DestroyCurrent();

    static engine::WeakRef<AnimalRepresenterHandler> instance_;
    bool registered_ = false;
};
