#include "app/autopilot/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <map>
#include <optional>
#include <string>

#include "app/autopilot/AutopilotView.h"
#include "app/autopilot/ChasePlanner.h"
#include "app/autopilot/RoutePlanner.h"
#include "app/autopilot/ThumbMapper.h"
#include "engine/math/PortableMath.h"

namespace {

using engine::Vector3;

float Flat(const Vector3& a, const Vector3& b) { return engine::PortableMath::Hypot(a.x - b.x, a.z - b.z); }

constexpr int kLookEveryFrames = 4;        // replies are read this often while walking
constexpr double kSampleSeconds = 5.0;     // telemetry samples
constexpr double kTripSeconds = 150.0;     // a trip to the wild comes home after this with animals
constexpr double kStuckSeconds = 1.5;      // held up by a fence or a wall this long: step aside
constexpr float kStandNear = 0.35f;        // on a station's middle
constexpr float kWayNear = 0.8f;           // past a waypoint
constexpr double kNoProgressSeconds = 120.0;  // nothing gained or sold this long: start afresh

}  // namespace

struct Autopilot::State {
    AutopilotTelemetry telemetry;
    std::vector<AutopilotMilestone> fresh;
    std::vector<PointerEvent> touches;
    AutopilotView view;
    ThumbMapper thumb;
    ChasePlanner chase;

    long frame = 0;
    long nextLook = 0;
    bool started = false;
    bool done = false;
    std::deque<std::vector<PointerEvent>> scripted;  // a tap's touches, one frame each

    // The walk in progress.
    std::optional<Vector3> goal;
    float goalNear = kStandNear;
    std::vector<Vector3> route;
    std::size_t waypoint = 0;
    Vector3 stuckFrom;
    double stuckSince = 0.0;
    double unstickUntil = -1.0;
    Vector3 unstickToward;
    std::optional<Vector3> pushing;  // the direction pushed between looks

    // What is going on.
    bool inTrip = false;
    double tripStart = 0.0;
    bool rideThisTrip = true;
    double onStableSince = -1.0;
    double lastLookTime = 0.0;
    bool waitingIdle = false;
    int upgradeCheckedCash = -1;

    // For milestones and the figures.
    bool seenFirst = false;
    int lastStep = -1;
    std::string lastKey;
    int lastLevel = 0;
    std::map<int, bool> unlocked;
    std::map<int, int> counts;
    std::map<std::string, int> carried;
    std::optional<int> capacityPrice, speedPrice;
    bool rode = false;
    bool wasRiding = false;  // at the last look
    int caught = 0, sold = 0;
    double nextSample = 0.0;

    // The watchdog: when the figures last moved, and what they were.
    double progressSince = 0.0;
    std::vector<int> progressMark;
    double awayUntil = -1.0;  // stepping off the spot it stood on, before deciding afresh
    Vector3 awayToward;
};

Autopilot::Autopilot(GameHost& host, AutopilotGoal goal) : host_(host), goal_(goal), state_(std::make_unique<State>())
{
}
Autopilot::~Autopilot() = default;

bool Autopilot::done() const { return state_->done; }

std::vector<AutopilotMilestone> Autopilot::TakeMilestones()
{
    std::vector<AutopilotMilestone> out;
    out.swap(state_->fresh);
    return out;
}

const AutopilotTelemetry& Autopilot::telemetry() const { return state_->telemetry; }
const std::vector<PointerEvent>& Autopilot::lastTouches() const { return state_->touches; }

namespace {

// The kinds the open pastures still have room for, beyond what the backpack holds.
std::vector<std::string> WantedKinds(const AutopilotView& v)
{
    std::vector<std::string> kinds;
    for (const AutopilotView::Pasture& p : v.pastures)
        if (p.unlocked && p.capacity - p.count - v.Carried(p.kind) > 0) kinds.push_back(p.kind);
    return kinds;
}

// The next thing to pay for: the first pad showing, else the world exit; its price still to pay.
std::optional<std::pair<Vector3, int>> NextPad(const AutopilotView& v)
{
    for (const AutopilotView::Pasture& p : v.pastures)
        if (!p.unlocked && p.pad) return std::make_pair(p.padPlace, p.price);
    if (v.exitShown && !v.exitReached) return std::make_pair(v.exitPad, v.exitPrice);
    return std::nullopt;
}

}  // namespace

