/*
 * Builds what a ranch customer is made of: shared tuning data, a dust prefab, a graph of behaviour
 * states, an animator controller and the prefab that joins them. CreateCustomerContent makes the
 * parts in order of need: the dust before the data that points at it, and data, graph and
 * controller before the prefab whose builder captures them. The graph decides what a customer does
 * and the controller how it looks; they are separate structures that meet in the components of the
 * built object. The parts live in the asset registry under fixed names, so a later call finds
 * those of the first.
 */
#include "content/CustomerContent.h"

#include <cstddef>
#include <iterator>
#include <memory>

#include "animals/NavMeshAreas.h"
#include "core/agent/State.h"
#include "core/pool/ParticleSystemSource.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/Assets.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "ranch/customer/Customer.h"
#include "ranch/customer/CustomerAnimationHelper.h"
#include "ranch/customer/CustomerData.h"
#include "ranch/customer/CustomerValus.h"
#include "ranch/customer/behaviour/CustomerBehaviourHelper.h"
#include "ranch/customer/behaviour/Customer_BuyAction.h"
#include "ranch/customer/behaviour/Customer_BuyToIdleDecision.h"
#include "ranch/customer/behaviour/Customer_BuyToPayOutDecision.h"
#include "ranch/customer/behaviour/Customer_EnterMarketAction.h"
#include "ranch/customer/behaviour/Customer_EnterToBuyDecision.h"
#include "ranch/customer/behaviour/Customer_ExitAction.h"
#include "ranch/customer/behaviour/Customer_IdleAction.h"
#include "ranch/customer/behaviour/Customer_IdleToEnterDecision.h"
#include "ranch/customer/behaviour/Customer_IdleToExitDecision.h"
#include "ranch/customer/behaviour/Customer_IdleToPayOutDecision.h"
#include "ranch/customer/behaviour/Customer_PayOutAction.h"
#include "ranch/customer/behaviour/Customer_PayOutToIdleDecision.h"

