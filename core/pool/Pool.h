#pragma once
// The pool of one template, on its own scene object "Pool-<template name>". Inactive copies wait
// in a first-in first-out queue (a ring: handing out and taking back does not allocate); a copy
// returns by being deactivated, and is moved under the pool object on the pool's next frame
// update (a parent cannot change while its object is being deactivated).
#include <unordered_map>
#include <vector>

#include "core/pool/PooledMonobehaviour.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/util/RingQueue.h"

class Pool : public engine::Component {
public:
    // One pool per template. Pools die with their scene; dead entries are replaced on demand.
    static std::unordered_map<const PooledMonobehaviour*, engine::WeakRef<Pool>> pools;

    engine::RingQueue<engine::WeakRef<PooledMonobehaviour>> objects;  // ready to hand out, oldest first
    std::vector<engine::WeakRef<PooledMonobehaviour>> disabledObjects;  // returned since the last frame
    PooledMonobehaviour* prefab = nullptr;

    // The template's live pool, or a new one in the current scene grown by the template's
    // initialPoolSize (by WarmupCount with the second form; an existing pool is not grown).
    static Pool& GetPool(PooledMonobehaviour& prefab);
    static Pool& GetPool(PooledMonobehaviour& prefab, int WarmupCount);

    // The oldest waiting copy, still inactive; null if it is not a T. Grows the pool when empty.
    template <class T>
    T* Get()
    {
        return dynamic_cast<T*>(Take());
    }

    void GrowPool(int Count);
    void AddObjectToAvailable(PooledMonobehaviour& object);

    void Update() override { MakeDisabledObjectsChildren(); }
    void MakeDisabledObjectsChildren();

private:
    static Pool& MakePool(PooledMonobehaviour& prefab, int count);
    PooledMonobehaviour* Take();
};
