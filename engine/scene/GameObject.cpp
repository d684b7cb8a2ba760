/*
 * Keeps an object's own state and hands activation, child creation and component attachment to its
 * Scene, which owns the object.
 */
#include "engine/scene/GameObject.h"

#include "engine/scene/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name) : name_(std::move(name)), scene_(&scene), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active)
{
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // The flag changes first, because the scene derives the effective state from activeSelf_.
    scene_->OnActiveChanged(*this);
}

GameObject& GameObject::CreateChild(std::string name) { return scene_->CreateObject(std::move(name), &transform_); }

void GameObject::Attach(std::unique_ptr<Component> component, std::uint8_t phases)
{
    scene_->Attach(*this, std::move(component), phases);
}

}  // namespace engine
