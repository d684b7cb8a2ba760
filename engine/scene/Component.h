#pragma once
// Base of every scene component. The engine calls the lifecycle hooks in this order:
//   Awake      once, when the component first comes alive (its object active in the hierarchy)
//   OnEnable   each time it becomes enabled and its object active
//   Start      once, before the component's first FixedUpdate / Update / LateUpdate
//   FixedUpdate, Update, LateUpdate   see Scene.h for the frame order
//   OnDisable  each time it stops being enabled-and-active (also before destruction)
//   OnDestroy  once, when it is destroyed (only if it was awakened)
// Override the hooks as public members: the engine detects which of FixedUpdate, Update and
// LateUpdate a type defines and only schedules those.
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"

namespace engine {

class Application;
class GameObject;
class Scene;
class Time;
class Transform;

enum UpdatePhase : std::uint8_t { kPhaseFixedUpdate = 0, kPhaseUpdate = 1, kPhaseLateUpdate = 2, kPhaseCount = 3 };

class Component : public Object {
public:
    ~Component() override = default;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    Scene& scene() const;
    Application& app() const;
    const Time& time() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const { return enabledState_; }
    bool hasStarted() const { return started_; }
    // Bits a family of component classes sets in its constructors (the UI's: engine/ui/UiKind.h),
    // so a walk over an object's components picks its parts without a dynamic_cast. A subclass
    // carries its bases' bits, as a dynamic_cast to them would succeed.
    std::uint8_t kindBits() const { return kindBits_; }

    // Lower runs earlier when a batch of components comes alive (scene load, copy of a template,
    // activation). The event channel holder uses the earliest order.
    virtual int ExecutionOrder() const { return 0; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Routines run on this component and stop when it is disabled or destroyed.
    RoutineId StartRoutine(RoutineStep step);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();
    // Delayed calls by name, in game seconds; a delay of 0 runs at this frame's routine pass.
    void Invoke(const std::string& name, float delaySeconds, std::function<void()> call);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;

protected:
    void AddKindBits(std::uint8_t bits) { kindBits_ |= bits; }

private:
    friend class GameObject;
    friend class Scene;

    GameObject* gameObject_ = nullptr;
    std::uint32_t creationIndex_ = 0;
    std::int32_t phaseSlot_[kPhaseCount] = {-1, -1, -1};
    std::uint8_t phases_ = 0;  // bit per UpdatePhase
    std::uint8_t kindBits_ = 0;
    bool enabled_ = true;
    bool awakened_ = false;
    bool enabledState_ = false;  // OnEnable ran and OnDisable has not since
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyPending_ = false;
    bool destroyed_ = false;
    std::uint16_t liveRoutines_ = 0;
};

// Which update phases a component type defines itself (rather than inheriting the empty hook).
template <class T>
constexpr std::uint8_t UpdatePhasesOf()
{
    std::uint8_t phases = 0;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) phases |= 1u << kPhaseFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) phases |= 1u << kPhaseUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) phases |= 1u << kPhaseLateUpdate;
    return phases;
}

}  // namespace engine
