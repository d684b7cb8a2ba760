/*
 * Parses the host's JSON replies into plain fields that the autopilot can query. ReadState fills
 * the figures and rebuilds the pasture list, and ReadPlaces then adds positions to the pastures
 * already in that list, so the state has to be read first for a new pasture to get its gate.
 * ReadState in turn uses the cashier's position from an earlier ReadPlaces to judge who is
 * queueing. ReadAnimals and ReadButtons each replace their own list and depend on neither.
 */
#include "app/autopilot/AutopilotView.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "app/host/GameHost.h"

namespace {

using Json = nlohmann::json;

// Maps a two-number array to a point on the ground: [3, 7] becomes x 3, y 0, z 7. Any other shape
// gives a default vector, which a caller cannot tell from a real place.
engine::Vector3 Ground(const Json& pair)
{
    if (!pair.is_array() || pair.size() != 2 || !pair[0].is_number() || !pair[1].is_number()) return {};
    return {pair[0].get<float>(), 0.0f, pair[1].get<float>()};
}

// An absent or null field gives the fallback, but a field of an incompatible type still makes the
// JSON library throw. T is deduced from the fallback, hence std::string() rather than "" at the
// callers.
template <class T>
T Get(const Json& object, const char* name, T otherwise)
{
    const auto it = object.find(name);
    if (it == object.end() || it->is_null()) return otherwise;
    return it->get<T>();
}

}  // namespace

void AutopilotView::ReadState(const GameHost& host)
{
    const Json state = Json::parse(host.StateJson());
    time = Get(state, "time", 0.0);
    level = Get(state, "level", 0);
    cash = Get(state, "cash", 0);
    capacity = Get(state, "capacity", 0);
    carried.clear();
    if (const auto it = state.find("carried"); it != state.end())
        for (const auto& [kind, count] : it->items()) carried[kind] = count.get<int>();
    // Without a player in the reply the old position, riding and speed stay, so hasPlayer must be
    // checked before trusting them.
    hasPlayer = state.contains("player");
    if (hasPlayer) {
        const Json& p = state.at("player");
        player = {Get(p, "x", 0.0f), 0.0f, Get(p, "z", 0.0f)};
        riding = Get(p, "riding", false);
        speed = Get(p, "speed", 0.0f);
    }
    // The old list is kept aside because this reply is not read for gates or pads. Pastures are
    // matched by index, not by position in the list, and one seen for the first time has default
    // places until ReadPlaces runs.
    std::vector<Pasture> previous = std::move(pastures);
    pastures.clear();
    if (const auto it = state.find("pastures"); it != state.end())
        for (const Json& p : *it) {
            Pasture pasture;
            pasture.index = Get(p, "index", 0);
            for (const Pasture& old : previous)  // the places stay as read
                if (old.index == pasture.index) pasture.gate = old.gate, pasture.padPlace = old.padPlace;
            pasture.kind = Get(p, "kind", std::string());
            pasture.unlocked = Get(p, "unlocked", false);
            pasture.pad = Get(p, "pad", false);
            pasture.count = Get(p, "count", 0);
            pasture.capacity = Get(p, "capacity", 0);
            pasture.price = Get(p, "price", 0);
            pastures.push_back(pasture);
        }
    const auto pageIt = state.find("page");
    page = pageIt != state.end() && pageIt->is_string() ? pageIt->get<std::string>() : std::string();
    // When the section is absent the previous exit values remain; the upgrade, stable and camera
    // sections below behave the same way.
    if (const auto it = state.find("exit"); it != state.end()) {
        exitShown = Get(*it, "shown", false);
        exitReached = Get(*it, "reached", false);
        exitPrice = Get(*it, "price", 0);
    }
    // Reset on every read, since the count is built in two passes: customers in the PayOut state
    // here, then those standing in the line below.
    customersPaying = customersBuying = 0;
    payLineWaiting.clear();
    if (const auto it = state.find("customers"); it != state.end())
        for (const Json& c : *it) {
            const std::string s = Get(c, "state", std::string());
            if (s == "Customer State PayOut") ++customersPaying;
            // Waiting in the pay line, which runs south from beside the cashier's mat.
            if (s == "Customer State Idle") payLineWaiting.push_back({Get(c, "x", 0.0f), 0.0f, Get(c, "z", 0.0f)});
            if (s == "Customer State Buy") ++customersBuying;
        }
    notes = Get(state, "notes", 0);
    // Standing still is not enough to count as paying; the customer must be in a strip beside the
    // cashier. With the cashier at x 10, z 5, that is z between 2.2 and 3.4 and x between 9 and
    // 18, bounds excluded. Others stay in payLineWaiting but are not counted.
    for (const engine::Vector3& p : payLineWaiting)
        if (std::fabs(p.z - (cashier.z - 2.2f)) < 0.6f && p.x > cashier.x - 1.0f && p.x < cashier.x + 8.0f) ++customersPaying;
    // Cleared first so that a reply with no tutorial section leaves no old step, key or guide
    // behind.
    tutorialStep = -1;
    tutorialKey.clear();
    guide.reset();
    if (const auto it = state.find("tutorial"); it != state.end()) {
        tutorialStep = Get(*it, "step", -1);
        tutorialKey = Get(*it, "key", std::string());
        if (it->contains("guide") && !it->at("guide").is_null()) guide = Ground(it->at("guide"));
    }
    if (const auto it = state.find("upgrade"); it != state.end()) {
        upgradeShown = Get(*it, "shown", false);
        // A price that is missing or not a number becomes nullopt, which keeps "no price" distinct
        // from a price of 0.
        capacityPrice = it->contains("capacity") && it->at("capacity").is_number() ? std::optional<int>(it->at("capacity").get<int>()) : std::nullopt;
        speedPrice = it->contains("speed") && it->at("speed").is_number() ? std::optional<int>(it->at("speed").get<int>()) : std::nullopt;
    }
    if (const auto it = state.find("stable"); it != state.end()) stableShown = Get(*it, "shown", false);
    if (const auto it = state.find("camera"); it != state.end()) {
        // A missing or null direction keeps the last known one, at first the header's default.
        if (it->contains("forward") && !it->at("forward").is_null()) cameraForward = Ground(it->at("forward"));
        if (it->contains("right") && !it->at("right").is_null()) cameraRight = Ground(it->at("right"));
    }
}

