// The agent state machine: the order of actions, decisions, exits and enters within a step.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/agent/Actions.h"
#include "core/agent/Agent.h"
#include "core/agent/Decisions.h"
#include "core/agent/State.h"
#include "engine/app/Application.h"
#include "engine/store/MemoryStore.h"

namespace {

using Log = std::vector<std::string>;

// Shared assets: they log what they are asked, never keep per-agent values.
struct LoggingAction : Actions {
    // Points to the fixture's list, which the decisions share, so a single sequence shows how
    // calls to different assets interleave. It is null after creation and has to be set before the
    // agent reaches this action.
    Log* log = nullptr;
    void OnStateEnter(Agent&) override { log->push_back(name() + ".enter"); }
    void OnStateExit(Agent&) override { log->push_back(name() + ".exit"); }
    void Act(Agent&) override { log->push_back(name() + ".act"); }
};

struct ScriptedDecision : Decisions {
    Log* log = nullptr;
    bool answer = false;
    void OnStateEnter(Agent&) override { log->push_back(name() + ".enter"); }
    bool Decide(Agent&) override
    {
        // Logged before answering, so a decision that says false still leaves a trace of having
        // been asked.
        log->push_back(name() + ".decide");
        return answer;
    }
    void OnStateExit(Agent&) override { log->push_back(name() + ".exit"); }
};

// Builds one agent in an otherwise empty scene. A test makes its states, enters one, starts the
// machine and then compares the log after whole steps.
struct AgentTest : testing::Test {
    engine::Application app{std::make_unique<engine::MemoryStore>()};
    Agent* agent = nullptr;
    Log log;
    State* remain = nullptr;

    void SetUp() override
    {
        // The fixed step equals the frame length used by Step, so each call there advances the
        // physics by exactly one step.
        app.time().SetFixedDeltaTime(0.25f);
        // An ordinary state asset serves as the marker for "stay where you are". The agent has to
        // be given this same object, as the transitions name it by pointer.
        remain = &app.assets().Create<State>("Remain");
        app.AddScene({"s", [this](engine::Scene& s) {
                          // Runs when the scene is loaded, so the agent pointer is null until the
                          // LoadScene call below.
                          agent = &s.CreateObject("Cow").AddComponent<Agent>();
                          agent->remainState = remain;
                      }});
        app.LoadScene(0);
    }
    // A state named `name` with one action "<name>a".
    State& MakeState(const std::string& name)
    {
        State& state = app.assets().Create<State>(name);
        auto& action = app.assets().Create<LoggingAction>(name + "a");
        action.log = &log;
        state.actions.push_back(&action);
        return state;
    }
    // The decision logs under its bare name, while a state's action has an "a" added, which tells
    // the two apart in the expected logs.
    ScriptedDecision& MakeDecision(const std::string& name, bool answer)
    {
        auto& decision = app.assets().Create<ScriptedDecision>(name);
        decision.log = &log;
        decision.answer = answer;
        return decision;
    }
    // Entering logs the enter calls, so the log is cleared to let a test begin empty. The machine
    // is still paused afterwards: StartBehaviour is needed before a step runs anything.
    void Enter(State& state)
    {
        agent->initialState = &state;
        agent->SetStateOnStart();
        log.clear();
    }
    void Step() { app.Frame(0.25); }  // one physics step
};

// One row of answers for the two transitions of state A, with the state and the exact call order
// they must lead to.
struct TransitionCase {
    const char* name;
    bool firstAnswer;   // first transition: true -> B, false -> remain
    bool secondAnswer;  // second transition: true -> remain, false -> C or remain
    bool secondFalseIsC;
    const char* finalState;
    Log log;
};

class AgentTransitionTest : public AgentTest, public testing::WithParamInterface<TransitionCase> {};

}  // namespace

TEST_F(AgentTest, EveryAgentCarriesBothBlackboardsAndStartsPaused)
{
    EXPECT_NE(agent->customerValus, nullptr);
    EXPECT_NE(agent->animalValues, nullptr);
    EXPECT_FALSE(agent->isUpdateingStateValid);
    EXPECT_EQ(agent->currentState, nullptr);
    Step();  // nothing to run, nothing breaks
}

