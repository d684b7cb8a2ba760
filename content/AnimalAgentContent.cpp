/*
 * Assembles the animals of the wild hunt: one prefab per kind, the animator controller they share,
 * a minimal state graph and the spawner object. CreateAnimalPrefabs fetches the controller, then
 * walks the kind tunings and has BuildAnimal put navigation, collider, animator, model and
 * catching parts on each new prefab. The resulting Animal is written back into its AnimalInfo, and
 * AddAnimalSpawner hands those same infos to the spawner. Assets are looked up by name before they
 * are created, so a repeated call reuses the first result along with whatever it was built from.
 */
#include "content/AnimalAgentContent.h"

#include <string>
#include <utility>
#include <vector>

#include "animals/AnimalData.h"
#include "animals/AnimalInfo.h"
#include "animals/AnimalValues.h"
#include "animals/agent/Animal.h"
#include "animals/spawning/AnimalSpawner.h"
#include "content/AnimalBehaviourContent.h"
#include "content/AnimalContent.h"
#include "content/AudioContent.h"
#include "content/RanchLayers.h"
#include "content/TutorialContent.h"
#include "content/WildHuntContent.h"
#include "core/agent/State.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/Assets.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "hunting/view/AnimalColliderHelper.h"

namespace {

using engine::Vector3;

// Body boxes (width, height, length in metres) that match the client's models closely enough
// for the view cone and the lasso; the neck sits at the front top of the box.
struct KindBody {
    // Besides the collider, this sets the agent's radius and height and the places of the neck,
    // health and lock points, so a change here moves all of them.
    Vector3 size;
    int poolSize;  // copies made at once: about the most of the kind a level keeps in the field
};

// The switch has no default label, so a compiler with that warning on can point out a kind added
// to the enum but not here. Such a kind gets the general body after the switch.
KindBody BodyOf(AnimalKind kind)
{
    switch (kind) {
        case AnimalKind::Cow: return {{0.9f, 1.4f, 1.9f}, 6};
        case AnimalKind::Giraffe: return {{0.9f, 3.6f, 1.6f}, 4};
        case AnimalKind::Zebra: return {{0.7f, 1.4f, 1.7f}, 4};
        case AnimalKind::Ostrich: return {{0.6f, 2.1f, 0.9f}, 4};
        case AnimalKind::Elephant: return {{1.6f, 2.8f, 2.8f}, 3};
        case AnimalKind::Gemsbok: return {{0.7f, 1.5f, 1.6f}, 3};
        case AnimalKind::Peacock: return {{0.5f, 1.0f, 1.0f}, 3};
        case AnimalKind::Rhino: return {{1.2f, 1.7f, 2.6f}, 3};
    }
    return {{1.0f, 1.5f, 2.0f}, 3};
}

// The point is a child of root, so it moves and turns with the animal, and the returned transform
// lives as long as that child does.
engine::Transform& AddPoint(engine::GameObject& root, const char* name, const Vector3& local)
{
    engine::GameObject& child = root.CreateChild(name);
    child.transform().SetLocalPosition(local);
    return child.transform();
}

// Puts one animal together on an empty root; info.animalData must be set, since the speeds are
// read from it straight away. For a cow of 0.9 by 1.4 by 1.9 the agent gets radius 0.45 and height
// 1.4, the box is centred at 0.7, the neck sits at height 1.19 and 0.76 forward, and the health
// and lock points at 1.8.
void BuildAnimal(engine::GameObject& root, AnimalInfo& info, const AnimalKindTuning& tuning,
                 const AnimalStateGraph& graph, const engine::AnimatorController& controller,
                 PlayerData& playerData, SplashData& splash, const TutorialSteps& tutorial)
{
    const KindBody body = BodyOf(info.animalKind);
    const AnimalData& data = *info.animalData;
    root.SetLayer(RanchLayers::Animal);

    auto& nav = root.AddComponent<engine::NavMeshAgent>();
    // Keeps the agent's paths to the area its info names.
    nav.areaMask = AreaMask(info.wildHuntArea);
    nav.speed = data.animalWalkSpeed;
    nav.acceleration = data.animalWalkAcceleration;
    nav.angularSpeed = data.animalWalkAngularSpeed;
    nav.autoTraverseOffMeshLink = false;  // links are jumped by the jump state
    nav.radius = 0.5f * body.size.x;
    nav.height = body.size.y;

    auto& shape = root.AddComponent<engine::BoxCollider>();
    shape.size = body.size;
    // The origin is at the feet, so the box is raised by half its height to stand on the ground.
    shape.center = {0.0f, 0.5f * body.size.y, 0.0f};
    shape.isTrigger = true;  // seen and caught, never pushes the hunter about

    auto& animator = root.AddComponent<engine::Animator>();
    animator.SetController(&controller);  // a pooled animal comes back to Idle: enabling rebinds it

    engine::GameObject& model = root.CreateChild("Model");
    auto& renderer = model.AddComponent<engine::MeshRenderer>();
    renderer.model = AnimalModelName(tuning);

    // Added after the agent and the animator because it keeps pointers to both; they sit on the
    // same object and so share its lifetime.
    auto& animal = root.AddComponent<Animal>();
    animal.initialPoolSize = body.poolSize;
    animal.initialState = graph.initialState;
    animal.remainState = graph.remainState;
    animal.navMeshAgent = &nav;
    animal.myAnimator = &animator;
    animal.playerData = &playerData;
    animal.myInfo = &info;
    animal.animalSplashData = &splash;
    animal.catchVibrationMilliseconds = DefaultHapticTuning().catchMilliseconds;
    // Cow and giraffe are the two kinds that carry a catch tutorial; the other kinds leave both
    // fields as Animal sets them.
    if (info.animalKind == AnimalKind::Cow) animal.firstCatchTutorial = tutorial.firstCatch;
    if (info.animalKind == AnimalKind::Giraffe) animal.secondCatchTutorial = tutorial.secondCatch;
    animal.animalNeck = &AddPoint(root, "Neck", {0.0f, 0.85f * body.size.y, 0.4f * body.size.z});
    animal.animalValues->data = info.animalData;
    animal.animalValues->hpPos = &AddPoint(root, "HPPos", {0.0f, body.size.y + 0.4f, 0.0f});
    auto& catchable = root.AddComponent<AnimalColliderHelper>();  // the cone finds it beside the shape
    catchable.animal = &animal;
    catchable.myCollider = &shape;
    catchable.animalLockPos = &AddPoint(root, "LockPos", {0.0f, body.size.y + 0.4f, 0.0f});
}

}  // namespace

