/*
 * Owns the game objects and drives their components from waking to destruction. Attaching or
 * activating leads through BringAlive to EnableComponent, which fills the phase lists that
 * RunPhase walks and queues Start. Hooks may change the scene while a list is being walked, so
 * removal leaves null slots that are compacted later, and Destroy merely marks and queues until
 * EndFrame frees. Routines and delayed calls share one slot list, tied to their owner and run by
 * RunRoutines.
 */
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cassert>

#include "engine/app/Application.h"
#include "engine/assets/Prefab.h"

namespace engine {

namespace {
constexpr double kTimeTolerance = 1e-6;  // frame times summed in double drift by far less
}

// While dormant_ is set, objects can be built, but Attach, BringAlive and the routine starters
// return early, so components are not awakened.
Scene::Scene(Application* app, std::string name, bool dormant) : app_(app), name_(std::move(name)), dormant_(dormant) {}

Scene::~Scene()
{
    // Teardown: every live component is disabled, then every awakened one destroyed, then freed.
    tearingDown_ = true;
    // The indexed loops below re-read components_.size() because a hook may add a component and
    // reallocate the vector. With tearingDown_ set, such a component is stored but not awakened.
    std::vector<GameObject*> all;
    for (Transform* root : std::vector<Transform*>(roots_)) CollectSubtree(root->gameObject(), all, false);
    for (GameObject* go : all) go->activeInHierarchy_ = false;
    for (GameObject* go : all)
        for (std::size_t i = 0; i < go->components_.size(); ++i)
            if (Component* c = go->components_[i].get(); c->enabledState_) DisableComponent(*c);
    for (GameObject* go : all)
        for (std::size_t i = 0; i < go->components_.size(); ++i)
            if (Component* c = go->components_[i].get(); c->awakened_ && !c->destroyed_) {
                c->destroyed_ = true;
                c->OnDestroy();
            }
    routines_.clear();
    startQueue_.clear();
    for (auto& list : phaseList_) list.clear();
    roots_.clear();
    objects_.clear();
    for (auto& list : hooks_) list.clear();
    services_.clear();  // after the objects: components may talk to services while shutting down
}

const Time& Scene::time() const { return app_->time(); }

// ---------------------------------------------------------------- objects

GameObject& Scene::CreateObject(std::string name, Transform* parent)
{
    // Objects live behind unique_ptr, so the returned reference survives growth of objects_. A
    // child takes its parent's effective active state at once, so components added under an
    // inactive parent stay asleep.
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *object;
    objects_.push_back(std::move(object));
    if (parent) {
        assert(&parent->gameObject().scene() == this);
        ref.transform_.parent_ = parent;
        parent->children_.push_back(&ref.transform_);
        ref.activeInHierarchy_ = parent->gameObject().activeInHierarchy_;
    } else {
        roots_.push_back(&ref.transform_);
    }
    return ref;
}

GameObject& Scene::Instantiate(const Prefab& prefab, Transform* parent)
{
    // The batch holds back Awake until the builder has finished, so a component can look up
    // siblings and children that the builder adds after it.
    BeginBatch();
    GameObject& root = CreateObject(prefab.name(), parent);
    root.sourcePrefab_ = &prefab;
    prefab.builder()(root);
    EndBatch();
    return root;
}

GameObject& Scene::Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                               Transform* parent)
{
    BeginBatch();
    GameObject& root = CreateObject(prefab.name(), parent);
    root.sourcePrefab_ = &prefab;
    prefab.builder()(root);
    // The pose is set before the batch ends, so Awake and OnEnable already see the object in its
    // place.
    root.transform_.SetPositionAndRotation(position, rotation);
    EndBatch();
    return root;
}

GameObject* Scene::Find(std::string_view name) const
{
    // Returns the first match in depth-first order. Roots are collected even when switched off,
    // which is why the loop still tests activeInHierarchy_.
    std::vector<GameObject*> all;
    for (Transform* root : roots_) CollectSubtree(root->gameObject(), all, true);
    for (GameObject* go : all)
        if (go->activeInHierarchy_ && go->name_ == name) return go;
    return nullptr;
}

