#include "app/host/GameHost.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string_view>
#include <type_traits>
#include <variant>

#include "core/data/CashEntity.h"
#include "core/data/HuntCapacityEntity.h"
#include "core/data/LevelEntity.h"
#include "core/data/PlayerAnimalsEntity.h"
#include "core/data/PlayerData.h"
#include "core/data/SpeedEntity.h"
#include "animals/AnimalInfo.h"
#include "animals/agent/Animal.h"
#include "core/agent/State.h"
#include "content/RanchLayout.h"
#include "content/SaveBoundsContent.h"
#include "core/game/GameManager.h"
#include "engine/math/Saturate.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiSystem.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"
#include "player/movement/CharacterMovment.h"
#include "player/movement/RiderMoveState.h"
#include "ranch/cashier/CashierActionsStation.h"
#include "ranch/customer/Customer.h"
#include "ranch/customer/CustomerValus.h"
#include "ranch/money/MoneyCollector.h"
#include "ranch/pasture/PastureData.h"
#include "ranch/pasture/PastureHandler.h"
#include "ranch/pasture/UnloadActionsStation.h"
#include "tutorial/TutorialManager.h"
#include "hunting/stable/HorseStable.h"
#include "hunting/stable/StableActionStation.h"
#include "progression/unlock/Unlocker.h"
#include "progression/unlock/WorldExitHandler.h"
#include "progression/unlock/WorldExitPageHandler.h"
#include "progression/upgrade/UpgradeActionStation.h"
#include "progression/upgrade/UpgradeHandler.h"
#include "engine/random/ByteSource.h"
#include "engine/util/FloatText.h"
#include "app/autopilot/SightFacts.h"
#include "app/replay/ReplayFile.h"
#include "app/replay/SessionRecording.h"

