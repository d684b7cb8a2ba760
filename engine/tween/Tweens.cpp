/*
 * Runs a scene's tweens from a pool of reusable records, each addressed by a slot number and a
 * generation. Start takes a slot and lists it as live, and the public starters then fill in the
 * end values. Once per frame Advance passes each eligible record to Step, which handles delay,
 * start placement and loops, and Step calls Apply to place the object and report. Kill just marks
 * a record dead; ReleaseDead returns its slot to the free list after the pass. This split lets
 * callbacks start and cancel tweens while the live list is being walked.
 */
#include "engine/tween/Tweens.h"

#include <cassert>
#include <cmath>

#include "engine/app/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

constexpr int kMaxCyclesPerAdvance = 1 << 20;

// The generation fills the upper 32 bits and the slot the lower: slot 3 in generation 2 becomes
// 0x200000003. Generations in use start at 1, so the id is never kNoTween.
TweenId MakeId(std::uint32_t slot, std::uint32_t generation)
{
    return (static_cast<TweenId>(generation) << 32) | slot;
}

// Exact at both ends, so a finished tween reports its end value and not a rounding of it.
float Mix(float a, float b, float e)
{
    if (e == 0.0f) return a;
    if (e == 1.0f) return b;
    return a + (b - a) * e;
}

Vector3 Mix(const Vector3& a, const Vector3& b, float e)
{
    return {Mix(a.x, b.x, e), Mix(a.y, b.y, e), Mix(a.z, b.z, e)};
}

Quaternion Mix(const Quaternion& a, const Quaternion& b, float e)
{
    if (e == 0.0f) return a;
    if (e == 1.0f) return b;
    // Unclamped because overshooting eases and curves pass e below 0 or above 1.
    return Quaternion::SlerpUnclamped(a, b, e);
}

}  // namespace

Tweens::Tweens(Scene& scene) : scene_(&scene)
{
    live_.reserve(kStartingRoom);
    free_.reserve(kStartingRoom);
    // The hook holds this object's address, so the object has to stay in place for as long as the
    // hook can run.
    scene.AddHook(ScenePhase::AfterUpdate, kHookOrder, [this] { Advance(); });
}

// ---------------------------------------------------------------- starting

Tween Tweens::Start(GameObject& target, Kind kind, float seconds, Record*& record)
{
    assert(&target.scene() == scene_ && "a tween runs in its object's own scene");
    std::uint32_t slot;
    if (!free_.empty()) {
        // A reused record still carries its former values, so the fields below are set again one
        // by one.
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(records_.size());
        records_.emplace_back();
        // Every slot can be live or free at once: room for all of them now, while the records
        // grow anyway, and none later.
        if (live_.capacity() < records_.size()) live_.reserve(2 * records_.size());
        if (free_.capacity() < records_.size()) free_.reserve(2 * records_.size());
    }
    Record& r = records_[slot];
    // Raising the generation makes ids from the slot's earlier uses fail in Find. Zero is skipped
    // on wrap-around because Find rejects it.
    if (++r.generation == 0) r.generation = 1;
    r.target.Reset(&target);
    r.kind = kind;
    r.duration = seconds;
    r.delay = 0.0f;
    r.elapsed = 0.0f;
    r.cyclesLeft = 1;
    // Advance skips the tween until the frame count has passed this number.
    r.bornFrame = scene_->hasApp() ? scene_->time().frameCount() : 0;
    r.ease = Easing::kDefault;
    r.loop = TweenLoop::None;
    // The old curve may still be stored; this flag keeps Apply from using it.
    r.useCurve = false;
    r.started = false;
    r.reversed = false;
    r.alive = true;
    live_.push_back(slot);
    ++running_;
    // The starters write through this pointer after Start returns. It stays valid because growing
    // a deque at its end doesn't move existing elements.
    record = &r;
    return Tween(this, MakeId(slot, r.generation));
}

Tween Tweens::Value(GameObject& owner, float from, float to, float seconds, std::function<void(float)> onUpdate)
{
    Record* r;
    const Tween tween = Start(owner, Kind::Float, seconds, r);
    // Float tweens keep their ends in the x components; Apply reads nothing else from these
    // vectors.
    r->from = {from, 0.0f, 0.0f};
    r->to = {to, 0.0f, 0.0f};
    r->onUpdate = std::move(onUpdate);
    return tween;
}