namespace {

using State = Autopilot::State;

void Milestone(State& s, const std::string& name)
{
    const AutopilotView& v = s.view;
    AutopilotMilestone m{name, v.time, v.level, v.cash, s.caught, s.sold};
    s.telemetry.milestones.push_back(m);
    s.telemetry.reached = name;
    s.fresh.push_back(m);
}

// Compares what the screen shows now with the last look: milestones, catches and sales.
std::vector<std::string> Notice(State& s)
{
    const AutopilotView& v = s.view;
    std::vector<std::string> caughtKinds;
    for (const auto& [kind, count] : v.carried) {
        const int before = s.carried.count(kind) ? s.carried[kind] : 0;
        if (s.seenFirst && count > before) s.caught += count - before, caughtKinds.push_back(kind);
    }
    s.carried = v.carried;
    for (const AutopilotView::Pasture& p : v.pastures) {
        const auto it = s.counts.find(p.index);
        // Animals leave a pasture only with their buyers.
        if (s.seenFirst && it != s.counts.end() && p.count < it->second) s.sold += it->second - p.count;
        s.counts[p.index] = p.count;
    }
    if (s.seenFirst) {
        if (v.tutorialStep > s.lastStep && s.lastStep >= 0 && !s.lastKey.empty()) Milestone(s, "tutorial:" + s.lastKey);
        for (const AutopilotView::Pasture& p : v.pastures)
            if (p.unlocked && !s.unlocked[p.index]) Milestone(s, "unlock:" + std::to_string(p.index));
        for (int level = s.lastLevel + 1; level <= v.level; ++level) Milestone(s, "level:" + std::to_string(level));
        if (s.capacityPrice != v.capacityPrice && s.capacityPrice) Milestone(s, "upgrade:capacity");
        if (s.speedPrice != v.speedPrice && s.speedPrice) Milestone(s, "upgrade:speed");
        if (v.riding && !s.rode) Milestone(s, "stable");
    }
    if (v.riding) s.rode = true;
    s.lastStep = v.tutorialStep;
    s.lastKey = v.tutorialKey;
    s.lastLevel = std::max(s.lastLevel, v.level);
    for (const AutopilotView::Pasture& p : v.pastures) s.unlocked[p.index] = p.unlocked;
    s.capacityPrice = v.capacityPrice;
    s.speedPrice = v.speedPrice;
    if (!s.seenFirst) s.lastLevel = v.level;
    s.seenFirst = true;
    while (v.time + 1e-9 >= s.nextSample) {
        s.telemetry.samples.push_back({v.time, v.level, v.cash, s.caught, s.sold});
        s.nextSample += kSampleSeconds;
    }
    return caughtKinds;
}

void Tap(State& s, const AutopilotView::Button& button)
{
    std::vector<PointerEvent> lift;
    s.thumb.Lift(lift);
    if (!lift.empty()) s.scripted.push_back(lift);
    s.scripted.push_back({{0, PointerPhase::Down, button.x, button.y}});
    s.scripted.push_back({{0, PointerPhase::Up, button.x, button.y}});
    s.scripted.push_back({});  // a frame for the page to react
    s.pushing.reset();
}

// Takes the thumb off the screen for a frame: the next push is a fresh drag. A character switched
// on mid-drag (the hunter handed back by the horse) waits for a new touch before it walks.
void LiftThumb(State& s)
{
    std::vector<PointerEvent> lift;
    s.thumb.Lift(lift);
    if (!lift.empty()) s.scripted.push_back(lift);
}

// Heads for a spot (recomputing the way when the spot moves); returns true once there.
bool WalkTo(State& s, const Vector3& to, float near)
{
    const AutopilotView& v = s.view;
    if (!s.goal || Flat(*s.goal, to) > 0.5f || s.route.empty()) {
        s.goal = to;
        s.route = RoutePlanner::Route(v.player, to);
        s.waypoint = 0;
        s.stuckFrom = v.player;
        s.stuckSince = v.time;
    }
    s.goal = to;
    s.goalNear = near;
    s.route.back() = to;
    while (s.waypoint + 1 < s.route.size() && Flat(v.player, s.route[s.waypoint]) < kWayNear) ++s.waypoint;
    const Vector3 next = s.route[s.waypoint];
    if (s.waypoint + 1 == s.route.size() && Flat(v.player, next) < near) {
        s.pushing.reset();
        return true;
    }
    // Held up: a second's push toward open ground, then the way afresh.
    if (v.time < s.unstickUntil) {
        s.pushing = s.unstickToward;
        return false;
    }
    if (Flat(v.player, s.stuckFrom) > 0.3f) {
        s.stuckFrom = v.player;
        s.stuckSince = v.time;
    } else if (v.time - s.stuckSince > kStuckSeconds) {
        const bool wild = RoutePlanner::GroundAt(v.player) == RoutePlanner::Ground::Wild;
        const Vector3 open = wild ? v.wild : Vector3{v.player.x, 0.0f, RoutePlanner::kAisle};
        s.unstickToward = Flat(open, v.player) > 0.5f ? open - v.player : Vector3{-1.0f, 0.0f, 0.0f};
        s.unstickUntil = v.time + 1.0;
        s.stuckSince = v.time + 1.0;
        s.route.clear();
        s.pushing = s.unstickToward;
        LiftThumb(s);
        return false;
    }
    s.pushing = next - v.player;
    return false;
}

void Stand(State& s) { s.pushing.reset(); }

bool WantUpgrade(const AutopilotView& v, const std::optional<int>& price, int capacityCap)
{
    if (!price || v.cash < *price) return false;
    if (capacityCap >= 0 && v.capacity >= capacityCap) return false;
    const auto pad = NextPad(v);
    const int next = pad ? pad->second : 0;
    return *price * 2 <= std::max(next, 1) || !pad;
}

constexpr int kCapacityCap = 24;

// Decides what to do from the last look; sets the push or schedules a tap.
void Decide(State& s, const AutopilotGoal& goal, const std::vector<std::string>& caughtKinds)
{
    const AutopilotView& v = s.view;
    s.waitingIdle = false;
    if (v.exitReached) {
        if (goal.kind == AutopilotGoal::Kind::Exit) s.done = true;
    }
    if (goal.kind == AutopilotGoal::Kind::Tutorial && v.tutorialKey.empty() && v.tutorialStep >= 0) s.done = true;
    if (goal.kind == AutopilotGoal::Kind::Level && v.level >= goal.level && v.page != "levelUp") s.done = true;
    if (s.done) {
        s.pushing.reset();
        return;
    }
    if (v.time < s.awayUntil && v.page.empty()) {
        s.pushing = s.awayToward;
        return;
    }
    // Pages first: they hold the joystick.
    if (!v.page.empty()) {
        s.chase.Drop(v.time, s.telemetry.chases);
        s.pushing.reset();
        std::vector<PointerEvent> lift;
        s.thumb.Lift(lift);
        if (!lift.empty()) s.scripted.push_back(lift);
        if (v.page == "levelUp") {
            if (const auto* ok = v.FindButton("LevelUpOkButton")) Tap(s, *ok);
        } else if (v.page == "upgrade") {
            const auto* capacity = v.FindButton("CapacityUpgradeButton");
            const auto* speed = v.FindButton("SpeedUpgradeButton");
            const auto* close = v.FindButton("UpgradeCloseButton");
            if (capacity && (WantUpgrade(v, v.capacityPrice, kCapacityCap) || (!close && v.capacityPrice && v.cash >= *v.capacityPrice)))
                Tap(s, *capacity);
            else if (speed && WantUpgrade(v, v.speedPrice, -1)) Tap(s, *speed);
            else if (close) {
                s.upgradeCheckedCash = v.cash;
                Tap(s, *close);
            }
        } else if (v.page == "end") {
            if (const auto* keep = v.FindButton("EndContinueButton")) Tap(s, *keep);
        }
        return;
    }
    // The mat swapped hunter and horse: the one now in charge needs a fresh touch to move.
    if (v.riding != s.wasRiding) {
        s.wasRiding = v.riding;
        s.route.clear();
        LiftThumb(s);
    }
    const RoutePlanner::Ground ground = RoutePlanner::GroundAt(v.player);
    const std::vector<std::string> wanted = WantedKinds(v);
    const int room = v.capacity - v.CarriedTotal();

    // A tutorial step that points somewhere on the ranch: go and stand there. (A step about
    // catching points at an animal in the wild: the hunt below goes after it.)
    // A guide to a pay pad waits until the cash covers its price: a pad takes what there is.
    bool guideToPad = false;
    if (v.guide)
        for (const AutopilotView::Pasture& p : v.pastures)
            if (p.pad && !p.unlocked && Flat(p.padPlace, *v.guide) < 1.0f && v.cash < p.price) guideToPad = true;
    if (v.guide && !guideToPad && RoutePlanner::GroundAt(*v.guide) == RoutePlanner::Ground::Market && !v.riding) {
        s.inTrip = false;
        s.chase.Drop(v.time, s.telemetry.chases);
        WalkTo(s, *v.guide, kStandNear);
        return;
    }
    // On a trip: hunting until the backpack is full or nothing more is wanted.
    if (s.inTrip) {
        const bool over = room <= 0 || wanted.empty() || (v.time - s.tripStart > kTripSeconds && v.CarriedTotal() > 0);
        if (over) {
            s.inTrip = false;
            s.chase.Drop(v.time, s.telemetry.chases);
        }
    }
    if (s.inTrip) {
        // Out in the wild on horseback when there is a horse to ride.
        // (The mat swaps only on a fresh stay: one stood on too long without a horse is passed by.)
        if (v.stableShown && !v.riding && s.rideThisTrip && ground != RoutePlanner::Ground::Market) {
            if (WalkTo(s, v.stable, kStandNear)) {
                Stand(s);
                if (s.onStableSince < 0.0) s.onStableSince = v.time;
                if (v.time - s.onStableSince > 2.5) s.rideThisTrip = false;
            } else {
                s.onStableSince = -1.0;
            }
            return;
        }
        s.onStableSince = -1.0;
        if (ground != RoutePlanner::Ground::Wild) {
            WalkTo(s, {v.wild.x + 25.0f, 0.0f, v.wild.z}, 2.0f);  // out to the wild's near side
            return;
        }
        const std::optional<Vector3> aim = s.chase.Look(v, wanted, caughtKinds, s.telemetry.chases);
        s.goal.reset();
        s.route.clear();
        if (aim) {
            Vector3 toward = *aim - v.player;
            if (Flat(*aim, v.player) < 0.2f) toward = v.wild - v.player;
            // Held against the wild's fence: the middle for a second.
            if (v.time < s.unstickUntil) toward = s.unstickToward;
            else if (Flat(v.player, s.stuckFrom) > 0.3f) s.stuckFrom = v.player, s.stuckSince = v.time;
            else if (v.time - s.stuckSince > kStuckSeconds) {
                s.unstickToward = v.wild - v.player;
                s.unstickUntil = v.time + 1.0;
                s.stuckSince = v.time + 1.0;
                LiftThumb(s);
            }
            s.pushing = toward;
        } else {
            WalkTo(s, v.wild, 3.0f);  // nothing in sight: the middle of the wild
        }
        return;
    }
    // Back from the wild: the horse goes back to its stable first.
    if (v.riding) {
        if (WalkTo(s, v.stable, kStandNear)) Stand(s);
        return;
    }
    // On the market: pay what can be paid, buy what is worth buying, unload, sell, collect.
    if (const auto pad = NextPad(v); pad && v.cash >= pad->second && pad->second > 0) {
        WalkTo(s, pad->first, 0.5f);
        return;
    }
    if (v.upgradeShown && s.upgradeCheckedCash != v.cash &&
        (WantUpgrade(v, v.capacityPrice, kCapacityCap) || WantUpgrade(v, v.speedPrice, -1))) {
        WalkTo(s, v.upgrade, kStandNear);
        return;
    }
    for (const AutopilotView::Pasture& p : v.pastures)
        if (p.unlocked && v.Carried(p.kind) > 0 && p.count < p.capacity) {
            WalkTo(s, p.gate, kStandNear);
            return;
        }
    if (v.notes > 0) {
        WalkTo(s, v.collector, kStandNear);
        return;
    }
    if (v.customersPaying > 0) {
        WalkTo(s, v.cashier, kStandNear);
        return;
    }
    if (!wanted.empty() && room > 0) {
        s.inTrip = true;
        s.tripStart = v.time;
        s.rideThisTrip = true;
        s.onStableSince = -1.0;
        Decide(s, goal, caughtKinds);
        return;
    }
    // Nothing to do but wait for customers, at the cashier.
    if (WalkTo(s, v.cashier, kStandNear)) s.waitingIdle = true;
}

// Something a player would call progress: cash, catches, sales, the level, a page, the tutorial,
// the ride. Waiting at the cashier for customers counts as doing the right thing.
std::vector<int> ProgressMark(const State& s)
{
    const AutopilotView& v = s.view;
    return {v.cash, v.level, s.caught, s.sold, v.tutorialStep, v.riding ? 1 : 0, v.page.empty() ? 0 : 1,
            v.notes, v.customersPaying};
}

// The last resort when the figures have not moved for a long while with nothing to wait for:
// drop the plan in hand (trip, chase, walk), lift the thumb and decide afresh from what shows.
void Watchdog(State& s)
{
    const AutopilotView& v = s.view;
    std::vector<int> mark = ProgressMark(s);
    if (mark != s.progressMark || s.waitingIdle) {
        s.progressMark = std::move(mark);
        s.progressSince = v.time;
        return;
    }
    if (v.time - s.progressSince < kNoProgressSeconds) return;
    s.progressSince = v.time;
    s.inTrip = false;
    s.chase.Drop(v.time, s.telemetry.chases);
    s.goal.reset();
    s.route.clear();
    s.unstickUntil = -1.0;
    s.onStableSince = -1.0;
    s.pushing.reset();
    LiftThumb(s);
    // Off whatever mat it stands on for a moment: a station wakes on a fresh stay.
    const Vector3 off = RoutePlanner::GroundAt(v.player) == RoutePlanner::Ground::Market
                            ? Vector3{v.player.x + (v.player.x < 10.0f ? 3.0f : -3.0f), 0.0f, RoutePlanner::kAisle}
                            : v.wild;
    s.awayToward = Flat(off, v.player) > 0.5f ? off - v.player : Vector3{1.0f, 0.0f, 0.0f};
    s.awayUntil = v.time + 1.5;
}

void Look(State& s, GameHost& host, const AutopilotGoal& goal)
{
    AutopilotView& v = s.view;
    v.ReadState(host);
    if (s.frame <= 1 || v.level != s.lastLevel || v.pastures.empty() || v.pastures.front().gate.x == 0.0f) v.ReadPlaces(host);
    s.thumb.SetCamera(v.cameraForward, v.cameraRight);
    if (RoutePlanner::GroundAt(v.player) != RoutePlanner::Ground::Market) v.ReadAnimals(host);
    else v.animals.clear();
    if (!v.page.empty()) v.ReadButtons(host);
    else v.buttons.clear();
    const double before = s.lastLookTime;
    const bool wasIdle = s.waitingIdle;
    const std::vector<std::string> caughtKinds = Notice(s);
    if (wasIdle && s.telemetry.idleByLevel.size() <= static_cast<std::size_t>(std::max(v.level, 0)))
        s.telemetry.idleByLevel.resize(static_cast<std::size_t>(std::max(v.level, 0)) + 1, 0.0);
    if (wasIdle) s.telemetry.idleByLevel[static_cast<std::size_t>(std::max(v.level, 0))] += v.time - before;
    s.lastLookTime = v.time;
    Watchdog(s);
    Decide(s, goal, caughtKinds);
    if (s.telemetry.idleByLevel.size() <= static_cast<std::size_t>(std::max(v.level, 0)))
        s.telemetry.idleByLevel.resize(static_cast<std::size_t>(std::max(v.level, 0)) + 1, 0.0);
    s.telemetry.time = v.time;
    if (s.done && (s.telemetry.milestones.empty() || s.telemetry.milestones.back().name != "exit") && v.exitReached &&
        goal.kind == AutopilotGoal::Kind::Exit)
        Milestone(s, "exit");
    // Near the end of a walk, look every frame so as not to overshoot.
    int every = kLookEveryFrames;
    if (s.goal && s.pushing && Flat(*s.goal, v.player) < 1.0f + s.goalNear) every = 1;
    if (!s.pushing) every = 2;
    s.nextLook = s.frame + every;
}

}  // namespace

void Autopilot::BeforeFrame()
{
    State& s = *state_;
    s.touches.clear();
    ++s.frame;
    if (s.done) return;
    if (!s.started) {
        s.started = true;
        const engine::ScreenSize screen = host_.app().screenSize();
        s.thumb.SetScreen(screen.width, screen.height);
    }
    if (s.scripted.empty() && s.frame >= s.nextLook) Look(s, host_, goal_);
    if (!s.scripted.empty()) {
        s.touches = s.scripted.front();
        s.scripted.pop_front();
        for (const PointerEvent& e : s.touches) s.thumb.Note(e);
    } else if (s.pushing) {
        s.thumb.Push(*s.pushing, s.touches);
    } else {
        s.thumb.Lift(s.touches);
    }
    for (const PointerEvent& e : s.touches) {
        if (e.phase == PointerPhase::Down) host_.PointerDown(e.pointerId, e.x, e.y);
        else if (e.phase == PointerPhase::Move) host_.PointerMove(e.pointerId, e.x, e.y);
        else host_.PointerUp(e.pointerId, e.x, e.y);
    }
}
