#pragma once
// An object template. Its builder fills a fresh root object (components, fields, children);
// the registry runs it once into the application's dormant template scene to make the stored
// object (whose components are readable but never come alive), and again for every copy.
#include <functional>
#include <string>

#include "engine/assets/Asset.h"

namespace engine {

class GameObject;

class Prefab : public Asset {
public:
    using Builder = std::function<void(GameObject& root)>;

    Prefab(std::string name, Builder build) : Asset(std::move(name)), build_(std::move(build)) {}

    const Builder& builder() const { return build_; }
    // The stored object; null until the registry has built it.
    GameObject* storedObject() const { return stored_; }

    template <class T>
    T* GetComponent() const;

private:
    friend class Assets;
    Builder build_;
    GameObject* stored_ = nullptr;
};

}  // namespace engine

#include "engine/scene/GameObject.h"

template <class T>
T* engine::Prefab::GetComponent() const
{
    return stored_ ? stored_->GetComponent<T>() : nullptr;
}