Tween Tweens::Value(GameObject& owner, const Vector3& from, const Vector3& to, float seconds,
                    std::function<void(const Vector3&)> onUpdate)
{
    Record* r;
    const Tween tween = Start(owner, Kind::Vector, seconds, r);
    r->from = from;
    r->to = to;
    r->onUpdateVector = std::move(onUpdate);
    return tween;
}

Tween Tweens::Move(GameObject& target, const Vector3& worldPosition, float seconds)
{
    Record* r;
    const Tween tween = Start(target, Kind::Position, seconds, r);
    // The start point is left unset here; Step reads it when the delay is over.
    r->to = worldPosition;
    return tween;
}

Tween Tweens::MoveLocal(GameObject& target, const Vector3& localPosition, float seconds)
{
    Record* r;
    const Tween tween = Start(target, Kind::LocalPosition, seconds, r);
    r->to = localPosition;
    return tween;
}

Tween Tweens::Move(GameObject& target, Transform& destination, float seconds)
{
    Record* r;
    const Tween tween = Start(target, Kind::Follow, seconds, r);
    r->destination.Reset(&destination.gameObject());
    // A first end point, so the move has somewhere to go if the destination disappears before the
    // first Apply.
    r->to = destination.position();
    return tween;
}

Tween Tweens::Rotate(GameObject& target, const Quaternion& worldRotation, float seconds)
{
    Record* r;
    const Tween tween = Start(target, Kind::Rotation, seconds, r);
    // Slerp works on unit quaternions, so the length is corrected once here and not on each
    // advance.
    r->toRotation = worldRotation.Normalized();
    return tween;
}

Tween Tweens::RotateLocal(GameObject& target, const Quaternion& localRotation, float seconds)
{
    Record* r;
    const Tween tween = Start(target, Kind::LocalRotation, seconds, r);
    r->toRotation = localRotation.Normalized();
    return tween;
}

Tween Tweens::RotateBy(GameObject& target, const Vector3& eulerDegrees, float seconds)
{
    Record* r;
    const Tween tween = Start(target, Kind::RotateBy, seconds, r);
    r->to = eulerDegrees;
    return tween;
}

Tween Tweens::Scale(GameObject& target, const Vector3& localScale, float seconds)
{
    Record* r;
    const Tween tween = Start(target, Kind::Scale, seconds, r);
    r->to = localScale;
    return tween;
}

// ---------------------------------------------------------------- queries and cancelling

Tweens::Record* Tweens::Find(TweenId id)
{
    const auto slot = static_cast<std::uint32_t>(id & 0xffffffffu);
    const auto generation = static_cast<std::uint32_t>(id >> 32);
    // Generation 0 covers kNoTween, and the bounds test covers slots that this service never made.
    if (generation == 0 || slot >= records_.size()) return nullptr;
    Record& r = records_[slot];
    // Both tests count: a dead record keeps its generation until reuse, and a reused slot is alive
    // under a newer one.
    return r.alive && r.generation == generation ? &r : nullptr;
}

const Tweens::Record* Tweens::Find(TweenId id) const { return const_cast<Tweens*>(this)->Find(id); }

bool Tweens::IsTweening(TweenId id) const { return Find(id) != nullptr; }

bool Tweens::IsTweening(const GameObject& target) const
{
    for (const std::uint32_t slot : live_) {
        const Record& r = records_[slot];
        // Dead records remain in live_ until ReleaseDead, so being listed doesn't mean running.
        if (r.alive && r.target.Get() == &target) return true;
    }
    return false;
}

bool Tweens::Cancel(TweenId id, bool callComplete)
{
    Record* r = Find(id);
    if (!r) return false;
    Kill(*r, callComplete);
    return true;
}

