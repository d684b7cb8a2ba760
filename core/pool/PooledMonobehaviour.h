#pragma once
// Base of every pooled scene component. Copies come from the template's pool and go back to it
// simply by being deactivated. The Get operations are called on the template (the stored object
// of a Prefab), which names the pool.
#include <functional>

#include "core/pool/IPooledObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

class PooledMonobehaviour : public engine::Component, public IPooledObject {
public:
    int initialPoolSize = 1;  // copies made when the pool is created and whenever it runs dry
    bool tagBase = false;
    std::function<void()> OnDestroyEvent;  // set by the pool: returns this copy to it

    // Called once per copy, right after the pool made it.
    virtual void ObjectInitiated() {}
    // Make the pool (and its first copies) ahead of need.
    void PreLoad() override;
    virtual void PreLoad(int Count);
    // Deactivates the object and hands it back to its pool. Overrides call this base.
    void OnDisable() override;

    int InitialPoolSize() const { return initialPoolSize; }

    // A copy from this template's pool, activated when enable is true. Null when the copy is not a T.
    template <class T>
    T* Get(bool enable = true)
    {
        T* copy = dynamic_cast<T*>(TakeFromPool());
        if (copy && enable) copy->gameObject().SetActive(true);
        return copy;
    }

    // Activated, then attached to parent with its local placement kept (zeroed when resetTransform).
    template <class T>
    T* Get(engine::Transform& parent, bool resetTransform = false)
    {
        T* copy = Get<T>(true);
        if (!copy) return nullptr;
        engine::Transform& t = copy->transform();
        t.SetParent(&parent, false);
        if (resetTransform) {
            t.SetLocalPosition(engine::Vector3::zero());
            t.SetLocalRotation(engine::Quaternion::Identity());
        }
        return copy;
    }

    template <class T>
    T* Get(engine::Transform& parent, const engine::Vector3& relativePosition,
           const engine::Quaternion& relativeRotation, bool enable = true)
    {
        T* copy = Get<T>(enable);
        if (!copy) return nullptr;
        engine::Transform& t = copy->transform();
        t.SetParent(&parent, false);
        t.SetLocalPosition(relativePosition);
        t.SetLocalRotation(relativeRotation);
        return copy;
    }

private:
    PooledMonobehaviour* TakeFromPool();
};
