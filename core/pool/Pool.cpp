#include "core/pool/Pool.h"

#include <iterator>
#include <string>

#include "engine/app/Application.h"
#include "engine/assets/Prefab.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

std::unordered_map<const PooledMonobehaviour*, engine::WeakRef<Pool>> Pool::pools;

namespace {
// The copy's counterpart of the template component: the builder makes components in the same
// order every time, so it sits at the template's index.
PooledMonobehaviour* CounterpartOf(const PooledMonobehaviour& templateComponent, const engine::GameObject& copy)
{
    const auto& stored = templateComponent.gameObject().components();
    const auto& made = copy.components();
    for (std::size_t i = 0; i < stored.size() && i < made.size(); ++i)
        if (stored[i].get() == &templateComponent)
            if (auto* match = dynamic_cast<PooledMonobehaviour*>(made[i].get())) return match;
    return copy.GetComponent<PooledMonobehaviour>();
}

// A pool whose object is already marked for destruction goes at the end of the frame, and with
// it the copies parked under it: treat it as gone.
bool IsLive(const engine::WeakRef<Pool>& pool) { return pool && !pool->gameObject().isDestroyPending(); }
}  // namespace

Pool& Pool::GetPool(PooledMonobehaviour& prefab) { return GetPool(prefab, prefab.InitialPoolSize()); }

Pool& Pool::GetPool(PooledMonobehaviour& prefab, int WarmupCount)
{
    if (auto it = pools.find(&prefab); it != pools.end()) {
        if (IsLive(it->second)) return *it->second;
        pools.erase(it);
    }
    return MakePool(prefab, WarmupCount);
}

Pool& Pool::MakePool(PooledMonobehaviour& prefab, int count)
{
    // Drop every other dead entry too, so templates of finished applications do not pile up.
    for (auto it = pools.begin(); it != pools.end();) it = IsLive(it->second) ? std::next(it) : pools.erase(it);

    engine::Scene& scene = prefab.app().activeScene();
    Pool& pool = scene.CreateObject("Pool-" + prefab.gameObject().name()).AddComponent<Pool>();
    pool.prefab = &prefab;
    pool.GrowPool(count);
    pools[&prefab] = &pool;
    return pool;
}

void Pool::GrowPool(int Count)
{
    const engine::Prefab& source = *prefab->gameObject().sourcePrefab();
    for (int i = 0; i < Count; ++i) {
        engine::GameObject& object = scene().Instantiate(source);
        object.SetName(object.name() + " " + std::to_string(i));
        PooledMonobehaviour* copy = CounterpartOf(*prefab, object);
        copy->OnDestroyEvent = [pool = engine::WeakRef<Pool>(this), copy] {
            if (Pool* p = pool.Get()) p->AddObjectToAvailable(*copy);
        };
        copy->ObjectInitiated();
        const std::size_t queued = objects.size();
        object.SetActive(false);  // the disable hook queues it
        // A copy made while the scene is still being built is not alive yet, so its disable hook
        // cannot fire: queue it here.
        if (objects.size() == queued) AddObjectToAvailable(*copy);
    }
}

void Pool::AddObjectToAvailable(PooledMonobehaviour& object)
{
    disabledObjects.emplace_back(&object);
    objects.emplace_back(&object);
}

void Pool::MakeDisabledObjectsChildren()
{
    if (disabledObjects.empty()) return;
    for (const auto& object : disabledObjects) {
        // A copy the caller has activated again (even under an inactive parent) stays where it is.
        if (object && !object->gameObject().activeSelf()) object->transform().SetParent(&transform(), false);
    }
    disabledObjects.clear();
}

PooledMonobehaviour* Pool::Take()
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        while (!objects.empty()) {
            PooledMonobehaviour* next = objects.front().Get();
            objects.pop_front();
            if (next) return next;  // copies destroyed by gameplay code are skipped
        }
        GrowPool(prefab->InitialPoolSize());
    }
    return nullptr;  // a template with initialPoolSize 0 or less cannot grow
}