// Appends parents before their children and siblings in list order. Activation with equal
// execution orders, deactivation and Find all take their order from this.
void Scene::CollectSubtree(GameObject& object, std::vector<GameObject*>& out, bool onlyActiveSelf) const
{
    // The object itself always counts; below it, onlyActiveSelf skips children switched off.
    out.push_back(&object);
    for (Transform* child : object.transform_.children_)
        if (!onlyActiveSelf || child->gameObject().activeSelf_) CollectSubtree(child->gameObject(), out, onlyActiveSelf);
}

void Scene::Attach(GameObject& object, std::unique_ptr<Component> component, std::uint8_t phases)
{
    Component& c = *component;
    c.gameObject_ = &object;
    c.phases_ = phases;
    c.creationIndex_ = nextCreationIndex_++;
    object.components_.push_back(std::move(component));
    // A component on an inactive object is just stored here; OnActiveChanged wakes it when the
    // object becomes active.
    if (dormant_ || tearingDown_ || !object.activeInHierarchy_) return;
    if (batchDepth_ > 0) {
        batch_.push_back(&c);
        return;
    }
    const auto one = scratchComponents_.Take();
    one->push_back(&c);
    BringAlive(*one);
}

void Scene::EndBatch()
{
    assert(batchDepth_ > 0);
    // Batches nest: when a builder instantiates a second template, the depth goes 1, 2, 1, 0, and
    // the components of both wake together at 0.
    if (--batchDepth_ > 0) return;
    const auto batch = scratchComponents_.Take();
    // The list is taken out of batch_ before any hook runs, because an Awake may instantiate a
    // template and fill batch_ again during the loop.
    batch->swap(batch_);  // batch_ takes the lease's spare capacity
    BringAlive(*batch);
}

// ---------------------------------------------------------------- activation

void Scene::BringAlive(std::vector<Component*>& components)
{
    // Awake and OnEnable of one component run before the Awake of the next, so a component may
    // meet a later one in the batch that has not been awakened yet.
    if (dormant_ || tearingDown_) return;
    const auto earlier = [](const Component* a, const Component* b) { return a->ExecutionOrder() < b->ExecutionOrder(); };
    // A stable sort; the few components of one activation are sorted in place (std::stable_sort
    // takes a heap buffer), big batches the library's way.
    if (components.size() <= 32) {
        // Equal orders are not swapped, so they keep their sequence: orders 0, -5, 0 become -5, 0,
        // 0 with the two zeros as they stood.
        for (std::size_t i = 1; i < components.size(); ++i)
            for (std::size_t j = i; j > 0 && earlier(components[j], components[j - 1]); --j)
                std::swap(components[j], components[j - 1]);
    } else if (!std::is_sorted(components.begin(), components.end(), earlier)) {
        std::stable_sort(components.begin(), components.end(), earlier);
    }
    for (Component* c : components) {
        // An earlier hook in this loop may have destroyed or deactivated this component's object.
        // A deactivated one is picked up again by its next activation.
        if (c->destroyed_ || c->destroyPending_ || !c->gameObject_->activeInHierarchy_) continue;
        if (!c->awakened_) {
            // Set before the call, so that a nested activation from inside Awake cannot run it
            // twice.
            c->awakened_ = true;
            c->Awake();
        }
        // Awake runs even for a disabled component, and it may disable itself, so the conditions
        // are checked afresh. The enabledState_ test also covers a component listed twice, as when
        // its object is switched off and on within a batch.
        if (c->enabled_ && !c->enabledState_ && !c->destroyPending_ && c->gameObject_->activeInHierarchy_)
            EnableComponent(*c);
    }
}

