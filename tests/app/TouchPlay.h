#pragma once
// Playing the ranch by touch in the driver tests, as a player's thumb would: where things are
// (read from the driver's places reply), the hunter walked through waypoints by joystick drags,
// and frames run until something has happened. The screen is 1080 × 1920.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "animals/agent/Animal.h"
#include "app/host/GameHost.h"
#include "content/RanchLayout.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/GameObject.h"
#include "player/movement/CharacterMovment.h"
#include "progression/unlock/Unlocker.h"
#include "ranch/pasture/PastureHandler.h"

namespace touch_play {

constexpr float kThumbX = 540.0f, kThumbY = 500.0f;  // where the thumb rests

inline engine::Vector3 HunterPosition(GameHost& host)
{
    return host.app().activeScene().FindObjectOfType<CharacterMovment>()->transform().position();
}

inline float FlatDistance(const engine::Vector3& a, const engine::Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// A place of the driver's `places` reply as a ground point.
inline engine::Vector3 Place(const nlohmann::json& pair) { return {pair[0].get<float>(), 0.0f, pair[1].get<float>()}; }

struct Places {
    engine::Vector3 cowGate;  // pasture 0's
    engine::Vector3 cashier;
    engine::Vector3 collector;
};

inline Places ReadPlaces(const GameHost& host)
{
    const auto places = nlohmann::json::parse(host.PlacesJson());
    Places read;
    for (const auto& pasture : places.at("pastures"))
        if (pasture.at("index") == 0) read.cowGate = Place(pasture.at("gate"));
    read.cashier = Place(places.at("cashier"));
    read.collector = Place(places.at("collector"));
    return read;
}

inline PastureHandler& PastureAt(GameHost& host, int index)
{
    std::vector<PastureHandler*> pastures;
    host.app().activeScene().FindObjectsOfType<PastureHandler>(pastures);
    const auto it =
        std::find_if(pastures.begin(), pastures.end(), [index](const PastureHandler* p) { return p->myIndex == index; });
    EXPECT_NE(it, pastures.end()) << "no pasture " << index;
    return **it;
}

// The thumb pushed toward a world direction (up the screen is north, −x; right is +z), without
// running a frame; a real thumb trembles by a pixel from frame to frame.
inline void ThumbPush(GameHost& host, const engine::Vector3& worldDirection)
{
    engine::Vector2 screen(worldDirection.z, -worldDirection.x);
    screen = screen.Normalized() * 220.0f;
    const float tremble = host.app().time().frameCount() % 2 == 0 ? 1.0f : -1.0f;
    host.PointerMove(0, kThumbX + screen.x + tremble, kThumbY + screen.y);
}

// The thumb pushed toward a world point for one frame.
inline void Steer(GameHost& host, const engine::Vector3& toward)
{
    ThumbPush(host, toward - HunterPosition(host));
    host.Frame(GameHost::kFrameSeconds);
}

// The nearest wild cow, or null.
inline const Animal* NearestWildCow(GameHost& host, const engine::Vector3& from)
{
    std::vector<Animal*> animals;
    host.app().activeScene().FindObjectsOfType<Animal>(animals);
    const Animal* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const Animal* a : animals) {
        if (a->pasture || a->AnimalKind() != AnimalKind::Cow) continue;
        const float d = engine::Vector3::Distance(a->transform().position(), from);
        if (d < bestDistance) best = a, bestDistance = d;
    }
    return best;
}

// Where a hunter after a cow pushes: north up the path, then at the nearest wild cow.
inline engine::Vector3 HuntDirection(GameHost& host)
{
    const engine::Vector3 at = HunterPosition(host);
    const Animal* cow = -at.x > RanchLayout::kPathEnd ? NearestWildCow(host, at) : nullptr;
    return cow ? cow->transform().position() - at : RanchLayout::North();
}

// Walks the hunter by touch through the waypoints, the thumb lifted once within `near` metres of
// the last; false when it has not got there within `most` seconds of game time.
inline bool WalkTo(GameHost& host, const std::vector<engine::Vector3>& waypoints, float near = 0.35f, double most = 30.0)
{
    const double start = host.app().time().time();
    host.PointerDown(0, kThumbX, kThumbY);
    host.Frame(GameHost::kFrameSeconds);
    bool arrived = true;
    for (std::size_t i = 0; i < waypoints.size() && arrived; ++i) {
        const float within = i + 1 == waypoints.size() ? near : 0.8f;
        while (FlatDistance(HunterPosition(host), waypoints[i]) > within) {
            if (host.app().time().time() - start > most) {
                arrived = false;
                break;
            }
            Steer(host, waypoints[i]);
        }
    }
    host.PointerUp(0, kThumbX, kThumbY);
    host.Frame(GameHost::kFrameSeconds);
    return arrived;
}

// Runs frames until `done` holds or `most` seconds of game time have passed; whether it held.
template <class Done>
bool RunUntil(GameHost& host, Done done, double most)
{
    const double start = host.app().time().time();
    while (!done()) {
        if (host.app().time().time() - start > most) return false;
        host.Frame(GameHost::kFrameSeconds);
    }
    return true;
}

// The middle of a button the `ui` reply lists, in screen pixels; false when it is not drawn.
inline bool ButtonCentre(const GameHost& host, const std::string& name, float& x, float& y)
{
    const nlohmann::json ui = nlohmann::json::parse(host.UiJson());  // kept: the loop walks inside it
    for (const auto& entry : ui.at("ui")) {
        if (entry.at("kind") != "button" || entry.at("name") != name) continue;
        const auto& r = entry.at("rect");
        x = r[0].get<float>() + r[2].get<float>() * 0.5f;
        y = r[1].get<float>() + r[3].get<float>() * 0.5f;
        return true;
    }
    return false;
}

inline bool ButtonShown(const GameHost& host, const std::string& name)
{
    float x = 0.0f, y = 0.0f;
    return ButtonCentre(host, name, x, y);
}

// A finger's tap: down, a frame, up, a frame.
inline void TapAt(GameHost& host, float x, float y, int pointerId = 0)
{
    host.PointerDown(pointerId, x, y);
    host.Frame(GameHost::kFrameSeconds);
    host.PointerUp(pointerId, x, y);
    host.Frame(GameHost::kFrameSeconds);
}

// A button tapped in the middle of its rectangle; false when no such button is drawn.
inline bool TapButton(GameHost& host, const std::string& name, int pointerId = 0)
{
    float x = 0.0f, y = 0.0f;
    if (!ButtonCentre(host, name, x, y)) return false;
    TapAt(host, x, y, pointerId);
    return true;
}

inline nlohmann::json OpenPage(const GameHost& host) { return nlohmann::json::parse(host.StateJson()).at("page"); }

// Waits for the level-up page an unlock opens, then taps its OK button once it has come in; true
// once the page has closed (the joystick works again).
inline bool CloseLevelUpPage(GameHost& host)
{
    if (!RunUntil(host, [&] { return OpenPage(host) == "levelUp"; }, 3.0)) return false;
    if (!RunUntil(host, [&] { return ButtonShown(host, "LevelUpOkButton"); }, 6.0)) return false;
    if (!TapButton(host, "LevelUpOkButton")) return false;
    return RunUntil(host, [&] { return OpenPage(host).is_null(); }, 3.0);
}

// A pasture bought outright, for scenarios about what comes after: its pad takes the whole price
// and completes as if the player had paid it, then the level-up page is closed.
inline bool BuyPasture(GameHost& host, int index)
{
    PastureHandler& pasture = PastureAt(host, index);
    Unlocker* pad = pasture.unlockerObject ? pasture.unlockerObject->GetComponent<Unlocker>() : nullptr;
    if (!pad) return false;
    pad->SetPaidPrice(pad->unlockPrice);
    pad->OnPriceCompletlyPaid();
    return pasture.IsThisAvailable() && CloseLevelUpPage(host);
}

// For failure messages: where the hunter is and the game's state.
inline std::string Where(GameHost& host)
{
    const engine::Vector3 p = HunterPosition(host);
    return "the hunter is at " + std::to_string(p.x) + ", " + std::to_string(p.z) + "\n" + host.StateJson();
}

}  // namespace touch_play