// Builds the one controller that all kinds share. jumpTime counts only on the call that creates
// it: a later call with another value gets the existing controller, with its first jump length.
engine::AnimatorController& CreateAnimalAnimator(engine::Assets& assets, float jumpTime)
{
    using C = engine::AnimatorController;
    if (auto* found = assets.Find<C>("AnimalAnimator")) return *found;
    C& c = assets.Create<C>("AnimalAnimator");
    // Conditions name these parameters by string, so a name changed here has to change in the
    // conditions below too.
    c.parameters = {{.name = "IsWalking", .type = C::ParameterType::Bool},
                    {.name = "IsRunning", .type = C::ParameterType::Bool},
                    {.name = "IsJumpLand", .type = C::ParameterType::Bool},
                    {.name = "Jump", .type = C::ParameterType::Trigger},
                    {.name = "WlakSpeedCo", .type = C::ParameterType::Float}};
    const C::Condition walking{.mode = C::ConditionMode::If, .parameter = "IsWalking"};
    const C::Condition notWalking{.mode = C::ConditionMode::IfNot, .parameter = "IsWalking"};
    const C::Condition running{.mode = C::ConditionMode::If, .parameter = "IsRunning"};
    const C::Condition notRunning{.mode = C::ConditionMode::IfNot, .parameter = "IsRunning"};
    const C::Condition landing{.mode = C::ConditionMode::If, .parameter = "IsJumpLand"};
    // The landing clip hands over to whatever the behaviours asked for meanwhile.
    const auto afterLanding = [](const char* destination, std::vector<C::Condition> conditions) {
        return C::Transition{.destination = destination, .conditions = std::move(conditions), .hasExitTime = true};
    };
    // Running and walking are separate flags and may both be set. Run's two exits cannot both
    // hold, since one needs walking and the other its absence. Land's three exits cover each
    // combination of the flags, so some exit is open whenever its clip ends.
    c.layers = {{.name = "Base",
                 .states = {{.name = "Idle",
                             .clip = {.name = "Animal_Idle", .length = 2.0f, .loop = true},
                             .transitions = {{.destination = "Run", .conditions = {running}},
                                             {.destination = "Walk", .conditions = {walking}}}},
                            {.name = "Walk",
                             .clip = {.name = "Animal_Walk", .length = 1.0f, .loop = true},
                             .transitions = {{.destination = "Run", .conditions = {running}},
                                             {.destination = "Idle", .conditions = {notWalking}}}},
                            {.name = "Run",
                             .clip = {.name = "Animal_Run", .length = 0.5f, .loop = true},
                             .transitions = {{.destination = "Walk", .conditions = {notRunning, walking}},
                                             {.destination = "Idle", .conditions = {notRunning, notWalking}}}},
                            // Left at the landing share of the jump, or at its end should the
                            // landing never be signalled.
                            {.name = "Jump",
                             .clip = {.name = "Jump", .length = jumpTime, .loop = false},
                             .transitions = {{.destination = "Land", .conditions = {landing}},
                                             {.destination = "Land", .hasExitTime = true, .exitTime = 1.0f}}},
                            {.name = "Land",
                             .clip = {.name = "Animal_JumpLand", .length = 0.2f, .loop = false},
                             .transitions = {afterLanding("Run", {running}), afterLanding("Walk", {walking}),
                                             afterLanding("Idle", {notRunning, notWalking})}}},
                 .defaultState = "Idle",
                 // A jump may start from any state, a second one restarts it.
                 .anyStateTransitions = {{.destination = "Jump",
                                          .conditions = {{.mode = C::ConditionMode::If, .parameter = "Jump"}},
                                          .canTransitionToSelf = true}}}};
    return c;
}