void Scene::EnableComponent(Component& c)
{
    // The state, the slots and the queued Start are complete before OnEnable, so a component that
    // disables itself in that hook is unwound correctly by DisableComponent.
    c.enabledState_ = true;
    for (int p = 0; p < kPhaseCount; ++p) {
        if (!(c.phases_ & (1u << p))) continue;
        // Remembers the index for removal without a search: with five entries in the list, the new
        // component gets slot 5.
        c.phaseSlot_[p] = static_cast<std::int32_t>(phaseList_[p].size());
        phaseList_[p].push_back(&c);
    }
    if (!c.started_) QueueStart(c);
    c.OnEnable();
}

void Scene::DisableComponent(Component& c)
{
    c.enabledState_ = false;
    for (int p = 0; p < kPhaseCount; ++p) {
        if (c.phaseSlot_[p] < 0) continue;
        // The entry is nulled, not erased, because RunPhase may be walking this list by index.
        // Enabling again appends a new slot, so the component then runs after those already
        // listed.
        phaseList_[p][static_cast<std::size_t>(c.phaseSlot_[p])] = nullptr;
        c.phaseSlot_[p] = -1;
        phaseDirty_[p] = true;
    }
    // Routines are stopped after the hook, so OnDisable can still ask IsInvoking about pending
    // calls.
    c.OnDisable();
    StopRoutines(c, nullptr);
}

void Scene::SetComponentEnabled(Component& c, bool enabled)
{
    if (c.enabled_ == enabled) return;
    // On an inactive object just this flag changes; BringAlive reads it when the object becomes
    // active.
    c.enabled_ = enabled;
    if (enabled) {
        if (c.gameObject_->activeInHierarchy_ && !c.enabledState_) {
            if (batchDepth_ > 0 && !c.awakened_) return;  // the batch brings it alive
            const auto one = scratchComponents_.Take();
            one->push_back(&c);
            BringAlive(*one);
        }
    } else if (c.enabledState_) {
        DisableComponent(c);
    }
}

void Scene::OnActiveChanged(GameObject& object)
{
    const bool parentActive = !object.transform_.parent_ || object.transform_.parent_->gameObject().activeInHierarchy_;
    const bool active = object.activeSelf_ && parentActive;
    // Setting a child active under an inactive parent changes activeSelf_ but not the effective
    // state, so it ends here.
    if (active == object.activeInHierarchy_) return;

    const auto subtree = scratchObjects_.Take();
    // Children switched off by their own flag are left out with all below them: they are inactive
    // before and after the change.
    CollectSubtree(object, *subtree, true);
    // The whole subtree gets its new state before a hook runs, so hooks see a consistent
    // hierarchy.
    for (GameObject* go : *subtree) go->activeInHierarchy_ = active;

    if (active) {
        // The components are gathered up front because Awake or OnEnable may add components or
        // children, which would disturb a direct walk.
        const auto waking = scratchComponents_.Take();
        for (GameObject* go : *subtree)
            for (auto& c : go->components_) waking->push_back(c.get());
        if (dormant_ || tearingDown_) return;
        if (batchDepth_ > 0) {
            batch_.insert(batch_.end(), waking->begin(), waking->end());
            return;
        }
        BringAlive(*waking);
    } else {
        for (GameObject* go : *subtree) {
            for (std::size_t i = 0; i < go->components_.size(); ++i) {
                Component* c = go->components_[i].get();
                // A hook earlier in this loop may have activated the object again.
                if (c->enabledState_ && !go->activeInHierarchy_) DisableComponent(*c);
            }
        }
    }
}