// Updates only the places present in the reply and keeps the rest. A pasture whose index is not in
// the list is ignored, because entries are created by ReadState alone.
void AutopilotView::ReadPlaces(const GameHost& host)
{
    const Json places = Json::parse(host.PlacesJson());
    if (const auto it = places.find("pastures"); it != places.end())
        for (const Json& p : *it) {
            const int index = Get(p, "index", -1);
            for (Pasture& pasture : pastures)
                if (pasture.index == index) {
                    if (p.contains("gate")) pasture.gate = Ground(p.at("gate"));
                    if (p.contains("pad")) pasture.padPlace = Ground(p.at("pad"));
                }
        }
    if (places.contains("cashier")) cashier = Ground(places.at("cashier"));
    if (places.contains("collector")) collector = Ground(places.at("collector"));
    if (places.contains("upgrade")) upgrade = Ground(places.at("upgrade"));
    if (places.contains("stable")) stable = Ground(places.at("stable"));
    if (places.contains("exit")) exitPad = Ground(places.at("exit"));
    if (places.contains("wild")) wild = Ground(places.at("wild"));
}

void AutopilotView::ReadAnimals(const GameHost& host)
{
    const Json reply = Json::parse(host.AnimalsJson());
    animals.clear();
    // Unlike the optional sections of the state, this key is required: at() throws if it is
    // missing.
    for (const Json& a : reply.at("animals")) {
        if (!Get(a, "wild", false)) continue;
        animals.push_back({Get(a, "kind", std::string()), {Get(a, "x", 0.0f), 0.0f, Get(a, "z", 0.0f)},
                           Get(a, "state", std::string())});
    }
}

void AutopilotView::ReadButtons(const GameHost& host)
{
    const Json reply = Json::parse(host.UiJson());
    buttons.clear();
    for (const Json& entry : reply.at("ui")) {
        if (Get(entry, "kind", std::string()) != "button") continue;
        const Json& r = entry.at("rect");
        // The rectangle is read as left, top, width, height, and its middle is stored as the point
        // to tap: [100, 40, 60, 20] gives 130, 50.
        buttons.push_back({Get(entry, "name", std::string()), r[0].get<float>() + r[2].get<float>() * 0.5f,
                           r[1].get<float>() + r[3].get<float>() * 0.5f});
    }
}

int AutopilotView::CarriedTotal() const
{
    int total = 0;
    for (const auto& [kind, count] : carried) total += count;
    return total;
}

int AutopilotView::Carried(const std::string& kind) const
{
    // find rather than operator[], which would insert a zero entry and cannot be used in a const
    // method.
    const auto it = carried.find(kind);
    return it == carried.end() ? 0 : it->second;
}

// Gives the first button of that name in reply order, or null if there is none. The pointer goes
// into the buttons list, so it must not be kept past the next ReadButtons.
const AutopilotView::Button* AutopilotView::FindButton(const std::string& name) const
{
    for (const Button& b : buttons)
        if (b.name == name) return &b;
    return nullptr;
}
