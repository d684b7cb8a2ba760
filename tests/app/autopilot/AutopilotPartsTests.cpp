// The autopilot's pieces: the thumb's mapping of world directions onto the screen, the chase's
// aim ahead of a running animal, its give-up, the telemetry's text and the driver's flags.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/autopilot/AutopilotTelemetry.h"
#include "app/autopilot/AutopilotView.h"
#include "app/autopilot/ChasePlanner.h"
#include "app/autopilot/ThumbMapper.h"
#include "app/ranchsim/AutopilotRun.h"

namespace {

using engine::Vector3;

// The push's offset from where the thumb pressed, in pixels.
std::pair<float, float> PushOffset(ThumbMapper& thumb, const Vector3& direction)
{
    std::vector<PointerEvent> events;
    thumb.Push(direction, events);  // presses
    const PointerEvent press = events.at(0);
    events.clear();
    thumb.Push(direction, events);
    return {events.at(0).x - press.x, events.at(0).y - press.y};
}

AutopilotView Wild(double time, const Vector3& player, const std::vector<AutopilotView::Animal>& animals)
{
    AutopilotView view;
    view.time = time;
    view.player = player;
    view.speed = 6.0f;
    view.level = 3;
    view.animals = animals;
    return view;
}

}  // namespace

TEST(ThumbMapperTest, UpTheScreenIsTheCameraForward)
{
    struct Case {
        const char* what;
        Vector3 forward, right, direction;
        float dx, dy;  // the expected push, as a unit screen direction
    };
    const Case cases[] = {
        {"camera along -x: north is up", {-1, 0, 0}, {0, 0, 1}, {-1, 0, 0}, 0, 1},
        {"camera along -x: +z is right", {-1, 0, 0}, {0, 0, 1}, {0, 0, 1}, 1, 0},
        {"camera along -x: south is down", {-1, 0, 0}, {0, 0, 1}, {3, 0, 0}, 0, -1},
        {"a camera turned to +z: +z is up", {0, 0, 1}, {1, 0, 0}, {0, 0, 2}, 0, 1},
        {"a camera turned to +z: +x is right", {0, 0, 1}, {1, 0, 0}, {1, 0, 0}, 1, 0},
    };
    for (const Case& c : cases) {
        ThumbMapper thumb;
        thumb.SetScreen(1080, 1920);
        thumb.SetCamera(c.forward, c.right);
        const auto [x, y] = PushOffset(thumb, c.direction);
        const float length = std::hypot(x, y);
        EXPECT_GT(length, 150.0f) << c.what << ": past the stick's rim, a full push";
        EXPECT_NEAR(x / length, c.dx, 0.01f) << c.what;
        EXPECT_NEAR(y / length, c.dy, 0.01f) << c.what;
    }
}

TEST(ThumbMapperTest, PressesOnceAndLiftsWhereItWas)
{
    ThumbMapper thumb;
    thumb.SetScreen(1080, 1920);
    std::vector<PointerEvent> events;
    thumb.Lift(events);
    EXPECT_TRUE(events.empty()) << "a thumb that is up does not lift";
    thumb.Push({-1, 0, 0}, events);
    thumb.Push({-1, 0, 0}, events);
    thumb.Push({-1, 0, 0}, events);
    thumb.Lift(events);
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].phase, PointerPhase::Down);
    EXPECT_EQ(events[1].phase, PointerPhase::Move);
    EXPECT_NE(events[1].x, events[2].x) << "each push is a fresh drag";
    EXPECT_EQ(events[3].phase, PointerPhase::Up);
    EXPECT_EQ(events[3].x, events[2].x);
    EXPECT_EQ(events[3].y, events[2].y);
    for (const PointerEvent& e : events) EXPECT_EQ(e.pointerId, 0);
}

// An animal running across the hunter's way: the hunter runs for where it will be, ahead of it.
TEST(ChasePlannerTest, AimsAheadOfARunningAnimalNotAtIt)
{
    ChasePlanner chase;
    std::vector<AutopilotChase> chases;
    const Vector3 hunter{-50, 0, 0};
    chase.Look(Wild(0.0, hunter, {{"Zebra", {-60, 0, -5}, "Escape"}}), {"Zebra"}, {}, chases);
    const auto aim = chase.Look(Wild(0.5, hunter, {{"Zebra", {-60, 0, -3}, "Escape"}}), {"Zebra"}, {}, chases);
    ASSERT_TRUE(aim);
    EXPECT_GT(aim->z, -3.0f + 1.0f) << "ahead of the zebra running toward +z";
    EXPECT_LT(aim->z, -3.0f + 4.0f * 3.0f + 0.01f) << "no further than 3 s ahead";
    EXPECT_TRUE(chases.empty());
}