namespace {

// Objects keep their fields in the order written, so every line reads as documented.
using Json = nlohmann::ordered_json;

// A float as a JSON number in its shortest decimal form that reads back as the same float
// (0.1f is written 0.1, not 0.10000000149011612); anything not finite as null.
Json Number(float v)
{
    if (!std::isfinite(v)) return nullptr;
    // At most 9 digits: the double prints back as the same text.
    return std::strtod(engine::ShortestFloatText(v).c_str(), nullptr);
}

// Invalid UTF-8 in a stored string is written as U+FFFD rather than failing the whole line.
std::string Dump(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

Json RectJson(const engine::Rect& r) { return Json::array({Number(r.x), Number(r.y), Number(r.width), Number(r.height)}); }

bool EndsWith(std::string_view text, std::string_view end)
{
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

bool IsPage(const engine::GameObject& object)
{
    return (EndsWith(object.name(), GameHost::kPageSuffix) || EndsWith(object.name(), GameHost::kPanelSuffix)) &&
           object.GetComponent<engine::RectTransform>() != nullptr;
}

// The nearest page above the object (itself not included), or null.
const engine::GameObject* PageAbove(const engine::GameObject& object)
{
    for (const engine::Transform* t = object.transform().parent(); t; t = t->parent())
        if (IsPage(t->gameObject())) return &t->gameObject();
    return nullptr;
}

// Where a UI object's rectangle lies on the screen: the bounds of its corners, in pixels from the
// bottom left.
engine::Rect ScreenRectOf(const engine::RectTransform& rect)
{
    engine::Vector3 corners[4];
    rect.GetWorldCorners(corners);
    const engine::Canvas* canvas = rect.canvas();
    const engine::Camera* camera = canvas ? canvas->eventCamera() : nullptr;
    engine::Vector2 low = engine::RectTransformUtility::WorldToScreenPoint(camera, corners[0]);
    engine::Vector2 high = low;
    for (const engine::Vector3& corner : corners) {
        const engine::Vector2 p = engine::RectTransformUtility::WorldToScreenPoint(camera, corner);
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    return engine::Rect::MinMax(low, high);
}

Json PlaceJson(const engine::Vector3& p) { return Json::array({Number(p.x), Number(p.z)}); }

// The scene's pastures by index.
std::vector<PastureHandler*> PasturesOf(const engine::Scene& scene)
{
    std::vector<PastureHandler*> pastures;
    scene.FindObjectsOfType<PastureHandler>(pastures);
    std::stable_sort(pastures.begin(), pastures.end(),
                     [](const PastureHandler* a, const PastureHandler* b) { return a->myIndex < b->myIndex; });
    return pastures;
}

std::string KindOf(const PastureHandler& pasture)
{
    return pasture.data && pasture.data->animalInfo ? pasture.data->animalInfo->animalName : std::string();
}

// The page open on the HUD, by its object's name, the one drawn on top first; null when none is.
Json OpenPage(const engine::Scene& scene)
{
    static const std::pair<const char*, const char*> kPages[] = {
        {"EndPage", "end"}, {"LevelUpPage", "levelUp"}, {"UpgradePage", "upgrade"}, {"SettingPanel", "settings"}};
    for (const auto& [object, page] : kPages)
        if (scene.Find(object)) return page;  // only active objects are found
    return nullptr;
}

// A pay pad's price still to pay.
int RemainingPrice(const Unlocker& pad) { return pad.unlockPrice - pad.PaidPrice(); }

const Unlocker* PadOf(const PastureHandler& pasture)
{
    return pasture.unlockerObject ? pasture.unlockerObject->GetComponent<Unlocker>() : nullptr;
}

const Unlocker* ExitPad(const WorldExitHandler& exit)
{
    return exit.unlocker ? exit.unlocker->GetComponent<Unlocker>() : nullptr;
}

// Keeps the shuffles' stream apart from the game's own generator, which shares the seed.
constexpr std::uint64_t kByteStreamSalt = 0x9E3779B97F4A7C15ull;

}  // namespace

GameHost::GameHost(std::unique_ptr<engine::KeyValueStore> store, std::uint64_t seed, int screenWidth, int screenHeight)
    : seed_(seed), app_(std::make_unique<engine::Application>(std::move(store), seed))
{
    app_->SetScreenSize({screenWidth, screenHeight});
    content_ = LoadRanchContent(*app_);
    // The replies read the store from the first frame on, before the ranch scene is built (which
    // clamps them again after a restart or a scene reload).
    ClampSavedValues(*app_, content_);
    app_->LoadScene(content_.bootScene);
}

GameHost::~GameHost() = default;

void GameHost::Frame(double dt)
{
    app_->Frame(dt, [this] { DeliverInput(); });  // inside the frame: a tap's sound is this frame's
    if (!recording_) return;
    recording_->AddFrame(dt);
    const auto frames = static_cast<std::uint32_t>(recording_->frameCount());
    if (frames % SessionRecording::kCheckpointFrames == 0) recording_->AddCheckpoint({frames, StateHash(), StoreHash()});
}

void GameHost::Run(double seconds)
{
    if (!std::isfinite(seconds) || seconds <= 0.0) return;
    const auto frames = static_cast<long>(std::llround(seconds / kFrameSeconds));
    for (long i = 0; i < frames; ++i) Frame(kFrameSeconds);
}

void GameHost::Restart()
{
    if (recording_) recording_->AddInput(RecordedInput::Restart());
    pending_.clear();
    ClampSavedValues(*app_, content_);
    app_->LoadScene(content_.bootScene);
}

void GameHost::UseSeededBytes()
{
    seededBytes_ = true;
    if (recording_) recording_->seededBytes = true;
    byteRandom_.SetSeed(seed_ ^ kByteStreamSalt);
    engine::Random* random = &byteRandom_;
    app_->SetByteSourceFactory([random] { return std::make_unique<engine::SeededByteSource>(*random); });
}

void GameHost::Resize(int width, int height)
{
    if (recording_) recording_->AddInput(RecordedInput::Resize(width, height));
    if (width <= 0 || height <= 0) return;
    app_->SetScreenSize({width, height});
    // Canvases follow the screen at the frame end; lay them out now so this frame's input lands right.
    if (app_->hasScene())
        if (auto* ui = app_->activeScene().FindService<engine::UiSystem>()) ui->Refresh();
}

void GameHost::SetSafeArea(int left, int top, int right, int bottom)
{
    const auto inset = [](int v) { return std::clamp(v, 0, kMostSafeAreaInset); };
    const engine::SafeAreaInsets insets{inset(left), inset(top), inset(right), inset(bottom)};
    if (recording_) recording_->AddInput(RecordedInput::SafeArea(insets.left, insets.top, insets.right, insets.bottom));
    app_->SetSafeAreaInsets(insets);
    // As for a resize: this frame's input lands on the HUD where it is drawn from now on.
    if (app_->hasScene())
        if (auto* ui = app_->activeScene().FindService<engine::UiSystem>()) ui->Refresh();
}

CharacterMovment* GameHost::ActiveCharacter() const
{
    if (!app_->hasScene()) return nullptr;
    return app_->activeScene().FindObjectOfType<CharacterMovment>();  // only the active one is found
}

bool GameHost::Teleport(float x, float z)
{
    if (recording_) recording_->AddInput(RecordedInput::Teleport(x, z));
    CharacterMovment* character = ActiveCharacter();
    if (!character) return false;
    if (!std::isfinite(x) || !std::isfinite(z)) return true;  // nowhere to go: the character stays
    engine::Transform& t = character->transform();
    t.SetPosition({x, t.position().y, z});
    if (character->myRigidBody) character->myRigidBody->velocity = engine::Vector3::zero();
    return true;
}

void GameHost::Queue(const PointerEvent& e)
{
    if (recording_) recording_->AddInput(RecordedInput::Pointer(e));
    pending_.push_back(e);
}

bool GameHost::StartRecording(const std::string& source)
{
    if (recording_ || app_->time().frameCount() > 0) return false;
    recording_ = std::make_unique<SessionRecording>();
    recording_->seed = seed_;
    const engine::ScreenSize screen = app_->screenSize();
    recording_->screenWidth = screen.width;
    recording_->screenHeight = screen.height;
    recording_->seededBytes = seededBytes_;
    recording_->source = source;
    recording_->save = app_->store().Entries();
    // The header has no safe area (older files mean none): one set already is the first input.
    if (const engine::SafeAreaInsets insets = app_->safeAreaInsets(); insets != engine::SafeAreaInsets{})
        recording_->AddInput(RecordedInput::SafeArea(insets.left, insets.top, insets.right, insets.bottom));
    for (const PointerEvent& e : pending_) recording_->AddInput(RecordedInput::Pointer(e));  // given, not yet delivered
    return true;
}

std::string GameHost::ReplayText()
{
    if (!recording_) return std::string();
    recording_->end = ReplayCheckpoint{static_cast<std::uint32_t>(recording_->frameCount()), StateHash(), StoreHash()};
    return ReplayFile::Write(*recording_);
}

std::uint64_t GameHost::StateHash() const { return SessionRecording::Hash(StateJson() + "\n" + AnimalsJson()); }

std::uint64_t GameHost::StoreHash() const { return SessionRecording::Hash(StoreJson()); }

void GameHost::DeliverInput()
{
    if (pending_.empty()) return;
    engine::EventSystem* events = app_->hasScene() ? &app_->activeScene().GetService<engine::EventSystem>() : nullptr;
    for (const PointerEvent& e : pending_) {
        const engine::Vector2 at{e.x, e.y};
        switch (e.phase) {
            case PointerPhase::Down:
                ++input_.downs;
                if (events) events->PointerDown(e.pointerId, at);
                break;
            case PointerPhase::Move:
                ++input_.moves;
                if (events) events->PointerMove(e.pointerId, at);
                break;
            case PointerPhase::Up:
                ++input_.ups;
                if (events) events->PointerUp(e.pointerId, at);
                break;
        }
        input_.lastX = e.x;
        input_.lastY = e.y;
    }
    pending_.clear();
}

// The JSON queries. Systems still to come add their fields here, under the names and in the order
// the comments give; a front end shows whatever is present.

std::string GameHost::StateJson() const
{
    const PlayerData& data = *content_.playerData;
    Json state = Json::object();
    state["time"] = Number(app_->time().time());
    state["frame"] = app_->time().frameCount();
    state["level"] = engine::SaturatingInt(data.levelEntity->GetAmount());
    state["cash"] = engine::SaturatingInt(data.cashEntity->GetAmount());
    state["capacity"] = engine::SaturatingInt(data.huntCapacityEntity->GetAmount("Player"));
    Json carried = Json::object();  // what the store says the backpack holds, by kind
    for (const auto& [kind, info] : content_.animals.infos)
        if (info) carried[info->animalName] = engine::SaturatingInt(data.animlasEntity->GetAmount(info->animalName));
    state["carried"] = carried;
    if (const CharacterMovment* character = ActiveCharacter()) {
        const engine::Vector3 p = character->transform().position();
        Json player = Json::object();
        player["x"] = Number(p.x);
        player["y"] = Number(p.y);
        player["z"] = Number(p.z);
        player["yaw"] = Number(character->transform().eulerAngles().y);
        player["riding"] = dynamic_cast<const RiderMoveState*>(character->moveState) != nullptr;
        player["speed"] = Number(character->CurrentSpeed());
        state["player"] = player;
    }
    // The trade: pastures (and so their customers) and the banknotes waiting at the collector.
    std::vector<PastureHandler*> pastures;
    std::vector<Customer*> customers;
    if (app_->hasScene()) {
        pastures = PasturesOf(app_->activeScene());
        app_->activeScene().FindObjectsOfType<Customer>(customers);  // the live ones, in scene order
    }
    if (!pastures.empty()) {
        Json list = Json::array();
        for (const PastureHandler* pasture : pastures) {
            std::size_t queued = 0;
            for (const auto& [kind, queue] : pasture->pastureAnimals) queued += queue.size();
            const auto own = std::count_if(customers.begin(), customers.end(), [pasture](const Customer* c) {
                return c->customerValus && c->customerValus->myPasture == pasture;
            });
            Json entry = Json::object();
            entry["index"] = pasture->myIndex;
            entry["kind"] = KindOf(*pasture);
            entry["unlocked"] = pasture->data != nullptr && pasture->IsThisAvailable();  // its key's stem is in data
            entry["pad"] = pasture->unlockerObject != nullptr && pasture->unlockerObject->activeInHierarchy();
            entry["count"] = pasture->AnimalCount();
            entry["capacity"] = pasture->data ? pasture->data->pastureCapacity : 0;
            entry["queued"] = queued;
            entry["customers"] = own;
            if (const Unlocker* pad = PadOf(*pasture)) entry["price"] = RemainingPrice(*pad);
            list.push_back(entry);
        }
        state["pastures"] = list;
    }
    if (const TutorialManager* tutorial = TutorialManager::Instance()) state["tutorialStep"] = tutorial->CurrentTutorialStep();
    if (app_->hasScene()) {
        const engine::Scene& scene = app_->activeScene();
        if (scene.FindObjectOfType<engine::Canvas>()) state["page"] = OpenPage(scene);  // a scene with a HUD
        // Only while paused, so the states of runs that never pause read as they always did.
        if (app_->time().paused()) state["paused"] = true;
        // The world exit: whether its pad shows, what is left to pay and whether it was ever reached.
        if (const WorldExitHandler* exit = scene.FindObjectOfType<WorldExitHandler>(true)) {
            const Unlocker* pad = ExitPad(*exit);
            const WorldExitPageHandler* page = scene.FindObjectOfType<WorldExitPageHandler>(true);
            Json entry = Json::object();
            entry["shown"] = exit->unlocker != nullptr && exit->unlocker->activeInHierarchy();
            entry["price"] = pad ? RemainingPrice(*pad) : 0;
            entry["reached"] = page != nullptr && page->IsExitReached();
            state["exit"] = entry;
        }
    }
    // Still to come here: "wild": {"Cow": n, ...}, the live wild animals per kind.
    if (!pastures.empty()) {
        Json list = Json::array();
        for (const Customer* customer : customers) {
            const PastureHandler* pasture = customer->customerValus ? customer->customerValus->myPasture : nullptr;
            const engine::Vector3 p = customer->transform().position();
            Json entry = Json::object();
            entry["pasture"] = pasture ? Json(pasture->myIndex) : Json(nullptr);
            entry["state"] = customer->currentState ? customer->currentState->name() : std::string();
            entry["x"] = Number(p.x);
            entry["z"] = Number(p.z);
            list.push_back(entry);
        }
        state["customers"] = list;
    }
    if (const MoneyCollector* collector = MoneyCollector::Instance())
        state["notes"] = collector->onCollectActions.size();
    SightFacts::AddTo(state, *app_);  // the tutorial's guide, the upgrade point, the stable, the camera
    return Dump(state);
}

std::string GameHost::StoreJson() const
{
    // Written entry by entry: the entries come sorted, and an object built first would look up every
    // key among those before it (a store of many keys took minutes).
    const std::vector<engine::StoreEntry> entries = app_->store().Entries();
    std::string text = "{";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const engine::StoreEntry& entry = entries[i];
        if (i + 1 < entries.size() && entries[i + 1].key == entry.key) continue;  // the last one holds
        if (text.size() > 1) text += ',';
        text += Dump(Json(entry.key));
        text += ':';
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, float>) text += Dump(Number(v));
                else text += Dump(Json(v));
            },
            entry.value);
    }
    return text + "}";
}