void Scene::SetParent(Transform& child, Transform* parent, bool keepWorld)
{
    if (child.parent_ == parent) return;
    // Walking up from the new parent also catches the case where parent is the child itself. The
    // call then leaves the hierarchy unchanged.
    for (Transform* p = parent; p; p = p->parent_)
        if (p == &child) return;  // would make a cycle
    assert(!parent || &parent->gameObject().scene() == this);

    // Read before relinking, since world values depend on the parent chain. Without keepWorld the
    // local values stay, and the object moves with its new parent.
    const Vector3 worldPos = child.position();
    const Quaternion worldRot = child.rotation();
    const Vector3 worldScale = child.lossyScale();

    auto& oldList = child.parent_ ? child.parent_->children_ : roots_;
    oldList.erase(std::find(oldList.begin(), oldList.end(), &child));
    child.parent_ = parent;
    (parent ? parent->children_ : roots_).push_back(&child);

    if (keepWorld) {
        child.SetPosition(worldPos);
        child.SetRotation(worldRot);
        const Vector3 parentScale = parent ? parent->lossyScale() : Vector3::one();
        auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : a; };
        // The local scale is the world scale divided by the new parent's: 6 under a parent of 2
        // becomes 3. A parent axis of 0 keeps the world value instead of dividing by zero.
        child.localScale_ = Vector3(safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                                    safeDiv(worldScale.z, parentScale.z));
    }
    // The new parent may differ in active state, so moving an object can wake or disable its whole
    // subtree.
    OnActiveChanged(child.gameObject());
}

// ---------------------------------------------------------------- phases

void Scene::QueueStart(Component& c)
{
    // Disabling does not remove the queue entry, so a component switched off and on before its
    // Start must not be added twice.
    if (c.startQueued_) return;
    c.startQueued_ = true;
    startQueue_.push_back(&c);
}

void Scene::RunPendingStarts()
{
    // Starts may enable further components; keep going until nothing is pending.
    for (std::size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i];
        if (!c) continue;
        c->startQueued_ = false;
        // The entry is cleared before Start runs, and entries are read by index because Start may
        // enable components that append to this queue.
        startQueue_[i] = nullptr;
        if (c->started_ || !c->enabledState_) continue;  // re-queued when enabled again
        c->started_ = true;
        c->Start();
    }
    startQueue_.clear();
}

void Scene::RunPhase(UpdatePhase phase)
{
    // Components enabled since the last phase get their Start here, before their first call in
    // this one.
    RunPendingStarts();
    auto& list = phaseList_[phase];
    phaseRunning_[phase] = true;
    // The count is fixed, so components enabled during the pass wait for the next one. One that
    // disables and enables itself moves past n and is not called twice.
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c || !c->started_) continue;
        switch (phase) {
            case kPhaseFixedUpdate: c->FixedUpdate(); break;
            case kPhaseUpdate: c->Update(); break;
            case kPhaseLateUpdate: c->LateUpdate(); break;
            default: break;
        }
    }
    phaseRunning_[phase] = false;
    // Compaction waits until the loop is over, because it shifts the indexes the loop relies on.
    if (phaseDirty_[phase]) CompactPhase(phase);
}

void Scene::CompactPhase(UpdatePhase phase)
{
    auto& list = phaseList_[phase];
    std::size_t out = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        if (!c) continue;
        // The stored slot must follow the move, or a later disable would null another component's
        // entry. With A, null, B, component B moves from slot 2 to slot 1.
        c->phaseSlot_[phase] = static_cast<std::int32_t>(out);
        list[out++] = c;
    }
    list.resize(out);
    phaseDirty_[phase] = false;
}

void Scene::FixedUpdate()
{
    RunPhase(kPhaseFixedUpdate);
    RunHooks(ScenePhase::AfterFixedUpdate);
}

void Scene::Update()
{
    RunPhase(kPhaseUpdate);
    RunHooks(ScenePhase::AfterUpdate);
}

void Scene::LateUpdate()
{
    RunPhase(kPhaseLateUpdate);
    RunHooks(ScenePhase::AfterLateUpdate);
}

void Scene::AddHook(ScenePhase phase, int order, Hook hook)
{
    // A hook running now may make a service that adds hooks: those join after the pass.
    if (runningHooks_) pendingHooks_.emplace_back(phase, OrderedHook{order, std::move(hook)});
    else InsertHook(phase, OrderedHook{order, std::move(hook)});
}

void Scene::InsertHook(ScenePhase phase, OrderedHook hook)
{
    auto& list = hooks_[static_cast<int>(phase)];
    // upper_bound places a hook after those of equal order, so they run as they were added: a new
    // 10 among 0, 10, 10, 20 goes to index 3.
    const auto at = std::upper_bound(list.begin(), list.end(), hook.order,
                                     [](int o, const OrderedHook& h) { return o < h.order; });
    list.insert(at, std::move(hook));
}