TEST(ChasePlannerTest, ChoosesTheNearestWantedFreeAnimalAndGivesUpAfterAWhile)
{
    ChasePlanner chase;
    std::vector<AutopilotChase> chases;
    const Vector3 hunter{-50, 0, 0};
    const std::vector<AutopilotView::Animal> animals = {
        {"Cow", {-52, 0, 0}, "Escape"},     // not wanted
        {"Zebra", {-51, 0, 1}, "Hunted"},   // already caught
        {"Zebra", {-58, 0, 0}, "Wander"},   // the one
        {"Zebra", {-70, 0, 10}, "Wander"},  // farther
    };
    auto aim = chase.Look(Wild(0.0, hunter, animals), {"Zebra"}, {}, chases);
    ASSERT_TRUE(aim);
    EXPECT_NEAR(aim->x, -58.0f, 0.01f);
    EXPECT_NEAR(aim->z, 0.0f, 0.01f);
    // Still not caught past the give-up time: it is left alone and the next one chased.
    aim = chase.Look(Wild(ChasePlanner::kGiveUpSeconds + 0.5, hunter, animals), {"Zebra"}, {}, chases);
    ASSERT_EQ(chases.size(), 1u);
    EXPECT_FALSE(chases[0].caught);
    EXPECT_EQ(chases[0].kind, "Zebra");
    EXPECT_EQ(chases[0].level, 3);
    EXPECT_DOUBLE_EQ(chases[0].sighted, 0.0);
    ASSERT_TRUE(aim);
    EXPECT_NEAR(aim->x, -70.0f, 0.01f) << "the given-up zebra is left alone";
    // A catch of its kind ends the chase as caught.
    chase.Look(Wild(ChasePlanner::kGiveUpSeconds + 1.0, hunter, animals), {"Zebra"}, {"Zebra"}, chases);
    ASSERT_EQ(chases.size(), 2u);
    EXPECT_TRUE(chases[1].caught);
}

// The animals reply names the state of an animal the lasso has taken "Animal State Catch": the
// chase after it is won at that moment, and it is no one's next target while it is pulled in.
TEST(ChasePlannerTest, AnAnimalTheLassoTookEndsItsChaseAsCaughtAndIsNotChasedAgain)
{
    ChasePlanner chase;
    std::vector<AutopilotChase> chases;
    const Vector3 hunter{-50, 0, 0};
    chase.Look(Wild(0.0, hunter, {{"Zebra", {-53, 0, 0}, "Animal State Escape"}, {"Zebra", {-65, 0, 5}, "Animal State Walk"}}),
               {"Zebra"}, {}, chases);
    ASSERT_TRUE(chase.chasing());
    // Taken, though the backpack has not counted it yet.
    const auto aim = chase.Look(
        Wild(0.5, hunter, {{"Zebra", {-52, 0, 0}, "Animal State Catch"}, {"Zebra", {-65, 0, 5}, "Animal State Walk"}}),
        {"Zebra"}, {}, chases);
    ASSERT_EQ(chases.size(), 1u);
    EXPECT_TRUE(chases[0].caught);
    EXPECT_DOUBLE_EQ(chases[0].ended, 0.5);
    ASSERT_TRUE(aim);
    EXPECT_NEAR(aim->x, -65.0f, 0.01f) << "the next zebra, not the one in the lasso";
    // The backpack counts it on the next look: the chase after the next zebra is not credited with it.
    chase.Look(Wild(1.0, hunter, {{"Zebra", {-65, 0, 5}, "Animal State Walk"}}), {"Zebra"}, {"Zebra"}, chases);
    EXPECT_EQ(chases.size(), 1u);
    EXPECT_TRUE(chase.chasing());
    // A zebra caught without being seen in the lasso still ends the chase as caught.
    chase.Look(Wild(1.5, hunter, {{"Zebra", {-64, 0, 5}, "Animal State Walk"}}), {"Zebra"}, {"Zebra"}, chases);
    ASSERT_EQ(chases.size(), 2u);
    EXPECT_TRUE(chases[1].caught);
    // Only one animal in the lasso and nothing else in sight: nothing to run for.
    ChasePlanner alone;
    std::vector<AutopilotChase> none;
    EXPECT_FALSE(alone.Look(Wild(0.0, hunter, {{"Zebra", {-52, 0, 0}, "Animal State Catch"}}), {"Zebra"}, {}, none));
    EXPECT_FALSE(alone.chasing());
}