std::string GameHost::KeysJson() const
{
    const PlayerData& data = *content_.playerData;
    Json keys = Json::object();
    keys["cash"] = GameManager::GetSaveKey(data.cashEntity->saveKey);
    keys["level"] = GameManager::GetSaveKey(data.levelEntity->saveKey);
    keys["capacity"] = GameManager::GetSaveKey(data.huntCapacityEntity->saveKey + "Player");
    keys["capacityUpgrade"] = GameManager::GetSaveKey(data.huntCapacityEntity->upgradeKey + "Player");
    keys["speed"] = GameManager::GetSaveKey(data.speedEntity->saveKey + "Player_MoveSpeed");
    keys["speedUpgrade"] = GameManager::GetSaveKey(data.speedEntity->upgradeKey + "Player");
    keys["animals"] = GameManager::GetSaveKey(data.animlasEntity->saveKey);
    if (app_->hasScene()) {
        const std::vector<PastureHandler*> pastures = PasturesOf(app_->activeScene());
        if (!pastures.empty()) {
            Json list = Json::array();
            for (const PastureHandler* pasture : pastures) {
                const std::string countKey = GameManager::GetSaveKey(pasture->pastureKey + std::to_string(pasture->myIndex));
                Json entry = Json::object();
                entry["index"] = pasture->myIndex;
                entry["unlocked"] = pasture->data ? Json(GameManager::GetSaveKey(pasture->data->saveKey)) : Json(nullptr);
                entry["count"] = countKey;
                entry["pad"] = countKey + "Unlocker";
                if (const Unlocker* pad = PadOf(*pasture)) entry["paid"] = GameManager::GetSaveKey(pad->saveKey);
                list.push_back(entry);
            }
            keys["pastures"] = list;
        }
        const engine::Scene& scene = app_->activeScene();
        if (const UpgradeHandler* upgrade = scene.FindObjectOfType<UpgradeHandler>(true))
            keys["upgrade"] = GameManager::GetSaveKey(upgrade->key);
        if (const HorseStable* stable = scene.FindObjectOfType<HorseStable>(true))
            keys["stable"] = GameManager::GetSaveKey(stable->key);
        if (const WorldExitHandler* exit = scene.FindObjectOfType<WorldExitHandler>(true)) {
            Json entry = Json::object();
            if (const Unlocker* pad = ExitPad(*exit)) entry["paid"] = GameManager::GetSaveKey(pad->saveKey);
            entry["reached"] = GameManager::GetSaveKey(WorldExitPageHandler::kExitReachedKey);
            keys["exit"] = entry;
        }
    }
    return Dump(keys);
}