void Scene::RunHooks(ScenePhase phase)
{
    auto& list = hooks_[static_cast<int>(phase)];
    runningHooks_ = true;
    for (std::size_t i = 0; i < list.size(); ++i) list[i].hook();
    runningHooks_ = false;
    // Pending hooks may belong to other phases too; each goes into the list of its own phase.
    for (auto& [p, hook] : pendingHooks_) InsertHook(p, std::move(hook));
    pendingHooks_.clear();
}

void Scene::EndFrame()
{
    // Frame-end hooks run before the queues are drained, so objects destroyed during this frame
    // still exist for them.
    RunHooks(ScenePhase::FrameEnd);
    // OnDestroy hooks may destroy more; those go in the same pass.
    for (std::size_t i = 0; i < componentDestroyQueue_.size(); ++i) DestroyComponentNow(*componentDestroyQueue_[i]);
    componentDestroyQueue_.clear();
    for (std::size_t i = 0; i < destroyQueue_.size(); ++i) DestroyNow(*destroyQueue_[i]);
    destroyQueue_.clear();
    // Disabling also happens outside the phase passes, for example in the destruction above, so
    // null slots left there are removed here.
    for (int p = 0; p < kPhaseCount; ++p)
        if (phaseDirty_[p]) CompactPhase(static_cast<UpdatePhase>(p));
}

// ---------------------------------------------------------------- destruction

void Scene::Destroy(GameObject& object)
{
    // Destruction is deferred: this marks the subtree and stops its routines, while OnDisable,
    // OnDestroy and the freeing wait for EndFrame.
    if (object.destroyPending_ || tearingDown_) return;
    const auto subtree = scratchObjects_.Take();
    CollectSubtree(object, *subtree, false);
    for (GameObject* go : *subtree) {
        go->destroyPending_ = true;
        for (auto& c : go->components_) {
            c->destroyPending_ = true;
            StopRoutines(*c, nullptr);  // nothing scheduled runs after the Destroy call
        }
    }
    // Just the top object is queued, since DestroyNow collects its children again. Their pending
    // flags keep a later Destroy on one of them from queueing it a second time.
    destroyQueue_.push_back(&object);
}

void Scene::Destroy(Component& component)
{
    if (component.destroyPending_ || tearingDown_) return;
    component.destroyPending_ = true;
    StopRoutines(component, nullptr);
    componentDestroyQueue_.push_back(&component);
}

// Removes the pointers to the component from the phase lists, routines, start queue and open
// batch, so that it can be freed.
void Scene::ForgetComponent(Component& c)
{
    if (c.enabledState_) DisableComponent(c);
    // Awake can start a routine before the component counts as enabled, so routines are stopped
    // here even when DisableComponent did not run.
    StopRoutines(c, nullptr);
    if (c.startQueued_) {
        // Nulling keeps the positions of the other entries, which RunPendingStarts reads by index.
        std::replace(startQueue_.begin(), startQueue_.end(), &c, static_cast<Component*>(nullptr));
        c.startQueued_ = false;
    }
    batch_.erase(std::remove(batch_.begin(), batch_.end(), &c), batch_.end());
}

void Scene::DestroyComponentNow(Component& c)
{
    GameObject& owner = *c.gameObject_;
    if (owner.destroyPending_) return;  // goes with its object
    ForgetComponent(c);
    if (c.awakened_ && !c.destroyed_) {
        c.destroyed_ = true;
        c.OnDestroy();
    }
    // Looked up after OnDestroy, which may have changed the list. The erase frees the component,
    // so c must not be used afterwards.
    auto& list = owner.components_;
    list.erase(std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; }));
}