// State A holds two transitions; every one is decided and applied in the same step, against the
// state the agent is in by then.
TEST_P(AgentTransitionTest, AllTransitionsOfTheStepsStateApply)
{
    const TransitionCase& c = GetParam();
    State& a = MakeState("A");
    State& b = MakeState("B");
    State& cState = MakeState("C");
    // A transition lists its decision, then the state for true, then the state for false.
    a.transitions.push_back({&MakeDecision("d1", c.firstAnswer), &b, remain});
    a.transitions.push_back({&MakeDecision("d2", c.secondAnswer), remain, c.secondFalseIsC ? &cState : remain});
    Enter(a);
    agent->StartBehaviour();

    Step();
    // In the first case d1 sends the agent from A to B at once, yet A's second transition is still
    // asked. Its false answer then moves the agent from B to C, so B is entered and left without
    // acting, and d2 decides after it has already been told of the exit.
    EXPECT_EQ(log, c.log);
    EXPECT_EQ(agent->currentState->name(), c.finalState);

    log.clear();
    Step();  // the new state's actions first run in the next step
    // Just the first entry is compared, because what follows depends on the final state: B and C
    // have no transitions, while A asks its decisions again.
    EXPECT_EQ(log.front(), std::string(c.finalState) + "a.act");
}

// The case's name becomes part of the test's name, so it may hold only letters and digits, and no
// two cases may share one.
INSTANTIATE_TEST_SUITE_P(
    Cases, AgentTransitionTest,
    testing::Values(
        TransitionCase{"LaterRealTargetOverrides", true, false, true, "C",
                       {"Aa.act", "d1.decide", "Aa.exit", "d1.exit", "d2.exit", "Ba.enter", "d2.decide", "Ba.exit",
                        "Ca.enter"}},
        TransitionCase{"LaterRemainKeepsTheSwitch", true, false, false, "B",
                       {"Aa.act", "d1.decide", "Aa.exit", "d1.exit", "d2.exit", "Ba.enter", "d2.decide"}},
        TransitionCase{"NoSwitch", false, true, true, "A", {"Aa.act", "d1.decide", "d2.decide"}}),
    [](const testing::TestParamInfo<TransitionCase>& info) { return std::string(info.param.name); });

// A target equal to the current state is a real switch, unlike the remain marker, so the exit and
// enter calls run again in every step.
TEST_F(AgentTest, ATransitionToTheCurrentStateExitsAndReentersItEveryStep)
{
    State& a = MakeState("A");
    a.transitions.push_back({&MakeDecision("d", true), &a, remain});
    Enter(a);
    agent->StartBehaviour();
    Step();
    Step();
    const Log once = {"Aa.act", "d.decide", "Aa.exit", "d.exit", "Aa.enter", "d.enter"};
    Log twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(log, twice);
}

TEST_F(AgentTest, SetStateOnStartEntersTheInitialStateWithoutExitingTheCurrentOne)
{
    State& a = MakeState("A");
    a.transitions.push_back({&MakeDecision("d", false), remain, remain});
    State& b = MakeState("B");
    Enter(b);
    agent->initialState = &a;
    agent->SetStateOnStart();
    // No "Ba.exit" appears although the agent was in B: this call replaces the state without
    // telling the old one.
    EXPECT_EQ(log, (Log{"Aa.enter", "d.enter"}));
    EXPECT_EQ(agent->currentState, &a);
}

TEST_F(AgentTest, APausedMachineRunsNothingButStillTakesDirectTransitions)
{
    State& a = MakeState("A");
    State& b = MakeState("B");
    a.transitions.push_back({&MakeDecision("d", true), &b, remain});
    Enter(a);
    Step();
    EXPECT_TRUE(log.empty()) << "not started";

    agent->TransitionToState(remain);
    EXPECT_TRUE(log.empty()) << "the marker changes nothing";
    // A direct transition takes effect at once, with its exit and enter calls, even though the
    // machine was never started.
    agent->TransitionToState(&b);
    EXPECT_EQ(log, (Log{"Aa.exit", "d.exit", "Ba.enter"}));

    agent->StartBehaviour();
    agent->SetUpdatingStateStatus(false);
    log.clear();
    Step();
    EXPECT_TRUE(log.empty()) << "paused";

    agent->SetUpdatingStateStatus(true);
    // Four frames of 0.125 make 0.5 seconds, which is two fixed steps of 0.25. Two acts, not four,
    // show that the machine follows the physics steps and not the frames.
    for (int frame = 0; frame < 4; ++frame) app.Frame(0.125);  // two physics steps in four frames
    EXPECT_EQ(log, (Log{"Ba.act", "Ba.act"}));
    EXPECT_EQ(agent->currentState, &b);
}

