#pragma once
// A running scene: owns its objects and drives their components.
//
// One frame (Application::Frame) runs, in this order:
//   1. the clock advances by the frame time (Time::BeginFrame); the host's input is delivered
//   2. pending Starts
//   3. physics steps: as many fixed steps of Time::fixedDeltaTime as the clock allows; each runs
//      pending Starts, every FixedUpdate, then the AfterFixedUpdate hooks (physics, trigger reports)
//   4. pending Starts, then every Update, then the AfterUpdate hooks (tweens, navigation, animation)
//   5. routines and delayed calls whose wait is over
//   6. pending Starts, then every LateUpdate, then the AfterLateUpdate hooks
//   7. FrameEnd hooks, then deferred destruction (Destroy marks, the frame end frees)
//   8. a requested scene load replaces the scene; the store makes the frame's writes durable
// Components made during a phase join from the next phase. Within a phase, components run in
// the order they were enabled.
//
// Components that come alive together (a scene being built, a template copy, an activation) are
// awakened in execution order (Component::ExecutionOrder, lower first), each Awake directly
// followed by its OnEnable.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneService.h"
#include "engine/scene/ScratchBuffers.h"

namespace engine {

class Application;
class Prefab;
class Time;

class Scene {
public:
    // A dormant scene never brings its components alive (the template scene).
    Scene(Application* app, std::string name, bool dormant = false);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Application& app() const { return *app_; }
    bool hasApp() const { return app_ != nullptr; }
    const Time& time() const;
    const std::string& name() const { return name_; }
    bool isDormant() const { return dormant_; }

    // Objects
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    // A copy of a template at the root (or under parent, with the template's local placement).
    GameObject& Instantiate(const Prefab& prefab, Transform* parent = nullptr);
    GameObject& Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                            Transform* parent = nullptr);
    // Deferred: the object (and its children) is destroyed at the end of the frame.
    void Destroy(GameObject& object);
    void Destroy(Component& component);

    const std::vector<Transform*>& roots() const { return roots_; }
    std::size_t objectCount() const { return objects_.size(); }
    // First active object with that name, searched root by root, depth first.
    GameObject* Find(std::string_view name) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const
    {
        for (Transform* root : roots_)
            if (auto* t = root->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const
    {
        for (Transform* root : roots_) root->gameObject().GetComponentsInChildren<T>(out, includeInactive);
    }

    // Components added between BeginBatch and the matching EndBatch come alive together.
    void BeginBatch() { ++batchDepth_; }
    void EndBatch();

    // Frame phases, called by the application in the order documented above.
    void RunPendingStarts();
    void FixedUpdate();
    void Update();
    void RunRoutines();
    void LateUpdate();
    void EndFrame();

    // Services hook into the frame here. Within a phase, hooks run by order (lower first),
    // then in the order they were added.
    using Hook = std::function<void()>;
    void AddHook(ScenePhase phase, int order, Hook hook);

    // The scene's service of type S (derived from SceneService, constructible from Scene&),
    // made on first use.
    template <class S>
    S& GetService()
    {
        auto it = services_.find(std::type_index(typeid(S)));
        if (it == services_.end())
            it = services_.emplace(std::type_index(typeid(S)), std::make_unique<S>(*this)).first;
        return static_cast<S&>(*it->second);
    }
    template <class S>
    S* FindService() const
    {
        auto it = services_.find(std::type_index(typeid(S)));
        return it == services_.end() ? nullptr : static_cast<S*>(it->second.get());
    }

    std::size_t routineCount() const;

private:
    friend class Component;
    friend class GameObject;
    friend class Transform;

    struct RoutineSlot {
        Component* owner = nullptr;  // null once stopped or finished
        RoutineId id = 0;
        RoutineStep step;
        std::function<void()> call;  // a delayed call runs this once its wait is over, then ends
        std::string name;  // delayed calls only
        Wait::Kind kind = Wait::Kind::Done;
        double resumeAt = 0.0;
        int resumeFrame = 0;
    };

    void Attach(GameObject& object, std::unique_ptr<Component> component, std::uint8_t phases);
    void OnActiveChanged(GameObject& object);
    void SetParent(Transform& child, Transform* parent, bool keepWorld);
    void BringAlive(std::vector<Component*>& components);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void SetComponentEnabled(Component& c, bool enabled);
    void QueueStart(Component& c);
    void RunPhase(UpdatePhase phase);
    void CompactPhase(UpdatePhase phase);
    void CollectSubtree(GameObject& object, std::vector<GameObject*>& out, bool onlyActiveSelf) const;
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& c);
    void ForgetComponent(Component& c);

    RoutineId StartRoutine(Component& owner, RoutineStep step, std::string name);
    void StartDelayedCall(Component& owner, float delaySeconds, std::function<void()> call, const std::string& name);
    void ScheduleResume(RoutineSlot& slot, Wait wait) const;
    void StopRoutine(Component& owner, RoutineId id);
    // name: only delayed calls of that name; otherwise routines and/or delayed calls as asked.
    void StopRoutines(Component& owner, const std::string* name, bool routines = true, bool invokes = true);
    bool IsInvoking(const Component& owner, const std::string& name) const;

    Application* app_;
    std::string name_;
    bool dormant_;
    bool tearingDown_ = false;
    int batchDepth_ = 0;
    std::uint32_t nextCreationIndex_ = 0;
    RoutineId nextRoutineId_ = 0;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Transform*> roots_;
    std::vector<Component*> batch_;
    std::vector<Component*> startQueue_;
    std::vector<Component*> phaseList_[kPhaseCount];
    bool phaseDirty_[kPhaseCount] = {false, false, false};
    bool phaseRunning_[kPhaseCount] = {false, false, false};
    std::vector<RoutineSlot> routines_;
    bool routinesDirty_ = false;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    struct OrderedHook {
        int order;
        Hook hook;
    };
    void RunHooks(ScenePhase phase);
    void InsertHook(ScenePhase phase, OrderedHook hook);
    std::vector<OrderedHook> hooks_[4];
    bool runningHooks_ = false;
    std::vector<std::pair<ScenePhase, OrderedHook>> pendingHooks_;  // added while hooks ran
    std::unordered_map<std::type_index, std::unique_ptr<SceneService>> services_;
    // reused so that activating and deactivating objects does not allocate once warm
    ScratchBuffers<Component*> scratchComponents_;
    ScratchBuffers<GameObject*> scratchObjects_;
};

}  // namespace engine
