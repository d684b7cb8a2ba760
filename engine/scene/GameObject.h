#pragma once
// A scene object: name, tag, layer, active flag, a transform and its components.
// Objects are made and owned by their Scene (Scene::CreateObject, Scene::Instantiate).
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace engine {

class Prefab;
class Scene;

class GameObject : public Object {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }
    // The template this object was copied from (also set on the template's own stored object).
    const Prefab* sourcePrefab() const { return sourcePrefab_; }
    bool isDestroyPending() const { return destroyPending_; }

    // Adds a component; it comes alive at once when the object is active (after the current
    // batch when a scene or template copy is being built).
    template <class T, class... Args>
    T& AddComponent(Args&&... args)
    {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component), UpdatePhasesOf<T>());
        return ref;
    }

    template <class T>
    T* GetComponent() const
    {
        for (const auto& c : components_)
            if (auto* t = As<T>(c.get()); t && !c->destroyPending_) return t;
        return nullptr;
    }
    // GetComponent<T>() by kind bits instead of a cast, for a class that tags itself with them
    // (Component::kindBits): the first component carrying any of the bits, as a T.
    template <class T>
    T* GetComponentOfKind(std::uint8_t bits) const
    {
        for (const auto& c : components_)
            if ((c->kindBits() & bits) != 0 && !c->destroyPending_) return static_cast<T*>(c.get());
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const
    {
        for (const auto& c : components_)
            if (auto* t = As<T>(c.get()); t && !c->destroyPending_) out.push_back(t);
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Makes a child object (active, at the parent's origin).
    GameObject& CreateChild(std::string name);

private:
    friend class Assets;
    // The component as a T, or null. A final class has no subclasses, so comparing the exact type
    // answers as dynamic_cast does without walking the class hierarchy (the renderers ask for their
    // mesh filter every frame).
    template <class T>
    static T* As(Component* c)
    {
        if constexpr (std::is_final_v<T>) {
            const Component& component = *c;
            return typeid(component) == typeid(T) ? static_cast<T*>(c) : nullptr;
        } else
            return dynamic_cast<T*>(c);
    }

    friend class Scene;
    void Attach(std::unique_ptr<Component> component, std::uint8_t phases);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
    Scene* scene_;
    const Prefab* sourcePrefab_ = nullptr;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const
{
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.children())
        if (auto* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const
{
    if (!includeInactive && !activeInHierarchy_) return;
    GetComponents<T>(out);
    for (Transform* child : transform_.children())
        child->gameObject().GetComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent() const
{
    for (const Transform* t = &transform_; t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
}

}  // namespace engine