void Scene::DestroyNow(GameObject& object)
{
    const auto subtree = scratchObjects_.Take();
    CollectSubtree(object, *subtree, false);
    // Clearing the state first keeps the hooks below from starting routines on these objects.
    for (GameObject* go : *subtree) go->activeInHierarchy_ = false;
    // Each component is disabled and forgotten before the first OnDestroy, so that hook finds the
    // whole subtree already shut down.
    for (GameObject* go : *subtree)
        for (std::size_t i = 0; i < go->components_.size(); ++i) ForgetComponent(*go->components_[i]);
    for (GameObject* go : *subtree)
        for (std::size_t i = 0; i < go->components_.size(); ++i)
            if (Component* c = go->components_[i].get(); c->awakened_ && !c->destroyed_) {
                c->destroyed_ = true;
                c->OnDestroy();
            }
    Transform& t = object.transform_;
    auto& siblings = t.parent_ ? t.parent_->children_ : roots_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), &t));
    t.parent_ = nullptr;
    // Free children before parents are gone from the list; order does not matter for ownership.
    for (GameObject* go : *subtree) {
        auto it = std::find_if(objects_.begin(), objects_.end(), [&](const auto& p) { return p.get() == go; });
        if (it == objects_.end()) continue;
        // Swapping with the last entry avoids shifting the vector, at the cost of the order of
        // objects_.
        std::swap(*it, objects_.back());
        objects_.pop_back();
    }
}

// ---------------------------------------------------------------- routines

RoutineId Scene::StartRoutine(Component& owner, RoutineStep step, std::string name)
{
    // Checked twice, because the first step runs at once and may disable or destroy its owner.
    auto eligible = [&] {
        return !owner.destroyPending_ && !owner.destroyed_ && owner.enabled_ && owner.gameObject_->activeInHierarchy_ &&
               !dormant_ && !tearingDown_;
    };
    // Returns 0 when nothing was started. A routine that ends in its first step still returns an
    // id, though no slot is kept for it.
    if (!eligible() || !step) return 0;
    const RoutineId id = ++nextRoutineId_;
    const Wait first = step();
    if (first.kind == Wait::Kind::Done || !eligible()) return id;
    RoutineSlot slot;
    slot.owner = &owner;
    slot.id = id;
    slot.step = std::move(step);
    slot.name = std::move(name);
    ScheduleResume(slot, first);
    routines_.push_back(std::move(slot));
    ++owner.liveRoutines_;
    return id;
}

// A delayed call keeps its callable in the slot, so a short one (a lambda of a pointer or two)
// is scheduled without a heap block; it counts as a routine that waits once and then calls.
void Scene::StartDelayedCall(Component& owner, float delaySeconds, std::function<void()> call, const std::string& name)
{
    if (owner.destroyPending_ || owner.destroyed_ || !owner.enabled_ || !owner.gameObject_->activeInHierarchy_ || dormant_ ||
        tearingDown_)
        return;
    // The slot's step stays empty, which is how RunRoutines recognises a delayed call. No id is
    // returned, so a single call is cancelled by its name.
    RoutineSlot& slot = routines_.emplace_back();
    slot.owner = &owner;
    slot.id = ++nextRoutineId_;
    slot.call = std::move(call);
    slot.name = name;
    ScheduleResume(slot, Wait::Seconds(delaySeconds));
    ++owner.liveRoutines_;
}

void Scene::ScheduleResume(RoutineSlot& slot, Wait wait) const
{
    const Time& t = time();
    slot.kind = wait.kind;
    slot.resumeFrame = t.frameCount() + 1;  // never resumes in the frame that asked to wait
    // Both limits must pass: a wait of 0.5 asked in frame 100 at time 2.0 resumes from frame 101
    // on, once the clock reaches 2.5. RealSeconds uses the unscaled clock instead.
    if (wait.kind == Wait::Kind::GameSeconds) slot.resumeAt = t.timeAsDouble() + wait.seconds;
    if (wait.kind == Wait::Kind::RealSeconds) slot.resumeAt = t.unscaledTimeAsDouble() + wait.seconds;
}