TEST(AutopilotTelemetryTest, WritesTheFileTheReportReads)
{
    AutopilotTelemetry t;
    t.seed = 18446744073709551615ull;
    t.milestones = {{"tutorial:FirstCatch", 12.5, 1, 0, 3, 0}, {"level:2", 100.1, 2, 5, 10, 7}};
    t.samples = {{0.0, 0, 10, 0, 0}, {5.0, 1, 0, 2, 0}};
    t.chases = {{"Cow", 1, 3.25, 7.0, true}};
    t.idleByLevel = {0.0, 12.5};
    t.reached = "level:2";
    t.time = 100.1;
    EXPECT_EQ(AutopilotTelemetry::MilestoneJson(t.milestones[0]),
              R"({"milestone":"tutorial:FirstCatch","time":12.5,"level":1,"cash":0,"caught":3,"sold":0})");
    const nlohmann::json file = nlohmann::json::parse(t.ToJson());
    EXPECT_EQ(file.at("seed").get<std::uint64_t>(), t.seed);
    EXPECT_EQ(file.at("reached"), "level:2");
    EXPECT_EQ(file.at("time").get<double>(), 100.1) << "the shortest text that reads back the same";
    EXPECT_EQ(file.at("milestones").size(), 2u);
    EXPECT_EQ(file.at("milestones")[1].at("sold"), 7);
    EXPECT_EQ(file.at("samples")[1], nlohmann::json::parse("[5.0,1,0,2,0]"));
    EXPECT_EQ(file.at("chases")[0].at("sighted").get<double>(), 3.25);
    EXPECT_EQ(file.at("chases")[0].at("caught"), true);
    EXPECT_EQ(file.at("idleByLevel"), nlohmann::json::parse("[0.0,12.5]"));
    EXPECT_NE(t.ToJson().find("\"time\":100.1,"), std::string::npos) << t.ToJson();
}

TEST(AutopilotRunTest, ReadsItsFlags)
{
    struct Case {
        std::vector<std::string> args;
        bool ok;
        AutopilotGoal::Kind kind;
        int level;
        double most;
    };
    const Case cases[] = {
        {{"--until", "exit"}, true, AutopilotGoal::Kind::Exit, 0, 5400.0},
        {{"--until", "tutorial"}, true, AutopilotGoal::Kind::Tutorial, 0, 5400.0},
        {{"--until", "level=3"}, true, AutopilotGoal::Kind::Level, 3, 5400.0},
        {{"--until", "level="}, false, AutopilotGoal::Kind::Exit, 0, 5400.0},
        {{"--until", "level=-1"}, false, AutopilotGoal::Kind::Exit, 0, 5400.0},
        {{"--until", "level=99999999"}, false, AutopilotGoal::Kind::Exit, 0, 5400.0},
        {{"--until", "levels"}, false, AutopilotGoal::Kind::Exit, 0, 5400.0},
        {{"--most", "90.5"}, true, AutopilotGoal::Kind::Exit, 0, 90.5},
        {{"--most", "0"}, false, AutopilotGoal::Kind::Exit, 0, 5400.0},
        {{"--most", "nan"}, false, AutopilotGoal::Kind::Exit, 0, 5400.0},
        {{"--most", "10s"}, false, AutopilotGoal::Kind::Exit, 0, 5400.0},
        {{"--most", "86401"}, false, AutopilotGoal::Kind::Exit, 0, 5400.0},
    };
    for (const Case& c : cases) {
        AutopilotRun::Options options;
        std::string problem;
        std::size_t next = 1;
        const bool taken = AutopilotRun::TakeArgument(c.args[0], [&] { return c.args.at(next++); }, options, problem);
        EXPECT_TRUE(taken) << c.args[0];
        EXPECT_EQ(problem.empty(), c.ok) << c.args[0] << " " << c.args[1] << ": " << problem;
        EXPECT_EQ(options.goal.kind, c.kind) << c.args[1];
        EXPECT_EQ(options.goal.level, c.level) << c.args[1];
        EXPECT_EQ(options.most, c.most) << c.args[1];
    }
    AutopilotRun::Options options;
    std::string problem;
    EXPECT_FALSE(AutopilotRun::TakeArgument("--script", [] { return std::string("x"); }, options, problem));
    EXPECT_TRUE(AutopilotRun::TakeArgument("--autopilot", [] { return std::string(); }, options, problem));
    EXPECT_TRUE(options.on);
}