int Tweens::CancelAll(const GameObject& target, bool callComplete)
{
    int cancelled = 0;
    // Tweens that completion callbacks start now are past n and stay.
    const std::size_t n = live_.size();
    // Walks by index because a completion callback may start a tween and make live_ reallocate,
    // which would invalidate iterators.
    for (std::size_t i = 0; i < n; ++i) {
        Record& r = records_[live_[i]];
        // Tested at each turn, since an earlier completion callback may have cancelled this tween
        // already; it is then not counted twice.
        if (!r.alive || r.target.Get() != &target) continue;
        Kill(r, callComplete);
        ++cancelled;
    }
    return cancelled;
}

void Tweens::Kill(Record& r, bool callComplete)
{
    // The record stays in its slot until the end of the next advance, so a callback that
    // cancels its own tween is not destroyed while it runs.
    r.alive = false;
    // Callers make sure the record is alive first; a second Kill of the same run would throw the
    // count off.
    --running_;
    // Runs after alive is cleared, so a callback that cancels its own id finds nothing and can't
    // complete the tween again.
    if (callComplete && r.onComplete) r.onComplete();
}

void Tweens::ReleaseDead()
{
    // Compacts in place and keeps start order: with live slots 3, 5, 7 and 5 dead, the list
    // becomes 3, 7 and slot 5 goes to free_. The write index never passes the read position.
    std::size_t kept = 0;
    for (const std::uint32_t slot : live_) {
        Record& r = records_[slot];
        if (r.alive) {
            live_[kept++] = slot;
            continue;
        }
        r.target.Reset();
        r.destination.Reset();
        // Dropping the callbacks also destroys what they captured, which would otherwise last
        // until the slot's next use.
        r.onUpdate = nullptr;
        r.onUpdateVector = nullptr;
        r.onComplete = nullptr;
        free_.push_back(slot);
    }
    live_.resize(kept);
}

// ---------------------------------------------------------------- advancing

void Tweens::Advance()
{
    const Time& time = scene_->time();
    const float dt = time.frameDeltaTime();
    const int frame = time.frameCount();
    // Tweens started by callbacks during this pass are appended past n and first run next frame.
    const std::size_t n = live_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // The reference survives callbacks that start tweens, because records_ is a deque; live_
        // is read afresh at each turn for the same reason.
        Record& r = records_[live_[i]];
        if (!r.alive || r.bornFrame >= frame) continue;
        GameObject* target = r.target.Get();
        if (!target || target->isDestroyPending()) {
            // No completion here: the object its callbacks serve is gone or about to go.
            Kill(r, false);
            continue;
        }
        Step(r, *target, dt);
    }
    // Waits until the loop is done, because releasing earlier would shift live_ under the index
    // and could destroy a callback that is still running.
    ReleaseDead();
}

