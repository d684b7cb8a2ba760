// Chases on open wild ground with each kind's own escape data: a hunter at 6 m/s who runs in the
// animal's footsteps against one who cuts across its swerves. The view cone and the catch rule
// are the game's: the animal must stay within the cone's reach and half-angle, seen from the
// cone's node at the hunter's heels, for the kind's whole catch time; once it leaves, the catch
// bar is gone and the chase is lost.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include "animals/AnimalKind.h"
#include "animals/behaviour/Animal_EscapeAction.h"
#include "content/AnimalContent.h"
#include "content/ViewConeContent.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "tests/animals/behaviour/AnimalBehaviourFixture.h"

namespace {

using engine::Vector3;

constexpr float kHunterSpeed = 6.0f;  // on foot, before any speed upgrade
constexpr double kStep = 1.0 / 60.0;
constexpr float kAimsAtItWithin = 5.0f;     // metres
constexpr float kFootstep = 0.3f;           // metres: a footstep this near is reached
constexpr float kCloseBehind = 2.0f;        // metres: nearer than this the hunter only keeps up

enum class Chaser {
    StraightBehind,  // runs in the animal's footsteps: takes every swerve it takes
    CutsCorners,     // runs straight at the animal: across the inside of its swerves
};

Vector3 Flat(Vector3 v)
{
    v.y = 0.0f;
    return v;
}

struct ChaseResult {
    int chases = 0;
    int lost = 0;
    double caughtSeconds = 0.0;  // summed over the catches
};

struct ChaseTest : AnimalBehaviourTest {
    Animal_EscapeAction escape;

    void BuildGround(engine::NavMeshDescription& ground) override
    {
        ground.regions.clear();  // no edges or jump points within any chase's reach
        ground.regions.push_back({.min = {-400.0f, -400.0f}, .max = {400.0f, 400.0f}, .area = kWildHuntAreaIndex});
    }

    // One chase: the animal sighted `distance` ahead of a running hunter, `bearing` degrees off
    // the hunter's heading, running away. Whether it was caught, and after how long.
    bool Chase(Chaser chaser, float distance, float bearing, double& seconds)
    {
        const ViewConeTuning& cone = HunterViewConeValues();
        const float halfAngle = cone.viewAngle * 0.5f;
        Vector3 facing(0, 0, 1);
        const Vector3 start(0, 0, 0);
        hunter->SetPosition(start);
        const float a = bearing * engine::Mathf::Deg2Rad;
        const Vector3 toAnimal(std::sin(a), 0.0f, std::cos(a));
        body().SetPosition(start + facing * cone.nodePosition.z + toAnimal * distance);  // from the cone's node
        body().SetRotation(engine::Quaternion::LookRotation(toAnimal, Vector3::up()));
        values().escapeAccelerationTime = 0.0f;
        escape.OnStateEnter(*agent);

        std::deque<Vector3> footsteps;  // where the animal has been and the hunter has not yet
        for (double t = 0.0; t < 60.0; t += kStep) {
            const Vector3 before = body().position();
            escape.Act(*agent);
            app.Frame(kStep);
            const Vector3 animal = body().position();
            const float animalSpeed = (animal - before).Magnitude() / static_cast<float>(kStep);
            footsteps.push_back(animal);

            // Near it, any player steers at the animal itself.
            const float gap = Flat(animal - hunter->position()).Magnitude();
            Vector3 aim = animal;
            if (chaser == Chaser::StraightBehind && gap > kAimsAtItWithin) {
                while (footsteps.size() > 1 && Flat(footsteps.front() - hunter->position()).Magnitude() < kFootstep)
                    footsteps.pop_front();
                aim = footsteps.front();
            }
            const Vector3 heading = Flat(aim - hunter->position());
            if (heading.Magnitude() > 1e-4f) facing = heading.Normalized();
            // Close behind, the thumb eases off so the hunter does not run over the animal.
            const float speed = gap > kCloseBehind ? kHunterSpeed : std::min(kHunterSpeed, animalSpeed);
            hunter->SetPosition(hunter->position() + facing * (speed * static_cast<float>(kStep)));

            // The cone's node sits at the hunter's heels.
            const Vector3 node = hunter->position() + facing * cone.nodePosition.z;
            Vector3 inCone = animal - node;
            inCone.y = 0.0f;
            const float angle = Vector3::Angle(facing, inCone.Normalized());
            if (inCone.Magnitude() > cone.viewRadius || angle >= halfAngle) {
                seconds = t;
                return false;
            }
            if (t + kStep >= data->catchTime) {
                seconds = t + kStep;
                return true;
            }
        }
        seconds = 60.0;
        return false;
    }