void Scene::RunRoutines()
{
    const Time& t = time();
    // Slots appended during the pass lie beyond n and wait for a later one. Nothing is erased
    // until the end, so index i keeps naming the same slot.
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineSlot& slot = routines_[i];
        if (!slot.owner || t.frameCount() < slot.resumeFrame) continue;
        if (slot.kind == Wait::Kind::GameSeconds && t.timeAsDouble() + kTimeTolerance < slot.resumeAt) continue;
        if (slot.kind == Wait::Kind::RealSeconds && t.unscaledTimeAsDouble() + kTimeTolerance < slot.resumeAt) continue;
        const RoutineId id = slot.id;
        if (!slot.step) {  // a delayed call: it stays live while it calls, then ends
            const std::function<void()> call = std::move(slot.call);
            if (call) call();
            // The call may have grown routines_, which invalidates the earlier reference, so the
            // slot is fetched again by index.
            RoutineSlot& called = routines_[i];
            // Whoever stopped the slot has already lowered liveRoutines_; going on would count it
            // down twice.
            if (!called.owner || called.id != id) continue;  // stopped while calling
            --called.owner->liveRoutines_;
            called.owner = nullptr;
            routinesDirty_ = true;
            continue;
        }
        // The step may start routines (growing the list), so run it from a local.
        RoutineStep step = std::move(slot.step);
        const Wait next = step();
        RoutineSlot& again = routines_[i];
        if (!again.owner || again.id != id) continue;  // stopped while running
        if (next.kind == Wait::Kind::Done) {
            --again.owner->liveRoutines_;
            again.owner = nullptr;
            routinesDirty_ = true;
            continue;
        }
        again.step = std::move(step);
        // The next wait counts from this frame's time, so lateness adds up: a 0.5 second wait that
        // resumes at 2.51 comes due next at 3.01.
        ScheduleResume(again, next);
    }
    if (routinesDirty_) {
        routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const RoutineSlot& s) { return !s.owner; }),
                        routines_.end());
        routinesDirty_ = false;
    }
}

void Scene::StopRoutine(Component& owner, RoutineId id)
{
    // The owner must match as well as the id, so a component cannot stop another's routine. A step
    // that stops itself is running from a local, so clearing the slot does not destroy it in
    // mid-call.
    for (RoutineSlot& slot : routines_)
        if (slot.owner == &owner && slot.id == id) {
            slot.owner = nullptr;
            slot.step = nullptr;
            slot.call = nullptr;
            --owner.liveRoutines_;
            routinesDirty_ = true;
        }
}

void Scene::StopRoutines(Component& owner, const std::string* name, bool routines, bool invokes)
{
    // The count spares components without routines a search of the whole list, which matters
    // because each disable comes through here.
    if (owner.liveRoutines_ == 0) return;
    for (RoutineSlot& slot : routines_) {
        if (slot.owner != &owner) continue;
        const bool isInvoke = !slot.name.empty();
        // A given name decides alone and the two flags are ignored. Without one, named slots
        // follow the invokes flag and unnamed slots the routines flag.
        if (name && slot.name != *name) continue;
        if (!name && ((isInvoke && !invokes) || (!isInvoke && !routines))) continue;
        slot.owner = nullptr;
        slot.step = nullptr;
        slot.call = nullptr;
        --owner.liveRoutines_;
        routinesDirty_ = true;
    }
}

bool Scene::IsInvoking(const Component& owner, const std::string& name) const
{
    if (owner.liveRoutines_ == 0) return false;
    // A delayed call keeps its owner and name while it runs, so it still reports true from inside
    // its own callback unless it has been cancelled.
    return std::any_of(routines_.begin(), routines_.end(),
                       [&](const RoutineSlot& s) { return s.owner == &owner && !s.name.empty() && s.name == name; });
}

std::size_t Scene::routineCount() const
{
    // Stopped slots stay in the list without an owner until the next RunRoutines, so they are left
    // out of the count.
    return static_cast<std::size_t>(std::count_if(routines_.begin(), routines_.end(), [](const RoutineSlot& s) { return s.owner; }));
}

}  // namespace engine