std::string GameHost::PlacesJson() const
{
    Json places = Json::object();
    const engine::Vector3 wild = RanchLayout::WildCentre();
    places["wild"] = Json::array({Number(wild.x), Number(wild.z)});
    if (!app_->hasScene()) return Dump(places);
    const engine::Scene& scene = app_->activeScene();
    // Each pasture's gate (its unload station) and pay pad, whether showing or not.
    const std::vector<PastureHandler*> pastures = PasturesOf(scene);
    if (!pastures.empty()) {
        std::vector<UnloadActionsStation*> stations;
        scene.FindObjectsOfType<UnloadActionsStation>(stations, true);  // a locked pasture's sits in its hidden look
        Json list = Json::array();
        for (const PastureHandler* pasture : pastures) {
            Json entry = Json::object();
            entry["index"] = pasture->myIndex;
            entry["kind"] = KindOf(*pasture);
            const auto station = std::find_if(stations.begin(), stations.end(),
                                              [pasture](const UnloadActionsStation* s) { return s->pasture == pasture; });
            if (station != stations.end()) entry["gate"] = PlaceJson((*station)->transform().position());
            if (pasture->unlockerObject) entry["pad"] = PlaceJson(pasture->unlockerObject->transform().position());
            list.push_back(entry);
        }
        places["pastures"] = list;
    }
    // Where the player stands to take the payments, and where the notes are picked up.
    if (const auto* station = scene.FindObjectOfType<CashierActionsStation>(true))
        places["cashier"] = PlaceJson(station->transform().position());
    if (const MoneyCollector* collector = MoneyCollector::Instance()) {
        const auto* volume = collector->gameObject().GetComponent<engine::Collider>();
        places["collector"] = PlaceJson(volume ? volume->bounds().center() : collector->transform().position());
    }
    // The upgrade point's mat, the stable's mat and the world exit's pad, whether showing or not.
    if (const auto* upgrade = scene.FindObjectOfType<UpgradeActionStation>(true))
        places["upgrade"] = PlaceJson(upgrade->transform().position());
    if (const auto* stable = scene.FindObjectOfType<StableActionStation>(true))
        places["stable"] = PlaceJson(stable->transform().position());
    if (const WorldExitHandler* exit = scene.FindObjectOfType<WorldExitHandler>(true))
        if (exit->unlocker) places["exit"] = PlaceJson(exit->unlocker->transform().position());
    return Dump(places);
}