void Tweens::Step(Record& r, GameObject& target, float dt)
{
    float step = dt;
    if (r.delay > 0.0f) {
        r.delay -= step;
        if (r.delay > 0.0f) return;
        // With a delay of 0.1 and a frame of 0.25, delay falls to -0.15 and the tween advances by
        // 0.15, so no time is lost.
        step = -r.delay;  // the part of the frame past the delay
        r.delay = 0.0f;
    }
    if (!r.started) {
        // Taken once per tween, so later cycles reuse the same start and don't begin from wherever
        // the object has got to.
        r.started = true;
        const Transform& tr = target.transform();
        switch (r.kind) {
        case Kind::Position:
        case Kind::Follow: r.from = tr.position(); break;
        case Kind::LocalPosition: r.from = tr.localPosition(); break;
        case Kind::Rotation: r.fromRotation = tr.rotation(); break;
        case Kind::LocalRotation:
        case Kind::RotateBy: r.fromRotation = tr.localRotation(); break;
        case Kind::Scale: r.from = tr.localScale(); break;
        case Kind::Float:
        case Kind::Vector: break;
        }
    }

    r.elapsed += step;
    bool finished = false;
    if (!(r.duration > 0.0f)) {
        finished = true;  // no length (or NaN): straight to the end, loops or not
    } else if (r.elapsed >= r.duration) {
        // cyclesLeft includes the current run, so 1 means this was the last.
        if (r.loop == TweenLoop::None || r.cyclesLeft == 1) {
            finished = true;
        } else {
            // One frame may cover several cycles: with a duration of 0.2 and elapsed at 0.5, two
            // have passed and 0.1 remains for the third.
            const float whole = std::floor(r.elapsed / r.duration);
            // The cap is tested before the cast because converting a float too large for int is
            // undefined. The lower bound of 1 guarantees that a cycle is consumed.
            const int passed = whole >= static_cast<float>(kMaxCyclesPerAdvance) ? kMaxCyclesPerAdvance
                                                                                 : Mathf::Max(1, static_cast<int>(whole));
            const bool pingPong = r.loop == TweenLoop::PingPong;
            if (r.cyclesLeft > 0 && passed >= r.cyclesLeft) {
                // Turns to the direction of the last run, which is cyclesLeft - 1 runs ahead. With
                // 2 left the direction flips; with 3 left it stays.
                if (pingPong && (r.cyclesLeft - 1) % 2 == 1) r.reversed = !r.reversed;
                finished = true;
            } else {
                // A count of 0 means endless and must not be lowered, or it would turn negative.
                if (r.cyclesLeft > 0) r.cyclesLeft -= passed;
                // Rounding in the product could leave a tiny negative remainder, hence the floor
                // at 0.
                r.elapsed = Mathf::Max(0.0f, r.elapsed - static_cast<float>(passed) * r.duration);
                if (r.elapsed >= r.duration) r.elapsed = 0.0f;  // a huge frame over tiny cycles
                // An even number of passed cycles brings the direction back to where it was.
                if (pingPong && passed % 2 == 1) r.reversed = !r.reversed;
            }
        }
    }

    // Finished tweens skip the division, which also covers a duration of zero.
    const float progress = finished ? 1.0f : r.elapsed / r.duration;
    // The way back feeds falling progress through the same ease, so it retraces the forward path.
    // A ping-pong of two cycles therefore finishes at t = 0, on its start value.
    Apply(r, target, r.reversed ? 1.0f - progress : progress);
    // An update callback inside Apply may have cancelled the tween; without the alive test it
    // would be killed twice and complete after being cancelled.
    if (finished && r.alive) Kill(r, true);
}

void Tweens::Apply(Record& r, GameObject& target, float t)
{
    const float e = r.useCurve ? r.curve.Evaluate(t) : Easing::Evaluate(r.ease, t);
    Transform& tr = target.transform();
    float reported = e;
    Vector3 vector;
    bool hasVector = true;
    switch (r.kind) {
    case Kind::Float:
        reported = Mix(r.from.x, r.to.x, e);
        hasVector = false;
        break;
    case Kind::Vector: vector = Mix(r.from, r.to, e); break;
    case Kind::Position:
        vector = Mix(r.from, r.to, e);
        tr.SetPosition(vector);
        break;
    case Kind::Follow:
        // Stored in the record, so once the destination is gone the last position read remains the
        // end point.
        if (const GameObject* destination = r.destination.Get()) r.to = destination->transform().position();
        vector = Mix(r.from, r.to, e);
        tr.SetPosition(vector);
        break;
    case Kind::LocalPosition:
        vector = Mix(r.from, r.to, e);
        tr.SetLocalPosition(vector);
        break;
    case Kind::Rotation:
        tr.SetRotation(Mix(r.fromRotation, r.toRotation, e));
        hasVector = false;
        break;
    case Kind::LocalRotation:
        tr.SetLocalRotation(Mix(r.fromRotation, r.toRotation, e));
        hasVector = false;
        break;
    case Kind::RotateBy:
        // Scales the angles before building the quaternion, so whole turns survive: 720 degrees at
        // e = 0.25 is a half turn. Multiplying on the right applies the turn about the object's
        // own axes.
        tr.SetLocalRotation(r.fromRotation * Quaternion::Euler(r.to * e));
        hasVector = false;
        break;
    case Kind::Scale:
        vector = Mix(r.from, r.to, e);
        tr.SetLocalScale(vector);
        break;
    }
    // Comes after the placement above, so the callback sees the object already moved.
    if (hasVector && r.onUpdateVector) r.onUpdateVector(vector);
    // The vector callback may have just cancelled the tween, and a cancelled tween makes no
    // further update calls.
    if (r.alive && r.onUpdate) r.onUpdate(reported);
}

}  // namespace engine