namespace {

using C = engine::AnimatorController;
using engine::Vector3;

// This name has two jobs: it is the target that means "stay" in the transitions, and its presence
// in the registry tells CreateCustomerStateGraph that the graph has been built.
constexpr const char* kRemain = "Customer State Remain";

// ---------------------------------------------------------------- tuning

// One or two shopping actions: a look at the animals, maybe a walk to another spot and a
// second look, so a sale is not held up for long.
constexpr float kBuyActionRangeMin = 1.0f;
constexpr float kBuyActionRangeMax = 3.0f;

// A brisk walk; customers turn quickly so they never circle their spot.
constexpr float kWalkSpeed = 3.5f;
// From rest, full speed is reached in about 0.44 s (3.5 / 8).
constexpr float kWalkAcceleration = 8.0f;
// At 540 degrees a second a half turn takes a third of a second.
constexpr float kWalkAngularSpeed = 540.0f;
constexpr float kStoppingDistance = 0.1f;

// A person's box: 0.6 m across the shoulders, 1.8 m tall, 0.5 m deep (the pay line spaces
// customers by half that depth).
constexpr Vector3 kBodySize{0.6f, 1.8f, 0.5f};

constexpr int kPoolSize = 6;  // a few pastures' worth of customers at once

// Also the time of the event that ends a look, so changing it changes how long a customer shops.
constexpr float kShopClipLength = 1.5f;  // one look at the animals
constexpr float kWalkClipLength = 1.0f;  // one stride, a footstep at each half

// Shirts, worn in turn by the copies of the template.
constexpr engine::Color kShirtColours[] = {
    {0.86f, 0.33f, 0.29f},  // red
    {0.27f, 0.51f, 0.80f},  // blue
    {0.96f, 0.76f, 0.26f},  // yellow
    {0.38f, 0.69f, 0.42f},  // green
    {0.62f, 0.42f, 0.75f},  // violet
    {0.95f, 0.58f, 0.31f},  // orange
};

// ---------------------------------------------------------------- assets

CustomerData& MakeData(engine::Assets& assets, ParticleSystemSource* dust)
{
    // Data that already exists is returned as it is, and dust is then ignored.
    if (auto* found = assets.Find<CustomerData>("CustomerData")) return *found;
    CustomerData& data = assets.Create<CustomerData>("CustomerData");
    data.buyActionRange = {kBuyActionRangeMin, kBuyActionRangeMax};
    // Points at the component on the dust prefab itself, so the prefab must last as long as this
    // data is in use.
    data.footStepParticle = dust;
    return data;
}

engine::Prefab& FootStepDust(engine::Assets& assets)
{
    if (auto* found = assets.Find<engine::Prefab>("CustomerFootStepDust")) return *found;
    return assets.CreatePrefab("CustomerFootStepDust", [](engine::GameObject& root) {
        auto& effect = root.AddComponent<engine::ParticleSystem>();
        effect.duration = 0.3f;  // a small puff per step
        effect.startLifetime = 0.3f;
        // One run of 0.3 s at 16 a second emits about five particles (4.8), and the last of them
        // is gone by 0.6 s.
        effect.rateOverTime = 16.0f;
        auto& source = root.AddComponent<ParticleSystemSource>();
        source.particle = &effect;
        source.initialPoolSize = 6;  // about one puff in the air per walking customer
    });
}

engine::AnimationEvent Event(float time, const char* functionName) { return {.time = time, .functionName = functionName}; }

// The event sits at the very end of a looping clip: a full pass of 1.5 s raises it, and a clip
// left early does not. The state has no transitions of its own; it is left through the layer's
// any-state transitions.
C::State ShopState(const char* name, const char* clip)
{
    return {.name = name,
            .clip = {.name = clip,
                     .length = kShopClipLength,
                     .loop = true,
                     .events = {Event(kShopClipLength, CustomerAnimationHelper::kBuyActionDoneEvent)}}};
}

// Runs for a new root object and fills it in. The agent, renderer and animator are added before
// Customer, which keeps their addresses. The agent and Customer go on the root, and what is drawn
// goes on the "Model" child.
void BuildCustomer(engine::GameObject& root, const CustomerStateGraph& graph, CustomerData& data,
                   const C& controller, const engine::Color& shirt)
{
    auto& nav = root.AddComponent<engine::NavMeshAgent>();
    nav.areaMask = AreaMask(NavMeshAreas::Walkable);
    nav.speed = kWalkSpeed;
    nav.acceleration = kWalkAcceleration;
    nav.angularSpeed = kWalkAngularSpeed;
    nav.stoppingDistance = kStoppingDistance;
    // Half the shoulder width, 0.3 m; the depth of the box plays no part in the agent's size.
    nav.radius = 0.5f * kBodySize.x;
    nav.height = kBodySize.y;

    engine::GameObject& model = root.CreateChild("Model");
    auto& renderer = model.AddComponent<engine::MeshRenderer>();
    renderer.model = "Customer";
    // The box is raised by half its height, so with a centre at 0.9 and a half height of 0.9 it
    // runs from the ground at 0 to 1.8.
    renderer.modelBounds = engine::Bounds::FromCenterExtents({0.0f, 0.5f * kBodySize.y, 0.0f}, kBodySize * 0.5f);
    renderer.color = shirt;
    auto& animator = model.AddComponent<engine::Animator>();
    animator.SetController(&controller);

    auto& customer = root.AddComponent<Customer>();
    customer.initialPoolSize = kPoolSize;
    // States are shared assets: the copies of the prefab point at one graph, so a change to a
    // state reaches them all and nothing that belongs to a single customer can be kept there.
    customer.initialState = graph.initialState;
    customer.remainState = graph.remainState;
    customer.navMeshAgent = &nav;
    customer.myAnimator = &animator;
    customer.myRendere = &renderer;
    // Names the same area as the agent's mask above; the two have to be changed together.
    customer.customerArea = NavMeshAreas::Walkable;
    // Customer must have created customerValus by the time AddComponent returns, since it is
    // dereferenced here.
    customer.customerValus->data = &data;
    // Placed beside the animator, whose clips use the event names this helper defines.
    model.AddComponent<CustomerAnimationHelper>().customer = &customer;
}

}  // namespace