std::string GameHost::AnimalsJson() const
{
    Json animals = Json::array();
    if (app_->hasScene()) {
        std::vector<Animal*> live;
        app_->activeScene().FindObjectsOfType<Animal>(live);  // active ones, in scene order
        for (const Animal* animal : live) {
            const engine::Vector3 p = animal->transform().position();
            const AnimalInfo* info = animal->myInfo;
            Json entry = Json::object();
            entry["kind"] = info ? info->animalName : std::string();
            entry["x"] = Number(p.x);
            entry["y"] = Number(p.y);
            entry["z"] = Number(p.z);
            entry["state"] = animal->currentState ? animal->currentState->name() : std::string();
            entry["wild"] = animal->pasture == nullptr;
            animals.push_back(entry);
        }
    }
    return Dump(Json{{"animals", animals}});
}

std::string GameHost::UiJson() const
{
    Json entries = Json::array();
    engine::UiSystem* ui = app_->hasScene() ? app_->activeScene().FindService<engine::UiSystem>() : nullptr;
    if (ui) {
        std::vector<engine::UiElementView> views;
        ui->CollectVisible(views);
        std::vector<const engine::GameObject*> pagesListed, buttonsListed;  // each once
        const auto entry = [&](const engine::GameObject& object, const char* kind, const engine::Rect& rect) {
            const engine::GameObject* page = PageAbove(object);
            Json item = Json::object();
            item["name"] = object.name();
            item["kind"] = kind;
            item["rect"] = RectJson(rect);
            item["page"] = page ? Json(page->name()) : Json(nullptr);
            entries.push_back(item);
        };
        for (const engine::UiElementView& view : views) {
            // A page shows once something in it is drawn, listed before what it holds.
            std::vector<const engine::GameObject*> pages;
            for (const engine::Transform* t = &view.object->transform(); t; t = t->parent())
                if (IsPage(t->gameObject())) pages.push_back(&t->gameObject());
            for (auto it = pages.rbegin(); it != pages.rend(); ++it) {
                if (std::find(pagesListed.begin(), pagesListed.end(), *it) != pagesListed.end()) continue;
                pagesListed.push_back(*it);
                entry(**it, "page", ScreenRectOf(*(*it)->GetComponent<engine::RectTransform>()));
            }
            if (!view.hasButton) continue;
            const engine::GameObject* button = view.object;
            if (std::find(buttonsListed.begin(), buttonsListed.end(), button) != buttonsListed.end()) continue;
            buttonsListed.push_back(button);
            entry(*button, "button", view.screenRect);
        }
    }
    return Dump(Json{{"ui", entries}});
}
