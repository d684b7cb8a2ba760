/*
 * Follows one animal at a time across successive views of the wild and works out the ground point
 * where the runner should meet it. Each look first drops expired notes, then matches the current
 * target, ends or updates its chase, and picks a new target if none is left. Time comes from the
 * view or the caller, so the notes and the give-up limit all run on that one clock. Every chase
 * that ends passes through End, which appends one record to the caller's list.
 */
#include "app/autopilot/ChasePlanner.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/math/PortableMath.h"

namespace {

using engine::Vector3;

float Flat(const Vector3& a, const Vector3& b) { return engine::PortableMath::Hypot(a.x - b.x, a.z - b.z); }

bool Wanted(const std::vector<std::string>& kinds, const std::string& kind)
{
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// An animal the lasso has taken is on its way into the backpack: no longer one to chase.
bool Taken(const std::string& state)
{
    // A case-sensitive search anywhere in the state text, so a longer state name containing one of
    // these words counts as taken too.
    return state.find("Catch") != std::string::npos || state.find("Caught") != std::string::npos ||
           state.find("Hunted") != std::string::npos;
}
bool Free(const std::string& state) { return !Taken(state); }

// Where a runner at `from` with `speed` meets an animal at `at` moving with `velocity`: the
// soonest time t with |at + velocity t - from| = speed t, looked at no further than 3 s ahead.
Vector3 Intercept(const Vector3& from, float speed, const Vector3& at, const Vector3& velocity)
{
    const Vector3 d{at.x - from.x, 0.0f, at.z - from.z};
    // Squaring both sides gives a t² + b t + c = 0. With the animal 4 ahead, fleeing at 3 from a
    // runner at 5: a = -16, b = 24, c = 16, roots 2 and -0.5. At t = 2 both are 10 from the start.
    const float a = velocity.x * velocity.x + velocity.z * velocity.z - speed * speed;
    const float b = 2.0f * (d.x * velocity.x + d.z * velocity.z);
    const float c = d.x * d.x + d.z * d.z;
    // Fallback for equal speeds or no meeting ahead: the time to run to where the animal stands
    // now. The floor keeps a zero speed from dividing by zero.
    float t = Flat(at, from) / std::max(speed, 0.1f);
    if (std::fabs(a) > 1e-4f) {
        const float disc = b * b - 4.0f * a * c;
        if (disc >= 0.0f) {
            const float root = std::sqrt(disc);
            const float t1 = (-b - root) / (2.0f * a), t2 = (-b + root) / (2.0f * a);
            float best = std::numeric_limits<float>::infinity();
            for (const float candidate : {t1, t2})
                if (candidate > 0.0f) best = std::min(best, candidate);
            if (std::isfinite(best)) t = best;
        }
    }
    t = std::min(t, 3.0f);
    return {at.x + velocity.x * t, 0.0f, at.z + velocity.z * t};
}

}  // namespace

std::optional<Vector3> ChasePlanner::Look(const AutopilotView& view, const std::vector<std::string>& wanted,
                                          const std::vector<std::string>& caughtKinds, std::vector<AutopilotChase>& chases)
{
    const double now = view.time;
    leftAlone_.erase(std::remove_if(leftAlone_.begin(), leftAlone_.end(), [now](const LeftAlone& l) { return l.until < now; }),
                     leftAlone_.end());
    intoBackpack_.erase(std::remove_if(intoBackpack_.begin(), intoBackpack_.end(),
                                       [now](const LeftAlone& l) { return l.until < now; }),
                        intoBackpack_.end());
    // The backpack counting an animal already seen in the lasso is not a second catch.
    std::vector<std::string> counted;
    // Each reported kind uses up at most one pending note: two of a kind reported with one pending
    // leaves one in `counted`.
    for (const std::string& kind : caughtKinds) {
        const auto pending = std::find_if(intoBackpack_.begin(), intoBackpack_.end(),
                                          [&kind](const LeftAlone& l) { return l.kind == kind; });
        if (pending != intoBackpack_.end()) intoBackpack_.erase(pending);
        else counted.push_back(kind);
    }
    // Follow the target: the free animal of its kind nearest where it should be by now.
    if (target_) {
        const double dt = now - target_->seen;
        const Vector3 expected = target_->at + target_->velocity * static_cast<float>(dt);
        const AutopilotView::Animal* match = nullptr;
        // The search radius grows with the time since the last sighting: 3.8 after 0.1 s, 11 after
        // a full second.
        float best = 3.0f + 8.0f * static_cast<float>(dt);
        // Taken animals are matched as well, since a match whose state has turned to taken is how
        // a catch by the lasso is noticed.
        for (const AutopilotView::Animal& a : view.animals) {
            if (a.kind != target_->kind) continue;
            const float d = Flat(a.at, expected);
            if (d < best) best = d, match = &a;
        }
        // Caught: the animal followed is in the lasso now, or one of its kind went into the backpack.
        const bool taken = match && Taken(match->state);
        const bool caught = Wanted(counted, target_->kind) || taken;
        if (taken) intoBackpack_.push_back({target_->kind, match->at, now + kIntoBackpackSeconds});
        if (caught || !match) {
            End(now, caught, chases);
        } else if (now - since_ > kGiveUpSeconds) {
            // Noted before End, which clears the target these values come from.
            leftAlone_.push_back({target_->kind, match->at, now + kLeaveAloneSeconds});
            End(now, false, chases);
        } else {
            // Two looks at the same time would divide by zero, so the old velocity stays.
            // Otherwise the newest sighting weighs 0.7: from 2 to a measured 4 gives 3.4.
            if (dt > 1e-6) {
                const Vector3 v = (match->at - target_->at) * static_cast<float>(1.0 / dt);
                target_->velocity = target_->velocity * 0.3f + v * 0.7f;
            }
            target_->at = match->at;
            target_->seen = now;
        }
    }
    // A kind no longer wanted ends its chase as uncaught, and the search below can pick another
    // animal in the same look.
    if (target_ && !Wanted(wanted, target_->kind)) End(now, false, chases);
    if (!target_) {
        const AutopilotView::Animal* pick = nullptr;
        float best = std::numeric_limits<float>::infinity();
        for (const AutopilotView::Animal& a : view.animals) {
            if (!Wanted(wanted, a.kind) || !Free(a.state)) continue;
            const bool alone = std::any_of(leftAlone_.begin(), leftAlone_.end(), [&a](const LeftAlone& l) {
                return l.kind == a.kind && Flat(l.at, a.at) < 4.0f;
            });
            if (alone) continue;
            const float d = Flat(a.at, view.player);
            if (d < best) best = d, pick = &a;
        }
        if (!pick) return std::nullopt;
        target_ = Track{pick->kind, pick->at, {}, now};
        since_ = now;
        // Kept from the start of the chase, so its record carries the level it began at even if
        // the level rises meanwhile.
        level_ = view.level;
    }
    const float speed = std::max(view.speed, 3.0f);
    return Intercept(view.player, speed, target_->at, target_->velocity);
}

void ChasePlanner::Drop(double time, std::vector<AutopilotChase>& chases)
{
    if (target_) End(time, false, chases);
}

void ChasePlanner::End(double time, bool caught, std::vector<AutopilotChase>& chases)
{
    chases.push_back({target_->kind, level_, since_, time, caught});
    target_.reset();
}