// Idle is the hub: it leads to entering the market, to paying and to leaving. A full visit can run
// Idle, EnterMarket, Buy, PayOut, Idle, Exit; a customer may also go from Buy back to Idle and pay
// from there.
CustomerStateGraph CreateCustomerStateGraph(engine::Assets& assets)
{
    CustomerStateGraph graph;
    // Finding this one state is taken to mean that the whole graph exists. The other five are then
    // fetched by name without a check, so their names must match those used for creation below.
    if (State* remain = assets.Find<State>(kRemain)) {
        graph.remainState = remain;
        graph.idleState = assets.Find<State>("Customer State Idle");
        graph.enterMarketState = assets.Find<State>("Customer State EnterMarket");
        graph.buyState = assets.Find<State>("Customer State Buy");
        graph.payOutState = assets.Find<State>("Customer State PayOut");
        graph.exitState = assets.Find<State>("Customer State Exit");
        graph.initialState = graph.idleState;
        return graph;
    }

    // The behaviours: one shared asset each.
    auto& idle = assets.Create<Customer_IdleAction>("Customer_IdleAction");
    auto& enterMarket = assets.Create<Customer_EnterMarketAction>("Customer_EnterMarketAction");
    auto& buy = assets.Create<Customer_BuyAction>("Customer_BuyAction");
    auto& payOut = assets.Create<Customer_PayOutAction>("Customer_PayOutAction");
    auto& exit = assets.Create<Customer_ExitAction>("Customer_ExitAction");
    auto& idleToEnter = assets.Create<Customer_IdleToEnterDecision>("Customer_IdleToEnterDecision");
    auto& enterToBuy = assets.Create<Customer_EnterToBuyDecision>("Customer_EnterToBuyDecision");
    auto& buyToIdle = assets.Create<Customer_BuyToIdleDecision>("Customer_BuyToIdleDecision");
    auto& buyToPayOut = assets.Create<Customer_BuyToPayOutDecision>("Customer_BuyToPayOutDecision");
    auto& idleToPayOut = assets.Create<Customer_IdleToPayOutDecision>("Customer_IdleToPayOutDecision");
    auto& payOutToIdle = assets.Create<Customer_PayOutToIdleDecision>("Customer_PayOutToIdleDecision");
    auto& idleToExit = assets.Create<Customer_IdleToExitDecision>("Customer_IdleToExitDecision");

    // The states; every false branch stays.
    State* remain = &assets.Create<State>(kRemain);
    // The states are all created before any is wired, because they refer to each other in a
    // circle: idle leads to paying and paying leads back to idle.
    graph.remainState = remain;
    graph.idleState = &assets.Create<State>("Customer State Idle");
    graph.enterMarketState = &assets.Create<State>("Customer State EnterMarket");
    graph.buyState = &assets.Create<State>("Customer State Buy");
    graph.payOutState = &assets.Create<State>("Customer State PayOut");
    graph.exitState = &assets.Create<State>("Customer State Exit");

    graph.idleState->actions = {&idle};
    // An entry reads: decision, state when it is true, state when it is false.
    graph.idleState->transitions = {{&idleToEnter, graph.enterMarketState, remain},
                                    {&idleToPayOut, graph.payOutState, remain},
                                    {&idleToExit, graph.exitState, remain}};

    graph.enterMarketState->actions = {&enterMarket};
    graph.enterMarketState->transitions = {{&enterToBuy, graph.buyState, remain}};

    graph.buyState->actions = {&buy};
    // Buying ends in one of two ways, back to idle or straight on to paying.
    graph.buyState->transitions = {{&buyToIdle, graph.idleState, remain}, {&buyToPayOut, graph.payOutState, remain}};

    graph.payOutState->actions = {&payOut};
    // Paying leads back to idle and not to the exit: the exit state is entered from idle alone, by
    // the idleToExit decision.
    graph.payOutState->transitions = {{&payOutToIdle, graph.idleState, remain}};

    // With no transitions the graph offers no way out of this state, so a customer that is used
    // again has to be given its initial state from outside.
    graph.exitState->actions = {&exit};

    // Not a sixth state but a second pointer to idle, as on the path that finds an existing graph.
    graph.initialState = graph.idleState;
    return graph;
}