std::map<AnimalKind, Animal*> CreateAnimalPrefabs(engine::Assets& assets, const AnimalContent& animals,
                                                  const AnimalStateGraph& graph, PlayerData& playerData,
                                                  SplashData& animalSplash, const TutorialSteps& tutorial)
{
    std::map<AnimalKind, Animal*> prefabs;
    // Used when no info has data yet.
    float jumpTime = 0.8f;
    // One controller means one jump length for all kinds, and the last info with data decides it:
    // jump times of 0.7 and then 0.9 give 0.9. Kinds that should look right while jumping
    // therefore need the same jumpTime.
    for (const auto& [kind, info] : animals.infos)
        if (info && info->animalData) jumpTime = info->animalData->jumpTime;
    const engine::AnimatorController* controller = &CreateAnimalAnimator(assets, jumpTime);
    for (const AnimalKindTuning& tuning : AnimalKindTunings()) {
        AnimalInfo* info = animals.InfoOf(tuning.kind);
        // A kind without an info gets no prefab and no entry in the returned map, so callers have
        // to allow for a missing kind.
        if (!info) continue;
        const std::string name = std::string("Animal_") + tuning.name;
        // A prefab found by name is not rebuilt, so a different graph, player data or tutorial
        // passed on a later call does not reach it.
        engine::Prefab* prefab = assets.Find<engine::Prefab>(name);
        if (!prefab) {
            // The builder copies graph and tutorial but keeps info, tuning, controller, playerData
            // and animalSplash by pointer or reference. Those must stay alive for as long as the
            // builder can run, and so must the table that tuning comes from.
            prefab = &assets.CreatePrefab(name, [info, &tuning, graph, controller, &playerData, &animalSplash,
                                                 tutorial](engine::GameObject& root) {
                BuildAnimal(root, *info, tuning, graph, *controller, playerData, animalSplash, tutorial);
            });
        }
        // Set for a reused prefab as well, so an AnimalInfo made anew still gets its Animal.
        info->animalPrefab = prefab->GetComponent<Animal>();
        prefabs[tuning.kind] = info->animalPrefab;
    }
    return prefabs;
}

// A graph whose start and idle are the same state, with a second, distinct state as remain.
// Nothing is added to either state here, and repeated calls return the same two assets; the
// graph's other fields keep their defaults.
AnimalStateGraph CreateIdleOnlyAnimalGraph(engine::Assets& assets)
{
    State* idle = assets.Find<State>("AnimalIdleOnly");
    if (!idle) idle = &assets.Create<State>("AnimalIdleOnly");
    State* remain = assets.Find<State>("AnimalIdleOnlyRemain");
    if (!remain) remain = &assets.Create<State>("AnimalIdleOnlyRemain");
    AnimalStateGraph graph;
    graph.initialState = graph.idleState = idle;
    graph.remainState = remain;
    return graph;
}

// Creates the spawner's object and wires it up. The spawner keeps pointers to playerData and
// pointsHandler, so both must outlive it. The two tutorial helpers are the same ones BuildAnimal
// gives to the cow and the giraffe.
AnimalSpawner& AddAnimalSpawner(engine::Scene& scene, const WildHuntContent& wildHunt,
                                WalkablePointsHandler& pointsHandler, PlayerData& playerData,
                                const AnimalContent& animals, const TutorialSteps& tutorial)
{
    auto& spawner = scene.CreateObject("AnimalSpawner").AddComponent<AnimalSpawner>();
    spawner.playerData = &playerData;
    spawner.wildHuntData = wildHunt.wildHuntData;
    spawner.pointsHandler = &pointsHandler;
    spawner.firstCatchTutorialHelper = tutorial.firstCatch;
    spawner.secondCatchTutorialHelper = tutorial.secondCatch;
    // The infos are shared rather than rebuilt, so the animalPrefab that CreateAnimalPrefabs
    // writes into them is also what the spawner finds there.
    for (const auto& [kind, info] : animals.infos) spawner.extraAnimalInfos.push_back(info);
    return spawner;
}