    ChaseResult Chases(AnimalKind kind, Chaser chaser, void (*tweak)(AnimalData&) = nullptr)
    {
        AnimalContent content = CreateAnimalContent(app.assets());
        data = content.datas.at(kind);
        values().data = data;
        if (tweak) tweak(*data);
        ChaseResult result;
        for (float distance : {3.0f, 4.5f, 6.0f, 7.0f, 7.5f})
            for (float bearing : {-20.0f, 0.0f, 20.0f})
                for (int repeat = 0; repeat < 3; ++repeat) {
                    double seconds = 0.0;
                    ++result.chases;
                    if (Chase(chaser, distance, bearing, seconds)) result.caughtSeconds += seconds;
                    else ++result.lost;
                }
        return result;
    }
};

// Each kind chased from 3 to 7.5 m behind it, straight ahead or 20 degrees aside, three times.
TEST_F(ChaseTest, LaterKindsShakeOffAHunterInTheirFootstepsButNotOneWhoCutsAcross)
{
    struct Case {
        AnimalKind kind;
        float leastLost;  // share of the chases a hunter in its footsteps loses, at least ...
        float mostLost;   // ... and at most
    };
    const Case cases[] = {
        {AnimalKind::Cow, 0.0f, 0.0f},       {AnimalKind::Giraffe, 0.0f, 0.0f},
        {AnimalKind::Zebra, 0.0f, 0.5f},     {AnimalKind::Ostrich, 0.0f, 0.5f},
        {AnimalKind::Elephant, 0.0f, 0.0f},  // big and slow
        {AnimalKind::Gemsbok, 0.3f, 0.95f},  {AnimalKind::Peacock, 0.3f, 0.95f},
        {AnimalKind::Rhino, 0.3f, 0.95f},
    };
    for (const Case& c : cases) {
        const ChaseResult behind = Chases(c.kind, Chaser::StraightBehind);
        const ChaseResult across = Chases(c.kind, Chaser::CutsCorners);
        const float lost = static_cast<float>(behind.lost) / static_cast<float>(behind.chases);
        RecordProperty(std::string(AnimalKindTunings()[static_cast<int>(c.kind)].name) + "LostInFootsteps",
                       std::to_string(behind.lost) + "/" + std::to_string(behind.chases));
        EXPECT_GE(lost, c.leastLost) << AnimalKindTunings()[static_cast<int>(c.kind)].name << " lost " << behind.lost
                                     << " of " << behind.chases << " chases in its footsteps";
        EXPECT_LE(lost, c.mostLost) << AnimalKindTunings()[static_cast<int>(c.kind)].name << " lost " << behind.lost
                                    << " of " << behind.chases << " chases in its footsteps";
        EXPECT_EQ(across.lost, 0) << AnimalKindTunings()[static_cast<int>(c.kind)].name
                                  << " got away from a hunter running straight at it";
    }
}

// The last kinds outrun the hunter on a straight line, above 6 m/s from the first step of an
// escape to its cruise; the first ones never do.
TEST_F(ChaseTest, OnlyTheLastKindsRunFasterThanTheHunter)
{
    AnimalContent content = CreateAnimalContent(app.assets());
    for (const AnimalKindTuning& k : AnimalKindTunings()) {
        const AnimalData& d = *content.datas.at(k.kind);
        const bool fast = k.availabilityLevel >= 6;
        EXPECT_EQ(d.escapeNormalSpeed > kHunterSpeed, fast) << k.name;
        EXPECT_EQ(d.startEscapeSpeed > kHunterSpeed, fast) << k.name;
        // Running straight at it still gains on it whenever it swerves, even by the least angle.
        const float leastSwerve = std::fabs(d.escapeDirOffetRange.ranges.front().y);
        EXPECT_LT(d.escapeNormalSpeed * std::cos(leastSwerve * engine::Mathf::Deg2Rad), kHunterSpeed) << k.name;
    }
}

}  // namespace