engine::AnimatorController& CreateCustomerAnimator(engine::Assets& assets)
{
    if (auto* found = assets.Find<C>("CustomerAnimator")) return *found;
    C& c = assets.Create<C>("CustomerAnimator");
    // Customer_IsIdle starts true, so a customer that stands before anything has set the
    // parameters gets the plain idle look and not a left or right one.
    c.parameters = {{.name = "isMoving", .type = C::ParameterType::Bool},
                    {.name = "isWalking", .type = C::ParameterType::Bool},
                    {.name = "Customer_IsIdle", .type = C::ParameterType::Bool, .boolValue = true},
                    {.name = "Customer_Shop", .type = C::ParameterType::Int}};
    const C::Condition walking{.mode = C::ConditionMode::If, .parameter = "isWalking"};
    const C::Condition standing{.mode = C::ConditionMode::IfNot, .parameter = "isWalking"};
    const C::Condition idling{.mode = C::ConditionMode::If, .parameter = "Customer_IsIdle"};
    const C::Condition shopping{.mode = C::ConditionMode::IfNot, .parameter = "Customer_IsIdle"};
    // The integer is compared with half values so that whole numbers fall clearly on one side: -1
    // is below -0.5 and picks left, 1 is above 0.5 and picks right, and 0 matches neither. With 0
    // while shopping, no any-state transition of the standing layer applies and it keeps its
    // current state.
    const C::Condition left{.mode = C::ConditionMode::Less, .parameter = "Customer_Shop", .threshold = -0.5f};
    const C::Condition right{.mode = C::ConditionMode::Greater, .parameter = "Customer_Shop", .threshold = 0.5f};
    const engine::AnimationEvent firstStep = Event(0.25f * kWalkClipLength, CustomerAnimationHelper::kFootStepEvent);
    // The steps fall at 0.25 s and 0.75 s, so they stay half a second apart across the loop as
    // well: the next one comes at 1.25 s.
    const engine::AnimationEvent secondStep = Event(0.75f * kWalkClipLength, CustomerAnimationHelper::kFootStepEvent);

    C::Layer base{.name = "Base",
                  .states = {{.name = "Idle",
                              .clip = {.name = "Customer_Idle", .length = 2.0f, .loop = true},
                              .transitions = {{.destination = "Walk", .conditions = {walking}}}},
                             {.name = "Walk",
                              .clip = {.name = "Customer_Walk",
                                       .length = kWalkClipLength,
                                       .loop = true,
                                       .events = {firstStep, secondStep}},
                              .transitions = {{.destination = "Idle", .conditions = {standing}}}}},
                  .defaultState = "Idle"};
    // The standing layer follows the parameters: walking puts it aside; standing, it plays the
    // shop clip they name. A new look starts from the clip's beginning after every walk.
    C::Layer stand{.name = "Stand",
                   .states = {{.name = "Away", .clip = {.name = "Customer_Away", .length = 1.0f, .loop = true}},
                              ShopState("ShopIdle", "Customer_ShopIdle"),
                              ShopState("ShopLeft", "Customer_ShopLeft"),
                              ShopState("ShopRight", "Customer_ShopRight")},
                   .defaultState = "Away",
                   .defaultWeight = 1.0f,
                   .anyStateTransitions = {{.destination = "Away", .conditions = {walking}},
                                           {.destination = "ShopIdle", .conditions = {standing, idling}},
                                           {.destination = "ShopLeft", .conditions = {standing, shopping, left}},
                                           {.destination = "ShopRight", .conditions = {standing, shopping, right}}}};
    // The standing layer is addressed by its index, so base and stand must be listed in this
    // order. The assertion checks only the constant; the order of the list itself has to be kept
    // by hand, and a layer put in front of stand means changing both.
    static_assert(CustomerBehaviourHelper::kStandingLayer == 1, "the standing layer follows the base layer");
    c.layers = {base, stand};
    return c;
}

CustomerContent CreateCustomerContent(engine::Assets& assets)
{
    CustomerContent content;
    content.footStepDust = &FootStepDust(assets);
    // Needs the dust prefab made just above, since the data stores a pointer to that prefab's
    // particle source.
    content.data = &MakeData(assets, content.footStepDust->GetComponent<ParticleSystemSource>());
    content.graph = CreateCustomerStateGraph(assets);
    content.animator = &CreateCustomerAnimator(assets);
    content.prefab = assets.Find<engine::Prefab>("Customer");
    if (!content.prefab) {
        // Copies for the builder to capture by value: it is handed to the registry and may run
        // after this function has returned, when content is gone.
        const CustomerStateGraph graph = content.graph;
        CustomerData* data = content.data;
        const C* controller = content.animator;
        // The counter is held by a shared pointer so that copies of the builder advance the same
        // count; a plain captured number would be counted separately in each copy.
        auto next = std::make_shared<std::size_t>(0);  // the next shirt; copies are built in turn
        content.prefab = &assets.CreatePrefab("Customer", [graph, data, controller, next](engine::GameObject& root) {
            // The remainder wraps the count round the six colours: builds 0 to 5 go from red to
            // orange, and build 6 gives 6 % 6 = 0, red again.
            const engine::Color& shirt = kShirtColours[*next % std::size(kShirtColours)];
            ++*next;
            BuildCustomer(root, graph, *data, *controller, shirt);
        });
    }
    // Set outside the branch, so it is filled for a prefab that was found as well as for a new
    // one.
    content.customerPrefab = content.prefab->GetComponent<Customer>();
    return content;
}

// Builds or finds the whole set, not just the prefab. The reference outlives the temporary content
// because it names the component on the prefab held by the registry.
Customer& CreateCustomerPrefab(engine::Assets& assets) { return *CreateCustomerContent(assets).customerPrefab; }
