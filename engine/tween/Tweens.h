#pragma once
// The scene's tween facility: value tweens of floats and vectors, moves, rotations and scales of
// objects, each eased by an Ease or an AnimationCurve.
//   auto& tweens = scene().GetService<engine::Tweens>();
//   stopTween = tweens.Value(gameObject(), speed, 0.0f, 0.4f, [this](float v) { SetSpeed(v); })
//                   .SetEase(engine::Ease::OutQuad).SetOnComplete([this] { OnStopped(); });
//
// Timing: tweens advance once per frame in game time, in the AfterUpdate hooks (before
// navigation and animation, see kHookOrder). A tween started during frame N first advances in
// frame N + 1 by that frame's time, so a 1 s tween driven by 0.25 s frames reports at 0.25,
// 0.5, 0.75 and 1.0. The last advance reports the exact end value, then the completion callback
// runs.
// Without SetEase the ease is linear (Easing::kDefault).
//
// Lifetime: every tween is bound to an object (for value tweens, the object whose code owns
// it). A destroyed object (from the moment Destroy marks it) ends its tweens silently: no
// update, no completion. A deactivated object keeps its tweens running: pooled objects are put
// away by deactivating them and some of them still wait for their flight to land (CancelAll
// first where a put-away object must stop).
// Starting and cancelling tweens from inside tween callbacks is safe.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneService.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tween.h"

namespace engine {

class GameObject;
class Scene;
class Transform;

class Tweens : public SceneService {
    enum class Kind : std::uint8_t { Float, Vector, Position, LocalPosition, Follow, Rotation, LocalRotation, RotateBy, Scale };

    struct Record {
        WeakRef<GameObject> target;
        WeakRef<GameObject> destination;  // Follow only
        std::function<void(float)> onUpdate;
        std::function<void(const Vector3&)> onUpdateVector;
        std::function<void()> onComplete;
        AnimationCurve curve;  // kept between uses so that a copy into it reuses its storage
        Vector3 from;
        Vector3 to;  // RotateBy: the Euler angles
        Quaternion fromRotation;
        Quaternion toRotation;
        float duration = 0.0f;
        float delay = 0.0f;
        float elapsed = 0.0f;
        int cyclesLeft = 1;  // 0: forever
        int bornFrame = 0;
        std::uint32_t generation = 0;
        Kind kind = Kind::Float;
        Ease ease = Easing::kDefault;
        TweenLoop loop = TweenLoop::None;
        bool useCurve = false;
        bool started = false;   // start placement taken
        bool reversed = false;  // ping-pong on its way back
        bool alive = false;
    };

    Scene* scene_;
    static constexpr std::size_t kStartingRoom = 64;  // slot numbers, before the first growth
    std::deque<Record> records_;       // slots; a deque so that a record never moves under a callback
    std::vector<std::uint32_t> live_;  // slots in start order; dead ones leave at the end of an advance
    std::vector<std::uint32_t> free_;
    std::size_t running_ = 0;

public:
    static constexpr int kHookOrder = -100;

    explicit Tweens(Scene& scene);
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    // Value tweens: the callback receives the value on each advance.
    Tween Value(GameObject& owner, float from, float to, float seconds, std::function<void(float)> onUpdate);
    Tween Value(GameObject& owner, const Vector3& from, const Vector3& to, float seconds,
                std::function<void(const Vector3&)> onUpdate);
    // Moves start from where the object is when the tween starts (after its delay).
    Tween Move(GameObject& target, const Vector3& worldPosition, float seconds);
    Tween MoveLocal(GameObject& target, const Vector3& localPosition, float seconds);
    // Toward a node that may move: the end point is the node's world position at each advance
    // (its last known one once the node is gone).
    Tween Move(GameObject& target, Transform& destination, float seconds);
    // Rotations take the shortest way; RotateBy turns the local rotation about the object's own
    // axes by the given Euler angles (whole turns included), so it can spin.
    Tween Rotate(GameObject& target, const Quaternion& worldRotation, float seconds);
    Tween RotateLocal(GameObject& target, const Quaternion& localRotation, float seconds);
    Tween RotateBy(GameObject& target, const Vector3& eulerDegrees, float seconds);
    Tween Scale(GameObject& target, const Vector3& localScale, float seconds);

    // A cancelled tween makes no further calls; callComplete runs its completion callback once,
    // right away. Cancel returns whether the tween was running, CancelAll how many were.
    bool Cancel(TweenId id, bool callComplete = false);
    int CancelAll(const GameObject& target, bool callComplete = false);
    bool IsTweening(TweenId id) const;
    bool IsTweening(const GameObject& target) const;
    std::size_t runningCount() const { return running_; }

private:
    friend class Tween;

    Record* Find(TweenId id);
    const Record* Find(TweenId id) const;
    Tween Start(GameObject& target, Kind kind, float seconds, Record*& record);
    void Advance();
    void Step(Record& r, GameObject& target, float dt);
    void Apply(Record& r, GameObject& target, float t);
    void Kill(Record& r, bool callComplete);
    void ReleaseDead();
};

}  // namespace engine
